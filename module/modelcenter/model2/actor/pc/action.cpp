/*
 * Turns action records into what the actor's doll shows. Operations such as Stand, Attack and Dead
 * describe their play as a kind, value, time and placing rule and hand it to PlayRecord, which
 * runs the common sequence; skills, walking and leaving run similar sequences of their own. Fixed
 * times and effect events come from the action table through FindRow, with a fallback time when a
 * row is missing. The plays use the shared Body's info, doll and state unchecked, so these must be
 * set first. m_Effects outlives a single play, which is how a new action can stop the effect of an
 * earlier one.
 */
#include "module/modelcenter/model2/actor/pc/action.h"

#include <cmath>

#include "module/dollstage/message/dollmsg.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/decodedaction.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/pc/effectplayer.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/icreature.h"
#include "share/packet/position.h"
#include "share/packet/truncate.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

namespace {

using Packet::ActionRecord;

// The animation kinds of the action types.
constexpr std::uint32_t kStandKind = 1;
constexpr std::uint32_t kMoveKind = 2;
constexpr std::uint32_t kSkillKind = 10;
constexpr std::uint32_t kMotionKind = 15;
// A casting skill's motion values are raised by this.
constexpr std::uint32_t kCastMotion = 10000;
// The sound event of a split body and the model event of a test skill.
constexpr std::int32_t kSplitSoundEvent = 7;
constexpr std::int32_t kTestSkillEvent = 20;
// The event kind of action effects.
constexpr std::int32_t kActionEffectEvent = 25;

// The seconds from the record's time to the end time at `at`; 0 for an end before the time.
template <std::uint32_t At>
float SpanSeconds(const ActionRecord& record)
{
    // The span is kept signed so that an end already passed comes out negative and is clamped,
    // rather than becoming a huge time. A span of 1500 gives 1.5.
    const std::int32_t span = TimeAhead(record.U32<At>(), record.GetTime());
    return span > 0 ? static_cast<float>(span) * 0.001f : 0.0f;
}

// A length field (world units × 128) at `at`.
template <std::uint32_t At>
float Distance(const ActionRecord& record)
{
    // A stored 320 gives 2.5 units; the largest value, 65535, gives just under 512.
    return static_cast<float>(record.U16<At>()) / 128.0f;
}


// The skill stage of a SKILL record.
std::uint32_t StageOf(const ActionRecord& record) { return record.U32<ActionRecord::kSkillStageAt>(); }

} // namespace

Framework::ICreature* Action::GetCreature() { return m_Body.info != nullptr ? m_Body.info->GetLogicCreature() : nullptr; }

bool Action::IsLocalUser() const { return m_Body.info != nullptr && IsLocalPlayer(m_Body.info->GetId()); }

// The creature, its action article or the article's current action may each be absent. The record
// is then dropped silently and the rest of the play still runs.
void Action::SetLogicAction(const Record& record)
{
    Framework::ICreature* creature = GetCreature();
    auto* article = creature != nullptr ? creature->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    if (article != nullptr && article->GetAction() != nullptr)
        article->GetAction()->SetAction(record);
}

// The lookup has two steps: the kind and type of the doll's category select a table entry, then
// style, kind and value select the row inside it. Callers must handle null, which stands for a
// missing table, doll, category or row.
const Framework::Article::Action::IFlyweight::Action* Action::FindRow(const TDoll::AnimationKey& key) const
{
    using Framework::Article::Action::IFlyweight;
    IFlyweight::IContainer* table = IFlyweight::IContainer::GetInstance();
    if (table == nullptr || m_Body.doll == nullptr)
        return nullptr;
    const DollCategory& category = m_Body.doll->GetCategory();
    const IFlyweight* row = table->Find({static_cast<std::int32_t>(category.kind), category.type});
    // The style is narrowed to one byte below, so a larger one has to be refused here: 256 would
    // otherwise become 0 and match the row of another style.
    if (row == nullptr || key.style > 0xFF)
        return nullptr;
    return row->Find({static_cast<std::uint8_t>(key.style), static_cast<std::int32_t>(key.kind), key.value});
}

// The result is in seconds, as are the two market times, while the dead and motion durations are
// in milliseconds.
float Action::GetStandTime(std::uint8_t style, std::uint8_t flag)
{
    const auto* row = FindRow({style, kStandKind, flag});
    return row != nullptr ? row->fValue6 : 1.0f;
}

