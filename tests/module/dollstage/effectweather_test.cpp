// The weather effect unit: snow and rain elements, emission that does not wait for the delay,
// particles wrapping around the square about the camera's look-at point, particles out of view
// stepped but not drawn, and a unit that cannot emit finishing at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "camera_double.h"
#include "effect_stage.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/weather.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "platform_fixture.h"
#include "texture_shelf.h"

namespace EffectWeatherTesting {

namespace Effect = Framework::DollStage::Effect;
using Effect::Unit::Weather;
using EffectStage::ControlOf;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;

// A camera whose look-at point and view planes the test sets.
class WeatherCamera final : public CameraDouble {
public:
    void GetFrustum(Framework::DollStage::Sketch::Frustum& out) override { out = planes; }
    Platform::Vector3 GetLookAt() const override { return lookAt; }
    Platform::Vector3 GetEye() const override { return lookAt + Platform::Vector3{0.0f, 10.0f, -10.0f}; }

    Platform::Vector3 lookAt;
    Framework::DollStage::Sketch::Frustum planes{}; // every point on all six: inside
};

class EffectWeatherTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        shelf.PutTexture("snow.dds");
        shelf.PutTexture("splash.dds");
        factory = std::make_unique<Effect::Unit::Factory>();
    }
    void TearDown() override
    {
        factory.reset();
        PlatformTest::TearDown();
    }

    // Weather of the state ("snow" 8, "rain" 9) moving straight up or down, spreading over the square
    // of half side range around the look-at point, one particle each rate ms, living a second.
    static EffectUnitDesc Described(std::int32_t state, std::int32_t rate = 100, float range = 5.0f)
    {
        EffectUnitDesc desc;
        desc.name = "wtsnow";
        desc.record.unitType = Effect::kUnitWeather;
        desc.record.activeState = state;
        desc.record.emitRate = rate;
        desc.record.maxElementCount = 50;
        desc.record.startRange1 = range;
        desc.record.startRange2 = range;
        desc.record.velocity1 = desc.record.velocity2 = 2.0f;
        desc.record.spawnDirection = {0.0f, -1.0f, 0.0f};
        desc.record.lifetime1 = desc.record.lifetime2 = 1000;
        desc.record.textureFile = "snow.dds";
        desc.record.flatTextureFile = "splash.dds";
        return desc;
    }

    Weather* Make(const EffectUnitDesc& desc) { return dynamic_cast<Weather*>(factory->Create(desc, &owner)); }

    TextureShelf shelf;
    WeatherCamera camera;
    const EffectControl whole = ControlOf(0, 0, 1000); // kept by the units started with it
    Effect::Provider owner;
    std::unique_ptr<Effect::Unit::Factory> factory;
};

TEST_F(EffectWeatherTest, SnowHasASpriteElementAndRainASpriteAndAFlatOne)
{
    struct StateCase {
        std::int32_t state;
        std::size_t elements;
    };
    for (const StateCase& test : {StateCase{8, 1}, StateCase{9, 2}, StateCase{7, 0}, StateCase{0, 0}}) {
        Weather* weather = Make(Described(test.state));
        ASSERT_NE(weather, nullptr);
        EXPECT_EQ(weather->GetElementCount(), test.elements) << test.state;
        factory->Release(weather);
    }
    EXPECT_EQ(factory->GetPool(Effect::kUnitWeather)->GetCapacity(), 16u);
    EXPECT_EQ(factory->GetPool(Effect::kUnitWeather)->GetLiveCount(), 0u);
}

TEST_F(EffectWeatherTest, EmissionDoesNotWaitForTheDelayAndIsCapped)
{
    Weather* weather = Make(Described(8, 100));
    const EffectControl control = ControlOf(0, 500, 1000); // delay 500, end 1000
    weather->Start(control, 1.0f, 0);
    EXPECT_TRUE(weather->Update(100));
    EXPECT_EQ(weather->GetPool().GetLive().size(), 1u) << "emitted before the delay";
    weather->Update(350);
    EXPECT_EQ(weather->GetPool().GetLive().size(), 4u) << "three more, 50 ms kept";
    weather->Update(50);
    EXPECT_EQ(weather->GetPool().GetLive().size(), 5u);

    // However long the step, at most ten a step.
    Weather* burst = Make(Described(8, 10));
    burst->Start(whole, 10.0f, 0);
    burst->Update(900);
    EXPECT_EQ(burst->GetPool().GetLive().size(), 10u);
    factory->Release(burst);

    SFrameDescription frame;
    weather->Collect(frame);
    EXPECT_EQ(frame.sprites.size(), weather->GetVisible().size());
    EXPECT_EQ(frame.sprites.size(), 5u);
    factory->Release(weather);
}

