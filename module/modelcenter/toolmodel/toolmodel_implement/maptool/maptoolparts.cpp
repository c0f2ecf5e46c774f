#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolparts.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"

namespace {

IIDFactory* CommandIds()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

} // namespace

void CMaptoolCommand::Init(CMaptool* maptool)
{
    IMaptoolImplement::Init(maptool);
    if (IIDFactory* ids = CommandIds(); ids != nullptr && m_dwId == 0)
        m_dwId = ids->Generate(0, __FILE__, __LINE__);
}

void CMaptoolCommand::Release()
{
    if (IIDFactory* ids = CommandIds(); ids != nullptr && m_dwId != 0)
        ids->Release(__FILE__, __LINE__, 0, m_dwId);
    m_dwId = 0;
}
