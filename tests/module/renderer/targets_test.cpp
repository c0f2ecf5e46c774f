// The bloom paths, the glow blur and the environment cubes on the recording device.

#include <array>
#include <string>
#include <vector>

#include "dds_file.h"
#include "module/renderer/device/glowtarget.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/envtexture/envtexture.h"
#include "module/renderer/rendercontext/bloomeffect.h"
#include "platform/effect_file.h"
#include "platform/render_effect.h"
#include "renderer_fixture.h"

namespace TargetTesting {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using BloomPath = Framework::Renderer::RenderCore::RenderContext::BloomEffect::Render::Path;

// SetUp only prepares the files. Each test calls Make itself, because the pixel shader version has
// to be chosen before the core is created.
class TargetTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        WriteEffects();
    }

    // A render core on a device of the pixel shader version.
    void Make(std::uint32_t pixelShader = Platform::PixelShaderVersion(2, 0))
    {
        // The version must be in the adapter's caps before MakeCore, since the bloom picks its
        // path while the core is built: 2.0 gives the path of kind 1, 1.1 the one of kind 2.
        Render().adapters[0].caps.pixelShaderVersion = pixelShader;
        MakeCore(Settings());
        bloom = core->GetBloom();
        ASSERT_NE(bloom, nullptr);
    }

    // The names of the render targets of the bloom's size made since the log was cleared.
    std::vector<std::string> BloomTargets()
    {
        // The log line ends with the new texture's name, so the text after the last space is the
        // name. The glow's textures are logged with "1 1" after the size instead of "0 1" and so
        // are not caught here.
        std::vector<std::string> names;
        for (const std::string& line : Render().CallsStartingWith("CreateTexture 256 256 0 1 "))
            names.push_back(line.substr(line.rfind(' ') + 1));
        return names;
    }

    // Unlike the helper of the same name in SurfaceTest, this one leaves the log as it is. A count
    // covers everything since the last explicit clear, and the same lines can be read again.
    std::vector<std::string> Take(const std::string& prefix)
    {
        std::vector<std::string> lines = Render().CallsStartingWith(prefix);
        return lines;
    }

    // The frame's bloom block through the core, then the bloom's pass inside the main scene.
    std::vector<std::string> RunBloom(std::uint8_t enabled, float power = 4.0f, float weight = 1.5f)
    {
        SFrameDescription frame;
        frame.bloom = {enabled, power, weight, 0.5f, 0.0f};
        core->Update(frame);
        core->GetDxMgr()->GetDevice()->BeginScene();
        // The log is cleared after the outer BeginScene and copied before the outer EndScene, so
        // the scene calls in the result are the ones Pass1 makes itself.
        Render().calls.clear();
        bloom->Pass1();
        std::vector<std::string> calls = Render().calls;
        core->GetDxMgr()->GetDevice()->EndScene();
        return calls;
    }

    std::string EffectName(std::uint32_t number)
    {
        return static_cast<const Platform::EffectCore*>(core->GetEffects()->GetEffect(number)->GetEffect())->Name();
    }

    // Reads a value back from the effect after a draw. The parameter is the wrapper's own number,
    // which GetHandle turns into the effect's handle.
    float ReadFloat(std::uint32_t effect, std::uint32_t parameter)
    {
        float value = 0.0f;
        EffectWrapper& wrapper = *core->GetEffects()->GetEffect(effect);
        wrapper.GetEffect()->GetValue(wrapper.GetHandle(parameter), &value, sizeof(value));
        return value;
    }

    void Run(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command = Command(line);
        core->OnMessage(command.get());
    }

    // Set by Make and null until then; the core must outlive its use.
    CRenderCore::BloomRenderer* bloom = nullptr;
};

std::vector<std::string> Matching(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& call : calls) {
        // A search from position 0 backwards can only match at the very start, so a prefix found
        // later in the line does not count.
        if (call.rfind(prefix, 0) == 0)
            lines.push_back(call);
    }
    return lines;
}

