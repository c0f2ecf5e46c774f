// The sky dome, the clouds and the lens flare on the recording device.

#include <cmath>

#include "camera_double.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/table/sky.h"
#include "share/collision/facade.h"
#include "surfaces_fixture.h"

namespace SkyTesting {

using Framework::Renderer::RenderCore::RenderContext::SkyEffect::Provider;
using Framework::Renderer::RenderCore::RenderContext::SkyEffect::Render::CloudPlane;
using Framework::Renderer::RenderCore::RenderContext::SkyEffect::Render::SkyDome;
using Framework::Renderer::RenderCore::RenderContext::SkyEffect::Render::TextureSelect;
using ::testing::ElementsAre;

// (shown, incoming, requested) of a layer.
std::vector<std::uint32_t> Types(const Provider::IRender& layer)
{
    const Provider::Parameters& p = layer.GetParameters();
    return {p.shown, p.incoming, p.requested};
}

class SkyTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        core->GetDxMgr()->GetSwitches().skyBox = 1;
    }
    // Draws the sky at a server time; the log holds that draw alone.
    void DrawAt(std::uint32_t time)
    {
        clock->SetServer(time);
        Render().calls.clear();
        parts.sky->Pass1();
    }
};

TEST_F(SkyTest, TheDomeIsBuiltOnceWithItsSeamRepaired)
{
    const auto& dome = dynamic_cast<const SkyDome&>(parts.sky->GetDome());
    EXPECT_EQ(dome.GetVertices().size(), 1728u);
    EXPECT_EQ(dome.GetIndices().size(), 2592u);
    // No triangle spans the texture's seam: its u values lie within less than a repeat.
    const auto& v = dome.GetVertices();
    for (std::size_t i = 0; i < dome.GetIndices().size(); i += 6) {
        const std::uint16_t* quad = &dome.GetIndices()[i];
        const float lowest = std::min({v[quad[0]].u, v[quad[1]].u, v[quad[2]].u});
        const float highest = std::max({v[quad[0]].u, v[quad[1]].u, v[quad[2]].u});
        EXPECT_LE(highest - lowest, 0.9f) << i;
    }
    EXPECT_EQ(parts.sky->GetRendererKind(), 12u);
}

TEST_F(SkyTest, AChangeOfTypeFadesBothLayersOverTenSeconds)
{
    Provider& sky = *parts.sky;
    clock->SetServer(1000);
    sky.SetSkyType(1);  // the first sky shown at start
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(1u, 0u, 1u));
    sky.SetSkyType(2);  // from dawn
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(1u, 2u, 2u));
    DrawAt(11000);
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(2u, 0u, 2u));
    EXPECT_THAT(Types(sky.GetClouds()), ElementsAre(2u, 0u, 2u));

    sky.SetSkyType(5);
    DrawAt(13500);  // a quarter of the way
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(2u, 5u, 5u));
    EXPECT_FLOAT_EQ(sky.GetDome().GetParameters().weight, 0.75f);
    // The dome and the clouds draw both skies.
    EXPECT_EQ(Render().CallsStartingWith("DrawIndexedPrimitive").size(), 2u);
    EXPECT_EQ(Render().CallsStartingWith("DrawPrimitive ").size(), 2u);
    Platform::Vector4 color;
    EffectWrapper& effect = *core->GetEffects()->GetEffect(kEffectSkybox);
    effect.GetEffect()->GetValue(effect.GetHandle(87), &color, sizeof(color));
    EXPECT_FLOAT_EQ(color.w, 0.25f);

    sky.SetSkyType(5);  // the same type starts nothing
    EXPECT_FLOAT_EQ(sky.GetDome().GetParameters().weight, 0.75f);
    sky.SetSkyType(3);  // mid-fade: 5 is shown, 3 fades in from the start
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(5u, 3u, 3u));
    EXPECT_FLOAT_EQ(sky.GetDome().GetParameters().weight, 1.0f);
    DrawAt(23499);
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(5u, 3u, 3u));
    DrawAt(23500);
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(3u, 0u, 3u));
    EXPECT_EQ(Render().CallsStartingWith("DrawIndexedPrimitive").size(), 1u);

    sky.SetSkyType(0);  // nothing until the next type, which shows at once
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(0u, 0u, 0u));
    DrawAt(24000);
    EXPECT_TRUE(Render().CallsStartingWith("Draw").empty());
    sky.SetSkyType(4);
    EXPECT_THAT(Types(sky.GetDome()), ElementsAre(4u, 0u, 4u));
}

