// The shapes the interface renderers build before they draw: panel rectangles cut to their clip,
// nine slices, planes, shadow copies of text, label lines, damage-number quads, sprite corners,
// the item light's steps and the sprite batch pool.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "module/renderer/rendercontext/itemmeshdrawer.h"
#include "module/renderer/rendercontext/panelrenderer.h"
#include "module/renderer/rendercontext/planerenderer.h"
#include "module/renderer/rendercontext/spriterenderer.h"
#include "module/renderer/rendercontext/textongamerenderer.h"
#include "module/renderer/rendercontext/texturenumberrenderer.h"
#include "module/renderer/rendercore/camerastate.h"

namespace InterfaceShapeTesting {

using ::testing::ElementsAre;

// The (x, y, u, v) of screen vertices.
std::vector<std::vector<float>> Corners(const std::vector<ScreenVertex>& vertices)
{
    // Nested vectors let ElementsAre compare whole quads at once and print them on failure. It
    // compares floats with exact equality, so the expected corners must be values a float holds
    // exactly, such as 49.5 or 0.5.
    std::vector<std::vector<float>> out;
    for (const ScreenVertex& vertex : vertices)
        out.push_back({vertex.x, vertex.y, vertex.u, vertex.v});
    return out;
}

// Gives a visible white panel whose source reaches 100 by 100 texels. Against the 100 by 100
// texture the tests pass, u and v then run from 0 to 1. Fields not set here keep the defaults of
// SPanelInstance, among them borders, slicing and rotation.
SPanelInstance Panel(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    SPanelInstance panel;
    panel.left = left;
    panel.top = top;
    panel.right = right;
    panel.bottom = bottom;
    // The clip lies far outside the rectangles used here, so a test cuts just the edges it sets
    // itself.
    panel.clipLeft = -1000;
    panel.clipTop = -1000;
    panel.clipRight = 1000;
    panel.clipBottom = 1000;
    panel.visible = 1;
    panel.color = 0xFFFFFFFFu;
    panel.sourceRight = 100;
    panel.sourceBottom = 100;
    return panel;
}

TEST(InterfaceShapeTest, AClippedEdgeTakesItsTexelByInterpolation)
{
    const float knots[2] = {10.0f, 20.0f};
    // Ten units of position cover a hundred texels, so 15 lies halfway and gives 50, and 19 gives
    // 90.
    const float texels[2] = {0.0f, 100.0f};
    struct Case {
        float position;
        float texel;
    };
    // Inside the segment interpolates, exactly the right edge gives its texel, outside gives 0.
    const Case cases[] = {{10.0f, 0.0f}, {15.0f, 50.0f}, {19.0f, 90.0f}, {20.0f, 100.0f}, {25.0f, 0.0f}, {5.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TexelAt(c.position, knots, texels, 2), c.texel) << c.position;
    // An empty middle segment is skipped.
    const float nine[4] = {0.0f, 10.0f, 10.0f, 30.0f};
    // Position 10 ends the first segment, which would give 5, and starts the last one, which gives
    // 50. The expected 50 shows that a shared knot belongs to the segment it starts. Position 20
    // is halfway through 10 to 30 and so halfway from 50 to 60.
    const float texels4[4] = {0.0f, 5.0f, 50.0f, 60.0f};
    EXPECT_FLOAT_EQ(TexelAt(10.0f, nine, texels4, 4), 50.0f);
    EXPECT_FLOAT_EQ(TexelAt(20.0f, nine, texels4, 4), 55.0f);
}

TEST(InterfaceShapeTest, APanelQuadIsCutToItsClipAndItsTexelsFollow)
{
    SPanelInstance panel = Panel(0, 0, 100, 50);
    // The cut at x 50 removes half of the width of 100, so u starts at 0.5. The cut at y 25
    // removes half of the height of 50, so v ends at 0.5. Without moving the texels too, the whole
    // image would be squeezed into the remaining quarter.
    panel.clipLeft = 50;
    panel.clipBottom = 25;
    const auto vertices = PanelRenderer::BuildRectangle(panel, 100.0f, 100.0f);
    // Corners come as top left, top right, bottom left, bottom right, each moved by half a pixel
    // to the left and up, so the cut edge at 50 is drawn at 49.5.
    EXPECT_THAT(Corners(vertices), ElementsAre(ElementsAre(49.5f, -0.5f, 0.5f, 0.0f), ElementsAre(99.5f, -0.5f, 1.0f, 0.0f),
                                               ElementsAre(49.5f, 24.5f, 0.5f, 0.5f), ElementsAre(99.5f, 24.5f, 1.0f, 0.5f)));
    // An invisible panel gives no vertices at all, so a caller has to accept an empty result.
    panel.visible = 0;
    EXPECT_TRUE(PanelRenderer::BuildRectangle(panel, 100.0f, 100.0f).empty());
}

TEST(InterfaceShapeTest, NineSlicesStretchWithoutBordersAndAZeroBorderLeavesItsColumnEmpty)
{
    SPanelInstance panel = Panel(0, 0, 200, 100);
    panel.nineSlice = 1;
    auto vertices = PanelRenderer::BuildRectangle(panel, 100.0f, 100.0f);
    // The grid is four by four in row order, so the vertex at a row and column has index 4 * row +
    // column. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(vertices.size(), 16u);
    // All borders 0: the outer knots carry the whole texture, the inner ones coincide with them.
    for (int row = 0; row < 4; ++row) {
        EXPECT_FLOAT_EQ(vertices[4 * row + 0].u, 0.0f);
        EXPECT_FLOAT_EQ(vertices[4 * row + 1].x, vertices[4 * row + 0].x);
        EXPECT_FLOAT_EQ(vertices[4 * row + 2].x, vertices[4 * row + 3].x);
        EXPECT_FLOAT_EQ(vertices[4 * row + 3].u, 1.0f);
    }
    EXPECT_FLOAT_EQ(vertices[15].v, 1.0f);

    panel.borderLeft = 0;
    // The right border of 10 puts column 2 at 200 - 10 - 0.5 = 189.5 with u (100 - 10) / 100 =
    // 0.9. The top border of 5 puts row 1 at 5 - 0.5 = 4.5 with v 5 / 100 = 0.05. Borders keep
    // their size in pixels while the middle stretches.
    panel.borderRight = 10;
    panel.borderTop = 5;
    panel.borderBottom = 5;
    vertices = PanelRenderer::BuildRectangle(panel, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(vertices[1].x, vertices[0].x);  // no left column
    EXPECT_FLOAT_EQ(vertices[2].x, 189.5f);
    EXPECT_FLOAT_EQ(vertices[2].u, 0.9f);
    EXPECT_FLOAT_EQ(vertices[4].y, 4.5f);
    EXPECT_FLOAT_EQ(vertices[4].v, 0.05f);
}

TEST(InterfaceShapeTest, ARotatedPanelIsOneQuadNeverClippedOrSliced)
{
    SPanelInstance panel = Panel(0, 0, 100, 100);
    panel.nineSlice = 1;
    // With borders and slicing on, an unrotated panel would have 16 vertices. The count of 4 below
    // shows that rotation takes precedence over both slicing and the clip.
    panel.borderLeft = panel.borderRight = 10;
    panel.rotated = 1;
    panel.angle = 3.14159265f / 2.0f;
    panel.clipRight = 10;  // ignored
    const auto vertices = PanelRenderer::BuildRectangle(panel, 100.0f, 100.0f);
    ASSERT_EQ(vertices.size(), 4u);
    // (left, top) turns about the centre (50, 50) to (left, bottom).
    EXPECT_NEAR(vertices[0].x, -0.5f, 1e-3);
    // The half pixel is taken off before the turn: (-0.5, -0.5) is (-50.5, -50.5) from the centre
    // and turns to (-50.5, 50.5), which is y 100.5. Taking it off after the turn would give 99.5.
    EXPECT_NEAR(vertices[0].y, 100.5f, 1e-3);
    // Texels stay with their corners through the turn, so vertex 1 still carries the right edge of
    // the image.
    EXPECT_FLOAT_EQ(vertices[1].u, 1.0f);
}

TEST(InterfaceShapeTest, PlanesTakeTheTextureSizeAndAnInvertedWindowShowsTheWholeTexture)
{
    SPlaneInstance plane;
    plane.x = 10;
    plane.y = 20;
    // A size of -1 stands for the texture's own size, here 64 by 32, so the plane at (10, 20) ends
    // at 73.5 and 51.5 after the half pixel shift.
    plane.width = -1;
    plane.height = -1;
    // Left is greater than right and top greater than bottom. Both axes must be inverted for the
    // window to be replaced by the whole texture.
    plane.sourceLeft = 30;
    plane.sourceRight = 10;
    plane.sourceTop = 40;
    plane.sourceBottom = 20;
    auto vertices = CPlaneRenderer::BuildPlain(plane, 64.0f, 32.0f);
    EXPECT_THAT(Corners(vertices), ElementsAre(ElementsAre(9.5f, 19.5f, 0.0f, 0.0f), ElementsAre(73.5f, 19.5f, 1.0f, 0.0f),
                                               ElementsAre(9.5f, 51.5f, 0.0f, 1.0f), ElementsAre(73.5f, 51.5f, 1.0f, 1.0f)));
    // Inverted in one direction only: the window as given.
    plane.sourceTop = 0;
    vertices = CPlaneRenderer::BuildPlain(plane, 64.0f, 32.0f);
    EXPECT_FLOAT_EQ(vertices[0].u, 30.0f / 64.0f);
    EXPECT_FLOAT_EQ(vertices[1].u, 10.0f / 64.0f);
}

TEST(InterfaceShapeTest, NineSlicePlanesOfEachModeHaveTheirBorders)
{
    SPlaneInstance plane;
    plane.width = 100;
    plane.height = 60;
    plane.sourceRight = 100;
    plane.sourceBottom = 60;
    plane.border = 8;
    struct Case {
        std::int32_t mode;
        float column1, row1;
    };
    // Mode 1 insets the columns, mode 2 the rows and mode 3 both. An inset edge lies at 8 - 0.5 =
    // 7.5, while an axis without a border has its second knot on its first at -0.5. The vertex
    // count stays 16 in each mode.
    const Case cases[] = {{1, 7.5f, -0.5f}, {2, -0.5f, 7.5f}, {3, 7.5f, 7.5f}};
    for (const Case& c : cases) {
        plane.borderMode = c.mode;
        const auto vertices = CPlaneRenderer::BuildNineSlice(plane, 100.0f, 60.0f);
        ASSERT_EQ(vertices.size(), 16u);
        EXPECT_FLOAT_EQ(vertices[1].x, c.column1) << c.mode;
        EXPECT_FLOAT_EQ(vertices[4].y, c.row1) << c.mode;
    }
    // A plane without extent gives no vertices instead of 16 coinciding ones.
    plane.width = plane.height = 0;
    EXPECT_TRUE(CPlaneRenderer::BuildNineSlice(plane, 100.0f, 60.0f).empty());
}

TEST(InterfaceShapeTest, DarkTextGetsLightShadowsAndLightTextDarkOnes)
{
    using Copy = CPlaneRenderer::ShadowCopy;
    // The colour and both offsets go into one vector of one type so that a single matcher covers a
    // copy. The casts keep their values because the offsets expected here are not negative.
    const auto fields = [](const Copy& copy) { return std::vector<std::uint32_t>{copy.color, static_cast<std::uint32_t>(copy.dx), static_cast<std::uint32_t>(copy.dy)}; };
    // Each channel is 0x7F, one below half, which is the brightest grey still treated as dark. The
    // copy further away comes first, so the nearer one is drawn over it if they are drawn in
    // order.
    const auto dark = CPlaneRenderer::ShadowCopies(0xFF7F7F7Fu);
    EXPECT_THAT(fields(dark[0]), ElementsAre(0xFFC0C0C0u, 2u, 1u));
    EXPECT_THAT(fields(dark[1]), ElementsAre(0xFF909090u, 1u, 0u));
    // One channel at half or more makes the text light.
    const auto light = CPlaneRenderer::ShadowCopies(0xFF008000u);
    EXPECT_THAT(fields(light[0]), ElementsAre(0xFF404040u, 2u, 1u));
    EXPECT_THAT(fields(light[1]), ElementsAre(0xFFC0C0C0u, 1u, 0u));
}

TEST(InterfaceShapeTest, LabelNamesAreCutAfterThirtyOneBytesOnAWholeCharacter)
{
    const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    // The 40 bytes split into 31 and 9. The first argument gets a bracketed line of its own and
    // takes nothing from the 31 bytes of the name.
    EXPECT_THAT(CTextOnGameRenderer::LabelLines("Knight", forty),
                ElementsAre("[Knight]", forty.substr(0, 31), forty.substr(31)));
    const std::string thirtyOne = forty.substr(0, 31);
    // Exactly 31 bytes stay on one line with no empty line after it, and an empty first argument
    // gives no "[]" line.
    EXPECT_THAT(CTextOnGameRenderer::LabelLines("", thirtyOne), ElementsAre(thirtyOne));
    // A two-byte character at bytes 29 and 30 still fits; one at 30 and 31 moves on.
    const std::string fits = std::string(29, 'a') + "\xC3\xA9" + "tail";
    EXPECT_THAT(CTextOnGameRenderer::LabelLines("", fits), ElementsAre(std::string(29, 'a') + "\xC3\xA9", "tail"));
    // A cut at 31 would separate the two bytes and leave invalid UTF-8 on both lines. The cut
    // therefore moves back to 30 and the first line is one byte short.
    const std::string moves = std::string(30, 'a') + "\xC3\xA9" + "tail";
    EXPECT_THAT(CTextOnGameRenderer::LabelLines("", moves), ElementsAre(std::string(30, 'a'), "\xC3\xA9tail"));
    EXPECT_TRUE(CTextOnGameRenderer::LabelLines("", "").empty());
}

TEST(InterfaceShapeTest, DamageDigitsReadFromTheMostSignificantOnTheLeft)
{
    SDamageNumberInstance number;
    number.kind = 6;
    number.width = 40.0f;
    number.height = 10.0f;
    number.color = 0xFFFF0000u;
    // Digits are stored from the least significant upwards, so drawing has to walk the list
    // backwards to put the 1 on the left.
    number.digits = {4, 3, 2, 1};  // 1234
    number.digitWidths = {10.0f, 10.0f, 10.0f, 10.0f};
    // The identity matrix leaves the vertices in the number's own space, centred on the origin:
    // width 40 starts at -20 and height 10 has its top at 5.
    const auto vertices = CTextureNumberRenderer::BuildVertices(number, Platform::MatrixIdentity());
    // Four digits of two triangles each make 24 vertices. The first of six is a quad's top left
    // corner and the last its bottom right.
    ASSERT_EQ(vertices.size(), 24u);
    // Left texel columns of the glyphs 1, 2, 3 and 4 in that order, as a fraction of a texture 512
    // wide.
    const float expectedLeft[4] = {1 / 512.0f * 37, 1 / 512.0f * 65, 1 / 512.0f * 99, 1 / 512.0f * 133};
    for (int quad = 0; quad < 4; ++quad) {
        const BillboardVertex& topLeft = vertices[6 * quad];
        EXPECT_FLOAT_EQ(topLeft.x, -20.0f + 10.0f * quad);
        EXPECT_FLOAT_EQ(topLeft.y, 5.0f);
        EXPECT_FLOAT_EQ(topLeft.u, expectedLeft[quad]);
        EXPECT_FLOAT_EQ(topLeft.v, 149.0f / 512.0f);
        EXPECT_FLOAT_EQ(vertices[6 * quad + 5].v, 189.0f / 512.0f);
    }
    // A fixed image once, whatever the digits; a digit outside 0 to 9 an empty glyph; an unknown
    // kind nothing.
    number.kind = 4;
    const auto fixed = CTextureNumberRenderer::BuildVertices(number, Platform::MatrixIdentity());
    ASSERT_EQ(fixed.size(), 6u);
    EXPECT_FLOAT_EQ(fixed[0].u, 349.0f / 512.0f);
    EXPECT_FLOAT_EQ(fixed[5].u, 481.0f / 512.0f);
    EXPECT_FLOAT_EQ(fixed[0].v, 137.0f / 512.0f);
    number.kind = 5;
    // The digit 12 has no glyph, yet it still yields a quad whose texture coordinates are 0. The
    // widths are emptied as well, so a digit without a width must not cause a read past the end.
    number.digits = {12};
    number.digitWidths.clear();
    const auto empty = CTextureNumberRenderer::BuildVertices(number, Platform::MatrixIdentity());
    ASSERT_EQ(empty.size(), 6u);
    EXPECT_FLOAT_EQ(empty[0].u + empty[0].v + empty[5].u + empty[5].v, 0.0f);
    number.kind = 10;
    EXPECT_TRUE(CTextureNumberRenderer::BuildVertices(number, Platform::MatrixIdentity()).empty());
}

TEST(InterfaceShapeTest, AnUprightSpriteKeepsItsWidthLevelAndItsHeightUprightWhateverItsAngle)
{
    CameraState camera;
    SCameraBlock block;
    // The eye is above the sprite and looks down at it, so a quad turned fully to the camera would
    // lean. That makes the level and upright checks below meaningful.
    block.eye = {0.0f, 5.0f, -10.0f};
    block.lookAt = {0.0f, 0.0f, 0.0f};
    block.up = {0.0f, 1.0f, 0.0f};
    block.fieldOfView = 1.0f;
    block.nearPlane = 1.0f;
    block.farPlane = 100.0f;
    camera.SetCamera(block, 1.0f);
    SSpriteInstance sprite;
    sprite.x = 3.0f;
    sprite.width = 4.0f;
    sprite.height = 2.0f;
    // A roll of 0.7 would tilt the width if it were applied. The facing is left at its default,
    // which is the upright one.
    sprite.angle = 0.7f;
    SpriteCorners corners;
    ASSERT_TRUE(CSpriteRenderer::Corners(sprite, camera, corners));
    // Corner 0 to 3 is the width, level; corner 0 to 1 the height, upright.
    EXPECT_FLOAT_EQ(corners[0].y, corners[3].y);
    EXPECT_NEAR(Platform::Vec3Length(corners[3] - corners[0]), 4.0f, 1e-4);
    EXPECT_FLOAT_EQ(corners[1].x, corners[0].x);
    EXPECT_FLOAT_EQ(corners[1].z, corners[0].z);
    EXPECT_FLOAT_EQ(corners[1].y - corners[0].y, 2.0f);
    // An unknown facing makes Corners return false, and the caller must then not draw the corners.
    sprite.facing = 7;
    EXPECT_FALSE(CSpriteRenderer::Corners(sprite, camera, corners));
}

TEST(InterfaceShapeTest, SpritesOfOtherKindsAreWidenedToTheirWidthAndMatrixSpritesShowBothFaces)
{
    SpriteCorners corners = FacingCorners({0.0f, 0.0f, 1.0f}, TurnOf(1.0f, 0.0f));
    // The two factors scale corners that lie one unit from the centre, so 3 gives -3 to 3, a full
    // span of 6.
    WidenCorners(corners, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(corners[0].x, -3.0f);
    EXPECT_FLOAT_EQ(corners[3].x, 3.0f);
    EXPECT_FLOAT_EQ(corners[1].y, 1.0f);

    SpriteBatch batch;
    batch.AppendQuad(corners, 0xFFFFFFFFu, false);
    batch.AppendQuad(corners, 0xFFFFFFFFu, true);
    // The second quad's indices start at 4 because they are offset by the vertices already in the
    // batch. Its last six are 4, 5, 6, 4, 6, 7 read backwards, which reverses the winding and
    // shows the back without adding vertices.
    EXPECT_THAT(batch.indices, ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 7, 6, 4, 6, 5, 4));
    EXPECT_FLOAT_EQ(batch.vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(batch.vertices[2].u, 1.0f);
}

TEST(InterfaceShapeTest, TheItemLightTurnsAtMostOncePerHundredMillisecondsOfServerTime)
{
    ItemMeshDrawer drawer;
    const Platform::Quaternion start = drawer.GetOrientation();
    // Exactly 100 is not enough; the step needs more than 100 since the last one, so 101 is the
    // first time that turns the light.
    drawer.StepLight(100);
    EXPECT_EQ(drawer.GetOrientation(), start);
    drawer.StepLight(101);
    const Platform::Quaternion once = drawer.GetOrientation();
    EXPECT_NE(once, start);
    EXPECT_EQ(drawer.GetLastStep(), 101u);
    // These calls lie 1 to 100 after the step at 101. None may turn the light or move the time of
    // the last step, or the step at 202 would come late.
    for (std::uint32_t time = 102; time <= 201; ++time)
        drawer.StepLight(time);
    EXPECT_EQ(drawer.GetOrientation(), once);
    drawer.StepLight(202);
    // Two steps: x then z, each (pi / 2) x 0.05 radians.
    const Platform::Quaternion x = Platform::QuaternionRotationAxis({1, 0, 0}, ItemMeshDrawer::kStepAngle);
    const Platform::Quaternion z = Platform::QuaternionRotationAxis({0, 0, 1}, ItemMeshDrawer::kStepAngle);
    // The product starts without the initial orientation, so it relies on that being the identity.
    // The order matters since quaternion products do not commute.
    const Platform::Quaternion twice = x * z * x * z;
    EXPECT_NEAR(drawer.GetOrientation().x, twice.x, 1e-5);
    EXPECT_NEAR(drawer.GetOrientation().w, twice.w, 1e-5);
    EXPECT_NEAR(ItemMeshDrawer::kStepAngle, 0.0785398f, 1e-6);
}

TEST(InterfaceShapeTest, ThePoolKeepsAtMostOneHundredAndOneIdleBatches)
{
    SpriteBatchPool pool;
    std::vector<std::unique_ptr<SpriteBatch>> taken;
    // Four more than the pool may hold, so giving them back has to discard some.
    for (int i = 0; i < 105; ++i)
        taken.push_back(pool.Take());
    EXPECT_GE(taken.front()->vertices.capacity(), 128u);
    // Leftover vertices mark this batch, so the last check can tell whether a reused batch comes
    // back empty.
    taken.front()->vertices.resize(3);
    // The pointer serves to recognise the batch later, as ownership moves into the pool below.
    // This batch is returned first and is therefore among the 101 kept.
    SpriteBatch* first = taken.front().get();
    for (auto& batch : taken)
        pool.Give(std::move(batch));
    EXPECT_EQ(pool.GetIdleCount(), 101u);
    std::unique_ptr<SpriteBatch> again;
    // The order in which the pool hands batches out is left open, so the search may go through the
    // 101 idle ones. Going further would have the pool make new ones.
    for (int i = 0; i < 101; ++i) {
        again = pool.Take();
        if (again.get() == first)
            break;
    }
    ASSERT_EQ(again.get(), first);
    EXPECT_TRUE(again->vertices.empty());
}

} // namespace InterfaceShapeTesting
