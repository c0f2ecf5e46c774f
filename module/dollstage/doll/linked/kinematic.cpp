/*
 * Plays a body's skeleton animations by looking up each key in the action description and passing
 * the file found to the animation player. The blend speed picked when an animation starts stays in
 * force for the later updates.
 */
#include "module/dollstage/doll/linked/kinematic.h"

#include <algorithm>

namespace Framework::DollStage::Doll::Linked::Kinematic {

CKinematic::CKinematic(IAnimDesc* description) : m_pDescription(description) {}

CKinematic::~CKinematic()
{
    IAnimDesc::IFactory* descriptions = IAnimDesc::IFactory::ms_pInstance;
    if (m_pDescription != nullptr && descriptions != nullptr)
        descriptions->GiveBack(m_pDescription);
}

void CKinematic::PlayAnimation(const TDoll::AnimationKey& key, float time)
{
    const AnimRecord* record = m_pDescription != nullptr ? m_pDescription->Find(key) : nullptr;
    if (record == nullptr) {
        m_Animate.Stop();
        return;
    }
    const std::string file = record->file;
    if (const IAnimDesc::Entry* entry = m_pDescription->FindEntry(key))
        m_fSpeed = entry->fValue6;
    m_Animate.SetAnimation(file);
    m_Animate.Update(time, 0.0f);
}

void CKinematic::PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed)
{
    // PlayAnimation may overwrite the speed with the action entry's factor, so the caller's speed
    // is set after it.
    PlayAnimation(key, time);
    m_fSpeed = speed;
}

void CKinematic::UpdateAnimation(float time, float weight)
{
    // The blend step is capped at 1: speed 2 with weight 0.75 gives 1, speed 0.5 with weight 0.5
    // gives 0.25.
    m_Animate.Update(time, std::min(1.0f, m_fSpeed * weight));
}

bool CKinematic::GetBoneMatrix(std::uint32_t boneId, Platform::Matrix& out) { return m_Animate.GetBoneMatrix(boneId, out); }

bool CKinematic::GetBoneMatrixDirect(std::uint32_t boneId, Platform::Matrix& out)
{
    const BoneMatrixMap& matrices = m_Animate.GetBoneMatrices();
    // A bone without a matrix yields identity and still counts as found.
    const auto found = matrices.find(boneId);
    out = found != matrices.end() ? found->second : Platform::MatrixIdentity();
    return true;
}

} // namespace Framework::DollStage::Doll::Linked::Kinematic
