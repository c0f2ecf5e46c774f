// The stage camera: the orbit and its limits, the ground push-in and the zoom restorer, quakes,
// the view planes and rays, the console words and the messages that steer it.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "fixed_options.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/cameramsg.h"
#include "module/dollstage/sketch.h"
#include "module/dollstage/sketch/unit/camera.h"
#include "module/dollstage/stagesetting/camera.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/collision/creature.h"
#include "share/collision/facade.h"

namespace CameraTesting {

using Framework::DollStage::IStageSetting;
using Framework::DollStage::StageSetting::Camera;
namespace CameraMsg = Framework::DollStage::Message::Environment::Camera;

// A world whose ground the test shapes; flat at 0 unless told otherwise.
class ShapedGround final : public Framework::Collision::Facade::Provider {
public:
    float GetHeight(const Framework::Collision::GroundPosition& position) override
    {
        // Each queried position is kept, so a test can prove that the camera consulted the ground
        // and did not merely clamp its own values. The second coordinate of a ground position is
        // the world's z.
        asked.push_back(position);
        return shape ? shape(position.x, position.y) : 0.0f;
    }
    // Left empty, it makes the ground flat at 0. A test may replace it midway, and the next query
    // already sees the new shape.
    std::function<float(float, float)> shape;
    std::vector<Framework::Collision::GroundPosition> asked;
};

// A creature standing where the test puts it.
class StandingCreature final : public Framework::Collision::ICreature {
public:
    explicit StandingCreature(std::uint32_t id) : m_dwId(id) {}
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    float GetRadius() override { return 1.0f; }
    std::uint32_t GetOwnerId() override { return m_dwId; }
    // The ground position drops the height, so world z takes the place of y. GetPosition3D keeps
    // the three coordinates.
    Platform::Vector2 GetPosition() override { return {position.x, position.z}; }
    float GetHeight() override { return 2.0f; }
    Platform::Vector3 GetPosition3D() override { return position; }
    Platform::Vector3 position;

private:
    std::uint32_t m_dwId;
};

float Length(const Platform::Vector3& v) { return Platform::Vec3Length(v); }

// How far the point lies from the ray's line.
float DistanceFromRay(const Math::Ray& ray, const Platform::Vector3& point)
{
    // The cross product's length is the offset's length times the sine of its angle to the ray.
    // That is the perpendicular distance only while the direction has unit length: offset (3, 4,
    // 0) against direction (1, 0, 0) gives 4.
    return Length(Platform::Vec3Cross(point - ray.origin, ray.direction));
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen size fixes which pixel is the middle: the ray test counts on (400, 300) being
        // the centre of 800 by 600.
        options.record.width = 800;
        options.record.height = 600;
        clock.Set(10000);
        camera = std::make_unique<Camera>();
        camera->Init();
    }

    // Runs a console line through the command filter and offers the command to the camera; true
    // when the camera took it.
    bool Console(const std::string& line)
    {
        // Parse hands over ownership of the command it makes, and gives null for a line whose word
        // nobody has registered, hence the null check before the camera is asked.
        const std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(line));
        return command != nullptr && camera->OnMessage(command.get());
    }

    // Advances the clock by the milliseconds and ticks the camera.
    void Tick(std::uint32_t elapsed)
    {
        // The running time moves first, so that the clock and the message's time agree when the
        // camera handles the tick.
        now += elapsed;
        clock.Set(now);
        CTimeMsg tick(elapsed, now, now);
        // The camera acts on a tick but answers false: it does not claim the message the way it
        // claims its own messages and console words.
        EXPECT_FALSE(camera->OnMessage(&tick));
    }

    template <typename Message, typename... Args>
    bool Send(Args&&... args)
    {
        // The message lives on the stack for this one call, so whatever the camera wants to keep
        // from it has to be copied inside OnMessage.
        Message message(std::forward<Args>(args)...);
        return camera->OnMessage(&message);
    }

    // A camera high over flat ground: target at the origin, distance 20, pitch 0.5, facing +z.
    void StandClear()
    {
        // The default pitch of -0.8 would put the eye under the ground, and a longer distance set
        // then would be pushed in. Raising the pitch first lets the distance of 20 stand, and the
        // second SetPitch restores 0.5 in case the recompute at the new distance has altered it.
        camera->SetPitch(0.5f);
        camera->SetDistance(20.0f);
        camera->SetPitch(0.5f);
    }

    RecordingKernel kernel;
    Framework::System::Message::Allocator messages;
    Framework::System::Support::Console::Provider console;
    FixedOptions options;
    SetClock clock;
    // Has to start at the value SetUp gives the clock, or the first tick would jump by the
    // difference as well as the elapsed time.
    std::uint32_t now = 10000;
    ShapedGround ground;
    Framework::DollStage::Sketch::CSketchBook book;
    // Declared last and so destroyed first, while the kernel, the console, the ground and the
    // sketch book still exist for it to sign off from.
    std::unique_ptr<Camera> camera;
};

