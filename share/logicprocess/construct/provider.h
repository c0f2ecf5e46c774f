#pragma once
// The logic-process root: creates the character-record parser, the item-record converter, the
// file-list, creature, article, arrange and support loader facades, the map-grid loader facade and
// the trade reference, in this order, and deletes them in the reverse order.

#include <memory>

#include "share/logicprocess/indexloader/map/facade.h"
#include "share/logicprocess/loader/arrange/facade.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/loader/creature/facade.h"
#include "share/logicprocess/loader/filelist/facade.h"
#include "share/logicprocess/loader/support/facade.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "share/logicprocess/perform/trade.h"

namespace Framework {

class IConstructProc {
public:
    virtual ~IConstructProc() = default;
};

} // namespace Framework

namespace Framework::ConstructProc {

class Provider final : public IConstructProc {
public:
    Provider();
    // Deletes in the reverse order of creation.
    ~Provider() override;

private:
    std::unique_ptr<Framework::Parser::Provider> m_pParser;
    std::unique_ptr<Framework::Parser::Converter::Provider> m_pConverter;
    std::unique_ptr<Framework::Loader::FileList::Facade::Provider> m_pFileLists;
    std::unique_ptr<Framework::Loader::Creature::Facade::Provider> m_pCreatures;
    std::unique_ptr<Framework::Loader::Article::Facade::Provider> m_pArticles;
    std::unique_ptr<Framework::Loader::Arrange::Facade::Provider> m_pArrange;
    std::unique_ptr<Framework::Loader::Support::Facade::Provider> m_pSupport;
    std::unique_ptr<Framework::IndexLoader::Map::Facade::Provider> m_pGrids;
    std::unique_ptr<Framework::Perform::Article::Item::Trade::Reference::Provider> m_pTrade;
};

} // namespace Framework::ConstructProc
