// The map editor's height brushes, vertex and selection drags, noise, the selection highlight, the
// one-step undo and the input that drives them.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "maptool_fixture.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/system/math/math_util.h"

namespace {

// Windows virtual-key codes for Key and KeyUp. A modifier counts as held from its key-down to its
// key-up, so a test has to send KeyUp before steps meant to run without it.
constexpr std::uint32_t kCtrlKey = 17;
constexpr std::uint32_t kShiftKey = 16;
constexpr std::uint32_t kAltKey = 18;
constexpr std::uint32_t kZKey = 90;

// Starts each test on a blank 32 x 32 map with its heights at 0, so the cell (col, row) has the
// index col + row * 32. Some tests call the brush or the highlight directly to check the
// arithmetic; others send Menu, Edit, Mouse and Drag messages and so check the path from input to
// heights, undo records and posted messages.
class MaptoolEditTest : public MaptoolTest {
protected:
    void SetUp() override
    {
        // The base makes the editor that Create sends its message to, so it has to run first. A
        // failed ASSERT here keeps the test body from running without a map.
        MaptoolTest::SetUp();
        ASSERT_TRUE(Create("edit.map", 32, 32));
    }
    CMaptoolEditHeight& EditHeight() { return maptool->GetEditHeight(); }
    // Writes the brush fields directly, past the edit controls, and centres the brush on (10, 10).
    // m_bAdditive stays as it was.
    void SetBrush(std::int32_t inner, std::int32_t falloff, float strength)
    {
        EditHeight().m_nInnerRadius = inner;
        EditHeight().m_nFalloff = falloff;
        EditHeight().m_fStrength = strength;
        EditHeight().m_nCenterX = 10;
        EditHeight().m_nCenterY = 10;
    }
    // A snapshot row by row, with the vertex (col, row) at col + row * 32. Comparing two snapshots
    // is exact, so a single changed vertex is noticed.
    std::vector<float> Heights()
    {
        std::vector<float> heights;
        for (std::int32_t row = 0; row < 32; ++row) {
            for (std::int32_t col = 0; col < 32; ++col)
                heights.push_back(Height(col, row));
        }
        return heights;
    }
    // The cells of the last highlight message.
    std::vector<std::uint32_t> LastHighlight() const
    {
        // An empty result means that nothing was posted or that the last message had no cells, so
        // a test of clearing needs a filled message before it.
        const auto posted = kernel.PostedOf<CMapHighlightNodeMsg>();
        return posted.empty() ? std::vector<std::uint32_t>{} : posted.back()->m_Cells;
    }
};

TEST_F(MaptoolEditTest, FalloffZeroIsAFlatDisc)
{
    SetBrush(3, 0, 2.0f);
    EditHeight().Brush(CMaptoolEditHeight::kRaiseCosine);
    const struct {
        std::int32_t col, row;
        float height;
    } cases[] = {{10, 10, 2.0f}, {12, 10, 2.0f}, {10, 8, 2.0f}, {12, 12, 2.0f}, {13, 10, 0.0f}, {12, 8, 2.0f}};
    // (12, 12) and (12, 8) lie about 2.83 from the centre and get the full strength; (13, 10) lies
    // exactly 3 away and stays 0, so the radius itself is outside the disc.
    for (const auto& c : cases)
        EXPECT_EQ(Height(c.col, c.row), c.height) << c.col << "," << c.row;
}

TEST_F(MaptoolEditTest, BrushValuesClampAlsoWhenAdding)
{
    SetBrush(1, 0, 150.0f);
    EditHeight().Brush(CMaptoolEditHeight::kRaiseCosine);
    EXPECT_EQ(Height(10, 10), 100.0f);
    EditHeight().m_fStrength = 50.0f;
    // Without adding, the brush sets the height instead of subtracting from it: 100 - 50 would
    // leave 50.
    EditHeight().Brush(CMaptoolEditHeight::kLower);
    EXPECT_EQ(Height(10, 10), -40.0f) << "-50 written as -40";
    EXPECT_EQ(Height(20, 20), 0.0f);
    EditHeight().m_nCenterX = 20;
    EditHeight().m_nCenterY = 20;
    EditHeight().Brush(CMaptoolEditHeight::kLower);
    EXPECT_EQ(Height(20, 20), -40.0f);
    // Additive: 90 + 20 and -30 - 50.
    EditHeight().m_bAdditive = true;
    // The limits apply to the sum, not to the strength: 110 is held at 100 and, further down, -80
    // at -40.
    SetHeight(20, 20, 90.0f);
    EditHeight().m_fStrength = 20.0f;
    EditHeight().Brush(CMaptoolEditHeight::kRaiseSine);
    EXPECT_EQ(Height(20, 20), 100.0f);
    SetHeight(20, 20, -30.0f);
    EditHeight().m_fStrength = 50.0f;
    EditHeight().Brush(CMaptoolEditHeight::kLower);
    EXPECT_EQ(Height(20, 20), -40.0f);
}

TEST_F(MaptoolEditTest, RaiseWithoutCtrlNeverLowersAndPlateauCuts)
{
    SetBrush(2, 3, 1.0f);
    SetHeight(10, 10, 5.0f);
    // A raise that does not add keeps the higher of the old height and the brush's value: 5
    // against 1 stays 5. The vertex (13, 10) is 3 away, past the inner radius of 2, and gets only
    // a part of the strength.
    EditHeight().Brush(CMaptoolEditHeight::kRaiseCosine);
    EXPECT_EQ(Height(10, 10), 5.0f);
    EXPECT_EQ(Height(11, 10), 1.0f);
    EXPECT_GT(Height(13, 10), 0.0f);
    EXPECT_LT(Height(13, 10), 1.0f);

    // Plateau 2: inside the inner radius exactly 2, the ring cut down to 2.
    SetHeight(10, 10, 5.0f);
    // One vertex starts below the plateau and one above it, so the inner disc is seen both filling
    // up and cutting down.
    SetHeight(11, 10, -3.0f);
    SetHeight(13, 10, 6.0f);
    EditHeight().m_fStrength = 2.0f;
    EditHeight().Brush(CMaptoolEditHeight::kPlateau);
    EXPECT_EQ(Height(10, 10), 2.0f);
    EXPECT_EQ(Height(11, 10), 2.0f);
    EXPECT_EQ(Height(13, 10), 2.0f);
}

TEST_F(MaptoolEditTest, VertexDragMovesTheAnchorBelowTheSlopeLimitAndSpreads)
{
    Menu(9);
    Mouse(7, 100, 200, 5.2f, 5.6f);  // the cursor comes in: the last position
    Mouse(1, 100, 200, 5.2f, 5.6f);  // vertex (5, 6)
    // The world point (40, 40) is off the map on purpose: the press fixed the anchor, and the drag
    // takes only the screen's vertical movement. Screen y grows downwards, so 200 to 100 is
    // upwards.
    Drag(PressRecord::kLeft, 100, 100, 40.0f, 40.0f);
    EXPECT_FLOAT_EQ(Height(5, 6), 0.49f) << "100 pixels up: the slope limit less 0.01";
    EXPECT_EQ(Height(5, 5), 0.0f);
    // Each step is limited by itself, so a second 100 pixels add another 0.49.
    Drag(PressRecord::kLeft, 100, 0, 40.0f, 40.0f);
    EXPECT_FLOAT_EQ(Height(5, 6), 0.98f);
    // The ring around it follows once the slope is too steep; the next ring is left.
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{5, 5}, {4, 5}, {6, 5}, {4, 6}, {6, 6}, {5, 7}})
        EXPECT_FLOAT_EQ(Height(col, row), 0.49f) << col << "," << row;
    // Two vertices away the difference to the ring is 0.49, still under the limit of 0.5, so the
    // spreading ends there.
    EXPECT_EQ(Height(3, 6), 0.0f);
    EXPECT_EQ(Height(5, 4), 0.0f);
    Drag(PressRecord::kLeft, 100, 0, 40.0f, 40.0f, true);

    // With Shift only the anchor moves.
    Key(kShiftKey);
    // The last drag ended at y = 0. Coming in again sets the last position to 200, so the next
    // step measures 100 pixels upwards.
    Mouse(7, 100, 200, 20.0f, 20.0f);
    Mouse(1, 100, 200, 20.0f, 20.0f);
    Drag(PressRecord::kLeft, 100, 100, 0.0f, 0.0f);
    Drag(PressRecord::kLeft, 100, 0, 0.0f, 0.0f);
    // 300 pixels down are held to one step as well: 0.49 + 0.49 - 0.49 leaves 0.49.
    Drag(PressRecord::kLeft, 100, 300, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Height(20, 20), 0.49f);
    EXPECT_EQ(Height(20, 19), 0.0f);
    EXPECT_EQ(Height(21, 20), 0.0f);
    KeyUp(kShiftKey);
    EXPECT_FALSE(EditHeight().m_bNoSmoothing);
}

