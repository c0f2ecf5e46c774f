// The environment: the settings its render unit writes into the frame, the light and fog messages,
// the effect lights blended in around the look-at point, the object grid and the map-list values.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "camera_double.h"
#include "character_connect.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/environment/light.h"
#include "module/dollstage/environment/provider.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/lightmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/sketch.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "share/logicobject/support/map/list/flyweight/container.h"

namespace EnvironmentTesting {

namespace LightMsg = Framework::DollStage::Message::Environment::Light;
using Framework::DollStage::Environment::Provider;

// A camera whose look-at point the test moves.
class LookingCamera final : public CameraDouble {
public:
    Platform::Vector3 GetLookAt() const override { return lookAt; }
    Platform::Vector3 lookAt{10.0f, 0.0f, 20.0f};
};

// An effect light at the position, seen within 50 with a fade width of 10, shining 5 s with fades
// of the time; its light block turns the scene white at intensity 0.6 and shade value 500.
LightMsg::LightStart* EffectLight(std::uint32_t id, const Platform::Vector3& position, std::uint32_t fadeTime)
{
    auto* start = new LightMsg::LightStart();
    start->m_dwID = id;
    start->m_dwDuration = 5000;
    start->m_dwFadeTime = fadeTime;
    start->m_fRange = 50.0f;
    start->m_fFadeRange = 10.0f;
    start->m_Position = position;
    start->m_Light = {1, 0.6f, 500.0f, {1.0f, 1.0f, 1.0f}};
    return start;
}

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment = std::make_unique<Provider>();
        environment->Init();
    }

    // Offers the message to the environment and deletes it; true when it was taken.
    bool Send(Framework::System::IMessage* message)
    {
        const std::unique_ptr<Framework::System::IMessage> owned(message);
        return environment->OnMessage(message);
    }
    void Tick(std::uint32_t elapsed) { EXPECT_FALSE(Send(new CTimeMsg(elapsed, 0, 0))); }
    bool Console(const std::string& line)
    {
        CConsoleCommandMsg* command = kernel.GetCommandFilter()->Parse(line);
        return command != nullptr && Send(command);
    }
    // A frame as the registry collects it now.
    SFrameDescription Frame()
    {
        SFrameDescription frame;
        book.Collect(frame);
        return frame;
    }
    // A dark scene: black ambient light of intensity 0.2 and directional light of intensity 1.
    void DarkScene()
    {
        EXPECT_TRUE(Send(new LightMsg::Ambient({0.0f, 0.0f, 0.0f}, 0.2f)));
        EXPECT_TRUE(Send(new LightMsg::Direction({0.0f, -1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f)));
        EXPECT_TRUE(Send(new LightMsg::Shade({1.0f, 2.0f, 3.0f}, 100.0f)));
    }
    float Factor() const { return environment->GetLight()->GetFactor(); }

    // The pool goes last, after the kernel has deleted what was posted.
    Framework::System::Message::Allocator messages;
    RecordingKernel kernel;
    Framework::System::Support::Console::Provider console;
    Framework::DollStage::Sketch::CSketchBook book;
    LookingCamera camera;
    std::unique_ptr<Provider> environment;
};

TEST_F(EnvironmentTest, FrameCarriesTheDefaultsAndAFogEndBelowItsStartIsRaised)
{
    float start = 0.0f, end = 0.0f;
    environment->GetFogRange(start, end);
    EXPECT_FLOAT_EQ(start, 90.0f);
    EXPECT_FLOAT_EQ(end, 100.0f);
    SFrameDescription frame = Frame();
    EXPECT_FLOAT_EQ(frame.ambient.intensity, 0.4f);
    EXPECT_FLOAT_EQ(frame.ambient.color.y, 1.0f);
    EXPECT_FLOAT_EQ(frame.shade.distance, 100000.0f);
    EXPECT_FLOAT_EQ(frame.fog.start, 99.0f);
    EXPECT_FLOAT_EQ(frame.fog.end, 100.0f);
    EXPECT_EQ(frame.skyType, 0u);

    EXPECT_TRUE(Send(new CMapFogMsg(0.5f, 120.0f, 100.0f, 0.25f, 0.5f, 0.75f)));
    environment->GetFogRange(start, end);
    EXPECT_FLOAT_EQ(start, 120.0f);
    EXPECT_FLOAT_EQ(end, 100.0f);
    frame = Frame();
    EXPECT_FLOAT_EQ(frame.fog.start, 120.0f);
    EXPECT_FLOAT_EQ(frame.fog.end, 121.0f);
    EXPECT_FLOAT_EQ(frame.fog.value, 0.5f);
    EXPECT_FLOAT_EQ(frame.fog.color.z, 0.75f);
}