// Dead divides this by 1000 again for the controller, so without a row the death animation gets 4
// seconds.
std::uint32_t Action::GetDeadDuration(std::uint8_t style)
{
    const auto* row = FindRow({style, static_cast<std::uint32_t>(Packet::ActionType::DEAD), 0});
    return row != nullptr ? Milliseconds(row->fValue6) : 4000;
}

std::uint32_t Action::GetMotionDuration(std::uint32_t value, std::uint8_t style)
{
    const auto* row = FindRow({style, kMotionKind, value});
    return row != nullptr ? Milliseconds(row->fValue6) : 1000;
}

float Action::GetOpenMarketTime()
{
    const auto* row = FindRow({0, static_cast<std::uint32_t>(Packet::ActionType::OPENMARKET), 0});
    return row != nullptr ? row->fValue6 : 1.0f;
}

float Action::GetCloseMarketTime()
{
    const auto* row = FindRow({0, static_cast<std::uint32_t>(Packet::ActionType::CLOSEMARKET), 0});
    return row != nullptr ? row->fValue6 : 1.0f;
}

// Stops and forgets the effects whose duration has not run out yet. An entry whose time is over,
// or whose duration is 0, is not stopped and stays in the map.
void Action::StopRunningEffects()
{
    const std::uint32_t now = ServerNow();
    for (auto held = m_Effects.begin(); held != m_Effects.end();) {
        // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps: a start
        // of 4294967000 and a now of 200 give 496 ms.
        if (now - held->second.start < held->second.duration) {
            if (IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance)
                handler->Stop(m_Body.GetId(), held->second.id);
            // The entry goes even when there is no handler to stop the effect. Continuing from the
            // iterator that erase returns keeps the loop valid.
            held = m_Effects.erase(held);
        } else {
            ++held;
        }
    }
}

void Action::StartEffect(std::uint32_t event, std::uint32_t duration)
{
    if (event == 0)
        return;
    const std::uint32_t now = ServerNow();
    // An entry found here was left by StopRunningEffects because its time was over. It keeps its
    // effect id and gets new times, and no event is fired.
    if (auto held = m_Effects.find(event); held != m_Effects.end()) {
        held->second.start = now;
        held->second.duration = duration;
        return;
    }
    const std::uint32_t id = PlayEventEffect(kActionEffectEvent, static_cast<std::uint32_t>(m_Body.GetKind()), 1, event, m_Body.GetId());
    m_Effects[event] = {id, now, duration};
}

// Stopping must come before starting, because a newly started effect counts as running and would
// be stopped at once. When the key has no row, earlier effects are still stopped and nothing new
// starts.
void Action::RestartEffects(const TDoll::AnimationKey& key)
{
    StopRunningEffects();
    if (const auto* row = FindRow(key))
        StartEffect(static_cast<std::uint32_t>(row->nValue13), static_cast<std::uint32_t>(row->nValue14));
}

void Action::PlayRecord(const Record& record, const Play& play)
{
    SetLogicAction(record);
    m_Body.info->RefreshDoll(m_Body.doll.get());
    const RecordPlace placed = PlaceOf(record);
    const TDoll::AnimationKey key{record.GetArgument(), play.kind, play.value};
    if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController()) {
        // With NotLocal the local player's doll keeps its own position, so a record does not pull
        // it back; the animation below plays in either case.
        if (play.placing == Placing::Always || (play.placing == Placing::NotLocal && !IsLocalUser()))
            controller->SetPosition(placed.position, placed.direction, play.placement);
        controller->MoveDirection(key, placed.direction, play.seconds, play.count, play.distance);
    }
    // The sound depends on the kind alone, so it plays even when the doll has no controller.
    if (play.kind == static_cast<std::uint32_t>(Packet::ActionType::ATTACK))
        m_Body.info->PlayAttackSound();
    RestartEffects(key);
}

// Unlike PlayRecord, this places the local player's doll too. It leaves the logic action, the
// refresh and the effects to the caller, which must do the first two before and RestartEffects
// after.
void Action::PlaySkillMotion(const Record& record, const TDoll::AnimationKey& key, float seconds)
{
    const RecordPlace placed = PlaceOf(record);
    if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController()) {
        controller->SetPosition(placed.position, placed.direction, 0.0f);
        controller->MoveDirection(key, placed.direction, seconds, 0, 0.0f);
    }
}

