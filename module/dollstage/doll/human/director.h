#pragma once
// The human doll's animation director.

#include <cstdint>

#include "module/dollstage/doll/human.h"

namespace Framework::DollStage::Doll::Human::Anim {

class CHumanDirector final : public IAnimDirector {
public:
    // Repetitions of a move animation: endless.
    static constexpr std::uint32_t kEndless = 0xFFFFFFFF;
    // Loop length of a move animation without stride or speed, in seconds.
    static constexpr float kStillLoop = 10.0f;
    // Lengths, strides and speeds below this count as none.
    static constexpr float kEpsilon = 0.000001f;

    // Idle (advances only hold phase 0); the transform (not owned) measures the strides of move
    // animations.
    explicit CHumanDirector(ITransform* transform);

    std::uint32_t GetSerial() const override { return m_dwSerial; }
    void SetObserver(IDirectorObserver* observer) override { m_pObserver = observer; }
    // Stop: the animation holds its phase. Animation {serial, key, length}: one loop of the length
    // from phase 0 (a length below kEpsilon plays as ended at the next advance). Move animation
    // {serial, key, speed, keep}: endless loops of stride / speed seconds (kStillLoop without
    // either); the same key with the keep flag goes on at the same phase untold, anything else
    // starts at phase 0.
    bool Execute(const TDoll::ICommand& command) override;
    // Reports the phases passed: a loop that ends inside the step reports up to 1, whole loops
    // passed over are counted unreported, and the rest of the step is reported in the next loop;
    // after the last loop OnAnimationEnded is told once and the phase holds.
    void Advance(float seconds) override;

    const TDoll::AnimationKey& GetKey() const { return m_Key; }
    // The seconds of one loop.
    float GetLoopLength() const { return m_fLoopLength; }
    std::uint32_t GetRepetitions() const { return m_dwRepetitions; }
    std::uint32_t GetRepetitionsDone() const { return m_dwRepetitionsDone; }
    // The phase of the current loop (for a loop too short to divide by: 0 until it has ended,
    // then 1).
    float GetPhase() const;

private:
    bool IsEmpty() const;
    void Start(const TDoll::AnimationKey& key, std::uint32_t repetitions, float length);
    float StrideOf(const TDoll::AnimationKey& key) const;

    std::uint32_t m_dwSerial = 0xFFFFFFFF;
    TDoll::AnimationKey m_Key;
    std::uint32_t m_dwRepetitions = 0;
    float m_fLoopLength = 1.0f;
    float m_fPeriod = 1.0f;
    std::uint32_t m_dwRepetitionsDone = 0;
    float m_fElapsed = 0.0f;
    IDirectorObserver* m_pObserver = nullptr;
    ITransform* m_pTransform = nullptr;
};

} // namespace Framework::DollStage::Doll::Human::Anim