// The bloom needs both the console switch and the frame's flag. Each is tried on without the
// other, and Pass1 must then make no device call, not even a scene change.
TEST_F(TargetTest, TheBloomDoesNothingWhileTheFrameLeavesItOff)
{
    Make();
    ASSERT_NE(bloom->GetRender(), nullptr);
    EXPECT_EQ(bloom->GetRender()->GetKind(), 1u);
    Run("rc_bloom 1");
    EXPECT_THAT(RunBloom(0), IsEmpty());
    Run("rc_bloom 0");
    EXPECT_THAT(RunBloom(1), IsEmpty());
}

TEST_F(TargetTest, TheHighPathBlursTheBackBufferThroughItsTargetsAndAddsTheLastOverTheFrame)
{
    Make();
    const std::vector<std::string> targets = BloomTargets();
    ASSERT_EQ(targets.size(), 4u);
    Run("rc_bloom 1");
    const std::vector<std::string> calls = RunBloom(1);
    ASSERT_FALSE(calls.empty());
    // Pass1 is entered inside an open scene, so it has to close that scene for its own work and
    // open one again, or the caller's EndScene would have no partner.
    EXPECT_EQ(calls.front(), "EndScene");
    EXPECT_EQ(calls.back(), "BeginScene");
    EXPECT_THAT(Matching(calls, "StretchRect"), ElementsAre("StretchRect backbuffer " + targets[0] + ".0 2"));
    // The chain runs from target 0 into 1, 1 into 2 and 2 into 3, and then the back buffer is
    // bound again for the composite.
    EXPECT_THAT(Matching(calls, "SetRenderTarget"),
                ElementsAre("SetRenderTarget 0 " + targets[1] + ".0", "SetRenderTarget 0 " + targets[2] + ".0",
                            "SetRenderTarget 0 " + targets[3] + ".0", "SetRenderTarget 0 backbuffer"));
    const std::string effect = EffectName(kEffectBloom);
    EXPECT_THAT(Matching(calls, "BeginPass"),
                ElementsAre("BeginPass " + effect + " 0", "BeginPass " + effect + " 1", "BeginPass " + effect + " 2"));
    // Passes read targets 0, 1 and 2; the composite adds target 3.
    EXPECT_THAT(Matching(calls, "SetTexture 0 "),
                ElementsAre("SetTexture 0 " + targets[0], "SetTexture 0 " + targets[1], "SetTexture 0 " + targets[2],
                            "SetTexture 0 " + targets[3]));
    // Three blur passes and one composite make the four draws.
    EXPECT_EQ(Matching(calls, "DrawPrimitiveUP 5 2 24").size(), 4u);
    // The 4 and 1.5 are RunBloom's default power and weight, handed on unchanged by this path; 256
    // is the targets' size.
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloom, 110), 4.0f);
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloom, 113), 1.5f);
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloom, 111), 256.0f);
    EXPECT_EQ(bloom->GetRender()->GetParameters()->third, 0.5f);

    // After the composite: no depth test, blending by source alpha.
    EXPECT_FALSE(core->GetDxMgr()->IsDepthTest());
    std::uint32_t source = 0, destination = 0;
    core->GetDxMgr()->GetDevice()->GetRenderState(Platform::D3DRS_SRCBLEND, source);
    core->GetDxMgr()->GetDevice()->GetRenderState(Platform::D3DRS_DESTBLEND, destination);
    EXPECT_EQ(source, Platform::D3DBLEND_SRCALPHA);
    EXPECT_EQ(destination, Platform::D3DBLEND_INVSRCALPHA);
}

