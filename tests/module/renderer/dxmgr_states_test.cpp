// The device manager's state operations on the recording device: the caches, the initial and the
// sampling states, the glow composite, the shadow scene and the screenshot.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/rendercontext/bloomeffect.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "renderer_fixture.h"

namespace DxMgrStatesTesting {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs the device manager inside a whole render core on the recording back end, which logs device
// calls as text. SetUp builds a core with the default settings. A test empties the log with Calls,
// acts on the manager and compares the new lines, in which states and values are the Direct3D 9
// numbers. A test that needs other capabilities changes the adapter first and then calls Make
// again.
class DxMgrStatesTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        Make(Settings());
    }

    void TearDown() override
    {
        // The core goes before the base fixture is torn down, because the core's device was made
        // on the fixture's back end.
        core.reset();
        RendererTest::TearDown();
    }

    // May be called repeatedly in one test. The log still holds the creation calls afterwards, so
    // callers drain it before they look at anything else. The adapter's capabilities stay as the
    // test left them, since only the call list is cleared.
    void Make(const DeviceSettings& settings)
    {
        // Assigning the new core directly would build it while the old one was still alive.
        // Resetting first also puts the old core's teardown calls into the log before it is
        // cleared.
        core.reset();
        backend->Render().calls.clear();
        core = std::make_unique<CRenderCore>();
        ASSERT_TRUE(core->Initialize(settings));
        manager = core->GetDxMgr();
    }

    // The calls since the last look.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls = backend->Render().calls;
        backend->Render().calls.clear();
        return calls;
    }

    std::unique_ptr<CRenderCore> core;
    // Owned by the core and replaced by each Make, so a pointer taken before a Make must not be
    // used after it.
    CDxMgr* manager = nullptr;
};

// The minification filter is anisotropic (3) on stages 0 and 1 alone, and only when the setting
// asks for it and the device offers it. Stages 2 and 3 stay linear (2). The degree is the smaller
// of 4 and the device's maximum: 16 gives 4, 2 gives 2.
TEST_F(DxMgrStatesTest, TheInitialStatesFollowTheAnisotropyWish)
{
    struct Case {
        std::uint8_t anisotropy;
        std::uint32_t maxAnisotropy;
        std::vector<std::string> filters;
    };
    const std::vector<std::string> linear = {
        "SetSamplerState 0 6 2", "SetSamplerState 0 5 2", "SetSamplerState 1 6 2", "SetSamplerState 1 5 2",
        "SetSamplerState 2 6 2", "SetSamplerState 2 5 2", "SetSamplerState 3 6 2", "SetSamplerState 3 5 2"};
    const Case cases[] = {
        {0, 16, linear},
        {1, 16,
         {"SetSamplerState 0 6 3", "SetSamplerState 0 5 2", "SetSamplerState 0 10 4", "SetSamplerState 1 6 3",
          "SetSamplerState 1 5 2", "SetSamplerState 1 10 4", "SetSamplerState 2 6 2", "SetSamplerState 2 5 2",
          "SetSamplerState 3 6 2", "SetSamplerState 3 5 2"}},
        {1, 2,
         {"SetSamplerState 0 6 3", "SetSamplerState 0 5 2", "SetSamplerState 0 10 2", "SetSamplerState 1 6 3",
          "SetSamplerState 1 5 2", "SetSamplerState 1 10 2", "SetSamplerState 2 6 2", "SetSamplerState 2 5 2",
          "SetSamplerState 3 6 2", "SetSamplerState 3 5 2"}},
        {1, 0, linear},  // wanted, but the device has no anisotropy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxAnisotropy);
        // The capabilities must be in place before Make, which creates the device that reports
        // them.
        DeviceCaps& caps = backend->Render().adapters[0].caps;
        caps.maxAnisotropy = c.maxAnisotropy;
        caps.rasterCaps = c.maxAnisotropy != 0 ? D3DPRASTERCAPS_ANISOTROPY : 0;
        DeviceSettings settings = Settings();
        settings.anisotropy = c.anisotropy;
        Make(settings);
        Calls();
        manager->SetInitialRenderStates();
        std::vector<std::string> expected = {"SetRenderState 137 0"};
        expected.insert(expected.end(), c.filters.begin(), c.filters.end());
        // Sampler states take integers, so the float's bit pattern is passed and the log shows it
        // in decimal, here as 3204448256.
        const std::uint32_t bias = 0xBF000000u;  // -0.5
        for (const char* line : {"SetSamplerState 0 7 1", "SetSamplerState 1 7 1", "SetSamplerState 2 7 1",
                                 "SetSamplerState 3 7 1", "SetSamplerState 3 1 3", "SetSamplerState 3 2 3",
                                 "SetSamplerState 3 3 3"})
            expected.push_back(line);
        expected.push_back("SetSamplerState 0 8 " + std::to_string(bias));
        for (const char* line : {"SetSamplerState 0 9 0", "SetSamplerState 1 9 0", "SetTextureStageState 0 4 4",
                                 "SetTextureStageState 0 1 4", "SetTextureStageState 1 1 4"})
            expected.push_back(line);
        EXPECT_THAT(Calls(), ElementsAreArray(expected));
    }
    // Stage 3 is the last with a modulating default; from the next index on the answer is to
    // disable.
    EXPECT_EQ(manager->GetDefaultColorOp(3), D3DTOP_MODULATE);
    EXPECT_EQ(manager->GetDefaultColorOp(4), D3DTOP_DISABLE);
}

