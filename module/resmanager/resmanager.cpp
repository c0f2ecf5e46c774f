/*
 * Starts and stops the resource manager's singletons and offers shortcuts that put a fixed type to
 * a name and pass the key to the repository. The shortcuts do nothing but return null before
 * Initialize and after Finalize, since they look the repository up on each call.
 */
#include "module/resmanager/resmanager.h"

#include "module/resmanager/queue/queueimpl.h"
#include "module/resmanager/resource/boneid.h"
#include "module/resmanager/resource/handler.h"
#include "module/resmanager/resource/preloader.h"
#include "module/resmanager/resource/repository.h"
#include "module/resmanager/resource/resourcepool.h"

namespace Framework::ResManager {

namespace {

using Framework::Common::CreateIfAbsent;
using Framework::Common::DestroyIfPresent;

// The name goes on as given and the repository normalises it, so "A\B.dds" and "a/b.dds" reach the
// same unit. A unit returned carries one reference, which the caller owes back through Release.
IResource* LoadOf(const std::string& name, ResourceType type)
{
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    return repository != nullptr ? repository->Load({name, type}) : nullptr;
}

// Unlike LoadOf, this may return a unit that is still empty: the caller has to look at bLoaded
// before using its contents.
IResource* RequestOf(const std::string& name, ResourceType type)
{
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    return repository != nullptr ? repository->Request({name, type}) : nullptr;
}

} // namespace

// Each role is tested on its own, so a second call fills gaps and leaves existing instances alone.
void Initialize()
{
    CreateIfAbsent<IResource::IBoneID, Resource::BoneID>();
    CreateIfAbsent<IResource::IHandler, Resource::Handler>();
    CreateIfAbsent<IResource::IResourcePool, Resource::ResourcePool>();
    CreateIfAbsent<IResource::IRepository, Resource::Repository>();
    CreateIfAbsent<IResource::IPreLoader, Resource::PreLoader>();
    CreateIfAbsent<IQueue, Queue::QueueImpl>();
}

void Finalize()
{
    // The queue holds plain pointers to units the pool owns, and the pre-loader holds references
    // to them, so both go before the pool. Handler and bone ids outlast the units.
    DestroyIfPresent<IQueue>();
    DestroyIfPresent<IResource::IPreLoader>();
    DestroyIfPresent<IResource::IResourcePool>();
    DestroyIfPresent<IResource::IRepository>();
    DestroyIfPresent<IResource::IHandler>();
    DestroyIfPresent<IResource::IBoneID>();
}

IResource* LoadTexture(const std::string& name) { return LoadOf(name, ResourceType::Texture); }
IResource* RequestTexture(const std::string& name) { return RequestOf(name, ResourceType::Texture); }
IResource* LoadMap(const std::string& name) { return LoadOf(name, ResourceType::Map); }
IResource* LoadMapObject(const std::string& name) { return LoadOf(name, ResourceType::MapObject); }
IResource* LoadMapKeepout(const std::string& name) { return LoadOf(name, ResourceType::MapKeepout); }
IResource* LoadMapEffect(const std::string& name) { return LoadOf(name, ResourceType::MapEffect); }
IResource* LoadBone(const std::string& name) { return LoadOf(name, ResourceType::Bone); }
IResource* RequestBone(const std::string& name) { return RequestOf(name, ResourceType::Bone); }
IResource* LoadMesh(const std::string& name) { return LoadOf(name, ResourceType::Mesh); }
IResource* LoadSoundResource(const std::string& name) { return LoadOf(name, ResourceType::Sound); }
IResource* RequestMesh(const std::string& name) { return RequestOf(name, ResourceType::Mesh); }
IResource* LoadBoneAnimation(const std::string& name) { return LoadOf(name, ResourceType::BoneAnimation); }
IResource* RequestBoneAnimation(const std::string& name) { return RequestOf(name, ResourceType::BoneAnimation); }
IResource* LoadTexturePack(const std::string& name) { return LoadOf(name, ResourceType::TexturePack); }
IResource* RequestTexturePack(const std::string& name) { return RequestOf(name, ResourceType::TexturePack); }

} // namespace Framework::ResManager
