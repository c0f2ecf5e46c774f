/*
 * Keeps the bookkeeping shared by all resource units, while the derived classes supply Load and
 * the type.
 */
#include "module/resmanager/resource.h"

#include <utility>

#include "module/driverkernel/data/factory/factory.h"
#include "module/resmanager/resmanager.h"

namespace Framework::ResManager {

IResource::IResource(std::string name) { m_Stock.strName = std::move(name); }

IResource::~IResource() = default;

bool IResource::Save(const std::string& name)
{
    // Units that kept no data after loading can't be saved.
    if (m_Stock.pData == nullptr)
        return false;
    return SaveResource({name, GetType()}, *m_Stock.pData);
}

void IResource::Touch(std::uint32_t time) { m_Stock.dwTouchTime = time; }

void IResource::AddRef() { ++m_Stock.nRefCount; }

// Has no floor: 1 gives 0, 0 gives -1. Deleting is left to the pool.
int IResource::Release() { return --m_Stock.nRefCount; }

void IResource::Unload() {}

bool IResource::IsDataOf(const std::unique_ptr<Framework::DriverKernel::IData>& data,
                         Framework::DriverKernel::DataTypeId type)
{
    return data != nullptr && data->GetType() == type;
}

// Reads the size from the data, so it must run while the data still exists.
void IResource::MarkLoaded(const Framework::DriverKernel::IData& data)
{
    m_Stock.dwSize = data.GetSize();
    m_Stock.bLoaded = 1;
}

} // namespace Framework::ResManager