TEST_F(MaptoolEditTest, RectSelectBuildsTheRectangleAndIgnoresTheSameCell)
{
    CMaptoolHighlight& highlight = maptool->GetHighlight();
    highlight.RectSelect(5);
    EXPECT_EQ(LastHighlight(), (std::vector<std::uint32_t>{5}));
    // The first call anchored the cell (5, 0); this one is (7, 2), index 71. The selection becomes
    // columns 5 to 7 of rows 0 to 2, listed row by row.
    highlight.RectSelect(2 * 32 + 7);
    const std::vector<std::uint32_t> rectangle{5, 6, 7, 37, 38, 39, 69, 70, 71};
    EXPECT_EQ(LastHighlight(), rectangle);
    EXPECT_EQ(highlight.GetCells(), std::vector<std::int32_t>(rectangle.begin(), rectangle.end()));
    const std::size_t posts = kernel.PostedOf<CMapHighlightNodeMsg>().size();
    highlight.RectSelect(71);
    EXPECT_EQ(kernel.PostedOf<CMapHighlightNodeMsg>().size(), posts);

    // A square at the last column stops there.
    highlight.Clear();
    EXPECT_TRUE(LastHighlight().empty());
    // Size 2 takes the cell and two more towards higher columns and rows. Columns 32 and 33 do not
    // exist, and without the clipping their indices would land at the start of the following rows.
    highlight.AddSquare(31.5f, 3.2f, 2);
    EXPECT_EQ(highlight.GetCells(), (std::vector<std::int32_t>{3 * 32 + 31, 4 * 32 + 31, 5 * 32 + 31}));
    highlight.RemoveCell(31.0f, 4.0f);
    EXPECT_EQ(highlight.GetCells(), (std::vector<std::int32_t>{3 * 32 + 31, 5 * 32 + 31}));
}

