#pragma once
// The kinematics of the linked bodies: the skeleton animation of a body whose category the action
// table knows, and the fixed body of one it does not.

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/animate.h"
#include "module/dollstage/doll/linked.h"

namespace Framework::DollStage::Doll::Linked::Kinematic {

// Plays the animations the description names for the keys on the body's own skeleton.
class CKinematic final : public IKinematic {
public:
    // The description (given back to its factory at the end; null: every key is unknown).
    explicit CKinematic(IAnimDesc* description);
    ~CKinematic() override;
    CKinematic(const CKinematic&) = delete;
    CKinematic& operator=(const CKinematic&) = delete;

    // With an animation for the key, the blend speed becomes its action entry's factor and the
    // animation is posed at the time without blending in; otherwise the skeleton goes back to its
    // bind pose.
    void PlayAnimation(const TDoll::AnimationKey& key, float time) override;
    void PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed) override;
    void UpdateAnimation(float time, float weight) override;
    bool GetBoneMatrix(std::uint32_t boneId, Platform::Matrix& out) override;
    bool GetBoneMatrixDirect(std::uint32_t boneId, Platform::Matrix& out) override;
    const BoneMatrixMap* GetBoneMap() const override { return &m_Animate.GetBoneMatrices(); }
    bool IsFixed() const override { return false; }

    // The skeleton's player, to give it its skeleton.
    CAnimateSystem& GetAnimateSystem() { return m_Animate; }
    float GetSpeed() const { return m_fSpeed; }

private:
    float m_fSpeed = 1.0f;
    CAnimateSystem m_Animate;
    IAnimDesc* m_pDescription;
};

// A body without a skeleton of its own: nothing moves and no bone is found.
class CNoKinematic final : public IKinematic {
public:
    void PlayAnimation(const TDoll::AnimationKey&, float) override {}
    void PlayAnimationScaled(const TDoll::AnimationKey&, float, float) override {}
    void UpdateAnimation(float, float) override {}
    bool GetBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    bool GetBoneMatrixDirect(std::uint32_t, Platform::Matrix&) override { return false; }
    const BoneMatrixMap* GetBoneMap() const override { return nullptr; }
    bool IsFixed() const override { return true; }
};

} // namespace Framework::DollStage::Doll::Linked::Kinematic