// The checks after the reset show that destruction undoes what construction and Init set up: the
// instance pointer, the console words and the object id.
TEST_F(CameraTest, MadeAndInitialisedItIsTheInstanceWithItsIdAndWords)
{
    EXPECT_EQ(IStageSetting::ICamera::ms_pInstance, camera.get());
    EXPECT_EQ(camera->GetOwner(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 10.0f);
    EXPECT_FLOAT_EQ(camera->GetPitch(), -0.8f);
    EXPECT_FLOAT_EQ(camera->GetCullDistance(), 1000.0f);
    EXPECT_FLOAT_EQ(camera->GetNearLimit().distance, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetFarLimit().distance, 3000.0f);
    EXPECT_FLOAT_EQ(camera->GetFarLimit().maxPitch, 0.99f * Math::kHalfPi);
    for (const char* word : {"ds_fov 1", "ds_znear 1", "ds_zfar 1", "ds_frustum 1", "3dcamera_culldistance 1"})
        EXPECT_TRUE(Console(word)) << word;
    // The word by itself carries no number to read, so it is refused and the field of view stays
    // as it was.
    EXPECT_FALSE(Console("ds_fov")) << "one argument";

    camera.reset();
    EXPECT_EQ(IStageSetting::ICamera::ms_pInstance, nullptr);
    EXPECT_EQ(kernel.GetCommandFilter()->Parse("ds_zfar 1"), nullptr);
    // The object id came back: the next one of kind 2 is the same once the pass ends.
    kernel.GetIDFactory()->EndFrame();
    EXPECT_EQ(kernel.GetIDFactory()->Generate(2, __FILE__, __LINE__), 0x400000u);
}

TEST_F(CameraTest, EyeAndLookAtOrbitTheTargetWithTheLimitsHeight)
{
    // The limits lie at distances 1 and 3000, so the height climbs by (3001 - 2) / (3000 - 1) = 1
    // per unit of distance. At distance 20 that makes 21.
    camera->GetNearLimit().height = 2.0f;
    camera->GetFarLimit().height = 3001.0f;  // height = distance + 1
    EXPECT_TRUE(Send<CameraMsg::TargetPos>(Platform::Vector3{10, 5, 20}));
    camera->SetYaw(1.0f);
    StandClear();
    // The expectations are built on the values the camera really holds after its recompute, not on
    // the 20 and 0.5 that StandClear asked for.
    const float distance = camera->GetDistance(), pitch = camera->GetPitch();
    EXPECT_FLOAT_EQ(camera->GetHeight(), distance + 1.0f);
    const Platform::Vector2 direction = Math::DirectionFromYaw(1.0f);
    const Platform::Vector3 lookAt = camera->GetLookAt();
    EXPECT_FLOAT_EQ(lookAt.x, 10.0f);
    EXPECT_FLOAT_EQ(lookAt.y, 5.0f + distance + 1.0f);
    EXPECT_FLOAT_EQ(lookAt.z, 20.0f);
    const Platform::Vector3 eye = camera->GetEye();
    // The orbit is centred on the raised look-at point, not on the target. At distance 20 and
    // pitch 0.5 the eye stands 20 * cos(0.5) = 17.55 out along the yaw direction and 20 * sin(0.5)
    // = 9.59 above that centre.
    EXPECT_NEAR(eye.x, 10.0f + direction.x * distance * std::cos(pitch), 1e-4f);
    EXPECT_NEAR(eye.y, lookAt.y + distance * std::sin(pitch), 1e-4f);
    EXPECT_NEAR(eye.z, 20.0f + direction.y * distance * std::cos(pitch), 1e-4f);
    EXPECT_NEAR(camera->GetYaw(), 1.0f, 1e-6f);
    // The up vector is of unit length, upward and square to the view.
    const Platform::Vector3 up = camera->GetUp();
    EXPECT_NEAR(Length(up), 1.0f, 1e-6f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(Platform::Vec3Dot(up, camera->GetViewDirection()), 0.0f, 1e-6f);
    EXPECT_NEAR(Length(camera->GetViewDirection() - Platform::Vec3Normalize(lookAt - eye)), 0.0f, 1e-6f);
}

TEST_F(CameraTest, NoRecomputeLeavesThePitchBelowTheLeastPitch)
{
    // The steps run in order on one camera, each from the state the one before has left. Several
    // ask for values beyond the limits, such as pitch -1 or distance 0.5, and the two console
    // words change the view without touching the orbit directly.
    const std::function<void()> steps[] = {
        [&] { Send<CameraMsg::TargetPos>(Platform::Vector3{}); },
        [&] { camera->SetYaw(2.0f); },
        [&] { camera->SetPitch(-1.0f); },
        [&] { camera->SetDistance(0.5f); },
        [&] { camera->SetDistance(2500.0f); },
        [&] { Send<CameraMsg::Slide>(3.0f, -4.0f); },
        [&] { Console("ds_fov 1.2"); },
        [&] { Console("ds_znear 3"); },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        // The pitch limits depend on the distance, so they are read at the distance the step ended
        // with. A step that moves the distance has to bring the pitch back within the new limits
        // as well.
        EXPECT_GE(camera->GetPitch(), camera->GetMinPitchAt(camera->GetDistance())) << i;
        EXPECT_LE(camera->GetPitch(), camera->GetMaxPitchAt(camera->GetDistance())) << i;
        EXPECT_GE(camera->GetDistance(), 1.0f) << i;
    }
}

TEST_F(CameraTest, TheFirstRecomputeLiftsTheEyeOffTheGroundAndShortensTheDistance)
{
    // At distance 10 and pitch -0.8 the eye would lie 10 * sin(0.8) = 7.17 below the look-at
    // point. Making the camera does not correct that; the first message that recomputes does.
    EXPECT_TRUE(Send<CameraMsg::TargetPos>(Platform::Vector3{}));
    EXPECT_GE(camera->GetPitch(), 0.01f);  // -0.8 does not survive
    EXPECT_LT(camera->GetDistance(), 10.0f);
    EXPECT_GT(camera->GetEye().y, 0.0f);
    // Shows that the lift came from asking for the ground's height, not from the pitch limit
    // alone.
    ASSERT_FALSE(ground.asked.empty());
}

TEST_F(CameraTest, SetDistanceIsHeldToTheFarLimit)
{
    StandClear();
    // With a pitch of 0.5 the eye is far above the flat ground, so only the limit can shorten the
    // distance, and the clamp leaves the pitch alone.
    camera->SetDistance(5000.0f);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 3000.0f);
    EXPECT_FLOAT_EQ(camera->GetPitch(), 0.5f);
    ground.shape = [](float, float) { return -1000.0f; };  // nothing pushes the eye in
    camera->SetDistance(0.25f);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 1.0f);  // the near limit
}

