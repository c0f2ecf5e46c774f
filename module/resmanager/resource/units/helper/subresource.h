#pragma once
// How composite units take and give back the units they hold.

#include <memory>

#include "module/resmanager/resource.h"

namespace Framework::ResManager::Resource::Units::Helper {

// The unit of the key through the repository: loaded now when sync, else requested through the
// queue. The caller holds one reference; null when the repository gives none.
IResource* TakeSubResource(const ResourceKey& key, bool sync);
// Gives the reference back through the repository (when there is one) and sets the pointer to
// null; nothing for null.
void GiveBack(IResource*& unit);
// Whether the unit is loaded; a null unit (one not named) counts as loaded.
bool IsLoadedOrAbsent(const IResource* unit);
// Ends a composite unit's reading of its file: takes the data's size and deletes the data; the
// unit is loaded when it was loaded synchronously, else it waits for the units it requested.
void FinishLoad(IResource::Stock& stock, std::unique_ptr<Framework::DriverKernel::IData>& data,
                std::uint8_t& waiting);

} // namespace Framework::ResManager::Resource::Units::Helper
