// The map editor's model: its start and end, the messages it takes itself, the map resource
// messenger (create, load, save, import and the bounds of its map access) and the tool scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maptool_fixture.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/uihandler/message/envwndmsg.h"
#include "share/logicobject/support/map/list/flyweight/container.h"

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;

// Drives the map editor through messages, menu numbers and console words, then judges it by what
// it leaves behind: commands run, messages posted, boxes shown, the logs of the camera, light and
// day, and the map's own arrays. A test that needs a map first creates one or writes a file and
// loads it. The recorded lists grow through a test, so counts are either cumulative or taken after
// a clear. Tests that look at the editor's end reset the fixture's pointer and then read the
// kernel, which outlives it. The last test drops that editor and lets a scene make its own.
std::vector<std::string> Executed(const RecordingKernel& kernel) { return kernel.executed; }

// The editor is already started when the body begins, so the first half reads what the start left
// behind and the second half resets the pointer and looks for the reverse.
TEST_F(MaptoolTest, InitStartsTheViewAndTheWordsAndTheEndUndoesIt)
{
    // The whole list is compared, so a further command or a changed order at the start fails here.
    EXPECT_EQ(Executed(kernel), (std::vector<std::string>{"rc_windowmouse 1", "rc_staticgeometry 1"}));
    const DisplayFlags& flags = kernel.GetPropertyManager()->GetDisplayFlags();
    EXPECT_EQ(flags.effectName, 0);
    EXPECT_EQ(flags.effectMode, 0);
    EXPECT_EQ(maptool->GetEditHeight().m_fStrength, 0.1f);
    EXPECT_EQ(maptool->GetEditHeight().m_fSlopeLimit, 0.5f);
    EXPECT_NE(maptool->GetAttribute(), nullptr);
    EXPECT_NE(maptool->GetCommand().GetId(), 0u);
    // No map-list row 65535: the camera only gets its move speeds.
    EXPECT_EQ(environment.camera.log, (std::vector<std::string>{"SetMoveSpeed 0.005 0.01"}));
    // Kept in a local because the filter belongs to the kernel: the same pointer is asked again
    // after the editor is gone.
    ICommandFilter* words = kernel.GetCommandFilter();
    // Pairs a right argument count with one that is off by one: importmap takes three arguments,
    // importmapex seven and reverseheight none.
    const std::vector<std::pair<std::string, bool>> lines = {
        {"importmap 1 2 a.map", true},          {"importmap 1 2", false},
        {"importmapex 1 2 a.map 0 0 4 4", true}, {"importmapex 1 2 a.map 0 0 4", false},
        {"reverseheight", true},                 {"reverseheight 1", false}};
    for (const auto& [line, parsed] : lines) {
        // Parse hands over a command the caller must free, or null when the line does not fit the
        // word.
        std::unique_ptr<CConsoleCommandMsg> command(words->Parse(line));
        EXPECT_EQ(command != nullptr, parsed) << line;
    }

    // Leaving with no map gives nothing back, yet ends the view and the words.
    const std::size_t posted = kernel.posted.size();
    maptool.reset();
    EXPECT_TRUE(kernel.PostedOf<CDestroyEnvironmentMapMsg>().empty());
    EXPECT_EQ(kernel.posted.size(), posted + 1) << "only the highlight's empty list";
    // Undoes the rc_windowmouse 1 that the start ran.
    EXPECT_EQ(kernel.executed.back(), "rc_windowmouse 0");
    // This very line parsed above, so null now means the word was taken out with the editor.
    std::unique_ptr<CConsoleCommandMsg> gone(words->Parse("reverseheight"));
    EXPECT_EQ(gone, nullptr);
    // The static pointer must not outlive the attribute it points to, or a later user would reach
    // freed memory.
    EXPECT_EQ(Framework::Model::Tool::Map::Attribute::ms_pInstance, nullptr);
}

