#pragma once
// The map grids' loader facade and the grid file loader.

#include <cstdint>

#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"
#include "share/logicprocess/indexloader/map/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::IndexLoader::Map {

// A grid file (little-endian): width (signed 32-bit), height (signed 32-bit), then one byte per
// cell, row after row; 0 marks a walkable cell. A width or height above 512 (compared unsigned,
// so negative ones too) is reported and nothing is filed; every short read is reported and
// reading goes on.
class Attribute final : public Framework::IIndexLoader {
public:
    static constexpr int kLineWidth = 31;
    static constexpr int kLineHeight = 32;

    // Files the grid in the map grid table; true when it went in (false when the map index
    // already had one).
    bool Load(std::uint16_t mapIndex, Framework::IStorage::IReader* reader) override;
};

namespace Facade {

class Provider final : public IFacade {
public:
    // Creates the grid file loader; registers the instance.
    Provider();
    // Clears the instance, then deletes the loader.
    ~Provider() override { Unregister(); }

    bool Load(Index index, std::uint16_t mapIndex, Framework::IStorage::IReader* reader) override
    {
        return m_Loaders.Load(index, __FILE__, __LINE__, mapIndex, reader);
    }

private:
    Framework::Loader::Slots<Index, Framework::IIndexLoader> m_Loaders;
};

} // namespace Facade

} // namespace Framework::IndexLoader::Map
