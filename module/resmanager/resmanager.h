#pragma once
// The resource manager's module functions: its start and stop, the table of resource types (data
// type and folder of each), names and paths of resources, the unit factory, and the typed
// shortcuts of the repository.

#include <memory>
#include <string>

#include "module/driverkernel/data/factory/factory.h"
#include "module/resmanager/resource.h"

namespace Framework::ResManager {

// Creates the resource manager's singletons that are absent, in this order: bone ids, handler,
// pool, repository, pre-loader, request queue.
void Initialize();
// Deletes those that exist, in this order: request queue, pre-loader, pool, repository, handler,
// bone ids.
void Finalize();

// The data type that files of the resource type are read as; 0 for 23 and for codes outside 1 to
// 30.
Framework::DriverKernel::DataTypeId GetDataType(ResourceType type);
// A new empty unit of the type's class named with the key's name, owned by the caller; null for a
// type without a unit class.
std::unique_ptr<IResource> CreateResource(const ResourceKey& key);
// The name with every '\' turned into '/' and the ASCII capitals lower-cased; nothing else
// changes.
std::string NormalizeName(const std::string& name);
// The type's folder: the value of its folder key in the kernel's property file ("" when missing
// or when there is no kernel), "share\" for 13, "" for 23 and codes outside 1 to 30.
std::string GetTypeFolder(ResourceType type);
// A new data object read as the type's data type, owned by the caller; null when there is no
// loader or nothing could be read. An absolute name (one that starts with '/') is read as it is,
// any other from the property "DataPath", the type's folder and the name joined as they are.
std::unique_ptr<Framework::DriverKernel::IData> OpenResource(const ResourceKey& key);
// Writes the data object to the file that OpenResource reads for the key; false when there is no
// loader or the write failed.
bool SaveResource(const ResourceKey& key, const Framework::DriverKernel::IData& data);
// Where the file that OpenResource reads for the key lies, for a person to read (ILoader::Locate);
// the path OpenResource gives the loader when there is none.
std::string LocateResource(const ResourceKey& key);
// Tells the player, through the data loader (ILoader::ReportDamaged), that the file OpenResource
// reads for the key is there but cannot be used, for the reason given; nothing without a loader.
void ReportDamaged(const ResourceKey& key, const std::string& why);
// The reason given for a file whose data object its unit refused.
inline constexpr const char* kRefusedContents = "its contents are not in a form this program reads";

// The primitive type of a mesh's primitive kind: 0 gives 4 (triangle list), 1 gives 5 (strip),
// 2 gives 6 (fan); any other kind gives 4.
int ToPrimitiveType(int kind);
// The primitives that the indices of a primitive type draw: a third of them (truncated) for 4,
// two fewer for 5 and 6; 0 for any other type.
int CountPrimitives(int primitiveType, int indexCount);

// The repository's Load or Request of {name, fixed type}; null without a repository.
IResource* LoadTexture(const std::string& name);
IResource* RequestTexture(const std::string& name);
IResource* LoadMap(const std::string& name);
IResource* LoadMapObject(const std::string& name);
IResource* LoadMapKeepout(const std::string& name);
IResource* LoadMapEffect(const std::string& name);
IResource* LoadBone(const std::string& name);
IResource* RequestBone(const std::string& name);
IResource* LoadMesh(const std::string& name);
IResource* RequestMesh(const std::string& name);
IResource* LoadBoneAnimation(const std::string& name);
IResource* RequestBoneAnimation(const std::string& name);
IResource* LoadTexturePack(const std::string& name);
IResource* RequestTexturePack(const std::string& name);
IResource* LoadSoundResource(const std::string& name);

} // namespace Framework::ResManager
