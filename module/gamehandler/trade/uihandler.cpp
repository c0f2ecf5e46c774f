/*
 * Turns the trade window's actions and two console words into requests to the server, and passes
 * the window's reads on to the reference. OK, cancel, money and item removal share the item wait,
 * so one of them is held back while an earlier item request is unanswered; asking for a trade does
 * not go through that wait. A change in the reference comes back through Notify and Refresh as a
 * posted redraw. Showing and hiding the window also switch the inventory's state.
 */
#include <cstring>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/trade/provider.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Trade {

namespace {

constexpr const char* kRefreshWord = "refresh_tradewnd";
constexpr const char* kAskWord = "trade_ask";
constexpr const char* kAskUsage = "trade_ask [상대방이름]";
// The trade request: the own actor id at 16, the partner's at 20 and the own name in a 25-byte
// field at 24; 36 payload bytes.
constexpr std::uint32_t kRequestPayload = 36;
// Counted from the packet's start, not from the payload. The name takes bytes 24 to 48, and the 36
// payload bytes run from 16 to 51, so three bytes are left after it.
constexpr std::uint32_t kNameAt = 24;
constexpr std::size_t kNameField = 25;

ICommandFilter* TradeWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// Looked up on each call and not kept, since the reference may be absent; callers check for null.
ITrade::IReference* Data() { return ITrade::IReference::ms_pInstance; }

// Sends the request that `fill` fills (a payload of the length) unless the item wait is blocked;
// whether it went out.
template <typename Fill>
bool SendTradeRequest(std::uint32_t opcode, std::uint32_t payload, Fill fill)
{
    return Request::SendFilled(E_TYPE::ITEM, opcode, payload, fill);
}

} // namespace

UIHandler::UIHandler()
{
    // Without a driver kernel there is no command filter, and the handler then works without its
    // console words.
    if (ICommandFilter* words = TradeWords()) {
        words->Register(kRefreshWord, 0, 0, "");
        words->Register(kAskWord, 1, kAskUsage);
    }
    if (Data() != nullptr)
        Data()->AddObserver(this);
    Register(this);
}

UIHandler::~UIHandler()
{
    // Undoes the constructor in reverse order, so the handler can no longer be found while the
    // rest is taken down.
    Unregister();
    // The reference keeps a bare pointer to this observer; left in the list, it would be notified
    // after its destruction.
    if (Data() != nullptr)
        Data()->RemoveObserver(this);
    if (ICommandFilter* words = TradeWords()) {
        words->Unregister(kRefreshWord);
        words->Unregister(kAskWord);
    }
}

void UIHandler::RequestTrade(std::uint32_t partner, const std::string& name)
{
    using Framework::ModelCenter::Model2::IGameUser;
    const IGameUser* user = IGameUser::ms_pInstance;
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    const char* own = pc != nullptr ? pc->GetInfo()->szName : "";
    // Looks at 25 bytes at most. A name of 24 characters gives 24 and is copied with room for its
    // ending zero; one with no zero in the first 25 bytes gives 25 and is not copied.
    const std::size_t length = strnlen(own, kNameField);
    // Built and sent directly, not through SendTradeRequest, so an unanswered item request does
    // not hold it back here.
    Network::PacketBuffer* request = Request::Begin(TRADEPACKETS::CQ_Request, kRequestPayload);
    Network::PutU32(*request, Request::kPayloadAt, user != nullptr ? user->GetId() : 0);
    Network::PutU32(*request, Request::kPayloadAt + 4, partner);
    // A name that does not end within the field goes out empty.
    if (length < kNameField)
        std::memcpy(request->bytes + kNameAt, own, length);
    Request::Send(request);
    // Kept for GetAskedName as soon as the request is sent, before the partner has answered.
    m_strAsked = name;
}

void UIHandler::Close()
{
    // While an item request is unanswered this does nothing at all: no cancel is queued for later,
    // so the caller has to ask again.
    if (!IsWaiting(E_TYPE::ITEM))
        Cancel();
}

void UIHandler::Ok()
{
    SendTradeRequest(TRADEPACKETS::CQ_Ok, 4, [](Network::PacketBuffer&) {});
}

void UIHandler::Cancel()
{
    SendTradeRequest(TRADEPACKETS::CQ_Cancel, 0, [](Network::PacketBuffer&) {});
}

