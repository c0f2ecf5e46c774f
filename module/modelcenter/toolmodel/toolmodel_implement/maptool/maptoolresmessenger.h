#pragma once
// The map the map editor works on: created, loaded, saved, dropped and imported through the
// resource repository, shown and dropped in the doll stage, and read and changed by the other
// editing parts through bounds-checked access.
//
// A map of W x H cells has (W + 1) x (H + 1) vertices, yet the access below covers columns 0 to
// W - 1 and rows 0 to H - 1 only: the last vertex column and row read 0 and ignore writes.

#include <cstdint>
#include <string>

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

namespace Framework::ResManager::Resource::Units {
class Map;
}

class CMaptoolResMessenger final : public IMaptoolImplement {
public:
    // The doll id of the terrain in the stage once a map was created or loaded.
    static constexpr std::int32_t kTerrainDoll = 2;
    static constexpr std::int32_t kNoDoll = -1;

    // Drops the map.
    void Release() override { DestroyMap(); }
    // Takes the map producer's create, load and save messages.
    bool OnMessage(Framework::System::IMessage* message) override;

    // A new empty map of W x H cells under the name, held and shown, the test character spawned at
    // its middle; true. A name or size the repository refuses changes nothing (a console line).
    bool CreateMap(const std::string& name, std::int32_t width, std::int32_t height);
    // The map file of the name, held and shown in place of the previous one, and the tile windows
    // told; a file that does not load (or a refused name) changes nothing (false), and a box names
    // the file that does not load.
    bool LoadMap(const std::string& name);
    // Saves the held map under the name (the current name when empty), then holds the unit of the
    // file just written; with box, a successful save shows "%s File Save Success." under "Save
    // Success". False with no map shown, a refused name or a failed write (the old file stays).
    bool SaveMap(const std::string& name, bool box);
    // Drops the map from the stage and gives it back; size, name and doll id stay.
    void DestroyMap();
    // Copies the source rectangle of the map file into the held map with its corner at (dx, dy),
    // then rebuilds the held map; false without a held map or when the file does not load as a map.
    bool ImportMap(std::int32_t dx, std::int32_t dy, const std::string& file, std::int32_t sx, std::int32_t sy,
                   std::int32_t sw, std::int32_t sh);
    // The map name up to its first '.'.
    std::string BaseName() const;

    std::int32_t GetWidth() const { return m_nWidth; }
    std::int32_t GetHeight() const { return m_nHeight; }
    std::int32_t GetTerrainDoll() const { return m_nTerrainDoll; }
    const std::string& GetMapName() const { return m_strMapName; }
    // The held map unit; null without one.
    Framework::ResManager::Resource::Units::Map* GetMap() const { return m_pMap; }

    // ---- Map access: nothing (or the default) without a map or outside the cells' columns and rows ----

    float GetVertexHeight(std::int32_t col, std::int32_t row) const;  // 0
    void SetVertexHeight(std::int32_t col, std::int32_t row, float height);
    std::uint32_t GetVertexColor(std::int32_t col, std::int32_t row) const;  // 0xFFFFFFFF
    void SetVertexColor(std::int32_t col, std::int32_t row, std::uint32_t color);
    std::uint32_t GetVertexLayer(std::int32_t col, std::int32_t row) const;  // 0
    void SetVertexLayer(std::int32_t col, std::int32_t row, std::uint32_t layer);
    void RotateCell(std::int32_t col, std::int32_t row);
    void SetWaterCell(std::int32_t col, std::int32_t row, float height, const std::string& name);
    void RemoveWaterCell(std::int32_t col, std::int32_t row);
    // The custom-tile operations leave the bounds to the map unit, which refuses cells outside.
    void PlaceCustomTile(std::int32_t col, std::int32_t row, std::int32_t attribute, const std::string& name);
    void RemoveCustomTile(std::int32_t col, std::int32_t row);
    void RotateCustomTile(std::int32_t col, std::int32_t row);
    void SetLayerTexture(std::uint32_t layer, std::uint32_t textureId);
    std::uint32_t GetLayerTexture(std::uint32_t layer) const;
    void SetCustomTileId(const std::string& name, std::int32_t id);
    std::int32_t GetCustomTileId(const std::string& name) const;
    // The tile folder (a refused name changes nothing), then the tile windows are told.
    void SetTileFolder(const std::string& path);
    // int(x) + W x int(z).
    std::int32_t CellIndex(float x, float z) const;
    // 0 <= col < W and 0 <= row < H.
    bool InMap(std::int32_t col, std::int32_t row) const;

private:
    // Gives the held map back; holds nothing afterwards.
    void ReleaseMap();
    // Holds the unit (already holding a reference) in place of the held one.
    void Hold(Framework::ResManager::Resource::Units::Map* map);
    // Whether a map is held and the cell lies in it.
    bool Reaches(std::int32_t col, std::int32_t row) const { return m_pMap != nullptr && InMap(col, row); }

    std::int32_t m_nTerrainDoll = kNoDoll;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    Framework::ResManager::Resource::Units::Map* m_pMap = nullptr;
    std::string m_strMapName;
};
