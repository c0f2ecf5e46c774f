// One frame through the render core's whole pass order on the OpenGL device: terrain, a mesh with
// its shadow, panels with text and the sky, each where it belongs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "full_frame.h"
#include "gl_environment.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/rendercore/rendercore.h"
#include "platform/render.h"

namespace GlFullFrameTesting {

using namespace Platform;

constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;

class GlFullFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core = CRenderCore::ms_pInstance;
        ASSERT_NE(core, nullptr);
        scene = std::make_unique<TestFiles::FullFrame>(GlData());
        ASSERT_TRUE(scene->Load());
        m_savedShadow = core->GetDxMgr()->GetSwitches().shadow;
        core->GetDxMgr()->GetSwitches().shadow = 1;
    }

    void TearDown() override
    {
        core->GetDxMgr()->GetSwitches().shadow = m_savedShadow;
        scene.reset();
    }

    // The back buffer after the frame, rows top first.
    std::vector<std::uint32_t> DrawFrame()
    {
        core->Update(scene->Frame());
        const std::uint64_t before = core->GetDxMgr()->GetDevice()->GetDrawCount();
        core->Render();
        draws = core->GetDxMgr()->GetDevice()->GetDrawCount() - before;
        IRenderSurface* backBuffer = nullptr;
        core->GetDxMgr()->GetDevice()->GetBackBuffer(0, 0, backBuffer);
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(backBuffer->ReadPixels(Rect{0, 0, kWidth, kHeight}, pixels));
        pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        return pixels;
    }

    CRenderCore* core = nullptr;
    std::unique_ptr<TestFiles::FullFrame> scene;
    std::uint64_t draws = 0;

private:
    std::uint8_t m_savedShadow = 0;
};

// Each colour channel between low and high parts of the expected one (within one step).
MATCHER_P3(ShadeOf, color, low, high, "")
{
    for (int shift = 0; shift < 24; shift += 8) {
        const double got = static_cast<double>((arg >> shift) & 0xFF);
        const double full = static_cast<double>((static_cast<std::uint32_t>(color) >> shift) & 0xFF);
        if (got < full * low - 1.0 || got > full * high + 1.0) {
            *result_listener << "0x" << std::hex << arg;
            return false;
        }
    }
    return true;
}

TEST_F(GlFullFrameTest, EveryKindOfElementLandsWhereItBelongsInTwentyNineDraws)
{
    using Scene = TestFiles::FullFrame;
    const std::vector<std::uint32_t> pixels = DrawFrame();
    EXPECT_EQ(draws, Scene::kDrawCount) << "the GL back end issues what the recording device counts";
    const auto at = [&pixels](std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    };
    // The sky above the horizon, the terrain in front, lit by the ambient and the sun.
    EXPECT_THAT(at(160, 20), ShadeOf(Scene::kSkyColor, 0.97, 1.0));
    EXPECT_THAT(at(250, 150), ShadeOf(Scene::kTerrainColor, 0.6, 1.0));
    EXPECT_THAT(at(40, 150), ShadeOf(Scene::kTerrainColor, 0.6, 1.0));
    // The wall faces away from the sun: its texture at least in the ambient light.
    EXPECT_THAT(at(160, 174), ShadeOf(Scene::kMeshColor, 0.35, 0.7));
    // Each panel's texture beside its line of text, which is drawn over it.
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t left = 10 + 100 * k;
        EXPECT_THAT(at(left + Scene::kPanelWidth - 3, Scene::kPanelTop + Scene::kPanelHeight - 3),
                    ShadeOf(Scene::kPanelColor, 0.99, 1.0))
            << k;
        std::size_t lit = 0;
        for (std::int32_t y = Scene::kPanelTop + 4; y < Scene::kPanelTop + 18; ++y) {
            for (std::int32_t x = left + 4; x < left + 40; ++x)
                lit += (at(x, y) & 0xFF0000) > 0x800000 ? 1 : 0;
        }
        EXPECT_GT(lit, 20u) << "the text of panel " << k;
    }
    // The wall's shadow in the shadow target: its two quads in the caster's shade, the rest white.
    IRenderSurface* shadow = core->GetDxMgr()->GetShadowTarget()->GetTexture()->GetSurfaceLevel(0);
    const auto side = static_cast<std::int32_t>(shadow->GetWidth());
    std::vector<std::uint32_t> texels;
    ASSERT_TRUE(shadow->ReadPixels(Rect{0, 0, side, side}, texels));
    std::size_t shaded = 0, white = 0;
    for (const std::uint32_t texel : texels) {
        shaded += (texel & 0xFFFFFF) < 0x808080 ? 1 : 0;
        white += (texel & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GT(shaded, 50u);
    EXPECT_EQ(shaded + white, texels.size()) << "nothing but the casters is drawn into the target";
}

} // namespace GlFullFrameTesting