TEST_F(EffectWeatherTest, ParticlesWrapAroundTheSquareAboutTheLookAtPoint)
{
    Weather* weather = Make(Described(8, 100, 5.0f));
    weather->Start(whole, 10.0f, 0);
    weather->Update(100);
    weather->Update(100);
    ASSERT_EQ(weather->GetPool().GetLive().size(), 2u);
    for (const auto* particle : weather->GetPool().GetLive()) {
        EXPECT_LE(particle->position.x, 5.0f);
        EXPECT_GE(particle->position.x, -5.0f);
    }

    // The camera moves 20 to the right: what is left behind comes in on the right edge; then 40
    // back along z: what is ahead comes in on the near edge.
    camera.lookAt = {20.0f, 0.0f, 0.0f};
    weather->Update(1);
    for (const auto* particle : weather->GetPool().GetLive())
        EXPECT_FLOAT_EQ(particle->position.x, 25.0f);
    camera.lookAt = {20.0f, 0.0f, -40.0f};
    weather->Update(1);
    for (const auto* particle : weather->GetPool().GetLive())
        EXPECT_FLOAT_EQ(particle->position.z, -45.0f);
    EXPECT_EQ(weather->GetPosition(), (Platform::Vector3{20.0f, 0.0f, -40.0f}));
    factory->Release(weather);
}

TEST_F(EffectWeatherTest, ParticlesOutOfViewAreSteppedButNotDrawn)
{
    // A view plane with everything left of x 1000 behind it.
    camera.planes[0] = {1.0f, 0.0f, 0.0f, -1000.0f};
    Weather* weather = Make(Described(9, 100));
    weather->Start(whole, 10.0f, 0);
    weather->Update(100);
    ASSERT_EQ(weather->GetPool().GetLive().size(), 1u);
    // Moving up or down at a speed of 2 with a gravity of less than 1 added: it moves.
    const float height = weather->GetPool().GetLive()[0]->position.y;
    weather->Update(50);
    EXPECT_NE(weather->GetPool().GetLive()[0]->position.y, height) << "still stepped";
    EXPECT_TRUE(weather->GetVisible().empty());
    SFrameDescription frame;
    weather->Collect(frame);
    EXPECT_TRUE(frame.sprites.empty());
    factory->Release(weather);
}

TEST_F(EffectWeatherTest, WeatherThatCannotEmitFinishesAtOnce)
{
    for (const EffectUnitDesc& desc : {Described(8, 0), Described(8, -3), Described(5, 100)}) {
        Weather* weather = Make(desc);
        weather->Start(whole, 10.0f, 0);
        EXPECT_FALSE(weather->Update(500)) << desc.record.emitRate << " " << desc.record.activeState;
        EXPECT_TRUE(weather->IsFinished());
        EXPECT_TRUE(weather->GetPool().GetLive().empty());
        factory->Release(weather);
    }

    // One that can emit runs while before its end, then until its last particle is gone.
    Weather* weather = Make(Described(8, 100));
    weather->Start(whole, 1.0f, 0);
    EXPECT_TRUE(weather->Update(16)) << "a short first step emits nothing yet";
    weather->Update(484);
    EXPECT_EQ(weather->GetPool().GetLive().size(), 5u);
    EXPECT_TRUE(weather->Update(500)) << "at its end with particles alive";
    weather->Update(1000);
    EXPECT_FALSE(weather->Update(16));
    EXPECT_TRUE(weather->IsFinished());
    factory->Release(weather);
}

} // namespace EffectWeatherTesting
