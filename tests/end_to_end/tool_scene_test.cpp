// What the developer tools draw, end to end: the program's own main loop on the SDL back end over a
// copy of the installed root, the player opening each tool from the start menu and reading the
// screenshots the program captures. The map editor opens the workshop and draws its terrain, paths,
// objects and kept-out cells; a tile paint, a height drag, their undo and redo and a keep-out edit
// each change the picture where they were made and nowhere else; the palette's mark moves to the
// tile chosen, which shows through it; the map saved and opened again shows as it was; the grid
// (its lines whole) and the water show when their toggles are pressed. The character viewer
// lights its stage and draws the armour chosen with its texture pack on the skeleton chosen, with
// no start menu behind it: the walk chosen plays on, the stand chosen after it stays still.

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "load_through.h"
#include "module/driverkernel/data/map.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/toolmodel/charviewer.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/toolobject/toolobject.h"
#include "module/system/util/util.h"
#include "platform/input.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "tool_player.h"

namespace {
namespace Scene {

namespace fs = std::filesystem;
using EndToEnd::Area;
using EndToEnd::Picture;

// Ground points of the workshop as the map editor's first view shows it (the description's camera
// over the middle of the map), clear of the tool windows: a point of the dirt path, the start and
// end of an upward drag on open ground, and a free cell away from the objects.
constexpr int kPathPoint[2] = {250, 332};
constexpr int kDragFrom[2] = {820, 700};
constexpr int kDragTo[2] = {820, 580};
constexpr int kKeepOutPoint[2] = {440, 520};
// A stroke of the tile brush across open ground in front of the objects, from its start to its end.
constexpr int kStroke[2][2] = {{560, 620}, {860, 640}};
// The map editor's tools.
constexpr std::uint32_t kTileMode = 19;
constexpr std::uint32_t kVertexMode = 9;
constexpr std::uint32_t kKeepOutMode = 22;
// The ground layer the tile brush paints with at first.
constexpr std::uint32_t kFirstLayer = 0;
// The picture around a point where an edit was made, and the picture below the tool bars.
constexpr int kReach = 32;
// The terrain below the tool windows, and a part of it that no edit reaches.
constexpr Area kTerrain{0, 400, 1023, 767};
constexpr Area kUntouched{520, 400, 700, 560};
// How far two captures may lie apart and still show the same (the JPEG's noise), and how far apart
// they lie at least where something changed (the mean over every channel of the area).
constexpr double kSame = 1.0;
constexpr double kChanged = 3.0;

Area Around(const int (&point)[2]) { return {point[0] - kReach, point[1] - kReach, point[0] + kReach, point[1] + kReach}; }

// How much the picture's brightness varies over the area: the mean distance of each texel's
// brightness (the mean of its channels) from the area's mean; near 0 where a flat colour covers it.
double Spread(const Picture& picture, const Area& area)
{
    std::vector<double> brightness;
    for (std::int32_t y = std::max(area.top, 0); y <= area.bottom && static_cast<std::uint32_t>(y) < picture.height; ++y)
        for (std::int32_t x = std::max(area.left, 0); x <= area.right && static_cast<std::uint32_t>(x) < picture.width; ++x) {
            const std::uint32_t texel = picture.texels[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)];
            brightness.push_back(((texel >> 16 & 0xFFu) + (texel >> 8 & 0xFFu) + (texel & 0xFFu)) / 3.0);
        }
    if (brightness.empty())
        return 0.0;
    double mean = 0.0;
    for (const double value : brightness)
        mean += value / static_cast<double>(brightness.size());
    double spread = 0.0;
    for (const double value : brightness)
        spread += std::abs(value - mean) / static_cast<double>(brightness.size());
    return spread;
}
// The share of the area's texels (0 to 1) that the second picture shows darker than the first by
// the step at least (of the mean of the channels).
double DarkenedShare(const Picture& before, const Picture& after, const Area& area, double step)
{
    std::size_t darker = 0, count = 0;
    const auto brightness = [](std::uint32_t texel) { return ((texel >> 16 & 0xFFu) + (texel >> 8 & 0xFFu) + (texel & 0xFFu)) / 3.0; };
    for (std::int32_t y = std::max(area.top, 0); y <= area.bottom && static_cast<std::uint32_t>(y) < before.height; ++y)
        for (std::int32_t x = std::max(area.left, 0); x <= area.right && static_cast<std::uint32_t>(x) < before.width; ++x, ++count) {
            const std::size_t at = static_cast<std::size_t>(y) * before.width + static_cast<std::size_t>(x);
            if (at < after.texels.size() && brightness(after.texels[at]) <= brightness(before.texels[at]) - step)
                ++darker;
        }
    return count == 0 ? 0.0 : static_cast<double>(darker) / static_cast<double>(count);
}
// The mean colour of the area, each channel over the sum of the three (how the colour leans, apart
// from how brightly it is lit).
std::array<double, 3> Hue(const Picture& picture, const Area& area)
{
    double sums[3] = {};
    for (std::int32_t y = std::max(area.top, 0); y <= area.bottom && static_cast<std::uint32_t>(y) < picture.height; ++y)
        for (std::int32_t x = std::max(area.left, 0); x <= area.right && static_cast<std::uint32_t>(x) < picture.width; ++x) {
            const std::uint32_t texel = picture.texels[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)];
            sums[0] += texel >> 16 & 0xFFu;
            sums[1] += texel >> 8 & 0xFFu;
            sums[2] += texel & 0xFFu;
        }
    const double total = std::max(sums[0] + sums[1] + sums[2], 1.0);
    return {sums[0] / total, sums[1] / total, sums[2] / total};
}
double HueDistance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
// How much darker the grid's lines show than the ground under them, at least; the share of the
// ground they darken where every line shows whole (about one texel in sixteen; half that where the
// ground hides them in part).
constexpr double kLineStep = 24.0;
constexpr double kWholeGrid = 0.045;
// How far inside a palette tile its picture is read, clear of the tile's rim; how much a tile's
// brightness varies at least (its grain).
constexpr int kMarkRim = 4;
constexpr double kGrain = 1.5;

