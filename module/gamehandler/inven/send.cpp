/*
 * Turns inventory actions into server requests and opens or closes the window. A sender refuses
 * while the item wait is on, makes its local checks, then gives Go a function that writes the
 * payload; Go sends it under that same wait. Where the answer will need the target, it is then
 * stored in the one pending place of the window logic. That place is shared by the senders, and
 * the wait check at the start of each keeps a second request from overwriting it.
 */
#include "module/gamehandler/inven/send.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace Framework::GameHandler::Inven::Send {

namespace {

// Payload offsets count from here. By the offsets in send.h this is byte 16, so the count at kAt +
// 3 is byte 19 and a payload of 8 makes a 24-byte packet.
constexpr std::uint32_t kAt = Request::kPayloadAt;

// One wait covers items, money, equipment and trade offers alike, so a pick in flight also holds
// back a drop or closing the window.
bool Waiting() { return IsWaiting(E_TYPE::ITEM); }

// Sends the request of the opcode and payload length that `fill` writes, logs the trace and blocks
// the item wait.
template <typename Fill>
void Go(std::uint32_t opcode, std::uint32_t payload, const char* trace, Fill fill)
{
    // The packet is built inside the guarded call. Begin comes before fill, so fill writes only
    // payload bytes into a request that already has its opcode and length.
    Request::SendGuarded(E_TYPE::ITEM, [&] {
        Network::PacketBuffer* request = Request::Begin(opcode, payload);
        fill(*request);
        return request;
    });
    // Go reports no result: the senders answer true once they have got past their own checks and
    // called it.
    Util::NullLog(trace);
}

void PutPlace(Network::PacketBuffer& request, const IInven::BagPlace& place)
{
    // Takes three bytes and leaves kAt + 3 alone, which is where CQPick_Stack puts its count.
    request.bytes[kAt] = place.byPage;
    request.bytes[kAt + 1] = place.byX;
    request.bytes[kAt + 2] = place.byY;
}

// Null without window logic. The request still goes out then, but its target isn't remembered, so
// each caller tests the pointer.
IInven::PendingPlace* TargetsInFlight() { return Local::UI() != nullptr ? &Local::UI()->GetPendingPlace() : nullptr; }

// Whether a click with the cursor at the bag place would do something.
bool CanPickInven(const IInven::BagPlace& place)
{
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    const auto* cursor = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::ICursor>() : nullptr;
    // Only BLOCKED refuses the click; other results, JOIN among them, let it through. A missing
    // bag counts as blocked and logs the same line, while a missing cursor is left for
    // CheckPutItem to judge.
    if (bag == nullptr || bag->CheckPutItem(place, cursor) == Framework::Article::IItem::IPackage::BLOCKED) {
        Util::NullLog("Waring ---- CQPick_Inven  pBag->CheckPutItem( where, pCursor) == FALSE \n");
        return false;
    }
    return true;
}

// Equipment changes only while the player stands or walks; any other action shows why. Silent
// without the player, his action article or an action.
bool CanChangeEquipment()
{
    Framework::Creature::IPC* pc = Local::Player();
    auto* actions = pc != nullptr ? pc->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    Framework::Article::IAction* action = actions != nullptr ? actions->GetAction() : nullptr;
    if (action == nullptr)
        return false;
    // Brings the action up to the current server time before its type is read; otherwise the
    // switch would judge the state as of the last update.
    action->Update(Framework::ModelCenter::Model2::Actor::ServerNow());
    switch (action->GetType()) {
    case Packet::ActionType::STAND:
    case Packet::ActionType::MOVE:
    case Packet::ActionType::MOVETO: return true;
    default:
        Local::ChatLine(IChat::kSystemLine, Local::Text(101, 1, 5));
        return false;
    }
}

bool SendPickInven(std::uint32_t opcode, std::uint32_t payload, const IInven::BagPlace& place)
{
    if (Waiting() || !CanPickInven(place))
        return false;
    Go(opcode, payload, "SEND ---- CQPick_Inven \n", [&](Network::PacketBuffer& request) {
        PutPlace(request, place);
        // Tells the two callers apart by length. CQPick_Inven has a payload of 8, so the
        // whole-item flag at kAt + 4 lies inside it; the trade offer has 4, ending at kAt + 3, and
        // the flag would land past its end.
        if (payload > 4)
            request.bytes[kAt + 4] = 1;
    });
    if (IInven::PendingPlace* pending = TargetsInFlight())
        pending->stBag = place;
    return true;
}

bool SendPickSuit(std::uint32_t opcode, std::uint32_t place)
{
    // The wait is tested first, so a click during a request in flight doesn't bring up the chat
    // line of CanChangeEquipment.
    if (Waiting() || !CanChangeEquipment())
        return false;
    Go(opcode, 4, "SEND ---- CQPick_Suit \n", [&](Network::PacketBuffer& request) { Network::PutU32(request, kAt, place); });
    if (IInven::PendingPlace* pending = TargetsInFlight())
        pending->dwSuit = place;
    return true;
}

} // namespace

bool CQPick_Inven(const IInven::BagPlace& place) { return SendPickInven(BAGPACKETS::CQPick_Inven, 8, place); }

