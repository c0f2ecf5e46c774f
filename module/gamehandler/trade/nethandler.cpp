// The trade's packets: the answers to the trade requests and the partner's notices change the two
// trade articles and redraw the trade window; the end of the trade exchanges or restores the items.
// Every change of either side's contents or money clears both OK flags before the redraw, so that
// the window never shows an OK given for other contents.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/trade/articles.h"
#include "module/gamehandler/trade/provider.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/itradepc.h"
#include "share/logicprocess/perform/trade.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Trade {

namespace {

using Framework::Article::IItem;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;

constexpr std::uint32_t kValueAt = 16;
constexpr std::uint32_t kPartnerRecordAt = 20;
constexpr std::uint32_t kRecordSize = Framework::Article::ItemRecord::kRawSize;

void ReleaseTradeWait()
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::ITEM);
}

void Line(std::uint16_t code) { Local::ChatLine(IChat::kSystemLine, Local::Text(110, code)); }

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

ITrade::IUIHandler* Window() { return ITrade::IUIHandler::ms_pInstance; }

void RefreshData()
{
    if (ITrade::IReference::ms_pInstance != nullptr)
        ITrade::IReference::ms_pInstance->Refresh();
}

// Both OK flags cleared, then the redraw.
void ResetAndRefresh()
{
    if (ITrade::INetHandler::ms_pInstance != nullptr)
        ITrade::INetHandler::ms_pInstance->ResetOk();
    RefreshData();
}

void HideTradeWindow()
{
    if (Window() != nullptr)
        Window()->HideWindow();
}

// Closes the open box of the player's own trade request or of another player's invitation.
void CloseTradeBoxes()
{
    const IModal::IReference* modals = IModal::IReference::ms_pInstance;
    const IModal* pending = modals != nullptr ? modals->GetModal() : nullptr;
    if (pending == nullptr || !modals->IsBoxOpen())
        return;
    if ((pending->GetKind() == IModal::kTradeAsk || pending->GetKind() == IModal::kTradeInvite) &&
        IModal::IUIHandler::ms_pInstance != nullptr)
        IModal::IUIHandler::ms_pInstance->Hide();
}

// The player character in view that is the actor; null for none or another kind (reported).
Framework::ModelCenter::Model2::IActor* PartnerInView(std::uint32_t id)
{
    using Framework::ModelCenter::Model2::IActor;
    IActor* actor = IActor::IRepository::FindRegistered(id);
    if (actor == nullptr) {
        Local::Report(Util::Format("SN_Open refused: no actor %08X in view", id));
        return nullptr;
    }
    if (actor->GetKind() != Framework::ModelCenter::Model2::AT_PC) {
        Local::Report("PC가 아닌 액터에 거래 요청을 한 상태.");
        Local::Report(Util::Format("SN_Open refused: actor %08X is no player character", id));
        return nullptr;
    }
    return actor;
}

// Whether the player wears or carries the item.
bool IsHeld(const Framework::Creature::IPC& pc, const IItem* item)
{
    IItem::IPackage::Place place;
    const auto* bag = pc.GetArticleOf<IItem::IBag>();
    if (bag != nullptr && bag->FindItemPlace(item, place))
        return true;
    const auto* suit = pc.GetArticleOf<IItem::ISuit>();
    for (std::uint8_t at = 0; suit != nullptr && at < IInven::E_SUITPLACE::__MAX__; ++at) {
        if (suit->GetItem(at) == item)
            return true;
    }
    return false;
}

// SA_Request: the server passed the request on, or why not.
void OnRequestAnswer(const PacketView& view)
{
    switch (view.U32(kValueAt)) {
    case 0:
        PostMessageToKernel(new Message::Trade::TradeAsk(Window() != nullptr ? Window()->GetAskedName() : std::string()));
        Line(1);
        return;
    case 1: Line(37); return;
    default: Line(40); return;
    }
}