void UIHandler::OfferMoney(std::uint32_t amount)
{
    SendTradeRequest(TRADEPACKETS::CQ_Money, 4,
                     [amount](Network::PacketBuffer& request) { Network::PutU32(request, Request::kPayloadAt, amount); });
}

void UIHandler::RemoveItem(const ITrade::TradePlace& place)
{
    // The place goes out as page, x and y in payload bytes 0 to 2; the fourth byte is not written
    // here.
    const bool sent = SendTradeRequest(TRADEPACKETS::CQ_RemoveItem, 4, [&place](Network::PacketBuffer& request) {
        request.bytes[Request::kPayloadAt] = place.byPage;
        request.bytes[Request::kPayloadAt + 1] = place.byX;
        request.bytes[Request::kPayloadAt + 2] = place.byY;
    });
    // Noted only when the request went out. A held-back removal would otherwise overwrite the
    // place that belongs to the request still unanswered.
    if (sent && ITrade::INetHandler::ms_pInstance != nullptr)
        ITrade::INetHandler::ms_pInstance->SetPendingPlace(place);
}

// This and the getters below fall back to an empty name, 0 or an empty entry without a reference,
// so the window can read them at any time.
std::string UIHandler::GetPartnerName() const { return Data() != nullptr ? Data()->GetPartnerName() : std::string(); }

std::uint32_t UIHandler::GetPartnerMoney() const { return Data() != nullptr ? Data()->GetPartnerMoney() : 0; }

std::uint32_t UIHandler::GetPartnerCount() const { return Data() != nullptr ? Data()->GetPartnerCount() : 0; }

ITrade::TradeEntry UIHandler::GetPartnerEntry(std::uint32_t index) const
{
    return Data() != nullptr ? Data()->GetPartnerEntry(index) : ITrade::TradeEntry{};
}

std::uint8_t UIHandler::GetPartnerOk() const { return Data() != nullptr ? Data()->GetPartnerOk() : 0; }

std::uint32_t UIHandler::GetOwnMoney() const { return Data() != nullptr ? Data()->GetOwnMoney() : 0; }

std::uint32_t UIHandler::GetOwnCount() const { return Data() != nullptr ? Data()->GetOwnCount() : 0; }

ITrade::TradeEntry UIHandler::GetOwnEntry(std::uint32_t index) const
{
    return Data() != nullptr ? Data()->GetOwnEntry(index) : ITrade::TradeEntry{};
}

std::uint8_t UIHandler::GetOwnOk() const { return Data() != nullptr ? Data()->GetOwnOk() : 0; }

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    // The type check has to come before the cast below, which is unchecked.
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto& command = *static_cast<const CConsoleCommandMsg*>(message);
    if (command.word == kRefreshWord) {
        Refresh();
        return true;
    }
    if (command.word != kAskWord)
        return false;
    if (command.GetArgCount() != 1)
        return true;
    using Framework::ModelCenter::Model2::IActor;
    const std::string name = command.GetArg(0);
    // An id of 0 stands for no match, and also for a missing repository; no request is sent then,
    // and the name asked last stays.
    const std::uint32_t partner = IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->FindByName(name) : 0;
    if (partner != 0)
        RequestTrade(partner, name);
    return true;
}

void UIHandler::Refresh() { PostMessageToKernel(new Message::Trade::RefreshAll()); }

void UIHandler::ShowWindow()
{
    PostMessageToKernel(new Message::Trade::ShowUI());
    m_byInTrade = 1;
    // The state changes even when the inventory window was already closed; only the hiding depends
    // on its being shown.
    if (IInven::IUIHandler* inven = Inven::Local::UI()) {
        if (inven->IsWindowShown() != 0)
            inven->HideWindow();
        inven->SetState(IInven::kTrade);
    }
}

void UIHandler::HideWindow()
{
    PostMessageToKernel(new Message::Trade::HideUI());
    m_byInTrade = 0;
    // Goes back to the normal state whatever the state was before the trade, and does not reopen
    // an inventory window that ShowWindow closed.
    if (IInven::IUIHandler* inven = Inven::Local::UI())
        inven->SetState(IInven::kNormal);
}

} // namespace Framework::GameHandler::Trade