// Starts the editor a second time with the row in place, because the camera, light and day
// settings are applied during Init.
TEST_F(MaptoolTest, MapListRowSetsTheCameraLightAndDay)
{
    maptool.reset();
    // Drops the entries of the fixture's own start, which would otherwise come first in the exact
    // comparison below.
    environment.camera.log.clear();
    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Support::Map::List::Stock row;
    // 0xffff is 65535, the row whose absence left the camera with just its move speeds in the test
    // above.
    row.wIndex = 0xffff;
    // Distinct values 1 to 11 make every number in the log name its source: value n comes from
    // fCamera[n - 1]. So SetNearLimit 1 3 4 reads entries 0, 2 and 3, and SetNearHeight 2 reads
    // entry 1.
    for (int i = 0; i < 11; ++i)
        row.fCamera[i] = static_cast<float>(i + 1);
    // Nothing below passes the container to the editor, so Init has to find the row by itself, and
    // the row must be in before Init runs.
    maps.Insert(row);
    maptool = std::make_unique<CMaptool>();
    maptool->Init();
    EXPECT_EQ(environment.camera.log,
              (std::vector<std::string>{"SetNearLimit 1 3 4", "SetFarLimit 5 7 8", "SetNearHeight 2", "SetFarHeight 6",
                                        "SetDistance 9", "SetHorizontalAngle 10", "SetVerticalAngle 11",
                                        "SetMoveSpeed 0.005 0.01"}));
    EXPECT_EQ(environment.light.log, (std::vector<std::string>{"light SetAmbientColor 1 1 1"}));
    // The order counts: the day is switched off before it is cleared.
    EXPECT_EQ(day.log, (std::vector<std::string>{"SetEnable 0", "Clear"}));
}

// Follows one map from creation through a refused second creation to the editor's end, with the
// same messenger reference throughout.
TEST_F(MaptoolTest, CreateHoldsTheMapShowsItAndSpawnsTheCharacter)
{
    // -1 stands for no terrain doll while there is no map.
    EXPECT_EQ(maptool->GetResMessenger().GetTerrainDoll(), -1);
    EXPECT_TRUE(Create("new.map", 32, 16));
    // This reference points into the editor, so it must not be used once the editor is reset at
    // the end of the test.
    const CMaptoolResMessenger& messenger = maptool->GetResMessenger();
    ASSERT_NE(messenger.GetMap(), nullptr);
    EXPECT_EQ(messenger.GetMap()->GetMapWidth(), 32u);
    EXPECT_EQ(messenger.GetWidth(), 32);
    EXPECT_EQ(messenger.GetHeight(), 16);
    EXPECT_EQ(messenger.GetTerrainDoll(), 2);
    EXPECT_EQ(messenger.GetMapName(), "new.map");
    const auto shown = kernel.PostedOf<CCreateEnvironmentMapMsg>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->m_strName, "new.map");
    ASSERT_TRUE(maptool->GetToolPlayer().Exists());
    // The character stands in the middle of the map: 32 / 2 = 16 across and 16 / 2 = 8 along Z, at
    // height 0 on the flat new ground.
    EXPECT_EQ(maptool->GetToolPlayer().GetX(), 16.0f);
    EXPECT_EQ(maptool->GetToolPlayer().GetY(), 0.0f);
    EXPECT_EQ(maptool->GetToolPlayer().GetZ(), 8.0f);

    // A size the repository refuses changes nothing and spawns no one.
    maptool->GetToolPlayer().Remove();
    kernel.printed.clear();
    // True means the message was taken, not that a map was made: the width 20 is refused, and the
    // one printed line below is the sign of it.
    EXPECT_TRUE(Create("odd.map", 20, 16));
    EXPECT_EQ(messenger.GetMapName(), "new.map");
    EXPECT_EQ(messenger.GetWidth(), 32);
    EXPECT_FALSE(maptool->GetToolPlayer().Exists());
    // The posted list was not cleared, so the one message is still that of new.map.
    EXPECT_EQ(kernel.PostedOf<CCreateEnvironmentMapMsg>().size(), 1u);
    EXPECT_EQ(kernel.printed.size(), 1u);

    // Leaving drops the map from the stage and gives it back.
    IResource* unit = messenger.GetMap();
    // Compared as a difference, since the editor need not be the only holder of the unit.
    const int held = unit->GetStock().nRefCount;
    maptool.reset();
    EXPECT_EQ(kernel.PostedOf<CDestroyEnvironmentMapMsg>().size(), 1u);
    EXPECT_EQ(unit->GetStock().nRefCount, held - 1);
}

