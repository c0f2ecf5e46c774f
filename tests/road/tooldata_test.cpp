// The developer tools on the sample data set: each opens from the start menu on the installed set
// with its windows built from the set's scripts, the map editor opens the workshop through its
// file dialog, paints one vertex with a colour from the colour dialog and saves, and the viewer
// picks an armour mesh and its texture pack through two file dialogs; nothing the program reads
// is missing or malformed. Every name a tool file of the set refers to is a file of the set.

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "load_through.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/toolmodel/charviewer.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptooluimgr.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "platform/dialog.h"
#include "platform_fixture.h"
#include "road_driver.h"
#include "road_fixture.h"
#include "sample_set.h"
#include "tool_mouse.h"

namespace {

namespace Data = Framework::DriverKernel::Data;
using Road::Driver;

constexpr std::int32_t kStartMenu = Framework::UIHandler::Handler::Common::ModeMenuWnd::kId;

class ToolDataTest : public RoadDriverTest {
protected:
    void SetUp() override
    {
        RoadDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        // The program lends its loop to a modal dialog; here each pass first plays the next action.
        Platform::LendDialogPump([this] { return DialogPass(); });
    }
    void TearDown() override
    {
        Platform::LendDialogPump({});
        RoadDriverTest::TearDown();
    }