TEST_F(EnvironmentTest, SceneLightsBloomAndSkyAreWrittenAsTheyCome)
{
    DarkScene();
    EXPECT_TRUE(Send(new LightMsg::Bloom(1, 0.3f, 0.4f, 0.05f, 2.0f)));
    EXPECT_TRUE(Send(new LightMsg::SkyType(1, 4)));
    const SFrameDescription frame = Frame();
    EXPECT_FLOAT_EQ(frame.ambient.intensity, 0.2f);
    EXPECT_FLOAT_EQ(frame.ambient.color.x, 0.0f);
    EXPECT_FLOAT_EQ(frame.directional.direction.z, 1.0f);
    EXPECT_FLOAT_EQ(frame.directional.intensity, 1.0f);
    EXPECT_FLOAT_EQ(frame.shade.position.z, 3.0f);
    EXPECT_FLOAT_EQ(frame.shade.distance, 100.0f);
    EXPECT_EQ(frame.bloom.enabled, 1);
    EXPECT_FLOAT_EQ(frame.bloom.power, 0.3f);
    EXPECT_FLOAT_EQ(frame.bloom.fourth, 2.0f);
    EXPECT_EQ(frame.lensFlare, 1);
    EXPECT_EQ(frame.skyType, 4u);
    // Without effect lights a tick changes nothing.
    Tick(100);
    EXPECT_FALSE(environment->GetLight()->IsActive());
    EXPECT_FLOAT_EQ(Frame().ambient.intensity, 0.2f);
}

TEST_F(EnvironmentTest, EffectLightBeyondItsRangeFromTheLookAtPointIsIgnored)
{
    DarkScene();
    const Platform::Vector3 far{camera.lookAt.x + 50.5f, camera.lookAt.y, camera.lookAt.z};
    EXPECT_TRUE(Send(EffectLight(7, far, 1000)));
    EXPECT_FALSE(environment->GetLight()->IsActive());
    Tick(500);
    EXPECT_FLOAT_EQ(Frame().ambient.intensity, 0.2f);
}

TEST_F(EnvironmentTest, EffectLightFadesInBlendsTheSceneAndFadesOutToTheBase)
{
    DarkScene();
    EXPECT_TRUE(Send(EffectLight(7, camera.lookAt, 1000)));
    EXPECT_TRUE(environment->GetLight()->IsActive());
    Tick(500);
    EXPECT_FLOAT_EQ(Factor(), 0.5f);
    SFrameDescription frame = Frame();
    EXPECT_FLOAT_EQ(frame.ambient.color.x, 0.5f);
    EXPECT_FLOAT_EQ(frame.ambient.intensity, 0.4f);
    EXPECT_FLOAT_EQ(frame.directional.color.y, 0.5f);
    EXPECT_FLOAT_EQ(frame.directional.intensity, 0.8f);
    EXPECT_FLOAT_EQ(frame.shade.distance, 300.0f);
    EXPECT_FLOAT_EQ(frame.shade.position.x, camera.lookAt.x);
    EXPECT_FLOAT_EQ(frame.directional.direction.z, 1.0f);

    // A light message while it blends stores its base and writes it blended.
    EXPECT_TRUE(Send(new LightMsg::Ambient({0.5f, 0.5f, 0.5f}, 0.2f)));
    EXPECT_FLOAT_EQ(Frame().ambient.color.x, 0.75f);

    Tick(600);
    EXPECT_FLOAT_EQ(Factor(), 1.0f);
    EXPECT_TRUE(Send(new LightMsg::LightStop(7)));
    Tick(400);
    EXPECT_FLOAT_EQ(Factor(), 0.6f);
    // The tick that drops the last light writes the base values; the next turns the element off.
    Tick(700);
    EXPECT_FLOAT_EQ(Factor(), 0.0f);
    frame = Frame();
    EXPECT_FLOAT_EQ(frame.ambient.color.x, 0.5f);
    EXPECT_FLOAT_EQ(frame.shade.distance, 100.0f);
    EXPECT_FLOAT_EQ(frame.shade.position.x, camera.lookAt.x);
    EXPECT_TRUE(environment->GetLight()->IsActive());
    Tick(10);
    EXPECT_FALSE(environment->GetLight()->IsActive());
}

