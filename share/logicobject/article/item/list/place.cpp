/*
 * Decides which items an equipment place takes and moves items between a place and the cursor.
 * TestPlace first asks the class's Accepts and then its Rule, and the rules of the accessories and
 * weapons look at the other places through the list. Put, Pop and the exchange move the pointer
 * without running that test, so a caller runs TestPlace beforehand. Make picks the class that goes
 * with a place number.
 */
#include "share/logicobject/article/item/list/place.h"

#include <new>

#include "framework/common/check.h"
#include "share/logicobject/article/item/holder.h"
#include "share/logicobject/article/item/ifacade.h"

namespace Framework::Article::Item::List::Place {

namespace {

using Number = IItem::IList::IPlace::E_TYPE;

// The row kinds of the accessories and the weapons.
constexpr std::uint32_t kAccessoryKind = 2;
constexpr std::uint32_t kWeaponKind = 4;

bool HasRowKind(const IItem* item, std::uint32_t kind)
{
    // A null item or one without a row matches no kind, so Slot and Hand refuse it.
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    return row != nullptr && row->dwKind == kind;
}

} // namespace

IItem::IPackage::Test Provider::TestPlace(const IItem* item) const
{
    // A null item asks whether there is something to take: COVERED when the place holds an item,
    // BLOCKED when it is empty.
    if (item == nullptr)
        return m_pItem != nullptr ? Test::COVERED : Test::BLOCKED;
    return Accepts(item) ? Rule(*item) : Test::BLOCKED;
}

IItem::IPackage::Test Provider::Rule(const IItem&) const { return m_pItem != nullptr ? Test::SWAP : Test::FREE; }

bool Provider::Put(IItem* item)
{
    // An occupied place refuses, since overwriting the pointer would lose the held item without
    // giving it back.
    if (m_pItem != nullptr)
        return false;
    m_pItem = item;
    return true;
}

IItem* Provider::Pop()
{
    IItem* item = m_pItem;
    // The caller holds the item from here on. The pointer is cleared because the destructor gives
    // back whatever it still points to.
    m_pItem = nullptr;
    return item;
}

bool Provider::ExchangeWithCursor(IItem::ICursor* cursor)
{
    if (cursor == nullptr || !HoldsItemOrNothing(*cursor))
        return false;
    // The cursor's item is read before PopArticle empties the cursor, and the cursor has to be
    // empty before it receives the place's item. With an empty cursor this picks the item up; with
    // an empty place it lays the cursor's item down.
    IItem* arriving = HeldItem(cursor);
    cursor->PopArticle();
    if (m_pItem != nullptr)
        cursor->PutArticle(m_pItem);
    m_pItem = arriving;
    return true;
}

bool Provider::HoldsItemOrNothing(const IItem::ICursor& cursor)
{
    // An article that yields no item here, such as money, makes the exchange fail before anything
    // moves.
    return cursor.GetArticle() == nullptr || HeldItem(&cursor) != nullptr;
}

bool Slot::Accepts(const IItem* item) const { return HasRowKind(item, kAccessoryKind); }

IItem::IPackage::Test Slot::Rule(const IItem& item) const
{
    if (TypeOf(&item) == STOCK::E_CODE::SINGLE_ACCESSORY) {
        // The tested place is left out, so a single accessory can replace the one in its own
        // place. With one in SLOT_1, another is BLOCKED at SLOT_2 but answers SWAP at SLOT_1.
        for (std::uint8_t other = Number::SLOT_0; other <= Number::SLOT_3; ++other) {
            if (other != GetKind() && TypeOf(m_List.Get(other)) == STOCK::E_CODE::SINGLE_ACCESSORY)
                return Test::BLOCKED;
        }
    }
    return Provider::Rule(item);
}

bool Hand::Accepts(const IItem* item) const { return HasRowKind(item, kWeaponKind); }

IItem::IPackage::Test Hand::Rule(const IItem& item) const
{
    const IItem* held = Get();
    const IItem* other = m_List.Get(GetKind() == Number::HAND_0 ? Number::HAND_1 : Number::HAND_0);
    if (other == nullptr) {
        if (held != nullptr)
            return Test::SWAP;
        return IsAmmunition(TypeOf(&item)) ? Test::BLOCKED : Test::FREE;
    }
    const IItem::IFacade* rules = IItem::IFacade::ms_pInstance;
    // Without the item rules the pair can't be judged, so the item is refused rather than let
    // through.
    if (rules == nullptr) {
        REPORT_CHECK();
        return Test::BLOCKED;
    }
    if (!rules->CanPair(&item, other))
        return Test::BLOCKED;
    if (held == nullptr)
        return Test::FREE;
    const ItemRecord& kept = *held->GetRecord();
    const ItemRecord& arriving = *item.GetRecord();
    return kept.wIndex == arriving.wIndex && kept.bStackable == 1 && arriving.bStackable == 1 ? Test::STACK : Test::SWAP;
}

bool Hand::ExchangeWithCursor(IItem::ICursor* cursor)
{
    if (cursor == nullptr || !HoldsItemOrNothing(*cursor))
        return false;
    // A merge that reports true ends the click; otherwise the two items would also change places.
    if (IItem* held = Get(); held != nullptr && MergeFromCursor(*held, *cursor))
        return true;
    return Provider::ExchangeWithCursor(cursor);
}

bool Belt::Accepts(const IItem* item) const
{
    const std::uint32_t type = TypeOf(item);
    return type >= 1 && type <= 3;
}

// Null stands for an unknown number and for failed memory alike. The place keeps a reference to
// the list, so the list must outlive it; the caller deletes the place.
IItem::IList::IPlace* Make(std::uint8_t number, const IItem::IList& list)
{
    switch (number) {
    case Number::SLOT_0:
    case Number::SLOT_1:
    case Number::SLOT_2:
    case Number::SLOT_3:
        return new (std::nothrow) Slot(number, list);
    case Number::HAND_0:
    case Number::HAND_1:
    case Number::SPARE_HAND_0:
    case Number::SPARE_HAND_1:
        return new (std::nothrow) Hand(number, list);
    case Number::OPTION_0:
    case Number::OPTION_1:
        return new (std::nothrow) Option(number, list);
    case Number::HELMET:
        return new (std::nothrow) Helmet(number, list);
    case Number::COAT:
        return new (std::nothrow) Coat(number, list);
    case Number::PANTS:
        return new (std::nothrow) Pants(number, list);
    case Number::GLOVES:
        return new (std::nothrow) Gloves(number, list);
    case Number::BOOTS:
        return new (std::nothrow) Boots(number, list);
    case Number::BELT_0:
    case Number::BELT_1:
    case Number::BELT_2:
        return new (std::nothrow) Belt(number, list);
    default:
        return nullptr;
    }
}

} // namespace Framework::Article::Item::List::Place