// Dead, Leave and SplitBody switch picking off, and this switches it on again. The local player,
// monsters and servants are left as they are.
void Action::MakePickable()
{
    if (!IsLocalUser() && m_Body.GetKind() == AT_PC)
        m_Body.doll->SetIntersectable(true);
}

// The decoded action already carries its position, key and times, so no table row is read. The
// doll's looks and the held effects are not touched. A start of 5000 and an end of 6500 play for
// 1.5 seconds.
void Action::PlayDecoded(const DecodedAction& action)
{
    SetLogicAction(action.record);
    if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController()) {
        controller->SetPosition(action.position, action.direction, m_Body.state->GetPlacementValue());
        controller->MoveDirection(action.key, action.direction, static_cast<float>(action.end - action.start) * 0.001f, action.count,
                                  action.value);
    }
}

void Action::Stand(const Record& record)
{
    MakePickable();
    PlayRecord(record, {kStandKind, 0, GetStandTime(record.GetArgument(), 0), Placing::NotLocal, m_Body.state->GetPlacementValue(), 0, 0.0f});
}

void Action::Attack(const Record& record)
{
    PlayRecord(record, {static_cast<std::uint32_t>(Packet::ActionType::ATTACK), record.U8<ActionRecord::kAttackStepAt>(),
                        SpanSeconds<ActionRecord::kAttackEndAt>(record), Placing::Always, 0.0f, 3, Distance<ActionRecord::kAttackDistanceAt>(record)});
}

void Action::Defeat(const Record& record)
{
    PlayRecord(record, {static_cast<std::uint32_t>(Packet::ActionType::DEFEAT), record.U8<ActionRecord::kPushKindAt>(),
                        SpanSeconds<ActionRecord::kDefeatEndAt>(record), Placing::NotLocal, 0.0f, 1,
                        Distance<ActionRecord::kDefeatDistanceAt>(record)});
}

void Action::Dead(const Record& record)
{
    // Picking goes off before the play, and the split check comes last, once the death record is
    // the logic action and its animation has been started.
    m_Body.doll->SetIntersectable(false);
    const std::uint8_t style = record.GetArgument();
    PlayRecord(record, {static_cast<std::uint32_t>(Packet::ActionType::DEAD), 0, static_cast<float>(GetDeadDuration(style)) / 1000.0f,
                        Placing::NotLocal, 0.0f, 0, 0.0f});
    CheckSplit(record);
}

void Action::PlayPushed(const Record& record, Packet::ActionType type)
{
    PlayRecord(record, {static_cast<std::uint32_t>(type), record.U8<ActionRecord::kPushKindAt>(), SpanSeconds<ActionRecord::kPushEndAt>(record),
                        Placing::NotLocal, 0.0f, 1, Distance<ActionRecord::kPushDistanceAt>(record)});
}

void Action::Guard(const Record& record) { PlayPushed(record, Packet::ActionType::GUARDING); }

void Action::Blocking(const Record& record) { PlayPushed(record, Packet::ActionType::BLOCKING); }

void Action::Blocked(const Record& record) { PlayPushed(record, Packet::ActionType::BLOCKED); }

void Action::Revive(const Record& record)
{
    PlayRecord(record, {static_cast<std::uint32_t>(Packet::ActionType::REVIVE), 0, SpanSeconds<ActionRecord::kTimedEndAt>(record),
                        Placing::Always, 0.0f, 0, 0.0f});
}

void Action::Motion(const Record& record)
{
    const TestSkill& test = m_Body.testSkill;
    // A test action of 0 means no test skill is set, and the record's own motion byte is played.
    if (test.action == 0) {
        const std::uint32_t value = record.U8<ActionRecord::kMotionAt>();
        PlayRecord(record, {kMotionKind, value, static_cast<float>(GetMotionDuration(value, record.GetArgument())) / 1000.0f,
                            Placing::Always, 0.0f, 0, 0.0f});
        return;
    }
    SetLogicAction(record);
    m_Body.info->RefreshDoll(m_Body.doll.get());
    // Any test style other than 1 selects the raised motion: action 12 with style 2 gives 10012,
    // with style 1 it stays 12.
    const std::uint32_t value = test.action + (test.style != 1 ? kCastMotion : 0);
    const TDoll::AnimationKey key{record.GetArgument(), kSkillKind, value};
    PlaySkillMotion(record, key, static_cast<float>(GetMotionDuration(value, record.GetArgument())) / 1000.0f);
    // The event addresses the doll by its doll id, not by the actor id that the action effects
    // use.
    if (CEventEffect* events = CEventEffect::ms_pInstance)
        events->FireEvent({kTestSkillEvent, test.effect, 0, 0, m_Body.doll->GetDollId()});
    RestartEffects(key);
}

