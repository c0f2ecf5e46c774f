// The map editor's water, vertex colour and tile painters, the colour dialog and the keep-out
// cells with their files.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "maptool_fixture.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"

namespace {

constexpr std::uint32_t kPaintCtrl = 17;

class MaptoolPaintTest : public MaptoolTest {
protected:
    void SetUp() override
    {
        MaptoolTest::SetUp();
        kernel.GetPropertyManager()->SetValue("path_mapeffect", "MapEffect\\");
        ASSERT_TRUE(Create("paint.map", 16, 16));
    }
    const Framework::DriverKernel::Data::MAPDATA& Stock()
    {
        return maptool->GetResMessenger().GetMap()->GetMapData()->GetStock();
    }
    // The water cells of the area, by cell index.
    std::vector<std::uint32_t> WaterCells(const std::string& area)
    {
        std::vector<std::uint32_t> cells;
        const auto found = Stock().mapWaterArea.find(area);
        if (found != Stock().mapWaterArea.end()) {
            for (const auto& cell : found->second)
                cells.push_back(cell.index);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    Framework::Model::Tool::Map::Attribute& KeepOut() { return *maptool->GetAttribute(); }
    std::vector<std::int32_t> LastKeepOut() const
    {
        const auto posted = kernel.PostedOf<CMapKeepOutNodeMsg>();
        return posted.empty() ? std::vector<std::int32_t>{0xDEAD} : posted.back()->GetCells();
    }
    // A keep-out file through its writer: W x H bytes, the listed cells set to their values.
    void WriteKeepOut(const std::string& name, std::uint32_t width, std::uint32_t height,
                      const std::vector<std::array<std::uint32_t, 3>>& cells)
    {
        Framework::DriverKernel::Data::MapKeepout file;
        file.Init(width, height);
        for (const auto& cell : cells)
            file.SetCell(cell[0], cell[1], static_cast<std::uint8_t>(cell[2]));
        Framework::DriverKernel::Data::Buffer buffer(1u << 16);
        file.Save(buffer);
        data->Write("MapEffect/" + name, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }
    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(data->Root() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(MaptoolPaintTest, WaterPaintsTheClippedSquareAtItsHeightAndSkipsUndoCells)
{
    CMaptoolEditWater& water = maptool->GetEditWater();
    water.m_fHeight = 2.5f;
    water.m_nCellX = 5;
    water.m_nCellY = 5;
    // An incomplete description paints nothing.
    for (const auto& description : {std::array<const char*, 3>{"Effect", "", "w.txt"},
                                    std::array<const char*, 3>{"Effect", "Sea", ""}}) {
        water.m_strKind = description[0];
        water.m_strFolder = description[1];
        water.m_strFile = description[2];
        water.Paint(true);
        EXPECT_TRUE(Stock().mapWaterArea.empty());
    }
    CObjPackNameMsg pick("Water", "Sea", "w.txt", 0);
    Offer(pick);
    const std::string area = "Effect\\Sea\\w.txt";
    for (const std::int32_t size : {0, 1}) {
        water.m_nBrushSize = size;
        water.Paint(true);
        EXPECT_EQ(WaterCells(area), (std::vector<std::uint32_t>{5 + 5 * 16})) << size;
        water.Paint(false);
        EXPECT_TRUE(WaterCells(area).empty());
    }
    // Size 10 reaches 9 cells each way, clipped at the map's edges: columns and rows 0 to 14.
    water.m_nBrushSize = 10;
    water.Paint(true);
    EXPECT_EQ(WaterCells(area).size(), 15u * 15u);
    EXPECT_EQ(Stock().mapWaterArea.at(area)[0].height, 2.5f);
    EXPECT_TRUE(maptool->GetUndo().GetRecords().empty()) << "water is not recorded";
    water.Paint(false);

    // Cells the undo holds are skipped; through the input: mode 21 adds, a right drag removes.
    maptool->GetUndo().RecordValue(3, 3, 0);
    water.m_nBrushSize = 2;
    water.m_nCellX = 3;
    water.m_nCellY = 3;
    water.Paint(true);
    EXPECT_EQ(WaterCells(area).size(), 8u);
    water.Paint(false);
    Menu(21);
    water.m_nBrushSize = 1;
    EXPECT_TRUE(Mouse(1, 0, 0, 7.9f, 2.2f));
    EXPECT_EQ(WaterCells(area), (std::vector<std::uint32_t>{7 + 2 * 16}));
    EXPECT_FALSE(Drag(PressRecord::kRight, 0, 0, 7.1f, 2.9f));
    EXPECT_TRUE(WaterCells(area).empty());
}

TEST_F(MaptoolPaintTest, ColourBlendsOncePerStrokeAndRecordsTheOldColour)
{
    CMaptoolEditColor& color = maptool->GetEditColor();
    const struct {
        std::int32_t blend;
        std::uint32_t old, expected;
    } blends[] = {{0, 0x00123456u, 0xFF123456u}, {100, 0x00123456u, 0xFFFFFFFFu}, {50, 0xFF000000u, 0xFF7F7F7Fu}};
    for (const auto& blend : blends) {
        color.m_nBlend = blend.blend;
        EXPECT_EQ(color.Blend(blend.old, 0xFFFFFFFFu), blend.expected) << blend.blend;
    }

    CMaptoolResMessenger& map = maptool->GetResMessenger();
    map.SetVertexColor(4, 4, 0xFF000000u);
    color.m_nBlend = 50;
    Menu(20);
    EXPECT_TRUE(Mouse(1, 0, 0, 4.4f, 3.6f));
    EXPECT_EQ(map.GetVertexColor(4, 4), 0xFF7F7F7Fu);
    EXPECT_TRUE(Drag(PressRecord::kLeft, 1, 1, 4.2f, 4.2f));
    EXPECT_EQ(map.GetVertexColor(4, 4), 0xFF7F7F7Fu) << "one blend per stroke";
    ASSERT_EQ(maptool->GetUndo().GetRecords().size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(maptool->GetUndo().GetRecords()[0].value), 0xFF000000u);

    // A brush of 2 takes the 3 x 3 vertices, clipped at the corner.
    map.SetVertexColor(1, 1, 0xFF000000u);
    Mouse(1, 0, 0, 0.2f, 0.2f);
    color.m_nBrushSize = 2;
    color.Paint();
    EXPECT_EQ(maptool->GetUndo().GetRecords().size(), 4u);
    // Ctrl+Z gives the old colours back.
    Key(kPaintCtrl);
    Key(90);
    EXPECT_EQ(map.GetVertexColor(1, 1), 0xFF000000u);
}

TEST_F(MaptoolPaintTest, CtrlZSwapsTileLayersAndVertexColoursExactly)
{
    // Every vertex starts with its own layer and colour, so a value put back at the wrong vertex shows.
    auto& stock = maptool->GetResMessenger().GetMap()->GetMapData()->GetStock();
    for (std::size_t i = 0; i < stock.vecLayer.size(); ++i) {
        stock.vecLayer[i] = static_cast<std::uint32_t>(i % 3);
        stock.vecColor[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x010203u);
        stock.vecHeight[i] = static_cast<float>(i % 5) * 0.25f;
    }
    const auto before = stock;
    CMaptoolEditColor& color = maptool->GetEditColor();
    color.m_nBlend = 40;
    color.m_nRed = 200;
    color.m_nBrushSize = 3;
    maptool->GetEditTile().m_nTileIndex = 3;
    const struct {
        std::int32_t mode;
        const char* name;
    } strokes[] = {{19, "tile layers"}, {20, "vertex colours"}};
    for (const auto& stroke : strokes) {
        stock = before;
        Menu(stroke.mode);
        // A stroke that passes some vertices more than once, and one at the map's far corner.
        Mouse(1, 0, 0, 2.2f, 2.2f);
        for (const auto& [x, z] : {std::pair{3.4f, 2.1f}, std::pair{2.2f, 2.2f}, std::pair{4.6f, 3.3f},
                                   std::pair{3.4f, 2.1f}, std::pair{15.9f, 15.8f}})
            Drag(PressRecord::kLeft, 1, 1, x, z);
        Drag(PressRecord::kLeft, 1, 1, 15.9f, 15.8f, true);
        const auto after = stock;
        EXPECT_NE(after.vecLayer == before.vecLayer && after.vecColor == before.vecColor, true) << stroke.name;
        Key(kPaintCtrl);
        Key(90);
        EXPECT_EQ(stock.vecLayer, before.vecLayer) << stroke.name;
        EXPECT_EQ(stock.vecColor, before.vecColor) << stroke.name;
        EXPECT_EQ(stock.vecHeight, before.vecHeight) << stroke.name;
        Key(90);
        EXPECT_EQ(stock.vecLayer, after.vecLayer) << stroke.name << ": redo";
        EXPECT_EQ(stock.vecColor, after.vecColor) << stroke.name << ": redo";
        EXPECT_EQ(stock.vecHeight, after.vecHeight) << stroke.name << ": redo";
        // Noise over a selection after the stroke is undone alone: the stroke's records go, and no
        // height is put back from them.
        Key(90);
        KeyUp(kPaintCtrl);
        Menu(15);
        maptool->GetHighlight().RectSelect(2 + 2 * 16);
        maptool->GetHighlight().RectSelect(4 + 3 * 16);
        const auto noisy = stock;
        Menu(17);
        Key(kPaintCtrl);
        Key(90);
        KeyUp(kPaintCtrl);
        EXPECT_EQ(stock.vecHeight, noisy.vecHeight) << stroke.name << ": noise undone";
        EXPECT_EQ(stock.vecLayer, noisy.vecLayer) << stroke.name;
        EXPECT_EQ(stock.vecColor, noisy.vecColor) << stroke.name;
    }
}

// The dialog colour is set once per run, at its first use: this is the one test of the program that
// opens the map editor's colour dialog.
TEST_F(MaptoolPaintTest, ColourDialogStartsFromTheEditorsColourAndAnswersAlsoWhenCancelled)
{
    CMaptoolEditColor& color = maptool->GetEditColor();
    color.m_nRed = 0x10;
    color.m_nGreen = 0x20;
    color.m_nBlue = 0x30;
    ControlInfo info;
    info.id = 7;
    info.ownerWindowId = 3;
    dialogs->QueueColor(std::nullopt);
    CUIPaletteDlgMsg cancelled(info);
    EXPECT_TRUE(Offer(cancelled));
    ASSERT_EQ(dialogs->ColorRequests().size(), 1u);
    EXPECT_EQ(dialogs->ColorRequests()[0].color, 0x302010u) << "0x00BBGGRR";
    auto answers = kernel.PostedOf<CUIControlColorMsg>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->m_Info.id, 7);
    EXPECT_EQ(answers[0]->m_Info.color.on, 1);
    EXPECT_EQ(answers[0]->m_Info.color.argb, 0xFF102030u);

    // A confirmed colour becomes the editor's; the editor's later changes do not reach the dialog.
    dialogs->QueueColor(0x00CCBBAAu);
    Offer(cancelled);
    EXPECT_EQ(kernel.PostedOf<CUIControlColorMsg>().back()->m_Info.color.argb, 0xFFAABBCCu);
    EXPECT_EQ(color.m_nRed, 0xAA);
    color.m_nRed = 1;
    Offer(cancelled);
    EXPECT_EQ(dialogs->ColorRequests().back().color, 0x00CCBBAAu);

    // The dialog's colour belongs to the program's run: a map editor made again (the map tool left
    // and entered) starts the dialog where the last one left it, not from its own white.
    maptool.reset();
    maptool = std::make_unique<CMaptool>();
    maptool->Init();
    EXPECT_EQ(maptool->GetEditColor().m_nRed, 255);
    dialogs->QueueColor(std::nullopt);
    Offer(cancelled);
    EXPECT_EQ(dialogs->ColorRequests().back().color, 0x00CCBBAAu);
    EXPECT_EQ(kernel.PostedOf<CUIControlColorMsg>().back()->m_Info.color.argb, 0xFFFFFFFFu)
        << "cancelled: the new editor's own colour goes back";
}

TEST_F(MaptoolPaintTest, TilesPaintTheStoredCellOrTheLargeBrushAndTurnAndRemoveCustomTiles)
{
    CMaptoolEditTile& tile = maptool->GetEditTile();
    CMaptoolResMessenger& map = maptool->GetResMessenger();
    EXPECT_EQ(tile.m_nBrushSize, 1);
    // Small brush: layers take the rounded vertex, custom tiles the cell.
    tile.m_nTileIndex = 2;
    EXPECT_FALSE(tile.SetCell(3.6f, 4.4f));
    EXPECT_EQ(tile.m_nCellX, 4);
    EXPECT_EQ(tile.m_nCellY, 4);
    tile.m_nTileIndex = 4;
    tile.SetCell(3.6f, 4.4f);
    EXPECT_EQ(tile.m_nCellX, 3);
    EXPECT_EQ(Stock().vecLayer, std::vector<std::uint32_t>(Stock().vecLayer.size(), 0u)) << "nothing painted";
    // Index 5, or 4 without a name, paints nothing.
    tile.PaintCell();
    tile.m_nTileIndex = 5;
    tile.PaintCell();
    EXPECT_TRUE(Stock().mapCustomTile.empty());
    EXPECT_TRUE(maptool->GetUndo().GetRecords().empty());

    // Mode 19: a layer stroke records the old layer once.
    Menu(19);
    tile.m_nTileIndex = 3;
    EXPECT_TRUE(Mouse(1, 0, 0, 6.2f, 6.7f));
    EXPECT_EQ(map.GetVertexLayer(6, 7), 3u);
    Drag(PressRecord::kLeft, 0, 0, 6.3f, 6.8f);
    ASSERT_EQ(maptool->GetUndo().GetRecords().size(), 1u);
    EXPECT_EQ(maptool->GetUndo().GetRecords()[0].value, 0);

    // Brush 2 paints, unrecorded, the cells within distance 2 of the point, and not the stored cell.
    tile.m_nBrushSize = 2;
    tile.m_nTileIndex = 1;
    EXPECT_TRUE(Mouse(1, 0, 0, 10.9f, 10.9f));
    std::vector<std::pair<int, int>> painted;
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            if (map.GetVertexLayer(col, row) == 1u)
                painted.emplace_back(col, row);
        }
    }
    EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{11, 9}, {10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}));
    EXPECT_EQ(map.GetVertexLayer(6, 7), 3u);
    EXPECT_TRUE(maptool->GetUndo().GetRecords().empty());
    // Clipped at the map's edge.
    tile.SetCell(0.0f, 0.0f);
    EXPECT_EQ(map.GetVertexLayer(0, 0), 1u);

