/*
 * Gives resource units back to the repository on behalf of the tables. Both functions do nothing
 * for a null unit or when the repository is gone, so a table may be deleted after it.
 */
#include "module/driverkernel/table/heldunit.h"

namespace Framework::DriverKernel::Table {

void ReleaseUnit(Framework::ResManager::IResource* unit)
{
    using Framework::ResManager::IResource;
    if (unit != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(unit);
}

void DetachUnit(Framework::ResManager::IResource* unit)
{
    using Framework::ResManager::IResource;
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (unit == nullptr || repository == nullptr)
        return;
    repository->Release(unit);
    repository->Detach(unit);
}

} // namespace Framework::DriverKernel::Table
