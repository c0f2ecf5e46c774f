/*
 * Puts one mesh with its texture pack, posed by a skeleton animation when there is one, into a
 * mesh instance the caller supplies. Init requests both resources, and loading is polled rather
 * than waited for: Collect asks IsReady and leaves the instance untouched until both are in.
 * Colour, factor and render mode take effect at the next Collect, as does the pose set by Animate.
 */
#include "module/dollstage/effect/unit/paint.h"

#include "module/dollstage/doll/animate.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"

namespace Framework::DollStage::Effect::Unit::TMesh {

namespace {

using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::Helper::GiveBack;
using Framework::ResManager::Resource::Units::Helper::TakeSubResource;

bool IsLoaded(const Framework::ResManager::IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

} // namespace

Paint::Paint() = default;

Paint::~Paint() { Release(); }

// The ready mark goes with the resources: IsReady does not look at them again once it is set, so a
// stale mark would let Collect draw before the next pair has loaded.
void Paint::Release()
{
    GiveBack(m_pMesh);
    GiveBack(m_pPack);
    m_pAnimate.reset();
    m_bReady = false;
}

// Also works on a paint already in use, since the old resources go back first. The render mode is
// not reset here and carries over from one Init to the next.
bool Paint::Init(const PaintDesc& desc)
{
    Release();
    m_Desc = desc;
    m_dwColour = 0xFFFFFFFFu;
    m_fFactor = 1.0f;
    if (!desc.mesh.empty())
        m_pMesh = TakeSubResource({desc.mesh, ResourceType::Mesh}, false);
    if (!desc.texturePack.empty())
        m_pPack = TakeSubResource({desc.texturePack, ResourceType::TexturePack}, false);
    // One resource without the other is of no use, so the one that was obtained goes back too.
    if (m_pMesh == nullptr || m_pPack == nullptr) {
        Release();
        return false;
    }
    // One name without the other leaves the mesh unposed, and Collect then marks it static.
    if (!desc.skeleton.empty() && !desc.animation.empty()) {
        m_pAnimate = std::make_unique<Framework::DollStage::Doll::CAnimateSystem>();
        m_pAnimate->LoadSkeleton(desc.skeleton);
        m_pAnimate->SetAnimation(desc.animation);
    }
    return true;
}

bool Paint::IsReady()
{
    if (!m_bReady)
        m_bReady = IsLoaded(m_pMesh) && IsLoaded(m_pPack);
    return m_bReady;
}

void Paint::Animate(float position)
{
    if (m_pAnimate != nullptr)
        m_pAnimate->Update(position, 1.0f);
}

void Paint::Collect(const Platform::Matrix& world, SFrameDescription&, SMeshInstance& instance)
{
    if (!IsReady())
        return;
    instance.isStatic = m_pAnimate == nullptr ? 1 : 0;
    instance.kind = 0;
    instance.fadeAlpha = 0;
    instance.fogExempt = 1;
    SMeshBody& body = instance.bodies.emplace_back();
    if (m_pAnimate != nullptr)
        body.bonePose = m_pAnimate->GetBoneMatrices();
    body.matrix = world;
    body.shadowMode = m_dwRenderMode;
    SMeshPart& part = body.parts.emplace_back();
    // The members hold the base interface; a resource of another type would give a null pointer
    // here.
    part.mesh = dynamic_cast<Framework::ResManager::Resource::Units::Mesh*>(m_pMesh);
    part.texturePack = dynamic_cast<Framework::ResManager::Resource::Units::TexturePack*>(m_pPack);
    part.twoSided = m_Desc.flag;
    part.color = m_dwColour;
    part.scale = m_fFactor;
}

} // namespace Framework::DollStage::Effect::Unit::TMesh
