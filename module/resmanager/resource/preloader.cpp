/*
 * Turns keys into pooled units in two phases. Add opens a key's file, starts a builder for it and
 * follows its links depth first; Step then advances the first pending builder once per call until
 * none is left. Units found in the pool or newly built are each held by a reference, which keeps
 * Purge off them until Clear gives them back.
 */
#include "module/resmanager/resource/preloader.h"

#include <algorithm>

#include "framework/common/check.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/resbuilder/resbuilder.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource {

PreLoader::PreLoader() : m_pLinkedRes(std::make_unique<ResBuilder::LinkedRes>())
{
    Register(this);
    if (IResBuilder::IFactory::ms_pInstance == nullptr)
        new ResBuilder::Factory();
}

PreLoader::~PreLoader()
{
    m_pLinkedRes.reset();
    m_mapPending.clear();
    delete IResBuilder::IFactory::ms_pInstance;
    Unregister();
}

void PreLoader::Add(const ResourceKey& key)
{
    std::vector<ResourceKey> path;
    AddLinked(key, path);
}

void PreLoader::AddLinked(const ResourceKey& key, std::vector<ResourceKey>& path)
{
    if (key.name.empty())
        return;
    ResourceKey working{NormalizeName(key.name), key.type};
    if (working.type == ResourceType::Texture)
        Util::ReplaceAll(working.name, "jpg", "dds");
    // The path check ends cycles that the pending map cannot: a key already pooled is never
    // pending, so two pooled lists naming each other would recurse forever.
    if (m_mapPending.count(working) != 0 || std::find(path.begin(), path.end(), working) != path.end())
        return;

    IResource::IResourcePool* pool = IResource::IResourcePool::ms_pInstance;
    IResBuilder::IFactory* factory = IResBuilder::IFactory::ms_pInstance;
    if (IResource* unit = pool != nullptr ? pool->Find(working) : nullptr) {
        unit->AddRef();
        m_vecPreloaded.push_back(unit);
    } else if (factory != nullptr) {
        std::unique_ptr<IResBuilder> builder = factory->Create(working.type);
        builder->Begin(working.name, OpenResource(working));
        // The work is known only after Begin has seen the data, so it is added here and not
        // before.
        m_dwTotal += builder->GetWork();
        m_mapPending.emplace(working, std::move(builder));
    } else {
        REPORT_CHECK();
        return;
    }

    std::vector<ResourceKey> links;
    m_pLinkedRes->Gather(working, links);
    path.push_back(working);
    for (const ResourceKey& link : links)
        AddLinked(link, path);
    path.pop_back();
}

// An empty preload gives 1, so a caller can divide the progress by the total.
std::uint32_t PreLoader::GetTotal() const { return m_dwTotal != 0 ? m_dwTotal : 1; }

bool PreLoader::Step(std::uint32_t& progress)
{
    if (m_mapPending.empty())
        return true;
    const auto first = m_mapPending.begin();
    std::uint32_t work = 0;
    // A builder returns true only on the call after its last step, so that step's work has been
    // counted by the time the unit is collected.
    if (first->second->Step(work)) {
        std::unique_ptr<IResource> unit = first->second->GetResource();
        IResource::IResourcePool* pool = IResource::IResourcePool::ms_pInstance;
        IResource* built = unit.get();
        // Add empties the unique pointer on success, hence the raw copy. If the key is taken, the
        // new unit is deleted at the end of this block and no reference is held.
        if (built != nullptr && pool != nullptr &&
            pool->Add({built->GetStock().strName, built->GetType()}, unit)) {
            built->AddRef();
            built->Touch(Clock::GameTime());
            m_vecPreloaded.push_back(built);
        }
        m_mapPending.erase(first);
    }
    m_dwProgress += work;
    progress = m_dwProgress;
    return false;
}

void PreLoader::Clear()
{
    for (IResource*& unit : m_vecPreloaded)
        Units::Helper::GiveBack(unit);
    m_vecPreloaded.clear();
    m_dwTotal = 0;
    m_dwProgress = 0;
}

} // namespace Framework::ResManager::Resource