bool CQPick_Stack(const IInven::BagPlace& place, std::uint8_t count)
{
    if (Waiting())
        return false;
    // Leaves the pending place alone, because UIHandler::CQPick_Stack records place and count
    // before it calls the mode. The flag at kAt + 4, set to 1 for a whole item, isn't written
    // here.
    Go(BAGPACKETS::CQPick_Stack, 8, "SEND ---- CQPick_Stack \n", [&](Network::PacketBuffer& request) {
        PutPlace(request, place);
        request.bytes[kAt + 3] = count;
    });
    return true;
}

bool CQUse_InvenItem(const IInven::BagPlace& place)
{
    if (Waiting())
        return false;
    Framework::Creature::IPC* pc = Local::Player();
    const auto* bag = pc != nullptr ? pc->GetArticleOf<Framework::Article::IItem::IBag>() : nullptr;
    const Framework::Article::IItem* item = bag != nullptr ? bag->GetItem(place) : nullptr;
    // The null test must stay first, so that IsUsable is asked only about an item that is really
    // in the bag.
    if (item == nullptr || !Local::IsUsable(item))
        return false;
    Go(BAGPACKETS::CQUse_InvenItem, 4, "SEND ---- CQUse_InvenItem \n", [&](Network::PacketBuffer& request) { PutPlace(request, place); });
    if (IInven::PendingPlace* pending = TargetsInFlight())
        pending->stBag = place;
    return true;
}

bool CQDrop_Item(float x, float y)
{
    if (Waiting())
        return false;
    // The encoded position takes up the whole payload of 8 bytes. A drop from the cursor has no
    // facing, hence the 0.
    Go(ITEMPACKETS::CQDrop_Item, 8, "SEND ---- CQDrop_Item \n",
       [&](Network::PacketBuffer& request) { Packet::EncodePosition(x, y, 0.0f).Write(request.bytes + kAt); });
    return true;
}

bool CQPick_Item(std::uint8_t destination, std::uint32_t actor)
{
    if (Waiting())
        return false;
    Go(ITEMPACKETS::CQPick_Item, 8, "SEND ---- CQPick_Item \n", [&](Network::PacketBuffer& request) {
        Network::PutU32(request, kAt, actor);
        request.bytes[kAt + 4] = destination;
    });
    return true;
}

bool CQDrop_Money(std::uint32_t amount)
{
    if (Waiting())
        return false;
    using Framework::ModelCenter::Model2::IGameUser;
    // The money falls where the player's own actor stands, so without an actor there is no
    // position to send and the call is reported and refused.
    Framework::ModelCenter::Model2::IActor* own = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetActor() : nullptr;
    if (own == nullptr) {
        Local::Report("pGameUser != NULL");
        return false;
    }
    const Platform::Vector2 position = own->GetPosition();
    const float facing = Math::YawFromDirection(own->GetDirection());
    Go(MONEYPACKETS::CQDrop_Money, 12, "SEND ---- CQDrop_Money \n", [&](Network::PacketBuffer& request) {
        // Position and facing fill kAt to kAt + 7; the amount follows at kAt + 8 and completes the
        // 12 bytes.
        Packet::EncodePosition(position.x, position.y, facing).Write(request.bytes + kAt);
        Network::PutU32(request, kAt + 8, amount);
    });
    return true;
}

bool CQPick_Money(std::uint32_t actor)
{
    if (Waiting())
        return false;
    Go(MONEYPACKETS::CQPick_Money, 4, "SEND ---- CQPick_Money \n",
       [&](Network::PacketBuffer& request) { Network::PutU32(request, kAt, actor); });
    return true;
}

bool CQPick_Suit(std::uint32_t place) { return SendPickSuit(SUITPACKETS::CQPick_Suit, place); }

bool CQSwap_Weapon(std::uint8_t set)
{
    if (Waiting() || !CanChangeEquipment())
        return false;
    // The fill is empty because the request doesn't name a set. The chosen one is kept only in
    // byWeaponSet below, which must therefore be written for the answer to find it.
    Go(SUITPACKETS::CQSwap_Weapon, 4, "SEND ---- CQSwap_Weapon \n", [](Network::PacketBuffer&) {});
    if (IInven::PendingPlace* pending = TargetsInFlight())
        pending->byWeaponSet = set;
    return true;
}

bool TradePickInven(const IInven::BagPlace& place) { return SendPickInven(TRADEPACKETS::CQPick_Inven, 4, place); }

bool TradePickSuit(std::uint32_t place) { return SendPickSuit(TRADEPACKETS::CQPick_Suit, place); }

void ShowWindow()
{
    if (Waiting())
        return;
    PostMessageToKernel(new Message::Inven::ShowUI());
    if (Local::UI() != nullptr)
        Local::UI()->SetWindowShown(1);
    Util::NullLog("Show Inventory Window");
}

bool HideWindow()
{
    // False tells the caller that the window stays open because a request is still unanswered;
    // ShowWindow gives up silently in the same case.
    if (Waiting())
        return false;
    PostMessageToKernel(new Message::Inven::HideUI());
    if (Local::UI() != nullptr)
        Local::UI()->SetWindowShown(0);
    Util::NullLog("Close Inventory Window");
    return true;
}

} // namespace Framework::GameHandler::Inven::Send