TEST_F(MaptoolTest, LoadKeepsThePreviousMapWhenTheFileIsMissing)
{
    // The single height of 3 marks this file, so reading it back shows that the held map came from
    // disk.
    WriteMap("a.map", 16, 16, [](DataMap& map) { map.GetStock().vecHeight[0] = 3.0f; });
    CPDLoadMapMsg load("a.map");
    EXPECT_TRUE(Offer(load));
    EXPECT_EQ(maptool->GetResMessenger().GetMapName(), "a.map");
    EXPECT_EQ(Height(0, 0), 3.0f);
    // A load tells both tile windows once to fill themselves again.
    EXPECT_EQ(kernel.PostedOf<CMapTileWndUpdateMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CMapCustomTileWndUpdateMsg>().size(), 1u);

    // The failed load is still a taken message; the name, the height and the unchanged count of
    // shown maps prove that the old map stayed.
    CPDLoadMapMsg missing("none.map");
    EXPECT_TRUE(Offer(missing));
    EXPECT_EQ(maptool->GetResMessenger().GetMapName(), "a.map");
    EXPECT_EQ(Height(0, 0), 3.0f);
    EXPECT_EQ(kernel.PostedOf<CCreateEnvironmentMapMsg>().size(), 1u);
    EXPECT_EQ(boxes, (std::vector<std::string>{"File open: The map file none.map is missing or cannot be read: it was not opened."}));
}

TEST_F(MaptoolTest, NamesThatLeaveTheDataFolderAreRefused)
{
    // Four ways out of the folder: a parent step, an absolute path, one folder down and two up
    // with backslashes, and a drive letter.
    for (const std::string name : {"../a.map", "/tmp/a.map", "maps\\..\\..\\a.map", "C:\\a.map"}) {
        kernel.printed.clear();
        EXPECT_FALSE(MaptoolFile::IsAccepted(name)) << name;
        // The list is cleared for each name, so this asks for exactly one console line per
        // refusal.
        EXPECT_EQ(kernel.printed.size(), 1u) << name;
    }
    // Two dots inside a file name are no parent step, and a backslash between folders is fine.
    for (const std::string name : {"a.map", "sub/a..b.map", "x\\y.map"})
        EXPECT_TRUE(MaptoolFile::IsAccepted(name)) << name;
    // The file really exists and the refused path would lead back to it, so the refusal must come
    // from the name and not from a missing file.
    WriteMap("a.map", 16, 16);
    EXPECT_FALSE(maptool->GetResMessenger().LoadMap("../Map/a.map"));
    EXPECT_EQ(maptool->GetResMessenger().GetMap(), nullptr);
}

TEST_F(MaptoolTest, SaveUnderANewNameHoldsTheFileJustWritten)
{
    // With the hook off, boxes reach the backend's list, which also records caption and kind; this
    // test reads them there and not from the fixture's boxes.
    Platform::SetMessageBoxHook(nullptr);
    CMaptoolResMessenger& messenger = maptool->GetResMessenger();
    EXPECT_FALSE(messenger.SaveMap("x.map", true)) << "no map yet";
    ASSERT_TRUE(Create("work.map", 16, 16));
    // An edit made only in memory: finding 7.5 after the save shows that the map now held carries
    // it.
    SetHeight(3, 4, 7.5f);
    CPDSaveMapMsg save("saved.map");
    EXPECT_TRUE(Offer(save));
    EXPECT_EQ(messenger.GetMapName(), "saved.map");
    ASSERT_NE(messenger.GetMap(), nullptr);
    // The unit's own name changes too, not just the name the messenger reports.
    EXPECT_EQ(messenger.GetMap()->GetStock().strName, "saved.map");
    EXPECT_EQ(Height(3, 4), 7.5f);
    EXPECT_TRUE(backend->MessageBoxes().empty()) << "the producer's save shows no box";

    // Save-all: the success box, an information, only after a successful save; then the keep-out
    // cells' box for the map's base name.
    Menu(5);
    ASSERT_EQ(backend->MessageBoxes().size(), 2u);
    EXPECT_EQ(backend->MessageBoxes()[0].text, "saved.map File Save Success.");
    EXPECT_EQ(backend->MessageBoxes()[0].caption, "Save Success");
    EXPECT_EQ(backend->MessageBoxes()[0].kind, Platform::BoxKind::Information);
    // Only the extension differs from the map's name: saved.map gives saved.mal.
    EXPECT_EQ(backend->MessageBoxes()[1].text, "saved.mal File Save Success.");

    // A write that fails (its folder is a file) shows the loader's report, not the success box.
    data->Write("Map/blocked", "x");
    EXPECT_FALSE(messenger.SaveMap("blocked/b.map", true));
    // Counts by caption, because the failed save adds a box of its own; the two successes are
    // those of the menu save above.
    std::size_t successes = 0;
    for (const auto& box : backend->MessageBoxes())
        successes += box.caption == "Save Success" ? 1 : 0;
    EXPECT_EQ(successes, 2u);
}

