/*
 * Manages what a player character wears: a current place list, a backup list that can be copied
 * back, and a summary of the worn items' figures. The item rules are asked before an item is
 * offered a place and again when it is counted. Put, Pop and the cursor exchange mark the summary
 * as out of date, and GetSummary recomputes it at the next read. The backup refers to items
 * without owning them, so it is detached and never released.
 */
#include "share/logicobject/article/item/suit/pc.h"

#include <algorithm>

#include "framework/common/check.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/item/ifacade.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/mediator/imediator.h"

namespace Framework::Article::Item::Suit {

namespace {

using Place = IItem::ISuit::Place;

// The order in which the places are registered.
constexpr std::uint8_t kRegistration[] = {
    Place::SLOT_0,   Place::SLOT_1,   Place::SLOT_2, Place::SLOT_3, // 0 to 3
    Place::HELMET,   Place::COAT,     Place::PANTS,  Place::GLOVES, Place::BOOTS, // 8 to 12
    Place::OPTION_0, Place::OPTION_1, // 6 and 7
    Place::HAND_0,   Place::HAND_1,   // 4 and 5
    Place::BELT_0,   Place::BELT_1,   Place::BELT_2, // 15 to 17
    Place::SPARE_HAND_0, Place::SPARE_HAND_1, // 13 and 14
};

// sum + value, at most the bound.
template <typename Sum>
void AddUpTo(Sum& sum, std::uint32_t value, std::uint32_t bound)
{
    // The addition is done in 32 bits and bounded before it is narrowed, so a byte field cannot
    // wrap: 90 plus 20 with a bound of 100 gives 100.
    sum = static_cast<Sum>(std::min<std::uint32_t>(sum + value, bound));
}

// The signed value clamped to -100 to 100.
std::int8_t Percent(std::int32_t value) { return static_cast<std::int8_t>(std::clamp(value, -100, 100)); }

} // namespace

PC::PC()
{
    // Both lists register the same places in the same order, so that either can be copied onto the
    // other.
    for (std::uint8_t place : kRegistration) {
        m_Current.Register(place);
        m_Backup.Register(place);
    }
}

// The backup must let go of its items before the lists are destroyed, since the current places are
// the ones that give items back to the pool.
PC::~PC() { m_Backup.DetachAll(); }

void PC::Close()
{
    // The backup is detached before the current items are released, so it is not left pointing at
    // items that are back in the pool.
    m_Backup.DetachAll();
    m_Current.ReleaseAll();
    m_byRecompute = 1;
    m_byBackup = 0;
}

IItem::IPackage::Test PC::TestPlace(std::uint8_t place, const IItem::ICursor* cursor) const
{
    // With nothing held, the place is tested without an item and the equip rules are not asked.
    if (cursor == nullptr || cursor->GetArticle() == nullptr)
        return m_Current.TestPlace(place, nullptr);
    const IItem* item = HeldItem(cursor);
    // A held article that is not an item is blocked in the same way as an item the wearer may not
    // equip.
    if (item == nullptr || !MayEquip(item))
        return IItem::IPackage::BLOCKED;
    return m_Current.TestPlace(place, item);
}

IItem* PC::Pop(std::uint8_t place)
{
    IItem* item = m_Current.Pop(place);
    // The summary is marked before the mediator is told, so a listener that reads it during the
    // call gets recomputed figures. Both steps run even when the place was empty.
    Changed();
    Framework::Mediator::Tell(GetOwner(), &Framework::IMediator::OnEquipmentChanged);
    return item;
}

bool PC::Put(std::uint8_t place, IItem* item)
{
    if (!m_Current.Put(place, item))
        return false;
    Changed();
    Framework::Mediator::Tell(GetOwner(), &Framework::IMediator::OnEquipmentChanged);
    return true;
}

bool PC::ExchangeWithCursor(std::uint8_t place, IItem::ICursor* cursor)
{
    // The rules are asked through TestPlace first, because the place list itself does not know the
    // wearer. A refusal at either step returns false and marks nothing as changed.
    if (TestPlace(place, cursor) == IItem::IPackage::BLOCKED || !m_Current.ExchangeWithCursor(place, cursor))
        return false;
    Changed();
    return true;
}

bool PC::FindEquipPlace(const IItem* item, std::uint8_t& place) const
{
    if (!MayEquip(item))
        return false;
    // The lowest-numbered active place that is empty and tests FREE wins. When none fits, the
    // caller's place is left untouched.
    for (std::uint8_t number = 0; number < kActivePlaces; ++number) {
        if (m_Current.Get(number) == nullptr && m_Current.TestPlace(number, item) == IItem::IPackage::FREE) {
            place = number;
            return true;
        }
    }
    return false;
}

bool PC::CanEquip(const IItem* item) const
{
    std::uint8_t place = 0;
    return FindEquipPlace(item, place);
}

bool PC::Equip(IItem* item)
{
    std::uint8_t place = 0;
    // Going through Put also refreshes the shape, marks the summary and tells the mediator.
    return FindEquipPlace(item, place) && Put(place, item);
}

bool PC::SwapWeapons()
{
    const IItem::IFacade* rules = IItem::IFacade::ms_pInstance;
    if (rules == nullptr) {
        REPORT_CHECK();
        return false;
    }
    return rules->SwapWeapons(GetOwner());
}

bool PC::Backup()
{
    m_Current.CopyTo(m_Backup);
    m_byBackup = 1;
    return true;
}

bool PC::Restore()
{
    // Without a backup the current places stay as they are; copying the empty list would lose
    // them.
    if (m_byBackup != 1)
        return false;
    // The backup is dropped once copied, so a second Restore without a new Backup returns false.
    m_Backup.CopyTo(m_Current);
    DropBackup();
    return true;
}

void PC::DropBackup()
{
    m_Backup.DetachAll();
    m_byBackup = 0;
}

const EquipmentSummary* PC::GetSummary()
{
    // The pointer returned is to the member itself, so its figures change at a later recompute.
    if (m_byRecompute == 1) {
        Summarise();
        m_byRecompute = 0;
    }
    return &m_Summary;
}

void PC::FillOptionValues(OptionTotals& totals) const
{
    // The totals are cleared first, so without the item rules the caller gets empty totals rather
    // than old ones.
    totals = OptionTotals();
    const IItem::IFacade* rules = IItem::IFacade::ms_pInstance;
    if (rules == nullptr)
        return;
    for (std::uint8_t place = 0; place < kActivePlaces; ++place) {
        if (const IItem* item = Counted(place)) {
            rules->AddOptionValues(item, totals);
            rules->AddSocketValues(item, totals);
        }
    }
}

bool PC::HasItem(const IItem* item) const
{
    if (item == nullptr)
        return false;
    // The search runs up to Place::MAX instead of kActivePlaces, so it is not limited to the
    // places that count for the wearer.
    for (std::uint8_t place = 0; place < Place::MAX; ++place) {
        if (m_Current.Get(place) == item)
            return true;
    }
    return false;
}

bool PC::MayEquip(const IItem* item) const
{
    const IItem::IFacade* rules = IItem::IFacade::ms_pInstance;
    if (rules == nullptr) {
        REPORT_CHECK();
        return false;
    }
    return rules->CheckEquip(GetOwner(), item);
}

const IItem* PC::Counted(std::uint8_t place) const
{
    const IItem* item = m_Current.Get(place);
    // An item the wearer may no longer equip stays in its place but adds nothing to the summary or
    // the option totals.
    return item != nullptr && m_Current.IsEnabled(place) && MayEquip(item) ? item : nullptr;
}

void PC::Changed()
{
    if (Framework::ICreature* owner = GetOwner()) {
        if (IShape::IManager* shape = owner->GetArticleOf<IShape::IManager>())
            shape->Refresh();
    }
    m_byRecompute = 1;
}

void PC::Summarise()
{
    // Starting from a fresh summary keeps earlier figures from being added twice.
    m_Summary = EquipmentSummary();
    IFlyweight::IContainer* table = IFlyweight::IContainer::ms_pInstance;
    if (table == nullptr)
        return;
    std::int32_t handSpeed = 0;
    std::int32_t hands = 0;
    std::int32_t glovesSpeed = 0;
    for (std::uint8_t place = 0; place < kActivePlaces; ++place) {
        const IItem* item = Counted(place);
        const IFlyweight* row = item != nullptr ? table->Find(item->GetIndex()) : nullptr;
        // Items without a row, and rows that are not wear, are passed over, so they do not count
        // as a hand below either.
        if (row == nullptr || !row->IsWear())
            continue;
        const STOCK& stock = row->Get()->stStock;
        const STOCK::Wear& wear = stock.stWear;
        AddUpTo(m_Summary.dwDefenceMin, wear.wDefenceMin, 65535);
        AddUpTo(m_Summary.dwDefenceMax, wear.wDefenceMax, 65535);
        AddUpTo(m_Summary.byBlocking, wear.byBlocking, 100);
        AddUpTo(m_Summary.dwMagicalMin, wear.wMagicalMin, 65535);
        AddUpTo(m_Summary.dwMagicalMax, wear.wMagicalMax, 65535);
        // The grade is the highest one worn, not a sum, and each item's grade is capped at 250
        // first.
        m_Summary.byGrade = std::max(m_Summary.byGrade, std::min<std::uint8_t>(wear.byGrade, 250));
        AddUpTo(m_Summary.byCritical, wear.byCritical, 100);
        AddUpTo(m_Summary.byValue68, wear.byValue68, 250);
        // The clamp runs after each item, so place order matters: 90, 30 and -20 give 80, where a
        // single clamp at the end would give 100.
        for (std::uint32_t size = 0; size < 5; ++size)
            m_Summary.chSizeDamageRate[size] = Percent(m_Summary.chSizeDamageRate[size] + wear.chSizeDamageRate[size]);
        switch (place) {
        case Place::HAND_0:
        case Place::HAND_1: {
            // Each hand keeps its own physical range instead of adding to the shared one, which
            // collects the other places.
            const bool first = place == Place::HAND_0;
            (first ? m_Summary.dwHand4Min : m_Summary.dwHand5Min) = wear.wPhysicalMin;
            (first ? m_Summary.dwHand4Max : m_Summary.dwHand5Max) = wear.wPhysicalMax;
            (first ? m_Summary.byHand4Weapon : m_Summary.byHand5Weapon) = IsWeapon(stock.dwType) ? 1 : 0;
            handSpeed += wear.chSpeed;
            ++hands;
            break;
        }
        default:
            AddUpTo(m_Summary.dwPhysicalMin, wear.wPhysicalMin, 65535);
            AddUpTo(m_Summary.dwPhysicalMax, wear.wPhysicalMax, 65535);
            if (place == Place::GLOVES)
                glovesSpeed = wear.chSpeed;
            else if (place == Place::BOOTS)
                m_Summary.chMoveSpeed = Percent(wear.chSpeed);
            break;
        }
    }
    // Hand speeds are averaged over the hands counted, then the gloves are added: 10 and 20 with
    // gloves of 5 give 20. The test for zero hands avoids a division by zero.
    m_Summary.chAttackSpeed = Percent((hands != 0 ? handSpeed / hands : 0) + glovesSpeed);
}

} // namespace Framework::Article::Item::Suit
