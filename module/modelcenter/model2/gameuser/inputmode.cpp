/*
 * Translates mouse, drop, console and key messages into numbered provider commands, according to
 * the current mode. A click or drop passes Clickable, is copied into m_Pick, and is then
 * dispatched by button and pick kind; the provider reads the same m_Pick through the pointer given
 * in Enter, so the copy must precede Run. Keys arrive separately through the shortcut object,
 * which has the current target written into m_Pick where a key acts on an actor. A false answer
 * passes the message on, so the order in which commands are tried decides what one click does.
 */
#include "module/modelcenter/model2/gameuser/inputmode.h"

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/target.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"

namespace Framework::ModelCenter::Model2::GameUser::EventHandler {

namespace {

using Commands = Command::Provider;

Framework::UI::IWindow::IHandler* WindowHandler() { return Framework::UI::IWindow::IHandler::ms_pInstance; }

ICommandFilter* ModeWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// The pick record of a stage mouse message as the pick data reads it.
void CopyPick(PickData& pick, std::int32_t kind, std::uint32_t picked, const MouseRecord& mouse)
{
    pick.kind = kind;
    pick.picked = picked;
    // The picked point is three-dimensional and its height is dropped: {12, 3, 40} becomes the
    // ground point {12, 40}.
    pick.point = {mouse.pickPoint[0], mouse.pickPoint[2]};
    pick.control = (mouse.modifiers & MouseRecord::kCtrl) != 0 ? 1 : 0;
    pick.shift = (mouse.modifiers & MouseRecord::kShift) != 0 ? 1 : 0;
}

} // namespace

PickMode::PickMode(CGameUser* player, IUserDirector* director)
    : m_pCommands(std::make_unique<Command::Provider>()), m_pPlayer(player), m_pDirector(director)
{
}

PickMode::~PickMode() = default;

void PickMode::Enter()
{
    if (!m_pCommands->IsBound())
        m_pCommands->Bind(m_pPlayer, m_pDirector, &m_Pick);
    if (WindowHandler() != nullptr)
        WindowHandler()->AddShortcut(m_pShortcut.get());
}

void PickMode::Leave()
{
    m_pCommands->Unbind();
    if (WindowHandler() != nullptr)
        WindowHandler()->RemoveShortcut(m_pShortcut.get());
}

void PickMode::UseQuickSlot(std::uint32_t slot)
{
    if (m_pShortcut != nullptr)
        m_pShortcut->OnSlot(slot);
}

void PickMode::PickCurrentTarget()
{
    // The point keeps the last click's value, since the actor commands find their actor by id.
    m_Pick.kind = PickData::kActor;
    m_Pick.picked = Framework::GameHandler::LocalTargetId();
    m_Pick.control = 0;
    m_Pick.shift = 0;
}

bool PickMode::ActOnActor()
{
    IActor* actor = IActor::IRepository::FindRegistered(m_Pick.picked);
    // The player, servant and monster cases below answer true whatever Run says, so without the
    // CanRun test a click would be swallowed while a question is open.
    if (actor == nullptr || !m_pCommands->CanRun())
        return false;
    switch (actor->GetKind()) {
    case AT_PC:
        // A selling player is visited and nothing else happens; kSelect is the fallback, and as it
        // always answers false the case returns a fixed true.
        if (!Run(Commands::kVisitStore))
            Run(Commands::kSelect);
        return true;
    case AT_SERVANT:
        Run(Commands::kSelect);
        return true;
    case AT_MONSTER:
        // With actor 7 as target, a click on monster 9 only selects it; a further click attacks
        // once 9 has become the target.
        if (!Run(Commands::kServantTarget))
            Run(Framework::GameHandler::LocalTargetId() == m_Pick.picked ? Commands::kAttack : Commands::kSelectOnly);
        return true;
    case AT_NPC:
        return Run(Commands::kTalk);
    case AT_ITEM:
    case AT_MONEY:
        return Run(Commands::kPickUp);
    default:
        return false;
    }
}

// The walk is tried only when servant targeting did not use the click.
bool PickMode::ActOnGround() { return Run(Commands::kServantTarget) || Run(Commands::kWalk); }

bool PickMode::PressOnGround()
{
    // The two answers are kept in variables because joining the calls directly with || would skip
    // the drop after a refresh.
    const bool refreshed = Run(Commands::kHeldSkill);
    const bool dropped = Run(Commands::kDropItem);
    return refreshed || dropped;
}

bool PickMode::Clickable(std::uint32_t target) const
{
    return m_pPlayer != nullptr && target != m_pPlayer->GetId() && !m_pPlayer->IsDead() && InPlay();
}

bool PickMode::TakeClick(const CMouseEventMsg& click)
{
    if (!Clickable(click.GetTarget()))
        return false;
    CopyPick(m_Pick, click.m_Mouse.pickKind, click.m_Mouse.pickId, click.m_Mouse);
    return true;
}

bool PickMode::TakeDrop(const CDragNDropMsg& drop)
{
    // Only a drag that began on the game scene (no window owns it) acts in the world; the dragged
    // thing is what the press picked, the point and flags are those of the drop.
    if (drop.GetOwner() != 0 || !Clickable(drop.GetTarget()))
        return false;
    CopyPick(m_Pick, drop.m_Press.pickKind, drop.m_Press.source, drop.m_Mouse);
    return true;
}

Active::Active(CGameUser* player, IUserDirector* director) : PickMode(player, director)
{
    m_pShortcut = std::make_unique<Shortcut::Active>(this);
}

Active::~Active() { Leave(); }

// Shift is tested first, so a shifted release attacks toward the point even during servant
// targeting.
bool Active::OnGroundRelease() { return m_Pick.shift != 0 ? Run(Commands::kAttackToward) : ActOnGround(); }

bool Active::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == CDragNDropMsg::kType) {
        const auto& drop = *static_cast<const CDragNDropMsg*>(message);
        if (!TakeDrop(drop) || drop.m_dwDropped != 1)
            return false;
        if (m_Pick.kind == PickData::kActor)
            return ActOnActor();
        return m_Pick.kind == PickData::kGround && OnGroundRelease();
    }
    if (message->GetType() != CMouseEventMsg::kType || !TakeClick(*static_cast<const CMouseEventMsg*>(message)))
        return false;
    const bool onActor = m_Pick.kind == PickData::kActor, onGround = m_Pick.kind == PickData::kGround;
    switch (static_cast<const CMouseEventMsg*>(message)->m_dwKind) {
    case CMouseEventMsgInDS::kLeftDown:
        if (onActor)
            return Run(Commands::kHeldSkill);
        return onGround && PressOnGround();
    case CMouseEventMsgInDS::kLeftUp:
        if (onActor)
            return ActOnActor();
        return onGround && OnGroundRelease();
    case CMouseEventMsgInDS::kRightUp:
        if (onActor) {
            IActor* actor = IActor::IRepository::FindRegistered(m_Pick.picked);
            return actor != nullptr && (actor->GetKind() == AT_PC || actor->GetKind() == AT_MONSTER) && Run(Commands::kCastSkill);
        }
        return onGround && Run(Commands::kCastSkill);
    default:
        return false;
    }
}