TEST_F(SkyTest, AFirstTypeOtherThanDawnFadesInFromDawn)
{
    parts.sky->SetSkyType(6);
    EXPECT_THAT(Types(parts.sky->GetDome()), ElementsAre(1u, 6u, 6u));
    // Nothing is drawn while the sky switch is off.
    core->GetDxMgr()->GetSwitches().skyBox = 0;
    DrawAt(500);
    EXPECT_TRUE(Render().CallsStartingWith("Draw").empty());
}

TEST_F(SkyTest, TheCloudsScrollWithTheServerTime)
{
    auto& clouds = dynamic_cast<CloudPlane&>(parts.sky->GetClouds());
    clock->SetServer(0);
    clouds.Scroll();
    const float u = clouds.GetOffset().x;
    clock->SetServer(500);
    clouds.Scroll();
    EXPECT_NEAR(clouds.GetOffset().x - u, 0.002f, 1e-7f);
    EXPECT_EQ(clouds.GetOffset().y, 0.0f);
}

TEST_F(SkyTest, EachTextureIsLoadedOncePerLayerAndType)
{
    Write("Texture/Environment/Sky/sky_noon.dds", "noon");
    Write("Texture/Environment/Sky/cloud01.dds", "cloud");
    TextureSelect select;
    EXPECT_EQ(select.Name(1, 2), "Environment/Sky/sky_noon.dds");
    EXPECT_EQ(select.Name(2, 5), "Environment/Sky/cloud01.dds");
    EXPECT_EQ(select.Name(1, 7), "no_sky_texture.dds");
    EXPECT_EQ(select.Get(1, 0), nullptr);
    TextureKey noon = select.Get(1, 2);
    ASSERT_NE(noon, nullptr);
    EXPECT_EQ(select.Get(1, 2), noon);
    EXPECT_EQ(noon->GetStock().nRefCount, 1);
    TextureKey cloud = select.Get(2, 2);
    EXPECT_EQ(select.Get(2, 3), cloud);  // the same file, held once per layer and type
    EXPECT_EQ(cloud->GetStock().nRefCount, 2);
}

// ---- Lens flare ----

// A sky table of one sky type (2) with two flare elements, counting its look-ups.
class FlareSky final : public Framework::DriverKernel::Table::ISky {
public:
    FlareSky()
    {
        effect.vecTextureFile = {"flare/a.dds", "", "flare/b.dds"};
        effect.vecFlare.resize(2);
        effect.vecFlare[0].bObscured = 1;
        effect.vecFlare[0].fLinePos = 1.0f;
        effect.vecFlare[1].fLinePos = -1.0f;
        effect.vecFlare[1].dwTextureId = 1;
        Register(this);
    }
    ~FlareSky() override { Unregister(); }
    void Refresh() override {}
    void Load() override {}
    void Unload() override {}
    void Reload() override {}
    const SkyEffect* Find(std::uint32_t type) override
    {
        ++finds;
        return type == 2 ? &effect : nullptr;
    }
    SkyEffect effect;
    int finds = 0;
};

// A camera and a world in which a pick hits when the test says so.
class CoverWorld final : public CameraDouble, public Framework::Collision::Facade::Provider {
public:
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit&) override
    {
        kinds.push_back(ray.kind);
        return covered;
    }
    bool covered = false;
    std::vector<std::uint32_t> kinds;
};

class FlareTest : public SurfaceTest {
protected:
    // A frame with sky type 2 and the flare on, the eye at (0, 80, 0) looking along z and the light
    // from the direction (a, 0, 1).
    SFrameDescription FlareFrame(float a, float z = 1.0f)
    {
        SFrameDescription frame;
        frame.camera = {{0, 80, 0}, {0, 80, 500}, {0, 1, 0}, 0.8f, 1.0f, 1000.0f};
        frame.directional = {{1, 1, 1}, {a, 0, z}, 1};
        frame.skyType = 2;
        frame.lensFlare = 1;
        return frame;
    }
    // The light direction's a that puts the sun at screen x (800 x 600, field of view 0.8).
    static float SunAt(float x)
    {
        const float c = std::cos(0.4f) / std::sin(0.4f);
        return (x / 400.0f - 1.0f) * (800.0f / 600.0f) / c;
    }

    FlareSky table;
};

