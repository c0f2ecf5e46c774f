/*
 * Marks items for repair through the server and keeps the state behind the repair window. A mark
 * or unmark starts as a choice that is checked, stored in m_Pending and sent; the selection and
 * the item's repair flag change only in ApplyMark, once the item is found unmoved. The requests
 * here share the item wait, so one asked for while that wait is blocked is dropped.
 * FirstRepairItem takes a snapshot of the selection, which NextRepairItem then hands out entry by
 * entry.
 */
#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/repair/provider.h"
#include "module/gamehandler/request.h"
#include "module/network/packet.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/irepair.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/repair.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Repair {

namespace {

using Framework::Article::IItem;
namespace Local = Inven::Local;

// One past the last equipment place: it bounds both the place RequestMarkSuit accepts and the
// search in Unmark.
constexpr std::uint8_t kSuitPlaces = IInven::E_SUITPLACE::__MAX__;

void RepairLine(std::uint16_t code) { Local::ChatLine(IChat::kSystemLine, Local::Text(110, code)); }

// The selection belongs to the player's creature, so it is looked up afresh on each use; null
// without a player or without the article.
IItem::IRepair* Selection()
{
    const Framework::Creature::IPC* pc = Local::Player();
    return pc != nullptr ? pc->GetArticleOf<IItem::IRepair>() : nullptr;
}

// A request of the opcode with the payload that `fill` writes, unless the item wait is blocked.
template <typename Fill>
bool SendRepairRequest(std::uint32_t opcode, std::uint32_t payload, Fill fill)
{
    return Request::SendFilled(E_TYPE::ITEM, opcode, payload, fill);
}

void SendBare(std::uint32_t opcode)
{
    SendRepairRequest(opcode, 0, [](Network::PacketBuffer&) {});
}

// Whether the choice's item is still where it was chosen, with its serial number.
bool StillThere(const UIHandler::Choice& choice)
{
    const Framework::Creature::IPC* pc = Local::Player();
    if (pc == nullptr || choice.pItem == nullptr)
        return false;
    const IItem* there = nullptr;
    if (choice.bWorn) {
        const auto* suit = pc->GetArticleOf<IItem::ISuit>();
        there = suit != nullptr ? suit->GetItem(choice.bySuit) : nullptr;
    } else {
        const auto* bag = pc->GetArticleOf<IItem::IBag>();
        there = bag != nullptr ? bag->GetItem(choice.stBag) : nullptr;
    }
    // The stored pointer is compared before anything is read through it, because the chosen item
    // may be gone by now. The serial number is read from the item found in the place, and it tells
    // apart a new item that happens to sit at the old address.
    return there == choice.pItem && there->GetSerial() == choice.dwSerial;
}

} // namespace

std::uint64_t Reference::GetEntry(std::uint32_t index) const
{
    if (index >= m_Entries.size()) {
        Local::Report("invalid vector<T> subscript");
        return 0;
    }
    return m_Entries[index];
}

void UIHandler::RefreshAll() { PostMessageToKernel(new Message::Repair::RefreshAll()); }

void UIHandler::Open()
{
    PostMessageToKernel(new Message::Repair::ShowUI());
    m_byOpen = 1;
    // The inventory window is hidden if it was open, then its handler is put into the repair
    // state, which Close sets back to normal.
    if (IInven::IUIHandler* inven = Local::UI()) {
        if (inven->IsWindowShown() != 0)
            inven->HideWindow();
        inven->SetState(IInven::kRepair);
    }
    // A choice left over from an earlier opening must not be applied in this one; with pItem null,
    // ApplyMark does nothing.
    m_Pending = {};
}

void UIHandler::Close()
{
    PostMessageToKernel(new Message::Repair::HideUI());
    m_byOpen = 0;
    if (IInven::IUIHandler* inven = Local::UI())
        inven->SetState(IInven::kNormal);
}

void UIHandler::RequestClearMarks() { SendBare(REPAIRPACKETS::CQ_ClearMark); }

void UIHandler::SendChoice(const Choice& choice)
{
    // The wait is asked first because CanMark can write a chat line; a click during an unanswered
    // request stays silent. It also keeps m_Pending from being replaced while the request it
    // belongs to is still open.
    if (IsWaiting(E_TYPE::ITEM) || !CanMark(choice.pItem, choice.byMark))
        return;
    m_Pending = choice;
    // Any mark but 1 goes out as 0, so a mark of 2 is sent as an unmark. ApplyMark also tests for
    // 1, so the unchanged value in m_Pending leads to the same case.
    const std::uint8_t mark = choice.byMark == 1 ? 1 : 0;
    if (choice.bWorn) {
        // The payload is 4 bytes but two are written: the place at 16 and the mark at 17. Bytes 18
        // and 19 keep the zeros of the new buffer.
        SendRepairRequest(REPAIRPACKETS::CQ_MarkSuit, 4, [&](Network::PacketBuffer& request) {
            request.bytes[Request::kPayloadAt] = choice.bySuit;
            request.bytes[Request::kPayloadAt + 1] = mark;
        });
    } else {
        SendRepairRequest(REPAIRPACKETS::CQ_MarkBag, 4, [&](Network::PacketBuffer& request) {
            request.bytes[Request::kPayloadAt] = choice.stBag.byPage;
            request.bytes[Request::kPayloadAt + 1] = choice.stBag.byX;
            request.bytes[Request::kPayloadAt + 2] = choice.stBag.byY;
            request.bytes[Request::kPayloadAt + 3] = mark;
        });
    }
}