void Action::OpenMarket(const Record& record, bool replay)
{
    MakePickable();
    // The replay flag changes the animation value, and with it the row that supplies the effect.
    // The time is read from the row of value 0 in both cases.
    PlayRecord(record, {static_cast<std::uint32_t>(Packet::ActionType::OPENMARKET), replay ? 1u : 0u, GetOpenMarketTime(), Placing::NotLocal,
                        m_Body.state->GetPlacementValue(), 0, 0.0f});
}

void Action::CloseMarket(const Record& record)
{
    MakePickable();
    PlayRecord(record, {static_cast<std::uint32_t>(Packet::ActionType::CLOSEMARKET), 0, GetCloseMarketTime(), Placing::NotLocal,
                        m_Body.state->GetPlacementValue(), 0, 0.0f});
}

// Moves the doll along a heading with no target and no end time. It never sets the position, so
// the doll goes on from where it stands.
void Action::MoveDirection(const Record& record)
{
    SetLogicAction(record);
    m_Body.info->RefreshDoll(m_Body.doll.get());
    // Only a byte of exactly 1 selects value 1; any other value gives 0.
    const TDoll::AnimationKey key{record.GetArgument(), kMoveKind, record.U8<ActionRecord::kMoveRunningAt>() == 1 ? 1u : 0u};
    const Platform::Vector2 travel = Math::DirectionFromYaw(Packet::DecodeDirection(record.U8<ActionRecord::kMoveDirectionAt>()));
    if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController())
        controller->MoveAlong(key, Distance<ActionRecord::kMoveSpeedAt>(record), travel, 1);
    RestartEffects(key);
}

void Action::MoveDestination(const Platform::Vector2& from, const Platform::Vector2& to, std::uint32_t style, std::uint8_t flagA,
                             float speed, std::uint32_t now, std::uint8_t flagB, std::uint8_t flagC)
{
    const Platform::Vector2 way = to - from;
    // When start and target coincide there is no direction to normalize, and dividing by a zero
    // length must be avoided, so the actor keeps its present facing.
    const Platform::Vector2 direction = Platform::Vec2Length(way) <= 0.000001f ? m_Body.state->GetDirection() : Platform::Vec2Normalize(way);
    // A move to a point has no incoming record, so one is built for the logic object. The start
    // point goes only into this record; the doll walks to the target from its current place.
    SetLogicAction(Queue::MakeMove(now, from, direction, static_cast<std::uint8_t>(style), flagA != 0 ? 1 : 0, speed));
    m_Body.info->RefreshDoll(m_Body.doll.get());
    const TDoll::AnimationKey key{style, kMoveKind, flagA != 0 ? 1u : 0u};
    if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController())
        controller->MoveTo(key, speed, to, 1, flagB, flagC);
    RestartEffects(key);
}

void Action::Leave(const Record& record)
{
    m_Body.doll->SetIntersectable(false);
    m_Body.doll->SetActiveCollision(false);
    SetLogicAction(record);
    m_Body.info->RefreshDoll(m_Body.doll.get());
    // The remaining time is measured from the present server time, not from the record's, so a
    // record handled late gets a shorter effect. An end that has passed gives 1000 ms.
    const std::int32_t left = TimeAhead(record.U32<ActionRecord::kTimedEndAt>(), ServerNow());
    Post(new CDeathEffectMsg(m_Body.GetId(), left > 0 ? static_cast<std::uint32_t>(left) : 1000));
}

