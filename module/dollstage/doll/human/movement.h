#pragma once
// The root-motion player of a human doll's transform: the move track of the animation that plays,
// sampled by phase, turned to the doll's facing and scaled by its size.

#include <array>
#include <map>
#include <string>

#include "module/resmanager/resource/units/bone.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Doll::Human::Transfrom {

class CMovement {
public:
    using BoneAnimation = Framework::ResManager::Resource::Units::BoneAnimation;
    using MoveKeys = std::map<float, BoneAnimation::MotionKey<Math::Vector2>>;

    // Plays the constant track: one key over [0, 10] at (0, 0).
    CMovement();
    // Gives the animation back.
    ~CMovement();
    CMovement(const CMovement&) = delete;
    CMovement& operator=(const CMovement&) = delete;

    void SetScale(float scale) { m_fScale = scale; }
    float GetScale() const { return m_fScale; }

    // Plays the move track of the bone animation of the file name: loads it when the name differs
    // from the current one (giving the old one back; an empty name loads none). Without the
    // animation, or with one whose move track has no keys, the constant track plays.
    void SetAnimation(const std::string& fileName);
    // Gives the animation back and plays the constant track.
    void Reset();

    // The animation played, or null.
    const BoneAnimation* GetAnimation() const { return m_pAnimation; }
    // The move track's value at the phase (see SampleMove).
    Math::Vector2 Sample(float phase) const { return SampleMove(*m_pMoves, phase); }
    // The displacement from phase a to phase b, turned from the animation's own space to the
    // facing and scaled: its length |move(b) - move(a)| x scale, its yaw that of the move plus that
    // of the facing.
    Math::Vector2 Displacement(float a, float b, const Math::Vector2& facing) const;
    // The distance between the first and the last point of the root motion, unscaled; 0 without an
    // animation.
    float GetStride() const;

    // The value of a move track at the phase: the first key whose interval [time, next] does not
    // lie wholly below the phase, interpolated by time toward the key after it (the last key, or a
    // next key of the same time, gives its own value); (0, 0) when no key is left.
    static Math::Vector2 SampleMove(const MoveKeys& keys, float phase);
    // The root-motion block of the animation, its last four values first, each times the scale; all
    // zero without an animation.
    static std::array<float, 8> ExtentsOf(const BoneAnimation* animation, float scale);

private:
    float m_fScale = 1.0f;
    std::string m_strFileName;
    BoneAnimation* m_pAnimation = nullptr;
    MoveKeys m_Constant;
    const MoveKeys* m_pMoves = &m_Constant;
};

} // namespace Framework::DollStage::Doll::Human::Transfrom