// SN_Open: the trade between the two actors starts; one of them must be the player.
void OnOpen(const PacketView& view)
{
    using Framework::ModelCenter::Model2::IGameUser;
    const std::uint32_t own = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetId() : 0;
    const std::uint32_t first = view.U32(16);
    const std::uint32_t second = view.U32(20);
    if (own == 0 || (first != own && second != own)) {
        Local::Report(Util::Format("SN_Open between %08X and %08X without the player", first, second));
        return;
    }
    // A trade with nobody the player sees could never be settled or cancelled by its partner: it
    // is refused and changes nothing.
    const std::uint32_t partnerId = first != own ? first : second;
    if (partnerId == own) {
        Local::Report(Util::Format("SN_Open refused: the player %08X with himself", own));
        return;
    }
    Framework::ModelCenter::Model2::IActor* partnerActor = PartnerInView(partnerId);
    if (partnerActor == nullptr)
        return;
    std::string partner;
    if (partnerActor->GetInfo() != nullptr)
        partnerActor->GetInfo()->GetName(partner);
    SetGameState(IGameState::kTrade);
    CloseTradeBoxes();
    if (Window() != nullptr)
        Window()->SetRemainingMoney(Local::UI() != nullptr ? Local::UI()->GetMoney() : 0);
    if (ITrade::IReference::ms_pInstance != nullptr) {
        ITrade::IReference::ms_pInstance->Open(partner);
        ITrade::IReference::ms_pInstance->Refresh();
    }
    if (Window() != nullptr)
        Window()->ShowWindow();
    if (Local::UI() != nullptr)
        Local::UI()->HideWindow();
}

// SA_RemoveItem: the own item at the kept place taken back, or refused (1).
void OnRemoveAnswer(const PacketView& view, const ITrade::TradePlace& place)
{
    Framework::Creature::IPC* pc = Local::NeedPlayer();
    if (view.U32(kValueAt) == 1 || pc == nullptr)
        return;
    Framework::Perform::TakeBackTradeItem(*pc, place);
    ResetAndRefresh();
    Local::RefreshCursor();
}

// SA_Money: the own offer and the money left, or refused (1, 2).
void OnMoneyAnswer(const PacketView& view)
{
    switch (view.U32(kValueAt)) {
    case 1: Line(46); return;
    case 2: Line(47); return;
    default: break;
    }
    IItem::ITrade* own = Articles::Own();
    if (own == nullptr || own->GetAccount() == nullptr)
        return;
    own->GetAccount()->Set(view.U32(20));
    if (Window() != nullptr)
        Window()->SetRemainingMoney(view.U32(24));
    ResetAndRefresh();
    Local::NotifyAll();
}

// SN_PartnerItem: the partner took an item out of his offer (0) or laid one in (1).
void OnPartnerItem(const PacketView& view)
{
    using Framework::ModelCenter::Model2::IGameUser;
    const std::uint8_t change = view.U8(16);
    const ITrade::TradePlace place{view.U8(17), view.U8(18), view.U8(19)};
    Framework::Article::ItemRecord record;
    switch (change) {
    case 0:
        if (place.byPage != 0 || place.byX >= IItem::ITrade::kWidth || place.byY >= IItem::ITrade::kHeight) {
            Local::Report(Util::Format("SN_PartnerItem: no trade place (%u, %u, %u)", place.byPage, place.byX, place.byY));
            return;
        }
        break;
    case 1: {
        std::uint8_t raw[kRecordSize];
        const std::uint8_t* bytes = view.Bytes(kPartnerRecordAt, kRecordSize);
        std::copy(bytes, bytes + kRecordSize, raw);
        if (!record.ReadRaw(raw)) {
            Local::Report("SN_PartnerItem: the item record does not open");
            return;
        }
        break;
    }
    default: Local::Report(Util::Format("SN_PartnerItem: unknown change %u", change)); return;
    }
    Framework::Creature::ITradePC* partner = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetTradePC() : nullptr;
    if (partner == nullptr) {
        Local::Report("pTradePC != NULL");
        return;
    }
    // An item that does not open (reported by the pick) or a free place changes nothing.
    if (!Framework::Perform::SuitItemPick::Execute(*partner, change, place, record)) {
        if (change == 0)
            Local::Report(Util::Format("SN_PartnerItem: nothing at (%u, %u, %u)", place.byPage, place.byX, place.byY));
        return;
    }
    ResetAndRefresh();
}

// SN_End 0: the trade is settled: the own offer leaves suit and bag, the partner's comes in.
void Settle(Framework::Creature::IPC& pc)
{
    IItem::ITrade* own = Articles::Own();
    IItem::ITrade* partner = Articles::Partner();
    Framework::Perform::RemoveTradedItems(pc);
    if (partner != nullptr && !Framework::Perform::ReceiveTrade(pc, *partner)) {
        Local::Report("result");
        // What found no room would be lost with the partner's grid: back to the item pool.
        std::vector<IItem*> left;
        for (IItem* item = partner->First(); item != nullptr; item = partner->Next()) {
            if (!IsHeld(pc, item))
                left.push_back(item);
        }
        partner->Reset();
        for (IItem* item : left)
            Framework::Article::Item::GiveBack(item);
    }
    if (own != nullptr) {
        // The offer left suit and bag: its items go back to the item pool. One still held (it
        // never left) only loses its traded flag, so that nothing the player holds is given back.
        std::vector<IItem*> offered;
        for (IItem* item = own->First(); item != nullptr; item = own->Next())
            offered.push_back(item);
        own->Reset();
        for (IItem* item : offered) {
            if (IsHeld(pc, item))
                item->SetTraded(0);
            else
                Framework::Article::Item::GiveBack(item);
        }
    }
    if (partner != nullptr)
        partner->Reset();
    Framework::Perform::EndTrade::Execute(pc);
}

