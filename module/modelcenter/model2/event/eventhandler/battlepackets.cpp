/*
 * Turns one battle or skill-effect packet into messages for the rest of the client. Handle looks
 * the opcode up in a table, checks the packet's length against that row, and passes the row's
 * handler a Result that bundles the packet, one reading of the server clock and the caller's
 * context. The handlers read fields by byte offset, post actions and point updates at once, and
 * usually hold effects and hit traces until the time of the action record, or of the header where
 * the packet has no record. Many end in NotifyAI, whose return value becomes the dispatch answer
 * after the other effects have already been issued.
 */
#include "module/gamehandler/status.h"
#include "module/modelcenter/model2/event/eventhandler/battlepackets.h"

#include <algorithm>
#include <array>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/npcdialog.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/localplayer.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/network/packet.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/sequence/director/provider.h"
#include "share/sequence/iactor.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler::BattlePackets {

namespace {

using Actor::IsLocalPlayer;
using Packet::ActionRecord;
namespace Effect = Model::Message::Effect;
namespace Sequence = Framework::Sequence;

// The death styles that show blood, shown without it while the login flag is 0.
constexpr std::uint8_t kBloodlessDeath = 2;
// The point kind of a battle result's update of the local player's points.
constexpr std::int32_t kBattlePoints = -1;

// One result being applied: the packet, now, and where its messages go.
class Result {
public:
    // The clock is read once here, so each hold and each event of one packet is measured against
    // the same now.
    Result(const PacketView& view, const Context& context) : m_View(view), m_Context(context), m_dwNow(Actor::ServerNow()) {}

    // Each offset passed to these readers must lie below the end that the handler's table row
    // declares, because that row is the length check made before the handler runs.
    std::uint32_t U32(std::uint32_t at) const { return m_View.U32(at); }
    std::uint16_t U16(std::uint32_t at) const { return m_View.U16(at); }
    std::uint8_t U8(std::uint32_t at) const { return m_View.U8(at); }
    ActionRecord Record(std::uint32_t at) const { return m_View.Record(at); }
    std::uint32_t HeaderTime() const { return Network::PacketHeader::GetTime(m_View.GetPacket()); }
    std::uint32_t Now() const { return m_dwNow; }