void Action::CheckSplit(const Record& record)
{
    const int kind = m_Body.GetKind();
    const std::uint8_t deathStyle = record.U8<ActionRecord::kDeadStyleAt>();
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    // The connection is tested for null before its login flag is read, so the order of these
    // conditions matters. Death styles 0 to 2 leave the body whole.
    if (m_Body.info->GetClassValue() == 3 || kind == AT_SERVANT || kind == AT_PC || connect == nullptr || connect->GetLoginFlag() == 0 ||
        deathStyle <= 2)
        return;
    SplitBody(PlaceOf(record).direction, record.GetArgument(), record.GetTime(), record.U32<ActionRecord::kDeadValueAt>(), record.U8<ActionRecord::kDeadSplitAAt>(),
              record.U8<ActionRecord::kDeadSplitBAt>(), deathStyle);
    // Styles up to 2 have returned above, so the unsigned subtraction cannot wrap: style 3 gives 0
    // and style 5 gives 2.
    PlayEventEffect(kSplitSoundEvent, static_cast<std::uint32_t>(m_Body.info->GetSoundClass()), deathStyle - 3u, 0, m_Body.GetId());
}

// The second and third arguments, style and time, are ignored. Picking is switched off here as
// well because the split can be requested without going through Dead.
void Action::SplitBody(const Platform::Vector2& direction, std::uint32_t, std::uint32_t, std::uint32_t value, std::uint8_t a, std::uint8_t b,
                       std::uint8_t kind)
{
    m_Body.doll->SetIntersectable(false);
    m_Body.info->SplitBody(direction, value, a, b, kind, m_Body.doll.get());
}

// Moves the doll at once and leaves the logic action, animation and effects alone.
void Action::Place(const Platform::Vector2& position, const Platform::Vector2& direction)
{
    if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController())
        controller->SetPosition(position, direction, 0.0f);
}

void Action::SkillAction(const Record& record)
{
    SetLogicAction(record);
    m_Body.info->RefreshDoll(m_Body.doll.get());
    // These defaults hold when the facade or the stage timing is missing: one second, motion 0,
    // and 255 as the mark for no style of its own.
    std::uint32_t duration = 1000;
    std::uint8_t style = 255;
    std::uint32_t motion = 0;
    if (Framework::Article::ISkill::IUseFacade* facade = Framework::Article::ISkill::IUseFacade::GetInstance()) {
        if (const auto* timing = facade->GetStageTiming(record)) {
            duration = timing->dwTimeTick;
            style = timing->byActionStyle;
            motion = timing->dwActionIndex;
        }
    }
    // A style of 255, from the default or from the timing itself, falls back to the style in the
    // record.
    if (style == 255)
        style = record.GetArgument();
    // Stage 1 uses the raised motion range: motion 25 becomes 10025 there and stays 25 in other
    // stages.
    const std::uint32_t value = motion + (StageOf(record) == 1 ? kCastMotion : 0);
    // The skill's own effect goes through the effect player and is not entered in m_Effects, so
    // later actions do not stop it through StopRunningEffects. A missing combo part skips only
    // this effect.
    if (SkillPart part; FindActionPart(record.U16<ActionRecord::kSkillIndexAt>(), record.U8<ActionRecord::kSkillComboAt>(), part))
        m_Body.effects->PlaySkillEffect(part.a, part.b, part.c, 1);
    const TDoll::AnimationKey key{style, kSkillKind, value};
    PlaySkillMotion(record, key, static_cast<float>(duration) * 0.001f);
    RestartEffects(key);
}

bool Action::PlayCast(const Record& record, bool second)
{
    SkillPart part;
    // The part is looked up before anything changes, so a false result leaves the logic action,
    // doll and effects untouched.
    if (!FindCastPart(record.U16<ActionRecord::kSkillIndexAt>(), second, part))
        return false;
    SetLogicAction(record);
    m_Body.info->RefreshDoll(m_Body.doll.get());
    m_Body.effects->PlaySkillEffect(part.a, part.b, part.c, second ? 0 : 1);
    const TDoll::AnimationKey key{record.GetArgument(), kSkillKind, part.motion + (StageOf(record) == 1 ? kCastMotion : 0)};
    PlaySkillMotion(record, key, static_cast<float>(part.time) * 0.001f);
    RestartEffects(key);
    return true;
}

void Action::SkillCast(const Record& record) { PlayCast(record, false); }

// The result is inverted: true means the second cast part was not found and nothing was played.
bool Action::SkillCastNext(const Record& record) { return !PlayCast(record, true); }

} // namespace Framework::ModelCenter::Model2::Actor::PC