// SN_End 2: the trade is cancelled: the own offer stays where it was, the partner's goes.
void Restore(Framework::Creature::IPC& pc)
{
    Framework::Perform::CancelTrade::Execute(pc);
    if (IItem::ITrade* partner = Articles::Partner())
        Articles::Release(*partner);
}

// SN_End: the server ended the trade (0, 2), kept it open (1) or asks for new OKs (3, 4).
void OnEnd(const PacketView& view)
{
    CloseTradeBoxes();
    const std::uint32_t outcome = view.U32(kValueAt);
    switch (outcome) {
    case 0:
    case 2: {
        Framework::Creature::IPC* pc = Local::NeedPlayer();
        if (pc != nullptr)
            (outcome == 0 ? Settle : Restore)(*pc);
        if (auto* scan = Framework::Perform::Article::Item::Trade::IReference::ms_pInstance)
            scan->Clear();
        Local::NotifyAll();
        Local::RefreshCursor();
        HideTradeWindow();
        Line(outcome == 0 ? 41 : 43);
        SetGameState(IGameState::kPlay);
        break;
    }
    case 1:
        Line(42);
        SetGameState(IGameState::kPlay);
        break;
    case 3:
    case 4:
        ResetAndRefresh();
        Line(outcome == 3 ? 44 : 45);
        break;
    default: break;
    }
}

} // namespace

void NetHandler::ResetOk()
{
    if (IItem::ITrade* own = Articles::Own())
        own->SetTradeState(0);
    if (IItem::ITrade* partner = Articles::Partner())
        partner->SetTradeState(0);
}

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CReceivePacketMsg::kType)
        return false;
    const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
    switch (packet.m_dwOpcode) {
    case TRADEPACKETS::SA_Request:
        if (const PacketView view(packet, 20); view)
            OnRequestAnswer(view);
        return true;
    case TRADEPACKETS::SN_End: {
        if (const PacketView view(packet, 20); view) {
            OnEnd(view);
            Local::RefreshAppearance();
        }
        ReleaseTradeWait();
        return true;
    }
    case TRADEPACKETS::SN_Open:
        if (const PacketView view(packet, 24); view)
            OnOpen(view);
        return true;
    case TRADEPACKETS::SA_RemoveItem: {
        const PacketView view(packet, 20);
        ReleaseTradeWait();
        if (view)
            OnRemoveAnswer(view, m_Pending);
        return true;
    }
    case TRADEPACKETS::SA_Money: {
        const PacketView view(packet, 28);
        ReleaseTradeWait();
        if (view)
            OnMoneyAnswer(view);
        return true;
    }
    case TRADEPACKETS::SN_PartnerItem:
        if (const PacketView view(packet, kPartnerRecordAt + kRecordSize); view)
            OnPartnerItem(view);
        return true;
    case TRADEPACKETS::SN_PartnerMoney:
        if (const PacketView view(packet, 20); view) {
            if (IItem::ITrade* partner = Articles::Partner(); partner != nullptr && partner->GetAccount() != nullptr)
                partner->GetAccount()->Set(view.U32(kValueAt));
            ResetAndRefresh();
        }
        return true;
    case TRADEPACKETS::SA_Ok: {
        const PacketView view(packet, 17);
        ReleaseTradeWait();
        if (view) {
            if (IItem::ITrade* own = Articles::Own())
                own->SetTradeState(view.U8(kValueAt) == 0 ? 1 : 0);
            RefreshData();
        }
        return true;
    }
    case TRADEPACKETS::SN_PartnerOk:
        if (const PacketView view(packet, 17); view) {
            if (IItem::ITrade* partner = Articles::Partner())
                partner->SetTradeState(view.U8(kValueAt) == 0 ? 1 : 0);
            RefreshData();
        }
        return true;
    default: return false;
    }
}

} // namespace Framework::GameHandler::Trade
