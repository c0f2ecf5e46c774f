// The world-surface renderers drawing with their effects on the OpenGL device: a terrain patch, a
// water kind, a decal, a box outline and the sky dome, each into a small target of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dds_file.h"
#include "gl_environment.h"
#include "module/dollstage/framedescription.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/geoeffectrenderer.h"
#include "module/renderer/rendercontext/geometryrenderer.h"
#include "module/renderer/rendercontext/geowaterrenderer.h"
#include "module/renderer/rendercontext/obbrenderer.h"
#include "module/renderer/rendercontext/skyeffect.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/map.h"
#include "platform/render.h"

namespace GlSurfaceTesting {

using namespace Platform;
using Framework::ResManager::Resource::Units::Map;
using Framework::ResManager::Resource::Units::Water;

// The side of the square target in pixels. Pixel (16, 16) serves as the middle, and (0, 0) or (2,
// 2) as a place near the corner.
constexpr std::uint32_t kSize = 32;
// Opaque blue. Red, green and white each differ from it by the full 255 in at least one channel,
// so a drawn pixel cannot pass for a cleared one.
constexpr std::uint32_t kClear = 0xFF0000FFu;

class GlSurfaceTest : public ::testing::Test {
protected:
    // White tile atlases and sky textures in the environment's data folder, whose effect files the
    // render core has read.
    static void SetUpTestSuite()
    {
        // One texel of four 0xFF bytes is opaque white, so multiplying it into a colour leaves
        // that colour unchanged.
        const std::string white = Writers::DdsFile(1, 1, 1, Writers::DdsLayout(D3DFMT_A8R8G8B8), std::string(4, '\xFF'));
        for (const char* name : {"maptile/meadow/maptex_first.dds", "maptile/meadow/maptex_second.dds",
                                 "Environment/Sky/sky_dawn.dds", "Environment/Sky/cloud01.dds"})
            GlData().Write(std::string("Texture/") + name, white);
    }

    void SetUp() override
    {
        core = CRenderCore::ms_pInstance;
        ASSERT_NE(core, nullptr);
        device = core->GetDxMgr()->GetDevice();
        // The current target and depth surface are fetched before they are replaced, because
        // TearDown has to bind them again.
        device->GetRenderTarget(0, m_saved);
        device->GetDepthStencilSurface(m_savedDepth);
        device->SetDepthStencilSurface(nullptr);
        ASSERT_EQ(device->CreateTexture(kSize, kSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target),
                  D3D_OK);
        device->SetRenderTarget(0, target->GetSurfaceLevel(0));
        device->Clear(D3DCLEAR_TARGET, kClear, 1.0f, 0);

        // A 16 x 16 flat map of white vertices, seen from above its middle; the light from above.
        std::unique_ptr<Framework::DriverKernel::IData> data = Framework::DriverKernel::Data::Helper::CreateBlankMap(16, 16);
        map = std::make_unique<Map>("surface.map");
        ASSERT_TRUE(map->Load(data));
        // The eye is 30 above the ground point x 8, z 8 and looks straight down, so that point
        // falls on the middle pixel. The up vector is z because y runs along the line of sight
        // here and could not fix the picture's rotation.
        frame.camera = {{8, 30, 8}, {8, 0, 8}, {0, 0, 1}, 0.9f, 1.0f, 1000.0f};
        frame.mapBounds = {0, 0, 15, 15};
        frame.ambient = {{1, 1, 1}, 0.0f};
        frame.directional = {{1, 1, 1}, {0, 1, 0}, 1.0f};
        frame.mapGeometry.map = map.get();
        // Just the leaf at (0, 0) is listed as visible, so the water test has to fill this same
        // leaf.
        frame.mapGeometry.visiblePatches = {static_cast<std::uint32_t>(map->FindLeaf(0, 0)->nSelf)};
        frame.mapGeometry.showTerrain = 1;
        frame.mapGeometry.showWater = 1;
        // A missing effect or normal buffer ends the test here instead of in the middle of a draw.
        ASSERT_NE(core->GetEffects()->GetEffect(kEffectGeometry)->GetEffect(), nullptr);
        ASSERT_NE(core->GetGeometryBufferManager()->GetNormalBuffer(), nullptr);
        core->Update(frame);
        m_savedShadow = core->GetDxMgr()->GetSwitches().shadow;
        core->GetDxMgr()->GetSwitches().shadow = 0;  // no shadow scene is drawn here
        core->GetDxMgr()->SetDepthTest(false);
        // Source times one plus destination times zero: a drawn pixel replaces what was there.
        core->GetDxMgr()->SetBlendMode(0, D3DBLEND_ONE, D3DBLEND_ZERO);
    }

    void TearDown() override
    {
        // The water test leaves a pointer to its local Water in the leaf. That object is gone by
        // now, so the entries are cleared before anything else is done with the map.
        for (auto& node : map->GetMapStock().vecNodes)
            node->mapWater.clear();
        // An empty frame replaces the one that points at this fixture's map, while the map still
        // exists.
        core->Update(SFrameDescription{});
        // The saved target is bound again before target.reset() below, so the texture is not
        // destroyed while the device still draws into it.
        device->SetRenderTarget(0, m_saved);
        device->SetDepthStencilSurface(m_savedDepth);
        core->GetDxMgr()->SetDepthTest(true);
        core->GetDxMgr()->GetSwitches().shadow = m_savedShadow;
        target.reset();
    }

