/*
 * Calls, dismisses and commands the local player's servant, and reads its name, hit points and
 * portrait for the window. Calling and dismissing are requests to the server; the attack, free,
 * call and stop commands work on this client, through the player's targeting or the servant's AI
 * actor. Commands and readers start at FindServant, which also cleans up after a servant that is
 * gone. Commands then need ControlledAI, so they have no effect on an actor this client does not
 * control.
 */
#include "module/gamehandler/servant/provider.h"

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/iservant.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/director/operations.h"
#include "share/sequence/director/provider.h"
#include "share/sequence/iactor.h"

namespace Framework::GameHandler::Servant {

namespace {

namespace SM = Framework::GameHandler::Message::Servant;
namespace Sequence = Framework::Sequence;
using Framework::ModelCenter::Model2::IActor;
using Framework::ModelCenter::Model2::IGameUser;

constexpr const char* kCallWord = "callservant";
// The pattern tables of the call and stop commands.
constexpr std::uint32_t kCallPattern = 1000;
constexpr std::uint32_t kStopPattern = 1002;
// The activity the free and call commands give the servant.
constexpr std::int32_t kCommandActivity = 1;
// The rule the call and stop commands look at, and the stop rule that keeps the pattern.
constexpr Sequence::Actor::IPattern::Key kRestRule{Sequence::REST, Sequence::UNDER_ATTACK};
constexpr std::int32_t kStoppedMood = 6;
constexpr std::int32_t kStoppedAction = 8;

// Without a kernel or log manager the text is dropped, so callers can log at any time.
void Log(const std::string& text)
{
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(2, text);
}

// The cast of a null pointer gives null, so missing actor info, a missing creature and a creature
// of another kind all end the same way. The actor itself must not be null.
const Framework::Creature::IServant* ServantOf(IActor* actor)
{
    Framework::ModelCenter::Model2::Actor::IActorInfo* info = actor->GetInfo();
    return dynamic_cast<const Framework::Creature::IServant*>(info != nullptr ? info->GetLogicCreature() : nullptr);
}

// The servant row of the actor's creature; "Invalid Actor Info" is logged when the creature is not
// a servant.
const Framework::Creature::Servant::Stock* RowOf(IActor* actor)
{
    const Framework::Creature::IServant* servant = ServantOf(actor);
    if (servant == nullptr) {
        Log("Invalid Actor Info");
        return nullptr;
    }
    // A servant without a row gives null with no log line, unlike the case above.
    return servant->GetRow() != nullptr ? servant->GetRow()->Get() : nullptr;
}

// The AI actor of the servant when this client controls it; otherwise what is missing is logged.
Sequence::IActor* ControlledAI(std::uint32_t id)
{
    auto* trees = Sequence::IActor::ITree::IContainer::ms_pInstance;
    if (trees == nullptr) {
        Log("InitServantStatus. Can't find AllTree");
        return nullptr;
    }
    Sequence::IActor* ai = Sequence::Director::FindKnown(id);
    if (ai == nullptr) {
        Log("InitServantStatus. Can't find Servant");
        return nullptr;
    }
    // An actor without a status counts as not controlled.
    if (ai->GetStatus() == nullptr || ai->GetStatus()->Controlled == 0) {
        Log("InitServantStatus. Is Not Control Actor");
        return nullptr;
    }
    return ai;
}

// The rule of the key in the AI actor's pattern, or null.
const Sequence::Actor::IPattern::Task* Rule(Sequence::IActor& ai, const Sequence::Actor::IPattern::Key& key)
{
    const Sequence::Actor::IPattern* pattern = ai.GetPattern();
    return pattern != nullptr ? pattern->Find(key) : nullptr;
}

// Makes the AI actor's pattern use the table of the pattern number.
void UsePattern(Sequence::IActor& ai, std::uint32_t number)
{
    auto* tables = Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance;
    Sequence::Actor::IPattern* pattern = ai.GetPattern();
    // Without the table container or a pattern on the actor nothing changes, and the caller is not
    // told.
    if (tables != nullptr && pattern != nullptr)
        pattern->SetTable(tables->Find(number));
}

// The end time of the running action, or 0 when there is none; the free command hands it on so
// that its new activity ends when the old one would have.
std::uint32_t CurrentUntil(const Sequence::IActor& ai) { return ai.GetAction() != nullptr ? ai.GetAction()->Until : 0; }

void SetActivity(Sequence::IActor& ai, std::uint32_t until)
{
    const Sequence::AIActionPair pair{kCommandActivity, until};
    ai.SetAction(&pair);
}

// The local player's actor as a wire position with its facing; all zero without the actor.
Packet::WirePosition PlayerPlace()
{
    IActor* self = IGameUser::ms_pInstance != nullptr ? IGameUser::ms_pInstance->GetActor() : nullptr;
    if (self == nullptr)
        return {};
    const Platform::Vector2 at = self->GetPosition();
    return Packet::EncodePosition(at.x, at.y, Math::YawFromDirection(self->GetDirection()));
}

// Without a connection object the answer is no.
bool MayUseDeveloperWords()
{
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    return connect != nullptr && connect->HasDeveloperWords();
}

// The servant actor of the local player, or null; a servant that is gone is dropped.
IActor* FindServant(IServant::IUIHandler& window)
{
    // A non-null result also proves that the game user exists, which lets OrderAttack and
    // SetCommand use the instance without a check of their own.
    IGameUser* user = IGameUser::ms_pInstance;
    IActor* actor = user != nullptr ? IActor::IRepository::FindRegistered(user->GetServant()) : nullptr;
    if (actor != nullptr)
        return actor;
    // Forgetting the servant and hiding the window happen even when the caller only wanted to read
    // something, such as the name. Repeating it posts no further hide message, since Hide looks at
    // the shown flag, but the log line is written each time.
    if (user != nullptr)
        user->ClearServant();
    window.Hide();
    Log("InitServantStatus. Can't find actor");
    return nullptr;
}

} // namespace

UIHandler::UIHandler()
    : m_Words({{kCallWord, 1, "callservant [servant type] [(servant zone x)] [(servant zone y)]", 3},
               {"destroyservant", 0, ""},
               {"show_servant", 0, ""},
               {"hide_servant", 0, ""}})
{
    Register(this);
}

UIHandler::~UIHandler() { Unregister(); }

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    const CConsoleCommandMsg* command = m_Words.Match(message);
    // Of the words in the table only the call word is acted on here; the others are passed along
    // the chain.
    if (command == nullptr || command->word != kCallWord)
        return false;
    // The call word is taken even from a player who may not use it, so no later link sees it. A
    // negative number wraps to a large unsigned one, which CallServant refuses.
    if (MayUseDeveloperWords())
        CallServant(static_cast<std::uint32_t>(Util::ToInt(command->GetArg(0))));
    return true;
}

