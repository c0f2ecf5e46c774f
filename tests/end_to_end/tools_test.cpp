// The developer tools end to end: the program's own main loop on the SDL back end over a copy of
// the installed root, the player opening each tool from the start menu. The map editor opens the
// workshop through its file dialog, blocks one cell, saves it where it saves its maps and ends the
// program by its own exit; the character viewer picks an armour mesh and its texture pack through
// its file dialogs, and the window's close ends the program.
//
// The player clicks what the screen shows: the captions of the buttons and the lines of the
// dialogs' lists, each read where it is drawn; only the ground under the bar is clicked at a
// point. Every frame the player reads shows each line whole and apart from the others, and the
// tool windows with a dialog open are kept as screenshots, in which every line of the dialog
// stands out from what lies under it. Each tool opens its dialogs more than once: a dialog made
// after another has gone is drawn as the first was.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "end_to_end.h"
#include "load_through.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/toolmodel/charviewer.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/toolobject/toolobject.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "tool_player.h"

namespace {

namespace Data = Framework::DriverKernel::Data;
using Road::Driver;

// The map editor's keep-out tool.
constexpr std::uint32_t kKeepOutMode = 22;
// The map editor's tool that places objects and effects.
constexpr std::uint32_t kPlaceMode = 23;
// The frames after a change before a screenshot shows it.
constexpr std::uint64_t kFramesShown = 5;
// A point of the workshop's ground below the map editor's tool bar, in the middle of the screen.
constexpr int kWorkshopGround[2] = {440, 520};
// How far the brightest texel of a dialog's line must stand above the darkest (0 to 255): the
// tools draw light text on dark fields, which spans most of the range; a line drawn faded, or
// under the dialog's backdrop, spans a tenth of it.
constexpr std::uint32_t kReadableSpread = 128;

class ToolsTest : public EndToEnd::ToolPlayerTest {
protected:
    // Whether the screen shows every line whole and apart from the others; what it does not is
    // a failure of the step.
    bool Readable(const std::string& what) const
    {
        const std::vector<std::string> faults = Screen().Unreadable();
        EXPECT_THAT(faults, testing::IsEmpty()) << what << "; the screen showed:\n" << Screen().Describe();
        return faults.empty();
    }
    // The step that waits for the caption (and ready), reads the screen and clicks the caption.
    void ThenClickReadable(const std::string& what, const std::string& caption, std::function<bool()> ready)
    {
        Then(what + ": the caption \"" + caption + "\"",
             [this, caption, ready] { return Screen().Where(caption) != nullptr && (!ready || ready()); },
             [this, what, caption] {
                 Readable(what);
                 ClickOn(Screen().Where(caption));
             });
    }
    // The step that keeps a screenshot of the file dialog (as) once it shows in the folder, and
    // the lines drawn inside it on the frame taken; ExpectDialogsReadable reads them in the
    // screenshot.
    void ThenCaptureDialog(const std::string& as, const std::string& opensIn)
    {
        const auto shown = [this, as, opensIn] {
            const CFileDialogWnd* dialog = FileDialog();
            if (dialog == nullptr || dialog->GetFolder() != opensIn || Screen().Where("Cancel") == nullptr)
                return false;
            const auto [left, top] = dialog->GetScreenPosition();
            const auto [width, height] = dialog->GetSize();
            std::vector<EndToEnd::ShownText>& lines = m_DialogLines[as];
            lines.clear();
            for (const EndToEnd::ShownText& line : Screen().Lines()) {
                if (line.rect.left >= left && line.rect.top >= top && line.rect.right <= left + width && line.rect.bottom <= top + height)
                    lines.push_back(line);
            }
            return true;
        };
        ThenCapture(as, shown, shown);
    }
    // The steps that open a file dialog by the button of the caption, keep its screenshot (as)
    // and close it again by its cancel.
    void ThenLookIntoDialog(const std::string& button, const std::string& opensIn, const std::string& as)
    {
        ThenClickReadable("the dialog of " + button, button, [] { return FileDialog() == nullptr; });
        ThenCaptureDialog(as, opensIn);
        ThenClickReadable("the dialog of " + button, "Cancel", [] { return FileDialog() != nullptr; });
    }
    // Every line the captured dialogs showed stands out in their screenshots.
    void ExpectDialogsReadable()
    {
        const std::map<std::string, EndToEnd::Picture> pictures = CapturedPictures(m_Root);
        for (const auto& [as, lines] : m_DialogLines) {
            const auto picture = pictures.find(as);
            ASSERT_NE(picture, pictures.end()) << as;
            // The title, the filter's row, the two headings, the name's label and the buttons at
            // least.
            EXPECT_GE(lines.size(), 8u) << as;
            for (const EndToEnd::ShownText& line : lines) {
                const EndToEnd::Area area{line.rect.left, line.rect.top, line.rect.right - 1, line.rect.bottom - 1};
                EXPECT_GE(EndToEnd::BrightnessSpread(picture->second, area), kReadableSpread) << "\"" << line.text << "\" in " << as;
            }
        }
    }
    // The steps through the file dialog: the screenshot of it as it opens (as), then down the
    // folders below the one it opens in, the file's line, then OK once the name stands in the
    // name edit; each line clicked where the screen shows it.
    void ThenChoose(const std::string& what, const std::string& opensIn, const std::vector<std::string>& folders, const std::string& file,
                    const std::string& as = "")
    {
        if (!as.empty())
            ThenCaptureDialog(as, opensIn);
        std::string folder = opensIn;
        for (const std::string& down : folders) {
            ThenClickReadable(what + " in " + folder, down, [folder, down] { return Lists(folder, "lst_folder", down); });
            folder += down + "/";
        }
        ThenClickReadable(what + " in " + folder, file, [folder, file] { return Lists(folder, "lst_file", file); });
        ThenClickReadable(what + " with the name " + file, "OK", [file] {
            CFileDialogWnd* dialog = FileDialog();
            const auto* name = dialog != nullptr ? dynamic_cast<const CUIEdit*>(dialog->FindControlByName("edt_name")) : nullptr;
            return name != nullptr && name->GetText() == file;
        });
    }
    // The steps from the start menu's button of the caption into the tool's scene, where the
    // player clicks the button of the caption.
    void ThenOpen(const std::string& tool, const std::string& scene, const std::string& button)
    {
        ThenClick(tool);
        ThenClickReadable("the scene " + scene, button, [scene] { return InScene(scene); });
    }

