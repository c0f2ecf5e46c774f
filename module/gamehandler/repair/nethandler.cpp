// The repair's packets: the answers to the choices change one item's mark, the answers to the
// repairs repair and pay, the durability notice sets a worn item's durability, and the server
// opens and closes the feature.

#include <cstdint>

#include "module/controller/message/packetmsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/repair/provider.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/perform/repair.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Repair {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

// SA_RepairMarked has its result at 24, the other answers read here have it at 16. The durability
// notice fills bytes 16 and 17 with the value and byte 18 with the place.
constexpr std::uint32_t kResultAt = 16;
constexpr std::uint32_t kMarkedResultAt = 24;
constexpr std::uint32_t kDurabilityAt = 16;
constexpr std::uint32_t kDurabilityPlaceAt = 18;

IRepair::IUIHandler* Window() { return IRepair::IUIHandler::ms_pInstance; }

void RepairText(std::uint16_t code) { Local::ChatLine(IChat::kSystemLine, Local::Text(110, code)); }

void Refresh()
{
    if (Window() != nullptr)
        Window()->RefreshAll();
}

// The chat text of a refused choice: SA_MarkSuit and SA_MarkBag map their results differently.
void OnMarkAnswer(std::uint8_t result, bool bag)
{
    // The 0 at the front only keeps the indices aligned, since result 0 is handled before the
    // lookup. The same result means different things in the two tables: 2 gives text 68 for a worn
    // item and 67 for a bag item.
    static constexpr std::uint16_t kSuitTexts[] = {0, 67, 68, 69};
    static constexpr std::uint16_t kBagTexts[] = {0, 71, 67, 68, 69};
    if (result == 0) {
        // The answer's result is all that is read; which item it concerns is the pending choice
        // the window logic holds from the request.
        if (Window() != nullptr)
            Window()->ApplyMark();
        return;
    }
    // A result past the end of its table falls back to text 70: 4 gives 70 for a worn item, but 69
    // for a bag item, whose table is one longer.
    const std::size_t count = bag ? std::size(kBagTexts) : std::size(kSuitTexts);
    RepairText(result < count ? (bag ? kBagTexts : kSuitTexts)[result] : 70);
}

// A repair answer: 0 repairs and pays locally with the success text; 1 and the extra refusal
// show theirs; other results nothing more.
template <typename Repair>
void OnRepairAnswer(std::uint8_t result, Repair repair, std::uint16_t done, std::uint16_t refusedOne, std::uint16_t refusedTwo)
{
    switch (result) {
    case 0:
        // The local repair comes before the redraw so that the window shows the new state. Without
        // a player it is skipped, and the redraw and the text still follow.
        if (Framework::Creature::IPC* pc = Local::NeedPlayer())
            repair(*pc);
        Refresh();
        RepairText(done);
        break;
    case 1: RepairText(refusedOne); break;
    case 2:
        // 0 means this kind of repair has no second refusal, so result 2 stays silent for
        // SA_RepairSuit and SA_RepairAll.
        if (refusedTwo != 0)
            RepairText(refusedTwo);
        break;
    default: break;
    }
}

void OnDurability(const PacketView& view)
{
    const std::uint8_t place = view.U8(kDurabilityPlaceAt);
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    const IItem::ISuit* suit = pc != nullptr ? Local::NeedSuit(*pc) : nullptr;
    // The place comes from the packet, so it is checked against the number of suit places before
    // it is used. A missing player, a missing suit, a place out of range and an empty place all
    // end in the same report.
    IItem* item = suit != nullptr && place < IInven::E_SUITPLACE::__MAX__ ? suit->GetItem(place) : nullptr;
    if (item == nullptr) {
        Local::Report(Util::Format("SN_Durability: no item worn at %u", place));
        return;
    }
    item->SetDurability(view.U16(kDurabilityAt));
}

// Serves both the answer to a clear request and the closing of the feature, so no mark outlives
// either.
void ClearMarks()
{
    if (Framework::Creature::IPC* pc = Local::NeedPlayer())
        Framework::Perform::ClearRepairMarks(*pc);
}

} // namespace

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    // The type test is what makes the cast below valid.
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    const std::uint32_t opcode = packet.m_dwOpcode;
    switch (opcode) {
    case REPAIRPACKETS::SN_Durability:
        // The view is asked for 19 bytes, the place at 18 being the last one read. If it tests
        // false the notice is dropped, yet the packet still counts as handled.
        if (const PacketView view(packet, kDurabilityPlaceAt + 1); view)
            OnDurability(view);
        return true;
    // The two SN_ packets return before the wait is released: they answer no request, and
    // releasing here could end the wait of a request still open.
    case REPAIRPACKETS::SN_Open:
        if (Window() != nullptr)
            Window()->Open();
        return true;
    // The answers share the release below. Leaving the switch here, while unknown opcodes return
    // false, keeps foreign packets from touching the wait.
    case REPAIRPACKETS::SA_ClearMark:
    case REPAIRPACKETS::SA_MarkSuit:
    case REPAIRPACKETS::SA_MarkBag:
    case REPAIRPACKETS::SA_RepairMarked:
    case REPAIRPACKETS::SA_RepairSuit:
    case REPAIRPACKETS::SA_RepairAll:
    case REPAIRPACKETS::SA_Close: break;
    default: return false;
    }
    // Done before the result is read, so a refusal or an unusable view also ends the wait;
    // otherwise further item requests would stay blocked.
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
    switch (opcode) {
    case REPAIRPACKETS::SA_ClearMark:
        // This answer has no result byte read: its arrival alone clears the marks.
        ClearMarks();
        Refresh();
        break;
    case REPAIRPACKETS::SA_MarkSuit:
    case REPAIRPACKETS::SA_MarkBag:
        if (const PacketView view(packet, kResultAt + 1); view)
            OnMarkAnswer(view.U8(kResultAt), opcode == REPAIRPACKETS::SA_MarkBag);
        break;
    case REPAIRPACKETS::SA_RepairMarked:
        // The texts are 71 for success, 67 for result 1 and 73 for result 2. The view needs 25
        // bytes here, against 17 for the other two repair answers.
        if (const PacketView view(packet, kMarkedResultAt + 1); view)
            OnRepairAnswer(view.U8(kMarkedResultAt), Framework::Perform::RepairMarked, 71, 67, 73);
        break;
    case REPAIRPACKETS::SA_RepairSuit:
        if (const PacketView view(packet, kResultAt + 1); view)
            OnRepairAnswer(view.U8(kResultAt), Framework::Perform::RepairSuit, 74, 73, 0);
        break;
    case REPAIRPACKETS::SA_RepairAll:
        if (const PacketView view(packet, kResultAt + 1); view)
            OnRepairAnswer(view.U8(kResultAt), Framework::Perform::RepairAll, 75, 73, 0);
        break;
    case REPAIRPACKETS::SA_Close:
        // The marks are cleared even when no window logic exists, so a later opening starts
        // without old choices.
        ClearMarks();
        if (Window() != nullptr)
            Window()->Close();
        break;
    default: break;
    }
    return true;
}

} // namespace Framework::GameHandler::Repair
