/*
 * Serves units to callers that know them by key. Load reads the file before it returns, while
 * Request pools an unread unit and leaves the reading to the queue. Both normalize the key first
 * and hand the unit out touched and with one more reference, which the caller must balance with
 * Release. The Create methods pool units made without a file. Without a pool, Load and Request
 * return null and the Create and removal calls do nothing.
 */
#include "module/resmanager/resource/repository.h"

#include <memory>

#include "framework/common/check.h"
#include "module/driverkernel/data/actionscript.h"
#include "module/resmanager/queue.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/mapside.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource {

namespace {

using Framework::DriverKernel::IData;

IResource::IResourcePool* Pool() { return IResource::IResourcePool::ms_pInstance; }

ResourceKey Normalized(const ResourceKey& key) { return {NormalizeName(key.name), key.type}; }

// Reads the key's file into the unit; false (logged) when there is none or the unit refuses it,
// which is told as a damaged file.
bool ReadInto(IResource& unit, const ResourceKey& key)
{
    std::unique_ptr<IData> data = OpenResource(key);
    if (data == nullptr) {
        Util::NullLog("    << cannot open file >> " + key.name);
        return false;
    }
    if (!unit.Load(data)) {
        Util::NullLog("    << invalid file format >> " + key.name);
        ReportDamaged(key, kRefusedContents);
        return false;
    }
    return true;
}

// A new unit of the key read from its file; null for a type without a unit class and when the
// file is missing or refused (logged).
std::unique_ptr<IResource> ReadNew(const ResourceKey& key)
{
    std::unique_ptr<IResource> unit = CreateResource(key);
    if (unit == nullptr || !ReadInto(*unit, key))
        return nullptr;
    return unit;
}

// The unit touched now and with one more holder.
IResource* HandOut(IResource* unit)
{
    // Purge compares this time with its age limit, and the reference keeps the unit from counting
    // as idle until it is released.
    unit->Touch(Clock::GameTime());
    unit->AddRef();
    return unit;
}

} // namespace

Repository::Repository() { Register(this); }

Repository::~Repository() { Unregister(); }

bool Repository::Exists(const ResourceKey& key) { return Pool() != nullptr && Pool()->Find(key) != nullptr; }

IResource* Repository::Load(const ResourceKey& key)
{
    if (key.name.empty() || key.type == ResourceType{0} || Pool() == nullptr)
        return nullptr;
    const ResourceKey working = Normalized(key);
    IResource* unit = Pool()->Find(working);
    if (unit == nullptr) {
        std::unique_ptr<IResource> made = ReadNew(working);
        unit = made.get();
        // A unit whose file fails is never pooled, so the next Load tries the file again. Once Add
        // succeeds the pool owns the unit and the raw pointer stays good; if the key was taken
        // while the file was read, the new unit is dropped.
        if (unit == nullptr || !Pool()->Add(working, made))
            return nullptr;
    } else if (unit->GetStock().bLoaded == 0) {
        // A pooled but unloaded unit may still wait in the queue from an earlier Request. The
        // queue is asked to load it now, and only if it does not is the file read here. On failure
        // the unit stays pooled and the caller gets no reference.
        IQueue* queue = IQueue::ms_pInstance;
        const bool loadedFromQueue = queue != nullptr && queue->LoadIfQueued(working);
        if (!loadedFromQueue && !ReadInto(*unit, working))
            return nullptr;
    }
    return HandOut(unit);
}

IResource* Repository::Request(const ResourceKey& key)
{
    if (key.name.empty() || Pool() == nullptr)
        return nullptr;
    const ResourceKey working = Normalized(key);
    if (IResource* unit = Pool()->Find(working)) {
        Util::NullLog("Request Find " + working.name);
        unit->GetStock().bSync = 0;
        return HandOut(unit);
    }
    Util::NullLog("Request " + working.name);
    std::unique_ptr<IResource> made = CreateResource(working);
    IResource* unit = made.get();
    if (unit == nullptr)
        return nullptr;
    unit->GetStock().bSync = 0;
    // The unit is pooled before its file is read, so a second Request for the same key finds it
    // and queues nothing. Purge and Remove pass over units that are not loaded, so they do not
    // delete it while the queue holds its raw pointer.
    if (!Pool()->Add(working, made))
        return nullptr;
    // Without a queue the unit stays pooled and unread until a Load of the same key reads it.
    if (IQueue::ms_pInstance != nullptr)
        IQueue::ms_pInstance->Push({working, unit});
    return HandOut(unit);
}