void UIHandler::RequestMarkSuit(std::uint8_t place, std::uint8_t mark)
{
    const Framework::Creature::IPC* pc = Local::Player();
    const auto* suit = pc != nullptr ? pc->GetArticleOf<IItem::ISuit>() : nullptr;
    // The place is checked against kSuitPlaces before the suit is asked; one out of range ends
    // like an empty one, with a report and no request.
    IItem* item = suit != nullptr && place < kSuitPlaces ? suit->GetItem(place) : nullptr;
    if (item == nullptr) {
        Local::Report("pItem != NULL");
        return;
    }
    SendChoice({item, true, place, {}, item->GetSerial(), mark});
}

void UIHandler::RequestMarkBag(const IRepair::RepairPlace& place, std::uint8_t mark)
{
    const Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<IItem::IBag>() : nullptr;
    IItem* item = bag != nullptr ? bag->GetItem(place) : nullptr;
    if (item == nullptr) {
        Local::Report("pItem != NULL");
        return;
    }
    SendChoice({item, false, 0, place, item->GetSerial(), mark});
}

// The place given is one in the selection, not where the item is kept. The item found there is
// searched for by pointer, first among the worn places and then in the bag, and the unmark is
// requested for the place that holds it.
void UIHandler::Unmark(const IRepair::RepairPlace& place)
{
    IItem::IRepair* selection = Selection();
    const IItem* item = selection != nullptr ? selection->GetItem(place) : nullptr;
    const Framework::Creature::IPC* pc = Local::Player();
    if (item == nullptr || pc == nullptr) {
        Local::Report("pItem != NULL");
        return;
    }
    if (const auto* suit = pc->GetArticleOf<IItem::ISuit>()) {
        for (std::uint8_t at = 0; at < kSuitPlaces; ++at) {
            if (suit->GetItem(at) == item) {
                RequestMarkSuit(at, 0);
                return;
            }
        }
    }
    IRepair::RepairPlace bagPlace;
    const auto* bag = pc->GetArticleOf<IItem::IBag>();
    if (bag != nullptr && bag->FindItemPlace(item, bagPlace))
        RequestMarkBag(bagPlace, 0);
    else
        Local::Report("FALSE");
}

void UIHandler::RequestRepairMarked() { SendBare(REPAIRPACKETS::CQ_RepairMarked); }

void UIHandler::RequestRepairSuit() { SendBare(REPAIRPACKETS::CQ_RepairSuit); }

void UIHandler::RequestRepairAll() { SendBare(REPAIRPACKETS::CQ_RepairAll); }

void UIHandler::RequestClose() { SendBare(REPAIRPACKETS::CQ_Close); }

std::uint32_t UIHandler::GetRepairCost()
{
    Framework::Creature::IPC* pc = Local::Player();
    return pc != nullptr ? Framework::Perform::MarkedRepairCost(*pc) : 0;
}

IRepair::RepairEntry UIHandler::FirstRepairItem()
{
    m_Walk.clear();
    m_Next = 0;
    if (IItem::IRepair* selection = Selection()) {
        std::vector<IItem*> items;
        // First and Next take no cursor, so the items are gathered in one go before their places
        // are looked up, and no other call on the selection falls between two steps of the walk.
        for (IItem* item = selection->First(); item != nullptr; item = selection->Next())
            items.push_back(item);
        for (IItem* item : items) {
            IRepair::RepairPlace place;
            if (selection->FindItemPlace(item, place))
                m_Walk.push_back({item, place});
        }
    }
    return NextRepairItem();
}

// Past the end it returns an empty entry, and goes on doing so until FirstRepairItem starts a new
// walk.
IRepair::RepairEntry UIHandler::NextRepairItem() { return m_Next < m_Walk.size() ? m_Walk[m_Next++] : IRepair::RepairEntry{}; }

void UIHandler::ApplyMark()
{
    if (m_Pending.pItem == nullptr)
        return;
    // The choice is copied and cleared before any check, so it is applied at most once whatever
    // the outcome.
    const Choice choice = m_Pending;
    m_Pending = {};
    IItem::IRepair* selection = Selection();
    if (!StillThere(choice) || selection == nullptr) {
        Local::Report("the item chosen for repair is no longer where it was");
        RefreshAll();
        return;
    }
    IItem* item = choice.pItem;
    IRepair::RepairPlace place;
    // The item's present flag and the mark asked for give four cases. Marking a marked item or
    // unmarking an unmarked one only writes a line; the other two change the selection.
    if (item->IsRepair()) {
        if (choice.byMark == 1)
            RepairLine(76);
        else if (selection->FindItemPlace(item, place)) {
            // The flag is cleared together with taking the item out, so that IsRepair and the
            // selection's content stay in step.
            selection->PopItem(place);
            item->SetRepair(0);
        } else
            RepairLine(77);
    } else if (choice.byMark == 1) {
        // CheckRandomInsert fills in the place that PutItem then uses, so their order matters. The
        // flag is set only if both succeed.
        if (selection->CheckRandomInsert(item, place) && selection->PutItem(place, item))
            item->SetRepair(1);
        else
            RepairLine(78);
    } else
        RepairLine(79);
    RefreshAll();
}

// An unmark needs a marked item. A mark needs an unmarked one and room in the selection; lack of
// room is told to the player in chat, so this is not a silent query.
bool UIHandler::CanMark(const IItem* item, std::uint8_t mark)
{
    if (item == nullptr)
        return false;
    if (mark != 1)
        return item->IsRepair();
    if (item->IsRepair())
        return false;
    IItem::IRepair* selection = Selection();
    IRepair::RepairPlace place;
    // Only the answer counts here and the place found is thrown away; ApplyMark searches again, as
    // the selection may have changed by then.
    if (selection != nullptr && selection->CheckRandomInsert(item, place))
        return true;
    RepairLine(78);
    return false;
}

} // namespace Framework::GameHandler::Repair