TEST_F(MaptoolTest, AccessStopsAtTheLastCellColumnAndRow)
{
    ASSERT_TRUE(Create("edge.map", 16, 16));
    CMaptoolResMessenger& messenger = maptool->GetResMessenger();
    // Reads the raw array past the messenger, which is the only way to tell a refused write from a
    // bounded read.
    const auto* stock = &messenger.GetMap()->GetMapData()->GetStock();
    // Vertex (16, 16) exists in the map, yet the access leaves it alone.
    EXPECT_EQ(stock->vecHeight.size(), 17u * 17u);
    // Column 16, row 16 and column -1 are each one step outside the allowed 0 to 15.
    messenger.SetVertexHeight(16, 3, 5.0f);
    messenger.SetVertexHeight(3, 16, 5.0f);
    messenger.SetVertexHeight(-1, 0, 5.0f);
    // Heights lie row by row with 17 to a row, so vertex (16, 3) is entry 3 * 17 + 16 = 67 and
    // vertex (3, 16) is entry 275.
    EXPECT_EQ(stock->vecHeight[3 * 17 + 16], 0.0f);
    EXPECT_EQ(stock->vecHeight[16 * 17 + 3], 0.0f);
    stock = &messenger.GetMap()->GetMapData()->GetStock();
    // Puts a real 4 at vertex (16, 0), so the 0 read through the messenger comes from its bound
    // and not from the data.
    messenger.GetMap()->GetMapData()->GetStock().vecHeight[16] = 4.0f;
    EXPECT_EQ(messenger.GetVertexHeight(16, 0), 0.0f);
    // Outside the bound a colour reads as opaque white, while a height reads as 0.
    EXPECT_EQ(messenger.GetVertexColor(16, 0), 0xFFFFFFFFu);
    messenger.SetVertexHeight(15, 15, 2.0f);
    EXPECT_EQ(messenger.GetVertexHeight(15, 15), 2.0f);
    // Cells run 16 to a row, unlike the 17 vertices, and the fractions are cut: (3.7, 2.2) is cell
    // (3, 2), index 35.
    EXPECT_EQ(messenger.CellIndex(3.7f, 2.2f), 3 + 16 * 2);
    EXPECT_FALSE(messenger.InMap(16, 0));
    EXPECT_TRUE(messenger.InMap(15, 15));
}

