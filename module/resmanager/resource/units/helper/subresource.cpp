/*
 * Wraps the repository's load, request and release calls for units that hold other units.
 */
#include "module/resmanager/resource/units/helper/subresource.h"

#include "module/driverkernel/data/factory/factory.h"

namespace Framework::ResManager::Resource::Units::Helper {

IResource* TakeSubResource(const ResourceKey& key, bool sync)
{
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr)
        return nullptr;
    return sync ? repository->Load(key) : repository->Request(key);
}

void GiveBack(IResource*& unit)
{
    if (unit != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(unit);
    // Cleared even when no repository took the reference, so a second GiveBack does nothing.
    unit = nullptr;
}

bool IsLoadedOrAbsent(const IResource* unit) { return unit == nullptr || unit->GetStock().bLoaded != 0; }

void FinishLoad(IResource::Stock& stock, std::unique_ptr<Framework::DriverKernel::IData>& data, std::uint8_t& waiting)
{
    // The size has to be read before the reset below deletes the data.
    stock.dwSize = data->GetSize();
    data.reset();
    if (stock.bSync != 0)
        stock.bLoaded = 1;
    else
        waiting = 1;
}

} // namespace Framework::ResManager::Resource::Units::Helper