TEST_F(CameraTest, SetPitchIsHeldBetweenTheLeastAndGreatestPitch)
{
    StandClear();
    // A pitch of 2.0 is past straight overhead, which is about 1.571. The limit stops at 0.99 of
    // that, about 1.555, so the view never becomes parallel to the vertical, where an up vector
    // could not be derived from it.
    camera->SetPitch(2.0f);
    EXPECT_NEAR(camera->GetPitch(), 0.99f * Math::kHalfPi, 1e-5f);
    camera->SetPitch(0.3f);
    EXPECT_FLOAT_EQ(camera->GetPitch(), 0.3f);
}

TEST_F(CameraTest, LimitsThatMeetGiveTheNearValuesAndAnEyeOnTheTargetKeepsItsPitch)
{
    // The fields are distance, least pitch, greatest pitch and height. Both limits lie at distance
    // 0, so there is no span to interpolate over and the division by it must be avoided; the near
    // values win even at distance 100.
    camera->GetNearLimit() = {0.0f, 0.1f, 1.2f, 4.0f};
    camera->GetFarLimit() = {0.0f, 0.2f, 1.4f, 8.0f};
    EXPECT_FLOAT_EQ(camera->GetHeightAt(100.0f), 4.0f);
    EXPECT_FLOAT_EQ(camera->GetMinPitchAt(100.0f), 0.1f);
    EXPECT_FLOAT_EQ(camera->GetMaxPitchAt(100.0f), 1.2f);

    ground.shape = [](float, float) { return -1000.0f; };
    camera->SetPitch(0.4f);
    // At distance 0 the eye and the look-at point coincide, so no pitch can be worked out from
    // their positions. The 0.4 set before has to survive the recompute.
    camera->SetDistance(0.0f);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 0.0f);
    EXPECT_FLOAT_EQ(camera->GetPitch(), 0.4f);
}