int Repository::Release(IResource* unit)
{
    if (unit == nullptr) {
        REPORT_CHECK();
        return -1;
    }
    // This test must come first: once a unit is detached, its key may belong to another unit, and
    // a release by key would lower the wrong count.
    if (Pool() != nullptr && Pool()->IsDetached(unit))
        return Pool()->ReleaseDetached(unit);
    return Release(ResourceKey{unit->GetStock().strName, unit->GetType()});
}

int Repository::Release(const ResourceKey& key)
{
    // The key is looked up as given, so its name must already be in normalized form.
    IResource* unit = Pool() != nullptr ? Pool()->Find(key) : nullptr;
    if (unit == nullptr) {
        REPORT_CHECK();  // pResource != NULL
        return -1;
    }
    // A count of 0 does not delete the unit. It stays pooled for reuse until Purge, Remove or
    // RemoveByName takes it out.
    return unit->Release();
}

void Repository::Purge(std::uint32_t age)
{
    const IResource::IPreLoader* preLoader = IResource::IPreLoader::ms_pInstance;
    // Nothing is purged while the pre-loader has builds pending; the call is simply skipped, not
    // postponed.
    if (Pool() != nullptr && (preLoader == nullptr || preLoader->IsIdle()))
        Pool()->Purge(age);
}

void Repository::RemoveByName(const std::string& name)
{
    if (Pool() != nullptr)
        Pool()->RemoveByName(name);
}

void Repository::Remove(const ResourceKey& key)
{
    if (Pool() != nullptr)
        Pool()->Remove(Normalized(key));
}

void Repository::Remove(IResource* unit)
{
    if (unit != nullptr)
        Remove(ResourceKey{unit->GetStock().strName, unit->GetType()});
}

void Repository::Detach(IResource* unit)
{
    if (unit != nullptr && Pool() != nullptr)
        Pool()->Detach(ResourceKey{unit->GetStock().strName, unit->GetType()}, unit);
}

void Repository::CreateAction(const std::string& name, const std::string& text)
{
    if (Pool() == nullptr)
        return;
    const ResourceKey working{NormalizeName(name), ResourceType::Action};
    auto script = std::make_unique<Framework::DriverKernel::Data::ActionScript>();
    // The text itself is stored as the script's name, so the action needs no file.
    script->SetName(text);
    std::unique_ptr<IResource> unit = std::make_unique<Units::Action>(working.name);
    unit->GetStock().pData = std::move(script);
    // If an action is already pooled under this name it stays, and the new one is deleted on
    // return.
    Pool()->Add(working, unit);
}

void Repository::Adopt(const ResourceKey& key, std::unique_ptr<IResource> unit)
{
    // The unit is passed by value, so when the key is taken it is deleted here and the pooled one
    // is kept. Adopt adds no reference for the caller.
    if (Pool() == nullptr || unit == nullptr || Pool()->Find(key) != nullptr)
        return;
    Pool()->Add(key, unit);
}

void Repository::CreateMap(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t third)
{
    const ResourceKey key{NormalizeName(name), ResourceType::Map};
    // The unit carries the same normalized name as its key, because Release and Remove by pointer
    // rebuild the key from the unit's own name and type.
    auto unit = std::make_unique<Units::Map>(key.name);
    if (unit->CreateBlank(width, height, third))
        Adopt(key, std::move(unit));
}

void Repository::CreateMapEffect(const std::string& name)
{
    const ResourceKey key{NormalizeName(name), ResourceType::MapEffect};
    auto unit = std::make_unique<Units::MapEffect>(key.name);
    if (unit->CreateBlank())
        Adopt(key, std::move(unit));
}

void Repository::CreateMapObject(const std::string& name)
{
    const ResourceKey key{NormalizeName(name), ResourceType::MapObject};
    auto unit = std::make_unique<Units::MapObject>(key.name);
    if (unit->CreateBlank())
        Adopt(key, std::move(unit));
}

void Repository::CreateMapKeepout(const std::string& name, std::uint32_t width, std::uint32_t height)
{
    const ResourceKey key{NormalizeName(name), ResourceType::MapKeepout};
    auto unit = std::make_unique<Units::MapKeepout>(key.name);
    if (unit->CreateBlank(width, height))
        Adopt(key, std::move(unit));
}

} // namespace Framework::ResManager::Resource
