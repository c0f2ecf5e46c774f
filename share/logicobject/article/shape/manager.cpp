#include "share/logicobject/article/shape/manager.h"

#include <cstdint>

#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::Shape {

namespace {

// The equipment places the look is taken from.
enum SuitPlace : std::uint8_t {
    kFirstHand = 4,
    kSecondHand = 5,
    kHelmet = 8,
    kCoat = 9,
    kPants = 10,
    kGloves = 11,
    kBoots = 12,
};

std::uint16_t IndexOf(const IItem* item) { return item != nullptr ? item->GetIndex() : 0; }

bool IsBowOrShield(std::uint32_t type)
{
    return type == Item::STOCK::E_CODE::BOW || type == Item::STOCK::E_CODE::SHIELD;
}

// Puts the item's index, socket count and sockets into the weapon slot; nothing for no item.
void PutWeapon(ShapeRecord& shape, std::uint32_t slot, const IItem* item)
{
    if (item == nullptr)
        return;
    const ItemRecord& record = *item->GetRecord();
    shape.wWeapon[slot] = record.wIndex;
    shape.bySocketCount[slot] = record.SockCount;
    for (std::uint32_t k = 0; k < ShapeRecord::kSockets; ++k)
        shape.wSocket[slot][k] = record.wSocket[k];
}

// The worn items' part of the look.
void Dress(ShapeRecord& shape, const IItem::ISuit& suit)
{
    shape.wHelmet = IndexOf(suit.GetItem(kHelmet));
    shape.wCoat = IndexOf(suit.GetItem(kCoat));
    shape.wPants = IndexOf(suit.GetItem(kPants));
    shape.wGloves = IndexOf(suit.GetItem(kGloves));
    shape.wBoots = IndexOf(suit.GetItem(kBoots));
    // Slot 0 takes the second hand's item when it is a bow or a shield, or when it is no weapon
    // and the first hand's item is neither a bow nor a shield; otherwise the first hand's item.
    // Slot 1 takes the other hand's.
    const IItem* first = suit.GetItem(kFirstHand);
    const IItem* second = suit.GetItem(kSecondHand);
    const std::uint32_t secondType = Item::TypeOf(second);
    const bool secondInSlot0 =
        IsBowOrShield(secondType) || (!Item::IsWeapon(secondType) && !IsBowOrShield(Item::TypeOf(first)));
    PutWeapon(shape, 0, secondInSlot0 ? second : first);
    PutWeapon(shape, 1, secondInSlot0 ? first : second);
}

} // namespace

void Manager::Refresh()
{
    const Framework::ICreature* owner = GetOwner();
    ShapeRecord shape;
    if (owner != nullptr) {
        if (const IClass::IManager* classes = owner->GetArticleOf<IClass::IManager>())
            shape.byClass = classes->GetValue()->GetClass();
        if (const IItem::ISuit* suit = owner->GetArticleOf<IItem::ISuit>())
            Dress(shape, *suit);
    }
    m_Value.SetShape(shape);
    if (owner != nullptr) {
        if (IStyle::IManager* style = owner->GetArticleOf<IStyle::IManager>())
            style->Refresh();
    }
}

} // namespace Framework::Article::Shape