TEST_F(FlareTest, TheIntensityFadesOutsideTheScreenAndTheElementsLieOnTheLineThroughTheCentre)
{
    core->Update(FlareFrame(SunAt(-75.0f)));
    ASSERT_TRUE(parts.flare->IsLoaded());
    parts.flare->BeginFrame();  // learns the screen size
    parts.flare->BeginFrame();
    EXPECT_NEAR(parts.flare->GetSunScreen().x, -75.0f, 0.01f);
    EXPECT_NEAR(parts.flare->GetSunScreen().y, 300.0f, 0.01f);
    EXPECT_NEAR(parts.flare->GetIntensity(), 0.24f, 1e-5f);

    core->Update(FlareFrame(SunAt(500.0f)));
    parts.flare->BeginFrame();
    EXPECT_NEAR(parts.flare->GetIntensity(), 0.64f, 1e-6f);
    const float sx = parts.flare->GetSunScreen().x, sy = parts.flare->GetSunScreen().y;
    struct Case {
        float linePos;
        float x, y;
    };
    for (const Case& c : {Case{1, sx, sy}, Case{0, 400, 300}, Case{-1, 800 - sx, 600 - sy}, Case{2, 2 * sx - 400, 2 * sy - 300}}) {
        CLensFlareRenderer::Element element;
        element.linePos = c.linePos;
        const Platform::Vector2 p = parts.flare->ElementPosition(element);
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.linePos;
        EXPECT_NEAR(p.y, c.y, 1e-3f) << c.linePos;
    }

    // A sun behind the eye keeps the last values.
    core->Update(FlareFrame(0.0f, -1.0f));
    parts.flare->BeginFrame();
    EXPECT_EQ(parts.flare->GetSunScreen().x, sx);
    EXPECT_NEAR(parts.flare->GetIntensity(), 0.64f, 1e-6f);
}

TEST_F(FlareTest, ObscuredElementsDrawBeforeTheSceneAndTheOthersAfterItUnlessTheSunIsCovered)
{
    CoverWorld world;
    core->Update(FlareFrame(SunAt(500.0f)));
    parts.flare->BeginFrame();
    parts.flare->BeginFrame();
    EXPECT_EQ(parts.flare->GetTextures().size(), 2u);  // the empty name is skipped

    Render().calls.clear();
    parts.flare->Draw(true);
    EXPECT_EQ(Render().CallsStartingWith("DrawPrimitiveUP").size(), 1u);
    EXPECT_TRUE(world.kinds.empty());
    Render().calls.clear();
    parts.flare->Draw(false);
    EXPECT_EQ(Render().CallsStartingWith("DrawPrimitiveUP").size(), 1u);
    EXPECT_THAT(world.kinds, ElementsAre(4u));

    world.covered = true;
    Render().calls.clear();
    parts.flare->Draw(false);
    EXPECT_TRUE(Render().calls.empty());

    // Without the switch nothing is drawn.
    SFrameDescription frame = FlareFrame(SunAt(500.0f));
    frame.lensFlare = 0;
    core->Update(frame);
    parts.flare->Draw(true);
    EXPECT_TRUE(Render().calls.empty());
}

// A sun all but in the eye's plane lies far off the screen, at a point too large for any number
// or at no finite point at all: no flare, and no cover test along a ray through it.
TEST_F(FlareTest, ASunFarOffTheScreenOrAtNoFinitePointShowsNoFlare)
{
    CoverWorld world;
    const float depths[] = {1e-30f, 1e-44f};  // screen x about 1e32, and past the largest float
    for (const float z : depths) {
        SCOPED_TRACE(z);
        core->Update(FlareFrame(SunAt(500.0f)));
        parts.flare->BeginFrame();
        parts.flare->BeginFrame();
        ASSERT_GT(parts.flare->GetIntensity(), 0.0f);
        core->Update(FlareFrame(1.0f, z));
        parts.flare->BeginFrame();
        EXPECT_LE(parts.flare->GetIntensity(), 0.0f);
        Render().calls.clear();
        parts.flare->Draw(true);
        parts.flare->Draw(false);
        EXPECT_THAT(Render().CallsStartingWith("DrawPrimitiveUP"), testing::IsEmpty());
        EXPECT_TRUE(world.kinds.empty());
    }
}

TEST_F(FlareTest, OnlyANewSkyTypeLoadsTheFlare)
{
    core->Update(FlareFrame(0.5f));
    core->Update(FlareFrame(0.5f));
    EXPECT_EQ(table.finds, 1);
    EXPECT_EQ(parts.flare->GetElements().size(), 2u);
    SFrameDescription frame = FlareFrame(0.5f);
    frame.skyType = 3;  // no definition
    core->Update(frame);
    EXPECT_EQ(table.finds, 2);
    EXPECT_FALSE(parts.flare->IsLoaded());
    EXPECT_TRUE(parts.flare->GetElements().empty());
}

} // namespace SkyTesting