TEST_F(MaptoolTest, ImportMapCopiesAWholeMapOfTheSameSize)
{
    WriteMap("src.map", 16, 16, [](DataMap& map) {
        auto& stock = map.GetStock();
        // The values change from one entry to the next and from row to row (17 % 9 = 8, 17 % 4 =
        // 1), so a copy shifted by a column or a row would not compare equal.
        for (std::size_t i = 0; i < stock.vecHeight.size(); ++i) {
            stock.vecHeight[i] = static_cast<float>(i % 9);
            stock.vecColor[i] = 0xFF000000u + static_cast<std::uint32_t>(i);
            stock.vecLayer[i] = static_cast<std::uint32_t>(i % 4);
        }
        // Tile patterns have an array of their own length, hence the second loop.
        for (std::size_t i = 0; i < stock.vecTexPattern.size(); ++i)
            stock.vecTexPattern[i] = static_cast<std::uint16_t>(i % 4);
        map.AddWaterCell(2, 3, 1.5f, "Effect\\Water\\lake.txt");
        map.AddCustomTile(4, 5, 2, "road.dds", 2, 1, 1);
    });
    ASSERT_TRUE(Create("dest.map", 16, 16));
    // Offset 0, 0 with equal sizes makes the whole source fit, so complete arrays can be compared.
    EXPECT_TRUE(Console("importmap", {"0", "0", "src.map"}));
    const auto& dest = maptool->GetResMessenger().GetMap()->GetMapData()->GetStock();
    // Loads the source through the repository to compare against what the editor imported; this
    // takes a reference of the test's own.
    IResource* source = IResource::IRepository::ms_pInstance->Load({"src.map", ResourceType::Map});
    ASSERT_NE(source, nullptr);
    // The cast holds because the resource was asked for as a Map.
    const auto& src = static_cast<Framework::ResManager::Resource::Units::Map*>(source)->GetMapData()->GetStock();
    EXPECT_EQ(dest.vecHeight, src.vecHeight);
    EXPECT_EQ(dest.vecColor, src.vecColor);
    EXPECT_EQ(dest.vecLayer, src.vecLayer);
    EXPECT_EQ(dest.vecTexPattern, src.vecTexPattern);
    EXPECT_EQ(dest.mapWaterArea, src.mapWaterArea);
    ASSERT_EQ(dest.mapCustomTile.count("road.dds"), 1u);
    EXPECT_EQ(dest.mapCustomTile.at("road.dds").vecTile, src.mapCustomTile.at("road.dds").vecTile);
    EXPECT_EQ(dest.mapCustomTile.at("road.dds").property, 2);
    IResource::IRepository::ms_pInstance->Release(source);
    // The terrain follows the data.
    EXPECT_EQ(maptool->GetResMessenger().GetMap()->GetVertexHeight(5, 1), src.vecHeight[17 + 5]);
}

TEST_F(MaptoolTest, ImportMapExCopiesOnlyWhatFits)
{
    WriteMap("src.map", 16, 16, [](DataMap& map) {
        for (float& height : map.GetStock().vecHeight)
            height = 6.0f;
    });
    ASSERT_TRUE(Create("dest.map", 16, 16));
    // The rectangle 4 x 4 from (2, 2) lands at (14, 14): vertices 14 to 16 only.
    EXPECT_TRUE(Console("importmapex", {"14", "14", "src.map", "2", "2", "4", "4"}));
    const auto& heights = maptool->GetResMessenger().GetMap()->GetMapData()->GetStock().vecHeight;
    for (std::int32_t row = 0; row <= 16; ++row) {
        for (std::int32_t col = 0; col <= 16; ++col) {
            // Nine vertices change and the others must stay 0. Row and column 16 are included: the
            // import writes the map's last vertices, which the messenger's SetVertexHeight
            // refuses.
            const float expected = col >= 14 && row >= 14 ? 6.0f : 0.0f;
            EXPECT_EQ(heights[static_cast<std::size_t>(row * 17 + col)], expected) << col << "," << row;
        }
    }
    // Object files are taken, keep-out files and others are not; nothing is read for them.
    EXPECT_TRUE(Console("importmap", {"0", "0", "a.mol"}));
    EXPECT_TRUE(Console("importmapex", {"0", "0", "a.mel", "0", "0", "1", "1"}));
    EXPECT_FALSE(Console("importmap", {"0", "0", "a.mal"}));
    EXPECT_FALSE(Console("importmap", {"0", "0", "a.txt"}));
    // The word parses, as the first test shows, yet the editor does not take the command.
    EXPECT_FALSE(Console("reverseheight", {}));
}

