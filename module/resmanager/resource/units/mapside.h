#pragma once
// What lies on or beside a map without being terrain: the objects and the effects placed on it,
// grouped by the map's zones of 16 x 16 cells; its keep-out grid; its map pack; and object packs.
// Each unit keeps the data object it was loaded from, so that the map editor's changes made
// through the unit are saved with the unit's Save.

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/mappack.h"
#include "module/driverkernel/data/objectpack.h"
#include "module/resmanager/resource.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {

// A zone of 16 x 16 cells; zones order by x, then by y.
struct ZoneKey {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const ZoneKey&) const = default;
    bool operator<(const ZoneKey& other) const { return x != other.x ? x < other.x : y < other.y; }
};

// The zone of a position (column, row): each coordinate times 0.0625, truncated toward zero, and 0
// where that is negative. A coordinate that is not a number, or whose zone lies beyond 2^31 - 1,
// falls into zone 0.
ZoneKey ZoneOf(const Platform::Vector2& position);

// A unit that keeps the data object it was loaded from.
class KeptDataUnit : public IResource {
public:
    using IResource::IResource;

protected:
    // When the data object is of File's kind, fill (file) builds the unit's own copy of it; then
    // the unit keeps the data object, takes its size and is loaded: true. Otherwise false, and the
    // data object stays with the caller.
    template <typename File, typename Fill>
    bool Keep(std::unique_ptr<Framework::DriverKernel::IData>& data, Fill fill)
    {
        if (!IsDataOf(data, File::kTypeId))
            return false;
        fill(static_cast<const File&>(*data));
        MarkLoaded(*data);
        GetStock().pData = std::move(data);
        return true;
    }
    // The kept data object; null before loading.
    template <typename File>
    File* KeptFile()
    {
        return static_cast<File*>(GetStock().pData.get());
    }
    // Loads the unit from a new data object of File's kind set up by prepare (file); false, with a
    // report, when the object cannot be had.
    template <typename File, typename Prepare>
    bool LoadNew(Prepare prepare)
    {
        std::unique_ptr<File> file(new (std::nothrow) File());
        if (file == nullptr) {
            ReportMissingObject();
            return false;
        }
        prepare(*file);
        std::unique_ptr<Framework::DriverKernel::IData> data = std::move(file);
        return Load(data);
    }

private:
    static void ReportMissingObject();
};

// A unit of placed records grouped by zone, over the data object that holds them.
template <ResourceType Type, typename File, typename Record>
class ZonedUnit : public KeptDataUnit {
public:
    using ZoneList = std::map<ZoneKey, std::vector<Record>>;

    explicit ZonedUnit(std::string name) : KeptDataUnit(std::move(name)) {}
    ResourceType GetType() const override { return Type; }
    // Keeps a data object of the unit's kind and files a copy of each of its records under its
    // zone, in order.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // Adds the record to the kept data object and a copy of it to its zone's list. Without a kept
    // data object it is reported and nothing changes.
    void Add(const Record& record);
    // Loads the unit from a new, empty data object; false (the unit unchanged) when none can be had.
    bool CreateBlank();

    // The records by zone; each list holds copies in the order they came.
    const ZoneList& GetZoneList() const { return m_mapZoneList; }
    // The kept data object; null before loading.
    const File* GetFile() const { return static_cast<const File*>(GetStock().pData.get()); }

private:
    ZoneList m_mapZoneList;
};

class MapObject final
    : public ZonedUnit<ResourceType::MapObject, Framework::DriverKernel::Data::MapObject,
                       Framework::DriverKernel::Data::MapObjectRecord> {
public:
    using ZonedUnit::ZonedUnit;
};

class MapEffect final
    : public ZonedUnit<ResourceType::MapEffect, Framework::DriverKernel::Data::MapEffect,
                       Framework::DriverKernel::Data::MapEffectRecord> {
public:
    using ZonedUnit::ZonedUnit;
};

// A keep-out grid: one byte per cell, cell (x, y) at y x width + x.
class MapKeepout final : public KeptDataUnit {
public:
    explicit MapKeepout(std::string name) : KeptDataUnit(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::MapKeepout; }
    // Keeps a keep-out data object and a copy of its grid.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    // The cell's byte; a cell outside the grid is reported and reads 0.
    std::uint8_t GetCell(std::uint32_t x, std::uint32_t y) const;
    // Sets the cell in the kept data object and in the grid; a cell outside the grid, or a unit
    // without a kept data object, is reported and nothing changes.
    void SetCell(std::uint32_t x, std::uint32_t y, std::uint8_t value);
    // Loads the unit from a new keep-out data object of width x height cells of 0; false (the
    // unit unchanged) when none can be had.
    bool CreateBlank(std::uint32_t width, std::uint32_t height);

    std::uint32_t GetWidth() const { return m_dwWidth; }
    std::uint32_t GetHeight() const { return m_dwHeight; }
    const std::vector<std::uint8_t>& GetGrid() const { return m_Grid; }

private:
    std::uint32_t m_dwWidth = 0;
    std::uint32_t m_dwHeight = 0;
    std::vector<std::uint8_t> m_Grid;
};

// A map pack's entries.
class MapPack final : public KeptDataUnit {
public:
    explicit MapPack(std::string name) : KeptDataUnit(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::MapPack; }
    // Keeps a map-pack data object and a copy of its entries, in order.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const std::vector<Framework::DriverKernel::Data::MapPackEntry>& GetEntries() const { return m_Entries; }

private:
    std::vector<Framework::DriverKernel::Data::MapPackEntry> m_Entries;
};

// An object pack's records and links.
class ObjectPack final : public KeptDataUnit {
public:
    explicit ObjectPack(std::string name) : KeptDataUnit(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::ObjectPack; }
    // Keeps an object-pack data object and copies of its records, in order, and of its links.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const std::vector<Framework::DriverKernel::Data::MapObjectRecord>& GetRecords() const { return m_Records; }
    const std::vector<Framework::DriverKernel::Data::ObjectPackLink>& GetLinks() const { return m_Links; }

private:
    std::vector<Framework::DriverKernel::Data::MapObjectRecord> m_Records;
    std::vector<Framework::DriverKernel::Data::ObjectPackLink> m_Links;
};

extern template class ZonedUnit<ResourceType::MapObject, Framework::DriverKernel::Data::MapObject,
                                Framework::DriverKernel::Data::MapObjectRecord>;
extern template class ZonedUnit<ResourceType::MapEffect, Framework::DriverKernel::Data::MapEffect,
                                Framework::DriverKernel::Data::MapEffectRecord>;

} // namespace Framework::ResManager::Resource::Units
