/*
 * Assembles a linked body from a command: the word picks the intersection strategy, the strategy
 * goes into a mesh list, and the category decides between an animated and a fixed kinematic. The
 * mesh list comes first, so a kind without a strategy ends the work before an animation
 * description is fetched. The parts are made through virtual calls, so a derived factory can
 * replace one and keep the rest.
 */
#include "module/dollstage/doll/linked/factory.h"

#include <utility>

#include "module/dollstage/doll/linked/body.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/kinematic.h"
#include "module/dollstage/doll/linked/mesh.h"

namespace Framework::DollStage::Doll::Linked::Factory {

std::unique_ptr<ILinkedBody> CFactory::CreateBody(const TDoll::CCreateLinkedBodyCmd& command)
{
    std::unique_ptr<IMesh> mesh = CreateMeshList(static_cast<std::int32_t>(command.word));
    if (mesh == nullptr)
        return nullptr;
    // CLinkedBody requires both parts, which is why CreateKinematic falls back to a fixed
    // kinematic instead of returning null.
    auto body = std::make_unique<CLinkedBody>(command.body, CreateKinematic(command.category), std::move(mesh));
    body->SetLinkBone(command.boneIndex);
    return body;
}

std::unique_ptr<IMesh> CFactory::CreateMeshList(std::int32_t kind)
{
    std::unique_ptr<IIntersect> intersect = CreateIntersect(kind);
    if (intersect == nullptr)
        return nullptr;
    return std::make_unique<Mesh::CMesh>(std::move(intersect));
}

IAnimDesc* CFactory::GetAnimDesc(const DollCategory& category)
{
    IAnimDesc::IFactory* descriptions = IAnimDesc::IFactory::ms_pInstance;
    return descriptions != nullptr ? descriptions->Get(category) : nullptr;
}

std::unique_ptr<IIntersect> CFactory::CreateIntersect(std::int32_t kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<Intersect::CAABB>();
    case 1:
        return std::make_unique<Intersect::CEditorMesh>();
    case 2:
        return std::make_unique<Intersect::CDefault>(0, 0);
    case 3:
        return std::make_unique<Intersect::CDefault>(0, 1);
    case 4:
        return std::make_unique<Intersect::CDefault>(1, 0);
    default:
        return nullptr;
    }
}

std::unique_ptr<IKinematic> CFactory::CreateKinematic(const DollCategory& category)
{
    IAnimDesc* description = GetAnimDesc(category);
    if (description != nullptr && description->IsKnown()) {
        auto kinematic = std::make_unique<Kinematic::CKinematic>(description);
        if (!description->GetSkeleton().empty())
            kinematic->GetAnimateSystem().SetSkeleton(description->GetSkeleton());
        return kinematic;
    }
    // A description that does not know the category goes back at once, as no kinematic will use
    // it. GetAnimDesc above returns non-null only while ms_pInstance is set; an override must keep
    // to that.
    if (description != nullptr)
        IAnimDesc::IFactory::ms_pInstance->GiveBack(description);
    return std::make_unique<Kinematic::CNoKinematic>();
}

} // namespace Framework::DollStage::Doll::Linked::Factory
