/*
 * Moves items between the item pool and a creature's bag, equipment and cursor, and uses up
 * stacked pieces. An item is popped from its container before Discard gives it to the pool.
 * Consuming from a bag or equipment place goes through UsedUp, which either lowers the stack or
 * tells the caller that the item must leave. Ammunition is recognised by the pairing of the two
 * hands, and ConsumeAmmunition refills an emptied hand from the bag. GiveItem and GenerateOptions
 * fill item records from the item's row, the latter by random rolls.
 */
#include "share/logicprocess/perform/item.h"

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicobject/support/irandom.h"
#include "share/logicprocess/perform/articles.h"

namespace Framework::Perform {

namespace {

using Detail::Need;
using Framework::Article::ItemRecord;
using Code = Framework::Article::Item::STOCK::E_CODE;
using Hand = IItem::ISuit::Place;

// The most sockets an item can have.
constexpr std::uint8_t kMostSockets = 4;

// Gives an item that has left the creature's bag or equipment back to the item pool. One offered
// in a trade leaves the offer first: the trade window holds no item the pool has taken back.
void Discard(Framework::ICreature& creature, IItem* item)
{
    if (item == nullptr)
        return;
    if (item->IsTraded()) {
        GridPlace place;
        if (auto* trade = creature.GetArticleOf<IItem::ITrade>(); trade != nullptr && trade->FindItemPlace(item, place))
            trade->PopItem(place);
        item->SetTraded(0);
    }
    Framework::Article::Item::GiveBack(item);
}

// Lowers the item's stack by one piece; true when it had one piece or none, and is used up instead.
bool UsedUp(IItem& item)
{
    // A stack of 3 becomes 2 and gives false. A stack of 1 gives true with its count untouched, so
    // the caller has to pop and discard the item.
    const std::uint8_t count = item.GetRecord()->byStackCount;
    if (count <= 1)
        return true;
    item.SetStackCount(static_cast<std::uint8_t>(count - 1));
    return false;
}

// The hand holding the ammunition of a launcher in the other hand; none when the hands do not
// hold such a pair.
bool AmmunitionHand(const IItem::ISuit& suit, std::uint8_t& hand)
{
    const std::uint32_t first = Framework::Article::Item::TypeOf(suit.GetItem(Hand::HAND_0));
    const std::uint32_t second = Framework::Article::Item::TypeOf(suit.GetItem(Hand::HAND_1));
    // Tests one order of the hands and is therefore called both ways. An arrow in HAND_0 with a
    // bow in HAND_1 yields HAND_0; a bolt with a bow matches neither way, and hand is then left
    // unwritten.
    const auto feeds = [](std::uint32_t ammunition, std::uint32_t launcher) {
        return (ammunition == Code::ARROW && launcher == Code::BOW) || (ammunition == Code::BOLT && launcher == Code::CROSS_BOW);
    };
    if (feeds(first, second))
        hand = Hand::HAND_0;
    else if (feeds(second, first))
        hand = Hand::HAND_1;
    else
        return false;
    return true;
}

// The ammunition in the hands, or null.
IItem* Ammunition(const Framework::ICreature& creature, std::uint8_t& hand)
{
    const IItem::ISuit* suit = Need<IItem::ISuit>(creature);
    return suit != nullptr && AmmunitionHand(*suit, hand) ? suit->GetItem(hand) : nullptr;
}

// One random option of the range's level into the option of the record.
bool RollOption(ItemRecord& record, const Framework::Article::Item::STOCK& row, std::uint32_t range, std::uint32_t option)
{
    const auto& ranges = row.stWear.stDynamic;
    // The range counts from 0, so range 2 needs a row with at least 3 ranges. The record is
    // untouched on this and the other failures.
    if (ranges.GetCount() < range + 1)
        return false;
    Framework::Support::IRandom* random = Framework::Support::IRandom::ms_pInstance;
    using Options = Framework::Article::Item::Option::IFlyweight::IContainer;
    Options* options = Options::ms_pInstance;
    if (random == nullptr || options == nullptr) {
        REPORT_CHECK();
        return false;
    }
    const std::uint16_t lowest = ranges[range].wLowest;
    const std::uint16_t highest = ranges[range].wHighest;
    // When the highest level is not above the lowest, the lowest is taken without a draw: 5 to 5
    // gives 5.
    const auto level = static_cast<std::uint16_t>(highest <= lowest ? lowest : random->Range(lowest, highest));
    const Framework::Article::Item::Option::IFlyweight* found = options->FindByLevel(level);
    if (found == nullptr) {
        System::DebugOutput(Util::Format("Not Exist Option Flyweight... Level : %d\n", level).c_str());
        return false;
    }
    // The slot comes from the caller while byOptionCount just grows by one, so the two agree only
    // when slots are filled in order from a count of 0.
    record.stOption[option].wOption = found->Get()->wIndex;
    record.stOption[option].byValue = static_cast<std::uint8_t>(random->Range(0, 100));
    ++record.byOptionCount;
    return true;
}

} // namespace

bool PlaceItem(Framework::ICreature& creature, IItem* item)
{
    IItem::ISuit* suit = Need<IItem::ISuit>(creature);
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    if (item == nullptr || suit == nullptr || bag == nullptr)
        return false;
    // The first place that says it can take the item decides: equipment, then an existing stack,
    // then free room in the bag. When Equip or Stack fails after that, the later places are not
    // tried.
    if (suit->CanEquip(item))
        return suit->Equip(item);
    if (bag->CanStack(item))
        return bag->Stack(item);
    return bag->CanInsert(item) && bag->Insert(item);
}

bool PlacePickedItem(Framework::ICreature& creature, IItem* item) { return PlaceItem(creature, item); }

bool PutOnCursor(Framework::ICreature& creature, IItem* item)
{
    IItem::ICursor* cursor = Need<IItem::ICursor>(creature);
    return cursor != nullptr && cursor->PutArticle(item);
}

// The level appears only in the message of a failed Open and does not shape the item. The item
// goes straight to the bag, without the equipment and stacking steps of PlaceItem.
bool GiveItem(Framework::ICreature& creature, std::uint16_t index, std::uint8_t level, std::uint8_t sockets)
{
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    Framework::Support::IRandom* random = Framework::Support::IRandom::ms_pInstance;
    using Rows = Framework::Article::Item::IFlyweight::IContainer;
    Rows* rows = Rows::ms_pInstance;
    if (bag == nullptr || pool == nullptr || random == nullptr || rows == nullptr) {
        REPORT_CHECK();
        return false;
    }
    IItem* item = pool->Create(1, nullptr);
    if (item == nullptr) {
        REPORT_CHECK();
        return false;
    }
    ItemRecord record;
    record.wIndex = index;
    record.dwSerialNumber = random->Next();
    if (const Framework::Article::Item::IFlyweight* row = rows->Find(index)) {
        const Framework::Article::Item::STOCK& stock = row->Get()->stStock;
        // An item that stacks to 2 or more starts as one piece and ignores the sockets asked for.
        // Otherwise sockets must be 1 to 4 before it may index the row: 3 sockets read
        // bySockets[2], and a zero there means the request is passed over.
        if (stock.byMaxStackCount >= 2) {
            record.bStackable = 1;
            record.byStackCount = 1;
        } else if (sockets >= 1 && sockets <= kMostSockets && stock.stWear.bySockets[sockets - 1] != 0) {
            record.SockCount = sockets;
        }
        Framework::Article::Item::StartDurability(record, stock);
    }
    // Until the bag accepts the item nothing else holds it, so both failures from here on release
    // it to the pool.
    if (!item->Open(record)) {
        System::DebugOutput(
            Util::Format("[ ASSERT ] Item Open Failed <LogicProcess::Perform::GiveItem>...... item index %d / Level %d\n", index, level)
                .c_str());
        pool->Release(1, item);
        return false;
    }
    if (!bag->Insert(item)) {
        System::DebugOutput("Random Insert Failed\n");
        pool->Release(1, item);
        return false;
    }
    return true;
}

bool GenerateOptions(ItemRecord& record, const Framework::Article::Item::STOCK& row, std::uint8_t grade)
{
    // The option level range and the option slot of each roll, in the order of the rolls.
    constexpr std::uint32_t kRolls[][2] = {{0, 0}, {0, 1}, {1, 2}, {2, 3}};
    // Grade 1 makes two rolls, both from range 0; grade 2 adds one from range 1, and grade 3 or
    // above one more from range 2. Grade 2 thus fills slots 0, 1 and 2.
    const std::uint32_t rolls = grade == 0 ? 0 : grade == 1 ? 2 : grade == 2 ? 3 : 4;
    for (std::uint32_t i = 0; i < rolls; ++i) {
        // A failing roll ends the series, but options rolled before it stay in the record, so
        // false does not mean an unchanged record.
        if (!RollOption(record, row, kRolls[i][0], kRolls[i][1]))
            return false;
    }
    return true;
}

bool ChangeItemIndex(IItem* item, std::uint16_t index)
{
    using Rows = Framework::Article::Item::IFlyweight::IContainer;
    Rows* rows = Rows::ms_pInstance;
    const Framework::Article::Item::IFlyweight* row = rows != nullptr ? rows->Find(index) : nullptr;
    if (item == nullptr)
        return false;
    if (row == nullptr) {
        System::DebugOutput(Util::Format("Not Exist Item Flyweight : %d\n", index).c_str());
        return false;
    }
    // Index and row change together and only after both tests, so a failed call leaves the item
    // with its old pair.
    item->SetIndex(index);
    item->SetFlyweight(row);
    return true;
}

void RemoveBagItem(Framework::ICreature& creature, IItem* item)
{
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    GridPlace place;
    if (bag != nullptr && bag->FindItemPlace(item, place))
        Discard(creature, bag->PopItem(place));
}

bool DeleteBagItemByIndex(Framework::ICreature& creature, std::uint16_t index)
{
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    if (bag == nullptr)
        return false;
    IItem* found = bag->First();
    while (found != nullptr && found->GetIndex() != index)
        found = bag->Next();
    if (found == nullptr)
        return false;
    // The walk is over by now, so the bag does not change under First and Next. Only the first
    // match goes, with its whole stack.
    RemoveBagItem(creature, found);
    return true;
}

IItem* RemoveBagItemByType(Framework::ICreature& creature, std::uint32_t type)
{
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    if (bag == nullptr)
        return nullptr;
    IItem* found = bag->First();
    while (found != nullptr && Framework::Article::Item::TypeOf(found) != type)
        found = bag->Next();
    GridPlace place;
    // The item is popped but not discarded: the caller must place it or give it back, as
    // ConsumeAmmunition does by putting it in the hand.
    return found != nullptr && bag->FindItemPlace(found, place) ? bag->PopItem(place) : nullptr;
}

void ConsumeBagItem(Framework::ICreature& creature, const GridPlace& place)
{
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    IItem* item = bag != nullptr ? bag->GetItem(place) : nullptr;
    // UsedUp lowers the count itself, so it is called once for each piece consumed; the place is
    // emptied only when it answers true.
    if (item != nullptr && UsedUp(*item))
        Discard(creature, bag->PopItem(place));
}

void ConsumeSuitItem(Framework::ICreature& creature, std::uint8_t place)
{
    IItem::ISuit* suit = Need<IItem::ISuit>(creature);
    IItem* item = suit != nullptr ? suit->GetItem(place) : nullptr;
    if (item != nullptr && UsedUp(*item))
        Discard(creature, suit->Pop(place));
}

bool HasAmmunition(const Framework::ICreature& creature) { return AmmunitionCount(creature) != 0; }

std::uint8_t AmmunitionCount(const Framework::ICreature& creature)
{
    std::uint8_t hand = 0;
    const IItem* ammunition = Ammunition(creature, hand);
    // Hands without a matching pair count as 0, the same as an empty stack, so HasAmmunition needs
    // no test of its own.
    return ammunition != nullptr ? ammunition->GetRecord()->byStackCount : 0;
}

bool ConsumeAmmunition(Framework::ICreature& creature)
{
    std::uint8_t hand = 0;
    IItem* ammunition = Ammunition(creature, hand);
    if (ammunition == nullptr || ammunition->GetRecord()->byStackCount == 0)
        return false;
    // A count of 0 was turned away above, so this cannot wrap to 255. A stack of 5 goes to 4 and
    // returns; a stack of 1 goes to 0 and continues to the reload.
    const std::uint8_t left = static_cast<std::uint8_t>(ammunition->GetRecord()->byStackCount - 1);
    ammunition->SetStackCount(left);
    if (left != 0)
        return true;
    // The type is read before Discard, because the item belongs to the pool afterwards.
    const std::uint32_t type = Framework::Article::Item::TypeOf(ammunition);
    IItem::ISuit* suit = creature.GetArticleOf<IItem::ISuit>();
    Discard(creature, suit->Pop(hand));
    // The hand is emptied first, then takes the first bag item of the same type. Without one it
    // stays empty, and the answer is still true because a piece was used.
    if (IItem* reload = RemoveBagItemByType(creature, type))
        suit->Put(hand, reload);
    return true;
}

} // namespace Framework::Perform