    std::uint32_t Pixel(std::int32_t x, std::int32_t y)
    {
        std::vector<std::uint32_t> pixels;
        // The rectangle's right and bottom edges are exclusive, so x + 1 and y + 1 select one
        // pixel. A failed read gives 0, whose zero alpha matches none of the expected colours.
        return target->GetSurfaceLevel(0)->ReadPixels(Rect{x, y, x + 1, y + 1}, pixels) ? pixels[0] : 0;
    }

    CRenderCore* core = nullptr;
    IRenderDevice* device = nullptr;
    std::unique_ptr<IRenderTexture> target;
    std::unique_ptr<Map> map;
    SFrameDescription frame;

private:
    IRenderSurface* m_saved = nullptr;
    IRenderSurface* m_savedDepth = nullptr;
    std::uint8_t m_savedShadow = 0;
};

// Each channel within a few steps of the expected colour.
MATCHER_P(Near, expected, "")
{
    // Shifts 0, 8, 16 and 24 compare blue, green, red and alpha in turn. For a wanted 255, 252
    // passes and 251 fails. The values are signed so that a difference in either direction can be
    // tested.
    for (int shift = 0; shift < 32; shift += 8) {
        const int got = static_cast<int>((arg >> shift) & 0xFF);
        const int want = static_cast<int>((static_cast<std::uint32_t>(expected) >> shift) & 0xFF);
        if (got - want > 3 || want - got > 3) {
            *result_listener << "0x" << std::hex << arg;
            return false;
        }
    }
    return true;
}

TEST_F(GlSurfaceTest, ATerrainPatchLitFromAboveShowsItsVertexColour)
{
    CGeometryRenderer terrain;
    terrain.Update(frame.mapGeometry);
    terrain.Pass1();
    EXPECT_THAT(Pixel(kSize / 2, kSize / 2), Near(0xFFFFFFFFu));
    EXPECT_THAT(Pixel(0, 0), Near(kClear));  // beyond the patch
}

TEST_F(GlSurfaceTest, APlainWaterKindCoversItsCells)
{
    Water lake("lake");
    // The same leaf that SetUp lists as visible.
    Map::SceneNode& leaf = *map->FindLeaf(0, 0);
    std::vector<Map::WaterVertex>& vertices = leaf.mapWater["lake"].vecVertex;
    leaf.mapWater["lake"].pWater = &lake;
    // Two triangles that share the diagonal from (6, 10) to (10, 6). Together they make a 4 x 4
    // square at height 2, centred on x 8, z 8 and so under the middle pixel.
    for (const auto& [x, z] : {std::pair{6.0f, 6.0f}, {6.0f, 10.0f}, {10.0f, 6.0f}, {10.0f, 6.0f}, {6.0f, 10.0f},
                               {10.0f, 10.0f}})
        vertices.push_back({x, 2.0f, z, 0.0f, 0.0f, 0xFFFFFFFFu});
    CGeoWaterRenderer water;
    water.Update(frame.mapGeometry);
    water.Pass2();
    EXPECT_THAT(Pixel(kSize / 2, kSize / 2), Near(0xFFFFFFFFu));
    EXPECT_THAT(Pixel(2, 2), Near(kClear));
}

TEST_F(GlSurfaceTest, ADecalShowsItsColourOverItsSquare)
{
    // The decal joins the frame after SetUp gave that frame to the core, so the renderer receives
    // it through its own Update below.
    frame.decals = {{8.0f, 8.0f, 1.5f, nullptr, 0.0f, 0xFFFF0000u, 1}};
    CGeoEffectRenderer decals;
    decals.Update(frame);
    decals.Pass2();
    EXPECT_THAT(Pixel(kSize / 2, kSize / 2), Near(0xFFFF0000u));
    EXPECT_THAT(Pixel(2, 2), Near(kClear));
}

TEST_F(GlSurfaceTest, ABoxIsDrawnAsItsOutlineOnly)
{
    COBBRenderer boxes;
    // A green box with the world's axes, centred on (8, 0, 8). From above, its nearer top square
    // looks larger than the bottom one, and the upright edges join their corners, so no edge
    // crosses the middle.
    boxes.Update({{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {3, 3, 3}, {8, 0, 8}, 0xFF00FF00u}});
    boxes.Pass2();
    int green = 0;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(kSize); ++y) {
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(kSize); ++x)
            green += Pixel(x, y) == 0xFF00FF00u ? 1 : 0;
    }
    // A filled box would pass this count as well; the clear middle pixel below is what tells an
    // outline from a solid.
    EXPECT_GT(green, 0);
    EXPECT_THAT(Pixel(kSize / 2, kSize / 2), Near(kClear));  // inside the outline
    EXPECT_THAT(Pixel(0, 0), Near(kClear));
}

TEST_F(GlSurfaceTest, TheSkyDomeFillsTheViewBehindEverything)
{
    core->GetDxMgr()->GetSwitches().skyBox = 1;
    Framework::Renderer::RenderCore::RenderContext::SkyEffect::Provider sky;
    sky.SetSkyType(1);
    // The line of sight is level along z here, so y can be the up vector again.
    frame.camera = {{8, 30, 8}, {8, 30, 40}, {0, 1, 0}, 0.9f, 1.0f, 1000.0f};  // towards the horizon
    // Draw takes no frame, so the turned camera has to reach the core before the dome is drawn.
    core->Update(frame);
    sky.GetDome().Draw();
    EXPECT_THAT(Pixel(kSize / 2, kSize / 2), Near(0xFFFFFFFFu));
    EXPECT_THAT(Pixel(0, 0), Near(0xFFFFFFFFu));
    core->GetDxMgr()->GetSwitches().skyBox = 0;
}

} // namespace GlSurfaceTesting
