// The 3-D environment: the light's messages, the camera over a stage camera that records what it is
// told, the inertia of a drag turn, and the console words.

#include <gmock/gmock.h>

#include <clocale>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "camera_double.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/cameramsg.h"
#include "module/dollstage/message/lightmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/modelcenter/environment/environment3d.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "player_stub.h"
#include "recording_kernel.h"

namespace {
namespace Environment3DTests {

namespace LightMsg = Framework::DollStage::Message::Environment::Light;
namespace CameraMsg = Framework::DollStage::Message::Environment::Camera;
using testing::ElementsAre;
using testing::FloatNear;

constexpr float kPi = std::numbers::pi_v<float>;

// A stage camera that keeps the distance, the angles and the limits it is given. Its lowest and
// highest vertical angles follow the distance linearly from the near to the far limit, and its eye
// stands above the look-at point unless the test lowers it.
class StageCamera final : public CameraDouble {
public:
    // Each limit is given as distance, lowest angle, highest angle and height. Between distances
    // 10 and 100 the angle range runs from 0.2..1.0 to 0.4..1.4, so at 55, halfway, it is
    // 0.3..1.2.
    StageCamera()
    {
        nearLimit = {10.0f, 0.2f, 1.0f, 0.0f};
        farLimit = {100.0f, 0.4f, 1.4f, 0.0f};
    }
    float GetDistance() const override { return distance; }
    void SetDistance(float value) override { distance = value; }
    float GetPitch() const override { return pitch; }
    void SetPitch(float value) override { pitch = value; }
    float GetYaw() const override { return yaw; }
    // Every value is kept, not just the last, so that a test can check the angles passed on the
    // way as well as the final one.
    void SetYaw(float value) override
    {
        yaw = value;
        yaws.push_back(value);
    }
    float GetHeight() const override { return 2.5f; }
    float GetMinPitchAt(float at) const override { return Along(at, nearLimit.minPitch, farLimit.minPitch); }
    float GetMaxPitchAt(float at) const override { return Along(at, nearLimit.maxPitch, farLimit.maxPitch); }
    // Both limits are handed out by reference: what the code under test writes through them lands
    // in the public fields the tests read.
    CameraLimit& GetNearLimit() override { return nearLimit; }
    CameraLimit& GetFarLimit() override { return farLimit; }
    void SetCullDistance(float value) override { cull = value; }
    float GetCullDistance() const override { return cull; }
    // The look-at point is the origin, so the sign of eyeHeight alone decides whether the eye
    // stands above it or below it.
    Platform::Vector3 GetEye() const override { return {0.0f, eyeHeight, 0.0f}; }
    Platform::Vector3 GetLookAt() const override { return {}; }

    float distance = 50.0f;
    float pitch = 0.5f;
    float yaw = 0.0f;
    float cull = 0.0f;
    float eyeHeight = 1.0f;
    std::vector<float> yaws;
    CameraLimit nearLimit;
    CameraLimit farLimit;

private:
    // The share is not held to 0..1, so a distance outside the limits extends the line: at 110 the
    // share is 100/90 and the lowest angle 0.422. The two limit distances must differ, since their
    // difference is the divisor.
    float Along(float at, float nearValue, float farValue) const
    {
        const float t = (at - nearLimit.distance) / (farLimit.distance - nearLimit.distance);
        return nearValue + (farValue - nearValue) * t;
    }
};

// Each test gets its own kernel, console, stage camera and environment, and works through the
// helpers below: it sends words or ticks, then reads the kernel's posted messages, the stage
// camera's fields or the information entries.
class Environment3DTest : public testing::Test {
protected:
    // Runs once all members exist, so the light's starting messages are already in kernel.posted
    // when a test body begins. Tests that count messages clear the list first or allow for them.
    Environment3DTest() { environment.Create(); }

