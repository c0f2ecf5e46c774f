/*
 * Builds units in steps for the pre-loader and finds the further keys that a file names. A builder
 * is driven by Begin, then by Step until it returns true, then by GetResource. GetWork read right
 * after Begin gives the total, of which each Step reports its share. The step that finishes a
 * build still returns false, so its work reaches the caller before the unit is collected.
 */
#include "module/resmanager/resource/resbuilder/resbuilder.h"

#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/preload.h"

namespace Framework::ResManager::Resource::ResBuilder {

namespace {

namespace Data = Framework::DriverKernel::Data;
using Framework::DriverKernel::IData;

// Reports the work of a step: one unit of work while some is left, else 0.
std::uint32_t TakeWork(std::uint32_t& left, std::uint32_t unit)
{
    // With 10 left and a unit of 5, successive calls return 5, 5 and then 0, so steps beyond the
    // announced work add nothing to the progress.
    if (left == 0)
        return 0;
    left = left > unit ? left - unit : 0;
    return unit;
}

template <typename File>
const File* FileOf(const std::unique_ptr<IData>& data)
{
    // The type id is compared before the cast, so missing data and data of another type both give
    // null.
    return data != nullptr && data->GetType() == File::kTypeId ? static_cast<const File*>(data.get()) : nullptr;
}

} // namespace

void Normal::Begin(const std::string& name, std::unique_ptr<IData> data)
{
    m_strName = name;
    m_pData = std::move(data);
}

bool Normal::Step(std::uint32_t& work)
{
    work = 0;
    if (m_bDone)
        return true;
    // Set before the attempt, so a failed build also ends after this one step.
    m_bDone = true;
    std::unique_ptr<IResource> unit = CreateResource({m_strName, m_Type});
    if (unit != nullptr && m_pData != nullptr) {
        if (unit->Load(m_pData)) {
            m_pUnit = std::move(unit);
            work = 1;
        } else {
            ReportDamaged({m_strName, m_Type}, kRefusedContents);
        }
    }
    // Whatever the unit did not take is freed now and not when the builder is deleted.
    m_pData.reset();
    return false;
}

Map::Map() = default;

Map::~Map() = default;

void Map::Begin(const std::string& name, std::unique_ptr<IData> data)
{
    m_pUnit = std::make_unique<Units::Map>(name);
    // Must be noted before LoadDeferred, which gets the pointer by reference and may empty it.
    // Otherwise a missing file could not be told from a refused one, and only the latter is
    // reported as damaged.
    const bool opened = data != nullptr;
    m_dwWork = m_pUnit->LoadDeferred(data);
    if (opened && m_pUnit->GetStock().bLoaded == 0)
        ReportDamaged({name, ResourceType::Map}, kRefusedContents);
}

bool Map::Step(std::uint32_t& work)
{
    work = 0;
    if (m_bDone)
        return true;
    if (m_pUnit == nullptr || m_pUnit->BuildNextDeferredLeaf()) {
        // The water surfaces are made in the closing step, and only for a map that accepted its
        // data.
        if (m_pUnit != nullptr && m_pUnit->GetStock().bLoaded != 0)
            m_pUnit->BuildWaterSurfaces();
        m_bDone = true;
    }
    work = TakeWork(m_dwWork, 1);
    return false;
}

std::unique_ptr<IResource> Map::GetResource()
{
    // A map whose data was missing or refused is not handed over.
    if (m_pUnit == nullptr || m_pUnit->GetStock().bLoaded == 0)
        return nullptr;
    // The map passes to the caller, so a second call returns null.
    return std::move(m_pUnit);
}

PreLoad::PreLoad() = default;

PreLoad::~PreLoad() = default;

void PreLoad::Begin(const std::string& name, std::unique_ptr<IData> data)
{
    m_pUnit = std::make_unique<Units::PreLoad>(name);
    // A list of 3 entries announces 15 units of work, and each step then reports 5. If the list
    // cannot be begun, the work stays 0.
    if (m_pUnit->Begin(data))
        m_dwWork = kWorkPerEntry * static_cast<std::uint32_t>(m_pUnit->GetPendingCount());
}

bool PreLoad::Step(std::uint32_t& work)
{
    work = 0;
    if (m_bDone)
        return true;
    // Begin must have run before, since the unit is used here without a null check. The call that
    // finds nothing more to load ends the build.
    if (!m_pUnit->LoadNext())
        m_bDone = true;
    work = TakeWork(m_dwWork, kWorkPerEntry);
    return false;
}

std::unique_ptr<IResource> PreLoad::GetResource()
{
    // A list whose file was missing is not handed over.
    if (m_pUnit == nullptr || m_pUnit->GetStock().pData == nullptr)
        return nullptr;
    return std::move(m_pUnit);
}

std::unique_ptr<IResBuilder> Factory::Create(ResourceType type)
{
    switch (type) {
    case ResourceType::Map: return std::make_unique<Map>();
    case ResourceType::PreLoad: return std::make_unique<PreLoad>();
    default: return std::make_unique<Normal>(type);
    }
}

void LinkedRes::Gather(const ResourceKey& key, std::vector<ResourceKey>& keys)
{
    if (key.type != ResourceType::Map && key.type != ResourceType::MapObject && key.type != ResourceType::PreLoad)
        return;
    // The file is opened again here because the data object opened for the build belongs to the
    // builder.
    const std::unique_ptr<IData> data = OpenResource(key);
    if (const Data::Map* map = FileOf<Data::Map>(data)) {
        const Data::MAPDATA& stock = map->GetStock();
        // The folder is joined without a separator, so it must bring its own: "tiles/" and
        // "grass.jpg" give "tiles/grass.jpg", which the pre-loader then switches to dds. Water
        // names below get no folder.
        for (const std::string& name : stock.vecTexturenames)
            keys.push_back({stock.strTileFolder + name, ResourceType::Texture});
        for (const auto& [name, cells] : stock.mapWaterArea)
            keys.push_back({name, ResourceType::Water});
        for (const auto& [name, tiles] : stock.mapCustomTile)
            keys.push_back({stock.strTileFolder + name, ResourceType::Texture});
    } else if (const Data::MapObject* objects = FileOf<Data::MapObject>(data)) {
        for (const Data::MapObjectRecord& record : objects->GetRecords())
            keys.push_back({record.name, ResourceType::SimpleObject});
    } else if (data != nullptr && data->GetType() == Framework::DriverKernel::DataTypeId::Text2 &&
               key.type == ResourceType::PreLoad) {
        for (const Units::PreLoad::Entry& entry : Units::PreLoad::ReadList(static_cast<const Data::Text2&>(*data))) {
            // Entries of other types are left to the list's own builder, which loads them one per
            // step; only nested lists need builders of their own.
            if (entry.type == ResourceType::PreLoad)
                keys.push_back({entry.name, entry.type});
        }
    }
}

} // namespace Framework::ResManager::Resource::ResBuilder