// Show does nothing for a window already open, so the refresh is posted separately and goes out
// either way.
void UIHandler::ShowAndRefresh()
{
    Show();
    PostMessageToKernel(new SM::RefreshAll());
}

void UIHandler::Show()
{
    if (m_bShown)
        return;
    PostMessageToKernel(new SM::ShowUI());
    m_bShown = true;
}

void UIHandler::Hide()
{
    if (!m_bShown)
        return;
    PostMessageToKernel(new SM::HideUI());
    m_bShown = false;
}

void UIHandler::OrderAttack(std::uint32_t target)
{
    IActor* actor = FindServant(*this);
    if (actor == nullptr)
        return;
    // The id is read after FindServant, which may have cleared it.
    const std::uint32_t id = IGameUser::ms_pInstance->GetServant();
    Sequence::IActor* ai = ControlledAI(id);
    const Framework::Creature::Servant::Stock* row = ai != nullptr ? RowOf(actor) : nullptr;
    if (row == nullptr)
        return;
    // A call or stop command may have left the AI on table 1000 or 1002, so the row's own pattern
    // is put back before the event that names the target.
    UsePattern(*ai, row->wPattern);
    Sequence::Director::SendEvent::Send(Sequence::COMPULSION_UNDERATTACK, Clock::ServerTime(), id, target);
}

void UIHandler::CallServant(std::uint32_t type)
{
    auto* rows = Framework::Creature::Servant::IFlyweight::IContainer::ms_pInstance;
    // The range is checked before the cast to 16 bits: 65537 would otherwise become 1 and call a
    // different servant.
    if (type > 0xFFFF || rows == nullptr || rows->Find(static_cast<std::uint16_t>(type)) == nullptr) {
        Platform::DebugOutput("!!select invalid monster!!");
        return;
    }
    Platform::DebugOutput(Util::Format(" call %u monster.", type).c_str());
    const Packet::WirePosition place = PlayerPlace();
    // The 8 payload bytes are the type at 16, x at 18, y at 20 and the direction at 22, which
    // makes 24 in all. Without a player actor the last three are 0 and the request is still sent.
    // It goes through Begin and Send directly, so no wait is asked or blocked.
    Network::PacketBuffer* request = Request::Begin(SERVANTPACKETS::CQ_Call, 8);
    Network::PutU16(*request, Request::kPayloadAt, static_cast<std::uint16_t>(type));
    Network::PutU16(*request, Request::kPayloadAt + 2, place.wX);
    Network::PutU16(*request, Request::kPayloadAt + 4, place.wY);
    Network::PutU16(*request, Request::kPayloadAt + 6, place.wDirection);
    Request::Send(request);
}