    // A right press turns the cell; a Ctrl right drop removes the custom tile.
    tile.m_nBrushSize = 1;
    tile.m_nTileIndex = 4;
    tile.m_strCustomTile = "rock.dds";
    ASSERT_TRUE(map.GetMap()->GetMapData()->AddCustomTile(2, 2, 0, "rock.dds", 1, 0, 0));
    ASSERT_EQ(Stock().mapCustomTile.count("rock.dds"), 1u);
    ASSERT_EQ(Stock().mapCustomTile.at("rock.dds").vecTile.size(), 1u);
    const std::uint16_t pattern = Stock().vecTexPattern[2 + 2 * 16];
    EXPECT_TRUE(Mouse(3, 0, 0, 2.5f, 2.5f));
    EXPECT_EQ(Stock().vecTexPattern[2 + 2 * 16], (pattern + 1) % 4);
    EXPECT_EQ(Stock().mapCustomTile.at("rock.dds").vecTile[0].rotation, 1);
    EXPECT_TRUE(Drag(PressRecord::kRight, 0, 0, 2.5f, 2.5f, true));
    EXPECT_EQ(Stock().mapCustomTile.at("rock.dds").vecTile.size(), 1u) << "without Ctrl nothing is removed";
    Key(kPaintCtrl);
    EXPECT_TRUE(Drag(PressRecord::kRight, 0, 0, 2.5f, 2.5f, true));
    const auto rock = Stock().mapCustomTile.find("rock.dds");
    EXPECT_TRUE(rock == Stock().mapCustomTile.end() || rock->second.vecTile.empty());
}

TEST_F(MaptoolPaintTest, KeepOutBrushAddsInOrderRemovesAndShowsOrHides)
{
    const struct {
        std::int32_t size;
        std::size_t cells;
    } brushes[] = {{0, 1}, {1, 1}, {3, 25}};
    for (const auto& brush : brushes) {
        KeepOut().Clear();
        KeepOut().SetBrushSize(brush.size);
        KeepOut().AddCells(8, 8);
        EXPECT_EQ(KeepOut().GetCells().size(), brush.cells) << brush.size;
    }
    KeepOut().SetBrushSize(11);
    EXPECT_EQ(KeepOut().GetBrushSize(), 3);

    // Repainting adds nothing and keeps the order; the corner is clipped.
    const std::vector<std::int32_t> before = KeepOut().GetCells();
    KeepOut().AddCells(9, 9);
    EXPECT_EQ(KeepOut().GetCells().size(), 25u + 9u) << "a column and a row of 5 cells, one shared";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), KeepOut().GetCells().begin()));
    KeepOut().Clear();
    KeepOut().AddCells(0, 0);
    const std::vector<std::int32_t> corner{0, 1, 2, 16, 17, 18, 32, 33, 34};
    EXPECT_EQ(LastKeepOut(), corner);
    KeepOut().SetBrushSize(1);
    KeepOut().RemoveCells(1, 1);
    EXPECT_EQ(LastKeepOut(), (std::vector<std::int32_t>{0, 1, 2, 16, 18, 32, 33, 34}));
    // A posted list stays as it was posted while the list changes on: here the message of the
    // corner, while a step removes, adds and the list is cleared.
    const CMapKeepOutNodeMsg* cornerPost = kernel.PostedOf<CMapKeepOutNodeMsg>().rbegin()[1];
    KeepOut().AddCells(5, 5);
    KeepOut().Clear();
    EXPECT_EQ(cornerPost->GetCells(), corner);
    KeepOut().SetBrushSize(3);
    KeepOut().AddCells(0, 0);
    KeepOut().SetBrushSize(1);
    KeepOut().RemoveCells(1, 1);

    // Hiding posts an empty list, showing the list again; the menu commands 46 and 36.
    const std::size_t posts = kernel.PostedOf<CMapKeepOutNodeMsg>().size();
    Menu(36);
    EXPECT_EQ(kernel.PostedOf<CMapKeepOutNodeMsg>().size(), posts) << "already visible";
    Menu(46);
    EXPECT_TRUE(LastKeepOut().empty());
    KeepOut().AddCells(5, 5);
    EXPECT_EQ(kernel.PostedOf<CMapKeepOutNodeMsg>().size(), posts + 1) << "nothing posted while hidden";
    Menu(36);
    EXPECT_EQ(LastKeepOut().size(), 9u);

    // Mode 22: the left button adds (not taken), a right drag removes.
    KeepOut().Clear();
    Menu(22);
    EXPECT_FALSE(Mouse(1, 0, 0, 4.9f, 6.1f));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{4 + 6 * 16}));
    Drag(PressRecord::kRight, 0, 0, 4.1f, 6.9f);
    EXPECT_TRUE(KeepOut().GetCells().empty());
}

