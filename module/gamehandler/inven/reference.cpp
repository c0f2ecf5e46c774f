/*
 * Looks up the local player afresh on each call and takes from him the bag, equipment or cursor
 * that the call concerns. The Reference reads need no earlier call except NextBagItem, and answer
 * an empty entry, 0 or null when the player or the article is absent. The Handler changes get the
 * player through Local::NeedPlayer, act on him, then tell the rest of the inventory to redraw.
 */
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/inven/provider.h"
#include "module/gamehandler/message.h"
#include "share/logicprocess/perform/item.h"

namespace Framework::GameHandler::Inven {

namespace {

Framework::Article::IItem::IBag* BagOf(Framework::Creature::IPC* pc)
{
    return pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
}

Framework::Article::IItem::ICursor* CursorOf(Framework::Creature::IPC* pc)
{
    return pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::ICursor>() : nullptr;
}

// The entry of the bag's item: its anchor with it; the end for no item.
IInven::BagEntry EntryOf(Framework::Article::IItem::IBag* bag, Framework::Article::IItem* item)
{
    IInven::BagEntry entry;
    // pItem is set only after the bag has found the item's place, so an entry with an item also
    // has a valid place.
    if (item != nullptr && bag->FindItemPlace(item, entry.stPlace))
        entry.pItem = item;
    return entry;
}

} // namespace

void Reference::RefreshCursor() { PostMessageToKernel(new Message::Inven::RefreshCursor()); }

IInven::BagEntry Reference::FirstBagItem()
{
    Framework::Article::IItem::IBag* bag = BagOf(Local::Player());
    return bag != nullptr ? EntryOf(bag, bag->First()) : IInven::BagEntry{};
}

IInven::BagEntry Reference::NextBagItem()
{
    // The walk's position is not kept here, so FirstBagItem must start the walk, and two walks
    // running at once would disturb each other.
    Framework::Article::IItem::IBag* bag = BagOf(Local::Player());
    return bag != nullptr ? EntryOf(bag, bag->Next()) : IInven::BagEntry{};
}

std::uint32_t Reference::GetMoney()
{
    Framework::Article::IItem::IBag* bag = BagOf(Local::Player());
    // 0 also stands for a missing player, bag or account, so a caller can't tell those from an
    // empty purse.
    return bag != nullptr && bag->GetAccount() != nullptr ? *bag->GetAccount()->Get() : 0;
}

Framework::Article::IItem* Reference::GetSuitItem(std::uint32_t place)
{
    // The place is unsigned, so this one comparison covers both bounds named in the report. It
    // must come before the narrowing below, where 256 would turn into place 0.
    if (place >= IInven::E_SUITPLACE::__ACTIVE_MAX__) {
        Local::Report("ePlace >= 0 && ePlace < IInven::E_SUITPLACE::__ACTIVE_MAX__");
        return nullptr;
    }
    Framework::Creature::IPC* pc = Local::Player();
    const auto* suit = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::ISuit>() : nullptr;
    return suit != nullptr ? suit->GetItem(static_cast<std::uint8_t>(place)) : nullptr;
}

Framework::Article::IItem* Reference::GetBagItem(const IInven::BagPlace& place)
{
    Framework::Article::IItem::IBag* bag = BagOf(Local::Player());
    return bag != nullptr ? bag->GetItem(place) : nullptr;
}

Framework::Article::IItem* Reference::GetCursorItem() { return Framework::Article::Item::HeldItem(CursorOf(Local::Player())); }

bool Handler::PlaceItem(Framework::Article::IItem* item)
{
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    const bool placed = pc != nullptr && Framework::Perform::PlaceItem(*pc, item);
    // Runs after a failed placing too, and without a player; only the result tells the caller
    // which it was.
    Local::NotifyAll();
    return placed;
}

void Handler::DiscardCursorItem()
{
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    Framework::Article::IItem::ICursor* cursor = pc != nullptr ? Local::NeedCursor(*pc) : nullptr;
    // PopArticle is reached only with an item on the cursor. The item leaves the cursor before it
    // is given back, so the cursor doesn't go on pointing at it.
    if (Framework::Article::Item::HeldItem(cursor) != nullptr)
        Framework::Article::Item::GiveBack(static_cast<Framework::Article::IItem*>(cursor->PopArticle()));
    Local::RefreshCursor();
}

void Handler::SetCursorItem(Framework::Article::IItem* item)
{
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    Framework::Article::IItem::ICursor* cursor = pc != nullptr ? Local::NeedCursor(*pc) : nullptr;
    if (cursor == nullptr)
        return;
    // What the cursor held would belong to no article any more: it goes back to its pool.
    cursor->Close();
    cursor->PutArticle(item);
    Local::RefreshCursor();
}

Framework::Article::IItem* Handler::GetCursorItem() { return Framework::Article::Item::HeldItem(CursorOf(Local::Player())); }

void Handler::AddMoney(std::uint32_t amount)
{
    if (Framework::Creature::IPC* pc = Local::NeedPlayer())
        Framework::Perform::AddMoney(*pc, amount);
    Local::NotifyAll();
}

} // namespace Framework::GameHandler::Inven