TEST_F(MaptoolEditTest, HighlightKeepsCellIndicesAbove65535)
{
    // On a 256 x 512 map the cells from row 256 on have indices past 16 bits.
    constexpr std::int32_t W = 256;
    ASSERT_TRUE(Create("wide.map", W, 512));
    ASSERT_EQ(maptool->GetResMessenger().GetHeight(), 512);
    // 10 + 300 * 256 is 76810. Cut to 16 bits it would be 11274, which is the cell (10, 44).
    constexpr std::int32_t kFar = 10 + 300 * W;
    Menu(31);
    EXPECT_TRUE(Mouse(1, 0, 0, 10.5f, 300.5f));
    EXPECT_EQ(maptool->GetHighlight().GetCells(), (std::vector<std::int32_t>{kFar}));
    EXPECT_EQ(LastHighlight(), (std::vector<std::uint32_t>{kFar}));
    // With this value at 1 a press takes 2 x 2 cells, here ending exactly at the last column and
    // row.
    Edit(13, "1");
    EXPECT_TRUE(Mouse(1, 0, 0, 254.2f, 510.9f));
    EXPECT_EQ(LastHighlight(),
              (std::vector<std::uint32_t>{kFar, 254 + 510 * W, 255 + 510 * W, 254 + 511 * W, 255 + 511 * W}));
    // The right button takes cells out of the highlight that the left button added.
    Mouse(3, 0, 0, 10.5f, 300.5f);
    Drag(PressRecord::kRight, 0, 0, 10.5f, 300.5f, true);
    EXPECT_FALSE(maptool->GetHighlight().Contains(kFar));

    // A rectangle selection far down the map.
    Menu(15);
    Mouse(1, 50, 50, 7.5f, 480.5f);
    Drag(PressRecord::kLeft, 50, 60, 8.5f, 481.5f);
    EXPECT_EQ(LastHighlight(), (std::vector<std::uint32_t>{7 + 480 * W, 8 + 480 * W, 7 + 481 * W, 8 + 481 * W}));
}

