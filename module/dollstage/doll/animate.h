#pragma once
// Skeleton animation: key tracks sampled at a phase, and the animate system that poses a skeleton
// from a bone animation, cross-fades from the previous pose when the animation changes and keeps
// the skinning matrix of every bone for the renderer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {
class Bone;
class BoneAnimation;
}

namespace Framework::DollStage::Doll {

// The value a key track gives where it has no key: zero, the identity rotation or matrix.
template <typename Value>
Value NeutralValue()
{
    return Value{};
}
template <>
inline Platform::Quaternion NeutralValue<Platform::Quaternion>()
{
    return Platform::QuaternionIdentity();
}
template <>
inline Platform::Matrix NeutralValue<Platform::Matrix>()
{
    return Platform::MatrixIdentity();
}

// The value a fraction u of the way from a to b: vectors and matrices element by element,
// rotations along the sphere.
float BlendKeys(float a, float b, float u);
Platform::Vector2 BlendKeys(const Platform::Vector2& a, const Platform::Vector2& b, float u);
Platform::Vector3 BlendKeys(const Platform::Vector3& a, const Platform::Vector3& b, float u);
Platform::Quaternion BlendKeys(const Platform::Quaternion& a, const Platform::Quaternion& b, float u);
Platform::Matrix BlendKeys(const Platform::Matrix& a, const Platform::Matrix& b, float u);

// A track of timed keys, each covering an interval of phase from its time to the time of the key
// after it. Sampling at t takes the first key whose interval is not wholly below t and blends from
// it towards the next key by time; the last key gives its own value, and where no key reaches t
// the track gives the neutral value.
template <typename Value>
class KeyTrack {
public:
    // The end of a constant track's one key.
    static constexpr float kConstantEnd = 10.0f;

    // A constant track of the neutral value.
    KeyTrack() { SetConstant(NeutralValue<Value>()); }

    // One key of the value over [0, kConstantEnd].
    void SetConstant(const Value& value)
    {
        m_Reach.assign(1, kConstantEnd);
        m_Times.assign(1, 0.0f);
        m_Values.assign(1, value);
        m_bOrdered = true;
    }

    // The keys of a resource's key map: a map from time to keys with the members fNext (the time
    // of the key after it), fTime and value. A map without keys gives the neutral constant.
    template <typename KeyMap>
    void SetKeys(const KeyMap& keys)
    {
        if (keys.empty()) {
            SetConstant(NeutralValue<Value>());
            return;
        }
        m_Reach.clear();
        m_Times.clear();
        m_Values.clear();
        m_bOrdered = true;
        for (const auto& [start, key] : keys) {
            const float reach = key.fNext > start ? key.fNext : start;
            if (!m_Reach.empty() && !(reach >= m_Reach.back()))
                m_bOrdered = false;
            m_Reach.push_back(reach);
            m_Times.push_back(key.fTime);
            m_Values.push_back(key.value);
        }
    }

    // The value at t.
    Value Sample(float t) const
    {
        const std::size_t count = m_Values.size();
        const std::size_t i = FindKey(t);
        if (i == count)
            return NeutralValue<Value>();
        if (i + 1 == count)
            return m_Values[i];
        const float span = m_Times[i + 1] - m_Times[i];
        if (!(span > 0.0f))  // keys of one time: the first one's value
            return m_Values[i];
        return BlendKeys(m_Values[i], m_Values[i + 1], (t - m_Times[i]) / span);
    }

    std::size_t GetKeyCount() const { return m_Values.size(); }
    const std::vector<Value>& GetValues() const { return m_Values; }

private:
    // The index of the first key that reaches t; the key count when none does.
    std::size_t FindKey(float t) const
    {
        const std::size_t count = m_Reach.size();
        if (m_bOrdered) {
            std::size_t low = 0, high = count;
            while (low < high) {
                const std::size_t middle = (low + high) / 2;
                if (m_Reach[middle] >= t)
                    high = middle;
                else
                    low = middle + 1;
            }
            return low;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (m_Reach[i] >= t)
                return i;
        }
        return count;
    }

    // Per key: the larger of its start and its end (the key reaches t when this is at least t),
    // its time and its value.
    std::vector<float> m_Reach;
    std::vector<float> m_Times;
    std::vector<Value> m_Values;
    // The reaches never fall, so the first key that reaches t can be searched by halving.
    bool m_bOrdered = true;
};

// The skinning matrices of a pose by bone key.
using BoneMatrixMap = std::map<std::uint32_t, Platform::Matrix>;

// Poses one skeleton from one bone animation at a phase from 0 to 1. After a switch to another
// animation (or the same one again) the pose cross-fades from the previous one over 1 / step
// updates. Every bone asks the animation cache before it samples and offers it what it sampled.
class CAnimateSystem {
public:
    using Skeleton = Framework::ResManager::Resource::Units::Bone;
    using Animation = Framework::ResManager::Resource::Units::BoneAnimation;

    // No skeleton, no animation, weight 0.
    CAnimateSystem();
    // Gives both resources back.
    ~CAnimateSystem();
    CAnimateSystem(const CAnimateSystem&) = delete;
    CAnimateSystem& operator=(const CAnimateSystem&) = delete;

    // Gives any skeleton back and loads the named one now; its bones start in their bind pose. A
    // skeleton that cannot be had leaves no bones.
    void LoadSkeleton(const std::string& name);
    // Nothing when the skeleton of the name is loaded already; else LoadSkeleton.
    void SetSkeleton(const std::string& name);
    // The animation of the name (loaded now). The animation already playing only restarts the
    // cross-fade. Bones the animation lacks take their bind values; right after Stop the new
    // animation's phase 0 is posed at once without a cross-fade. An animation that cannot be had
    // puts every bone back to its bind values.
    void SetAnimation(const std::string& name);
    // Poses the skeleton at the phase (at most 1), the cross-fade weight grown by the step: while
    // the weight is below 1 each bone's pose moves that far from its last pose towards the new
    // one. Refills the skinning matrices (inverse bind x world per bone key).
    void Update(float phase, float step);
    // Puts every bone back to its bind values, keeping the last pose on show and in the skinning
    // matrices; gives the animation back; the next SetAnimation poses its phase 0 at once.
    void Stop();
    // Copies the world matrix of the first bone, depth first, whose bone id is the id; false, and
    // the output untouched, when no bone has it.
    bool GetBoneMatrix(std::uint32_t boneId, Platform::Matrix& matrix) const;
    // The skinning matrices of the last pose, by bone key (empty before the first Update or Stop).
    const BoneMatrixMap& GetBoneMatrices() const { return m_BoneMatrices; }

    const Skeleton* GetSkeleton() const { return m_pSkeleton; }
    const Animation* GetAnimation() const { return m_pAnimation; }
    // The cross-fade weight, 0 to 1.
    float GetWeight() const { return m_fWeight; }

private:
    struct Bone;

    void ReleaseSkeleton();
    void ReleaseAnimation();
    void Bind();
    void Unbind();
    void FillMatrixSlots();
    void Pose(float phase, bool blend);

    Skeleton* m_pSkeleton = nullptr;
    Animation* m_pAnimation = nullptr;
    std::uint8_t m_bPoseOnNextSwitch = 0;
    float m_fWeight = 0.0f;
    // The bones depth first (each before its children, roots in the skeleton's order).
    std::vector<Bone> m_Bones;
    BoneMatrixMap m_BoneMatrices;
    // Per bone, its entry of the skinning matrices; empty until the map is filled.
    std::vector<Platform::Matrix*> m_MatrixSlots;
};

} // namespace Framework::DollStage::Doll
