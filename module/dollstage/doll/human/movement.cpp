/*
 * Turns the root motion of an animation into the doll's movement over the ground. SetAnimation
 * loads the animation and hands its keys to the two tracks, and Displacement reads the move track
 * at two phases. The animation is held until the file name changes, Reset runs or the object dies.
 */
#include "module/dollstage/doll/human/movement.h"

#include <cmath>

#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"

namespace Framework::DollStage::Doll::Human::Transfrom {

namespace {

using Framework::ResManager::IResource;

void GiveBackAnimation(IResource* unit)
{
    if (unit == nullptr)
        return;
    if (IResource::IRepository* repository = IResource::IRepository::ms_pInstance)
        repository->Release(unit);
    else
        unit->Release();
}

} // namespace

CMovement::~CMovement() { GiveBackAnimation(m_pAnimation); }

void CMovement::SetAnimation(const std::string& fileName)
{
    // The name is stored even when the load fails, so a missing file is not asked for again until
    // another name or Reset comes between.
    if (fileName != m_strFileName) {
        GiveBackAnimation(m_pAnimation);
        m_pAnimation = nullptr;
        m_strFileName = fileName;
        if (!fileName.empty())
            m_pAnimation = dynamic_cast<BoneAnimation*>(Framework::ResManager::LoadBoneAnimation(fileName));
    }
    if (m_pAnimation != nullptr) {
        m_Moves.SetKeys(m_pAnimation->GetMotion().moves);
        m_Jumps.SetKeys(m_pAnimation->GetMotion().heights);
    } else {
        m_Moves.SetConstant({});
        m_Jumps.SetConstant(0.0f);
    }
}

void CMovement::Reset()
{
    GiveBackAnimation(m_pAnimation);
    m_pAnimation = nullptr;
    m_strFileName.clear();
    m_Moves.SetConstant({});
    m_Jumps.SetConstant(0.0f);
}

Math::Vector2 CMovement::Displacement(float a, float b, const Math::Vector2& facing) const
{
    // Just the two end points count: a curved path gives its straight chord, and b before a gives
    // the move backwards.
    const Math::Vector2 d = Sample(b) - Sample(a);
    const float length = std::sqrt(d.x * d.x + d.y * d.y) * m_fScale;
    return Math::DirectionFromYaw(Math::YawFromDirection(d) + Math::YawFromDirection(facing)) * length;
}

float CMovement::GetStride() const
{
    if (m_pAnimation == nullptr)
        return 0.0f;
    const std::array<float, 8>& block = m_pAnimation->GetMotion().moveBounds;
    return std::hypot(block[6] - block[4], block[7] - block[5]);
}

std::array<float, 8> CMovement::ExtentsOf(const BoneAnimation* animation, float scale)
{
    std::array<float, 8> extents{};
    if (animation == nullptr)
        return extents;
    const std::array<float, 8>& block = animation->GetMotion().moveBounds;
    // Rotates the block by four: extents[0] takes block[4], extents[3] takes block[7], extents[4]
    // takes block[0].
    for (std::size_t i = 0; i < 8; ++i)
        extents[i] = block[(i + 4) % 8] * scale;
    return extents;
}

} // namespace Framework::DollStage::Doll::Human::Transfrom