    // Shows the message not before the time (the hold rule).
    void Held(std::uint32_t time, Framework::System::IMessage* message) const { m_Context.held.HoldUntil(time, m_dwNow, message); }
    // Static, so that helpers without a Result, such as PlayerPoints, can post too. It bypasses
    // the hold rule.
    static void Posted(Framework::System::IMessage* message) { PostMessageToKernel(message); }
    // Posts the actor's new action.
    static void Action(std::uint32_t actor, const ActionRecord& record) { Posted(new Model::Message::Actor::Action(actor, record)); }
    // Whether the hits of the attacker are traced.
    bool Traced(std::uint32_t attacker) const
    {
        return m_Context.traceMode == CNetworkEventHandler::kTraceAll ||
               (m_Context.traceMode == CNetworkEventHandler::kTraceOwn && IsLocalPlayer(attacker));
    }
    // The hit trace of the attacker on the target, held until the time, when traced.
    void Trace(std::uint32_t time, std::uint32_t target, std::uint32_t attacker, std::uint32_t damage, bool hold = true) const
    {
        // Leaves before anything is allocated, so an untraced hit creates no message that would
        // need an owner.
        if (!Traced(attacker))
            return;
        auto* trace = new CMonsterHitmanMsg(target, attacker, damage);
        if (hold)
            Held(time, trace);
        else
            Posted(trace);
    }

private:
    // References only: a Result is valid just for the handler call inside Handle and must not be
    // kept beyond it.
    const PacketView& m_View;
    const Context& m_Context;
    std::uint32_t m_dwNow;
};

// Tells the target's AI actor what happened: false when the AI's tree is missing or lists the
// target without an AI actor; a target that the AI does not know is told nothing.
bool NotifyAI(std::uint32_t target, std::int32_t type, std::uint32_t time, std::uint32_t source)
{
    auto* trees = Sequence::IActor::ITree::IContainer::ms_pInstance;
    Sequence::IActor::ITree* known = trees != nullptr ? trees->GetKnown() : nullptr;
    if (known == nullptr)
        return false;
    // Find compares against an entry, so a temporary one carrying only the key stands in for the
    // target.
    Sequence::ActorEntry probe;
    probe.m_Key = target;
    const auto* entry = known->Find(&probe);
    // An unknown target counts as success, unlike a missing tree, so the dispatch answer stays
    // true.
    if (entry == nullptr)
        return true;
    if (entry->m_pData->m_Value == nullptr)
        return false;
    Sequence::Director::SendEvent::Send(type, time, target, source);
    return true;
}

// The local player's knock-down record, moved back to where the player stands when its cell
// cannot be entered.
ActionRecord RepairPosition(ActionRecord record)
{
    // Positions on the wire are finer than map cells: the shift by 7 divides by 128, so an x of
    // 300 falls in cell 2, which spans 256 to 383.
    const Packet::WirePosition at = record.GetPosition();
    Framework::Collision::IMap* map = Framework::Collision::IMap::ms_pInstance;
    const IGameUser* user = IGameUser::ms_pInstance;
    IActor* player = user != nullptr ? user->GetActor() : nullptr;
    // Without a map or a player there is nothing to test or to fall back on, and the record goes
    // back unchanged.
    if (map == nullptr || player == nullptr || map->IsMovableCell({at.wX >> 7, at.wY >> 7}))
        return record;
    const Platform::Vector2 position = player->GetPosition();
    // Facing is replaced along with the place, since both are encoded together from the player's
    // current state.
    record.SetPosition(Packet::EncodePosition(position.x, position.y, Math::YawFromDirection(player->GetDirection())));
    return record;
}

// Callers pass the new value and its maximum, not a difference; death passes 0 and 0.
void PlayerPoints(std::uint32_t value, std::uint32_t maximum)
{
    Result::Posted(new CUpdateUserPCPointMsg(value, maximum, kBattlePoints));
}

void MonsterPoints(std::uint32_t target, std::uint32_t value, std::uint32_t maximum)
{
    Result::Posted(new CUpdateMonsterPointMsg(target, value, maximum));
}

// This packet has no action record, so the effect is timed by the header and the AI event by now.
// The AI hears of a miss as BLOCKED, the same event that Guard sends.
bool Miss(const Result& r)
{
    const std::uint32_t attacker = r.U32(20);
    const std::uint32_t target = r.U32(24);
    r.Held(r.HeaderTime(), new Effect::Miss(target));
    return NotifyAI(target, Sequence::BLOCKED, r.Now(), attacker);
}

// The target blocked the blow: the steps that both blocking results share.
bool Blocking(const Result& r, bool withAttacker)
{
    const std::uint32_t attacker = r.U32(20);
    const std::uint32_t target = r.U32(24);
    // The target's record starts at byte 29, right behind the style byte at 28. The attacker's
    // record, if there is one, starts at 48, which is why the two blocking rows end at 67 and 48.
    const ActionRecord record = r.Record(29);
    const std::uint32_t time = record.GetTime();
    r.Held(time, new Effect::SkillCancel(target));
    // The action is posted without a hold, while the effects around it wait for the record's time.
    Result::Action(target, record);
    r.Held(time, new Effect::Blocking(target, r.U8(28)));
    if (IsLocalPlayer(target))
        CNetworkEventHandler::SendSkillCancelNotice(time);
    CNetworkEventHandler::ApplyActorRule(target, record);
    // Bytes from 48 on are guaranteed only by the longer row, so this read must stay behind the
    // flag.
    if (withAttacker) {
        const ActionRecord attack = r.Record(48);
        Result::Action(attacker, attack);
        CNetworkEventHandler::ApplyActorRule(attacker, attack);
        // A block does no damage, so the trace carries 0. It waits for the target's time, not for
        // that of the attacker's own record.
        r.Trace(time, target, attacker, 0);
    }
    return NotifyAI(target, Sequence::BLOCKING, time, attacker);
}

bool BlockingWithAttacker(const Result& r) { return Blocking(r, true); }

bool BlockingAlone(const Result& r) { return Blocking(r, false); }

// Same layout as BlockingAlone, but the record at 29 belongs to the attacker: the target only
// shows the effect, and the attacker gets the action and the rule. No AI event is sent, so the
// answer is always true.
bool BlockedAttacker(const Result& r)
{
    const std::uint32_t attacker = r.U32(20);
    const std::uint32_t target = r.U32(24);
    const ActionRecord record = r.Record(29);
    r.Held(record.GetTime(), new Effect::Blocking(target, r.U8(28)));
    Result::Action(attacker, record);
    CNetworkEventHandler::ApplyActorRule(attacker, record);
    r.Trace(record.GetTime(), target, attacker, 0);
    return true;
}

// A slide brings no action record, so no action is posted and no actor rule applied; the header
// time governs the effect and the trace.
bool Slide(const Result& r)
{
    const std::uint32_t attacker = r.U32(20);
    const std::uint32_t target = r.U32(24);
    const std::uint32_t damage = r.U32(28);
    const std::uint32_t value = r.U32(32);
    const std::uint32_t maximum = r.U32(36);
    auto* slide = new Effect::Slide(target);
    slide->m_byDirection = r.U8(46);
    slide->m_byValue = r.U8(48);
    slide->m_dwDamage = damage;
    // The packet stores these two in the order B, A: byte 40 is B and byte 41 is A.
    slide->m_byStyleA = r.U8(41);
    slide->m_byStyleB = r.U8(40);
    r.Held(r.HeaderTime(), slide);
    if (IsLocalPlayer(target)) {
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->PrintConsole(
                Util::Format("SlidePacket : %d %d", static_cast<std::int32_t>(value), static_cast<std::int32_t>(maximum)));
        // With zero damage the points in the packet are ignored and the windows keep what they
        // show.
        if (damage != 0)
            PlayerPoints(value, maximum);
    } else if (damage != 0) {
        MonsterPoints(target, value, maximum);
        r.Trace(r.HeaderTime(), target, attacker, damage);
    }
    return NotifyAI(target, Sequence::SLIDE, r.Now(), attacker);
}

// A knock-down: `at` is where the styles begin, `hold` whether its effects wait for their time.
bool KnockDown(const Result& r, std::uint32_t recordAt, bool hold)
{
    // Serves two layouts that agree up to byte 39. The result has its styles at 40 and 41 and its
    // record at 42; the notice has one style at 44 and its record at 45. The hold flag therefore
    // picks the offsets as well as the timing.
    const std::uint32_t attacker = r.U32(20);
    const std::uint32_t target = r.U32(24);
    const std::uint32_t damage = r.U32(28);
    const ActionRecord record = r.Record(recordAt);
    const std::uint32_t time = record.GetTime();
    // Sends an effect down the held or the immediate path, so that the steps below are written
    // once for both packets.
    const auto show = [&r, hold, time](Framework::System::IMessage* message) {
        if (hold)
            r.Held(time, message);
        else
            Result::Posted(message);
    };
    show(new Effect::SkillCancel(target));
    Result::Action(target, record);
    auto* defeat = new Effect::Defeat(target);
    // The notice carries one style; the result two.
    defeat->m_byFirstStyle = hold ? r.U8(40) : r.U8(44);
    defeat->m_bySecondStyle = hold ? r.U8(41) : 0;
    defeat->m_dwDamage = damage;
    show(defeat);
    const bool local = IsLocalPlayer(target);
    // Kept apart from the record because only the actor rule gets the repaired position; the
    // action posted above carries the position the server sent.
    ActionRecord applied = record;
    if (!local && damage != 0) {
        MonsterPoints(target, r.U32(32), r.U32(36));
        r.Trace(time, target, attacker, damage, hold);
    }
    if (local) {
        if (damage != 0)
            PlayerPoints(r.U32(32), r.U32(36));
        // Only the local player is repaired; other actors keep the server's position even if its
        // cell is blocked.
        applied = RepairPosition(record);
        CNetworkEventHandler::SendSkillCancelNotice(time);
    }
    CNetworkEventHandler::ApplyActorRule(target, applied);
    return NotifyAI(target, Sequence::DEFEAT, time, attacker);
}

bool KnockDownResult(const Result& r) { return KnockDown(r, 42, true); }

bool KnockDownNotice(const Result& r) { return KnockDown(r, 45, false); }

bool Death(const Result& r)
{
    // The killer is read at 16, whereas the other handlers that name an attacker find it at 20.
    const std::uint32_t killer = r.U32(16);
    const std::uint32_t target = r.U32(24);
    const std::uint32_t damage = r.U32(28);
    // The bytes read at 41, 43 and 49 to 51 lie beyond this record's start at 33; the damage at 28
    // and the value at 32 precede it.
    const ActionRecord record = r.Record(33);
    const std::uint32_t time = record.GetTime();
    r.Held(time, new Effect::SkillCancel(target));
    Result::Action(target, record);
    auto* dead = new Effect::Dead(target);
    dead->m_byDirection = r.U8(41);
    dead->m_dwActionTime = time;
    dead->m_byArgument = r.U8(43);
    dead->m_byValue = r.U8(32);
    dead->m_dwDamage = damage;
    dead->m_byValueA = r.U8(49);
    dead->m_byValueB = r.U8(50);
    std::uint8_t style = r.U8(51);
    const Model::IConnect* connect = Model::IConnect::ms_pInstance;
    // Styles 3, 4 and 5 become 2 when the flag is 0, and a missing connection counts as 0. Style 4
    // is then shown as 2, while 1 or 6 passes unchanged.
    if (style >= 3 && style <= 5 && (connect == nullptr || connect->GetLoginFlag() == 0))
        style = kBloodlessDeath;
    dead->m_byDeathStyle = style;
    r.Held(time, dead);
    auto* status = Framework::GameHandler::IStatus::IUIHandler::ms_pInstance;
    if (IsLocalPlayer(target)) {
        CNetworkEventHandler::SendSkillCancelNotice(time);
        // The packet carries no remaining points, so a death sets both value and maximum to 0.
        PlayerPoints(0, 0);
        Result::Posted(new CUserPCDeadMsg(target));
        if (status != nullptr)
            status->ClearMyStatus();
        if (auto* dialog = Framework::GameHandler::INPCDialog::IUIHandler::ms_pInstance)
            dialog->CloseDialog();
    }
    CNetworkEventHandler::ApplyActorRule(target, record);
    // Other actors are cleared after the actor rule, the local player before it. The trace is sent
    // even for zero damage, unlike in KnockDown and Slide.
    if (!IsLocalPlayer(target)) {
        MonsterPoints(target, 0, 0);
        r.Trace(time, target, killer, damage);
        if (status != nullptr)
            status->ClearCreatureStatus(target);
    }
    // Told even when the target has no AI actor.
    Sequence::Director::SendEvent::Send(Sequence::DEAD, time, target, target);
    // True whatever the AI's tree holds, because the event was sent directly and not through
    // NotifyAI. Its source is the dead target itself, not the killer.
    return true;
}

bool Guard(const Result& r)
{
    const std::uint32_t attacker = r.U32(20);
    const std::uint32_t target = r.U32(24);
    const std::uint32_t damage = r.U32(28);
    const ActionRecord record = r.Record(41);
    const std::uint32_t time = record.GetTime();
    r.Held(time, new Effect::SkillCancel(target));
    Result::Action(target, record);
    auto* guard = new Effect::Guard(target);
    guard->m_byStyle = r.U8(40);
    guard->m_dwDamage = damage;
    r.Held(time, guard);
    const bool local = IsLocalPlayer(target);
    // The local player's points are refreshed even when the damage is 0; other actors' points
    // below only when it is not.
    if (local) {
        CNetworkEventHandler::SendSkillCancelNotice(time);
        PlayerPoints(r.U32(32), r.U32(36));
    }
    CNetworkEventHandler::ApplyActorRule(target, record);
    if (!local && damage != 0)
        MonsterPoints(target, r.U32(32), r.U32(36));
    return NotifyAI(target, Sequence::BLOCKED, time, attacker);
}

// A plain hit has no action record and no AI event: it shows a Defeat effect with both styles
// fixed at 3. The points lie at 36 and 40, not at 32 and 36 as in the other results.
bool Hit(const Result& r)
{
    const std::uint32_t target = r.U32(24);
    const std::uint32_t damage = r.U32(28);
    auto* defeat = new Effect::Defeat(target);
    defeat->m_byFirstStyle = 3;
    defeat->m_bySecondStyle = 3;
    defeat->m_dwDamage = damage;
    r.Held(r.HeaderTime(), defeat);
    if (!IsLocalPlayer(target) && damage != 0)
        MonsterPoints(target, r.U32(36), r.U32(40));
    return true;
}

// The skill effect of a notice, placed at the wire position or on the target.
bool SkillEffect(const Result& r, bool placed)
{
    auto* notice = new CNotifySkillEffect();
    notice->m_wEffect = r.U16(16);
    notice->m_wSkill = r.U16(18);
    notice->m_dwStart = r.U32(20);
    notice->m_dwEnd = r.U32(24);
    // A zero effect or skill id marks nothing to show. The message is still owned here, so it is
    // deleted, and the packet counts as handled.
    if (notice->m_wEffect == 0 || notice->m_wSkill == 0) {
        delete notice;
        return true;
    }
    Util::NullLog(Util::Format("============= NotifySkillEffect [ EID: %d / SID: %d / STIME: %d / ETIME: %d\n", notice->m_wEffect,
                               notice->m_wSkill, static_cast<std::int32_t>(notice->m_dwStart),
                               static_cast<std::int32_t>(notice->m_dwEnd)));
    if (placed) {
        // The placed form packs two 16-bit coordinates and a direction byte into 28 to 32, ending
        // at 33; the target form has a 32-bit id at 28, ending at 32.
        const Packet::Position at = Packet::DecodePosition(Packet::WirePosition{r.U16(28), r.U16(30), r.U8(32)});
        Framework::Collision::IFacade* ground = Framework::Collision::IFacade::GetInstance();
        const Platform::Vector2 facing = Math::DirectionFromYaw(at.fDirection);
        notice->m_fPosition[0] = at.fX;
        // The height goes into the middle slot and the wire's second coordinate into the last.
        // Without collision data the height is 0.
        notice->m_fPosition[1] = ground != nullptr ? ground->GetHeight({at.fX, at.fY}) : 0.0f;
        notice->m_fPosition[2] = at.fY;
        notice->m_fDirection[0] = facing.x;
        notice->m_fDirection[1] = facing.y;
    } else {
        notice->m_dwTarget = r.U32(28);
    }
    // Posted at once: the start and end times travel inside the message instead of delaying it.
    Result::Posted(notice);
    return true;
}

bool PlacedSkillEffect(const Result& r) { return SkillEffect(r, true); }

bool TargetSkillEffect(const Result& r) { return SkillEffect(r, false); }

// Each handler with the byte after the last field it reads.
struct Entry {
    std::uint32_t opcode;
    // Miss last reads four bytes at 24, so its end is 28. A handler that starts reading further
    // needs a larger end here.
    std::uint32_t end;
    bool (*handle)(const Result&);
};

// The search takes the first match, so each opcode may appear only once.
constexpr std::array kHandlers{
    Entry{0x06000001, 28, Miss},
    Entry{0x06000002, 67, BlockingWithAttacker},
    Entry{0x06000003, 49, Slide},
    Entry{0x06000004, 63, KnockDownResult},
    Entry{0x06000005, 52, Death},
    Entry{0x06000006, 60, Guard},
    Entry{0x06000007, 44, Hit},
    Entry{0x06000008, 48, BlockingAlone},
    Entry{0x06000009, 48, BlockedAttacker},
    Entry{0x06000100, 66, KnockDownNotice},
    Entry{0x06030006, 33, PlacedSkillEffect},
    Entry{0x06030007, 32, TargetSkillEffect},
};

} // namespace

bool Handle(const CReceivePacketMsg& message, const Context& context, bool& answer)
{
    const auto entry = std::find_if(kHandlers.begin(), kHandlers.end(),
                                    [&message](const Entry& handler) { return handler.opcode == message.m_dwOpcode; });
    // The answer is left untouched for a foreign opcode; the caller may use it only when Handle
    // returns true.
    if (entry == kHandlers.end())
        return false;
    // Set before the length check, so a malformed packet is answered with true.
    answer = true;
    if (const PacketView view(message, entry->end); view)
        answer = entry->handle(Result(view, context));
    return true;
}

} // namespace Framework::ModelCenter::Model2::Event::EventHandler::BattlePackets