    // True means that the environment took the word, false that the word goes on to other
    // handlers. The word also stands in for the full line, without its arguments.
    bool Word(const std::string& word, const std::vector<std::string>& args = {})
    {
        CConsoleCommandMsg command(word, args, word);
        return environment.OnMessage(&command);
    }
    // The environment must act on a tick and still return false, because other handlers need the
    // same tick; the check here covers every tick the fixture's tests send.
    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(environment.OnMessage(&tick));
    }
    // A missing key gives "(none)", so a test fails with a readable comparison instead of reading
    // past the end of the entries.
    std::string Info(const std::string& key)
    {
        const auto& entries = kernel.GetSystemInformation()->GetEntries();
        const auto found = entries.find(key);
        return found != entries.end() ? found->second : std::string("(none)");
    }
    // The cast gives access to the concrete camera, whose inertia and target the tests read. It
    // holds only while the environment creates exactly this class.
    Environment3D::Camera& Camera() { return *static_cast<Environment3D::Camera*>(environment.GetCamera()); }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Provider console;
    StageCamera stage;
    // Declared last, so it is built last and destroyed first: the pool, the kernel, the console
    // and the stage camera are still there while it posts its closing messages and unregisters its
    // words.
    Environment3D::Provider environment;
};

// ---- Light ----

TEST_F(Environment3DTest, TheLightPostsItsStartingStateAndTurnsTheAmbientLightOffWhenItGoes)
{
    std::vector<std::uint32_t> types;
    for (const auto& message : kernel.posted)
        types.push_back(message->GetType());
    // The order counts as well as the number: three direction messages, two ambient ones and one
    // shade.
    EXPECT_THAT(types, ElementsAre(LightMsg::Direction::kType, LightMsg::Direction::kType, LightMsg::Direction::kType,
                                   LightMsg::Ambient::kType, LightMsg::Ambient::kType, LightMsg::Shade::kType));
    // Every message carries the full state of its part of the light, so the last one of a type
    // shows where the starting values ended up.
    const auto sun = kernel.PostedOf<LightMsg::Direction>().back();
    EXPECT_EQ(sun->m_Direction, (Platform::Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(sun->m_Colour, (Platform::Vector3{}));
    EXPECT_EQ(sun->m_fIntensity, 1.0f);
    const auto ambient = kernel.PostedOf<LightMsg::Ambient>().back();
    EXPECT_EQ(ambient->m_Colour, (Platform::Vector3{}));
    EXPECT_EQ(ambient->m_fIntensity, 1.0f);
    const auto shade = kernel.PostedOf<LightMsg::Shade>().back();
    EXPECT_EQ(shade->m_Position, (Platform::Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(shade->m_fDistance, 0.0f);

    kernel.posted.clear();
    {
        Environment3D::Light light;
        // Drops the second light's own starting messages, so whatever is in the list after the
        // closing brace was posted by its destructor.
        kernel.posted.clear();
    }
    const auto off = kernel.PostedOf<LightMsg::Ambient>();
    ASSERT_EQ(kernel.posted.size(), 1u);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0]->m_Colour, (Platform::Vector3{}));
    // Off means black at intensity 0. The starting state is black too, so the intensity is what
    // tells the two apart.
    EXPECT_EQ(off[0]->m_fIntensity, 0.0f);
}

TEST_F(Environment3DTest, ADirectionIsNormalisedAndAZeroOneRepostsThePreviousDirection)
{
    C3DLight& light = *environment.GetLight();
    light.SetDirection(0.0f, 3.0f, 4.0f);
    // A vector of length zero cannot be normalised, so the light keeps the direction it had and
    // still posts a message. (0, 3, 4) has length 5 and became (0, 0.6, 0.8).
    light.SetDirection(0.0f, 0.0f, 0.0f);
    const auto posted = kernel.PostedOf<LightMsg::Direction>();
    ASSERT_GE(posted.size(), 2u);
    const Platform::Vector3 expected{0.0f, 0.6f, 0.8f};
    // The last two messages come from the two calls above, and both must carry the same direction.
    for (const auto* sun : {posted[posted.size() - 2], posted.back()}) {
        EXPECT_THAT(sun->m_Direction.y, FloatNear(expected.y, 1e-6f));
        EXPECT_THAT(sun->m_Direction.z, FloatNear(expected.z, 1e-6f));
    }
    // Key and text are compared to the letter, spaces included. The colour is still the starting
    // black, as only the direction was set.
    EXPECT_EQ(Info("(Direction Light )"), " Dir (0.000 0.600 0.800) Color (0.000 0.000 0.000)");
    light.SetShadeDistance(12.5f);
    light.SetAmbientColor(0.25f, 0.5f, 1.0f);
    // The shade distance shares an entry with the ambient colour; it is shown with two decimals
    // and the colour with three.
    EXPECT_EQ(Info("( Ambient Color )"), "Dist(12.50)  color(0.250 0.500 1.000)");
}

TEST_F(Environment3DTest, WithAnOwnerEveryTickPostsTheShadeOffsetByTheOwnersGroundPosition)
{
    Framework::ModelCenter::Model2::Actor::Repository::Provider actors;
    auto* actor = new StubActor(1, 42);
    actor->state.position = {5.0f, 7.0f};
    actor->state.height = 2.0f;
    actors.Add(42, actor);
    Tick(16);
    // The one shade counted here is the starting message from before the test body; the tick added
    // none.
    EXPECT_TRUE(kernel.PostedOf<LightMsg::Shade>().size() == 1u) << "without an owner the tick posts no shade";

    environment.GetLight()->SetShadePos(1.0f, 1.0f, 1.0f);
    environment.GetLight()->SetOwner(42);
    // Cleared after the setters, so that any message they post themselves is not counted with
    // those of the ticks.
    kernel.posted.clear();
    Tick(16);
    Tick(16);
    const auto shades = kernel.PostedOf<LightMsg::Shade>();
    ASSERT_EQ(shades.size(), 2u);
    // The actor's ground position (5, 7) goes to x and z and its height 2 to y; with the offset
    // (1, 1, 1) that makes (6, 3, 8). The second tick posts again although the actor has not
    // moved.
    EXPECT_EQ(shades[1]->m_Position, (Platform::Vector3{6.0f, 3.0f, 8.0f}));

    environment.GetLight()->ReleaseOwner();
    kernel.posted.clear();
    Tick(16);
    EXPECT_TRUE(kernel.PostedOf<LightMsg::Shade>().empty());
}

// ---- Camera ----

TEST_F(Environment3DTest, LimitWordsTakeDegreesAndReplaceAnglesThatLeaveNoRange)
{
    // The arguments are distance, lowest and highest angle. A lowest angle of 60 degrees above a
    // highest of 30 leaves no range, so both are replaced, by 0.5 and 1.5 radians, while the
    // distance is kept.
    EXPECT_TRUE(Word("3dcamerainfo_near", {"10", "60", "30"}));
    EXPECT_EQ(stage.nearLimit.distance, 10.0f);
    EXPECT_EQ(stage.nearLimit.minPitch, 0.5f);
    EXPECT_EQ(stage.nearLimit.maxPitch, 1.5f);
    // 10 to 45 degrees is a usable range, so both angles are kept and only converted, to about
    // 0.175 and 0.785 radians.
    EXPECT_TRUE(Word("3dcamerainfo_far", {"80.5", "10", "45"}));
    EXPECT_EQ(stage.farLimit.distance, 80.5f);
    EXPECT_THAT(stage.farLimit.minPitch, FloatNear(10.0f * kPi / 180.0f, 1e-6f));
    EXPECT_THAT(stage.farLimit.maxPitch, FloatNear(kPi / 4.0f, 1e-6f));
    // One word sets both heights, the near limit's first and the far limit's second.
    EXPECT_TRUE(Word("3dcamerainfo_height", {"1.5", "4"}));
    EXPECT_EQ(Camera().GetNearLimit().height, 1.5f);
    EXPECT_EQ(Camera().GetFarLimit().height, 4.0f);
    Camera().SetOption(300.0f);
    // The camera's option is the stage camera's cull distance, written and read back unchanged.
    EXPECT_EQ(stage.cull, 300.0f);
    EXPECT_EQ(Camera().GetOption(), 300.0f);
}

TEST_F(Environment3DTest, ZoomStaysWithinTheLimitsAndKeepsTheVerticalAnglesPlace)
{
    // At the far limit the angle stands a quarter of the way from the lowest (0.4) to the highest
    // (1.4); zooming out leaves both.
    stage.distance = 100.0f;
    stage.pitch = 0.65f;
    // A zoom of 1 doubles the distance, as the next test shows from 10 to 20. Here 200 would lie
    // beyond the far limit, so the distance stays at 100.
    Camera().Zoom(1.0f);
    EXPECT_EQ(stage.distance, 100.0f);
    EXPECT_THAT(stage.pitch, FloatNear(0.65f, 1e-6f));
    // From 110 (lowest 0.2 + 0.2 x 100/90, highest 1.0 + 0.4 x 100/90) in to 55 (lowest 0.3,
    // highest 1.2): the angle keeps its share of the range.
    stage.distance = 110.0f;
    stage.pitch = 0.7f;
    // A zoom of -1 halves the distance, and the start may lie outside the limits: 110 becomes 55,
    // not half of the far limit.
    Camera().Zoom(-1.0f);
    EXPECT_EQ(stage.distance, 55.0f);
    const float lowest = 0.2f + 0.2f * 100.0f / 90.0f;
    const float highest = 1.0f + 0.4f * 100.0f / 90.0f;
    // In numbers: 0.7 lies 0.272 of the way from 0.422 to 1.444, and the same share of 0.3..1.2
    // gives about 0.545.
    EXPECT_THAT(stage.pitch, FloatNear(0.3f + 0.9f * (0.7f - lowest) / (highest - lowest), 1e-5f));
    // Zooming in below the near limit stops at it.
    Camera().Zoom(-8.0f);
    EXPECT_EQ(stage.distance, 10.0f);
    // Only the start of the text is compared. Its distance is the one just reached, so the zoom
    // refreshes the entry too.
    EXPECT_THAT(Info("camera Info"), testing::StartsWith("Dist(10.00) Horizon(0.00) Vert("));
}

// Limits whose lowest and highest angle meet leave no range to keep a place in: the zoom puts the
// angle at the new lowest instead of dividing by nothing.
TEST_F(Environment3DTest, ZoomFromLimitsWithoutARangeTakesTheLowestAngle)
{
    // Only the near limit loses its range. At the far limit the angles still differ, so the range
    // opens again as soon as the distance grows.
    stage.nearLimit.minPitch = 0.7f;
    stage.nearLimit.maxPitch = 0.7f;
    stage.distance = 10.0f;
    stage.pitch = 0.7f;
    Camera().Zoom(1.0f);
    EXPECT_EQ(stage.distance, 20.0f);
    // Distance 20 is a ninth of the way from 10 to 100, so the lowest angle there is 0.7 - 0.3 /
    // 9, about 0.667.
    EXPECT_THAT(stage.pitch, FloatNear(0.7f + (0.4f - 0.7f) * 10.0f / 90.0f, 1e-6f));
}

TEST_F(Environment3DTest, HorizontalAnglesWrapIntoOneTurnAndTheInfoShowsDegrees)
{
    Camera().SetHorizontalAngle(-kPi / 2.0f);
    EXPECT_THAT(stage.yaw, FloatNear(1.5f * kPi, 1e-5f));
    // 1.5 pi plus pi is 2.5 pi, which wraps to 0.5 pi. Adding to the stored angle without wrapping
    // would leave the one-turn range.
    Camera().RotateHorizontal(kPi);
    EXPECT_THAT(stage.yaw, FloatNear(0.5f * kPi, 1e-5f));
    Camera().SetVerticalAngle(kPi / 4.0f);
    EXPECT_EQ(Camera().GetVerticalAngle(), kPi / 4.0f);
    stage.distance = 20.0f;
    Camera().SetDistance(20.0f);
    // 0.5 pi shows as 90 degrees and pi / 4 as 45; the height is the stage camera's fixed 2.5.
    EXPECT_EQ(Info("camera Info"), "Dist(20.00) Horizon(90.00) Vert(45.00) Height(2.50)");
    // Goes through every angle that was set, so one unwrapped value on the way fails too. The
    // upper bound is strict: a full turn must come out as 0.
    for (const float yaw : stage.yaws) {
        EXPECT_GE(yaw, 0.0f);
        EXPECT_LT(yaw, 2.0f * kPi);
    }
}

TEST_F(Environment3DTest, ASlideMovesTheTargetAcrossTheView)
{
    stage.yaw = 0.0f;
    stage.distance = 100.0f;
    kernel.posted.clear();
    Camera().Slide(0.0f, 0.0f, 10.0f, 0.0f);
    const auto slides = kernel.PostedOf<CameraMsg::Slide>();
    ASSERT_EQ(slides.size(), 1u);
    // At yaw 0 and distance 100, ten pixels to the right move the target by -1 on x, so the scene
    // appears to follow the drag.
    EXPECT_THAT(slides[0]->m_fDeltaX, FloatNear(-1.0f, 1e-6f));
    EXPECT_THAT(slides[0]->m_fDeltaZ, FloatNear(0.0f, 1e-6f));
    // A drag down the screen moves the target along the view's forward direction (0, -1).
    Camera().Slide(0.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_THAT(kernel.PostedOf<CameraMsg::Slide>().back()->m_fDeltaZ, FloatNear(1.0f, 1e-6f));
    // A message carries only its own step, while the camera's target adds them up: both slides
    // together give (-1, 1).
    EXPECT_THAT(Camera().GetTarget().x, FloatNear(-1.0f, 1e-6f));
    EXPECT_THAT(Camera().GetTarget().z, FloatNear(1.0f, 1e-6f));
}

TEST_F(Environment3DTest, AfterTheLastDragTheViewTurnsOnSlowingUntilItRests)
{
    const float from[2] = {0.0f, 0.0f};
    const float to[2] = {10.0f, 0.0f};
    Camera().BeginSlide(from, to);
    EXPECT_THAT(stage.yaw, FloatNear(0.5f, 1e-6f)) << "the drag turns at once by 0.05 a pixel";
    const float far[2] = {1000.0f, 0.0f};
    // Ten pixels give a speed of 0.15, so at that rate 1000 would give 15; the maximum of 3.5 cuts
    // it.
    Camera().UpdateSlide(from, far);
    EXPECT_THAT(Camera().GetInertia().velocity.x, FloatNear(3.5f, 1e-6f)) << "held to the max speed";
    // A new drag of no length starts the speed afresh. Without it the 3.5 from before would still
    // be there and the numbers below would not hold.
    Camera().BeginSlide(from, from);
    Camera().UpdateSlide(from, to);  // velocity 0.15
    float expected = Camera().GetInertia().velocity.x;
    // Read after the drags, so that the comparisons below measure only what the ticks turn.
    float yaw = stage.yaw;
    Tick(20);
    EXPECT_EQ(stage.yaw, yaw) << "20 ms is not yet a step";
    // The waiting time must exceed 20 ms before a step runs; then every full 20 ms makes one step
    // and the remainder is kept. 21 ms give one step with 1 ms left.
    Tick(1);
    // The step turns by the speed from before the slowdown, 0.05 x 0.15 = 0.0075, and only then is
    // the speed multiplied by 0.8.
    EXPECT_THAT(stage.yaw, FloatNear(yaw + 0.05f * expected, 1e-6f));
    expected *= 0.8f;
    EXPECT_THAT(Camera().GetInertia().velocity.x, FloatNear(expected, 1e-6f));
    EXPECT_EQ(Camera().GetInertia().accumulated, 1u);
    // The 1 ms left over counts: 1 + 39 = 40 ms make two steps and leave nothing. The speed falls
    // from 0.12 through 0.096 to 0.0768.
    Tick(39);  // two steps
    expected *= 0.8f * 0.8f;
    EXPECT_THAT(Camera().GetInertia().velocity.x, FloatNear(expected, 1e-6f));
    Tick(40);  // two more: 0.0614 then 0.049, at rest
    // The speed is set to exactly zero once it is low enough: 0.0614 still counts as moving, 0.049
    // no longer does.
    EXPECT_EQ(Camera().GetInertia().velocity, (Platform::Vector2{}));
    EXPECT_EQ(Camera().GetInertia().accumulated, 0u);
    yaw = stage.yaw;
    Tick(100);
    // 100 ms would be enough for five steps, but at rest none of them may change the angle, hence
    // the exact comparison.
    EXPECT_EQ(stage.yaw, yaw);
}

TEST_F(Environment3DTest, TheVerticalTurnIsStrongerWhileTheEyeIsNotAboveTheLookAtPoint)
{
    const float from[2] = {0.0f, 0.0f};
    const float down[2] = {0.0f, 10.0f};
    Camera().BeginSlide(from, down);
    // Ten pixels down at 0.03 a pixel add 0.3 to the starting 0.5.
    EXPECT_THAT(stage.pitch, FloatNear(0.5f + 0.3f, 1e-6f));
    stage.eyeHeight = -1.0f;
    Camera().BeginSlide(from, down);
    // With the eye below the look-at point the same drag is multiplied by 3.5 and adds 1.05,
    // giving 1.85. The stage camera stores angles without limiting them, so the plain sum can be
    // compared.
    EXPECT_THAT(stage.pitch, FloatNear(0.8f + 0.3f * 3.5f, 1e-5f));
}

// ---- Console words ----

TEST_F(Environment3DTest, TheWordsReachTheLightAndTheCamera)
{
    kernel.posted.clear();
    EXPECT_TRUE(Word("ambientlightcolor", {"0.5", "0.25", "1"}));
    EXPECT_TRUE(Word("ambientlightintensity", {"0.75"}));
    EXPECT_TRUE(Word("directionallight_color", {"1", "0", "0"}));
    EXPECT_TRUE(Word("directionallight_intensity", {"2"}));
    EXPECT_TRUE(Word("directionallight_dir", {"2", "0", "0"}));
    EXPECT_TRUE(Word("shadelightpos", {"1", "2", "3"}));
    EXPECT_TRUE(Word("shadelightdistance", {"40"}));
    // The last message holds the results of both ambient words, so setting the intensity must not
    // lose the colour set before it.
    const auto ambient = kernel.PostedOf<LightMsg::Ambient>().back();
    EXPECT_EQ(ambient->m_Colour, (Platform::Vector3{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(ambient->m_fIntensity, 0.75f);
    const auto sun = kernel.PostedOf<LightMsg::Direction>().back();
    // The direction word normalises like the setter: (2, 0, 0) arrives as length 1. The shade
    // position below is no direction and keeps its values.
    EXPECT_EQ(sun->m_Direction, (Platform::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(sun->m_Colour, (Platform::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(sun->m_fIntensity, 2.0f);
    const auto shade = kernel.PostedOf<LightMsg::Shade>().back();
    EXPECT_EQ(shade->m_Position, (Platform::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(shade->m_fDistance, 40.0f);

    EXPECT_TRUE(Word("3dcamerafog", {"20", "80"}));
    EXPECT_TRUE(Word("3dcamerafog_color", {"0.5", "0.5", "0"}));
    const auto fogs = kernel.PostedOf<CMapFogMsg>();
    ASSERT_EQ(fogs.size(), 2u);
    EXPECT_EQ(fogs[0]->m_fStart, 20.0f);
    EXPECT_EQ(fogs[0]->m_fEnd, 80.0f);
    // No colour word has been sent at this point, so the fog goes out white; the second message
    // carries the colour given.
    EXPECT_THAT(fogs[0]->m_fColour, ElementsAre(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(fogs[1]->m_fValue, 1.0f);
    EXPECT_THAT(fogs[1]->m_fColour, ElementsAre(0.5f, 0.5f, 0.0f));

    EXPECT_TRUE(Word("camera_accel", {"0.5"}));
    EXPECT_TRUE(Word("camera_decel", {"0.5"}));
    EXPECT_TRUE(Word("camera_maxspeed", {"9"}));
    EXPECT_TRUE(Word("camera_movespeed", {"0.1", "0.2"}));
    const auto& inertia = Camera().GetInertia();
    EXPECT_EQ(inertia.accel, 0.5f);
    EXPECT_EQ(inertia.decel, 0.5f);
    EXPECT_EQ(inertia.maxSpeed, 9.0f);
    // camera_movespeed takes the vertical speed first and the horizontal one second.
    EXPECT_EQ(inertia.verticalSpeed, 0.1f);
    EXPECT_EQ(inertia.horizontalSpeed, 0.2f);

    // These words must come back as not taken, otherwise the handler that owns them would never be
    // offered the line.
    for (const char* word : {"dirbacklight_dir", "dirbacklight_color", "dirbacklight_intensity", "respawn"})
        EXPECT_FALSE(Word(word, {"1", "1", "1"})) << word << " goes on to its owner";
}

TEST_F(Environment3DTest, LockFollowsTheLocalPlayerOnlyWhileHeExists)
{
    kernel.posted.clear();
    // Without a player the word is still taken, so it goes no further, but no owner is set and no
    // message is posted.
    EXPECT_TRUE(Word("3dcameralock"));
    EXPECT_TRUE(kernel.PostedOf<CameraMsg::Owner>().empty());
    EXPECT_EQ(Camera().GetOwner(), 0u);
    {
        // The player exists only inside these braces, so the release further down runs when he is
        // already gone and must work without him.
        StubPlayer player;
        player.id = 77;
        EXPECT_TRUE(Word("3dcameralock"));
    }
    EXPECT_TRUE(Word("3dcamerarelease"));
    const auto owners = kernel.PostedOf<CameraMsg::Owner>();
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0]->m_dwOwner, 77u);
    // Releasing posts an owner of all one bits rather than 0. Just two messages are there, which
    // shows that the first lock posted nothing.
    EXPECT_EQ(owners[1]->m_dwOwner, 0xFFFFFFFFu);
}

TEST_F(Environment3DTest, TheWordsAreRegisteredWithTheirUsage)
{
    EXPECT_EQ(environment.GetId(), 7);
    const auto* commands = Framework::System::Support::Console::ICommand::ms_pInstance;
    const ConsoleCommandEntry* near = commands->Find("3dcamerainfo_near");
    ASSERT_NE(near, nullptr);
    // Equal minimum and maximum mean that the word takes exactly three arguments.
    EXPECT_EQ(near->minimum, 3);
    EXPECT_EQ(near->maximum, 3);
    EXPECT_EQ(near->usage, "[distance] [min_vert] [max_vert]");
    // Runs over the provider's own table, so a word added there is covered without a change here.
    for (const auto& word : Environment3D::Provider::kWords)
        EXPECT_NE(commands->Find(word.word), nullptr) << word.word;
}

TEST(Environment3DLifetime, DestructionUnregistersAllTwentyOneWords)
{
    // Does without the fixture, because its environment would live until after the test body. The
    // inner braces end this one while the console can still be asked.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Provider console;
    {
        Environment3D::Provider environment;
        environment.Create();
    }
    for (const auto& word : Environment3D::Provider::kWords)
        EXPECT_EQ(Framework::System::Support::Console::ICommand::ms_pInstance->Find(word.word), nullptr) << word.word;
    EXPECT_EQ(C3DEnvironment::ms_pInstance, nullptr);
}

// Numbers of the words read the same whatever the process locale, under one whose decimal mark is
// a comma (tools/install-deps test makes de_DE.UTF-8).
TEST_F(Environment3DTest, NumbersReadTheSameWhateverTheLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text its result
    // points to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // setlocale returns null for a locale that is not installed and then changes nothing, so
        // the next name is tried.
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = std::string(std::localeconv()->decimal_point) == ",";
            break;
        }
    }
    // A conversion that obeys the locale would stop at the point and read 12 instead of 12.75.
    EXPECT_TRUE(Word("shadelightdistance", {"12.75"}));
    // The locale belongs to the whole process, so it is put back before the results are checked
    // and before other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(switched) << "no locale with a decimal comma is installed: tools/install-deps test makes de_DE.UTF-8";
    EXPECT_EQ(kernel.PostedOf<LightMsg::Shade>().back()->m_fDistance, 12.75f);
}

} // namespace Environment3DTests
} // namespace