TEST_F(EnvironmentTest, EffectLightNearTheEdgeOfItsRangeIsWeakened)
{
    DarkScene();
    // 45 from the look-at point: halfway through the fade width of 10 at the edge of 50.
    const Platform::Vector3 edge{camera.lookAt.x, camera.lookAt.y, camera.lookAt.z + 45.0f};
    EXPECT_TRUE(Send(EffectLight(7, edge, 1000)));
    Tick(1500);
    EXPECT_FLOAT_EQ(Factor(), 0.5f);
    // The look-at point leaves the range: the light no longer counts, though it goes on.
    camera.lookAt.z -= 10.0f;
    Tick(10);
    EXPECT_FLOAT_EQ(Factor(), 0.0f);
    EXPECT_TRUE(environment->GetLight()->IsActive());
}

TEST_F(EnvironmentTest, EffectLightWithoutFadesShinesFullyThenStopsWithoutDividingByZero)
{
    DarkScene();
    LightMsg::LightStart* start = EffectLight(7, camera.lookAt, 0);
    start->m_fFadeRange = 0.0f;
    start->m_fRange = 0.0f;
    EXPECT_TRUE(Send(start));
    Tick(100);
    EXPECT_FLOAT_EQ(Factor(), 1.0f);
    EXPECT_FLOAT_EQ(Frame().ambient.color.x, 1.0f);
    // The end of its time starts it stopping; having no fade, it goes at the next tick.
    Tick(4900);
    EXPECT_FLOAT_EQ(Factor(), 1.0f);
    Tick(10);
    EXPECT_FLOAT_EQ(Factor(), 0.0f);
    EXPECT_FALSE(std::isnan(Frame().ambient.color.x));
    Tick(10);
    EXPECT_FALSE(environment->GetLight()->IsActive());
}

TEST_F(EnvironmentTest, RenewedEffectLightShinesAgainAndOnlyTheFirstLightsOverridesCount)
{
    DarkScene();
    EXPECT_TRUE(Send(EffectLight(7, camera.lookAt, 1000)));
    Tick(2000);
    EXPECT_TRUE(Send(new LightMsg::LightStop(7)));
    Tick(500);
    EXPECT_FLOAT_EQ(Factor(), 0.5f);
    // Renewed, it is no longer stopping and fades in from its new start.
    EXPECT_TRUE(Send(EffectLight(7, camera.lookAt, 1000)));
    Tick(250);
    EXPECT_FLOAT_EQ(Factor(), 0.25f);
    // A second light's own colour is not used while the first one's overrides are in force.
    LightMsg::LightStart* second = EffectLight(8, camera.lookAt, 1000);
    second->m_Light.m_Colour = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Send(second));
    Tick(750);
    EXPECT_FLOAT_EQ(Factor(), 1.0f);
    EXPECT_FLOAT_EQ(Frame().ambient.color.x, 1.0f);
}

