/*
 * Plays one animation at a time as a number of loops and reports the phases passed to an observer.
 * Execute turns a command into a key, a loop length and a repetition count, and Advance spends the
 * frame's time on them. An animation runs while the loops done differ from the repetitions, so
 * equal counts stand for idle, stopped and finished alike. Start writes the whole state before it
 * tells the observer.
 */
#include "module/dollstage/doll/human/director.h"

#include <cmath>

namespace Framework::DollStage::Doll::Human::Anim {

CHumanDirector::CHumanDirector(ITransform* transform) : m_pTransform(transform) {}

bool CHumanDirector::IsEmpty() const { return !(m_fPeriod >= kEpsilon); }

float CHumanDirector::GetPhase() const { return IsEmpty() ? (m_dwRepetitionsDone == m_dwRepetitions ? 1.0f : 0.0f) : m_fElapsed / m_fPeriod; }

void CHumanDirector::Start(const TDoll::AnimationKey& key, std::uint32_t repetitions, float length)
{
    m_Key = key;
    m_dwRepetitions = repetitions;
    m_fLoopLength = m_fPeriod = length;
    m_dwRepetitionsDone = 0;
    m_fElapsed = 0.0f;
    if (m_pObserver != nullptr)
        m_pObserver->OnAnimationStarted(m_Key, 0.0f);
}

float CHumanDirector::StrideOf(const TDoll::AnimationKey& key) const
{
    if (m_pTransform == nullptr)
        return 0.0f;
    ITransform::MoveExtents extents{};
    m_pTransform->GetMoveExtents(extents, key);
    return std::hypot(extents[2] - extents[0], extents[3] - extents[1]);
}

bool CHumanDirector::Execute(const TDoll::ICommand& command)
{
    switch (command.GetType()) {
    case TDoll::kStopAnimation:
        // Equal counts halt the clock without a call to OnAnimationEnded; the elapsed time is left
        // as it was.
        m_dwRepetitionsDone = m_dwRepetitions;
        return true;
    case TDoll::kAnimation: {
        const auto& play = static_cast<const TDoll::CAnimationCmd&>(command);
        m_dwSerial = play.serial;
        Start(play.key, 1, play.seconds);
        return true;
    }
    case TDoll::kMoveAnimation: {
        const auto& move = static_cast<const TDoll::CMoveAnimationCmd&>(command);
        m_dwSerial = move.serial;
        const float stride = StrideOf(move.key);
        const float loop = move.speed < kEpsilon || stride < kEpsilon ? kStillLoop : stride / move.speed;
        if (move.key == m_Key && move.flag != 0) {
            // The phase must be read before the period changes: 0.5 s into a 2 s loop is phase
            // 0.25, which is 1 s into a new 4 s loop.
            m_fElapsed = GetPhase() * loop;
            m_fLoopLength = m_fPeriod = loop;
            m_dwRepetitions = kEndless;
            m_dwRepetitionsDone = 0;
            return true;
        }
        Start(move.key, kEndless, loop);
        return true;
    }
    default:
        return false;
    }
}

void CHumanDirector::Advance(float seconds)
{
    // A NaN would fail the comparisons below and spin an endless animation through its loops
    // within one call.
    if (std::isnan(seconds))
        seconds = 0.0f;
    for (;;) {
        if (m_dwRepetitionsDone == m_dwRepetitions) {
            const float phase = GetPhase();
            if (m_pObserver != nullptr)
                m_pObserver->OnAnimationAdvanced(phase, phase, seconds);
            return;
        }
        const bool empty = IsEmpty();
        if (!empty && m_fElapsed + seconds < m_fLoopLength) {
            const float from = GetPhase();
            m_fElapsed += seconds;
            if (m_pObserver != nullptr)
                m_pObserver->OnAnimationAdvanced(from, GetPhase(), seconds);
            return;
        }
        // The loop ends inside this step; a loop too short to divide by ends at once, and so
        // does its animation.
        const float rest = m_fLoopLength - m_fElapsed;
        const float from = empty ? 0.0f : GetPhase();
        m_fElapsed = m_fLoopLength;
        if (m_pObserver != nullptr)
            m_pObserver->OnAnimationAdvanced(from, 1.0f, rest);
        ++m_dwRepetitionsDone;
        float remaining = seconds - rest;
        if (empty) {
            m_dwRepetitionsDone = m_dwRepetitions;
        } else if (remaining > m_fPeriod) {
            // Whole loops passed over are counted without being reported.
            const float whole = std::trunc(remaining / m_fPeriod);
            // With a 1 s loop at 0.75 s and a step of 2.5 s, the report above covers 0.25 s, two
            // of the remaining 2.25 s are skipped here, and the next pass reports phase 0 to 0.25.
            const std::uint32_t left = m_dwRepetitions - m_dwRepetitionsDone;
            // The comparison caps the count at the loops left and keeps the cast in range.
            const std::uint32_t count = whole >= static_cast<float>(left) ? left : static_cast<std::uint32_t>(whole);
            m_dwRepetitionsDone += count;
            remaining -= static_cast<float>(count) * m_fPeriod;
        }
        if (m_dwRepetitionsDone >= m_dwRepetitions) {
            m_dwRepetitionsDone = m_dwRepetitions;
            // Returning right after the call leaves an animation that the observer starts here
            // untouched; surplus time is dropped.
            if (m_pObserver != nullptr)
                m_pObserver->OnAnimationEnded();
            return;
        }
        m_fElapsed = 0.0f;
        seconds = remaining;
    }
}

} // namespace Framework::DollStage::Doll::Human::Anim