TEST_F(MaptoolPaintTest, KeepOutSaveWritesTheGridThroughATemporaryUnitAndLoadReadsItBack)
{
    Platform::SetMessageBoxHook(nullptr);
    clock.Set(1234);
    KeepOut().Clear();
    KeepOut().AddCells(3, 2);
    KeepOut().AddCells(15, 15);
    EXPECT_FALSE(KeepOut().Save("")) << "an empty name saves nothing";
    EXPECT_FALSE(KeepOut().Save("../out.mal"));
    CPDSaveAttributeMsg save("out.mal");
    EXPECT_TRUE(Offer(save));
    const std::string bytes = ReadFile("MapEffect/out.mal");
    ASSERT_EQ(bytes.size(), 8u + 256u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x10\0\0\0\x10\0\0\0", 8));
    for (std::size_t cell = 0; cell < 256; ++cell)
        EXPECT_EQ(bytes[8 + cell], cell == 3 + 2 * 16 || cell == 255 ? 1 : 0) << cell;
    ASSERT_EQ(backend->MessageBoxes().size(), 1u);
    EXPECT_EQ(backend->MessageBoxes()[0].text, "out.mal File Save Success.");
    EXPECT_EQ(backend->MessageBoxes()[0].caption, "Save Success");
    EXPECT_FALSE(Framework::ResManager::IResource::IRepository::ms_pInstance->Exists(
        {"___1234_mapattribute___", Framework::ResManager::ResourceType::MapKeepout}));
    // A second save in the same millisecond works as well.
    EXPECT_TRUE(KeepOut().Save("out2.mal"));
    EXPECT_EQ(ReadFile("MapEffect/out2.mal"), bytes);

    // Loading: byte 2 is free; a missing file changes nothing.
    WriteKeepOut("in.mal", 16, 16, {{1, 0, 1}, {2, 0, 2}, {0, 3, 1}});
    CPDLoadAttributeMsg load("in.mal");
    EXPECT_TRUE(Offer(load));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{1, 48}));
    EXPECT_FALSE(KeepOut().Load("missing.mal"));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{1, 48}));
    // A file of another width keeps its cells at their column and row; cells off the map go.
    WriteKeepOut("wide.mal", 32, 2, {{1, 1, 1}, {20, 0, 1}});
    EXPECT_TRUE(KeepOut().Load("wide.mal"));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{1 + 16}));
}