TEST_F(EnvironmentTest, EffectLightWithBloomAndFogBlendsThemToo)
{
    EXPECT_TRUE(Send(new CMapFogMsg(1.0f, 100.0f, 200.0f, 1.0f, 1.0f, 1.0f)));
    LightMsg::LightStart* start = EffectLight(7, camera.lookAt, 1000);
    start->m_Light.m_byEnable = 0;
    start->m_Fog = {1, 0.0f, 100.0f, {0.0f, 0.0f, 0.0f}};
    start->m_Bloom = {1, 1.0f, 2.0f, {}};
    EXPECT_TRUE(Send(start));
    Tick(500);
    const SFrameDescription frame = Frame();
    EXPECT_FLOAT_EQ(frame.fog.start, 50.0f);
    EXPECT_FLOAT_EQ(frame.fog.end, 150.0f);
    EXPECT_FLOAT_EQ(frame.fog.color.x, 0.5f);
    EXPECT_EQ(frame.bloom.enabled, 1);
    EXPECT_FLOAT_EQ(frame.bloom.power, 0.5f);
    EXPECT_FLOAT_EQ(frame.bloom.weight, 1.0f);
    EXPECT_FLOAT_EQ(frame.bloom.fourth, 1.0f);
    EXPECT_FLOAT_EQ(frame.ambient.intensity, 0.4f);
}

TEST_F(EnvironmentTest, ObjectGridWordPostsTheSwitchAndTheSwitchReachesTheFrame)
{
    struct GridCase {
        const char* line;
        std::uint8_t visible;
    };
    for (const GridCase& grid : {GridCase{"objectgridvisible 1", 1}, GridCase{"objectgridvisible 0", 0},
                                 GridCase{"objectgridvisible 5", 1}}) {
        kernel.posted.clear();
        EXPECT_TRUE(Console(grid.line)) << grid.line;
        const auto posted = kernel.PostedOf<CObjectGridVisibilityMsg>();
        ASSERT_EQ(posted.size(), 1u) << grid.line;
        EXPECT_EQ(posted[0]->m_byVisible, grid.visible) << grid.line;
    }
    EXPECT_FALSE(Send(new CConsoleCommandMsg("ds_showcollision", {"1"}, "ds_showcollision 1")));
    EXPECT_TRUE(Send(new CObjectGridVisibilityMsg(1)));
    EXPECT_EQ(Frame().objectGrid.visible, 1);
}

TEST_F(EnvironmentTest, MapListValuesComeFromTheCurrentMapsRow)
{
    EXPECT_FLOAT_EQ(environment->GetMapListValue(1), 0.0f);
    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Support::Map::List::Stock row;
    row.wIndex = 12;
    for (int slot = 0; slot < 7; ++slot)
        row.fOption[slot] = 10.0f * static_cast<float>(slot);
    maps.Insert(row);
    CharacterConnect connect(nullptr);
    EXPECT_FLOAT_EQ(environment->GetMapListValue(1), 0.0f);
    connect.mapId = 12;
    EXPECT_FLOAT_EQ(environment->GetMapListValue(1), 10.0f);
    EXPECT_FLOAT_EQ(environment->GetMapListValue(4), 50.0f);
    EXPECT_FLOAT_EQ(environment->GetMapListValue(6), 60.0f);
    EXPECT_FLOAT_EQ(environment->GetMapListValue(0), 0.0f);
    EXPECT_FLOAT_EQ(environment->GetMapListValue(7), 0.0f);
}

TEST_F(EnvironmentTest, GoingItGivesUpTheWordAndTheUnit)
{
    environment.reset();
    EXPECT_EQ(Framework::DollStage::IEnvironment::ms_pInstance, nullptr);
    EXPECT_EQ(kernel.GetCommandFilter()->Parse("objectgridvisible 1"), nullptr);
    EXPECT_EQ(Frame().fog.end, 0.0f);
}

} // namespace EnvironmentTesting