TEST_F(MaptoolEditTest, SelectionModeDragsTheSelectedRectangle)
{
    Menu(15);
    Mouse(1, 50, 50, 2.5f, 2.5f);  // anchors cell (2, 2)
    Drag(PressRecord::kLeft, 50, 60, 3.5f, 3.5f);
    EXPECT_EQ(maptool->GetHighlight().GetCells(), (std::vector<std::int32_t>{66, 67, 98, 99}));
    Drag(PressRecord::kLeft, 50, 60, 3.5f, 3.5f, true);
    // Pressing inside the selection then drags its vertices (2, 2) to (4, 4) up.
    Mouse(1, 50, 60, 2.5f, 3.5f);
    // 20 pixels up give 0.2, or 0.01 a pixel. The two by two selected cells have three by three
    // corner vertices, hence the far corner (4, 4); its neighbour (5, 4) stays because a slope of
    // 0.2 is under the limit.
    Drag(PressRecord::kLeft, 50, 40, 2.5f, 3.5f);
    EXPECT_FLOAT_EQ(Height(2, 2), 0.2f);
    EXPECT_FLOAT_EQ(Height(4, 4), 0.2f);
    EXPECT_EQ(Height(5, 4), 0.0f);
    EXPECT_EQ(maptool->GetUndo().GetKind(), 15);
}

TEST_F(MaptoolEditTest, NoiseDrawsFromTheProgramsGeneratorAndMenuCommandsKeepOrClearTheHighlight)
{
    Menu(15);
    maptool->GetHighlight().RectSelect(2 * 32 + 2);
    Key(kShiftKey);  // the noise does not spread
    // The same seed is set again before the check, so the loop below replays the numbers the noise
    // drew.
    Math::SeedRandom(7);
    Menu(17);
    EXPECT_EQ(maptool->GetHighlight().GetCells().size(), 1u) << "command 17 keeps the selection";
    EXPECT_EQ(maptool->GetUndo().GetKind(), 17);
    Math::SeedRandom(7);
    // The order is part of the check: rows outside, columns inside, and two draws for each vertex,
    // first the size and then the sign. Another order would pair the numbers with the wrong
    // vertices.
    for (std::int32_t row = 2; row <= 3; ++row) {
        for (std::int32_t col = 2; col <= 3; ++col) {
            // A draw of 32767 gives 0.4; an odd second draw turns it into -0.4.
            float change = static_cast<float>(Math::Random()) * 0.4f / 32767.0f;
            if (Math::Random() % 2 != 0)
                change = -change;
            EXPECT_FLOAT_EQ(Height(col, row), change) << col << "," << row;
        }
    }
    Menu(18);
    EXPECT_EQ(Height(2, 2), 0.0f);
    EXPECT_EQ(Height(3, 3), 0.0f);
    Menu(13);
    EXPECT_TRUE(maptool->GetHighlight().GetCells().empty());
    EXPECT_EQ(maptool->GetMode(), 13u);
}

TEST_F(MaptoolEditTest, CtrlZSwapsTheStrokeBackAndForth)
{
    Menu(11);
    Edit(7, "1.5");
    Edit(9, "2");
    Edit(8, "2");
    Mouse(1, 0, 0, 8.0f, 8.0f);
    // The steps from 8.0 to 8.8 round to the vertices 8, 8, 8, 9 and 9, so the brush passes the
    // same vertices repeatedly. Undo has to hold the height from before the stroke, not the one
    // from before the latest step.
    for (int step = 0; step < 5; ++step)
        Drag(PressRecord::kLeft, step, step, 8.0f + 0.2f * static_cast<float>(step), 8.0f);
    Drag(PressRecord::kLeft, 9, 9, 12.0f, 8.0f);
    const std::vector<float> stroke = Heights();
    EXPECT_EQ(Height(8, 8), 1.5f);
    EXPECT_EQ(maptool->GetUndo().GetKind(), 11);

    EXPECT_TRUE(Key(kZKey)) << "Z alone is taken";
    EXPECT_EQ(Heights(), stroke);
    // Ctrl stays down from here to the KeyUp below, so each Z in between is a Ctrl+Z.
    Key(kCtrlKey);
    EXPECT_TRUE(Key(kZKey));
    EXPECT_EQ(Heights(), std::vector<float>(32 * 32, 0.0f)) << "every vertex back to its value before the stroke";
    Key(kZKey);
    EXPECT_EQ(Heights(), stroke);

    // Water and keep-out strokes restore nothing.
    for (const std::int32_t kind : {21, 22}) {
        // Changing the kind leaves the records of the height stroke in place, so the check shows
        // that the kind alone stops them from being restored.
        maptool->GetUndo().SetKind(kind);
        Key(kZKey);
        EXPECT_EQ(Heights(), stroke) << kind;
    }
    // A new stroke forgets the old one.
    KeyUp(kCtrlKey);
    // The target is not the terrain, so nothing is painted, yet the press still empties the
    // records.
    Mouse(1, 0, 0, 30.0f, 30.0f, 0xFFFFFFFFu);
    EXPECT_TRUE(maptool->GetUndo().GetRecords().empty());
}