TEST_F(MaptoolTest, WindowMessagesSetTheParts)
{
    // The grid colour: one channel at a time, posted with the visibility.
    CMapGridColorMag green('g', 200);
    EXPECT_TRUE(Offer(green));
    // An unknown channel letter leaves the colour alone but still posts it, so a second message
    // with the same value follows.
    CMapGridColorMag other('x', 9);
    EXPECT_TRUE(Offer(other));
    const auto grids = kernel.PostedOf<CMapGridVisibilityMsg>();
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0]->m_dwValue, 0x00C800u);
    EXPECT_EQ(grids[0]->m_byVisible, 0);
    EXPECT_EQ(grids[1]->m_dwValue, 0x00C800u);

    // A pack named Water goes to the water brush and leaves the object tool's pack empty; the
    // effect pack below goes to the object tool.
    CObjPackNameMsg water("Water", "Effect\\Water", "sea.txt", 5);
    EXPECT_TRUE(Offer(water));
    EXPECT_EQ(maptool->GetEditWater().m_strKind, "Effect");
    EXPECT_EQ(maptool->GetEditWater().m_strFolder, "Effect\\Water");
    EXPECT_EQ(maptool->GetEditWater().m_strFile, "sea.txt");
    EXPECT_TRUE(maptool->GetToolObjects().m_strPackKind.empty());
    CObjPackNameMsg effect("Effect", "Effect\\Fire", "torch.txt", 12);
    EXPECT_TRUE(Offer(effect));
    EXPECT_EQ(maptool->GetToolObjects().m_strPackFile, "torch.txt");
    // The message's number lands in entry 1, and entry 2 is set to 1.
    EXPECT_EQ(maptool->GetToolObjects().m_nEffectParameter[1], 12);
    EXPECT_EQ(maptool->GetToolObjects().m_nEffectParameter[2], 1);

    // The editor's own effect notice coming back is not taken; the window's is.
    CEffectInfoMsg own(77, {1, 2, 3, 4, 5, 6, 7}, false);
    EXPECT_FALSE(Offer(own));
    CEffectInfoMsg fromWindow(77, {1, 2, 3, 4, 5, 6, 7}, true);
    EXPECT_TRUE(Offer(fromWindow));
    EXPECT_EQ(maptool->GetToolObjects().m_dwPickedDoll, 77u);
    // The seven parameters fill entries 1 to 7, so the last one, 7, is found at index 7.
    EXPECT_EQ(maptool->GetToolObjects().m_nEffectParameter[7], 7);
    EXPECT_EQ(maptool->GetToolObjects().m_nLastOperation, 10);

    CMapCustomTileMsg tile("stone.dds");
    EXPECT_TRUE(Offer(tile));
    EXPECT_EQ(maptool->GetEditTile().m_strCustomTile, "stone.dds");
    CPackEditAttrMsg attribute(true);
    EXPECT_TRUE(Offer(attribute));
    EXPECT_TRUE(maptool->IsPackAttributeMode());
    CPackWndSelectMsg select;
    EXPECT_TRUE(Offer(select)) << "object-pack requests are taken";
}

TEST_F(MaptoolTest, TileIndexSetsLayersAndAsksForTheAttribute)
{
    ASSERT_TRUE(Create("tiles.map", 16, 16));
    // Gives layer 2 the texture 7, the number the attribute answer below has to bring back.
    CMaptoolTileIndexMsg layer(2, 7);
    EXPECT_TRUE(Offer(layer));
    EXPECT_EQ(maptool->GetResMessenger().GetLayerTexture(2), 7u);
    // Choosing a tile both stores its index and posts the attribute, here the 7 set above.
    CMapTileIndexMsg index(2);
    EXPECT_TRUE(Offer(index));
    const auto answers = kernel.PostedOf<CMaptoolbarAttributesg>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->m_nValue, 7);
    EXPECT_EQ(maptool->GetEditTile().m_nTileIndex, 2);
}

