/*
 * Runs the item side of a trade: offering and taking back, showing what the other side offers,
 * handing over, and closing. An item offered from the bag or an equipment place stays where it
 * lies; the trade window holds the same item and its traded flag marks it. Items shown for the
 * other side are instead new ones from the item pool, which ReceiveTrade then moves into the suit
 * or the bag. RemoveTradedItems finds the creature's own offers by the flag alone, so it has to
 * run while the flags are still set. Both ways of closing a trade end in ScanDuplicates.
 */
#include "share/logicprocess/perform/trade.h"

#include <string>
#include <vector>

#include "framework/common/check.h"
#include "framework/filelog/ifilelog.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/articles.h"

namespace Framework::Perform::Article::Item::Trade::Reference {

Provider::~Provider()
{
    Unregister();
    m_Items.Clear();
}

bool Provider::Track(const Framework::Article::IItem* item)
{
    // A null answer from Insert counts as a first sighting and gives true; anything else means the
    // item is already held, which ScanDuplicates treats as a duplicate.
    return m_Items.Insert(const_cast<Framework::Article::IItem*>(item)) == nullptr;
}

} // namespace Framework::Perform::Article::Item::Trade::Reference

namespace Framework::Perform {

namespace {

using Framework::Article::IItem;
using Detail::kSuitPlaces;
using Detail::Need;

// The type code of items that are never traded, the first equipment place that is not offered,
// and the serial number of a duplicate's copy.
constexpr std::uint32_t kUntradable = 4;
constexpr std::uint8_t kFirstSparePlace = 13;
constexpr std::uint32_t kCopySerial = 123456789;

// Lays the item into the trade window's first free place and marks it offered.
bool Offer(Framework::ICreature& creature, IItem* item)
{
    IItem::ITrade* trade = Need<IItem::ITrade>(creature);
    // Refusing an item that is already flagged keeps one item from lying in the window twice. The
    // null check also covers SuitItemToTrade, which passes on whatever the equipment place holds.
    if (trade == nullptr || item == nullptr || Framework::Article::Item::TypeOf(item) == kUntradable || item->IsTraded())
        return false;
    TradePlace place;
    if (!trade->CheckRandomInsert(item, place) || !trade->PutItem(place, item))
        return false;
    // Set only once the window has taken the item: a flag on an item outside the window would
    // block later offers and let RemoveTradedItems take the item away.
    item->SetTraded(1);
    return true;
}

// The dump of a duplicated item.
std::string Dump(const char* operation, const char* holder, const char* user, const IItem& item)
{
    const Framework::Article::ItemRecord& r = *item.GetRecord();
    const char* bar = "=========================================\n";
    return std::string(bar) + bar +
           Util::Format("%s : %s ITEM COPY\nUserID : %s\nbStackable : %u\nwIndex : %u\ndwSerialNumber : %u\n"
                        "SockCount : %u [ %u, %u, %u, %u ]\nbyOptionCount : %u [ (%u, %u) (%u, %u) (%u, %u) (%u, %u) ] \n"
                        "byStackCount : %u\n",
                        operation, holder, user, r.bStackable, r.wIndex, r.dwSerialNumber, r.SockCount, r.wSocket[0],
                        r.wSocket[1], r.wSocket[2], r.wSocket[3], r.byOptionCount, r.stOption[0].wOption,
                        r.stOption[0].byValue, r.stOption[1].wOption, r.stOption[1].byValue, r.stOption[2].wOption,
                        r.stOption[2].byValue, r.stOption[3].wOption, r.stOption[3].byValue, r.byStackCount) +
           bar + bar;
}

void Log(const std::string& text)
{
    if (Framework::IFileLog* log = Framework::IFileLog::ms_pInstance)
        log->Write(text.c_str());
}

// A new item opened from the record with the copy's serial number; null, after "이건 NONO\n" in
// the file log, when it cannot be opened (it goes back to the item pool).
IItem* CopyOf(const IItem& item)
{
    Framework::Article::ItemRecord record = *item.GetRecord();
    // Only the local record changes, so the duplicate keeps its own serial number. Copies made
    // here all carry the same number.
    record.dwSerialNumber = kCopySerial;
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    IItem* copy = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    if (copy != nullptr && copy->Open(record))
        return copy;
    Log("이건 NONO\n");
    Framework::Article::Item::GiveBack(copy);
    return nullptr;
}

// The duplicate scan of the end of a trade, under the operation's name.
void ScanDuplicates(Framework::ICreature& creature, const char* operation, bool bagLine)
{
    auto* reference = Framework::Perform::Article::Item::Trade::IReference::ms_pInstance;
    if (reference == nullptr) {
        REPORT_CHECK();
        return;
    }
    const auto* pc = dynamic_cast<const Framework::Creature::IPC*>(&creature);
    // The name serves only the log; a creature that is not a player character is scanned as well,
    // with an empty name.
    const char* user = pc != nullptr ? pc->GetInfo()->szName : "";
    // Worn items are tracked before bag items, so when the same item turns up in both, the worn
    // one stays and the bag one is replaced.
    if (IItem::ISuit* suit = Need<IItem::ISuit>(creature)) {
        for (std::uint8_t place = 0; place < kSuitPlaces; ++place) {
            IItem* item = suit->GetItem(place);
            if (item == nullptr || reference->Track(item))
                continue;
            System::DebugOutput(Util::Format("%s : ISUIT ITEM COPY\n", operation).c_str());
            Log(Dump(operation, "ISUIT", user, *item));
            // The place must be free before the copy goes in. The item is still read by CopyOf
            // after the Pop, and when no copy can be made the place stays empty.
            suit->Pop(place);
            if (IItem* copy = CopyOf(*item))
                suit->Put(place, copy);
        }
    }
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    if (bag == nullptr)
        return;
    // Duplicates are gathered first and replaced afterwards, because taking items out or putting
    // them in would change the bag during its own First and Next walk.
    std::vector<IItem*> duplicates;
    for (IItem* item = bag->First(); item != nullptr; item = bag->Next()) {
        if (!reference->Track(item))
            duplicates.push_back(item);
    }
    for (IItem* item : duplicates) {
        // The flag governs only this debug line; the dump goes to the file log either way.
        if (bagLine)
            System::DebugOutput(Util::Format("%s : IBAG ITEM COPY\n", operation).c_str());
        Log(Dump(operation, "IBAG", user, *item));
        TradePlace place;
        // An item the bag can no longer place is left alone after its dump, since there is no
        // place to put a copy.
        if (!bag->FindItemPlace(item, place))
            continue;
        bag->PopItem(place);
        if (IItem* copy = CopyOf(*item); copy != nullptr && !bag->PutItem(place, copy))
            Framework::Article::Item::GiveBack(copy);
    }
}

} // namespace

bool BagItemPick::Execute(Framework::ICreature& creature, const TradePlace& place)
{
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    IItem* item = bag != nullptr ? bag->GetItem(place) : nullptr;
    if (item == nullptr) {
        System::DebugOutput("BagItemPick::Execute : pItem is NULL\n");
        return false;
    }
    return Offer(creature, item);
}

bool SuitItemToTrade(Framework::ICreature& creature, std::uint8_t place)
{
    IItem::ISuit* suit = Need<IItem::ISuit>(creature);
    // Places 0 to 12 can be offered; 13 and above are refused before the suit is asked.
    if (suit == nullptr || place >= kFirstSparePlace)
        return false;
    return Offer(creature, suit->GetItem(place));
}

bool TakeBackTradeItem(Framework::ICreature& creature, const TradePlace& place)
{
    IItem::ITrade* trade = Need<IItem::ITrade>(creature);
    IItem* item = trade != nullptr ? trade->PopItem(place) : nullptr;
    if (item == nullptr)
        return false;
    // Nothing has to be moved back, as the item never left its bag or equipment place; clearing
    // the flag makes it free to be offered again.
    item->SetTraded(0);
    return true;
}

// Mode 0 takes the item at the place out of the partner's window and gives it back to the pool.
// Mode 1 builds a new item from the record and lays it at the first free place, so the place
// argument serves mode 0 alone and the record mode 1 alone. Any other mode changes nothing and
// answers true.
bool SuitItemPick::Execute(Framework::ICreature& partner, std::uint8_t mode, const TradePlace& place,
                           const Framework::Article::ItemRecord& record)
{
    IItem::ITrade* trade = Need<IItem::ITrade>(partner);
    if (trade == nullptr)
        return false;
    if (mode == 0) {
        IItem* item = trade->PopItem(place);
        Framework::Article::Item::GiveBack(item);
        // After GiveBack the pointer is only compared with null, not read.
        return item != nullptr;
    }
    if (mode != 1)
        return true;
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    IItem* item = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    const char* failure = nullptr;
    TradePlace free;
    if (item == nullptr || !item->Open(record))
        failure = "ChangeOtherItem : Execute - pItem->Open == FLASE \n";
    else if (!trade->CheckRandomInsert(item, free))
        failure = "SuitItemPick::Execute : pTrade->CheckRandomInsert( pTradeItem, place ) == FALSE\n";
    else if (!trade->PutItem(free, item))
        failure = "SuitItemPick::Execute : pTrade->PutItem( place, pTradeItem ) == FALSE\n";
    if (failure == nullptr)
        return true;
    System::DebugOutput(failure);
    Framework::Article::Item::GiveBack(item);
    return false;
}

bool ReceiveTrade(Framework::ICreature& creature, IItem::ITrade& partner)
{
    IItem::ISuit* suit = Need<IItem::ISuit>(creature);
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    IItem::ITrade* own = Need<IItem::ITrade>(creature);
    if (suit == nullptr || bag == nullptr || own == nullptr)
        return false;
    for (IItem* item = partner.First(); item != nullptr; item = partner.Next()) {
        // Equipping is tried first, so a received item goes to the bag only when the suit refuses
        // it.
        if (suit->CanEquip(item))
            suit->Equip(item);
        else if (bag->CanInsert(item))
            bag->Insert(item);
        else
            return false;
        // Clearing the flag lets the new owner offer the item later and keeps RemoveTradedItems
        // from taking it as one of the creature's own offers.
        item->SetTraded(0);
    }
    // Signed 64-bit arithmetic lets the sum pass below 0 or above the limit before it is clamped.
    // With 1000 in the bag, 50 from the partner and 300 offered, the bag ends at 750.
    const std::int64_t money = static_cast<std::int64_t>(*bag->GetAccount()->Get()) + *partner.GetAccount()->Get() -
                               *own->GetAccount()->Get();
    bag->GetAccount()->Set(static_cast<std::uint32_t>(money < 0 ? 0 : money > IItem::IAccount::kLimit ? IItem::IAccount::kLimit : money));
    return true;
}

void RemoveTradedItems(Framework::ICreature& creature)
{
    if (IItem::ISuit* suit = Need<IItem::ISuit>(creature)) {
        for (std::uint8_t place = 0; place < kSuitPlaces; ++place) {
            if (const IItem* item = suit->GetItem(place); item != nullptr && item->IsTraded())
                suit->Pop(place);
        }
    }
    IItem::IBag* bag = Need<IItem::IBag>(creature);
    if (bag == nullptr)
        return;
    // Collected before any is removed, so that PopItem does not disturb the walk over the bag.
    std::vector<IItem*> traded;
    for (IItem* item = bag->First(); item != nullptr; item = bag->Next()) {
        if (item->IsTraded())
            traded.push_back(item);
    }
    for (IItem* item : traded) {
        TradePlace place;
        if (bag->FindItemPlace(item, place))
            bag->PopItem(place);
    }
}

void CancelTrade::Execute(Framework::ICreature& creature)
{
    if (IItem::ITrade* trade = Need<IItem::ITrade>(creature)) {
        // The flags are cleared through the window's own list, so this has to come before the
        // Reset.
        for (IItem* item = trade->First(); item != nullptr; item = trade->Next())
            item->SetTraded(0);
        trade->Reset();
    }
    ScanDuplicates(creature, "CancelTrade::Execute", true);
}

void EndTrade::Execute(Framework::ICreature& creature)
{
    // No flags are cleared here, unlike in CancelTrade: ReceiveTrade clears those of the items
    // received, and RemoveTradedItems takes the flagged ones out of the suit and bag.
    if (IItem::ITrade* trade = Need<IItem::ITrade>(creature))
        trade->Reset();
    ScanDuplicates(creature, "EndTrade::Execute", false);
}

} // namespace Framework::Perform
