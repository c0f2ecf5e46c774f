#pragma once
// A frame through the renderer's whole pass order, read from files written into a data
// installation: a 64 x 64 map of one texture layer with its 16 leaf patches visible, a mesh of two
// sub-meshes casting a shadow on it, three textured panels with one line of text each, and sky
// type 1. Drawn, it makes 29 draws: 16 of the terrain, 2 of the mesh, 3 of the shadow (the two
// casters and the mask), 2 of the sky, 3 panels and 3 lines of text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/framedescription.h"

class DataInstallation;

namespace TestFiles {

class FullFrame {
public:
    static constexpr std::uint32_t kDrawCount = 29;
    // The colours of the files: terrain tiles, mesh, panels, and sky and clouds (white, as other
    // tests of a shared installation have them).
    static constexpr std::uint32_t kTerrainColor = 0xFF20C020u;
    static constexpr std::uint32_t kMeshColor = 0xFFE02020u;
    static constexpr std::uint32_t kPanelColor = 0xFF2020E0u;
    static constexpr std::uint32_t kSkyColor = 0xFFFFFFFFu;
    // The panels' rectangles: 60 x 30 pixels at (10 + 100 k, 190).
    static constexpr std::int32_t kPanelTop = 190;
    static constexpr std::int32_t kPanelWidth = 60;
    static constexpr std::int32_t kPanelHeight = 30;

    // Writes the files into the installation and makes the mesh renderer's record pools where
    // there are none (as the renderer front does).
    explicit FullFrame(const DataInstallation& data);
    // Gives back what Load loaded.
    ~FullFrame();
    FullFrame(const FullFrame&) = delete;
    FullFrame& operator=(const FullFrame&) = delete;

    // Loads the map, the mesh with its texture pack and the panels' texture and fills the frame;
    // false when any could not be had.
    bool Load();
    // The frame; the renderer's shadow switch must be on for the shadow.
    const SFrameDescription& Frame() const { return m_Frame; }

private:
    struct Pools;
    std::unique_ptr<Pools> m_pPools;
    std::vector<Framework::ResManager::IResource*> m_Held;
    std::vector<PanelTextLine> m_Lines;
    SFrameDescription m_Frame;
};

} // namespace TestFiles