Passive::Passive(CGameUser* player, IUserDirector* director) : PickMode(player, director)
{
    m_pShortcut = std::make_unique<Shortcut::Passive>(this);
}

// Leave resolves to Passive's own override here, so the console word goes too; called from the
// base destructor it would be the base version.
Passive::~Passive() { Leave(); }

void Passive::Enter()
{
    PickMode::Enter();
    if (ModeWords() != nullptr)
        ModeWords()->Register(kOpenMarket, 0);
}

void Passive::Leave()
{
    PickMode::Leave();
    if (ModeWords() != nullptr)
        ModeWords()->Unregister(kOpenMarket);
}

bool Passive::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CConsoleCommandMsg::kType:
        if (static_cast<const CConsoleCommandMsg*>(message)->word != kOpenMarket)
            return false;
        // The word brings no pick of its own, so the current target stands in for a clicked actor;
        // an id with no registered actor answers false.
        PickCurrentTarget();
        return Run(Commands::kVisitStore);
    case CDragNDropMsg::kType: {
        const auto& drop = *static_cast<const CDragNDropMsg*>(message);
        // A drag that began on an actor is declined, as the press has already acted on that actor.
        return TakeDrop(drop) && drop.m_dwDropped == 1 && m_Pick.kind == PickData::kGround && ActOnGround();
    }
    case CMouseEventMsg::kType:
        break;
    default:
        return false;
    }
    const auto& click = *static_cast<const CMouseEventMsg*>(message);
    if (!TakeClick(click))
        return false;
    const bool onActor = m_Pick.kind == PickData::kActor, onGround = m_Pick.kind == PickData::kGround;
    switch (click.m_dwKind) {
    case CMouseEventMsgInDS::kLeftDown:
        if (onActor) {
            // Both run: the held skill's refresh, then the act.
            const bool refreshed = Run(Commands::kHeldSkill);
            const bool acted = ActOnActor();
            return refreshed || acted;
        }
        return onGround && PressOnGround();
    case CMouseEventMsgInDS::kLeftUp:
        if (onActor)
            return ActOnActor();
        return onGround && ActOnGround();
    default:
        return false;
    }
}