TEST_F(CameraTest, TheDistanceDependentValuesFollowTheDistanceBeyondTheLimitsToo)
{
    camera->GetNearLimit() = {10.0f, 0.1f, 1.0f, 0.0f};
    camera->GetFarLimit() = {20.0f, 0.3f, 1.5f, 5.0f};
    const struct {
        float distance, height, least, greatest;
    } cases[] = {{10, 0, 0.1f, 1.0f}, {15, 2.5f, 0.2f, 1.25f}, {20, 5, 0.3f, 1.5f}, {30, 10, 0.5f, 2.0f}, {0, -5, -0.1f, 0.5f}};
    // The values run on a straight line through both limits and are not clamped at the ends.
    // Distance 30 is two spans from the near limit: height 0 + 2 * 5 = 10 and least pitch 0.1 + 2
    // * 0.2 = 0.5. Distance 0 is one span before it, which gives -5 and -0.1.
    for (const auto& c : cases) {
        EXPECT_NEAR(camera->GetHeightAt(c.distance), c.height, 1e-5f) << c.distance;
        EXPECT_NEAR(camera->GetMinPitchAt(c.distance), c.least, 1e-5f) << c.distance;
        EXPECT_NEAR(camera->GetMaxPitchAt(c.distance), c.greatest, 1e-5f) << c.distance;
    }
}

TEST_F(CameraTest, ThePlanesAreNearFarLeftRightTopBottomNormalisedWithDepthZeroToOne)
{
    StandClear();
    Framework::DollStage::Sketch::Frustum planes;
    camera->GetFrustum(planes);
    // With unit normals PlaneDotCoord yields a distance in world units, which is what gives the
    // tolerances further down their meaning.
    for (const Platform::Plane& plane : planes)
        EXPECT_NEAR(std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c), 1.0f, 1e-5f);
    const Platform::Vector3 eye = camera->GetEye(), view = camera->GetViewDirection();
    const Platform::Vector3 up = camera->GetUp(), right = Platform::Vec3Cross(up, view);
    // A depth of 20 lies between the near plane at 1.2 and the far plane at 50. The normals point
    // inwards, so a point in view is positive against each of the planes.
    const Platform::Vector3 inside = eye + view * 20.0f;
    for (std::size_t i = 0; i < planes.size(); ++i)
        EXPECT_GT(Platform::PlaneDotCoord(planes[i], inside), 0.0f) << i;
    // Depth 0 lies on the near plane, 1 on the far plane.
    EXPECT_NEAR(Platform::PlaneDotCoord(planes[0], eye + view * 1.2f), 0.0f, 1e-3f);
    EXPECT_NEAR(Platform::PlaneDotCoord(planes[1], eye + view * 50.0f), 0.0f, 1e-3f);
    // Each row breaks the plane it names. The sideways and vertical points keep the depth of 20,
    // so it is the offset of 100 that puts them outside and not the near or far plane; swapped
    // planes or a flipped normal would show up here.
    const struct {
        std::size_t plane;
        Platform::Vector3 point;
    } outside[] = {
        {0, eye + view * 0.5f}, {1, eye + view * 60.0f},           {2, inside - right * 100.0f},
        {3, inside + right * 100.0f}, {4, inside + up * 100.0f}, {5, inside - up * 100.0f},
    };
    for (const auto& o : outside)
        EXPECT_LT(Platform::PlaneDotCoord(planes[o.plane], o.point), 0.0f) << o.plane;
}