// Point sampling touches stages 0 and 1 only. Switching it off restores what the settings ask for
// and not one fixed filter: the mip filter (state 7) becomes 1 without trilinear and 2 with it,
// and the anisotropic filter returns with its degree.
TEST_F(DxMgrStatesTest, PointSamplingAndMipMappingWriteTheirSamplers)
{
    struct Case {
        std::uint8_t anisotropy, trilinear;
        std::vector<std::string> off;
    };
    const Case cases[] = {
        {0, 0,
         {"SetSamplerState 0 6 2", "SetSamplerState 0 5 2", "SetSamplerState 0 7 1", "SetSamplerState 1 6 2",
          "SetSamplerState 1 5 2", "SetSamplerState 1 7 1"}},
        {1, 1,
         {"SetSamplerState 0 6 3", "SetSamplerState 0 5 2", "SetSamplerState 0 10 4", "SetSamplerState 0 7 2",
          "SetSamplerState 1 6 3", "SetSamplerState 1 5 2", "SetSamplerState 1 10 4", "SetSamplerState 1 7 2"}},
    };
    for (const Case& c : cases) {
        DeviceSettings settings = Settings();
        settings.anisotropy = c.anisotropy;
        settings.trilinear = c.trilinear;
        Make(settings);
        Calls();
        manager->SetPointSampling(true);
        EXPECT_THAT(Calls(), ElementsAre("SetSamplerState 0 6 1", "SetSamplerState 0 5 1", "SetSamplerState 0 7 0",
                                         "SetSamplerState 1 6 1", "SetSamplerState 1 5 1", "SetSamplerState 1 7 0"));
        manager->SetPointSampling(false);
        EXPECT_THAT(Calls(), ElementsAreArray(c.off));
    }
    // The manager is still the one from the second case. The bias goes to four stages, as the bits
    // of -1.0f (0xBF800000, or 3212836864), while the mip filter is written on the first two only.
    // Switching off writes a zero bias, whatever the switch holds.
    manager->GetSwitches().mipBias = -1.0f;
    manager->SetMipMapping(true);
    EXPECT_THAT(Calls(), ElementsAre("SetSamplerState 0 8 3212836864", "SetSamplerState 1 8 3212836864",
                                     "SetSamplerState 2 8 3212836864", "SetSamplerState 3 8 3212836864",
                                     "SetSamplerState 0 7 1", "SetSamplerState 1 7 1"));
    manager->SetMipMapping(false);
    EXPECT_THAT(Calls(), ElementsAre("SetSamplerState 0 8 0", "SetSamplerState 1 8 0", "SetSamplerState 2 8 0",
                                     "SetSamplerState 3 8 0", "SetSamplerState 0 7 0", "SetSamplerState 1 7 0"));
}

