/*
 * Asks the player yes/no questions and turns each answer into a request or a guild call.
 * NetHandler checks an invitation packet or trade question and, unless a box is open or an option
 * refuses it, hands the kind, text and action to Ask, which fills the one pending question and
 * then has its box shown. The answer travels back from UIHandler::OnAnswer through Provider::Run
 * to the action, where Once lets only the first answer count. All parts meet in the modal
 * reference, whose question and open-box flag they share, so each use first checks that the
 * reference exists.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Modal {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

// The character deletion request: the name in a 28-byte field at 16, no header time.
constexpr std::uint32_t kDeleteCharOpcode = 0x03020002;
constexpr std::uint32_t kDeleteNameField = 28;
// The party invitation: three string lengths at 16, 17 and 18, the strings from 20, and the
// longest each may be.
constexpr std::uint32_t kPartyStringsAt = 20;
// In packet order: invited, inviting, party. A refusal that returns both player names therefore
// carries at most 48 bytes of text when it answers a received invitation.
constexpr std::uint32_t kPartyLimits[3] = {24, 24, 39};
// The longest inviting name an acceptance carries.
constexpr std::size_t kAcceptNameLimit = 24;
// The trade invitation's inviting name.
constexpr std::uint32_t kTradeNameAt = 24;

IModal::IReference* Modals() { return IModal::IReference::ms_pInstance; }

// Without a reference no box counts as open, so an invitation then gets as far as Ask, which drops
// it.
bool IsBoxOpen() { return Modals() != nullptr && Modals()->IsBoxOpen(); }

Framework::DriverKernel::Table::OptionRecord CurrentOptions()
{
    // Without an option table a default-constructed record decides whether trades and parties are
    // refused.
    const auto* options = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
    return options != nullptr ? options->GetCurrent() : Framework::DriverKernel::Table::OptionRecord{};
}

// Asks the question: kind, text (a name of another player, escaped for the box's markup) and
// action, then shows the box.
void Ask(std::int32_t kind, const std::string& name, IModal::ISend* send)
{
    IModal* modal = Modals() != nullptr ? Modals()->GetModal() : nullptr;
    // Ask owns the action from the moment it is called, so it must delete it here, where no
    // question can take it over.
    if (modal == nullptr) {
        delete send;
        return;
    }
    modal->Set(kind, Framework::ModelCenter::Model2::Actor::Info::EscapeName(name));
    // This deletes the action of a question still unanswered, without running it. The question
    // must be complete before Show, because the box is drawn from whatever is pending.
    modal->SetSend(send);
    if (IModal::IUIHandler::ms_pInstance != nullptr)
        IModal::IUIHandler::ms_pInstance->Show();
}

// The trade invitation's answer: 0 accepts, 1 refuses or withdraws.
void SendTradeAnswer(std::uint32_t value)
{
    Network::PacketBuffer* request = Request::Begin(TRADEPACKETS::CQ_InviteAnswer, 4);
    Network::PutU32(*request, Request::kPayloadAt, value);
    Request::Send(request);
}

// The party refusal with its reason; the names only when both are given.
void SendPartyRefusal(std::uint8_t reason, const std::string& invited, const std::string& inviting)
{
    // The payload is four fixed bytes (reason, two lengths and one byte not set here) followed by
    // the unterminated names. With an invited name of 4 bytes and an inviting name of 5, the
    // payload is 13, and the names start at 20 and 24.
    const bool names = !invited.empty() && !inviting.empty();
    const auto payload = static_cast<std::uint32_t>(4 + (names ? invited.size() + inviting.size() : 0));
    Network::PacketBuffer* request = Request::Begin(PARTYSETUPPACKETS::CQ_Refuse, payload);
    request->bytes[16] = reason;
    request->bytes[17] = static_cast<std::uint8_t>(invited.size());
    request->bytes[18] = static_cast<std::uint8_t>(inviting.size());
    if (names) {
        std::memcpy(request->bytes + 20, invited.data(), invited.size());
        std::memcpy(request->bytes + 20 + invited.size(), inviting.data(), inviting.size());
    }
    Request::Send(request);
}

// An action that looks at its first answer only.
class Once : public IModal::ISend {
public:
    void OnAnswer(std::int32_t answer) final
    {
        if (m_bUsed || !Ready())
            return;
        // Marked before Run, so an answer arriving while the effect is under way cannot start it
        // again. A first answer other than 0 or 1 also uses the action up, without any effect.
        m_bUsed = true;
        if (answer == 0 || answer == 1)
            Run(answer == 1);
    }

protected:
    // False while the action cannot look at an answer yet (it then stays unused).
    virtual bool Ready() const { return true; }
    virtual void Run(bool yes) = 0;

private:
    bool m_bUsed = false;
};

// Keeps its own copies of both names, since the packet they came from is gone by the time the
// player answers.
class PartyInvite final : public Once {
public:
    PartyInvite(std::string inviting, std::string invited) : m_strInviting(std::move(inviting)), m_strInvited(std::move(invited)) {}

private:
    void Run(bool yes) override
    {
        if (!yes) {
            // Reason 1 is the player's own no; OnPartyInvitation sends 0 when it refuses without
            // asking. The helper takes the invited name first, the reverse of the constructor, and
            // the compiler cannot notice two swapped strings.
            SendPartyRefusal(1, m_strInvited, m_strInviting);
            return;
        }
        // Names from OnPartyInvitation already keep this limit, but CreatePartyInvite accepts a
        // string of any length. A longer name is replaced by an empty one rather than cut, since a
        // cut name could be another player's.
        const std::string name = m_strInviting.size() > kAcceptNameLimit ? std::string() : m_strInviting;
        // The payload has one byte more than the name: a name of 5 bytes gives 6, an empty one
        // gives 1.
        Network::PacketBuffer* request = Request::Begin(PARTYSETUPPACKETS::CQ_Accept, static_cast<std::uint32_t>(name.size() + 1));
        std::memcpy(request->bytes + Request::kPayloadAt, name.data(), name.size());
        Request::Send(request);
    }

    std::string m_strInviting;
    std::string m_strInvited;
};

// Serves both trade kinds: it stores nothing and reads the kind of the pending question when the
// answer comes. The kind must therefore still be the one the action was asked with.
class TradeInvite final : public Once {
private:
    // Run dereferences both pointers unchecked and relies on this test, which Once makes
    // immediately before it.
    bool Ready() const override { return Modals() != nullptr && Modals()->GetModal() != nullptr; }
    void Run(bool yes) override
    {
        switch (Modals()->GetModal()->GetKind()) {
        case IModal::kTradeInvite: SendTradeAnswer(yes ? 0 : 1); break;
        // Yes and no mean something else here than for an invitation: yes sends 1 to withdraw, and
        // no sends nothing, so the trade stays as it is.
        case IModal::kTradeAsk:
            if (yes)
                SendTradeAnswer(1);
            break;
        default: break;
        }
    }
};

class GuildInvite final : public Once {
public:
    GuildInvite(std::string guild, std::string inviting) : m_strGuild(std::move(guild)), m_strInviting(std::move(inviting)) {}

private:
    void Run(bool yes) override
    {
        // The action counts as used even if no guild handler exists; the reply is then dropped and
        // cannot be repeated.
        if (IGuild::IUIHandler* guild = IGuild::IUIHandler::ms_pInstance)
            guild->ReplyJoin(m_strGuild, m_strInviting, yes ? 1 : 0);
    }

    std::string m_strGuild;
    std::string m_strInviting;
};

class GuildDisband final : public Once {
private:
    void Run(bool yes) override
    {
        IGuild::IUIHandler* guild = IGuild::IUIHandler::ms_pInstance;
        if (guild == nullptr)
            return;
        // The disband request goes out before the question is hidden; a no skips the request and
        // still hides it.
        if (yes)
            guild->DisbandGuild();
        guild->HideDisband();
    }
};

class DeleteChar final : public Once {
public:
    explicit DeleteChar(const std::string& name) : m_strName(Util::CutToCharacters(name, kDeleteNameField - 1)) {}

private:
    void Run(bool yes) override
    {
        if (!yes)
            return;
        // The request has the full 28-byte field whatever the length of the name, and the copy
        // fills only its start. The cut made in the constructor is what keeps the copy inside the
        // field.
        Network::PacketBuffer* request = Request::Begin(kDeleteCharOpcode, kDeleteNameField, Request::Stamp::None);
        std::memcpy(request->bytes + Request::kPayloadAt, m_strName.data(), m_strName.size());
        Request::Send(request);
    }

    std::string m_strName;  // at most 27 bytes, so its zero fits the field
};

// A trade invitation: refused at once while a box is open or trades are refused by option,
// otherwise asked.
void OnTradeInvitation(const CReceivePacketMsg& packet)
{
    const PacketView view(packet, kTradeNameAt);
    // The caller reports the packet as taken even when it is too short to be read here.
    if (!view)
        return;
    // The inviting player gets the same answer, 1, as when the user says no. Checking the box
    // first also protects the question already pending, which Ask would overwrite.
    if (IsBoxOpen() || CurrentOptions().trade_mode != 0) {
        SendTradeAnswer(1);
        return;
    }
    // The game enters the trade state only after the question is stored, and an invitation refused
    // above never changes the state.
    Ask(IModal::kTradeInvite, view.Text(kTradeNameAt, PacketView::kMaxLength), Send::CreateTradeInvite());
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(IGameState::kTrade);
}

// A party invitation: the invited (the user), the inviting player and the party. Strings longer
// than their limits or than the packet drop it as malformed.
void OnPartyInvitation(const CReceivePacketMsg& packet)
{
    const PacketView view(packet, kPartyStringsAt);
    if (!view)
        return;
    std::string strings[3];
    std::uint32_t at = kPartyStringsAt;
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The strings lie back to back. Lengths 4, 5 and 3 put them at 20, 24 and 29, and the
        // packet must reach 32.
        const std::uint32_t length = view.U8(16 + i);
        const std::uint8_t* bytes = view.Bytes(at, length);
        if (length > kPartyLimits[i] || bytes == nullptr) {
            // Reported as the malformed packet it is; nothing is shown or sent.
            (void)PacketView(packet, PacketView::kMaxLength + 1);
            return;
        }
        const auto* text = reinterpret_cast<const char*>(bytes);
        // The text ends at its first zero byte, if it has one, but the position moves on by the
        // full stated length, because the next string starts there.
        strings[i].assign(text, std::find(text, text + length, '\0'));
        at += length;
    }
    const std::string& invited = strings[0];
    const std::string& inviting = strings[1];
    // Tested only after all three strings are read, because the refusal returns two of them. The
    // party name is checked for length and not used further.
    if (IsBoxOpen() || CurrentOptions().party_mode != 0) {
        SendPartyRefusal(0, invited, inviting);
        return;
    }
    Ask(IModal::kPartyInvite, inviting, Send::CreatePartyInvite(inviting, invited));
}

} // namespace

void Provider::Run(std::int32_t answer)
{
    // The action stays in place after it has run, until SetSend replaces it; a second answer
    // reaches it and is stopped by Once.
    if (m_pSend != nullptr)
        m_pSend->OnAnswer(answer);
}

UIHandler::UIHandler()
{
    // The reference has to exist before this handler is made, as nothing here attaches it later.
    if (Modals() != nullptr)
        Modals()->AddObserver(this);
    Register(this);
}

UIHandler::~UIHandler()
{
    Unregister();
    // The reference does not own its observers, so the handler must leave the list before its
    // memory goes.
    if (Modals() != nullptr)
        Modals()->RemoveObserver(this);
}

void UIHandler::OnAnswer(std::int32_t answer)
{
    if (IModal* modal = GetModal())
        modal->Run(answer);
}

// Showing and hiding are only posted as messages; the flag behind IsBoxOpen is not changed here.
void UIHandler::Show() { PostMessageToKernel(new Message::Modal::ShowUI()); }

void UIHandler::Hide() { PostMessageToKernel(new Message::Modal::HideUI()); }

IModal* UIHandler::GetModal() const { return Modals() != nullptr ? Modals()->GetModal() : nullptr; }

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // The type is compared before each static_cast, since the cast itself checks nothing.
    if (message->GetType() == CReceivePacketMsg::kType) {
        const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
        if (packet.m_dwOpcode == TRADEPACKETS::SN_Invite) {
            OnTradeInvitation(packet);
            return true;
        }
        if (packet.m_dwOpcode == PARTYSETUPPACKETS::SN_Invite) {
            OnPartyInvitation(packet);
            return true;
        }
        return false;
    }
    if (message->GetType() == Message::Trade::TradeAsk::kType) {
        if (IsBoxOpen()) {
            // The pending question wins: the new trade is cancelled at the server, and false lets
            // later handlers see the message too.
            Request::Send(Request::Begin(TRADEPACKETS::CQ_Cancel, 0));
            return false;
        }
        const auto& ask = *static_cast<const Message::Trade::TradeAsk*>(message);
        Ask(IModal::kTradeAsk, ask.m_strName, Send::CreateTradeInvite());
        return true;
    }
    return false;
}

} // namespace Framework::GameHandler::Modal

namespace Framework::GameHandler::Modal::Send {

// The result is a raw pointer with one owner; giving it to SetSend hands it over, and the caller
// must not delete it afterwards.
IModal::ISend* CreatePartyInvite(const std::string& inviting, const std::string& invited)
{
    return new PartyInvite(inviting, invited);
}

IModal::ISend* CreateTradeInvite() { return new TradeInvite(); }

IModal::ISend* CreateGuildInvite(const std::string& guild, const std::string& inviting)
{
    return new GuildInvite(guild, inviting);
}

IModal::ISend* CreateGuildDisband() { return new GuildDisband(); }

IModal::ISend* CreateDeleteChar(const std::string& name) { return new DeleteChar(name); }

} // namespace Framework::GameHandler::Modal::Send