    static CUIManager* Manager() { return dynamic_cast<CUIManager*>(IUIManager::ms_pInstance); }
    static CUIControl* Find(CUIWindow* window, const std::string& name)
    {
        CUIControl* control = window != nullptr ? window->FindControlByName(name) : nullptr;
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static CUIControl* Find(const char* window, const std::string& name)
    {
        return Find(IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->FindWindowByName(window) : nullptr, name);
    }
    static void Press(CUIControl* control) { PressOn(control); }
    static void Release(CUIControl* control) { ReleaseOn(control); }

    // ---- The modal dialogs ----

    // One pass of the lent loop: the next queued action on the modal window, then a pass of the
    // program. A dialog still open when the actions ran out is given up as if the program quit.
    bool DialogPass()
    {
        if (!actions.empty()) {
            const std::function<void(CUIWindow&)> action = std::move(actions.front());
            actions.pop_front();
            CUIWindow* modal = Manager() != nullptr ? Manager()->GetModalWindow() : nullptr;
            EXPECT_NE(modal, nullptr) << "a dialog stands";
            if (modal != nullptr)
                action(*modal);
        } else if (++idlePasses > 50) {
            ADD_FAILURE() << "the dialog waits for actions the test does not have";
            return false;
        }
        road->Pass();
        return !road->HasQuit();
    }
    // Clicks the line showing the text in the file dialog's folder or file list.
    // The lines are kept in listed.
    void ThenPick(const std::string& list, const std::string& text)
    {
        actions.push_back([this, list, text](CUIWindow& window) {
            auto* dialog = dynamic_cast<CFileDialogWnd*>(&window);
            ASSERT_NE(dialog, nullptr) << "the file dialog";
            const std::vector<std::string>& lines = listed[list] =
                list == "lst_folder" ? dialog->GetFolderLines() : dialog->GetFileLines();
            const auto at = std::find(lines.begin(), lines.end(), text);
            ASSERT_NE(at, lines.end()) << text << " is not listed in " << list << " of " << dialog->GetFolder();
            Release(Find(&window, Util::Format("%s_select_area%.2d", list.c_str(), static_cast<int>(at - lines.begin()))));
        });
    }
    // Walks the file dialog down the folders and picks the file, then confirms.
    void ThenChoose(const std::vector<std::string>& folders, const std::string& file)
    {
        for (const std::string& folder : folders)
            ThenPick("lst_folder", folder);
        ThenPick("lst_file", file);
        ThenClick("btn_ok");
    }
    void ThenClick(const std::string& name)
    {
        actions.push_back([name](CUIWindow& window) { Release(Find(&window, name)); });
    }
    void ThenType(const std::string& name, const std::string& text)
    {
        actions.push_back([name, text](CUIWindow& window) {
            if (auto* edit = dynamic_cast<CUIEdit*>(Find(&window, name)))
                edit->ChangeText(text);
        });
    }

    // Nothing the passes captured tells of a missing or malformed file or a broken check.
    void ExpectNoReports() const
    {
        for (const std::string& line : Captured()) {
            EXPECT_FALSE(TellsOfAnUnreadFile(line)) << line;
            EXPECT_FALSE(line.starts_with("Tool ")) << line;  // the tool windows' script reports
            EXPECT_EQ(line.find("Dialog script missing"), std::string::npos) << line;
        }
        EXPECT_THAT(traps, testing::IsEmpty());
    }
    // Opens the tool of the mode menu's button and waits for its scene; what the start captured is
    // the road's to judge.
    void OpenFromTheStartMenu(const std::string& button, const std::string& scene)
    {
        ASSERT_EQ(road->SceneName(), "SceneInit");
        debugOutput.clear();
        diagnostics.clear();
        ASSERT_TRUE(Driver::Click(Driver::OpenWindow(kStartMenu), button));
        ASSERT_TRUE(road->RunUntil([&] { return road->SceneName() == scene; })) << road->SceneName();
    }

    // The first column of the list's lines.
    static std::vector<std::string> Lines(CUIWindow* window, const std::string& name)
    {
        std::vector<std::string> lines;
        auto* list = dynamic_cast<CUIList*>(Find(window, name));
        for (std::int32_t line = 0; list != nullptr && line < list->GetLineCount(); ++line)
            lines.push_back(list->GetLine(line)->GetColumns().empty() ? "" : list->GetLine(line)->GetColumns().front());
        return lines;
    }
    // Leaves the tool as the connection model does: through the start scene on to the login.
    void LeaveTheTool()
    {
        const std::string tool = road->SceneName();
        PostMessageToKernel(new Model::Message::State::LeaveTool());
        ASSERT_TRUE(road->RunUntil([this] { return road->SceneName() == "SceneLogin"; })) << road->SceneName();
        EXPECT_THAT(road->Scenes(), testing::ElementsAre("SceneInit", tool, "SceneLogin"));
    }

    std::deque<std::function<void(CUIWindow&)>> actions;
    std::map<std::string, std::vector<std::string>> listed;
    int idlePasses = 0;
};

TEST_F(ToolDataTest, TheMapEditorOpensTheWorkshopPaintsOneVertexAndSaves)
{
    OpenFromTheStartMenu("btn_maptool", "SceneMapTool");
    CMaptool* maptool = CMaptool::ms_pInstance;
    ASSERT_NE(maptool, nullptr);
    for (const CMaptoolUIMgr::WindowEntry& entry : CMaptoolUIMgr::kWindows)
        EXPECT_NE(IUIManager::ms_pInstance->FindWindowByName(entry.name), nullptr) << entry.name;

    // Open: the file dialog starts among the map descriptions.
    ThenChoose({}, SampleData::kWorkshopDescription);
    Release(Find("maptoolbar", "btn_open"));
    ASSERT_TRUE(road->RunUntil([this] { return actions.empty(); }));
    EXPECT_EQ(Manager()->GetModalWindow(), nullptr);
    EXPECT_THAT(listed["lst_file"], testing::ElementsAre(SampleData::kWorkshopDescription));
    ASSERT_TRUE(road->RunUntil([maptool] { return maptool->GetResMessenger().GetMap() != nullptr; }));
    EXPECT_EQ(maptool->GetResMessenger().GetMapName(), SampleData::kWorkshopMapFile);
    EXPECT_EQ(maptool->GetResMessenger().GetWidth(), static_cast<std::int32_t>(SampleData::kWorkshopMapSize));

    // The custom tile list shows the tile folder's "s" tiles.
    CUIWindow* tiles = IUIManager::ms_pInstance->FindWindowByName("customtilewnd");
    ASSERT_NE(tiles, nullptr);
    Press(Find("maptoolbar", "btn_tile"));
    for (int pass = 0; pass < 3; ++pass)
        road->Pass();
    EXPECT_EQ(maptool->GetMode(), 19u);
    EXPECT_TRUE(tiles->IsVisible());
    EXPECT_THAT(Lines(tiles, "lst_stilefile"), testing::UnorderedElementsAre("s_flowers.dds", "s_pebbles.dds"));

    // Paint: the vertex colour tool, a colour from the colour dialog, one click on the ground.
    Press(Find("maptoolbar", "btn_vcolor"));
    road->Pass();
    EXPECT_EQ(maptool->GetMode(), 20u);
    ThenType("edt_red", "200");
    ThenType("edt_green", "40");
    ThenType("edt_blue", "10");
    ThenClick("btn_ok");
    Release(Find("maptoolbar", "vertexcolor"));
    ASSERT_TRUE(road->RunUntil([maptool] { return maptool->GetEditColor().m_nRed == 200; }));
    EXPECT_EQ(maptool->GetEditColor().m_nGreen, 40);
    EXPECT_EQ(maptool->GetEditColor().m_nBlue, 10);
    MouseRecord ground;
    ground.SetPick(MouseRecord::kGround, CMaptoolResMessenger::kTerrainDoll, 5.2f, 0.0f, 7.3f);
    PostMessageToKernel(new CMouseEventMsg(CMaptoolResMessenger::kTerrainDoll, 1, ground));
    constexpr std::uint32_t kPainted = 0xFFC8280Au;
    ASSERT_TRUE(road->RunUntil([maptool] { return maptool->GetResMessenger().GetVertexColor(5, 7) == kPainted; }));
    EXPECT_EQ(maptool->GetResMessenger().GetVertexColor(6, 7), 0xFFFFFFFFu) << "one vertex";

    // Water: the palette lists the placeable objects' folders and files and the water folder's
    // descriptions; the one chosen fills a cell.
    Press(Find("maptoolbar", "btn_water"));
    road->Pass();
    CUIWindow* palette = IUIManager::ms_pInstance->FindWindowByName("objectpackwnd");
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsVisible());
    const auto chooseKind = [this, palette](int kind) {
        Release(Find(palette, "btn_category1"));
        Release(Find(palette, Util::Format("cbb_packkind_select_area%.2d", kind)));
        road->Pass();
    };
    chooseKind(0);
    // The placeable objects' folders: the tools' own and the one the start map's objects come from.
    const std::vector<std::string> folders = Lines(palette, "lst_packfolder");
    EXPECT_THAT(folders, testing::UnorderedElementsAre("Props", "greenfold"));
    const auto props = std::find(folders.begin(), folders.end(), "Props");
    ASSERT_NE(props, folders.end());
    Release(Find(palette, Util::Format("lst_packfolder_select_area%.2d", static_cast<int>(props - folders.begin()))));
    EXPECT_THAT(Lines(palette, "lst_packfile"), testing::UnorderedElementsAre("barrel.txt", "post.txt"));
    chooseKind(1);
    EXPECT_THAT(Lines(palette, "lst_packfolder"), testing::ElementsAre("Water"));
    Release(Find(palette, "lst_packfolder_select_area00"));
    EXPECT_THAT(Lines(palette, "lst_packfile"), testing::ElementsAre("lake.txt"));
    Release(Find(palette, "lst_packfile_select_area00"));
    road->Pass();
    EXPECT_EQ(maptool->GetEditWater().m_strFile, "lake.txt");
    MouseRecord shore;
    // A dry cell far from the workshop's pond.
    constexpr std::uint32_t kDry[2] = {28, 28};
    shore.SetPick(MouseRecord::kGround, CMaptoolResMessenger::kTerrainDoll, kDry[0] + 0.5f, 0.0f, kDry[1] + 0.5f);
    PostMessageToKernel(new CMouseEventMsg(CMaptoolResMessenger::kTerrainDoll, 1, shore));
    for (int pass = 0; pass < 3; ++pass)
        road->Pass();

