/*
 * Turns action records into lists of commands for an actor's queue. Build picks by record type and
 * appends in playing order: first a helper step that closes a gap in place or time, then the
 * command that plays the record. Nothing is played here; the commands keep a reference to the
 * controller, which must outlive them. The lists passed in are only appended to, so earlier
 * entries stay. Building a MOVE for another actor also changes that actor's logic object, because
 * the prediction runs through its action.
 */
#include "module/modelcenter/model2/actor/command/builder.h"

#include <algorithm>
#include <memory>

#include "module/modelcenter/model2/actor/command/commands.h"
#include "module/modelcenter/model2/actor/decodedaction.h"
#include "module/modelcenter/model2/actor/iactioncontroller.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/icreature.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor::Builder {

namespace {

using Packet::ActionRecord;
using Packet::ActionType;

// The world units a catch-up walk covers per ms (kCatchUpSpeed / 1000).
constexpr float kUnitsPerMs = 0.01f;
// The time a catch-up of STAND and MOVE may take.
constexpr std::uint32_t kCatchUpTime = 1000;
// The time a catch-up of ATTACK may take.
constexpr std::uint32_t kAttackCatchUpTime = 300;

// Walks or jumps from `from` to where `record` puts the actor before the deadline (server time).
void CatchUp(ICommand::List& out, IActionController& controller, const Platform::Vector2& from, const ActionRecord& record,
             std::uint32_t deadline)
{
    const RecordPlace target = PlaceOf(record);
    const float distance = Platform::Vec2Length(target.position - from);
    // Small gaps are left as they are, so the actor doesn't shuffle about before each action.
    if (distance < CBuilder::kCatchUpDistance)
        return;
    const std::int32_t left = TimeAhead(deadline, ServerNow());
    // The reach is how far the walk gets in the time left: 600 ms give 6 units, so a gap of 4 is
    // walked and a gap of 8 is jumped. A gap equal to the reach is jumped too.
    const float reach = left > 0 ? static_cast<float>(left) * kUnitsPerMs : 0.0f;
    // A deadline already passed gives no time to walk, so the actor is placed at once, facing as
    // the record says.
    if (left <= 0 || distance >= reach || reach < 0.000001f) {
        out.push_back(std::make_unique<Command::Position>(controller, target.position, target.direction));
        return;
    }
    // The record's argument becomes the walk's style.
    out.push_back(std::make_unique<Command::MoveDestination>(
        controller, Command::MoveDestination::Walk{from, target.position, record.GetArgument(), 1, CBuilder::kCatchUpSpeed, 1, 0}));
}

// Holds back a hit reaction whose record lies ahead: a Wait until the record's time, at most
// kHitWait.
void HitWait(ICommand::List& out, const ActionRecord& record)
{
    // The difference is signed: a record that is due or late gives zero or less and adds no Wait.
    // One 120 ms ahead waits 120 ms, one 500 ms ahead only 300.
    const std::int32_t ahead = TimeAhead(record.GetTime(), ServerNow());
    if (ahead > 0)
        out.push_back(std::make_unique<Command::Wait>(ServerNow() + std::min<std::uint32_t>(static_cast<std::uint32_t>(ahead), CBuilder::kHitWait)));
}

// The record of another actor's MOVE as it stands now: the record handed to its logic object's
// action, which says where the move has brought it. False when the actor has no action.
bool PredictMove(IActionController& controller, const ActionRecord& record, ActionRecord& predicted)
{
    Framework::ICreature* creature = controller.GetCreature();
    auto* article = creature != nullptr ? creature->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    Framework::Article::IAction* action = article != nullptr ? article->GetAction() : nullptr;
    if (action == nullptr)
        return false;
    // The action must take the record before MoveStep is asked, since the step is worked out from
    // it. The record stays set there afterwards.
    action->SetAction(record);
    const std::uint32_t now = ServerNow();
    predicted = ActionRecord{};
    // The new record starts at the present time and keeps the argument; its position is the one
    // reached by now, not the one where the move began.
    ActionRecord::InitMove(predicted, now, record.GetArgument());
    predicted.SetPosition(action->MoveStep(now));
    // Copies the bytes from the direction up to and including the two at the speed offset, so the
    // predicted move goes on the same way and at the same speed.
    for (std::uint32_t at = ActionRecord::kMoveDirectionAt; at < ActionRecord::kMoveSpeedAt + 2; ++at)
        predicted.byData[at] = record.byData[at];
    return true;
}

template <typename Command>
void Append(ICommand::List& out, IActionController& controller, const ActionRecord& record)
{
    out.push_back(std::make_unique<Command>(controller, record));
}

} // namespace