TEST_F(MaptoolPaintTest, KeepOutImportTakesTheSourceRectangleIntoTheMap)
{
    WriteKeepOut("src.mal", 8, 8, {{0, 0, 1}, {2, 1, 1}, {3, 3, 1}, {7, 7, 1}});
    // importmap: the whole file at (14, 0); the line is not taken.
    EXPECT_FALSE(Console("importmap", {"14", "0", "src.mal"}));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{14})) << "the other cells land off the map";
    KeepOut().Clear();
    // importmapex: rows and columns 1 and 2 (the end is exclusive) at (5, 5).
    EXPECT_FALSE(Console("importmapex", {"5", "5", "src.mal", "1", "1", "2", "2"}));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{6 + 5 * 16}));
    KeepOut().Clear();
    // Negative sources and huge rectangles read nothing outside the file.
    EXPECT_FALSE(Console("importmapex", {"0", "0", "src.mal", "-3", "-3", "2147483647", "2147483647"}));
    EXPECT_EQ(KeepOut().GetCells(), (std::vector<std::int32_t>{3 + 3 * 16, 5 + 4 * 16, 6 + 6 * 16, 10 + 10 * 16}));
}

TEST_F(MaptoolPaintTest, KeepOutImportWalksOnlyTheCellsThatLandOnTheMap)
{
    // Files far larger than the 16 x 16 map: a header that claims billions of rows of no cells,
    // and a wide strip of which a few columns land on the map.
    const auto header = [](std::uint32_t width, std::uint32_t height) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &width, 4);
        std::memcpy(bytes.data() + 4, &height, 4);
        return bytes;
    };
    data->Write("MapEffect/tall.mal", header(0, 0xFFFFFFFFu));
    data->Write("MapEffect/wide.mal", header(0xFFFFFFFFu, 0));
    constexpr std::uint32_t kStrip = 1u << 20;
    std::string strip = header(kStrip, 3) + std::string(std::size_t{kStrip} * 3, '\0');
    for (const auto& [col, row] : {std::pair{kStrip - 13, 0u}, std::pair{kStrip - 10, 1u}, std::pair{kStrip - 1, 2u},
                                   std::pair{5u, 1u}})
        strip[8 + std::size_t{row} * kStrip + col] = 1;
    data->Write("MapEffect/strip.mal", strip);

    // The corner of a whole-file import lies at (dx, dy); a part's rectangle is [sx, ex) x [sy, ey).
    constexpr std::int32_t kAll = std::numeric_limits<std::int32_t>::max();
    constexpr auto kStripLeft = -static_cast<std::int32_t>(kStrip - 12);
    const struct {
        std::int32_t dx, dy;
        const char* file;
        std::int32_t sx, sy;
        std::int64_t ex, ey;
        std::vector<std::int32_t> cells;
        std::uint64_t read;  // the file's cells that land on the map
    } cases[] = {
        {0, 0, "tall.mal", 0, 0, kAll, kAll, {}, 0},
        {0, 0, "wide.mal", 0, 0, kAll, kAll, {}, 0},
        {3, -5, "tall.mal", 0, 0, kAll, kAll, {}, 0},
        // Columns kStrip - 12 on land at 0: kStrip - 10 at 2 and kStrip - 1 at 11; kStrip - 13 and 5 fall off.
        {kStripLeft, 7, "strip.mal", 0, 0, kAll, kAll, {2 + 8 * 16, 11 + 9 * 16}, 12 * 3},
        // The source rectangle starts at row 1 and is one row high.
        {kStripLeft, 7, "strip.mal", 0, 1, kAll, 2, {2 + 7 * 16}, 12 * 1},
        // Rows above the map fall off.
        {kStripLeft, -1, "strip.mal", 0, 0, kAll, kAll, {2, 11 + 16}, 12 * 2},
        // The start of the strip lands on the map's right part.
        {10, 0, "strip.mal", 0, 0, kAll, kAll, {15 + 16}, 6 * 3},
    };
    for (const auto& c : cases) {
        KeepOut().Clear();
        const std::optional<std::uint64_t> read = KeepOut().Import(c.dx, c.dy, c.file, c.sx, c.sy, c.ex, c.ey);
        EXPECT_EQ(KeepOut().GetCells(), c.cells) << c.file << " at " << c.dx << ", " << c.dy;
        EXPECT_EQ(read, c.read) << c.file << " at " << c.dx << ", " << c.dy << " reads cells off the map";
    }
    EXPECT_EQ(KeepOut().ImportWhole(0, 0, "missing.mal"), std::nullopt);
}

} // namespace