namespace Shortcut {

bool Keys::OnMessage(Framework::System::IMessage* message)
{
    // Ctrl is only noted, and both its messages answer false so that others can still see them.
    if (message->GetType() == CKeyUpMsg::kType) {
        if (static_cast<const CKeyUpMsg*>(message)->m_dwKey == kControl)
            m_byControl = 0;
        return false;
    }
    if (message->GetType() != CKeyDownMsg::kType)
        return false;
    const std::uint32_t key = static_cast<const CKeyDownMsg*>(message)->m_dwKey;
    if (key == kControl) {
        m_byControl = 1;
        return false;
    }
    if (m_byControl != 0) {
        // While Ctrl is held only codes 49 to 53 count: digit 3 is 51 and gives command 2. F5 to
        // F10 and the grave accent pass on instead of reaching the tests below.
        if (key < kDigit1 || key > kDigit1 + 4)
            return false;
        if (Framework::GameHandler::IServant::IUIHandler::ms_pInstance != nullptr)
            Framework::GameHandler::IServant::IUIHandler::ms_pInstance->SelectCommand(key - kDigit1);
        return true;
    }
    if (key >= kDigit1 && key <= kDigit1 + 5) {
        OnSlot(key - kDigit1);
        return true;
    }
    // Codes 116 to 121 are F5 to F10, so F7, 118, gives slot 2 just as digit 3 does.
    if (key >= kF5 && key <= kF5 + 5) {
        OnSlot(key - kF5);
        return true;
    }
    if (key == kGrave) {
        m_pMode->PickCurrentTarget();
        // The answer is dropped, so the key counts as taken even when there is no actor to act on.
        m_pMode->ActOnActor();
        return true;
    }
    return false;
}

void Keys::SelectSlot(std::uint32_t slot)
{
    if (Framework::GameHandler::IMainToolBar::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IMainToolBar::IUIHandler::ms_pInstance->SelectSlot(slot);
}

void Active::OnSlot(std::uint32_t slot) { SelectSlot(slot); }

void Passive::OnSlot(std::uint32_t slot)
{
    // The cast uses the selected skill on the picked actor, so both the pick and the slot must be
    // set first; while commands do not run, the slot is still selected but nothing is cast.
    m_pMode->PickCurrentTarget();
    SelectSlot(slot);
    m_pMode->Run(Commands::kCastSkill);
}

} // namespace Shortcut

} // namespace Framework::ModelCenter::Model2::GameUser::EventHandler