TEST_F(MaptoolTest, LoadScriptDropsTheMapAndRunsTheScript)
{
    ASSERT_TRUE(Create("old.map", 16, 16));
    data->Write("Script/MapDescription/a.txt", "create_map a.map 16 16");
    // This script exists too, so its refusal below is due to the space in its name and not to a
    // missing file.
    data->Write("Script/MapDescription/a b.txt", "create_map a.map 16 16");
    // The answer must be queued before the menu call, because the dialog is opened and answered
    // inside that call.
    dialogs->QueueFile(data->Root() + "Script/MapDescription/a.txt");
    EXPECT_TRUE(Menu(1));
    ASSERT_EQ(dialogs->FileRequests().size(), 1u);
    EXPECT_EQ(dialogs->FileRequests()[0].title, "File open");
    EXPECT_FALSE(dialogs->FileRequests()[0].save);
    // The map is gone before the script has made another: the kernel here records the command, so
    // create_map is not carried out.
    EXPECT_EQ(maptool->GetResMessenger().GetMap(), nullptr);
    EXPECT_EQ(kernel.PostedOf<CDestroyEnvironmentMapMsg>().size(), 1u);
    // The full path from the dialog is cut down to the part below the Script folder.
    EXPECT_EQ(kernel.executed.back(), "load_script MapDescription/a.txt");
    const auto water = kernel.PostedOf<CMapWaterVisibilityMsg>();
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(water[0]->m_byVisible, 0);
    EXPECT_EQ(maptool->GetToolObjects().m_nLastOperation, 9);

    // A cancelled dialog changes nothing; a name of two words is not run.
    const std::size_t ran = kernel.executed.size();
    dialogs->QueueFile(std::nullopt);
    Menu(1);
    dialogs->QueueFile(data->Root() + "Script/MapDescription/a b.txt");
    Menu(1);
    EXPECT_EQ(kernel.executed.size(), ran);
}

TEST_F(MaptoolTest, SavePackAsSaysPacksCannotBeSaved)
{
    data->Write("Object/Pack/old.pak", "x");
    dialogs->QueueFile(data->Root() + "Object/Pack/a.pak");
    // True asks for a save, so the file dialog opens and the refusal follows; false below is taken
    // without a dialog.
    CPackEditSaveMsg save(true);
    EXPECT_TRUE(Offer(save));
    ASSERT_EQ(dialogs->FileRequests().size(), 1u);
    EXPECT_TRUE(dialogs->FileRequests()[0].save);
    EXPECT_EQ(boxes, (std::vector<std::string>{"File save: Object packs cannot be saved."}));
    CPackEditSaveMsg closed(false);
    EXPECT_TRUE(Offer(closed));
    EXPECT_EQ(dialogs->FileRequests().size(), 1u);
}

// ---- The tool scenes ----

TEST_F(MaptoolTest, MapToolSceneOwnsTheEditorWhileEntered)
{
    // The scene makes its own editor, so the fixture's must be gone first, and clearing the
    // commands lets the index below count from the scene's start.
    maptool.reset();
    kernel.executed.clear();
    {
        CMapToolScene scene;
        scene.Leave();
        EXPECT_EQ(mode.GetMode(), 0) << "leaving without an editor";
        scene.Enter();
        EXPECT_EQ(mode.GetMode(), 1);
        CMaptool* made = scene.GetMaptool();
        ASSERT_NE(made, nullptr);
        scene.Enter();
        EXPECT_EQ(scene.GetMaptool(), made) << "made once";
        // Entries 0 and 1 are the two commands that the editor's start runs.
        EXPECT_EQ(kernel.executed[2], "ds_zfar 10000");

        // The scene turns the word into a show message for 1 and a hide message for 0.
        CConsoleCommandMsg show("envwnd", {"1"}, "envwnd 1");
        EXPECT_TRUE(scene.OnMessage(&show));
        CConsoleCommandMsg hide("envwnd", {"0"}, "envwnd 0");
        EXPECT_TRUE(scene.OnMessage(&hide));
        EXPECT_EQ(kernel.PostedOf<Model::Message::EnvWnd::ShowEnvWnd>().size(), 1u);
        EXPECT_EQ(kernel.PostedOf<Model::Message::EnvWnd::HideEnvWnd>().size(), 1u);
        // A message that is not the scene's own word reaches the editor, which creates the map.
        CPDCreateMapMsg create("scene.map", 16, 16);
        EXPECT_TRUE(scene.OnMessage(&create));
        EXPECT_NE(scene.GetMaptool()->GetResMessenger().GetMap(), nullptr);
        scene.Leave();
        EXPECT_EQ(scene.GetMaptool(), nullptr);
        EXPECT_EQ(mode.GetMode(), 0);
        // The same message is refused once Leave has destroyed the editor.
        EXPECT_FALSE(scene.OnMessage(&create));
    }
    CCharViewScene viewer;
    CConsoleCommandMsg show("envwnd", {"1"}, "envwnd 1");
    EXPECT_FALSE(viewer.OnMessage(&show)) << "the viewer scene takes nothing without its viewer";
}

} // namespace
