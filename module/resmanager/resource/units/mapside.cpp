/*
 * Fills the units for placed objects and effects, the keep-out grid and the packs from data
 * objects. Each Load gives Keep a callback that copies the file's contents into the unit's own
 * members; Keep runs it only once the type has matched, then takes over the data object. Reads by
 * zone or cell use those copies, so Add and SetCell write to the kept object and the copy
 * together. CreateBlank takes the same path with a new data object.
 */
#include "module/resmanager/resource/units/mapside.h"

#include <cmath>

#include "framework/common/check.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace Data = Framework::DriverKernel::Data;

namespace {

constexpr float kZoneScale = 0.0625f;  // one zone per 16 cells

std::uint32_t ZoneCoordinate(float value)
{
    // Column 40.5 gives 2.53 and so zone 2; -8 gives -0.5, which truncates to zero and passes the
    // test below.
    const float scaled = std::trunc(value * kZoneScale);
    // Also false for a value that is not a number.
    if (!(scaled >= 0.0f && scaled < 2147483648.0f))
        return 0;
    // The range test must come first, because converting a float that does not fit the integer
    // type is undefined.
    return static_cast<std::uint32_t>(scaled);
}

} // namespace

ZoneKey ZoneOf(const Platform::Vector2& position)
{
    return {ZoneCoordinate(position.x), ZoneCoordinate(position.y)};
}

void KeptDataUnit::ReportMissingObject()
{
    Util::FormatDebug("File: %s, Line: %d : pT\n", __FILE__, __LINE__);
}

template <ResourceType Type, typename File, typename Record>
bool ZonedUnit<Type, File, Record>::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    return Keep<File>(data, [this](const File& file) {
        // Loading again replaces the earlier records instead of adding to them.
        m_mapZoneList.clear();
        for (const Record& record : file.GetRecords())
            m_mapZoneList[ZoneOf(record.position)].push_back(record);
    });
}

template <ResourceType Type, typename File, typename Record>
void ZonedUnit<Type, File, Record>::Add(const Record& record)
{
    File* file = KeptFile<File>();
    if (file == nullptr) {
        REPORT_CHECK();  // records are added to a loaded unit
        return;
    }
    file->AddRecord(record);
    m_mapZoneList[ZoneOf(record.position)].push_back(record);
}

template <ResourceType Type, typename File, typename Record>
bool ZonedUnit<Type, File, Record>::CreateBlank()
{
    return LoadNew<File>([](File& file) { file.Clear(); });
}

// The member templates are defined only here and the header declares these instantiations extern,
// so another record type needs a line in both places.
template class ZonedUnit<ResourceType::MapObject, Data::MapObject, Data::MapObjectRecord>;
template class ZonedUnit<ResourceType::MapEffect, Data::MapEffect, Data::MapEffectRecord>;

bool MapKeepout::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    return Keep<Data::MapKeepout>(data, [this](const Data::MapKeepout& file) {
        // GetCell and SetCell test against these sizes, not the grid's length, so all three are
        // copied together.
        m_dwWidth = file.GetWidth();
        m_dwHeight = file.GetHeight();
        m_Grid = file.GetCells();
    });
}

std::uint8_t MapKeepout::GetCell(std::uint32_t x, std::uint32_t y) const
{
    if (x >= m_dwWidth || y >= m_dwHeight) {
        REPORT_CHECK();  // the cell lies inside the grid
        return 0;
    }
    // With a width of 10, cell (3, 2) is byte 23.
    return m_Grid[std::size_t{y} * m_dwWidth + x];
}

void MapKeepout::SetCell(std::uint32_t x, std::uint32_t y, std::uint8_t value)
{
    Data::MapKeepout* file = KeptFile<Data::MapKeepout>();
    if (file == nullptr || x >= m_dwWidth || y >= m_dwHeight) {
        REPORT_CHECK();  // a loaded unit, and the cell lies inside the grid
        return;
    }
    file->SetCell(x, y, value);
    m_Grid[std::size_t{y} * m_dwWidth + x] = value;
}

bool MapKeepout::CreateBlank(std::uint32_t width, std::uint32_t height)
{
    return LoadNew<Data::MapKeepout>([&](Data::MapKeepout& file) { file.Init(width, height); });
}

bool MapPack::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    return Keep<Data::MapPack>(data, [this](const Data::MapPack& file) { m_Entries = file.GetEntries(); });
}

bool ObjectPack::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    return Keep<Data::ObjectPack>(data, [this](const Data::ObjectPack& file) {
        m_Records = file.GetRecords();
        m_Links = file.GetLinks();
    });
}

} // namespace Framework::ResManager::Resource::Units