TEST_F(TargetTest, TargetsAreMadeOnceReleasedAndMadeAgainAroundAReset)
{
    Make();
    // Make has already created the targets, so those lines must go before a second CreateTargets
    // can be shown to add none.
    Render().calls.clear();
    bloom->CreateTargets();
    EXPECT_THAT(BloomTargets(), IsEmpty()) << "a path with targets makes none";
    bloom->ReleaseTargets();
    EXPECT_EQ(Take("Release texture").size(), 4u);
    Run("rc_bloom 1");
    EXPECT_THAT(RunBloom(1), ElementsAre("EndScene", "BeginScene")) << "nothing to draw without targets";
    Render().calls.clear();
    bloom->CreateTargets();
    EXPECT_EQ(BloomTargets().size(), 4u);

    // A lost device gives the targets back before the reset, which could not happen otherwise.
    Render().calls.clear();
    // The flag only marks the loss; the following Render does the reset and clears it. Four new
    // textures in the log also show that the old ones were released, since CreateTargets makes
    // none while a path still holds its own.
    core->GetDxMgr()->SetDeviceLost(true);
    core->Render();
    EXPECT_FALSE(core->GetDxMgr()->IsDeviceLost());
    EXPECT_EQ(BloomTargets().size(), 4u);
    // The log counts what was made, this counts what is held: four, not eight.
    EXPECT_EQ(dynamic_cast<BloomPath&>(*bloom->GetRender()).GetTargetCount(), 4u);
}

TEST_F(TargetTest, TheLowerPathDrawsWithItsOwnPowerAndWeight)
{
    Make(Platform::PixelShaderVersion(1, 1));
    ASSERT_NE(bloom->GetRender(), nullptr);
    EXPECT_EQ(bloom->GetRender()->GetKind(), 2u);
    const std::vector<std::string> targets = BloomTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(Take("CreateDepthStencilSurface 256 256 ").size(), 2u) << "the glow's and the path's own";
    Run("rc_bloom 1");
    const std::vector<std::string> calls = RunBloom(1, 4.0f, 1.5f);
    // The frame asked for 4 and 1.5, yet the effect holds 2.5 and 1.176: this path ignores the
    // frame's values.
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloomLow, 118), 2.5f);
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloomLow, 121), 1.176f);
    EXPECT_THAT(Matching(calls, "BeginPass"), ElementsAre("BeginPass " + EffectName(kEffectBloomLow) + " 0"));
    EXPECT_THAT(Matching(calls, "DrawPrimitiveUP"), ElementsAre("DrawPrimitiveUP 6 2 20", "DrawPrimitiveUP 5 2 24"));
    std::vector<std::string> stages = Matching(calls, "SetTexture 0 ");
    // Only the last setting of stage 1 matters here: it must end up empty. The two stage 0 lines
    // show the effect pass reading target 0 and the composite reading target 1.
    stages.push_back(Matching(calls, "SetTexture 1 ").back());
    EXPECT_THAT(stages, ElementsAre("SetTexture 0 " + targets[0], "SetTexture 0 " + targets[1], "SetTexture 1 null"));
    EXPECT_EQ(Matching(calls, "Clear").front(), "Clear 3 ff000000 1 0");

    // The switch is read at draw time, so the same core and path give the other pair of constants
    // on the next run.
    core->GetDxMgr()->GetSwitches().nvidia = 1;
    RunBloom(1);
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloomLow, 118), 5.294f);
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBloomLow, 121), 1.01f);
}

