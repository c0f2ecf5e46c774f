#pragma once
// Maps in memory for the map unit's tests: flat maps of a given size with pattern number 0
// everywhere, loaded into a unit that the test owns, and a renderer that describes textures.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "renderer_double.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "resmanager_fixture.h"

// A renderer whose texture information gives the widths the test set, by name as asked.
class TextureInfoRenderer final : public RendererDouble {
public:
    bool GetTextureInfo(const std::string& name, TextureInfo& info) override
    {
        asked.push_back(name);
        info = TextureInfo{};
        const auto it = widths.find(name);
        if (it == widths.end())
            return false;
        info.dwWidth = it->second;
        info.dwHeight = it->second;
        return true;
    }

    std::map<std::string, std::uint32_t> widths;
    std::vector<std::string> asked;
};

class MapUnitTest : public ResManagerTest {
protected:
    using Map = Framework::ResManager::Resource::Units::Map;
    using MapData = Framework::DriverKernel::Data::Map;
    using IData = Framework::DriverKernel::IData;

    void SetUp() override
    {
        ResManagerTest::SetUp();
        kernel->GetPropertyManager()->SetValue("path_water", "Water\\");
    }

    void TearDown() override
    {
        unit.reset();  // gives its references back while the repository exists
        ResManagerTest::TearDown();
    }

    // A flat blank map of width x height cells, every pattern number 0.
    static std::unique_ptr<MapData> Blank(std::uint32_t width, std::uint32_t height)
    {
        std::unique_ptr<MapData> data = Framework::DriverKernel::Data::Helper::CreateBlankMap(width, height);
        for (std::uint16_t& pattern : data->GetStock().vecTexPattern)
            pattern = 0;
        return data;
    }

    // Loads the map data into a new unit of the test ("test.map"); false when the unit refuses it.
    bool LoadUnit(std::unique_ptr<MapData> data)
    {
        unit = std::make_unique<Map>("test.map");
        std::unique_ptr<IData> given = std::move(data);
        return unit->Load(given);
    }

    // Whether a failed check was reported since debugOutput was last cleared.
    bool Reported() const
    {
        for (const std::string& text : debugOutput) {
            if (text.find("File: ") != std::string::npos)
                return true;
        }
        return false;
    }

    Framework::DriverKernel::Data::MAPDATA& Stock() { return unit->GetMapData()->GetStock(); }

    std::size_t VertexIndex(std::uint32_t col, std::uint32_t row) { return std::size_t{row} * (Stock().dwWidth + 1) + col; }

    // The node of the index (the test asserts that it exists).
    const Map::SceneNode& Node(std::uint32_t index) { return *unit->GetNode(index); }

    // The names of the textures of a leaf's batches, and the number of indices of each.
    static std::map<std::string, std::size_t> BatchNames(const Map::SceneNode& leaf)
    {
        std::map<std::string, std::size_t> names;
        for (const auto& [key, batch] : leaf.mapBatch)
            names[key.first != nullptr ? key.first->GetStock().strName : "(null)"] += batch.vecIndex.size();
        return names;
    }

    // The batch texture name of cell (col, row) of the leaf holding it; "" when the cell is in no
    // batch.
    std::string CellTexture(std::uint32_t col, std::uint32_t row)
    {
        Map::SceneNode* leaf = unit->FindLeaf(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
        if (leaf == nullptr)
            return "(no leaf)";
        const auto base = static_cast<std::uint16_t>(((col - leaf->x0) + (row - leaf->y0) * 16) * 4);
        for (const auto& [key, batch] : leaf->mapBatch) {
            for (std::size_t i = 0; i + 6 <= batch.vecIndex.size(); i += 6) {
                if (batch.vecIndex[i] == base)
                    return key.first != nullptr ? key.first->GetStock().strName : "(null)";
            }
        }
        return "";
    }

    // The four leaf vertices of cell (col, row).
    std::vector<Map::TerrainVertex> CellVertices(std::uint32_t col, std::uint32_t row)
    {
        Map::SceneNode* leaf = unit->FindLeaf(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
        const std::size_t base = ((col - leaf->x0) + (row - leaf->y0) * 16) * 4;
        return {leaf->vecVertex.begin() + static_cast<std::ptrdiff_t>(base),
                leaf->vecVertex.begin() + static_cast<std::ptrdiff_t>(base + 4)};
    }

    // The tile textures of blank maps, written into the texture folder.
    void WriteAtlases() const
    {
        WriteData("Texture", "maptile/meadow/maptex_first.dds", "first");
        WriteData("Texture", "maptile/meadow/maptex_second.dds", "second");
    }

    std::unique_ptr<Map> unit;
};