TEST_F(MaptoolEditTest, CtrlThrottlesTheBrushTo600Milliseconds)
{
    Menu(12);
    Edit(7, "0.5");
    Edit(9, "1");
    Edit(8, "0");
    Key(kCtrlKey);  // adds to the height: every application shows
    clock.Set(1000);
    Mouse(1, 0, 0, 10.0f, 10.0f);
    clock.Set(1300);
    // Only 300 ms after the press, so this step is skipped; the step at 1600 is exactly 600 ms
    // after it and applies.
    Drag(PressRecord::kLeft, 0, 0, 10.0f, 10.0f);
    EXPECT_EQ(Height(10, 10), 0.5f);
    clock.Set(1600);
    Drag(PressRecord::kLeft, 0, 0, 10.0f, 10.0f);
    EXPECT_EQ(Height(10, 10), 1.0f);
    // The clock's wrap is one more difference.
    clock.Set(0xFFFFFF00u);
    Drag(PressRecord::kLeft, 0, 0, 10.0f, 10.0f);
    // Unsigned subtraction across the wrap gives 0x200, or 512 ms, so this step is skipped. The
    // step at 0xFFFFFF00 made the 1.0 into 1.5.
    clock.Set(0x100u);
    Drag(PressRecord::kLeft, 0, 0, 10.0f, 10.0f);
    EXPECT_EQ(Height(10, 10), 1.5f);
    // Without Ctrl every drag step applies.
    KeyUp(kCtrlKey);
    // The clock does not move between these two steps, and both still apply.
    Drag(PressRecord::kLeft, 0, 0, 20.0f, 20.0f);
    Drag(PressRecord::kLeft, 0, 0, 25.0f, 25.0f);
    EXPECT_EQ(Height(20, 20), 0.5f);
    EXPECT_EQ(Height(25, 25), 0.5f);
}

TEST_F(MaptoolEditTest, ObjectModesAndTheCamera)
{
    Menu(24);
    Key(kCtrlKey);
    Key(kAltKey);
    EXPECT_TRUE(Drag(PressRecord::kLeft, 5, 5, 1.0f, 1.0f));
    EXPECT_EQ(maptool->GetToolObjects().m_nLastOperation, 5) << "Ctrl wins over Alt";
    KeyUp(kCtrlKey);
    Drag(PressRecord::kLeft, 6, 6, 1.0f, 1.0f);
    EXPECT_EQ(maptool->GetToolObjects().m_nLastOperation, 6);
    KeyUp(kAltKey);
    Drag(PressRecord::kLeft, 7, 7, 1.0f, 1.0f);
    EXPECT_EQ(maptool->GetToolObjects().m_nLastOperation, 4);
    EXPECT_EQ(maptool->GetToolObjects().m_nCurrentX, 7);
    EXPECT_EQ(maptool->GetToolObjects().m_nLastX, 6);

    // A middle drag over the sky moves nothing while the geometry shows.
    environment.camera.log.clear();
    Mouse(5, 10, 10, 0.0f, 0.0f, 0xFFFFFFFFu);
    // Although not taken, the step moves the last position on to (20, 10), where the first logged
    // slide starts.
    EXPECT_FALSE(Drag(PressRecord::kMiddle, 20, 10, 0.0f, 0.0f));
    EXPECT_TRUE(environment.camera.log.empty());
    Menu(45);
    EXPECT_FALSE(maptool->IsGeometryVisible());
    EXPECT_TRUE(Drag(PressRecord::kMiddle, 30, 10, 0.0f, 0.0f));
    // Ctrl travels in the mouse record here, not through Key, and turns the slide into BeginSlide.
    EXPECT_TRUE(Drag(PressRecord::kMiddle, 40, 10, 0.0f, 0.0f, false, MouseRecord::kCtrl));
    EXPECT_EQ(environment.camera.log, (std::vector<std::string>{"Slide 20 10 30 10", "BeginSlide 30 10 40 10"}));

    CMouseWheelMsg wheel(240, MouseRecord{});
    EXPECT_TRUE(Offer(wheel));
    // The wheel counts -0.001 a unit, so 240 gives -0.24; the key then takes another 4 off.
    EXPECT_FLOAT_EQ(environment.camera.zoom, -0.24f);
    EXPECT_TRUE(Key(107));
    EXPECT_FLOAT_EQ(environment.camera.zoom, -4.24f);
}

