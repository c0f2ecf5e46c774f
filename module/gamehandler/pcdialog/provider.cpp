/*
 * Runs the pop-up menu on another player: the window logic fills it for an actor, and each command
 * runs an action prepared at that moment. UIHandler::Open checks the actor, copies the names it
 * needs into new Send objects, stores them in the menu by command and shows the window. A later
 * Execute passes from UIHandler through the Provider to the stored action, which calls the trade,
 * party, chat or guild feature or posts a message. The menu belongs to the registered IReference,
 * so without one GetMenu answers null and Open and Execute do nothing.
 */
#include <cassert>
#include <cstring>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/pcdialog/provider.h"
#include "module/gamehandler/target.h"
#include "module/gamehandler/trade.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::GameHandler::PCDialog {

namespace {

namespace CM = Framework::GameHandler::Message::PCDialog;
using Framework::ModelCenter::Model2::IActor;

IPCDialog::IReference* Holder() { return IPCDialog::IReference::ms_pInstance; }

// The text-table key of category:code.
constexpr std::uint32_t TextKey(std::uint16_t category, std::uint16_t code) { return (static_cast<std::uint32_t>(category) << 16) | code; }

// Called after m_bShown has changed, so whatever asks IsShown during the refresh gets the new
// state.
void RefreshTarget()
{
    if (ITarget::IUIHandler::ms_pInstance != nullptr)
        ITarget::IUIHandler::ms_pInstance->RefreshAll();
}

std::string Escaped(const std::string& name) { return Framework::ModelCenter::Model2::Actor::Info::EscapeName(name); }

} // namespace

Provider::Provider()
{
    // The category goes into the high 16 bits of the key: 300 and 1 give 300 * 65536 + 1 =
    // 19660801.
    m_Items.push_back({0, TextKey(300, 1), IPCDialog::kTrade});
    m_Items.push_back({0, TextKey(300, 2), IPCDialog::kParty});
}

const IPCDialog::Item& Provider::GetItem(std::uint32_t index) const
{
    assert(index < m_Items.size());
    return m_Items[index];
}

void Provider::Execute(std::uint32_t command)
{
    // The lookup goes by command, not by item line, so guild, whisper and follow run here although
    // the constructor adds no line for them.
    const auto found = m_Actions.find(command);
    if (found != m_Actions.end())
        found->second->Execute();
}

namespace Send {

void RequestTrade::Execute()
{
    if (ITrade::IUIHandler::ms_pInstance != nullptr)
        ITrade::IUIHandler::ms_pInstance->RequestTrade(m_dwTarget, m_strTarget);
    // The line that tells of the request comes with the server's answer that passed it on (or the
    // reason it did not): one line for one request.
}

void RequestParty::Execute()
{
    IParty::IUIHandler* party = IParty::IUIHandler::ms_pInstance;
    // Invite comes first and its false answer ends the method, so the chat line appears only for
    // an invitation that went out. Invite takes the plain name; only the chat text gets the
    // escaped one.
    if (party == nullptr || !party->Invite(m_strTarget, m_strOwn, m_strParty))
        return;
    Inven::Local::ChatLine(IChat::kSystemLine, Util::FormatWithText(Inven::Local::Text(70, 12), Escaped(m_strTarget)));
}

void Whisper::Execute()
{
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->SetWhisperReceiver(m_strTarget);
}

void Follow::Execute() { PostMessageToKernel(new Model::Message::User::Follow(m_dwTarget)); }

void InviteGuild::Execute()
{
    if (IGuild::IUIHandler::ms_pInstance != nullptr)
        IGuild::IUIHandler::ms_pInstance->InviteToGuild(m_strTarget);
}

} // namespace Send

UIHandler::UIHandler()
{
    IPCDialog::IUIHandler::Register(this);
    // Attaching happens only here, so the reference must already exist for its NotifyAll to reach
    // Notify.
    if (Holder() != nullptr)
        Holder()->Attach(this);
}

UIHandler::~UIHandler()
{
    IPCDialog::IUIHandler::Unregister();
    if (Holder() != nullptr)
        Holder()->Detach(this);
}

void UIHandler::Execute(std::uint32_t command)
{
    if (IPCDialog* menu = GetMenu())
        menu->Execute(command);
}

void UIHandler::Open(std::uint32_t actor)
{
    IPCDialog* menu = GetMenu();
    const Framework::Creature::IPC* pc = Inven::Local::Player();
    // An open menu is not filled again, so its actions and target stay those of the player it was
    // opened for.
    if (m_bShown || IActor::IRepository::ms_pInstance == nullptr || menu == nullptr || pc == nullptr)
        return;
    if (pc->GetObjectId() == actor)
        return;
    IActor* target = IActor::IRepository::FindRegistered(actor);
    if (target == nullptr || target->GetKind() != Framework::ModelCenter::Model2::AT_PC || target->GetInfo() == nullptr)
        return;
    std::string name;
    target->GetInfo()->GetName(name);
    const Framework::Creature::Info* info = pc->GetInfo();
    // strnlen stops at the array's size, so a name that fills szName without a closing zero is
    // still read within bounds.
    const std::string own = info != nullptr ? std::string(info->szName, ::strnlen(info->szName, sizeof info->szName)) : std::string();
    const IParty::IUIHandler* party = IParty::IUIHandler::ms_pInstance;
    const std::string partyName = party != nullptr ? party->GetPartyName() : std::string();
    // Must come before the SetAction calls: SetAction keeps an action already stored, so without
    // this the commands would still act on the previous player.
    menu->ClearActions();
    menu->SetAction(IPCDialog::kTrade, std::make_unique<Send::RequestTrade>(actor, name));
    menu->SetAction(IPCDialog::kParty, std::make_unique<Send::RequestParty>(name, own, partyName));
    menu->SetAction(IPCDialog::kGuild, std::make_unique<Send::InviteGuild>(name));
    menu->SetAction(IPCDialog::kWhisper, std::make_unique<Send::Whisper>(name));
    menu->SetAction(IPCDialog::kFollow, std::make_unique<Send::Follow>(actor));
    menu->SetTarget({actor, name});
    Show();
}

IPCDialog* UIHandler::GetMenu() const { return Holder() != nullptr ? Holder()->GetMenu() : nullptr; }

void UIHandler::Show()
{
    if (m_bShown)
        return;
    m_bShown = true;
    PostMessageToKernel(new CM::ShowUI());
    RefreshTarget();
}

void UIHandler::Hide()
{
    // A repeated Hide, or Close on a hidden menu, posts nothing. The actions and the target stay
    // stored until the next Open.
    if (!m_bShown)
        return;
    m_bShown = false;
    PostMessageToKernel(new CM::HideUI());
    RefreshTarget();
}

void UIHandler::Notify() { PostMessageToKernel(new CM::RefreshAll()); }

} // namespace Framework::GameHandler::PCDialog