TEST_F(DxMgrStatesTest, TextureKeysColourWriteAndTheTargetsAreCached)
{
    Calls();
    Framework::ResManager::Resource::Units::Texture unloaded("unloaded.dds");
    Framework::ResManager::IResource* const key = &unloaded;
    manager->SetTexture(0, nullptr);  // key 0 unbinds, and is cached like any key
    manager->SetTexture(0, nullptr);
    manager->SetTexture(1, key);      // a texture without file binds no texture
    manager->SetTexture(1, key);
    manager->SetTexture(4, key);      // beyond the stages
    EXPECT_THAT(Calls(), ElementsAre("SetTexture 0 null", "SetTexture 1 null"));
    // Shadow and glow textures bypass the key cache, so they must invalidate the stage's entry.
    // Otherwise the next SetTexture with the old key would be skipped and the target's texture
    // would stay bound.
    manager->SetShadowTexture(1);
    manager->SetTexture(1, key);      // the shadow texture made the stage forget its key
    manager->SetGlowTexture(0);
    manager->SetTexture(0, nullptr);
    EXPECT_THAT(Calls(), ElementsAre("SetTexture 1 texture1", "SetTexture 1 null", "SetTexture 0 texture4",
                                     "SetTexture 0 null"));
    EXPECT_EQ(manager->GetShadowTexture(), manager->GetShadowTarget()->GetTexture());

    // This first call therefore logs nothing, and of the two that switch writes off only the first
    // gets through. The mask goes from 0 back to 15, which is all four channels.
    manager->SetColorWrite(true);  // the cache starts with writes on
    manager->SetColorWrite(false);
    manager->SetColorWrite(false);
    manager->SetColorWrite(true);
    EXPECT_THAT(Calls(), ElementsAre("SetRenderState 168 0", "SetRenderState 168 15"));

    // A reset puts the caches back with the device's states.
    manager->SetBlendMode(1, D3DBLEND_ONE, D3DBLEND_ONE);
    manager->SetTexture(2, nullptr);
    manager->SetColorWrite(false);
    // Geometry buffers and bloom targets belong to the render core, not to the manager, so
    // ResetDevice does not release them, and a reset is refused while they live.
    core->GetGeometryBufferManager()->ReleaseAll();  // as the render core does before a reset
    core->GetBloom()->ReleaseTargets();
    ASSERT_TRUE(manager->ResetDevice());
    Calls();
    manager->SetBlendMode(1, D3DBLEND_ONE, D3DBLEND_ONE);
    manager->SetTexture(2, nullptr);
    manager->SetColorWrite(false);
    // Six blend states, one texture and one colour mask. The same values were set before the
    // reset, so a cache that had survived it would have swallowed its share of these calls.
    EXPECT_EQ(Calls().size(), 6u + 1u + 1u);
}

// Writes are on in a fresh cache, so switching them off is a real change; the empty log comes from
// the missing capability and not from the cache.
TEST_F(DxMgrStatesTest, ColourWritesNeedTheCapability)
{
    backend->Render().adapters[0].caps.primitiveMiscCaps = 0;
    Make(Settings());
    Calls();
    manager->SetColorWrite(false);
    EXPECT_THAT(Calls(), IsEmpty());
}

// The colour reaches the manager through the core's Update. Components are cut and not rounded:
// 0.5 gives 127, so the value is 0xFFFF7F00, or 4294934272. With the switch off, a wish for fog
// still writes the disabling state.
TEST_F(DxMgrStatesTest, FogNeedsTheFogSwitchAndTakesTheFogColourOpaque)
{
    SFrameDescription frame;
    frame.fog.color = {1.0f, 0.5f, 0.0f};
    frame.fog.end = 500.0f;
    core->Update(frame);
    Calls();
    manager->SetFog(true);
    manager->SetFog(false);
    manager->GetSwitches().fog = 0;
    manager->SetFog(true);
    EXPECT_THAT(Calls(), ElementsAre("SetRenderState 28 1", "SetRenderState 34 4294934272", "SetRenderState 28 0",
                                     "SetRenderState 28 0"));
}

// SetDepthTest writes three states: the test (7), depth writes (14) and the comparison (23).
// Enabling it turns depth writes on again, so SetZWrite(false) has to come after it.
// SetAddressMode sets both U and V. SetBlendOp(3) adds no line to the expected log.
TEST_F(DxMgrStatesTest, TheSimpleStatesAreSetEachTime)
{
    Calls();
    manager->SetTwoSided(true);
    manager->SetTwoSided(false);
    manager->SetDepthTest(false);
    manager->SetDepthTest(true);
    manager->SetZWrite(false);
    manager->SetSpecular(true);
    manager->SetBlendOp(3);
    manager->SetAddressMode(2, D3DTADDRESS_MIRROR);
    manager->SetBorderColor(1, 0xFF112233u);
    manager->SetColorOp(2, D3DTOP_SELECTARG1);
    EXPECT_THAT(Calls(), ElementsAre("SetRenderState 22 1", "SetRenderState 22 3", "SetRenderState 7 0",
                                     "SetRenderState 14 0", "SetRenderState 23 8", "SetRenderState 7 1",
                                     "SetRenderState 14 1", "SetRenderState 23 4", "SetRenderState 14 0",
                                     "SetRenderState 29 1", "SetSamplerState 2 1 2", "SetSamplerState 2 2 2",
                                     "SetSamplerState 1 4 4279312947", "SetTextureStageState 2 1 2"));
}

