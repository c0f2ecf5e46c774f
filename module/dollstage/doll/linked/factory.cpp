#include "module/dollstage/doll/linked/factory.h"

#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/kinematic.h"

namespace Framework::DollStage::Doll::Linked::Factory {

std::unique_ptr<ILinkedBody> CFactory::CreateBody(const TDoll::CCreateLinkedBodyCmd& /*command*/) { return nullptr; }

std::unique_ptr<IMesh> CFactory::CreateMeshList(std::int32_t /*kind*/) { return nullptr; }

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
    if (description != nullptr && description->GetCategory() != nullptr)
        return std::make_unique<Kinematic::CKinematic>(description);
    if (description != nullptr)
        IAnimDesc::IFactory::ms_pInstance->GiveBack(description);
    return std::make_unique<Kinematic::CNoKinematic>();
}

} // namespace Framework::DollStage::Doll::Linked::Factory
