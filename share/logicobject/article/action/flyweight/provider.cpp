/*
 * Keeps the entries of one action row in a splay tree, each as a heap copy that the destructor
 * deletes.
 */
#include "share/logicobject/article/action/flyweight/provider.h"

namespace Framework::Article::Action::Flyweight {

Provider::~Provider()
{
    for (auto* node = m_Entries.First(); node != nullptr; node = m_Entries.EraseAndRelease(node))
        delete node->m_pData->m_Value;
}

const IFlyweight::Action* Provider::Find(const Action::Key& key) const
{
    Table::Pair probe;
    probe.m_Key = key;
    const auto* found = m_Entries.Find(&probe);
    return found != nullptr ? found->m_pData->m_Value : nullptr;
}

bool Provider::AddAction(const Action& entry)
{
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = entry.stKey;
    pair->m_Value = nullptr;
    // Insert answers the pair already filed under the key; the new pair then goes back to the
    // pool. The entry is copied only after this test, so a refusal has no copy to free.
    if (m_Entries.Insert(pair) != nullptr) {
        m_Pairs.Release(1, pair);
        return false;
    }
    pair->m_Value = new Action(entry);
    return true;
}

} // namespace Framework::Article::Action::Flyweight
