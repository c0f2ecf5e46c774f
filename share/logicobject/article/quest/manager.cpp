/*
 * Takes quests from the pool, starts them and files them in a book by quest index, while the diary
 * files bare indexes. A quest is the caller's until the book's Add returns true; from then on the
 * book gives it back, in Remove or Clear. Book and diary each build their tree from a pair pool of
 * their own and drop the walk cursor before its node goes.
 */
#include "share/logicobject/article/quest/manager.h"

#include <algorithm>
#include <cstdint>

#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Article::Quest {

void GiveBack(IQuest* quest)
{
    if (quest != nullptr && IQuest::IFactory::ms_pInstance != nullptr)
        IQuest::IFactory::ms_pInstance->Release(1, quest);
}

// Null when there is no pool or the index is refused; a refused quest goes back first, so the
// caller has nothing to release.
IQuest* Take(std::uint16_t index)
{
    IQuest::IFactory* pool = IQuest::IFactory::ms_pInstance;
    IQuest* quest = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    if (quest == nullptr || quest->Start(index))
        return quest;
    GiveBack(quest);
    return nullptr;
}

bool Memento::Provider::Start(std::uint16_t quest)
{
    // Tested before the reset, so a refused index leaves the old record as it was.
    if (quest >= IQuest::kQuests)
        return false;
    m_Record = QuestMementoRecord();
    m_Record.wQuest = quest;
    return true;
}

void Memento::Provider::SetCounter(std::uint8_t counter, std::uint8_t value)
{
    if (counter < kCounters)
        m_Record.byCounter[counter] = value;
}

void Memento::Provider::SetState(std::uint8_t state)
{
    // Only 0 and 1 are taken; for anything else the old state stays.
    if (state >= 2) {
        ::System::DebugOutput(::Util::Format("INVALID QUEST STATE ..... %d", state).c_str());
        return;
    }
    m_Record.byState = state;
}

Book::Provider::Node* Book::Provider::FindNode(std::uint16_t quest)
{
    Table::Pair probe;
    probe.m_Key = quest;
    return m_Tree.Find(&probe);
}

bool Book::Provider::Add(IQuest* quest)
{
    if (quest == nullptr)
        return false;
    quest->SetTime(0);
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = quest->GetMemento()->GetRecord()->wQuest;
    pair->m_Value = quest;
    // Insert returns null when the pair went in. For an index already filed the pair goes back and
    // the quest stays the caller's, its time already 0.
    if (m_Tree.Insert(pair) != nullptr) {
        m_Pairs.Release(1, pair);
        return false;
    }
    return true;
}

std::uint32_t Book::Provider::Remove(IQuest* quest)
{
    Node* node = quest != nullptr ? FindNode(quest->GetMemento()->GetRecord()->wQuest) : nullptr;
    if (node == nullptr)
        return 0;
    if (node == m_pCursor)
        m_pCursor = nullptr;
    // The lookup goes by index, so the held quest may be another object than the argument; it is
    // read before the erase releases its pair.
    IQuest* held = node->m_pData->m_Value;
    m_Tree.EraseAndRelease(node);
    held->SetTime(0);
    IQuest::IFactory* pool = IQuest::IFactory::ms_pInstance;
    return pool != nullptr ? pool->Release(1, held) : 0;
}

void Book::Provider::Clear()
{
    // The quests go back first, while the pairs still lead to them.
    for (Node* node = m_Tree.First(); node != nullptr; node = m_Tree.Next(node))
        GiveBack(node->m_pData->m_Value);
    m_pCursor = nullptr;
    m_Tree.ClearAndRelease();
}

Diary::Provider::Node* Diary::Provider::FindNode(std::uint16_t quest) const
{
    Table::Pair probe;
    probe.m_Key = quest;
    return const_cast<Table::Tree&>(m_Tree).Find(&probe);
}

bool Diary::Provider::Add(std::uint16_t quest)
{
    // First and Next return 0 for the end of a walk, so 0 cannot be an entry.
    if (quest == 0)
        return false;
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = quest;
    pair->m_Value = 0;
    if (m_Tree.Insert(pair) != nullptr) {
        m_Pairs.Release(1, pair);
        return false;
    }
    return true;
}

void Diary::Provider::Remove(std::uint16_t quest)
{
    Node* node = FindNode(quest);
    if (node == nullptr)
        return;
    if (node == m_pCursor)
        m_pCursor = nullptr;
    m_Tree.EraseAndRelease(node);
}

std::uint32_t Diary::Provider::CopyTo(std::uint16_t* out, std::uint32_t room) const
{
    // A record load fills the diary in rising order, which leaves the tree leaning to the left:
    // walked from the last index down, each link is followed once. The indexes go in from the
    // back, past the ones that do not fit.
    const std::uint32_t copied = std::min(room, Count());
    // With 5 indexes and room for 3, the two largest are skipped and the rest fill out[2], out[1]
    // and out[0], so the smallest three end up in rising order.
    m_Tree.Walk<false>([out, at = out + copied, skip = Count() - copied](const Node* node) mutable {
        if (skip > 0) {
            --skip;
            return true;
        }
        *--at = At(node);
        return at != out;
    });
    return copied;
}

void Diary::Provider::Clear()
{
    m_pCursor = nullptr;
    m_Tree.ClearAndRelease();
}

} // namespace Framework::Article::Quest
