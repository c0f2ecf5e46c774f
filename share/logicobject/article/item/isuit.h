#pragma once
// The equipment a player character wears: one item at most in each of its 18 equipment places
// (0 to 3 the accessory slots, 4 and 5 the weapon hands, 6 and 7 unused, 8 helmet, 9 coat, 10
// pants, 11 gloves, 12 boots, 13 and 14 the spare weapon pair, 15 to 17 the belt). Places 0 to 12
// are the active ones: only they are searched for a free place and counted in the summary and
// the option values, and only while enabled and while the item rules let the wearer equip the
// item. Every change of the worn items refreshes the wearer's shape.

#include <cstdint>

#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/ilist.h"
#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

// What the counted worn items give their wearer, the sums bounded as each line says (a sum that
// would pass a bound stops at it). The numbers are the fields' numbers in the state computation;
// the columns are those of the item table.
struct EquipmentSummary {
    std::uint8_t byField1 = 0;         // 1: 0
    std::uint32_t dwDefenceMin = 0;    // 2: column 65, at most 65535
    std::uint32_t dwDefenceMax = 0;    // 3: column 66, at most 65535
    std::uint8_t byBlocking = 0;       // 4: column 67, at most 100
    std::uint32_t dwField5 = 1;        // 5: 1
    std::uint32_t dwMagicalMin = 0;    // 6: column 63, at most 65535
    std::uint32_t dwMagicalMax = 0;    // 7: column 64, at most 65535
    std::uint32_t dwPhysicalMin = 0;   // 8: column 61 of the places but 4 and 5, at most 65535
    std::uint32_t dwPhysicalMax = 0;   // 9: column 62 of the places but 4 and 5, at most 65535
    std::uint32_t dwHand4Min = 0;      // 10: column 61 of place 4
    std::uint32_t dwHand4Max = 0;      // 11: column 62 of place 4
    std::uint32_t dwHand5Min = 0;      // 12: column 61 of place 5
    std::uint32_t dwHand5Max = 0;      // 13: column 62 of place 5
    std::uint16_t wAttackRating = 0;   // 14: 0
    std::uint8_t byGrade = 1;          // 15: the largest column 28, 1 to 250
    // 16: the average column 29 of places 4 and 5 plus column 29 of the gloves, -100 to 100.
    std::int8_t chAttackSpeed = 0;
    std::int8_t chMoveSpeed = 0;       // 17: column 29 of the boots, -100 to 100
    std::uint8_t byCritical = 0;       // 18: column 30, at most 100
    std::uint8_t byValue68 = 0;        // 19: column 68, at most 250
    std::int8_t chSizeDamageRate[5] = {}; // 20 to 24: columns 37 to 41, each -100 to 100
    std::uint8_t byHand4Weapon = 0;    // 25: 1 when place 4 holds a weapon but a shield or ammunition
    std::uint8_t byHand5Weapon = 0;    // 26: the same for place 5
};

class IItem::ISuit : public Framework::IArticle::IManager {
public:
    using Place = IList::IPlace::E_TYPE;

    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::SUIT;
    // The places below this one are the active places.
    static constexpr std::uint8_t kActivePlaces = Place::SPARE_HAND_0;

    // Forgets the backup and gives every worn item back to the item pool.
    void Close() override = 0;
    // What a click with the cursor on the place would do: BLOCKED for money on the cursor and for
    // an item the wearer may not equip; else the place's test of the cursor's item (or of none).
    virtual IPackage::Test TestPlace(std::uint8_t place, const ICursor* cursor) const = 0;
    // Takes the item off the place and answers it (null when there was none); the wearer's shape
    // is refreshed and the summary recomputed in either case, and the wearer's mediator told that
    // the equipment changed (Framework::Mediator::Tell).
    virtual IItem* Pop(std::uint8_t place) = 0;
    // Puts the item into the empty place, whatever the place accepts, and tells the wearer's mediator
    // that the equipment changed; false, and nothing told, when it is not empty.
    virtual bool Put(std::uint8_t place, IItem* item) = 0;
    // Carries out a click with the cursor on the place when TestPlace does not answer BLOCKED
    // (the place's ExchangeWithCursor); false otherwise.
    virtual bool ExchangeWithCursor(std::uint8_t place, ICursor* cursor) = 0;
    // The item worn in the place, or null (also for a number that names no place).
    virtual IItem* GetItem(std::uint8_t place) const = 0;
    // The worn items in ascending place number, each with its place, as the place list copies
    // them (IList::CopyItems).
    virtual std::uint32_t CopyItems(IList::Held* out, std::uint32_t room) const = 0;
    // Writes the first active place, in ascending number, that is empty and whose test of the
    // item answers FREE, when the wearer may equip the item; false otherwise.
    virtual bool FindEquipPlace(const IItem* item, std::uint8_t& place) const = 0;
    // Whether FindEquipPlace finds a place.
    virtual bool CanEquip(const IItem* item) const = 0;
    // Puts the item into the place FindEquipPlace finds; false when there is none.
    virtual bool Equip(IItem* item) = 0;
    // Exchanges the weapons of places 4 and 5 with the spare pair of places 13 and 14.
    virtual bool SwapWeapons() = 0;
    // Keeps a copy of the places (the same item pointers); true.
    virtual bool Backup() = 0;
    // After Backup: the places hold what they held then, and the backup is forgotten; true.
    // Without a backup nothing changes and the answer is false.
    virtual bool Restore() = 0;
    // Forgets the backup.
    virtual void DropBackup() = 0;
    // The summary of the counted worn items, recomputed first when the worn items changed.
    virtual const EquipmentSummary* GetSummary() = 0;
    // Zeroes the totals, then adds the option and socket values of every counted worn item.
    virtual void FillOptionValues(OptionTotals& totals) const = 0;
    // Nothing to refresh: false.
    virtual bool RefreshUsability() = 0;
    // False.
    virtual bool HasSameWeapons() const = 0;
    // Whether one of the places holds the item.
    virtual bool HasItem(const IItem* item) const = 0;
};

} // namespace Framework::Article