TEST_F(CameraTest, TheCentreRayPassesThroughTheLookAtPointInBothForms)
{
    StandClear();
    const Math::Ray centre = camera->GetRay(0.0f, 0.0f);
    EXPECT_NEAR(Length(centre.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(DistanceFromRay(centre, camera->GetLookAt()), 0.0f, 1e-3f);
    // The ray starts on the near plane, 1.2 in front of the eye, and not at the eye itself.
    // Callers that measure along the ray have to allow for that.
    EXPECT_NEAR(Length(centre.origin - (camera->GetEye() + camera->GetViewDirection() * 1.2f)), 0.0f, 1e-3f);
    const Math::Ray pixels = camera->ScreenToRay(400, 300);
    EXPECT_NEAR(Length(pixels.origin - centre.origin), 0.0f, 1e-4f);
    EXPECT_NEAR(Length(pixels.direction - centre.direction), 0.0f, 1e-5f);
    // The top-left pixel is the corner (-1, 1), which looks up and to the left.
    const Math::Ray corner = camera->ScreenToRay(0, 0);
    // Pixel rows count downwards while the view coordinate counts upwards, so the vertical axis is
    // flipped: pixel (0, 0) becomes x = 0 / 800 * 2 - 1 = -1 and y = 1 - 0 / 600 * 2 = 1.
    const Math::Ray expected = camera->GetRay(-1.0f, 1.0f);
    EXPECT_NEAR(Length(corner.direction - expected.direction), 0.0f, 1e-5f);
    EXPECT_GT(Platform::Vec3Dot(corner.direction, camera->GetUp()), 0.0f);
}

TEST_F(CameraTest, ConsoleWordsReadTheirNumbers)
{
    // A number is read from the front of the argument: a leading blank or plus sign is accepted,
    // trailing letters are ignored, and text without digits gives 0. The quotes keep the blank
    // inside a single argument. Values are not range checked here, so a far plane of 0 and a cull
    // distance of -40 are stored as they come.
    const struct {
        const char* line;
        std::function<float(const Camera&)> read;
        float expected;
    } cases[] = {
        {"ds_fov 0.9", &Camera::GetFieldOfView, 0.9f},
        {"ds_znear \" 2.5cm\"", &Camera::GetNearPlane, 2.5f},
        {"ds_zfar +300", &Camera::GetFarPlane, 300.0f},
        {"ds_zfar far", &Camera::GetFarPlane, 0.0f},
        {"3dcamera_culldistance -40", &Camera::GetCullDistance, -40.0f},
        {"3dcamera_culldistance x", &Camera::GetCullDistance, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Console(c.line)) << c.line;
        EXPECT_FLOAT_EQ(c.read(*camera), c.expected) << c.line;
    }
    // Built by hand to bypass the filter, so that the refusal comes from the camera's own
    // comparison of the word.
    CConsoleCommandMsg other("ds_showgrid", {"1"}, "ds_showgrid 1");
    EXPECT_FALSE(camera->OnMessage(&other));
}

TEST_F(CameraTest, TheFarPlaneWordDoesNotRecompute)
{
    StandClear();
    const float distance = camera->GetDistance(), pitch = camera->GetPitch();
    ground.shape = [](float, float) { return 1000.0f; };  // a recompute would lift the eye
    EXPECT_TRUE(Console("ds_zfar 200"));
    EXPECT_FLOAT_EQ(camera->GetFarPlane(), 200.0f);
    EXPECT_FLOAT_EQ(camera->GetDistance(), distance);
    EXPECT_FLOAT_EQ(camera->GetPitch(), pitch);
    // The counter-check: the same raised ground does change the pitch once a word recomputes, so
    // the unchanged values above were not a coincidence.
    EXPECT_TRUE(Console("ds_fov 0.7"));
    EXPECT_NE(camera->GetPitch(), pitch);
}

TEST_F(CameraTest, TheFrustumWordFreezesThePlanesWhileTheCameraMoves)
{
    StandClear();
    Framework::DollStage::Sketch::Frustum before, frozen, after;
    camera->GetFrustum(before);
    EXPECT_TRUE(Console("ds_frustum 0"));
    // The move is far enough to change the planes clearly, so exact equality with the earlier ones
    // means that the frozen set was handed out again.
    Send<CameraMsg::TargetPos>(Platform::Vector3{500, 0, 500});
    camera->GetFrustum(frozen);
    EXPECT_EQ(frozen, before);
    EXPECT_TRUE(Console("ds_frustum none"));  // no digits: 0, still frozen
    camera->GetFrustum(frozen);
    EXPECT_EQ(frozen, before);
    // A number other than 0 thaws the planes, and they then reflect the move made while they were
    // frozen.
    EXPECT_TRUE(Console("ds_frustum 7"));
    camera->GetFrustum(after);
    EXPECT_NE(after, before);
}

TEST_F(CameraTest, SlideMovesTheTargetOverTheGround)
{
    ground.shape = [](float x, float z) { return x + z; };
    EXPECT_TRUE(Send<CameraMsg::TargetPos>(Platform::Vector3{1, 100, 2}));
    EXPECT_TRUE(Send<CameraMsg::Slide>(3.0f, 4.0f));
    // The slide adds (3, 4) to the target's x and z, then takes the height from the ground there:
    // 4 + 6 = 10. The old height of 100 is dropped, not carried along.
    EXPECT_EQ(camera->GetTarget(), (Platform::Vector3{4, 10, 6}));
}

TEST_F(CameraTest, AnOwnerWithoutACreatureLeavesTheTargetWhereItIs)
{
    Send<CameraMsg::TargetPos>(Platform::Vector3{7, 0, 9});
    EXPECT_TRUE(Send<CameraMsg::Owner>(77u));
    EXPECT_EQ(camera->GetOwner(), 77u);
    // No creature has the id 77, so the update finds nothing to follow. The owner is stored all
    // the same.
    camera->Update();
    EXPECT_EQ(camera->GetTarget(), (Platform::Vector3{7, 0, 9}));
}

TEST_F(CameraTest, TheCameraFollowsItsOwnerCreature)
{
    StandingCreature creature(77);
    creature.position = {30, 4, -20};
    ASSERT_TRUE(Framework::Collision::Creature::IReference::ms_pInstance->Add(&creature));
    EXPECT_TRUE(Send<CameraMsg::Owner>(77u));
    camera->Update();
    // The target takes the creature's full position, including its height of 4, although the
    // ground here is flat at 0.
    EXPECT_EQ(camera->GetTarget(), creature.position);
    EXPECT_GE(camera->GetPitch(), 0.01f);  // recomputed
    creature.position = {31, 4, -20};
    camera->Update();
    EXPECT_EQ(camera->GetTarget(), creature.position);
    // The owner id remains 77 while its creature disappears, and the target must then stay at the
    // last place followed. This also takes the local creature out of the registry before it is
    // destroyed, so no pointer to it is left behind.
    Framework::Collision::Creature::IReference::ms_pInstance->Remove(77);
    camera->Update();
    EXPECT_EQ(camera->GetTarget(), creature.position);
}

TEST_F(CameraTest, ItsUnitWritesTheViewIntoEveryFrameAfterAnUpdate)
{
    SFrameDescription before;
    // Until the first Update the unit writes a fixed starting view of its own, not the camera's
    // orbit.
    book.Collect(before);
    EXPECT_EQ(before.camera.eye, (Platform::Vector3{0, 10, 0}));
    EXPECT_EQ(before.camera.lookAt, (Platform::Vector3{1, 0, 1}));
    EXPECT_EQ(before.camera.up, (Platform::Vector3{0, 1, 0}));

    StandClear();
    EXPECT_TRUE(Console("ds_zfar 200"));
    // Update is what carries the view over to the unit. The setters and the console word alone
    // change the camera, so a frame collected before this call would still hold the earlier view.
    camera->Update();
    SFrameDescription frame;
    book.Collect(frame);
    EXPECT_EQ(frame.camera.eye, camera->GetEye());
    EXPECT_EQ(frame.camera.lookAt, camera->GetLookAt());
    EXPECT_EQ(frame.camera.up, camera->GetUp());
    EXPECT_FLOAT_EQ(frame.camera.fieldOfView, 0.65f);
    EXPECT_FLOAT_EQ(frame.camera.nearPlane, 1.2f);
    EXPECT_FLOAT_EQ(frame.camera.farPlane, 200.0f);

    camera.reset();  // the unit leaves the registry
    SFrameDescription after;
    // A fresh description is used, so a far plane of 0 shows that no unit wrote to it; reusing the
    // earlier one would still show 200.
    book.Collect(after);
    EXPECT_EQ(after.camera.farPlane, 0.0f);
}

// A mouse standing at a cursor position the test sets.
class StillMouse final : public IStageSetting::IMouse {
public:
    // Registration lasts as long as the object, so a test decides by scope whether the camera
    // finds a mouse.
    StillMouse() { Register(this); }
    ~StillMouse() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Hover(std::uint32_t, const MouseRecord&) override {}
    void SetPress(const PressRecord&) override {}
    void GetCursor(std::int32_t& cx, std::int32_t& cy) const override
    {
        cx = x;
        cy = y;
    }
    std::int32_t x = 0, y = 0;
};

TEST_F(CameraTest, ItsUnitKeepsTheMouseCursorOfTheLastUpdate)
{
    // Starting from -1 proves that the zeros below were written by GetCursor and were not there
    // already.
    std::int32_t x = -1, y = -1;
    camera->GetUnit()->GetCursor(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    camera->Update();  // no mouse: the position stays
    camera->GetUnit()->GetCursor(x, y);
    EXPECT_EQ(x, 0);
    {
        StillMouse mouse;
        mouse.x = 312;
        mouse.y = 45;
        camera->Update();
        camera->GetUnit()->GetCursor(x, y);
        EXPECT_EQ(x, 312);
        EXPECT_EQ(y, 45);
        // Moving the mouse without an Update must not show through: whoever asks the unit between
        // updates gets one consistent position.
        mouse.x = 7;
        camera->GetUnit()->GetCursor(x, y);
        EXPECT_EQ(x, 312);  // taken at the update only
        camera->Update();
        camera->GetUnit()->GetCursor(x, y);
        EXPECT_EQ(x, 7);
    }
}

TEST_F(CameraTest, SavedZoomKeepsDistanceAndPitch)
{
    StandClear();
    EXPECT_FALSE(camera->IsZoomSaved());
    camera->SaveZoom();
    // Changing the distance after saving shows that the saved values are a copy and do not follow
    // the camera.
    camera->SetDistance(40.0f);
    EXPECT_TRUE(camera->IsZoomSaved());
    EXPECT_FLOAT_EQ(camera->GetSavedDistance(), 20.0f);
    EXPECT_FLOAT_EQ(camera->GetSavedPitch(), 0.5f);
    camera->ClearSavedZoom();
    EXPECT_FALSE(camera->IsZoomSaved());
}

TEST_F(CameraTest, BeyondTheCullDistanceOnTheGround)
{
    Send<CameraMsg::TargetPos>(Platform::Vector3{});
    camera->SetCullDistance(100.0f);
    // The object's radius is added to its distance from the target over the ground, and reaching
    // the cull distance counts as beyond: 95 + 5 = 100 is out. For (60, 70) the sum is 92.2 + 5 =
    // 97.2, which is in. Height is ignored, so 500 up at a distance of 50 is still in.
    const struct {
        float radius;
        Platform::Vector3 position;
        bool beyond;
    } cases[] = {{0, {99, 0, 0}, false}, {0, {100, 0, 0}, true}, {5, {0, 0, 95}, true},
                 {5, {60, 0, 70}, false}, {0, {0, 500, 50}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(camera->IsBeyondCullDistance(c.radius, c.position), c.beyond) << c.position.x << " " << c.position.z;
}

TEST_F(CameraTest, AQuakeShakesByAtMostOneAndAHalfAndEnds)
{
    StandClear();
    const Platform::Vector3 lookAt = camera->GetLookAt();
    // The arguments are id, place, duration, strength and radius. After the first tick the
    // strength is still 5 * 0.9 = 4.5 before the falloff, well over the cap of 1.5.
    EXPECT_TRUE(Send<CameraMsg::QuakeStart>(1u, lookAt, 1000u, 5.0f, 10.0f));
    for (int i = 0; i < 9; ++i) {
        Tick(100);
        EXPECT_LE(Length(camera->GetShake()), 1.5f + 1e-5f);
        EXPECT_GT(Length(camera->GetShake()), 0.0f);
        // The look-at point is off its resting place by exactly the present shake. If the shakes
        // were added onto each other tick by tick, this gap would grow.
        EXPECT_NEAR(Length(camera->GetLookAt() - lookAt), Length(camera->GetShake()), 1e-4f);
    }
    // Nine ticks have used 900 of the 1000 ms, so a step of 101 overshoots the remaining 100. The
    // time left must not wrap below zero.
    Tick(101);  // longer than what remains: the quake ends
    EXPECT_EQ(camera->GetShake(), Platform::Vector3{});
    EXPECT_EQ(camera->GetLookAt(), lookAt);
}

TEST_F(CameraTest, QuakesAddUpByDistanceAndTimeLeft)
{
    StandClear();
    const Platform::Vector3 lookAt = camera->GetLookAt();
    Send<CameraMsg::QuakeStart>(1u, lookAt, 1000u, 0.5f, 10.0f);
    Send<CameraMsg::QuakeStart>(2u, lookAt + Platform::Vector3{5, 0, 0}, 1000u, 0.4f, 10.0f);
    Send<CameraMsg::QuakeStart>(3u, lookAt + Platform::Vector3{50, 0, 0}, 1000u, 9.0f, 10.0f);  // out of reach
    Tick(500);
    // Each quake gives strength * falloff * share of time left: 0.5 * 1 * 0.5 = 0.25 for the first
    // and 0.4 * 0.5 * 0.5 = 0.1 for the second, 5 away within a radius of 10. The third is 50 away
    // and adds nothing, strong as it is.
    EXPECT_NEAR(Length(camera->GetShake()), 0.25f + 0.1f, 1e-5f);
    // Starting a running quake again moves it and restarts its time; its strength stays. The
    // falloff is measured from the look-at point as it stands, shaken by the last tick.
    Send<CameraMsg::QuakeStart>(2u, lookAt, 2000u, 100.0f, 1.0f);
    // Taken before the tick, because the tick replaces the shake that its own falloff is measured
    // from.
    const float shaken = Length(camera->GetLookAt() - lookAt);
    ASSERT_GT(shaken, 0.0f);
    Tick(250);
    // The first quake has 250 of 1000 ms left and the second 1750 of 2000, so the sum is 0.125 +
    // 0.35 = 0.475 before the falloff. The falloff still divides by 10: the radius of 1 sent with
    // the restart is ignored like the strength of 100.
    EXPECT_NEAR(Length(camera->GetShake()), (10.0f - shaken) / 10.0f * (0.5f * 0.25f + 0.4f * 1750.0f / 2000.0f),
                1e-5f);
    EXPECT_TRUE(Send<CameraMsg::QuakeStop>(2u));
    const float shakenAgain = Length(camera->GetLookAt() - lookAt);
    // A tick of no length recomputes the shake without using up time, so only the first quake's
    // share of 0.125 is left, scaled by the new falloff.
    Tick(0);
    EXPECT_NEAR(Length(camera->GetShake()), (10.0f - shakenAgain) / 10.0f * 0.5f * 0.25f, 1e-5f);
}

TEST_F(CameraTest, AQuakeReachesTheLookAtPointAsShakenByTheLastTick)
{
    // A strong quake shakes the look-at point by the full 1.5 and stops; then a weak quake of
    // radius 2 starts 1.9 along (or against) that shake from the shaken (or still) point.
    const struct {
        bool fromShaken;
        float along;
        bool felt;
    } cases[] = {{true, 1.9f, true}, {false, -1.9f, false}};
    for (const auto& c : cases) {
        camera = std::make_unique<Camera>();
        camera->Init();
        StandClear();
        const Platform::Vector3 still = camera->GetLookAt();
        Send<CameraMsg::QuakeStart>(1u, still, 10000u, 100.0f, 10.0f);
        Tick(10);
        const Platform::Vector3 shaken = camera->GetLookAt();
        ASSERT_NEAR(Length(shaken - still), 1.5f, 1e-4f);
        // Stopping the quake leaves the present shake in place until the next tick, so the look-at
        // point is still displaced when the weak quake starts.
        Send<CameraMsg::QuakeStop>(1u);
        const Platform::Vector3 away = Platform::Vec3Normalize(shaken - still);
        Send<CameraMsg::QuakeStart>(2u, (c.fromShaken ? shaken : still) + away * c.along, 1000u, 1.0f, 2.0f);
        Tick(10);
        EXPECT_EQ(Length(camera->GetShake()) > 0.0f, c.felt) << c.fromShaken;
    }
}

TEST_F(CameraTest, StoppingTheLastQuakeStillsTheCameraAndAQuakeWithoutDurationAddsNothing)
{
    StandClear();
    Send<CameraMsg::QuakeStart>(1u, camera->GetLookAt(), 1000u, 1.0f, 10.0f);
    Tick(100);
    ASSERT_GT(Length(camera->GetShake()), 0.0f);
    Send<CameraMsg::QuakeStop>(1u);
    Tick(100);
    EXPECT_EQ(camera->GetShake(), Platform::Vector3{});
    // With a duration of 0 the share of time left would be 0 / 0. The exact comparison below would
    // also fail on a result that is not a number.
    Send<CameraMsg::QuakeStart>(2u, camera->GetLookAt(), 0u, 1.0f, 10.0f);
    Tick(0);
    EXPECT_EQ(camera->GetShake(), Platform::Vector3{});
}

TEST_F(CameraTest, AfterAPushInTheCameraEasesBackOutSlowlyAndStopsNearTheWantedDistance)
{
    // The default pitch puts the eye under the ground: the first recompute pushes it in.
    Send<CameraMsg::TargetPos>(Platform::Vector3{});
    const float pushed = camera->GetDistance();
    ASSERT_LT(pushed, 9.0f);
    // The zoom restorer holds still for a while after a push-in, so these four ticks must not move
    // the camera at all.
    for (int i = 0; i < 4; ++i) {
        Tick(100);  // 100 to 400 ms after the push-in
        EXPECT_FLOAT_EQ(camera->GetDistance(), pushed) << i;
    }
    float last = pushed;
    for (int i = 0; i < 200; ++i) {
        // A tick of 100 ms at 10 units a second allows a step of 1. The loop ends when a tick
        // changes nothing, and 200 rounds bound it should the camera never settle.
        Tick(100);
        const float distance = camera->GetDistance();
        EXPECT_LE(distance - last, 1.0f + 1e-4f) << i;  // at most 10 a second
        if (distance == last)
            break;
        last = distance;
    }
    EXPECT_GT(last, pushed);
    EXPECT_LE(last, 10.0f);
    // The easing stops within 0.1 of the wanted distance of 10 and need not reach it exactly. The
    // two ticks that follow show that it has really come to rest.
    EXPECT_GE(last, 10.0f - 0.1f);
    Tick(100);
    Tick(100);
    EXPECT_FLOAT_EQ(camera->GetDistance(), last);
}

TEST_F(CameraTest, SetDistanceResetsTheZoomRestorer)
{
    Send<CameraMsg::TargetPos>(Platform::Vector3{});
    camera->SetPitch(0.5f);
    // The push-in has left 10 as the distance to return to, and setting 5 must replace it. The
    // pitch is raised first so that this distance is not pushed in itself. Two seconds of ticks
    // are well past the holding time, so a restorer still at work would show.
    camera->SetDistance(5.0f);
    for (int i = 0; i < 20; ++i)
        Tick(100);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 5.0f);
}

} // namespace CameraTesting