    // How many things of the kind (objects or effects) the map editor holds placed.
    static std::size_t Placed(std::int32_t kind)
    {
        CMaptool* maptool = CMaptool::ms_pInstance;
        const CToolObjectContainer* container = maptool != nullptr ? maptool->GetToolObjects().FindContainer(kind) : nullptr;
        return container != nullptr ? container->GetEntries().size() : std::size_t{0};
    }
    // How many boxes have said the text.
    std::size_t BoxesSaying(const std::string& text) const
    {
        return static_cast<std::size_t>(
            std::count_if(boxes.begin(), boxes.end(), [&text](const std::string& box) { return box.find(text) != std::string::npos; }));
    }
    // Whether a box has said the file of the name was saved.
    bool SavedInABox(const std::string& file) const { return BoxesSaying(file + " File Save Success.") > 0; }

    std::map<std::string, std::vector<EndToEnd::ShownText>> m_DialogLines;  // by the screenshot's name
};

TEST_F(ToolsTest, TheMapEditorOpensTheWorkshopBlocksOneCellAndSavesIt)
{
    // The tool bar's open: the file dialog opens among the map descriptions.
    ThenOpen("Map Editor", "SceneMapTool", "Open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription, "tool-mapeditor-open");
    const auto workshop = [] {
        CMaptool* maptool = CMaptool::ms_pInstance;
        return maptool != nullptr && FileDialog() == nullptr && maptool->GetResMessenger().GetMap() != nullptr &&
               maptool->GetAttribute() != nullptr;
    };
    Then("the workshop", workshop);
    // The open dialog once more, left by its cancel.
    ThenLookIntoDialog("Open", "Script/MapDescription/", "tool-mapeditor-open-again");
    ThenClickReadable("the workshop", "Keep-out", workshop);
    // The keep-out tool blocks the cell under a click on the ground.
    std::vector<std::int32_t> blocked;
    Then("the keep-out tool", [] { return CMaptool::ms_pInstance->GetMode() == kKeepOutMode; },
         [this] { m_pPlayer->Click(kWorkshopGround[0], kWorkshopGround[1]); });
    // The workshop keeps the pond's deepest cells out.
    constexpr std::size_t kKeptOut = SampleData::kWorkshopKeptOut.Count();
    ThenClickReadable("the blocked cell", "Save", [&blocked] {
        if (CMaptool::ms_pInstance->GetAttribute()->GetCells().size() != kKeptOut + 1)
            return false;
        blocked = CMaptool::ms_pInstance->GetAttribute()->GetCells();
        return true;
    });
    // The map and its keep-out cells are saved beside it, each confirmed in a box; the editor's
    // own exit ends the program.
    const std::string saved = std::string(SampleData::kWorkshopBaseName) + ".mal File Save Success.";
    Then("the save", [this, saved] {
        return Screen().Where("Exit") != nullptr &&
               std::any_of(boxes.begin(), boxes.end(), [&saved](const std::string& box) { return box.find(saved) != std::string::npos; });
    },
         [this] {
             Readable("the save");
             KeepConsoleLines();
             ClickOn(Screen().Where("Exit"));
         });
    Play();
    ExpectPicturesKept(m_Root);
    ExpectDialogsReadable();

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
    ThenOpen("Character Viewer", "SceneCharView", "Mesh");
    ThenChoose("the mesh", "Mesh/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.mesh", "tool-viewer-mesh");
    ThenChoose("the texture pack", "TexturePack/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.tpack", "tool-viewer-tpack");
    // The skeleton's and the animation's dialogs, each left by its cancel.
    ThenLookIntoDialog("Skeleton", "Skel/", "tool-viewer-skeleton");
    ThenLookIntoDialog("Animation", "Anim/", "tool-viewer-animation");
    const auto viewer = [] {
        const auto* scene = dynamic_cast<const CCharViewScene*>(Driver::Connection().FindScene("SceneCharView"));
        return scene != nullptr ? scene->GetViewer() : nullptr;
    };
    // The viewer has no exit of its own: the window's close ends the program.
    std::vector<MeshPartDesc> meshes;
    Then("the armour on the viewer", [viewer] { return FileDialog() == nullptr && viewer() != nullptr && !viewer()->GetMeshes().empty(); },
         [this, viewer, &meshes] {
             Readable("the armour on the viewer");
             meshes = viewer()->GetMeshes();
             KeepConsoleLines();
             m_pPlayer->Close();
         });
    Play();
    ExpectPicturesKept(m_Root);
    ExpectDialogsReadable();

    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes.front().mesh, "Item/Armor/Coat/SWD_EQU_COT_00.mesh");
    EXPECT_EQ(meshes.front().texturePack, "Item/Armor/Coat/SWD_EQU_COT_00.tpack");
}

TEST_F(ToolsTest, TheViewerDrawsTheMeshChosenFirstAndItsTexturesButtonDressesIt)
{
    const auto viewer = [] {
        const auto* scene = dynamic_cast<const CCharViewScene*>(Driver::Connection().FindScene("SceneCharView"));
        return scene != nullptr ? scene->GetViewer() : nullptr;
    };
    // Before any mesh, the Textures button says why it opens no dialog.
    ThenOpen("Character Viewer", "SceneCharView", "Textures");
    const std::string why = "Choose a mesh first";
    ThenClickReadable("the box of the Textures button", "Mesh", [this, why] {
        return FileDialog() == nullptr &&
               std::any_of(boxes.begin(), boxes.end(), [&why](const std::string& box) { return box.find(why) != std::string::npos; });
    });
    // The mesh first, then the skeleton and the animation: the three make the character.
    ThenChoose("the mesh", "Mesh/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.mesh");
    ThenChoose("the texture pack", "TexturePack/", {"Item", "Armor", "Coat"}, "SWD_EQU_COT_00.tpack");
    ThenClickReadable("the skeleton's button", "Skeleton", [] { return FileDialog() == nullptr; });
    ThenChoose("the skeleton", "Skel/", {}, SampleData::kSkeleton);
    ThenClickReadable("the animation's button", "Animation", [] { return FileDialog() == nullptr; });
    ThenChoose("the animation", "Anim/", {}, SampleData::kWalkAnimation);
    std::vector<MeshPartDesc> drawn;
    ThenClickReadable("the character", "Textures", [viewer, &drawn] {
        if (FileDialog() != nullptr || viewer() == nullptr || viewer()->GetDoll() == nullptr)
            return false;
        drawn = viewer()->GetMeshes();
        return true;
    });
    // The Textures button opens the texture pack dialog; the pack chosen dresses the mesh.
    ThenChoose("another texture pack", "TexturePack/", {"Item", "Armor", "Pants"}, "SWD_EQU_PAT_00.tpack");
    std::vector<MeshPartDesc> dressed;
    Then("the mesh dressed anew", [viewer, &dressed] {
        if (FileDialog() != nullptr || viewer()->GetDoll() == nullptr || viewer()->GetMeshes().empty() ||
            viewer()->GetMeshes().front().texturePack != "Item/Armor/Pants/SWD_EQU_PAT_00.tpack")
            return false;
        dressed = viewer()->GetMeshes();
        return true;
    },
         [this] {
             KeepConsoleLines();
             m_pPlayer->Close();
         });
    Play();

    ASSERT_EQ(drawn.size(), 1u) << "the mesh chosen before the skeleton";
    EXPECT_EQ(drawn.front().mesh, "Item/Armor/Coat/SWD_EQU_COT_00.mesh");
    ASSERT_EQ(dressed.size(), 1u);
    EXPECT_EQ(dressed.front().mesh, "Item/Armor/Coat/SWD_EQU_COT_00.mesh");
}

TEST_F(ToolsTest, TheMapEditorOffersTheSampleObjectsPlacesABarrelThatIsSavedAndClearsAKeptOutCell)
{
    ThenOpen("Map Editor", "SceneMapTool", "Open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    const auto objects = [] { return Placed(CToolObjectContainer::kObjects); };
    constexpr std::size_t kPlaced = std::size(SampleData::kWorkshopObjects);
    ThenClickReadable("the workshop", "Place", [objects] { return FileDialog() == nullptr && objects() == kPlaced; });
    ThenClickReadable("the things to place", "Kind", [] { return CMaptool::ms_pInstance->GetMode() == kPlaceMode; });
    // The kinds drop down, each row legible ("Water" shows on the tool bar's toggle too).
    ThenCapture("tool-mapeditor-kinds", [this] {
        return Screen().Where("Object") != nullptr && Screen().Find("Water").size() == 2 && Screen().Where("Effect") != nullptr && Readable("the kinds");
    });
    ThenClickReadable("the kinds", "Object", {});
    ThenClickReadable("the object folders", "Props", {});
    ThenClickReadable("the props", "barrel.txt", {});
    Then("the barrel chosen", [] { return CMaptool::ms_pInstance->GetToolObjects().m_strPackFile == "barrel.txt"; },
         [this] { m_pPlayer->Click(kWorkshopGround[0], kWorkshopGround[1]); });
    // The keep-out tool blocks the cell under a click, and a right click there clears it again.
    const auto keptOut = [] { return CMaptool::ms_pInstance->GetAttribute()->GetCells().size(); };
    ThenClickReadable("the barrel placed", "Keep-out", [objects] { return objects() == kPlaced + 1; });
    Then("the keep-out tool", [] { return CMaptool::ms_pInstance->GetMode() == kKeepOutMode; },
         [this] { m_pPlayer->Click(kWorkshopGround[0], kWorkshopGround[1] + 60); });
    constexpr std::size_t kKeptOut = SampleData::kWorkshopKeptOut.Count();
    Then("the cell kept out", [keptOut] { return keptOut() == kKeptOut + 1; },
         [this] { m_pPlayer->RightClick(kWorkshopGround[0], kWorkshopGround[1] + 60); });
    ThenClickReadable("the cell cleared", "Save", [keptOut] { return keptOut() == kKeptOut; });
    Then("the saved objects", [this] { return Screen().Where("Open") != nullptr && SavedInABox(std::string(SampleData::kWorkshopBaseName) + ".mal"); },
         [this] { ClickOn(Screen().Where("Open")); });
    ThenChoose("the map description again", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    ThenLeave("the workshop opened again with the barrel", [objects] { return FileDialog() == nullptr && objects() == kPlaced + 1; });
    Play();
    ExpectPicturesKept(m_Root);
}

TEST_F(ToolsTest, TheMapEditorKeepsAPlacedEffectThroughSaveAndOpen)
{
    ThenOpen("Map Editor", "SceneMapTool", "Open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    const auto effects = [] { return Placed(CToolObjectContainer::kEffects); };
    ThenClickReadable("the workshop", "Place", [] { return FileDialog() == nullptr && CMaptool::ms_pInstance->GetAttribute() != nullptr; });
    ThenClickReadable("the things to place", "Kind", [] { return CMaptool::ms_pInstance->GetMode() == kPlaceMode; });
    ThenClickReadable("the kinds", "Effect", [this] { return Screen().Where("Object") != nullptr; });
    ThenClickReadable("the effect categories", "mark", {});
    ThenClickReadable("the marks", "quest_mark", {});
    Then("the mark chosen", [] { return CMaptool::ms_pInstance->GetToolObjects().m_strPackKind == "Effect"; },
         [this] { m_pPlayer->Click(kWorkshopGround[0], kWorkshopGround[1]); });
    // Saved, the effect is confirmed in a box; opened again, it stands where it was placed.
    ThenClickReadable("the mark placed", "Save", [effects] { return effects() == 1; });
    Then("the saved effects", [this] { return Screen().Where("Open") != nullptr && SavedInABox(std::string(SampleData::kWorkshopBaseName) + ".mel"); },
         [this] { ClickOn(Screen().Where("Open")); });
    ThenChoose("the map description again", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    ThenLeave("the workshop opened again with the mark", [effects] { return FileDialog() == nullptr && effects() == 1; });
    Play();
}


TEST_F(ToolsTest, TheMapEditorSaysWhyItOpensNoMapFileAndKeepsUnsavedWorkFromExit)
{
    // A map file beside the descriptions, where a designer may take it for one.
    const std::string descriptions = m_Root + "Data/Script/MapDescription/";
    std::filesystem::copy_file(m_Root + "Data/Map/" + SampleData::kWorkshopMapFile, descriptions + SampleData::kWorkshopMapFile);
    // The tool bar offers no New: a new map comes from a description.
    ThenOpen("Map Editor", "SceneMapTool", "Open");
    Then("the open dialog", [this] { return FileDialog() != nullptr && Screen().Where("File types") != nullptr; }, [this] {
        EXPECT_FALSE(Screen().Shows("New")) << "a button that does nothing";
        ClickOn(Screen().Where("File types"));
    });
    ThenClickReadable("the file types", "All Files(*.*)", {});
    ThenChoose("the map file", "Script/MapDescription/", {}, SampleData::kWorkshopMapFile);
    const std::string refused = std::string(SampleData::kWorkshopMapFile) + " is not a map description";
    ThenClickReadable("the box", "Open", [this, refused] {
        return FileDialog() == nullptr &&
               std::any_of(boxes.begin(), boxes.end(), [&refused](const std::string& box) { return box.find(refused) != std::string::npos; });
    });
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    // A cell kept out and not saved: Exit says so and the editor stays; saved, Exit ends it.
    ThenClickReadable("the workshop", "Keep-out", [] { return FileDialog() == nullptr && CMaptool::ms_pInstance->GetAttribute() != nullptr && CMaptool::ms_pInstance->GetResMessenger().GetMap() != nullptr; });
    const auto keptOut = [] { return CMaptool::ms_pInstance->GetAttribute()->GetCells().size(); };
    constexpr std::size_t kKeptOut = SampleData::kWorkshopKeptOut.Count();
    Then("the keep-out tool", [] { return CMaptool::ms_pInstance->GetMode() == kKeepOutMode; },
         [this] { m_pPlayer->Click(kWorkshopGround[0], kWorkshopGround[1]); });
    ThenClickReadable("the cell kept out", "Exit", [keptOut] { return keptOut() == kKeptOut + 1; });
    const std::string unsaved = "changes that are not saved";
    ThenClickReadable("the unsaved work", "Save", [this, unsaved] {
        return InScene("SceneMapTool") &&
               std::any_of(boxes.begin(), boxes.end(), [&unsaved](const std::string& box) { return box.find(unsaved) != std::string::npos; });
    });
    Then("the saved work", [this] { return SavedInABox(std::string(SampleData::kWorkshopBaseName) + ".mal"); }, [this] {
        KeepConsoleLines();
        ClickOn(Screen().Where("Exit"));
    });
    Play();
}

TEST_F(ToolsTest, TheMapEditorNamesADamagedTileAtlasOfTheWorkshop)
{
    // The workshop's first tile atlas, a loose file, full of noise.
    const std::string atlas = m_Root + "Data/Texture/" + SampleData::SetName(Data::Helper::kDefaultTileFolder) + Data::Map::kFirstAtlas;
    ASSERT_TRUE(EndToEnd::OverwriteWithNoise(atlas, 0, std::filesystem::file_size(atlas)));
    const std::string named = atlas + " is damaged: it is no image this program reads.";
    ThenOpen("Map Editor", "SceneMapTool", "Open");
    ThenChoose("the map description", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    // The workshop opens, the box naming the file; its screenshot once the frames drawn while the
    // dialog stood have passed.
    auto opened = std::make_shared<std::uint64_t>(0);  // the frame the workshop stood open at
    Then("the workshop and the box", [this, named] {
        return FileDialog() == nullptr && CMaptool::ms_pInstance->GetResMessenger().GetMap() != nullptr && BoxesSaying(named) == 1 &&
               Screen().Where("Exit") != nullptr;
    },
         [this, opened] { *opened = Screen().Frames(); });
    ThenCapture("tool-mapeditor-damaged-atlas", [this, opened] { return Screen().Frames() >= *opened + kFramesShown; });
    Then("the workshop", [] { return true; }, [this] {
        KeepConsoleLines();
        ClickOn(Screen().Where("Exit"));
    });
    Play({named});
    ExpectPicturesKept(m_Root);
    EXPECT_EQ(BoxesSaying(named), 1u) << "a file is named once, however often it is drawn";
}

// A file's bytes and the time it was last written.
struct FileState {
    std::string bytes;
    std::filesystem::file_time_type written;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code missing;
    return {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), std::filesystem::last_write_time(path, missing)};
}

TEST_F(ToolsTest, TheMapEditorNamesAMissingOrDamagedMapFileAndSavesNothingWithoutIt)
{
    const std::string folder = m_Root + "Data/Map/";
    const std::string mapFile = folder + SampleData::kWorkshopMapFile;
    const std::string base = folder + SampleData::kWorkshopBaseName;
    std::map<std::string, FileState> kept;
    for (const char* ending : {".mol", ".mel", ".mal"})
        kept[base + ending] = StateOf(base + ending);
    const std::string damaged = "not a map at all";
    std::filesystem::remove(mapFile);

    // Opened without its map file, the workshop holds its objects; a box names the file, and
    // Save says in a box why it writes nothing. The same again with the map file damaged.
    const std::string named = std::string("The map file ") + SampleData::kWorkshopMapFile;
    const std::string refused = "nothing was saved";
    constexpr std::size_t kPlaced = std::size(SampleData::kWorkshopObjects);
    const auto opened = [this, named](std::size_t times) {
        return [this, named, times] {
            return FileDialog() == nullptr && BoxesSaying(named) == times && Placed(CToolObjectContainer::kObjects) == kPlaced;
        };
    };
    ThenOpen("Map Editor", "SceneMapTool", "Open");
    ThenChoose("the map description without its map file", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    ThenClickReadable("the box naming the missing map file", "Save", opened(1));
    Then("the box refusing the save", [this, refused] { return BoxesSaying(refused) == 1 && Screen().Where("Open") != nullptr; },
         [this, mapFile, damaged] {
             Readable("the refused save");
             std::ofstream(mapFile, std::ios::binary) << damaged;
             ClickOn(Screen().Where("Open"));
         });
    ThenChoose("the map description with its map file damaged", "Script/MapDescription/", {}, SampleData::kWorkshopDescription);
    ThenClickReadable("the box naming the damaged map file", "Save", opened(2));
    Then("the save refused again", [this, refused] { return BoxesSaying(refused) == 2 && Screen().Where("Exit") != nullptr; },
         [this] {
             Readable("the save refused again");
             KeepConsoleLines();
             ClickOn(Screen().Where("Exit"));
         });
    // The file is reported once for each open: missing, then unreadable; the damaged one is
    // named as such.
    const std::string unread = std::string("<< cannot open file >> ") + SampleData::kWorkshopMapFile;
    Play({unread, unread, mapFile + " is damaged: its contents run past its end."});

    EXPECT_EQ(BoxesSaying(named), 2u) << "one box for each open";
    EXPECT_EQ(BoxesSaying(refused), 2u) << "one box for each save";
    EXPECT_EQ(BoxesSaying("File Save Success."), 0u);
    for (const auto& [path, state] : kept)
        EXPECT_TRUE(StateOf(path) == state) << path << " was written";
    EXPECT_EQ(StateOf(mapFile).bytes, damaged);
}

} // namespace