    // Save: the map and its keep-out cells beside it, each confirmed in a box.
    Release(Find("maptoolbar", "btn_save"));
    road->Pass();
    const std::string folder = road->Data().Root() + "Data/Map/";
    Data::Map saved;
    ASSERT_TRUE(LoadThrough(saved, "", folder + SampleData::kWorkshopMapFile));
    const Data::MAPDATA& stock = saved.GetStock();
    ASSERT_EQ(stock.dwWidth, SampleData::kWorkshopMapSize);
    EXPECT_EQ(stock.vecColor.at(7 * (stock.dwWidth + 1) + 5), kPainted);
    ASSERT_EQ(stock.mapWaterArea.size(), 1u);
    EXPECT_EQ(SampleData::SetName(stock.mapWaterArea.begin()->first), "Effect/Water/lake.txt");
    // The pond's cells stay, and the dry cell is added once.
    const std::vector<Data::WaterCell>& water = stock.mapWaterArea.begin()->second;
    EXPECT_GT(water.size(), 1u) << "the pond";
    EXPECT_EQ(std::count_if(water.begin(), water.end(),
                            [&](const Data::WaterCell& cell) { return cell.index == kDry[1] * stock.dwWidth + kDry[0]; }),
              1)
        << "one cell";
    Data::MapKeepout keepout;
    ASSERT_TRUE(LoadThrough(keepout, "", folder + SampleData::kWorkshopBaseName + ".mal"));
    EXPECT_EQ(keepout.GetWidth(), SampleData::kWorkshopMapSize);
    EXPECT_THAT(boxes, testing::Contains(testing::HasSubstr(std::string(SampleData::kWorkshopMapFile) + " File Save Success.")));

