#pragma once
// The root-motion player of a human doll's transform: the move track of the animation that plays,
// sampled by phase, turned to the doll's facing and scaled by its size, and its height track.

#include <array>
#include <string>

#include "module/dollstage/doll/animate.h"
#include "module/resmanager/resource/units/bone.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Doll::Human::Transfrom {

// The move track of a root motion: (x, z) by phase, in the animation's own space.
using CAnimMove = KeyTrack<Math::Vector2>;
// The height track of a root motion: the height by phase.
using CAnimJump = KeyTrack<float>;

class CMovement {
public:
    using BoneAnimation = Framework::ResManager::Resource::Units::BoneAnimation;

    // Plays the constant track: one key over [0, 10] at (0, 0).
    CMovement() = default;
    // Gives the animation back.
    ~CMovement();
    CMovement(const CMovement&) = delete;
    CMovement& operator=(const CMovement&) = delete;

    void SetScale(float scale) { m_fScale = scale; }
    float GetScale() const { return m_fScale; }

    // Plays the move track of the bone animation of the file name: loads it when the name differs
    // from the current one (giving the old one back; an empty name loads none). Without the
    // animation, or with one whose move track has no keys, the constant track plays. The height
    // track is taken along in the same way.
    void SetAnimation(const std::string& fileName);
    // Gives the animation back and plays the constant track.
    void Reset();

    // The animation played, or null.
    const BoneAnimation* GetAnimation() const { return m_pAnimation; }
    // The move track's value at the phase.
    Math::Vector2 Sample(float phase) const { return m_Moves.Sample(phase); }
    // The height track taken with the move track.
    const CAnimJump& GetJumps() const { return m_Jumps; }
    // The displacement from phase a to phase b, turned from the animation's own space to the
    // facing and scaled: its length |move(b) - move(a)| x scale, its yaw that of the move plus that
    // of the facing.
    Math::Vector2 Displacement(float a, float b, const Math::Vector2& facing) const;
    // The distance between the first and the last point of the root motion, unscaled; 0 without an
    // animation.
    float GetStride() const;

    // The root-motion block of the animation, its last four values first, each times the scale; all
    // zero without an animation.
    static std::array<float, 8> ExtentsOf(const BoneAnimation* animation, float scale);

private:
    float m_fScale = 1.0f;
    std::string m_strFileName;
    BoneAnimation* m_pAnimation = nullptr;
    CAnimMove m_Moves;
    CAnimJump m_Jumps;
};

} // namespace Framework::DollStage::Doll::Human::Transfrom