TEST_F(TargetTest, TheGlowBlursTextureZeroIntoOneAndOneIntoTwo)
{
    Make();
    CDxMgr& dx = *core->GetDxMgr();
    CGlowTarget& glow = *dx.GetGlowTarget();
    // Offset i is i / 256, one texel of a 256 wide texture each: 1 / 256 = 0.00390625 and 3 / 256
    // = 0.01171875.
    EXPECT_THAT(glow.GetTexelOffsets(), ElementsAre(0.0f, 0.00390625f, 0.0078125f, 0.01171875f));
    // The glow's textures are the first three render targets of its size made.
    std::vector<std::string> textures;
    for (const std::string& line : Render().CallsStartingWith("CreateTexture 256 256 1 1 "))
        textures.push_back(line.substr(line.rfind(' ') + 1));
    ASSERT_EQ(textures.size(), 3u);

    Render().calls.clear();
    dx.GlowBlur();
    EXPECT_THAT(Render().calls, IsEmpty()) << "the glow switch is off";
    Run("rc_glow 1");
    dx.GlowBlur();
    const std::string effect = EffectName(kEffectBlurGlow);
    // Keeps only target, clear, pass and draw lines, so that their order can be compared without
    // the state changes between them. The space after "DrawPrimitive" shuts out DrawPrimitiveUP.
    std::vector<std::string> steps;
    for (const std::string& call : Render().calls) {
        if (call.rfind("SetRenderTarget", 0) == 0 || call.rfind("BeginPass", 0) == 0 ||
            call.rfind("DrawPrimitive ", 0) == 0 || call.rfind("Clear", 0) == 0)
            steps.push_back(call);
    }
    // Each target is cleared once and then takes two passes, so the second pass of a pair draws
    // over the first. The back buffer is bound again at the end.
    EXPECT_THAT(steps, ElementsAre("SetRenderTarget 0 " + textures[1] + ".0", "Clear 1 0 1 0",
                                   "BeginPass " + effect + " 0", "DrawPrimitive 5 0 2", "BeginPass " + effect + " 1",
                                   "DrawPrimitive 5 0 2", "SetRenderTarget 0 " + textures[2] + ".0", "Clear 1 0 1 0",
                                   "BeginPass " + effect + " 2", "DrawPrimitive 5 0 2", "BeginPass " + effect + " 3",
                                   "DrawPrimitive 5 0 2", "SetRenderTarget 0 backbuffer"));
    EXPECT_FLOAT_EQ(ReadFloat(kEffectBlurGlow, 28), 0.00390625f);
    // After the blur the effect still holds the source of its last two passes, texture 1.
    EXPECT_EQ(core->GetEffects()->GetEffect(kEffectBlurGlow)->GetEffect()->GetTexture(
                  core->GetEffects()->GetEffect(kEffectBlurGlow)->GetHandle(35)),
              glow.GetTexture(1));
    // The composite adds texture 2.
    Render().calls.clear();
    dx.GlowComposite();
    EXPECT_THAT(Render().CallsStartingWith("SetTexture 0 "), ElementsAre("SetTexture 0 " + textures[2]));
}

TEST_F(TargetTest, EnvironmentCubesLoadOncePerNameAndAMissingMeshCubeIsTriedAgain)
{
    Make();
    const std::array<std::uint32_t, 6> faces = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                                0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    Write("Texture/Water/SkyCube=.dds", Writers::DdsCube(Platform::D3DFMT_A8R8G8B8, 4, faces));
    Write("Texture/Water/Dusk=.dds", Writers::DdsCube(Platform::D3DFMT_A8R8G8B8, 4, faces));
    // The console commands go to the core, not to this object, yet they change which cube it
    // returns: the name is looked up at each GetEnvMap, not fixed at construction.
    Framework::Renderer::EnvTexture::EnvTextureImpl cubes;
    Render().calls.clear();
    const TextureKey first = cubes.GetEnvMap();
    ASSERT_NE(first, nullptr);
    Run("rc_envmap Water/Dusk=.dds");
    const TextureKey second = cubes.GetEnvMap();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cubes.GetEnvMap(), second);
    Run("rc_envmap Water/SkyCube=.dds");
    // Going back to the first name returns the same pointer, which also shows that SkyCube was the
    // name in force before any command.
    EXPECT_EQ(cubes.GetEnvMap(), first);
    EXPECT_EQ(Take("CreateCubeTexture").size(), 2u) << "each name loads once";

    // A cube that cannot be had is kept empty; the mesh cube is tried again at its next use.
    Run("rc_envmap Water/None=.dds");
    EXPECT_EQ(cubes.GetEnvMap(), nullptr);
    // The three entries are SkyCube, Dusk and the missing None, whose failure takes an entry too.
    EXPECT_EQ(cubes.GetCubes().size(), 3u);
    // The file does not exist yet, so this first try fails. It is written next, and the following
    // call must look again instead of remembering the failure.
    EXPECT_EQ(cubes.GetMeshEnvMap(), nullptr);
    Write("Texture/environment/cube/test=.dds", Writers::DdsCube(Platform::D3DFMT_A8R8G8B8, 4, faces));
    EXPECT_NE(cubes.GetMeshEnvMap(), nullptr);
}

} // namespace TargetTesting