ICommand::List& CBuilder::Build(ICommand::List& out, IActionController& controller, const Platform::Vector2& position,
                                const ActionRecord& record)
{
    // The local player gets no catch-up and plays its own MOVE unpredicted.
    const bool catchUp = !controller.IsLocalUser();
    switch (record.GetType()) {
    case ActionType::STAND:
        // The deadline counts from the record's time, so delay eats into it: a STAND handled 400
        // ms late leaves 600 ms, a reach of 6 units.
        if (catchUp)
            CatchUp(out, controller, position, record, record.GetTime() + kCatchUpTime);
        Append<Command::Stand>(out, controller, record);
        break;
    case ActionType::MOVE:
        if (!catchUp) {
            Append<Command::MoveDirection>(out, controller, record);
            break;
        }
        // When no prediction can be made, the MOVE adds no command at all.
        if (ActionRecord predicted; PredictMove(controller, record, predicted)) {
            // The catch-up and the move must both use the predicted record, so that the move
            // begins where the catch-up ends. The deadline runs from now, giving a reach of about
            // 10 units.
            CatchUp(out, controller, position, predicted, ServerNow() + kCatchUpTime);
            Append<Command::MoveDirection>(out, controller, predicted);
        }
        break;
    case ActionType::ATTACK:
        // The short limit gives a reach of about 3 units; from farther away the actor jumps, so
        // the attack isn't held up by a long walk.
        if (catchUp)
            CatchUp(out, controller, position, record, ServerNow() + kAttackCatchUpTime);
        Append<Command::Attack>(out, controller, record);
        break;
    case ActionType::DEFEAT:
        // The wait has to be appended before the reaction, as it holds back what follows it in the
        // list. The same goes for the other hit reactions below.
        HitWait(out, record);
        Append<Command::Defeat>(out, controller, record);
        break;
    case ActionType::DEAD:
        HitWait(out, record);
        Append<Command::Dead>(out, controller, record);
        break;
    case ActionType::BLOCKING:
        HitWait(out, record);
        Append<Command::Blocking>(out, controller, record);
        break;
    case ActionType::BLOCKED:
        HitWait(out, record);
        Append<Command::Blocked>(out, controller, record);
        break;
    case ActionType::GUARDING:
        HitWait(out, record);
        Append<Command::Guard>(out, controller, record);
        break;
    case ActionType::LEAVE: Append<Command::Leave>(out, controller, record); break;
    case ActionType::SKILL: Append<Command::Skill>(out, controller, record); break;
    case ActionType::REVIVE: Append<Command::Revive>(out, controller, record); break;
    case ActionType::MOTION: Append<Command::MotionCommand>(out, controller, record); break;
    case ActionType::OPENMARKET: Append<Command::OpenMarket>(out, controller, record); break;
    case ActionType::CLOSEMARKET: Append<Command::CloseMarket>(out, controller, record); break;
    // An unknown type leaves the list unchanged.
    default: break;
    }
    return out;
}

ICommand::List& CBuilder::BuildWithPosition(ICommand::List& out, IActionController& controller, const Platform::Vector2& position,
                                            const ActionRecord& record)
{
    // The closing Position uses the place of the record as given, even where Build played a
    // predicted one. It is appended even when Build added nothing.
    Build(out, controller, position, record);
    const RecordPlace place = PlaceOf(record);
    out.push_back(std::make_unique<Command::Position>(controller, place.position, place.direction));
    return out;
}

ICommand::List& CBuilder::BuildMoveDestination(ICommand::List& out, IActionController& controller, const Platform::Vector2& from,
                                               const Platform::Vector2& to, std::uint32_t style, std::uint8_t flagA, float speed,
                                               std::uint8_t flagB, std::uint8_t flagC)
{
    out.push_back(std::make_unique<Command::MoveDestination>(controller, Command::MoveDestination::Walk{from, to, style, flagA, speed, flagB, flagC}));
    return out;
}

} // namespace Framework::ModelCenter::Model2::Actor::Builder
