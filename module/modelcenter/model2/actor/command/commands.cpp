/*
 * Carries out the commands whose work is more than one controller call: timing, skill stages, the
 * store pose and waits. Spans are measured on the server clock from execution, so time spent in
 * the queue does not shorten them.
 */
#include "module/modelcenter/model2/actor/command/commands.h"

#include "module/modelcenter/model2/actor/servertime.h"

namespace Framework::ModelCenter::Model2::Actor::Command {

TimedBase::TimedBase(IActionController& controller, const Record& record, std::uint32_t endAt)
    : Recorded(controller, record)
{
    // The offsets of the timed types all leave room for the four bytes of the end time.
    const std::int32_t span = TimeAhead(Packet::GetU32(record.byData + endAt), record.GetTime());
    // A record from 1000 to 1800 gives 800 ms; an end before the time gives 0.
    m_dwSpan = span > 0 ? static_cast<std::uint32_t>(span) : 0;
}

void TimedBase::Start() { m_dwStart = ServerNow(); }

// The unsigned difference stays right when the clock wraps past its 32-bit limit.
bool TimedBase::IsRunning() const { return ServerNow() - m_dwStart <= m_dwSpan; }

void Skill::Execute()
{
    if (GetStage() == kCasting)
        m_Controller.SkillCast(m_Record);
    else
        m_Controller.SkillAction(m_Record);
}

bool Skill::OnDollEvent(std::uint32_t kind)
{
    if (kind != 0)
        return false;
    // True ends the command, so an acting skill finishes here.
    if (GetStage() != kCasting)
        return true;
    return m_Controller.SkillCastNext(m_Record);
}

bool OpenMarket::OnDollEvent(std::uint32_t kind)
{
    if (kind == 0)
        m_Controller.OpenMarket(m_Record, true);
    // The pose is replayed, but the store stays open.
    return false;
}

void MoveDestination::Execute()
{
    // The start time is taken now, not when the command was built.
    m_Controller.MoveDestination(m_Walk.from, m_Walk.to, m_Walk.style, m_Walk.flagA, m_Walk.speed, ServerNow(), m_Walk.flagB,
                                 m_Walk.flagC);
}

Wait::Wait(std::uint32_t end) : m_dwFrom(ServerNow()), m_dwEnd(end) {}

// Both sides count from construction, so a wait from 1000 to 1300 ends at 1300, even across a
// clock wrap.
bool Wait::IsRunning() const { return ServerNow() - m_dwFrom < m_dwEnd - m_dwFrom; }

} // namespace Framework::ModelCenter::Model2::Actor::Command