    // The walk tool puts the test character, in its armour, on the ground.
    Press(Find("maptoolbar", "btn_playeron"));
    road->Pass();
    PostMessageToKernel(new CMouseEventMsg(CMaptoolResMessenger::kTerrainDoll, 1, ground));
    using Framework::ResManager::IResource;
    const auto worn = [] {
        const IResource* coat = IResource::IResourcePool::ms_pInstance->Find(
            {Framework::ResManager::NormalizeName("Item\\Armor\\Coat\\SWD_EQU_COT_00.mesh"), Framework::ResManager::ResourceType::Mesh});
        return coat != nullptr && coat->GetStock().bLoaded == 1;
    };
    EXPECT_TRUE(road->RunUntil(worn, 50)) << "the coat of the set, loaded";

    LeaveTheTool();
    EXPECT_EQ(CMaptool::ms_pInstance, nullptr);
    for (const CMaptoolUIMgr::WindowEntry& entry : CMaptoolUIMgr::kWindows)
        EXPECT_EQ(IUIManager::ms_pInstance->FindWindowByName(entry.name), nullptr) << entry.name;
    ExpectNoReports();
}

TEST_F(ToolDataTest, TheViewerPicksAnArmourMeshWithItsTexturePackAndLeaves)
{
    OpenFromTheStartMenu("btn_ceviewer", "SceneCharView");
    const auto* scene = dynamic_cast<const CCharViewScene*>(road->Connection().FindScene("SceneCharView"));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetViewer(), nullptr);
    CUIWindow* window = IUIManager::ms_pInstance->FindWindowByName(CCharViewerUIMgr::kWindowName);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());

    // The mesh dialog lists the armour; the texture pack dialog follows.
    ThenChoose({"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.mesh");
    ThenChoose({"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.tpack");
    Release(Find(window, "btn_mesh"));
    ASSERT_TRUE(road->RunUntil([scene] { return !scene->GetViewer()->GetMeshes().empty(); }));
    EXPECT_TRUE(actions.empty());
    const MeshPartDesc& part = scene->GetViewer()->GetMeshes().front();
    EXPECT_EQ(part.mesh, "Item/Armor/Coat/SWD_EQU_COT_00.mesh");
    EXPECT_EQ(part.texturePack, "Item/Armor/Coat/SWD_EQU_COT_00.tpack");
    road->Pass();
    for (const auto& [edit, shown] : {std::pair{"edt_mesh", part.mesh}, std::pair{"edt_tpack", part.texturePack}}) {
        const auto* control = dynamic_cast<const CUIEdit*>(Find(window, edit));
        ASSERT_NE(control, nullptr) << edit;
        EXPECT_EQ(control->GetText(), shown) << edit;
    }

    LeaveTheTool();
    EXPECT_EQ(scene->GetViewer(), nullptr);
    EXPECT_EQ(IUIManager::ms_pInstance->FindWindowByName(CCharViewerUIMgr::kWindowName), nullptr);
    ExpectNoReports();
}

// The names the tool files of the set give are files of the set, and the files the tools list from
// the disk are loose.
class ToolSetTest : public PlatformTest, protected SampleSet {
protected:
    // The set's name of a name the program asks for below the folder, '\' and all.
    static std::string In(const std::string& folder, const std::string& name) { return folder + SampleData::SetName(name); }
    std::vector<std::vector<std::string>> Lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        Util::Split(files.at(name), lines, "\n");
        std::vector<std::vector<std::string>> tokens;
        for (const std::string& line : lines)
            tokens.push_back(SampleText::Words(line));
        return tokens;
    }
};

