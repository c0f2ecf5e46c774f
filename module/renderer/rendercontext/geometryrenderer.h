#pragma once
// The map terrain: the visible patches of the map drawn layer by layer through "Geometry.fx" with
// the directional light, up to three point lights, fog and the shadow map, then the editing
// overlays (cell grid, patch borders, highlighted cells).

#include <cstdint>
#include <map>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"

class CGeometryRenderer : public IBaseRenderer {
public:
    // Patch index to the local cell numbers (row x patch width + column inside the patch).
    using CellSet = std::map<std::uint32_t, std::vector<std::uint32_t>>;

    // Gives back the highlight texture.
    ~CGeometryRenderer() override;

    // The visible part of the map of this frame: a new map empties the patch cache; the patch
    // list and switches are copied and the highlight sets rebuilt (cells in no leaf are dropped).
    virtual void Update(const SMapGeometry& geometry);
    // "rc_geomipmap": the terrain's own mip-map bias on (with its value) or mip-mapping off.
    virtual void SetMipmap(bool on, float bias);
    // "rc_staticgeometry": the patch cache emptied at every pass.
    virtual void SetStaticGeometry(bool on) { m_bStaticGeometry = on; }
    // Draws the visible patches and their overlays; nothing (no state touched) without patches.
    void Pass1() override;

    bool IsMipmapOn() const { return m_bMipmap; }
    float GetMipmapBias() const { return m_fMipmapBias; }
    const CellSet& GetWhiteCells() const { return m_WhiteCells; }
    const CellSet& GetMapCells() const { return m_MapCells; }
    const CellSet& GetRedCells() const { return m_RedCells; }
    const std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::uint32_t>>>& GetColouredCells() const
    {
        return m_ColouredCells;
    }
    // The indices drawn in the last pass.
    std::uint32_t GetTriangleCount() const { return m_dwTriangleCount; }

private:
    // The leaf patch holding the cell and the cell's local number there; false for a cell in no leaf.
    bool LocateCell(std::uint32_t cell, std::uint32_t& patch, std::uint32_t& local) const;
    void DrawPatch(std::uint32_t index);
    void DrawGrid(std::uint32_t firstVertex);
    void DrawHighlights(std::uint32_t patch, std::uint32_t firstVertex);
    void DrawCells(const std::vector<std::uint32_t>& cells, const Platform::Vector4& color, std::uint32_t firstVertex);

    Framework::ResManager::Resource::Units::Map* m_pMap = nullptr;
    bool m_bMipmap = true;
    float m_fMipmapBias = -0.5f;
    std::vector<std::uint32_t> m_vecVisiblePatches;
    bool m_bShowGrid = false;
    std::uint32_t m_dwGridColor = 0;
    bool m_bShowTerrain = false;
    bool m_bShowMapCells = false;
    bool m_bStaticGeometry = false;
    CellSet m_WhiteCells;
    CellSet m_MapCells;
    CellSet m_RedCells;
    std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::uint32_t>>> m_ColouredCells;
    TextureKey m_HighlightTexture = nullptr;
    bool m_bHighlightLoaded = false;
    std::uint32_t m_dwTriangleCount = 0;
};
