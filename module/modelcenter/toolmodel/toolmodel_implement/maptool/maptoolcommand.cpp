/*
 * Takes an object id from the kernel's ID factory in Init and gives it back in Release, with
 * m_dwId telling whether one is held.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolcommand.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"

namespace {

// Where the command part takes and gives back its id, as the ID factory records it.
constexpr const char* kCommandSource = "ToolModel\\ToolModel_Implement\\Maptool\\MaptoolCommand";

IIDFactory* CommandIds()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr;
}

} // namespace

CMaptoolCommand::~CMaptoolCommand() { Release(); }

void CMaptoolCommand::Init(CMaptool* maptool)
{
    IMaptoolImplement::Init(maptool);
    if (IIDFactory* ids = CommandIds(); ids != nullptr && m_dwId == kNoId)
        m_dwId = ids->Generate(0, kCommandSource, 23);
}

void CMaptoolCommand::Release()
{
    if (IIDFactory* ids = CommandIds(); ids != nullptr && m_dwId != kNoId)
        ids->Release(kCommandSource, 31, 0, m_dwId);
    // Reset even when no factory is left, so the destructor's Release after an explicit one finds
    // kNoId and gives nothing back twice.
    m_dwId = kNoId;
}
