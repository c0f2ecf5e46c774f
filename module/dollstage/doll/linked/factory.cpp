#include "module/dollstage/doll/linked/factory.h"

namespace Framework::DollStage::Doll::Linked::Factory {

IAnimDesc* CFactory::GetAnimDesc(const DollCategory& category)
{
    IAnimDesc::IFactory* descriptions = IAnimDesc::IFactory::ms_pInstance;
    return descriptions != nullptr ? descriptions->Get(category) : nullptr;
}

} // namespace Framework::DollStage::Doll::Linked::Factory
