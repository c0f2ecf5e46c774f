// The light set and the camera state: their defaults, the copy of the frame's lights and camera,
// the light parameters each effect gets, the choice of point lights near a box, the matrices and
// planes of the camera, the visible cells and the shadow matrix.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/rendercore/rendercore.h"
#include "platform/effect_file.h"
#include "renderer_fixture.h"

namespace LightCameraTesting {

using Platform::Matrix;
using Platform::Vector3;
using Platform::Vector4;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;
using ::testing::UnorderedElementsAre;

// These overloads flatten the types into plain lists so that Pointwise can compare them with a
// tolerance. Values that are exact in floating point are compared with EXPECT_EQ instead.
std::vector<float> Floats(const Vector3& v) { return {v.x, v.y, v.z}; }
std::vector<float> Floats(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
std::vector<float> Floats(const Platform::Plane& p) { return {p.a, p.b, p.c, p.d}; }
std::vector<float> Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]}; }

// Runs the light set against the core's real effect manager. The fake renderer logs each call as
// text, so a test can check which parameters were set through TakeSets and what they hold through
// Read.
class LightSetTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        // The effect files are written before the core is made, so they exist when it loads its
        // effects.
        WriteEffects();
        MakeCore(Settings());
        // Building the core may log calls too. Clearing them makes the first TakeSets report just
        // what the test did.
        Render().calls.clear();
    }

    EffectManager& Effects() { return *core->GetEffects(); }

    // The parameters set on the effects since the last call, as "<file> <parameter>".
    std::vector<std::string> TakeSets()
    {
        std::vector<std::string> sets;
        for (const std::string& call : Render().calls) {
            // The second space separates the effect's name from the parameter. With no space at
            // all, first + 1 wraps round to 0, the second search fails as well and the call is
            // skipped below.
            const std::size_t first = call.find(' '), second = call.find(' ', first + 1);
            // Searching backwards from position 0 can match just at the start, so this keeps the
            // calls whose name begins with "Set".
            if (call.rfind("Set", 0) != 0 || second == std::string::npos)
                continue;
            const std::string effect = call.substr(first + 1, second - first - 1);
            // The log holds the effect's internal name, so the slots are searched to turn it into
            // a file name. Numbering starts at 1, and slots without a wrapper or a loaded effect
            // are passed over.
            for (std::uint32_t number = 1; number < EffectManager::kSlotCount; ++number) {
                const EffectWrapper* wrapper = Effects().GetEffect(number);
                if (wrapper != nullptr && wrapper->GetEffect() != nullptr &&
                    static_cast<const Platform::EffectCore*>(wrapper->GetEffect())->Name() == effect)
                    sets.push_back(wrapper->GetFileName() + " " + call.substr(second + 1));
            }
        }
        // Emptying the log lets each TakeSets cover what happened since the previous one. Reading
        // values must therefore not be mistaken for setting them.
        Render().calls.clear();
        return sets;
    }

    // The floats of a parameter (or of one element of it) of an effect.
    template <typename Value>
    Value Read(std::uint32_t effect, std::uint32_t number, int element = -1)
    {
        // Value appears only in the return type, so a caller names it explicitly, and its size
        // decides how many bytes are read. The number is the manager's parameter number within
        // that effect.
        Platform::IRenderEffect& fx = *Effects().GetEffect(effect)->GetEffect();
        Platform::D3DXHANDLE handle = Effects().GetEffect(effect)->GetHandle(number);
        // An element of 0 or more picks one entry of an array parameter; -1 reads the parameter
        // itself.
        if (element >= 0)
            handle = fx.GetParameterElement(handle, static_cast<std::uint32_t>(element));
        // Zeroing the value keeps the result defined if the read fails, so the test reports the
        // failure and does not go on with random bytes.
        Value value{};
        EXPECT_EQ(fx.GetValue(handle, &value, sizeof(value)), Platform::D3D_OK) << number;
        return value;
    }
};

