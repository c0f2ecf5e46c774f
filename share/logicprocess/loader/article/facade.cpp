/*
 * Gives each article index its loader, except Unused, which stays empty so that a request for it
 * is reported and loads nothing. The facade is published as the last step.
 */
#include "share/logicprocess/loader/article/facade.h"

#include "share/logicprocess/loader/article/loaders.h"

namespace Framework::Loader::Article::Facade {

Provider::Provider()
{
    // Each loader is stored under its own index, so the order of these calls does not matter, but
    // a new index needs its own line here.
    m_Loaders.Set(Index::Effect, new Effect);
    m_Loaders.Set(Index::Item, new Item);
    m_Loaders.Set(Index::ItemOption, new ItemOption);
    m_Loaders.Set(Index::ItemSet, new ItemSet);
    m_Loaders.Set(Index::ItemSocket, new ItemSocket);
    m_Loaders.Set(Index::Level, new Level);
    m_Loaders.Set(Index::PCClass, new PCClass);
    m_Loaders.Set(Index::Peerage, new Peerage);
    m_Loaders.Set(Index::Skill, new Skill);
    m_Loaders.Set(Index::Shop, new Shop);
    m_Loaders.Set(Index::Quest, new Quest);
    m_Loaders.Set(Index::QuestText, new QuestText);
    m_Loaders.Set(Index::Status, new Status);
    m_Loaders.Set(Index::StatusEffect, new StatusEffect);
    m_Loaders.Set(Index::Action, new Action);
    m_Loaders.Set(Index::ShopSet, new ShopSet);
    m_Loaders.Set(Index::Chaotic, new Chaotic);
    m_Loaders.Set(Index::PKCount, new PKCount);
    m_Loaders.Set(Index::PKLevelCap, new PKLevelCap);
    // Comes last so that callers reaching the instance find the slots filled.
    Register(this);
}

} // namespace Framework::Loader::Article::Facade
