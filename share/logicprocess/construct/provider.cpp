/*
 * Holds the logic-process services for as long as one root object lives. The constructor creates
 * them and the destructor takes them down; between the two, this class calls none of them.
 */
#include "share/logicprocess/construct/provider.h"

namespace Framework::ConstructProc {

// Members come up in the order the class declares them, whatever the order of this list, so a new
// service's place is decided in the header.
Provider::Provider()
    : m_pParser(std::make_unique<Framework::Parser::Provider>()),
      m_pConverter(std::make_unique<Framework::Parser::Converter::Provider>()),
      m_pFileLists(std::make_unique<Framework::Loader::FileList::Facade::Provider>()),
      m_pCreatures(std::make_unique<Framework::Loader::Creature::Facade::Provider>()),
      m_pArticles(std::make_unique<Framework::Loader::Article::Facade::Provider>()),
      m_pArrange(std::make_unique<Framework::Loader::Arrange::Facade::Provider>()),
      m_pSupport(std::make_unique<Framework::Loader::Support::Facade::Provider>()),
      m_pGrids(std::make_unique<Framework::IndexLoader::Map::Facade::Provider>()),
      m_pTrade(std::make_unique<Framework::Perform::Article::Item::Trade::Reference::Provider>())
{
}

Provider::~Provider()
{
    m_pTrade.reset();
    m_pGrids.reset();
    m_pSupport.reset();
    m_pArrange.reset();
    m_pArticles.reset();
    m_pCreatures.reset();
    m_pFileLists.reset();
    m_pConverter.reset();
    m_pParser.reset();
}

} // namespace Framework::ConstructProc