TEST_F(LightSetTest, TheDefaultsAndTheProductsOfColourAndIntensity)
{
    LightSet lights;
    EXPECT_EQ(lights.GetAmbientColor(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(lights.GetAmbientIntensity(), 0.05f);
    // The ambient colour is the product of white and the intensity 0.05. That has no exact binary
    // form, hence the tolerance.
    EXPECT_THAT(Floats(lights.GetAmbient()), Pointwise(FloatNear(1e-6f), Floats(Vector3{0.05f, 0.05f, 0.05f})));
    EXPECT_EQ(lights.GetDirection(), (Vector3{0, 1, 0}));
    EXPECT_EQ(lights.GetDirectional(), (Vector3{1, 1, 1}));
    EXPECT_EQ(lights.GetShadePosition(), (Vector3{63, 0, 70}));
    EXPECT_FLOAT_EQ(lights.GetShadeDistance(), 10.0f);
    EXPECT_TRUE(lights.GetPointLights().empty());

    lights.SetAmbient({0.5f, 1.0f, 0.25f}, 0.5f);
    // The factor 2 takes red to 2.0, which shows that the product is not limited to 1. Halves and
    // quarters multiply exactly, so plain equality works here.
    lights.SetDirectional({1.0f, 0.5f, 0.0f}, {0, -1, 0}, 2.0f);
    EXPECT_EQ(lights.GetAmbient(), (Vector3{0.25f, 0.5f, 0.125f}));
    EXPECT_EQ(lights.GetDirectional(), (Vector3{2.0f, 1.0f, 0.0f}));
    EXPECT_EQ(lights.GetDirection(), (Vector3{0, -1, 0}));

    // The render core copies the frame's lights, and its point lights last only that frame.
    SFrameDescription frame;
    // The fields are eye, look-at point, up, field of view, near and far, in that order.
    frame.camera = {{0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.65f, 1.0f, 1000.0f};
    frame.ambient = {{0.2f, 0.4f, 0.6f}, 0.5f};
    frame.directional = {{1, 1, 1}, {0, 0, 1}, 0.5f};
    frame.shade = {{1, 2, 3}, 4.0f};
    frame.pointLights = {{{1, 2, 3}, {1, 0, 0}, 1.0f, 5.0f}};
    core->Update(frame);
    // The reference stays bound to the core's own light set, so the second Update below is seen
    // through it.
    const LightSet& copied = *core->GetLights();
    EXPECT_THAT(Floats(copied.GetAmbient()), Pointwise(FloatNear(1e-6f), Floats(Vector3{0.1f, 0.2f, 0.3f})));
    EXPECT_EQ(copied.GetDirectional(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(copied.GetShadePosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copied.GetPointLights().size(), 1u);
    // A frame without point lights must empty the list. If Update merely added to it, lights would
    // pile up from frame to frame.
    frame.pointLights.clear();
    core->Update(frame);
    EXPECT_TRUE(copied.GetPointLights().empty());
}

TEST_F(LightSetTest, EachApplySetsExactlyItsParameters)
{
    LightSet& lights = *core->GetLights();
    lights.SetAmbient({1.0f, 0.5f, 0.25f}, 0.5f);
    lights.SetDirectional({1, 1, 0}, {1, 0, 0}, 2.0f);
    lights.SetShade({5, 6, 7}, 3.0f);

    // The direction, shade position and shade distance passed here differ from those stored above,
    // and the effect must get the passed ones. Both colours still come from the light set: (1,
    // 0.5, 0.25) x 0.5 and (1, 1, 0) x 2.
    lights.ApplyToBoneEffect(Effects(), {0, 0, 1}, {9, 8, 7}, 6.0f);
    // ElementsAre demands these parameters in this order and no others, so an extra or repeated
    // set fails as well.
    EXPECT_THAT(TakeSets(), ElementsAre("boneanimation.fx Aci", "boneanimation.fx g_f3LightDirection",
                                        "boneanimation.fx g_f3ColorWithIntensity", "boneanimation.fx g_f3ShadePos",
                                        "boneanimation.fx g_fShadeDistance"));
    EXPECT_EQ(Read<Vector3>(kEffectBoneAnimation, 3), (Vector3{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(Read<Vector3>(kEffectBoneAnimation, 6), (Vector3{0, 0, 1}));
    EXPECT_EQ(Read<Vector3>(kEffectBoneAnimation, 7), (Vector3{2, 2, 0}));
    EXPECT_EQ(Read<Vector3>(kEffectBoneAnimation, 8), (Vector3{9, 8, 7}));
    EXPECT_EQ(Read<float>(kEffectBoneAnimation, 9), 6.0f);

    lights.ApplyToWaterEffect(Effects());
    EXPECT_THAT(TakeSets(), ElementsAre("geoenvwater.fx OutgoingLight", "geoenvwater.fx ambientLight"));
    // OutgoingLight is (0, 1, 0) although the stored direction is (1, 0, 0), so it does not follow
    // the directional light.
    EXPECT_EQ(Read<Vector3>(kEffectGeoEnvWater, 47), (Vector3{0, 1, 0}));
    EXPECT_EQ(Read<Vector3>(kEffectGeoEnvWater, 48), (Vector3{0.5f, 0.25f, 0.125f}));

    // The direction is turned as a normal: the translation does not move it.
    Matrix turn = Platform::MatrixRotationY(static_cast<float>(M_PI / 2));
    // A point transform would add this 100 to x. As a normal, (1, 0, 0) turned a quarter about y
    // becomes (0, 0, -1), up to the rounding of the sine and cosine.
    turn.m[3][0] = 100.0f;
    lights.ApplyToTraceMeshEffect(Effects(), turn);
    EXPECT_THAT(TakeSets(), ElementsAre("tracemesh.fx Aci", "tracemesh.fx g_f3LightDirection",
                                        "tracemesh.fx g_f3ColorWithIntensity"));
    EXPECT_THAT(Floats(Read<Vector3>(kEffectTraceMesh, 97)), Pointwise(FloatNear(1e-6f), Floats(Vector3{0, 0, -1})));
    EXPECT_EQ(Read<Vector3>(kEffectTraceMesh, 98), (Vector3{2, 2, 0}));

    // With no point lights in the set the call returns 0 and sets none of their parameters.
    // Direction and shade come from the light set here, unlike in the bone effect.
    EXPECT_EQ(lights.ApplyToGeometryEffect(Effects(), {0, 0, 0}, {1, 1, 1}), 0u);
    EXPECT_THAT(TakeSets(), ElementsAre("geometry.fx Aci", "geometry.fx g_f3ColorWithIntensity",
                                        "geometry.fx g_f3LightDirection", "geometry.fx g_f3ShadePos",
                                        "geometry.fx g_fShadeDistance"));
    EXPECT_EQ(Read<Vector3>(kEffectGeometry, 61), (Vector3{1, 0, 0}));
    EXPECT_EQ(Read<Vector3>(kEffectGeometry, 63), (Vector3{5, 6, 7}));
    EXPECT_EQ(Read<float>(kEffectGeometry, 64), 3.0f);
}

TEST_F(LightSetTest, AtMostThreePointLightsNearTheBoxAreUsedInFrameOrderAndTouchingCounts)
{
    LightSet& lights = *core->GetLights();
    // The box covers x 10 to 20 and z 10 to 20.
    lights.AddPointLight({0, 5, 15}, {1, 0, 0}, 1.0f, 5.0f);      // its square ends at x 5: out
    lights.AddPointLight({5, 5, 15}, {1, 0.5f, 0}, 2.0f, 5.0f);   // touches x 10: in (0)
    lights.AddPointLight({15, 0, 15}, {0, 1, 0}, 0.5f, 2.0f);     // inside: in (1)
    lights.AddPointLight({15, 0, 40}, {0, 0, 1}, 1.0f, 10.0f);    // its square ends at z 30 from 20: out
    // Reach is tested as a square in x and z, not as a circle. The square runs from 20 to 30 on
    // both axes and meets the corner (20, 20), which is about 7.07 away and so beyond the range of
    // 5.
    lights.AddPointLight({25, 1, 25}, {0, 0, 1}, 1.0f, 5.0f);     // touches the corner: in (2)
    // The first three lights that meet the box win, even if a later one is nearer. Reordering the
    // frame's lights can therefore change what is lit.
    lights.AddPointLight({12, 0, 12}, {1, 1, 1}, 1.0f, 4.0f);     // inside but the fourth: unused
    // The returned 3 is the number of lights in use, not the six in the set.
    EXPECT_EQ(lights.ApplyToGeometryEffect(Effects(), {10, -100, 10}, {20, 100, 20}), 3u);
    const std::vector<std::string> sets = TakeSets();
    // Each array must be written exactly once for elements 0 to 2. Element 3 must stay untouched,
    // as three is the limit.
    for (const char* name : {"ColorIntensityPointLight", "PositionPointLight", "IofDsqr", "MaxD"}) {
        for (int element = 0; element < 3; ++element)
            EXPECT_EQ(std::count(sets.begin(), sets.end(), "geometry.fx " + std::string(name) + "[" +
                                                               std::to_string(element) + "]"),
                      1)
                << name << element;
        EXPECT_EQ(std::count(sets.begin(), sets.end(), "geometry.fx " + std::string(name) + "[3]"), 0) << name;
    }
    // The skipped first light leaves no gap, so the second one fills element 0. Its colour (1,
    // 0.5, 0) times 2 gives (2, 1, 0), with 1 as the fourth component.
    EXPECT_EQ(Read<Vector4>(kEffectGeometry, 67, 0), (Vector4{2, 1, 0, 1}));
    EXPECT_EQ(Read<Vector3>(kEffectGeometry, 68, 0), (Vector3{5, 5, 15}));
    // This is one over the range squared, 1 / (5 x 5). The intensity of 2 is already in the colour
    // and must not be counted again. The range of 2 gives 1 / 4 in the same way.
    EXPECT_EQ(Read<float>(kEffectGeometry, 69, 0), 1.0f / 25.0f);
    EXPECT_EQ(Read<float>(kEffectGeometry, 70, 0), 5.0f);
    EXPECT_EQ(Read<Vector4>(kEffectGeometry, 67, 1), (Vector4{0, 0.5f, 0, 1}));
    EXPECT_EQ(Read<float>(kEffectGeometry, 69, 1), 0.25f);
    EXPECT_EQ(Read<Vector3>(kEffectGeometry, 68, 2), (Vector3{25, 1, 25}));

    // The choice starts afresh each time: a box far away meets none.
    EXPECT_EQ(lights.ApplyToGeometryEffect(Effects(), {100, 0, 100}, {110, 0, 110}), 0u);
    // Without the effect nothing is set and nothing is used.
    EffectManager none;
    // A manager with nothing loaded is a normal case: the call returns 0 even though the box would
    // meet three lights.
    EXPECT_EQ(lights.ApplyToGeometryEffect(none, {10, 0, 10}, {20, 0, 20}), 0u);
}

// The camera of a frame: eye, look-at point, up, fov, near, far.
SCameraBlock Camera(const Vector3& eye, const Vector3& lookAt, float fieldOfView = 0.65f, float nearPlane = 1.0f,
                    float farPlane = 1000.0f)
{
    // Up is fixed to +y, so the tests vary just the eye, the look-at point and the lens.
    return {eye, lookAt, {0, 1, 0}, fieldOfView, nearPlane, farPlane};
}

TEST(CameraStateTest, TheProjectionViewAndTheirProducts)
{
    CameraState camera;
    EXPECT_EQ(camera.GetLookAt(), (Vector3{0, 1, 1}));
    EXPECT_EQ(camera.GetEye(), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 0.65f);
    EXPECT_FLOAT_EQ(camera.GetNear(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);

    camera.SetCamera(Camera({10, 20, 30}, {12, 18, 40}), 4.0f / 3.0f);
    const Matrix& projection = camera.GetProjection();
    // The vertical scale is the cotangent of half the field of view, 0.65 / 2 = 0.325. The
    // horizontal one is divided by the aspect 4 / 3, hence the 0.75 below.
    const float c = std::cos(0.325f) / std::sin(0.325f);
    // This is far / (far - near) with 1000 and 1. It maps z 1 to depth 0 and z 1000 to depth 1,
    // once divided by w, which is z itself.
    const float q = 1000.0f / 999.0f;
    EXPECT_THAT(Row(projection, 0), Pointwise(FloatNear(1e-5f), std::vector<float>{c * 0.75f, 0, 0, 0}));
    EXPECT_THAT(Row(projection, 1), Pointwise(FloatNear(1e-5f), std::vector<float>{0, c, 0, 0}));
    EXPECT_THAT(Row(projection, 2), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, q, 1}));
    EXPECT_THAT(Row(projection, 3), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, -1000.0f / 999.0f, 0}));

    EXPECT_EQ(camera.GetView(), Platform::MatrixLookAtLH({10, 20, 30}, {12, 18, 40}, {0, 1, 0}));
    // Vectors are rows here, so the view stands on the left and acts first. Swapping the factors
    // would project before moving into view space.
    EXPECT_EQ(camera.GetViewProjection(), camera.GetView() * projection);
    // The inverse is checked through the product, which must be the identity. The tolerance is
    // wider because rounding grows with the eye's distance from the origin.
    const Matrix identity = camera.GetView() * camera.GetInverseView();
    for (int row = 0; row < 4; ++row) {
        std::vector<float> expected(4, 0.0f);
        expected[static_cast<std::size_t>(row)] = 1.0f;
        EXPECT_THAT(Row(identity, row), Pointwise(FloatNear(1e-4f), expected)) << row;
    }
    // The sky moves with the camera's turn only.
    Matrix still = camera.GetView();
    still.m[3][0] = still.m[3][1] = still.m[3][2] = 0.0f;
    EXPECT_EQ(camera.GetSkyMatrix(), still * projection);

    // The light point shares x 12 and z 40 with the look-at point, while its height of 22 is above
    // both the eye at 20 and the look-at point at 18.
    EXPECT_EQ(camera.GetLightPoint(), (Vector3{12, 22, 40}));
    // The matrix is applied to it as to a point, so the translation (1, 2, 3) counts in full.
    const Vector3 moved = camera.GetLightPointIn(Platform::MatrixTranslation(1, 2, 3));
    EXPECT_EQ(moved, (Vector3{13, 24, 43}));
}

TEST(CameraStateTest, MovingOnlyTheEyeRebuildsTheViewAndPlanesAndKeepsTheProjection)
{
    CameraState camera;
    camera.SetCamera(Camera({0, 10, -20}, {0, 0, 0}), 4.0f / 3.0f);
    // The projection, view and planes are copied. References would show the new values after the
    // next SetCamera and the comparisons would prove nothing.
    const Matrix projection = camera.GetProjection();
    const Matrix view = camera.GetView();
    const auto planes = camera.GetPlanes();
    // Just the eye's x changes, from 0 to 5. The planes follow from view and projection together,
    // so they must change with the view alone.
    camera.SetCamera(Camera({5, 10, -20}, {0, 0, 0}), 4.0f / 3.0f);
    EXPECT_EQ(camera.GetProjection(), projection);
    EXPECT_NE(camera.GetView(), view);
    EXPECT_NE(camera.GetPlanes()[CameraState::kLeft], planes[CameraState::kLeft]);
    // Another aspect is another projection.
    camera.SetCamera(Camera({5, 10, -20}, {0, 0, 0}), 16.0f / 9.0f);
    EXPECT_NE(camera.GetProjection(), projection);
}

TEST(CameraStateTest, ThePlanesBoundWhatTheCameraSeesNormalised)
{
    // Looking down +z from the origin, 90 degrees wide, square: the planes are known exactly.
    CameraState camera;
    camera.SetCamera(Camera({0, 0, 0}, {0, 0, 1}, static_cast<float>(M_PI / 2), 1.0f, 100.0f), 1.0f);
    // A field of view of 90 degrees puts the side planes at 45 degrees, so their normals have two
    // equal parts of 1 / sqrt(2).
    const float s = std::sqrt(0.5f);
    // The rows follow the order of the plane indices. A point is inside when a x + b y + c z + d
    // is at least 0: z 50 gives 49 for the near plane and 50 for the far one.
    const std::vector<std::vector<float>> expected = {
        {0, 0, 1, -1},    // near: z >= 1
        {0, 0, -1, 100},  // far: z <= 100
        {s, 0, s, 0},     // left: x >= -z
        {-s, 0, s, 0},    // right: x <= z
        {0, -s, s, 0},    // top: y <= z
        {0, s, s, 0},     // bottom: y >= -z
    };
    for (int plane = 0; plane < CameraState::kPlaneCount; ++plane) {
        const std::vector<float> got = Floats(camera.GetPlanes()[static_cast<std::size_t>(plane)]);
        EXPECT_THAT(got, Pointwise(FloatNear(1e-3f), expected[static_cast<std::size_t>(plane)])) << plane;
        // A normal of length 1 makes the plane's value a true distance, which a comparison with a
        // radius needs.
        EXPECT_NEAR(got[0] * got[0] + got[1] * got[1] + got[2] * got[2], 1.0f, 1e-5f) << plane;
    }
}

TEST(CameraStateTest, TheVisibleCellsReachAtLeastTenAroundAndStayInTheBounds)
{
    struct Case {
        const char* what;
        Vector3 eye, lookAt;
        SMapBounds bounds;
        CameraState::CellRect cells;
    };
    // The reach is the greater of 10 and 1.5 times the distance from eye to look-at point. The
    // first eye is 5 away, so 7.5 rises to 10 and the cells are 40 to 60. The second is 20 away
    // and reaches 30, so 70 to 130. The last has no distance at all, and 20.5 - 10 = 10.5 becomes
    // 10.
    const Case cases[] = {
        {"close: at least 10 around", {50, 3, 46}, {50, 0, 50}, {0, 0, 511, 511}, {40, 40, 60, 60}},
        {"far: 1.5 times the distance", {100, 0, 80}, {100, 0, 100}, {0, 0, 511, 511}, {70, 70, 130, 130}},
        {"clipped to 0", {3, 2, 3}, {3, 0, 3}, {0, 0, 511, 511}, {0, 0, 13, 13}},
        {"clipped to the bounds", {50, 2, 50}, {50, 0, 50}, {45, 42, 55, 58}, {45, 42, 55, 58}},
        {"truncated", {20.5f, 0, 30.7f}, {20.5f, 0, 30.7f}, {0, 0, 511, 511}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        CameraState camera;
        camera.SetCamera(Camera(c.eye, c.lookAt), 1.0f);
        // The bounds arrive after the camera and still take effect, so the cells may not be fixed
        // once and for all in SetCamera.
        camera.SetBounds(c.bounds);
        EXPECT_EQ(camera.GetVisibleCells(), c.cells) << c.what;
    }
}

TEST(CameraStateTest, TheShadowMatrixLooksAlongTheLightWithoutDepthOverTheVisibleCells)
{
    CameraState camera;
    // The eye is 10 above the look-at point, so the reach is 15 cells to each side.
    camera.SetCamera(Camera({50, 10, 50}, {50, 0, 50}, 0.65f, 1.0f, 500.0f), 1.0f);
    camera.SetBounds({0, 0, 511, 511});
    // The tiny z keeps the light from being exactly vertical, where a look-at matrix with y as its
    // up axis has no defined side direction.
    const Matrix shadow = camera.GetShadowMatrix({0, 1, 0.0001f});
    // The visible cells are 35 to 65: 31 wide, so the look-at point maps to the middle and a point
    // 15.5 cells off to the edge; depth is 0 everywhere.
    const Vector4 centre = Platform::Vec3Transform({50, 0, 50}, shadow);
    // Both coordinates are read without dividing by w, which works because a parallel projection
    // leaves w at 1.
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-6f);
    // Half of the 31 cells is 15.5, so x 65.5 lies on the edge. The height of 7 barely matters,
    // since the projection runs almost straight down.
    const Vector4 edge = Platform::Vec3Transform({65.5f, 7, 50}, shadow);
    // The absolute value leaves open which side of the shadow map +x falls on.
    EXPECT_NEAR(std::fabs(edge.x), 1.0f, 1e-3f);
    EXPECT_NEAR(edge.z, 0.0f, 1e-6f);

    // An empty rectangle (bounds behind the look-at point) still gives a finite projection.
    camera.SetBounds({400, 400, 0, 0});
    // A size of zero used as a divisor would put infinities or NaN into the matrix and spread to
    // whatever it multiplies, so each of the 16 entries is checked.
    const Matrix empty = camera.GetShadowMatrix({0, 1, 0.0001f});
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_TRUE(std::isfinite(empty.m[row][column])) << row << column;
    }
}

} // namespace LightCameraTesting
