/*
 * Loads a named text file by passing the name to LoadUnit with the Script type, and returns its
 * result unchanged.
 */
#include "module/script/scriptresource.h"

#include "module/driverkernel/table/heldunit.h"
#include "module/resmanager/resource/units/script.h"

namespace ScriptResource {

Framework::ResManager::Resource::Units::Script* Load(const std::string& name)
{
    return Framework::DriverKernel::Table::LoadUnit<Framework::ResManager::Resource::Units::Script>(
        name, Framework::ResManager::ResourceType::Script);
}

} // namespace ScriptResource