TEST_F(ToolSetTest, EveryNameAToolFileGivesIsInTheSet)
{
    // The window scripts the tools build and the images their controls show.
    std::vector<std::string> scripts = {In("Data/", CCharViewerUIMgr::kScriptFile), In("Data/", CFileDialogWnd::kScriptFile),
                                        In("Data/", CColorDialogWnd::kScriptFile)};
    for (const CMaptoolUIMgr::WindowEntry& entry : CMaptoolUIMgr::kWindows)
        scripts.push_back(In("Data/", entry.script));
    for (const std::string& script : scripts) {
        ASSERT_TRUE(Has(script)) << script;
        for (const std::vector<std::string>& tokens : Lines(script)) {
            if (tokens.size() >= 7 && tokens[0] == "control_image") {
                EXPECT_TRUE(Has(In("Data/Texture/", tokens[2]))) << script << ": " << tokens[2];
            }
            if (tokens.size() >= 7 && tokens[0] == "addcontrol_image") {
                EXPECT_TRUE(Has(In("Data/Texture/", tokens[2]))) << script << ": " << tokens[2];
            }
        }
    }
    // The map descriptions, listed below Script\ and run below the script folder, and their maps.
    const std::string listed = std::string("Data/Script/MapDescription/") + SampleData::kWorkshopDescription;
    ASSERT_TRUE(Has(listed));
    EXPECT_EQ(files.at(std::string("Data/MapDescription/") + SampleData::kWorkshopDescription), files.at(listed));
    int maps = 0;
    for (const std::vector<std::string>& tokens : Lines(listed))
        if (tokens.size() == 2 && tokens[0] == "load_map") {
            EXPECT_TRUE(Has(In("Data/Map/", tokens[1]))) << tokens[1];
            ++maps;
        }
    EXPECT_EQ(maps, 1);
    Data::Map workshop;
    ASSERT_TRUE(LoadThrough(workshop, files.at(std::string("Data/Map/") + SampleData::kWorkshopMapFile)));
    const std::string tileFolder = In("Data/Texture/", workshop.GetStock().strTileFolder);
    for (const std::string& atlas : workshop.GetStock().vecTexturenames)
        EXPECT_TRUE(Has(tileFolder + atlas)) << atlas;

    // The placeable objects' meshes and texture packs, the water descriptions' textures and the
    // texture packs' textures.
    int objects = 0, waters = 0, tiles = 0;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        if (name.starts_with("Data/Object/Static/")) {
            ++objects;
            for (const std::vector<std::string>& tokens : Lines(name)) {
                if (tokens.size() >= 2 && tokens[0] == "mesh") {
                    EXPECT_TRUE(Has(In("Data/Mesh/", tokens[1])));
                }
                if (tokens.size() >= 2 && tokens[0] == "texpack") {
                    EXPECT_TRUE(Has(In("Data/TexturePack/", tokens[1])));
                }
            }
        }
        if (name.starts_with("Data/Property/Effect/Water/")) {
            ++waters;
            for (const std::vector<std::string>& tokens : Lines(name))
                if (tokens.size() >= 3 && tokens[0] == "texture") {
                    EXPECT_TRUE(Has(In("Data/Texture/", tokens[2])));
                }
        }
        if (name.starts_with(tileFolder + "s"))
            ++tiles;
        if (name.starts_with("Data/TexturePack/"))
            for (const std::vector<std::string>& tokens : Lines(name))
                if (tokens.size() == 2) {
                    EXPECT_TRUE(Has(In("Data/Texture/", tokens[1])));
                }
    }
    EXPECT_GT(objects, 0);
    EXPECT_GT(waters, 0);
    EXPECT_GT(tiles, 0) << "custom tiles";
}

TEST_F(ToolSetTest, WhatTheToolsListFromTheDiskStaysLoose)
{
    // The water tool names an area "Effect\Water\<file>", read below the water folder; the listing
    // shows the files of Property\Effect\Water\.
    const std::string water = "Data/Property/Effect/Water/lake.txt";
    ASSERT_TRUE(Has(water));
    const std::string quorin = files.at("Data/quorin.txt");
    const std::size_t at = quorin.find("path_water \"");
    ASSERT_NE(at, std::string::npos);
    const std::string folder = quorin.substr(at + 12, quorin.find('"', at + 12) - at - 12);
    EXPECT_TRUE(Has(In("Data/" + SampleData::SetName(folder), "Effect\\Water\\lake.txt")));

    for (const char* name : {"Data/Object/Static/Props/barrel.txt", "Data/Property/Effect/Water/lake.txt",
                             "Data/Texture/maptile/meadow/s_flowers.dds", "Data/Script/MapDescription/workshop.txt",
                             "Data/Mesh/Item/Armor/Coat/SWD_EQU_COT_00.mesh", "Data/TexturePack/Item/Armor/Coat/SWD_EQU_COT_00.tpack",
                             "Data/Map/workshop.map"}) {
        EXPECT_TRUE(Has(name)) << name;
        EXPECT_TRUE(SampleData::StaysLoose(name)) << name;
    }
    EXPECT_FALSE(SampleData::StaysLoose("Data/Map/greenfold.map"));
    EXPECT_FALSE(SampleData::StaysLoose("Data/Mesh/body0.mesh"));
}

} // namespace