// A bare 16-byte header, sent without a wait. Neither the player's servant id nor the window is
// touched here.
void UIHandler::Dismiss() { Request::Send(Request::Begin(SERVANTPACKETS::CQ_Dismiss, 0)); }

void UIHandler::SetCommand(std::uint32_t command)
{
    IActor* actor = FindServant(*this);
    if (actor == nullptr)
        return;
    IGameUser* user = IGameUser::ms_pInstance;
    const std::uint32_t id = user->GetServant();
    Sequence::IActor* ai = ControlledAI(id);
    if (ai == nullptr)
        return;
    // Every command that gets this far ends a target pick still open, and only the attack command
    // starts a new one. A command stopped by the checks above leaves the pick as it was.
    user->SetServantTargeting(false);
    switch (command) {
    case IServant::kAttack:
        user->SetServantTargeting(true);
        return;
    // Goes back to the pattern named in the servant's row and keeps the end time of the current
    // action; without a row neither is changed.
    case IServant::kFree: {
        const Framework::Creature::Servant::Stock* row = RowOf(actor);
        if (row == nullptr)
            return;
        UsePattern(*ai, row->wPattern);
        SetActivity(*ai, CurrentUntil(*ai));
        break;
    }
    case IServant::kCall: {
        // The table is swapped only if the rest rule is missing or its action is not 1; a pattern
        // that already answers that way stays in use. The activity is set in both cases, with an
        // end time of 0.
        const Sequence::Actor::IPattern::Task* rule = Rule(*ai, kRestRule);
        if (rule == nullptr || rule->action != 1)
            UsePattern(*ai, kCallPattern);
        SetActivity(*ai, 0);
        break;
    }
    case IServant::kStop: {
        // The stop event is sent before the pattern is looked at, so it goes out whether or not
        // the table changes. The servant is both sender and target.
        Sequence::Director::SendEvent::Send(Sequence::COMPULSION_STOP, 0, id, id);
        const Sequence::Actor::IPattern::Task* rule = Rule(*ai, kRestRule);
        // Both the next mood and the action must match for the current table to stay; if either
        // differs, table 1002 is set.
        if (rule == nullptr || rule->nextMood != kStoppedMood || rule->action != kStoppedAction)
            UsePattern(*ai, kStopPattern);
        return;
    }
    case IServant::kDismiss:
        Dismiss();
        return;
    default:
        return;
    }
    // Only the free and call commands break out of the switch to get here; the others return, so
    // that a stop, for example, is not followed by a follow event.
    Sequence::Director::SendEvent::Send(Sequence::MASTER_FOLLOW_RANGE, 0, id, id);
}

void UIHandler::SelectCommand(std::uint32_t command) { PostMessageToKernel(new SM::SelectCommand(command)); }

// Each step down to the state record may be missing, and a null is carried through to the one
// check at the end. Both values then keep what the caller put in them, so they should be set
// beforehand.
void UIHandler::GetHitPoints(float& current, float& maximum)
{
    IActor* actor = FindServant(*this);
    Framework::ModelCenter::Model2::Actor::IActorInfo* info = actor != nullptr ? actor->GetInfo() : nullptr;
    Framework::ICreature* creature = info != nullptr ? info->GetLogicCreature() : nullptr;
    auto* states = creature != nullptr ? creature->GetArticleOf<Framework::Article::IState::IManager>() : nullptr;
    Framework::Article::IState* state = states != nullptr ? states->GetState(Clock::ServerTime()) : nullptr;
    const Framework::Article::StateRecord* record = state != nullptr ? state->GetRecord() : nullptr;
    if (record == nullptr)
        return;
    current = record->fHP;
    maximum = record->fMaxHP;
}

// The name is always overwritten: an actor whose creature is not a servant, or has no row, also
// gives "NoName".
void UIHandler::GetName(std::string& name)
{
    IActor* actor = FindServant(*this);
    const Framework::Creature::Servant::Stock* row = actor != nullptr ? RowOf(actor) : nullptr;
    name = row != nullptr ? std::string(row->szName.c_str()) : std::string("NoName");
}

std::uint16_t UIHandler::GetPortraitIndex()
{
    IActor* actor = FindServant(*this);
    // ServantOf is used instead of RowOf, so a creature that is not a servant gives the default
    // portrait without a log line.
    const Framework::Creature::IServant* servant = actor != nullptr ? ServantOf(actor) : nullptr;
    const Framework::Creature::Servant::Stock* row = servant != nullptr && servant->GetRow() != nullptr ? servant->GetRow()->Get() : nullptr;
    // The row's value at sheet row 155 is the portrait's index.
    return row != nullptr ? row->wValue155 : IServant::kNoPortrait;
}

} // namespace Framework::GameHandler::Servant