TEST_F(MaptoolEditTest, MenuAndEditValues)
{
    ASSERT_TRUE(maptool->GetToolPlayer().Exists());
    Menu(6);
    Menu(32);
    EXPECT_TRUE(maptool->GetToolPlayer().Exists());
    Menu(20);
    EXPECT_FALSE(maptool->GetToolPlayer().Exists()) << "commands 9 to 31 remove the test character";
    EXPECT_EQ(maptool->GetMode(), 20u);
    Menu(39);
    EXPECT_EQ(maptool->GetMode(), 20u);

    Menu(37);
    EXPECT_TRUE(maptool->IsGridVisible());
    Menu(44);
    EXPECT_FALSE(maptool->AreObjectsVisible());
    ASSERT_EQ(kernel.PostedOf<CDollGroupVisibleMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CDollGroupVisibleMsg>()[0]->m_byVisible, 0);

    const struct {
        std::int32_t kind;
        const char* text;
        std::int32_t expected;
    } sizes[] = {{14, "4", 4}, {14, "11", 4}, {14, "-1", 4}, {14, "0", 0}};
    // The order of the rows matters: 11 and -1 are refused and leave the 4 from the first row,
    // while 0 is accepted.
    for (const auto& size : sizes) {
        Edit(size.kind, size.text);
        EXPECT_EQ(maptool->GetEditWater().m_nBrushSize, size.expected) << size.text;
    }
    EXPECT_EQ(maptool->GetEditColor().m_nBlend, 100) << "the blend starts at 100";
    Edit(2, "101");
    EXPECT_EQ(maptool->GetEditColor().m_nBlend, 100);
    Edit(2, "0");
    EXPECT_EQ(maptool->GetEditColor().m_nBlend, 0);
    Edit(15, "-100.5");
    EXPECT_EQ(maptool->GetEditWater().m_fHeight, 0.0f);
    // One control feeds both the height brush's inner radius and the tile brush's size.
    Edit(9, "3");
    EXPECT_EQ(EditHeight().m_nInnerRadius, 3);
    EXPECT_EQ(maptool->GetEditTile().m_nBrushSize, 3);
    Edit(16, "7");
    EXPECT_EQ(maptool->GetAttribute()->m_nBrushSize, 7);

    // A brush reaching past every edge, and a far-off point, only touch the map.
    Edit(9, "2000000000");
    Edit(8, "2000000000");
    EditHeight().m_nCenterX = 5;
    EditHeight().m_nCenterY = 5;
    EditHeight().m_fStrength = 0.5f;
    EditHeight().Brush(CMaptoolEditHeight::kRaiseCosine);
    EXPECT_EQ(Height(31, 31), 0.5f);
    // Converting infinity or NaN straight to an integer is undefined in C++. VertexOf gives a
    // number far past this map's 32 columns for the one and 0 for the other.
    EXPECT_EQ(CMaptoolEditHeight::VertexOf(std::numeric_limits<float>::infinity()), 16777217);
    EXPECT_EQ(CMaptoolEditHeight::VertexOf(std::numeric_limits<float>::quiet_NaN()), 0);

    // E and S switch the first display flag.
    DisplayFlags& flags = kernel.GetPropertyManager()->GetDisplayFlags();
    Key(69);
    EXPECT_EQ(flags.effectName, 1);
    // S replaces the 1 that E set; a second S sets the flag back to 0.
    Key(83);
    EXPECT_EQ(flags.effectName, 2);
    Key(83);
    EXPECT_EQ(flags.effectName, 0);
}

TEST_F(MaptoolEditTest, StampSetsTheCellCornersWithTheStrength)
{
    Menu(16);
    Edit(7, "2");
    Mouse(1, 0, 0, 4.5f, 6.5f);
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{4, 6}, {5, 6}, {4, 7}, {5, 7}})
        EXPECT_EQ(Height(col, row), 2.0f) << col << "," << row;
    EXPECT_EQ(Height(3, 6), 0.0f);
    EXPECT_EQ(maptool->GetUndo().GetKind(), 10);
    // The corners span columns 4 to 5 and rows 6 to 7; one more vertex on each side makes 4 x 4.
    // Unchanged vertices such as (3, 6) are recorded too.
    EXPECT_EQ(maptool->GetUndo().GetRecords().size(), 16u) << "the cell grown by one vertex";
}

} // namespace
