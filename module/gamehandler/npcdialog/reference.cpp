/*
 * Runs an NPC talk from the filled dialog to the player's answer or farewell. Open gives the
 * reference's one dialog its text and send action, and ShowDialog raises the window and the Talk
 * state. The window logic passes a choice or a farewell to the dialog, which hands it to the
 * action, and the action writes the request packet. Window changes travel as kernel messages, and
 * the singletons are looked up at the moment of use.
 */
#include <cassert>
#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/npcdialog/provider.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/wait.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::NPCDialog {

namespace {

namespace DM = Framework::GameHandler::Message::NPCDialog;

INPCDialog::IReference* Holder() { return INPCDialog::IReference::ms_pInstance; }

void SetGameState(std::int32_t state)
{
    if (IGameState::ms_pInstance != nullptr)
        IGameState::ms_pInstance->SetState(state);
}

void HideDialog()
{
    if (Holder() != nullptr)
        Holder()->Hide();
}

// A 24-byte answer request; the payload is written by the caller.
Network::PacketBuffer* AnswerRequest(std::uint32_t opcode) { return Request::Begin(opcode, 8); }

} // namespace

void ShowDialog()
{
    if (Holder() != nullptr)
        Holder()->Show();
    SetGameState(IGameState::kTalk);
}

// Filling clears the former answers, so add the new ones after this call. Without a reference the
// action is destroyed on return.
void Open(const std::string& text, std::unique_ptr<INPCDialog::ISend> action)
{
    INPCDialog* dialog = Holder() != nullptr ? Holder()->GetDialog() : nullptr;
    assert(dialog != nullptr && "pDialog != NULL");
    if (dialog != nullptr)
        dialog->SetDialog(text, std::move(action));
}

// The new action starts with its own clear m_bSent, which lets the next talk answer again. The tag
// keeps its value.
void Provider::SetDialog(const std::string& text, std::unique_ptr<ISend> action)
{
    m_strText = text;
    m_Answers.clear();
    m_pAction = std::move(action);
}

// The index must be below GetAnswerCount(). The reference holds only until answers are added or
// the dialog is refilled.
const INPCDialog::Answer& Provider::GetAnswer(std::uint32_t index) const
{
    assert(index < m_Answers.size());
    return m_Answers[index];
}

void Provider::Select(std::uint32_t value)
{
    if (m_pAction != nullptr)
        m_pAction->Select(value);
}

void Provider::Close()
{
    if (m_pAction != nullptr) {
        // With an action the window and the Talk state stay as they are; only the request goes
        // out.
        m_pAction->Close();
        return;
    }
    HideDialog();
    SetGameState(IGameState::kPlay);
}

void Reference::Show()
{
    PostMessageToKernel(new DM::ShowUI());
    m_byShown = 1;
    if (IAuction* store = IAuction::ms_pInstance; store != nullptr && store->GetState() != 0)
        store->Close();
}

void Reference::Hide()
{
    PostMessageToKernel(new DM::HideUI());
    m_byShown = 0;
}

namespace Send {

// The END_TALK wait, not m_bSent, holds back a second request, so a farewell can still follow an
// answer.
void Base::Close()
{
    if (IsWaiting(E_TYPE::END_TALK))
        return;
    Request::Send(Request::Begin(NPCPACKETS::CQ_EndTalk, 0));
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Block(E_TYPE::END_TALK);
}

void Normal::Select(std::uint32_t value)
{
    if (std::exchange(m_bSent, true))
        return;
    Network::PacketBuffer* request = AnswerRequest(NPCPACKETS::CQ_Menu);
    // The payload starts at byte 16: the actor fills 16 to 19 and the answer byte 20, cut to 8
    // bits (258 would go out as 2).
    Network::PutU32(*request, 16, m_dwActor);
    request->bytes[20] = static_cast<std::uint8_t>(value);
    Request::Send(request);
}

void Quest::Select(std::uint32_t value)
{
    if (std::exchange(m_bSent, true))
        return;
    Network::PacketBuffer* request = AnswerRequest(QUESTPACKETS::CQ_Dialog);
    Network::PutU32(*request, 16, m_dwActor);
    Network::PutU16(*request, 20, m_wQuest);
    Network::PutU16(*request, 22, static_cast<std::uint16_t>(value));
    Request::Send(request);
}

void Teleport::Select(std::uint32_t value)
{
    if (std::exchange(m_bSent, true))
        return;
    Network::PacketBuffer* request = AnswerRequest(TELEPORTPACKETS::CQ_Select);
    Network::PutU16(*request, 16, m_wNPC);
    Network::PutU16(*request, 18, m_wTeleport);
    Network::PutU16(*request, 20, static_cast<std::uint16_t>(value));
    Request::Send(request);
    // Blocks only when no teleport wait is held, so the wait is not taken twice.
    if (IWait::ms_pInstance != nullptr && !IsWaiting(E_TYPE::TELEPORT))
        IWait::ms_pInstance->Block(E_TYPE::TELEPORT);
}

} // namespace Send

UIHandler::UIHandler() : m_Words({{"show_dialog", 0, ""}, {"hide_dialog", 0, ""}})
{
    INPCDialog::IUIHandler::Register(this);
    // Attaches only to a reference that already exists; one made later would not notify this
    // handler.
    if (Holder() != nullptr)
        Holder()->Attach(this);
}

UIHandler::~UIHandler()
{
    INPCDialog::IUIHandler::Unregister();
    // The reference keeps a bare pointer, which would dangle without this.
    if (Holder() != nullptr)
        Holder()->Detach(this);
}

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    if (command->word == "show_dialog")
        PostMessageToKernel(new DM::ShowUI());
    else
        PostMessageToKernel(new DM::HideUI());
    return true;
}

void UIHandler::CloseDialog()
{
    if (INPCDialog* dialog = GetDialog())
        dialog->Close();
}

// The answer goes out before the window closes, and play resumes without waiting for the server.
void UIHandler::Choose(std::uint32_t value)
{
    if (INPCDialog* dialog = GetDialog())
        dialog->Select(value);
    HideDialog();
    SetGameState(IGameState::kPlay);
}

bool UIHandler::IsShown() const { return Holder() != nullptr && Holder()->IsShown(); }

INPCDialog* UIHandler::GetDialog() const { return Holder() != nullptr ? Holder()->GetDialog() : nullptr; }

void UIHandler::Notify() { PostMessageToKernel(new DM::RefreshAll()); }

} // namespace Framework::GameHandler::NPCDialog