// The frames a change takes to show, and the frames a character takes to load.
constexpr std::uint64_t kSettleFrames = 3;
constexpr std::uint64_t kLoadFrames = 60;
// A while in milliseconds of game time, well inside an animation's one second; the time a new
// character takes to fade in, and more.
constexpr std::uint32_t kWhile = 300;
constexpr std::uint32_t kFadeIn = 2500;

class ToolSceneTest : public EndToEnd::ToolPlayerTest {
protected:
    // Queues the steps that wait until ready holds and the frames more have been presented (the
    // stage draws a change at the next frame, a doll once its meshes have loaded), then capture the
    // screen as the name.
    void ThenShot(const std::string& as, std::function<bool()> ready, std::uint64_t frames = kSettleFrames)
    {
        auto since = std::make_shared<std::uint64_t>(0);
        Then("ready for the picture " + as, std::move(ready), [this, since] { *since = Screen().Frames(); });
        ThenCapture(as, [this, since, frames] { return Screen().Frames() > *since + frames; });
    }
    // Queues the steps that wait, once the steps before are done, until the game time has moved on
    // by the milliseconds and ready holds, then capture the screen as the name.
    void ThenShotLater(const std::string& as, std::function<bool()> ready, std::uint32_t milliseconds = kWhile)
    {
        auto since = std::make_shared<std::uint32_t>(0);
        Then("a while before the picture " + as, [] { return true; }, [since] { *since = Clock::GameTime(); });
        ThenShot(as, [since, milliseconds, ready = std::move(ready)] { return Clock::GameTime() - *since >= milliseconds && ready(); });
    }
    // The captures by their names, each kept beside the test (TALMIRE_SCREENSHOTS) under its name.
    std::map<std::string, Picture> Shots()
    {
        const std::vector<std::string> files = EndToEnd::Screenshots(m_Root + "Data/screenshot");
        const char* keep = std::getenv("TALMIRE_SCREENSHOTS");
        for (std::size_t shot = 0; keep != nullptr && shot < files.size() && shot < captures.size(); ++shot) {
            fs::create_directories(keep);
            fs::copy_file(files[shot], fs::path(keep) / (captures[shot] + ".jpg"), fs::copy_options::overwrite_existing);
        }
        return CapturedPictures(m_Root);
    }
    // The two captures differ where the edit was made, and only there.
    static void ExpectChangedOnlyAround(const Picture& before, const Picture& after, const int (&point)[2], const char* what)
    {
        EXPECT_GT(EndToEnd::Difference(before, after, Around(point)), kChanged) << what << " shows where it was made";
        EXPECT_LT(EndToEnd::Difference(before, after, kUntouched), kSame) << what << " changes nothing far from it";
    }

