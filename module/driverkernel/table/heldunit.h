#pragma once
// How the driver-kernel tables take resource units from the repository and give them back.

#include <string>

#include "framework/common/singleton.h"
#include "module/resmanager/resource.h"

namespace Framework::DriverKernel::Table {

// The named unit of the type loaded through the repository, with one reference taken; null when
// there is no repository, nothing could be loaded or the unit is not of class Unit (its reference
// is given back then).
template <typename Unit>
Unit* LoadUnit(const std::string& name, Framework::ResManager::ResourceType type)
{
    using Framework::ResManager::IResource;
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr)
        return nullptr;
    IResource* unit = repository->Load({name, type});
    auto* typed = dynamic_cast<Unit*>(unit);
    if (unit != nullptr && typed == nullptr)
        repository->Release(unit);
    return typed;
}

// Gives one reference on the unit back to the repository; nothing for null.
void ReleaseUnit(Framework::ResManager::IResource* unit);
// Gives one reference on the unit back and takes the unit away from its key, so that the next
// load reads the file again; the unit lives on until its other holders give it back.
void DetachUnit(Framework::ResManager::IResource* unit);

// The tables are made only when absent and deleted through their instances.
using Framework::Common::CreateIfAbsent;
using Framework::Common::DestroyIfPresent;

// One unit of a fixed name and type that a table holds, with one reference.
template <typename Unit>
class HeldUnit {
public:
    HeldUnit(const char* name, Framework::ResManager::ResourceType type) : m_strName(name), m_Type(type) {}
    ~HeldUnit() { Release(); }
    HeldUnit(const HeldUnit&) = delete;
    HeldUnit& operator=(const HeldUnit&) = delete;

    // Loads the unit; a unit held before is given back first.
    void Load()
    {
        Release();
        m_pUnit = LoadUnit<Unit>(m_strName, m_Type);
    }
    // Gives the unit back; nothing when none is held.
    void Release()
    {
        ReleaseUnit(m_pUnit);
        m_pUnit = nullptr;
    }
    // Gives the unit back, detaches it and loads the file again.
    void Reload()
    {
        DetachUnit(m_pUnit);
        m_pUnit = nullptr;
        Load();
    }
    // The unit held, or null.
    const Unit* Get() const { return m_pUnit; }

private:
    std::string m_strName;
    Framework::ResManager::ResourceType m_Type;
    Unit* m_pUnit = nullptr;
};

} // namespace Framework::DriverKernel::Table
