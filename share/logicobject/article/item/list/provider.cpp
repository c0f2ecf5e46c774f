/*
 * Keeps the equipment places in a tree ordered by place number and passes each request on to the
 * place it names. A number has to be registered first; until then its requests answer null, false
 * or BLOCKED. CopyTo puts the same item pointers into a second list, DetachAll forgets them, and
 * ReleaseAll gives them back to the pool. First and Next share one position, so one such walk can
 * run at a time.
 */
#include "share/logicobject/article/item/list/provider.h"

#include "module/system/runtime.h"
#include "share/logicobject/article/item/list/place.h"

namespace Framework::Article::Item::List {

Provider::~Provider()
{
    // The place is deleted before its node goes, as the node leads to it. Deleting a place gives
    // its item back, so a list that shares items after CopyTo needs DetachAll before it is
    // destroyed.
    for (Node* n = m_Tree.First(); n != nullptr; n = m_Tree.EraseAndRelease(n))
        delete n->m_pData->m_Value;
}

bool Provider::Register(std::uint8_t number)
{
    if (number >= IPlace::E_TYPE::MAX)
        return false;
    // The place registered first stays, together with its item.
    if (Find(number) != nullptr) {
        System::DebugOutput("LogicObjet Article Item List ePlace Register FAILED\n");
        return false;
    }
    IPlace* place = Place::Make(number, *this);
    auto* pair = place != nullptr ? m_Pairs.Create(1, nullptr) : nullptr;
    if (pair == nullptr) {
        // Reached with a place when no pair could be made for it, and with null when the place
        // itself failed; deleting null does nothing.
        delete place;
        return false;
    }
    // The key is set before the insertion because the tree orders the pair by it.
    pair->m_Key = number;
    pair->m_Value = place;
    m_Tree.Insert(pair);
    return true;
}

void Provider::ReleaseAll()
{
    // Pop clears the place first, so its destructor doesn't give the same item back again.
    for (Node* n = m_Tree.First(); n != nullptr; n = m_Tree.Next(n))
        GiveBack(n->m_pData->m_Value->Pop());
}

void Provider::CopyTo(IItem::IList& other) const
{
    other.DetachAll();
    for (const Node* n = m_Tree.First(); n != nullptr; n = m_Tree.Next(n)) {
        // The items stay in this list too. One whose number isn't registered in the other list is
        // left out there, as Put then returns false.
        if (IItem* item = n->m_pData->m_Value->Get())
            other.Put(n->m_pData->m_Key, item);
    }
}

void Provider::DetachAll()
{
    // The popped pointers are dropped, so the items must be held elsewhere or they are lost to the
    // pool.
    for (Node* n = m_Tree.First(); n != nullptr; n = m_Tree.Next(n))
        n->m_pData->m_Value->Pop();
}

IItem* Provider::Pop(std::uint8_t number)
{
    IPlace* place = Find(number);
    return place != nullptr ? place->Pop() : nullptr;
}

bool Provider::Put(std::uint8_t number, IItem* item)
{
    IPlace* place = Find(number);
    return place != nullptr && place->Put(item);
}

std::uint32_t Provider::CopyItems(Held* out, std::uint32_t room) const
{
    std::uint32_t copied = 0;
    m_Tree.Walk([out, room, &copied](const Node* node) {
        // Tested before writing, so a room of 0 writes nothing. A result equal to the room can
        // mean that more items remain.
        if (copied == room)
            return false;
        if (IItem* item = node->m_pData->m_Value->Get())
            out[copied++] = {node->m_pData->m_Key, item};
        return true;
    });
    return copied;
}

IItem* Provider::Get(std::uint8_t number) const
{
    const IPlace* place = Find(number);
    return place != nullptr ? place->Get() : nullptr;
}

bool Provider::ExchangeWithCursor(std::uint8_t number, IItem::ICursor* cursor)
{
    IPlace* place = Find(number);
    return cursor != nullptr && place != nullptr && place->ExchangeWithCursor(cursor);
}

IItem::IPackage::Test Provider::TestPlace(std::uint8_t number, const IItem* item) const
{
    const IPlace* place = Find(number);
    return place != nullptr ? place->TestPlace(item) : IItem::IPackage::BLOCKED;
}

IItem::IList::IPlace* Provider::First()
{
    m_pCursor = m_Tree.First();
    return m_pCursor != nullptr ? m_pCursor->m_pData->m_Value : nullptr;
}

IItem::IList::IPlace* Provider::Next()
{
    // After the end, or before First, the position is null and Next keeps answering null instead
    // of starting over.
    m_pCursor = m_pCursor != nullptr ? m_Tree.Next(m_pCursor) : nullptr;
    return m_pCursor != nullptr ? m_pCursor->m_pData->m_Value : nullptr;
}

bool Provider::IsEnabled(std::uint8_t number) const
{
    const IPlace* place = Find(number);
    return place != nullptr && place->IsEnabled();
}

void Provider::SetEnabled(std::uint8_t number, std::uint8_t enabled)
{
    if (IPlace* place = Find(number))
        place->SetEnabled(enabled);
}

IItem::IList::IPlace* Provider::Find(std::uint8_t number) const
{
    // The search compares keys, so the probe needs no place.
    Table::Pair probe;
    probe.m_Key = number;
    const Node* found = m_Tree.Find(&probe);
    return found != nullptr ? found->m_pData->m_Value : nullptr;
}

} // namespace Framework::Article::Item::List