TEST_F(DxMgrStatesTest, TheGlowCompositeIsAnAdditiveQuadOverTheSettingsSize)
{
    Calls();
    manager->GlowComposite();  // the glow switch is off
    manager->GetSwitches().glow = 1;
    manager->SetWireframe(1);
    // SetWireframe writes states of its own, which have to be out of the log before the
    // composite's silence can be checked.
    Calls();
    manager->GlowComposite();  // wireframe
    EXPECT_THAT(Calls(), IsEmpty());
    manager->SetWireframe(0);
    Calls();
    manager->GlowComposite();
    const std::vector<std::string> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "DrawPrimitiveUP 5 2 28");
    const std::vector<std::uint8_t>& bytes = backend->Render().lastVertices;
    ASSERT_EQ(bytes.size(), 4u * 28u);
    // The texture coordinates are shifted by 1.2 texels of the 256-texel glow texture, about
    // 0.0047.
    const float du = 1.2f / 256.0f;
    const float expected[4][7] = {{0, 0, 0, 1, 0, du, du},
                                  {800, 0, 0, 1, 0, 1 + du, du},
                                  {0, 600, 0, 1, 0, du, 1 + du},
                                  {800, 600, 0, 1, 0, 1 + du, 1 + du}};
    for (int vertex = 0; vertex < 4; ++vertex) {
        for (int field = 0; field < 7; ++field) {
            const std::uint8_t* at = bytes.data() + vertex * 28 + field * 4;
            // Field 4 is the packed diffuse colour between the position and the texture
            // coordinates. White is 0xFFFFFFFF, which read as a float is a NaN and equals nothing,
            // so it is compared as an integer.
            if (field == 4) {
                std::uint32_t color = 0;
                std::memcpy(&color, at, 4);
                EXPECT_EQ(color, 0xFFFFFFFFu);
                continue;
            }
            float value = 0;
            std::memcpy(&value, at, 4);
            EXPECT_FLOAT_EQ(value, expected[vertex][field]) << vertex << " " << field;
        }
    }
    // Additive with the alpha test above 1, no depth, the glow result on stage 0.
    EXPECT_THAT(calls, testing::IsSupersetOf({"SetRenderState 19 2", "SetRenderState 20 2", "SetRenderState 24 1",
                                              "SetRenderState 7 0", "SetTexture 0 texture4", "SetFVF 144"}));

    // Without pixel shaders nothing is laid over.
    backend->Render().adapters[0].caps.pixelShaderVersion = 0;
    // The new core has switches of its own, so glow must be turned on again or the empty log would
    // prove nothing about shaders.
    Make(Settings());
    manager->GetSwitches().glow = 1;
    Calls();
    manager->GlowComposite();
    EXPECT_THAT(Calls(), IsEmpty());
}

// Direct3D scenes do not nest. BeginShadowScene closes the open main scene and remembers its
// target, and EndShadowScene puts the target back and opens the main scene again, so the caller's
// own EndScene still has a partner.
TEST_F(DxMgrStatesTest, TheShadowTargetBeginsOnlyWhenTheMainSceneEnded)
{
    IRenderDevice* device = manager->GetDevice();
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    Calls();
    manager->BeginShadowScene();
    manager->EndShadowScene();
    // The device's depth surface (800 x 600) is no smaller than the target: it stays.
    EXPECT_THAT(Calls(), ElementsAre("EndScene", "GetRenderTarget 0", "GetDepthStencilSurface",
                                     "SetRenderTarget 0 texture1.0", "BeginScene", "Clear 1 ffffffff 1 0", "EndScene",
                                     "SetRenderTarget 0 backbuffer", "BeginScene"));
    // With the main scene already closed, the manager's EndScene fails and it stops there: no
    // target is switched and nothing is cleared.
    ASSERT_EQ(device->EndScene(), D3D_OK);
    Calls();
    manager->BeginShadowScene();  // no main scene to end
    EXPECT_THAT(Calls(), ElementsAre("EndScene"));
}

TEST_F(DxMgrStatesTest, AScreenshotNeedsADevice)
{
    CDxMgr bare;
    EXPECT_FALSE(bare.SaveScreenshot("/tmp/never-written.jpg"));
    // Starting at -1 shows that MeasureText writes both results even without a device.
    int width = -1, height = -1;
    bare.MeasureText(0, "text", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

} // namespace DxMgrStatesTesting
