// The developer tools end to end: the program's own main loop on the SDL back end over a copy of
// the installed root, the player opening each tool from the start menu. The map editor opens the
// workshop through its file dialog, blocks one cell and saves it where it saves its maps; the
// character viewer picks an armour mesh and its texture pack through its file dialogs. Then the
// tool is left and the window's close ends the program.
//
// The tool windows are found by their controls' rectangles in the tool UI manager and clicked
// there, as the start menu's buttons are in the window registry. Leaving a tool has no control:
// nothing in the program sends the leave message (a tool's own exit asks to quit the program,
// which the tool mode does not take), so the test posts it, as the console word for the
// screenshots is run in the walk.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "load_through.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/toolmodel/charviewer.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "tool_player.h"

namespace {

namespace Data = Framework::DriverKernel::Data;
using Road::Driver;

// The map editor's keep-out tool.
constexpr std::uint32_t kKeepOutMode = 22;
// A point of the workshop's ground below the map editor's tool bar, clear of its placed objects.
constexpr int kWorkshopGround[2] = {440, 520};

using ToolsTest = EndToEnd::ToolPlayerTest;

TEST_F(ToolsTest, TheMapEditorOpensTheWorkshopBlocksOneCellAndSavesIt)
{
    // The tool bar's open: the file dialog opens among the map descriptions.
    ThenOpen("btn_maptool", "SceneMapTool", "maptoolbar", "btn_open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    Then("the workshop", [] {
        CMaptool* maptool = CMaptool::ms_pInstance;
        return maptool != nullptr && FileDialog() == nullptr && maptool->GetResMessenger().GetMap() != nullptr &&
               maptool->GetAttribute() != nullptr;
    },
         [this] { ClickOnTool(ToolControl("maptoolbar", "btn_attr01")); });
    // The keep-out tool blocks the cell under a click on the ground.
    std::vector<std::int32_t> blocked;
    Then("the keep-out tool", [] { return CMaptool::ms_pInstance->GetMode() == kKeepOutMode; },
         [this] { m_pPlayer->Click(kWorkshopGround[0], kWorkshopGround[1]); });
    // The workshop keeps a cell under each of its placed objects out.
    constexpr std::size_t kKeptOut = std::size(SampleData::kWorkshopObjects);
    Then("the blocked cell", [] { return CMaptool::ms_pInstance->GetAttribute()->GetCells().size() == kKeptOut + 1; },
         [this, &blocked] {
             blocked = CMaptool::ms_pInstance->GetAttribute()->GetCells();
             ClickOnTool(ToolControl("maptoolbar", "btn_save"));
         });
    // The map and its keep-out cells are saved beside it, each confirmed in a box.
    const std::string saved = std::string(SampleData::kWorkshopBaseName) + ".mal File Save Success.";
    ThenLeave("the save", [this, saved] {
        return std::any_of(boxes.begin(), boxes.end(), [&saved](const std::string& box) { return box.find(saved) != std::string::npos; });
    });
    Play();

    EXPECT_THAT(boxes, testing::Contains(testing::HasSubstr(std::string(SampleData::kWorkshopMapFile) + " File Save Success.")));
    const std::string folder = m_Root + "Data/Map/";
    Data::Map map;
    ASSERT_TRUE(LoadThrough(map, "", folder + SampleData::kWorkshopMapFile));
    EXPECT_EQ(map.GetStock().dwWidth, SampleData::kWorkshopMapSize);
    Data::MapKeepout keepout;
    ASSERT_TRUE(LoadThrough(keepout, "", folder + SampleData::kWorkshopBaseName + ".mal"));
    ASSERT_EQ(keepout.GetWidth(), SampleData::kWorkshopMapSize);
    ASSERT_EQ(keepout.GetHeight(), SampleData::kWorkshopMapSize);
    ASSERT_EQ(blocked.size(), kKeptOut + 1) << "the brush blocks one cell";
    std::sort(blocked.begin(), blocked.end());
    std::vector<std::int32_t> read;
    for (std::size_t cell = 0; cell < keepout.GetCells().size(); ++cell)
        if (keepout.GetCells()[cell] != 0)
            read.push_back(static_cast<std::int32_t>(cell));
    EXPECT_EQ(read, blocked);
}

TEST_F(ToolsTest, TheViewerPicksAnArmourMeshWithItsTexturePack)
{
    // The viewer's mesh button: the mesh's dialog, then the texture pack's, each opening at the
    // top of the data folder.
    ThenOpen("btn_ceviewer", "SceneCharView", CCharViewerUIMgr::kWindowName, "btn_mesh");
    ThenChoose("the mesh", "Mesh/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.mesh");
    ThenChoose("the texture pack", "TexturePack/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.tpack");
    const auto viewer = [] {
        const auto* scene = dynamic_cast<const CCharViewScene*>(Driver::Connection().FindScene("SceneCharView"));
        return scene != nullptr ? scene->GetViewer() : nullptr;
    };
    std::vector<MeshPartDesc> meshes;
    ThenLeave("the armour on the viewer", [viewer] { return viewer() != nullptr && !viewer()->GetMeshes().empty(); },
              [viewer, &meshes] { meshes = viewer()->GetMeshes(); });
    Play();

    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes.front().mesh, "Item/Armor/Coat/SWD_EQU_COT_00.mesh");
    EXPECT_EQ(meshes.front().texturePack, "Item/Armor/Coat/SWD_EQU_COT_00.tpack");
}

} // namespace