    // The workshop is open with its placed objects and the number of kept-out cells, and no dialog
    // stands.
    static bool WorkshopOpen(std::size_t keptOut)
    {
        CMaptool* maptool = Maptool();
        const CToolObjectContainer* objects =
            maptool != nullptr ? maptool->GetToolObjects().FindContainer(CToolObjectContainer::kObjects) : nullptr;
        return objects != nullptr && FileDialog() == nullptr && maptool->GetResMessenger().GetMap() != nullptr &&
               maptool->GetAttribute() != nullptr && maptool->GetAttribute()->GetCells().size() == keptOut &&
               objects->GetEntries().size() == std::size(SampleData::kWorkshopObjects);
    }
    static CMaptool* Maptool() { return CMaptool::ms_pInstance; }

};

TEST_F(ToolSceneTest, TheMapEditorDrawsTheWorkshopAndEveryEditAtOnce)
{
    ThenOpen("btn_maptool", "SceneMapTool", "maptoolbar", "btn_open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    constexpr std::size_t kKeptOut = SampleData::kWorkshopKeptOut.Count();
    ThenShot("mapeditor-open", [] { return WorkshopOpen(kKeptOut); });

    // The grid over every cell (which shows the heights) and the pond's water, each by its toggle.
    Then("the grid", [] { return true; }, [this] { ClickOnTool(ToolControl("maptoolbar", "btn_gridon")); });
    Then("the grid shown", [] { return Maptool()->IsGridVisible(); }, [this] { ClickOnTool(ToolControl("maptoolbar", "btn_wateron")); });
    ThenShot("mapeditor", [this] { return !m_pPlayer->Busy(); });

    // The tile brush paints the first ground layer over a vertex of the dirt path.
    Then("the tile tool", [] { return true; }, [this] { ClickOnTool(ToolControl("maptoolbar", "btn_tile")); });
    Then("the tile tool chosen", [] { return Maptool()->GetMode() == kTileMode; },
         [this] { m_pPlayer->Click(kPathPoint[0], kPathPoint[1]); });
    std::int32_t painted[2] = {-1, -1};
    ThenShot("mapeditor-tile", [&painted] {
        const CMaptoolEditTile& tile = Maptool()->GetEditTile();
        painted[0] = tile.m_nCellX;
        painted[1] = tile.m_nCellY;
        return Maptool()->GetResMessenger().GetVertexLayer(painted[0], painted[1]) == kFirstLayer && !Maptool()->GetUndo().GetRecords().empty();
    });
    // A drag begun on the palette's third tile chooses it: the mark moves over it.
    Area tiles[2] = {};  // the first and the third tile of the palette
    Then("the third tile", [] { return true; }, [this, &tiles] {
        for (const auto& [name, area] : {std::pair{"pan_tile01", &tiles[0]}, std::pair{"pan_tile03", &tiles[1]}}) {
            const CUICtrlDrawInfo& at = ToolControl("maptoolbar", name)->GetDrawInfo();
            *area = {at.x + kMarkRim, at.y + kMarkRim, at.x + at.width - 1 - kMarkRim, at.y + at.height - 1 - kMarkRim};
        }
        const int middle[2] = {(tiles[1].left + tiles[1].right) / 2, (tiles[1].top + tiles[1].bottom) / 2};
        m_pPlayer->Drag(middle[0], middle[1], middle[0] + 24, middle[1], 6);
    });
    ThenShot("mapeditor-tilemark", [this] { return Maptool()->GetEditTile().m_nTileIndex == 2 && !m_pPlayer->Busy(); });

    // The vertex tool moves the vertex where the drag begins up or down by the drag.
    std::vector<float> heights;  // every vertex's height before the drag
    const auto heightAt = [](const std::int32_t (&at)[2]) { return Maptool()->GetResMessenger().GetVertexHeight(at[0], at[1]); };
    Then("the vertex tool", [] { return true; }, [this, &heights] {
        const std::int32_t size = Maptool()->GetResMessenger().GetWidth();
        for (std::int32_t row = 0; row < size; ++row)
            for (std::int32_t column = 0; column < size; ++column)
                heights.push_back(Maptool()->GetResMessenger().GetVertexHeight(column, row));
        ClickOnTool(ToolControl("maptoolbar", "btn_height"));
    });
    Then("the vertex tool chosen", [] { return Maptool()->GetMode() == kVertexMode; },
         [this] { m_pPlayer->Drag(kDragFrom[0], kDragFrom[1], kDragTo[0], kDragTo[1], 12); });
    std::int32_t moved[2] = {-1, -1};
    float before = 0.0f, after = 0.0f;
    ThenShot("mapeditor-height", [&] {
        const CMaptoolEditHeight& edit = Maptool()->GetEditHeight();
        const std::int32_t size = Maptool()->GetResMessenger().GetWidth();
        moved[0] = edit.m_nAnchorX;
        moved[1] = edit.m_nAnchorY;
        if (m_pPlayer->Busy() || edit.m_bDragging || moved[0] < 0 || moved[1] < 0 || moved[0] >= size || moved[1] >= size)
            return false;
        before = heights[static_cast<std::size_t>(moved[1] * size + moved[0])];
        after = heightAt(moved);
        return std::abs(after - before) > 0.25f;
    });
    // Ctrl+Z takes the drag back, and again puts it back.
    Then("the undo", [] { return true; }, [this] { m_pPlayer->KeyWith(Platform::VK_CONTROL, 'Z'); });
    ThenShot("mapeditor-undo", [&] { return heightAt(moved) == before; });
    Then("the redo", [] { return true; }, [this] { m_pPlayer->KeyWith(Platform::VK_CONTROL, 'Z'); });
    ThenShot("mapeditor-redo", [&] { return heightAt(moved) == after; });

    // The keep-out tool blocks the cell under a click.
    Then("the keep-out tool", [] { return true; }, [this] { ClickOnTool(ToolControl("maptoolbar", "btn_attr01")); });
    Then("the keep-out tool chosen", [] { return Maptool()->GetMode() == kKeepOutMode; },
         [this] { m_pPlayer->Click(kKeepOutPoint[0], kKeepOutPoint[1]); });
    // The new cell joins the end of the list; the map opened again from its saved file lists the
    // same cells row by row.
    std::vector<std::int32_t> keptOut;
    ThenShot("mapeditor-keepout", [&keptOut] {
        keptOut = Maptool()->GetAttribute()->GetCells();
        return keptOut.size() == kKeptOut + 1;
    });

    // Saved and opened again, the workshop shows as it was.
    Then("the save", [] { return true; }, [this] { ClickOnTool(ToolControl("maptoolbar", "btn_save")); });
    const std::string saved = std::string(SampleData::kWorkshopBaseName) + ".mal File Save Success.";
    Then("the saved map", [this, saved] {
        return std::any_of(boxes.begin(), boxes.end(), [&saved](const std::string& box) { return box.find(saved) != std::string::npos; });
    },
         [this] { ClickOnTool(ToolControl("maptoolbar", "btn_open")); });
    ThenChoose("the map description again", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    ThenShot("mapeditor-reopened", [&keptOut] {
        std::vector<std::int32_t> sorted = keptOut;
        std::sort(sorted.begin(), sorted.end());
        return WorkshopOpen(kKeptOut + 1) && Maptool()->GetAttribute()->GetCells() == sorted;
    });

    ThenLeave("the map editor's pictures", [] { return true; });
    Play();

    std::map<std::string, Picture> shots = Shots();
    for (const char* name : {"mapeditor-open", "mapeditor-tile", "mapeditor-tilemark", "mapeditor-height", "mapeditor-undo", "mapeditor-redo",
                             "mapeditor-keepout", "mapeditor-reopened", "mapeditor"})
        ASSERT_EQ(shots.count(name), 1u) << name;
    // The terrain fills the view below the horizon.
    EXPECT_GT(EndToEnd::LitShare(shots["mapeditor-open"], {0, 400, 1023, 767}, 48), 0.95) << "the terrain below the horizon";
    EXPECT_GT(EndToEnd::Difference(shots["mapeditor-open"], shots["mapeditor"], kTerrain), kChanged) << "the grid and the water";
    EXPECT_GT(DarkenedShare(shots["mapeditor-open"], shots["mapeditor"], kUntouched, kLineStep), kWholeGrid) << "the grid's lines run whole";
    ExpectChangedOnlyAround(shots["mapeditor"], shots["mapeditor-tile"], kPathPoint, "the tile paint");
    // The mark moves from the first tile (chosen at the start) to the third, and the tile under it
    // shows through: its grain stays.
    const Picture& firstMarked = shots["mapeditor-tile"];
    const Picture& thirdMarked = shots["mapeditor-tilemark"];
    EXPECT_GT(EndToEnd::Difference(firstMarked, thirdMarked, tiles[0]), kChanged) << "the mark leaves the first tile";
    EXPECT_GT(EndToEnd::Difference(firstMarked, thirdMarked, tiles[1]), kChanged) << "the mark comes over the third tile";
    for (const auto& [tile, marked, unmarked] : {std::tuple{tiles[0], &firstMarked, &thirdMarked}, std::tuple{tiles[1], &thirdMarked, &firstMarked}}) {
        EXPECT_GT(Spread(*unmarked, tile), kGrain) << "a tile of the palette shows its grain";
        EXPECT_GT(Spread(*marked, tile), Spread(*unmarked, tile) / 2.0) << "a marked tile shows through its mark";
    }
    ExpectChangedOnlyAround(shots["mapeditor-tile"], shots["mapeditor-height"], kDragFrom, "the height drag");
    EXPECT_LT(EndToEnd::Difference(shots["mapeditor-tile"], shots["mapeditor-undo"], Around(kDragFrom)), kSame) << "the undo";
    EXPECT_LT(EndToEnd::Difference(shots["mapeditor-height"], shots["mapeditor-redo"], Around(kDragFrom)), kSame) << "the redo";
    ExpectChangedOnlyAround(shots["mapeditor-redo"], shots["mapeditor-keepout"], kKeepOutPoint, "the keep-out cell");
    // Opened again, the map shows as it did before the save: every edit where it was made, and the
    // grid and the water still shown as their toggles stand.
    // The pond's waves move between the two pictures, the more so the slower the frames come: the
    // terrain is compared beside it and above it.
    constexpr Area kBesideThePond{360, 400, 1023, 767};
    constexpr Area kAboveThePond{0, 400, 359, 470};
    for (const Area& area : {kBesideThePond, kAboveThePond})
        EXPECT_LT(EndToEnd::Difference(shots["mapeditor-keepout"], shots["mapeditor-reopened"], area), kSame) << "the map opened again";

    // The saved map holds the paint and the moved vertex.
    Framework::DriverKernel::Data::Map map;
    ASSERT_TRUE(LoadThrough(map, "", m_Root + "Data/Map/" + SampleData::kWorkshopMapFile));
    const auto& stock = map.GetStock();
    const auto vertex = [&stock](const std::int32_t (&at)[2]) { return static_cast<std::size_t>(at[1]) * (stock.dwWidth + 1) + static_cast<std::size_t>(at[0]); };
    ASSERT_LT(vertex(painted), stock.vecLayer.size());
    EXPECT_EQ(stock.vecLayer[vertex(painted)], kFirstLayer);
    ASSERT_LT(vertex(moved), stock.vecHeight.size());
    EXPECT_EQ(stock.vecHeight[vertex(moved)], after);
}


TEST_F(ToolSceneTest, TheMapEditorPaintsTheTileItsThumbnailShowsAlongTheWholeStroke)
{
    ThenOpen("btn_maptool", "SceneMapTool", "maptoolbar", "btn_open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    constexpr std::size_t kKeptOut = SampleData::kWorkshopKeptOut.Count();
    Then("the workshop", [] { return WorkshopOpen(kKeptOut); }, [this] { ClickOnTool(ToolControl("maptoolbar", "btn_tile")); });
    // The palette with the first tile marked: the fourth tile's thumbnail shows whole.
    Area thumbnails[2] = {};  // the first and the fourth tile of the palette (the first under the mark)
    ThenShot("paint-palette", [&thumbnails] {
        if (Maptool()->GetMode() != kTileMode || ToolControl("maptoolbar", "pan_tile04") == nullptr)
            return false;
        for (const auto& [name, area] : {std::pair{"pan_tile01", &thumbnails[0]}, std::pair{"pan_tile04", &thumbnails[1]}}) {
            const CUICtrlDrawInfo& at = ToolControl("maptoolbar", name)->GetDrawInfo();
            *area = {at.x + kMarkRim, at.y + kMarkRim, at.x + at.width - 1 - kMarkRim, at.y + at.height - 1 - kMarkRim};
        }
        return true;
    });
    // The fourth tile chosen by a drag begun on it, then a stroke across the open ground.
    Then("the fourth tile", [] { return true; }, [this, &thumbnails] {
        const int middle[2] = {(thumbnails[1].left + thumbnails[1].right) / 2, (thumbnails[1].top + thumbnails[1].bottom) / 2};
        m_pPlayer->Drag(middle[0], middle[1], middle[0] + 24, middle[1], 6);
    });
    Then("the fourth tile chosen", [this] { return Maptool()->GetEditTile().m_nTileIndex == 3 && !m_pPlayer->Busy(); },
         [this] { m_pPlayer->Drag(kStroke[0][0], kStroke[0][1], kStroke[1][0], kStroke[1][1], 24); });
    ThenShot("paint-stroke", [this] { return !m_pPlayer->Busy() && !Maptool()->GetUndo().GetRecords().empty() && !Maptool()->IsLeftHeld(); });
    ThenLeave("the stroke's pictures", [] { return true; });
    Play();

    std::map<std::string, Picture> shots = Shots();
    ASSERT_EQ(shots.count("paint-palette"), 1u);
    ASSERT_EQ(shots.count("paint-stroke"), 1u);
    // At the ends of the stroke and at each point between, the ground leans to the colour of the
    // chosen tile's thumbnail, from the grass it showed before.
    const std::array<double, 3> chosen = Hue(shots["paint-palette"], thumbnails[1]);
    constexpr int kPoints = 7;
    for (int point = 0; point < kPoints; ++point) {
        const int x = kStroke[0][0] + (kStroke[1][0] - kStroke[0][0]) * point / (kPoints - 1);
        const int y = kStroke[0][1] + (kStroke[1][1] - kStroke[0][1]) * point / (kPoints - 1);
        const Area around{x - 3, y - 3, x + 3, y + 3};
        const std::array<double, 3> before = Hue(shots["paint-palette"], around);
        const std::array<double, 3> painted = Hue(shots["paint-stroke"], around);
        ASSERT_GT(HueDistance(before, chosen), 0.1) << "the grass and the chosen tile differ";
        EXPECT_LT(HueDistance(painted, chosen), HueDistance(before, chosen) / 3.0) << "the stroke at (" << x << ", " << y << ")";
    }
    EXPECT_LT(EndToEnd::Difference(shots["paint-palette"], shots["paint-stroke"], kUntouched), kSame) << "nothing painted far from the stroke";
}

// The character viewer's scene, when it stands.
const CCharViewer* Viewer()
{
    const auto* scene = dynamic_cast<const CCharViewScene*>(Road::Driver::Connection().FindScene("SceneCharView"));
    return scene != nullptr ? scene->GetViewer() : nullptr;
}

TEST_F(ToolSceneTest, TheViewerDrawsTheArmourOnTheSkeletonWalkingOnALitStage)
{
    const std::string window = CCharViewerUIMgr::kWindowName;
    ThenOpen("btn_ceviewer", "SceneCharView", window, "btn_skel");
    ThenChoose("the skeleton", "Skel/", {}, SampleData::kSkeleton);
    Then("the mesh's button", [window] { return FileDialog() == nullptr && ToolControl(window, "btn_mesh") != nullptr; },
         [this, window] { ClickOnTool(ToolControl(window, "btn_mesh")); });
    ThenChoose("the mesh", "Mesh/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.mesh");
    ThenChoose("the texture pack", "TexturePack/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.tpack");
    // The stage before the character: only the lit ground, and no start menu behind the viewer;
    // with nothing to play, a picture a while later shows the same.
    const auto stageOnly = [this] {
        return FileDialog() == nullptr && Viewer() != nullptr && Viewer()->GetMeshes().size() == 1 && Viewer()->GetDoll() == nullptr &&
               !m_pPlayer->Busy();
    };
    ThenShot("viewer-stage", stageOnly);
    ThenShotLater("viewer-stage-later", stageOnly);
    Then("the animation's button", [this] {
        EXPECT_FALSE(Screen().Shows("Map Editor")) << "the start menu behind the viewer";
        EXPECT_FALSE(Screen().Shows("Play")) << "the start menu behind the viewer";
        return true;
    },
         [this, window] { ClickOnTool(ToolControl(window, "btn_anim")); });
    ThenChoose("the animation", "Anim/", {}, SampleData::kWalkAnimation);
    // The character walks on in its animation: two pictures a while apart differ where it walks.
    const auto playing = [this](const char* animation) {
        return [this, animation] {
            return FileDialog() == nullptr && Viewer()->GetDoll() != nullptr && Viewer()->GetAnimation() == animation && !m_pPlayer->Busy();
        };
    };
    ThenShot("viewer", playing(SampleData::kWalkAnimation), kLoadFrames);
    ThenShotLater("viewer-later", playing(SampleData::kWalkAnimation));
    // A third picture at another spacing: two pictures a whole walk apart may match.
    ThenShotLater("viewer-latest", playing(SampleData::kWalkAnimation), kWhile * 3 / 2);
    // Standing, once faded in, it stays where it stands.
    Then("the animation's button again", [] { return true; }, [this, window] { ClickOnTool(ToolControl(window, "btn_anim")); });
    ThenChoose("the standing", "Anim/", {}, SampleData::kStandAnimation);
    ThenShotLater("viewer-standing", playing(SampleData::kStandAnimation), kFadeIn);
    ThenShotLater("viewer-standing-later", playing(SampleData::kStandAnimation));
    ThenLeave("the viewer's pictures", [] { return true; });
    Play();

    std::map<std::string, Picture> shots = Shots();
    for (const char* name :
         {"viewer-stage", "viewer-stage-later", "viewer", "viewer-later", "viewer-latest", "viewer-standing", "viewer-standing-later"})
        ASSERT_EQ(shots.count(name), 1u) << name;
    // The lit ground fills the view around the character's place in the middle.
    constexpr Area kStage{300, 300, 1023, 767};
    EXPECT_GT(EndToEnd::LitShare(shots["viewer-stage"], kStage, 48), 0.95) << "the lit stage";
    // The armour stands in the middle of the view and walks away from the camera, up the view, and
    // nowhere else changed.
    constexpr Area kWalk{440, 170, 584, 480};
    constexpr Area kAside{700, 600, 1023, 767};
    // The armour itself, in the columns it walks up: the farther it has walked when the picture is
    // taken (the slower the frames, the farther), the smaller it stands in the wider area.
    constexpr Area kArmour{464, 170, 560, 480};
    EXPECT_GT(EndToEnd::Difference(shots["viewer-stage"], shots["viewer"], kArmour), kChanged) << "the armour drawn";
    EXPECT_LT(EndToEnd::Difference(shots["viewer-stage"], shots["viewer"], kAside), kSame) << "the stage around it";
    EXPECT_LT(EndToEnd::Difference(shots["viewer-stage"], shots["viewer-stage-later"], kWalk), kSame) << "the stage alone stays still";
    EXPECT_GT(std::max({EndToEnd::Difference(shots["viewer"], shots["viewer-later"], kWalk),
                        EndToEnd::Difference(shots["viewer"], shots["viewer-latest"], kWalk),
                        EndToEnd::Difference(shots["viewer-later"], shots["viewer-latest"], kWalk)}),
              kChanged)
        << "the walk plays on";
    EXPECT_GT(EndToEnd::Difference(shots["viewer-stage"], shots["viewer-standing"], kWalk), kChanged) << "the armour drawn standing";
    EXPECT_LT(EndToEnd::Difference(shots["viewer-standing"], shots["viewer-standing-later"], kWalk), kSame) << "the standing stays";
}

} // namespace Scene
} // namespace
