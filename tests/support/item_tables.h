#pragma once
// The item tables for tests: the six containers, the article loader facade, and the standard item
// sheets (item_sheets.h) loaded through the loaders. Also a random source that answers values
// given in advance.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "item_sheets.h"
#include "sheet.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/set/flyweight/container.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/flyweight/container.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/support/irandom.h"
#include "share/logicprocess/loader/article/facade.h"

// Answers the values scripted, then 0; Range is first + Next() mod (last - first), first when
// first >= last.
class ScriptedRandom final : public Framework::Support::IRandom {
public:
    ScriptedRandom() { Register(this); }
    ~ScriptedRandom() override { Unregister(); }

    // Next answers these values in turn from now on, then 0.
    void Script(std::initializer_list<std::uint32_t> values) { m_values.assign(values); }
    bool Prepare(std::uint32_t) override { return true; }
    bool Seed(std::uint32_t) override { return false; }
    std::uint32_t Next() override;
    std::uint32_t Range(std::uint32_t first, std::uint32_t last) override
    {
        return first >= last ? first : first + Next() % (last - first);
    }

private:
    std::deque<std::uint32_t> m_values;
};

class ItemTableTest : public TableTest {
protected:
    using Index = Framework::Loader::Article::IFacade::Index;

    // Hands the text to the loader of the index.
    void Load(Index index, const std::string& text);
    // Loads the six standard sheets.
    void LoadStandardSheets();
    // The row of the item index, which must exist.
    const Framework::Article::Item::Stock& Row(std::uint16_t index);

    Framework::Article::Item::Flyweight::Container items;
    Framework::Article::Item::Option::Flyweight::Container options;
    Framework::Article::Item::Set::Flyweight::Container sets;
    Framework::Article::Item::Socket::Flyweight::Container sockets;
    Framework::Article::Item::Shop::Flyweight::Container shops;
    Framework::Article::Item::Shop::Set::Flyweight::Container shopSets;
    Framework::Loader::Article::Facade::Provider facade;
};
