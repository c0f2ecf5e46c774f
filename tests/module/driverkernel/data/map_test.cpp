/*
 * Saves maps built in memory, loads the bytes back and compares the two, and feeds the loader
 * handmade files for layouts and damage that a save would not produce. Numbered and Furnished
 * build the maps; GridBytes cuts the grids out of a saved one, so that a Sample can put its own
 * header and tail around them. The file order relied on is version, size, texture names, grids,
 * tile folder, water areas, custom tiles and layer properties. Other tests edit cells and tiles or
 * turn the whole map. OlderMapTest adds a kernel, from which files of the older version take their
 * tile folder.
 */
#include "module/driverkernel/data/map.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format_fixture.h"
#include "module/driverkernel/driverkernel.h"

namespace {

using namespace Framework::DriverKernel;
using Data::CustomTile;
using Data::Map;
using Data::MAPDATA;
using Data::WaterCell;

using MapFileTest = FormatTest;

// Files of this version carry no tile folder, no custom-tile properties and no layer properties.
constexpr std::uint32_t kOlderVersion = 20031201;

// A W x H map without texture names or tile folder whose every grid value tells its place:
// vertex i has height i, colour 0x100 + i, layer i mod 4 and normal (i, 1, -i); cell i has
// pattern i mod 4.
std::unique_ptr<Map> Numbered(std::uint32_t width, std::uint32_t height)
{
    auto map = std::make_unique<Map>();
    MAPDATA& stock = map->GetStock();
    stock.dwWidth = width;
    stock.dwHeight = height;
    // The grids must reach VertexCount and CellCount exactly, since Save refuses a map whose
    // counts disagree. Height, colour and normal differ from vertex to vertex, so a misplaced
    // value shows; layers and patterns repeat after four.
    for (std::uint32_t i = 0; i < stock.VertexCount(); ++i) {
        const auto f = static_cast<float>(i);
        stock.vecHeight.push_back(f);
        stock.vecColor.push_back(0x100 + i);
        stock.vecLayer.push_back(i % 4);
        stock.vecNormal.push_back({f, 1.0f, -f});
    }
    for (std::uint32_t i = 0; i < stock.CellCount(); ++i)
        stock.vecTexPattern.push_back(static_cast<std::uint16_t>(i % 4));
    return map;
}

// The numbered map with two water areas (one of them empty), two custom-tile entries, a tile
// folder and layer properties.
std::unique_ptr<Map> Furnished(std::uint32_t width, std::uint32_t height)
{
    auto map = Numbered(width, height);
    // The two names make a furnished file 41 bytes longer than one without names.
    map->SetAtlasNames();
    MAPDATA& stock = map->GetStock();
    stock.strTileFolder = "maptile\\coast\\";
    stock.mapWaterArea["Effect\\Water\\lake.txt"] = {{3, 1.5f}, {4, 1.5f}};
    stock.mapWaterArea["Effect\\Water\\dry.txt"] = {};
    // A tile is written as origin cell, size, flags and rotation; the number after the list is the
    // entry's property. The origin width * 2 + 4 is column 4 of row 2, which is cell 68 for a
    // width of 32.
    stock.mapCustomTile["road.dds"] = {{{0, 2, 1, 3}, {width * 2 + 4, 1, 0, 0}}, 7};
    stock.mapCustomTile["empty.dds"] = {{}, 2};
    stock.dwLayerProperty = {1, 2, 3, 4};
    return map;
}

// The bytes of the vertex and cell grids of a W x H map saved without texture names.
std::string GridBytes(const std::string& saved, std::uint32_t width, std::uint32_t height)
{
    // A vertex takes 24 bytes, four each for height, colour and layer and twelve for the normal,
    // and a cell takes 2. For 16 x 16 that is 289 * 24 + 256 * 2 = 7448 bytes. They begin at 16,
    // after version, width, height and a name count of 0; stored names would push them further
    // back.
    const std::size_t vertices = (std::size_t{width} + 1) * (height + 1);
    return saved.substr(16, vertices * 24 + std::size_t{width} * height * 2);
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Compares the size and the five grids; names, water and tiles are left to the caller. With EXPECT
// instead of ASSERT, one differing grid does not hide the next.
void ExpectSameGrids(const MAPDATA& a, const MAPDATA& b)
{
    EXPECT_EQ(a.dwWidth, b.dwWidth);
    EXPECT_EQ(a.dwHeight, b.dwHeight);
    EXPECT_EQ(a.vecHeight, b.vecHeight);
    EXPECT_EQ(a.vecColor, b.vecColor);
    EXPECT_EQ(a.vecLayer, b.vecLayer);
    EXPECT_EQ(a.vecNormal, b.vecNormal);
    EXPECT_EQ(a.vecTexPattern, b.vecTexPattern);
}

TEST_F(MapFileTest, AFileWithoutNamesIsSavedWithTheTwoAtlasNames)
{
    const auto map = Numbered(16, 16);
    const std::string file = Saved(*map);
    // 16 bytes of header, 7448 of grids and 28 of tail: the empty folder's length, the water count
    // and the tile count at four bytes each, then 16 for the layer properties.
    ASSERT_EQ(file.size(), 7492u);

    const auto loaded = Load<Map>(file);
    ASSERT_NE(loaded, nullptr);
    const MAPDATA& stock = loaded->GetStock();
    EXPECT_EQ(stock.dwNumTexture, 2u);
    EXPECT_EQ(stock.vecTexturenames, (std::vector<std::string>{"maptex_first.dds", "maptex_second.dds"}));
    ExpectSameGrids(stock, map->GetStock());
    EXPECT_EQ(loaded->GetSize(), 7492u);

    const std::string again = Saved(*loaded);
    // A name is stored as a four-byte length and its characters, here 4 + 16 and 4 + 17, which
    // adds 41 bytes. The new count replaces the one at offset 12, and everything from offset 16 on
    // is unchanged.
    EXPECT_EQ(again.size(), 7533u);
    const std::string names = Sample().U32(2).Text("maptex_first.dds").Text("maptex_second.dds").Bytes();
    EXPECT_EQ(again, file.substr(0, 12) + names + file.substr(16));
}

TEST_F(MapFileTest, StoredTextureNamesAreReplaced)
{
    auto map = Numbered(16, 16);
    // Names and count are changed together, because Save refuses a map in which they differ. The
    // three names are read past on loading, and the two atlas names take their place.
    map->GetStock().vecTexturenames = {"a.dds", "b.dds", "c.dds"};
    map->GetStock().dwNumTexture = 3;
    const auto loaded = Load<Map>(Saved(*map));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetStock().vecTexturenames, (std::vector<std::string>{"maptex_first.dds", "maptex_second.dds"}));
}

TEST_F(MapFileTest, AFurnishedMapComesBackAsItWasSaved)
{
    const auto map = Furnished(32, 16);
    const std::string file = Saved(*map);
    const auto loaded = Load<Map>(file);
    ASSERT_NE(loaded, nullptr);
    const MAPDATA& stock = loaded->GetStock();
    ExpectSameGrids(stock, map->GetStock());
    EXPECT_EQ(stock.strTileFolder, "maptile\\coast\\");
    // The area that had lost its cells is not saved.
    ASSERT_EQ(stock.mapWaterArea.size(), 1u);
    EXPECT_EQ(stock.mapWaterArea.at("Effect\\Water\\lake.txt"), (std::vector<WaterCell>{{3, 1.5f}, {4, 1.5f}}));
    ASSERT_EQ(stock.mapCustomTile.size(), 2u);
    EXPECT_EQ(stock.mapCustomTile.at("road.dds").vecTile, (std::vector<CustomTile>{{0, 2, 1, 3}, {68, 1, 0, 0}}));
    EXPECT_EQ(stock.mapCustomTile.at("road.dds").property, 7);
    EXPECT_TRUE(stock.mapCustomTile.at("empty.dds").vecTile.empty());
    EXPECT_EQ(stock.mapCustomTile.at("empty.dds").property, 2);
    EXPECT_EQ(stock.dwLayerProperty, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
    // The bytes agree although dry.txt was only in the first map, since the first save had already
    // left it out.
    EXPECT_EQ(Saved(*loaded), file);
}

TEST_F(MapFileTest, ALegacyPrefixCarriesTheVersion)
{
    const std::string file = Saved(*Furnished(16, 16));
    // Two extra words stand before an otherwise normal file. They are read past, the version
    // behind them decides the layout, and a new save does not bring them back.
    const auto loaded = Load<Map>(Sample().Words({2003, 7}).Raw(file).Bytes());
    ASSERT_NE(loaded, nullptr);
    // Read in the current layout: the folder, the tile properties and the layer properties.
    EXPECT_EQ(loaded->GetStock().strTileFolder, "maptile\\coast\\");
    EXPECT_EQ(loaded->GetStock().mapCustomTile.at("road.dds").property, 7);
    EXPECT_EQ(loaded->GetStock().dwLayerProperty[3], 4u);
    EXPECT_EQ(Saved(*loaded), file);
}

TEST_F(MapFileTest, WaterNamesAreMovedIntoTheWaterFolderAndMerged)
{
    const std::string grids = GridBytes(Saved(*Numbered(16, 16)), 16, 16);
    // Only the last part of a name is kept, after either separator, and it is put under
    // Effect\Water. Two of the four names end in x.txt, so their cells are joined in file order, 5
    // before 7. c.txt has no cells and is still kept here: empty areas are dropped on saving, not
    // on loading.
    const std::string file = Sample()
                                 .Words({Map::kVersion, 16, 16, 0})
                                 .Raw(grids)
                                 .Text("")
                                 .U32(4)
                                 .Text("data\\water\\x.txt").U32(1).U32(5).F32(2.0f)
                                 .Text("sea.txt").U32(1).U32(6).F32(3.0f)
                                 .Text("other\\x.txt").U32(1).U32(7).F32(4.0f)
                                 .Text("a/b/c.txt").U32(0)
                                 .U32(0)
                                 .Words({0, 0, 0, 0})
                                 .Bytes();
    const auto loaded = Load<Map>(file);
    ASSERT_NE(loaded, nullptr);
    const auto& areas = loaded->GetStock().mapWaterArea;
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas.at("Effect\\Water\\x.txt"), (std::vector<WaterCell>{{5, 2.0f}, {7, 4.0f}}));
    EXPECT_EQ(areas.at("Effect\\Water\\sea.txt"), (std::vector<WaterCell>{{6, 3.0f}}));
    EXPECT_TRUE(areas.at("Effect\\Water\\c.txt").empty());
}

TEST_F(MapFileTest, CustomTilePropertiesOutsideZeroToNineBecomeZero)
{
    const std::string grids = GridBytes(Saved(*Numbered(16, 16)), 16, 16);
    Sample sample;
    // The last number announces five records, which share three names. c.dds goes from 9 to 4
    // through the merge, so the upper bound of 9 needs the separate file below.
    sample.Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("").U32(0).U32(5);
    sample.Text("a.dds").U32(1).U32(0).U16(1).U16(0).U16(0).I32(12);
    // The property is read as a signed number, so -1 falls below the range and becomes 0.
    sample.Text("b.dds").U32(0).I32(-1);
    sample.Text("c.dds").U32(0).I32(9);
    // A repeated name merges its tiles; the last property read wins.
    sample.Text("c.dds").U32(1).U32(17).U16(2).U16(1).U16(2).I32(4);
    sample.Text("a.dds").U32(1).U32(1).U16(1).U16(0).U16(0).I32(0);
    sample.Words({0, 0, 0, 0});
    const auto loaded = Load<Map>(sample.Bytes());
    ASSERT_NE(loaded, nullptr);
    const auto& tiles = loaded->GetStock().mapCustomTile;
    EXPECT_EQ(tiles.at("a.dds").property, 0);
    EXPECT_EQ(tiles.at("a.dds").vecTile, (std::vector<CustomTile>{{0, 1, 0, 0}, {1, 1, 0, 0}}));
    EXPECT_EQ(tiles.at("b.dds").property, 0);
    EXPECT_EQ(tiles.at("c.dds").property, 4);
    EXPECT_EQ(tiles.at("c.dds").vecTile, (std::vector<CustomTile>{{17, 2, 1, 2}}));
    EXPECT_EQ(loaded->GetCustomTileProperty("c.dds"), 4);

    // Nine stays nine.
    Sample nine;
    nine.Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("").U32(0).U32(1).Text("d.dds").U32(0).I32(9);
    nine.Words({0, 0, 0, 0});
    const auto nineLoaded = Load<Map>(nine.Bytes());
    ASSERT_NE(nineLoaded, nullptr);
    EXPECT_EQ(nineLoaded->GetStock().mapCustomTile.at("d.dds").property, 9);
}

TEST_F(MapFileTest, WaterCellsAndCustomTilesOutsideTheMapAreSkipped)
{
    const std::string grids = GridBytes(Saved(*Numbered(16, 16)), 16, 16);
    Sample sample;
    sample.Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("");
    // The cells of a 16 x 16 map are numbered 0 to 255, so 255 is the last one, and 256 and
    // 0xFFFFFFFF are skipped.
    sample.U32(1).Text("w.txt").U32(3).U32(255).F32(1.0f).U32(256).F32(1.0f).U32(0xFFFFFFFF).F32(1.0f);
    // Origin 14 * 16 + 14 = 238 with size 2 covers columns and rows 14 and 15 and just fits.
    // Origin 15 would need a column 16, and origin 240 a row 16.
    sample.U32(1).Text("t.dds").U32(5);
    sample.U32(14 * 16 + 14).U16(2).U16(0).U16(0);  // lies inside, up to the corner
    sample.U32(15).U16(2).U16(0).U16(0);            // reaches past the right edge
    sample.U32(15 * 16).U16(2).U16(0).U16(0);       // reaches past the bottom edge
    sample.U32(256).U16(1).U16(0).U16(0);           // origin outside
    sample.U32(3).U16(0).U16(0).U16(0);             // covers nothing
    sample.I32(1).Words({0, 0, 0, 0});
    // A skipped cell or tile is still read in full, so the records after it are found and the load
    // as a whole succeeds.
    const auto loaded = Load<Map>(sample.Bytes());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetStock().mapWaterArea.at("Effect\\Water\\w.txt"), (std::vector<WaterCell>{{255, 1.0f}}));
    EXPECT_EQ(loaded->GetStock().mapCustomTile.at("t.dds").vecTile, (std::vector<CustomTile>{{238, 2, 0, 0}}));
    std::size_t skipped = 0;
    for (const std::string& line : diagnostics)
        skipped += line.find("skipped") != std::string::npos ? 1 : 0;
    // Two water cells and four tiles, with one line for each.
    EXPECT_EQ(skipped, 6u);
}

TEST_F(MapFileTest, AMapEndsCleanlyOnlyAfterItsTileFolder)
{
    const auto map = Furnished(16, 16);
    const std::string file = Saved(*map);
    const std::size_t grids = GridBytes(Saved(*Numbered(16, 16)), 16, 16).size();
    // Version and size take 12 bytes, the name count 4, the names 41, the grids 7448, the folder's
    // length 4 and its text 14, so the folder ends at 7523.
    const std::size_t folderEnd = 12 + 4 + 41 + grids + 4 + map->GetStock().strTileFolder.size();
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        const auto loaded = Load<Map>(file.substr(0, size));
        // A file that stops exactly there is a whole map without water, custom tiles or layer
        // properties. Every other prefix, even one byte longer, breaks off inside something.
        if (size != folderEnd) {
            EXPECT_EQ(loaded, nullptr);
            continue;
        }
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetStock().strTileFolder, "maptile\\coast\\");
        EXPECT_TRUE(loaded->GetStock().mapWaterArea.empty());
        EXPECT_TRUE(loaded->GetStock().mapCustomTile.empty());
        EXPECT_EQ(loaded->GetStock().dwLayerProperty, (std::array<std::uint32_t, 4>{}));
    }
}

TEST_F(MapFileTest, SizesAndCountsBeyondTheDataFailWithoutAllocating)
{
    const std::string grids = GridBytes(Saved(*Numbered(16, 16)), 16, 16);
    // In 32 bits a width of 0xFFFFFFFF makes width + 1 equal 0 and so asks for no vertices, and
    // 0x20000000 water cells of eight bytes come to 2^32, which is 0 as well. Products that
    // wrapped like this would seem to fit the data. The 16 x 17 case is short without wrapping: it
    // needs 306 * 24 + 272 * 2 = 7888 bytes and has 7448.
    const std::string cases[] = {
        Sample().Words({Map::kVersion, 0xFFFFFFFF, 0xFFFFFFFF, 0}).Raw(grids).Bytes(),
        Sample().Words({Map::kVersion, 0xFFFFFFFF, 0, 0}).Raw(grids).Bytes(),
        Sample().Words({Map::kVersion, 0, 0xFFFFFFFF, 0}).Raw(grids).Bytes(),
        Sample().Words({Map::kVersion, 16, 17, 0}).Raw(grids).Bytes(),
        Sample().Words({Map::kVersion, 16, 16, 0xFFFFFFFF}).Raw(grids).Bytes(),
        Sample().Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("").U32(0x40000000).Bytes(),
        Sample().Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("").U32(1).Text("w").U32(0x20000000).Bytes(),
        Sample().Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("").U32(0).U32(0x20000000).Bytes(),
        Sample().Words({Map::kVersion, 16, 16, 0}).Raw(grids).Text("").U32(0).U32(1).Text("t").U32(0x20000000).Bytes(),
    };
    for (const std::string& file : cases) {
        // The difference of the two addresses is the index of the case.
        SCOPED_TRACE(&file - cases);
        EXPECT_EQ(Load<Map>(file), nullptr);
    }
}

TEST_F(MapFileTest, SaveRefusesAMapWhoseCountsDisagree)
{
    auto names = Numbered(16, 16);
    // One name stands against a dwNumTexture that is still 0.
    names->GetStock().vecTexturenames = {"one.dds"};
    EXPECT_EQ(Saved(*names), "(refused)");
    EXPECT_TRUE(AnyContains(diagnostics, "m_stock.dwNumTexture == m_stock.vecTexturenames.size()"));

    auto grids = Numbered(16, 16);
    // Leaves 288 layers for 289 vertices.
    grids->GetStock().vecLayer.pop_back();
    EXPECT_EQ(Saved(*grids), "(refused)");
}

TEST_F(MapFileTest, WaterCellsAreAddedAndRemovedByCell)
{
    auto map = Numbered(16, 16);
    map->AddWaterCell(3, 2, 1.0f, "b");
    map->AddWaterCell(3, 2, 2.0f, "a");
    map->AddWaterCell(4, 2, 3.0f, "a");
    // The column has to be checked by itself: as a cell number, 0 * 16 + 16 would be the valid
    // cell (0, 1).
    map->AddWaterCell(16, 0, 4.0f, "a");  // outside: refused
    const auto& areas = map->GetStock().mapWaterArea;
    // Cell (3, 2) has the number 2 * 16 + 3 = 35. Two areas may hold the same cell, so one removal
    // takes one entry and a second is needed for the other area.
    EXPECT_EQ(areas.at("a"), (std::vector<WaterCell>{{35, 2.0f}, {36, 3.0f}}));
    EXPECT_EQ(areas.at("b"), (std::vector<WaterCell>{{35, 1.0f}}));

    // The first area in name order gives up its entry; the other keeps its own.
    EXPECT_TRUE(map->RemoveWaterCell(3, 2));
    EXPECT_EQ(areas.at("a"), (std::vector<WaterCell>{{36, 3.0f}}));
    EXPECT_EQ(areas.at("b"), (std::vector<WaterCell>{{35, 1.0f}}));
    EXPECT_TRUE(map->RemoveWaterCell(3, 2));
    // An area that loses its last cell stays in the map, empty, until a save leaves it out.
    EXPECT_TRUE(areas.at("b").empty());
    EXPECT_FALSE(map->RemoveWaterCell(3, 2));
    EXPECT_FALSE(map->RemoveWaterCell(16, 0));
}

TEST_F(MapFileTest, CustomTilesAreFoundByAnyCoveredCell)
{
    auto map = Numbered(16, 16);
    // The arguments are column, row, property, name, size, rotation and flags. Column 2 of row 3
    // gives the origin 3 * 16 + 2 = 50.
    EXPECT_TRUE(map->AddCustomTile(2, 3, 5, "b.dds", 2, 1, 1));
    // A new entry takes neither the rotation nor the flags.
    EXPECT_EQ(map->GetStock().mapCustomTile.at("b.dds").vecTile, (std::vector<CustomTile>{{50, 2, 0, 0}}));
    EXPECT_EQ(map->GetCustomTileProperty("b.dds"), 5);
    // This tile lies on a corner of the first one and is still accepted, so overlapping is
    // allowed. The entry exists by now, so rotation 2 and flags 1 are kept, while the property 8
    // is ignored and stays 5.
    EXPECT_TRUE(map->AddCustomTile(3, 4, 8, "b.dds", 1, 2, 1));
    EXPECT_FALSE(map->AddCustomTile(2, 3, 0, "b.dds", 4, 0, 0));  // that origin is taken
    EXPECT_TRUE(map->AddCustomTile(3, 3, 0, "a.dds", 1, 0, 0));
    // Refused before an entry is made, so c.dds must not turn up in the map below.
    EXPECT_FALSE(map->AddCustomTile(15, 0, 0, "c.dds", 2, 0, 0));  // past the right edge
    EXPECT_FALSE(map->AddCustomTile(0, 16, 0, "c.dds", 1, 0, 0));  // below the map
    EXPECT_EQ(map->GetStock().mapCustomTile.count("c.dds"), 0u);
    EXPECT_EQ(map->GetCustomTileProperty("b.dds"), 5);
    EXPECT_EQ(map->GetCustomTileProperty("none.dds"), 0);

    struct Case {
        std::uint32_t col, row;
        bool found;
        CustomTile tile;
    };
    const Case cases[] = {
        {2, 3, true, {50, 2, 0, 0}}, {3, 4, true, {50, 2, 0, 0}},  // b's first tile
        {3, 3, true, {51, 1, 0, 0}},                               // a sorts before b
        {4, 3, false, {}},           {2, 5, false, {}},           {1, 3, false, {}},
    };
    // b's first tile covers columns 2 and 3 of rows 3 and 4. Names are searched in order, and the
    // tiles of a name in theirs, so (3, 4) gives b's first tile although the second lies there
    // too. The last three cells lie just beside the tiles.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << ", " << c.row);
        CustomTile tile;
        ASSERT_EQ(map->FindCustomTile(c.col, c.row, tile), c.found);
        if (c.found) {
            EXPECT_EQ(tile, c.tile);
        }
    }

    CustomTile taken;
    std::string name;
    // Taking searches in the same order as finding. The tile handed out keeps its own origin, 50,
    // and not the cell that was asked for.
    ASSERT_TRUE(map->TakeCustomTile(3, 4, taken, name));
    EXPECT_EQ(name, "b.dds");
    EXPECT_EQ(taken, (CustomTile{50, 2, 0, 0}));
    // Now the second tile of b covers the cell; taking it leaves the entry empty.
    ASSERT_TRUE(map->TakeCustomTile(3, 4, taken, name));
    EXPECT_EQ(taken, (CustomTile{67, 1, 1, 2}));
    EXPECT_TRUE(map->GetStock().mapCustomTile.at("b.dds").vecTile.empty());
    EXPECT_FALSE(map->TakeCustomTile(3, 4, taken, name));

    // Setting the property of an unknown name makes an entry without tiles.
    map->SetCustomTileProperty(6, "new.dds");
    EXPECT_EQ(map->GetCustomTileProperty("new.dds"), 6);
    EXPECT_TRUE(map->GetStock().mapCustomTile.at("new.dds").vecTile.empty());
}

TEST_F(MapFileTest, RotatingACustomTileTurnsItOneMoreQuarter)
{
    auto map = Numbered(16, 16);
    map->AddCustomTile(0, 0, 1, "a.dds", 1, 0, 0);
    // Only a tile added to an existing entry keeps its rotation, so the one before it had to
    // create a.dds. 65535 is the largest 16-bit value and becomes 0 with one more turn.
    map->AddCustomTile(4, 4, 1, "a.dds", 3, 65535, 1);
    // (5, 6) lies inside the 3 x 3 tile that begins at (4, 4). The result is the size of the
    // turned tile, or 0 where there is none, as at (9, 9).
    EXPECT_EQ(map->RotateCustomTile(5, 6), 3);
    // Laid again at the end of its entry; the 16-bit rotation wraps, it is not reduced.
    EXPECT_EQ(map->GetStock().mapCustomTile.at("a.dds").vecTile, (std::vector<CustomTile>{{0, 1, 0, 0}, {68, 3, 1, 0}}));
    EXPECT_EQ(map->RotateCustomTile(0, 0), 1);
    EXPECT_EQ(map->GetStock().mapCustomTile.at("a.dds").vecTile.back(), (CustomTile{0, 1, 0, 1}));
    EXPECT_EQ(map->RotateCustomTile(9, 9), 0);
}

TEST_F(MapFileTest, LayerPropertiesAreSetByLayer)
{
    Map map;
    map.SetLayerProperty(2, 9);
    map.SetLayerProperty(4, 1);  // no such layer
    EXPECT_EQ(map.GetLayerProperty(2), 9u);
    // Layers run from 0 to 3. Setting another one is ignored, and reading it gives 0.
    EXPECT_EQ(map.GetLayerProperty(4), 0u);
    map.ClearLayerProperties();
    EXPECT_EQ(map.GetLayerProperty(2), 0u);
    map.SetSize(1234);
    EXPECT_EQ(map.GetSize(), 1234u);
}

TEST_F(MapFileTest, AQuarterTurnMovesGridsWaterAndTiles)
{
    auto map = Numbered(32, 16);
    // A copy, not a reference, taken before the water and the tile are added; only its grids are
    // used below.
    const MAPDATA before = map->GetStock();
    map->AddWaterCell(1, 0, 2.5f, "w");
    map->AddCustomTile(0, 0, 3, "t.dds", 2, 0, 0);
    map->Rotate(1);
    const MAPDATA& after = map->GetStock();
    ASSERT_EQ(after.dwWidth, 16u);
    ASSERT_EQ(after.dwHeight, 32u);
    // Vertex (c, r) goes to (H - r, c), cell (c, r) to (H - 1 - r, c), with H = 16.
    for (std::uint32_t r = 0; r <= 16; ++r) {
        for (std::uint32_t c = 0; c <= 32; ++c) {
            // A row has one vertex more than cells, so it is 33 long before the turn and 17 after
            // it. Vertex (32, 0), number 32, goes to (16, 32), number 32 * 17 + 16 = 560, the last
            // one.
            const std::size_t from = r * 33 + c;
            const std::size_t to = c * 17 + (16 - r);
            ASSERT_EQ(after.vecHeight[to], before.vecHeight[from]);
            ASSERT_EQ(after.vecColor[to], before.vecColor[from]);
            ASSERT_EQ(after.vecLayer[to], before.vecLayer[from]);
            ASSERT_EQ(after.vecNormal[to], before.vecNormal[from]);  // moved, not turned
        }
    }
    for (std::uint32_t r = 0; r < 16; ++r) {
        for (std::uint32_t c = 0; c < 32; ++c)
            ASSERT_EQ(after.vecTexPattern[c * 16 + (15 - r)], before.vecTexPattern[r * 32 + c]);
    }
    EXPECT_EQ(after.mapWaterArea.at("w"), (std::vector<WaterCell>{{1 * 16 + 15, 2.5f}}));
    // The 2 x 2 tile's origin (0, 0) becomes (14, 0): its lowest corner after the turn.
    EXPECT_EQ(after.mapCustomTile.at("t.dds").vecTile, (std::vector<CustomTile>{{14, 2, 0, 1}}));
}

TEST_F(MapFileTest, FourQuarterTurnsOrTwoHalfTurnsRestoreTheMap)
{
    // The kind is the number of quarter turns, so 4 * 1, 2 * 2 and 4 * 3 all make whole circles.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        auto map = Furnished(64, 32);
        // This tile touches the bottom edge, 29 + 3 = 32, and ends one column before the right
        // one, 60 + 3 = 63, so turning also has to keep a larger tile near a corner in its place.
        map->AddCustomTile(60, 29, 0, "corner.dds", 3, 1, 0);
        const MAPDATA before = map->GetStock();
        const int turns = kind == 2 ? 2 : 4;
        for (int i = 0; i < turns; ++i)
            map->Rotate(kind);
        const MAPDATA& after = map->GetStock();
        ExpectSameGrids(after, before);
        EXPECT_EQ(after.mapWaterArea, before.mapWaterArea);
        for (const auto& [name, set] : before.mapCustomTile) {
            std::vector<CustomTile> expected = set.vecTile;
            // The added turns are a multiple of four, so the expected rotation is the old one
            // reduced to 0 to 3.
            for (CustomTile& tile : expected)
                tile.rotation = static_cast<std::uint16_t>((tile.rotation + turns * kind) & 3);
            EXPECT_EQ(after.mapCustomTile.at(name).vecTile, expected) << name;
        }
    }
}

TEST_F(MapFileTest, TurnsOfOtherKindsLeaveTheGrids)
{
    for (int kind : {0, 5, -1}) {
        SCOPED_TRACE(kind);
        diagnostics.clear();
        auto map = Numbered(32, 16);
        map->AddWaterCell(1, 0, 2.5f, "w");
        map->AddCustomTile(2, 0, 3, "t.dds", 2, 0, 0);
        // Set directly, since a new entry drops the rotation it is given. 6 lies outside 0 to 3
        // and so shows the reduction: for the kinds 0, 5 and -1 the results are 6 & 3 = 2, 11 & 3
        // = 3 and 5 & 3 = 1.
        map->GetStock().mapCustomTile.at("t.dds").vecTile[0].rotation = 6;
        const MAPDATA before = map->GetStock();
        map->Rotate(kind);
        ExpectSameGrids(map->GetStock(), before);
        EXPECT_EQ(map->GetStock().mapWaterArea, before.mapWaterArea);
        const CustomTile& tile = map->GetStock().mapCustomTile.at("t.dds").vecTile[0];
        EXPECT_EQ(tile.origin, 2u);
        EXPECT_EQ(tile.rotation, (6 + kind) & 3);
        // Kind 0 passes in silence, while 5 and -1 are logged, although the tile's rotation
        // changes for them as well.
        EXPECT_EQ(AnyContains(diagnostics, "Invalid Custom Tile"), kind != 0);
    }
}

// An older file reads its tile folder from the kernel.
class OlderMapTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The kernel and its folder have to be there before a load, because an older file takes
        // the folder from it. TearDown destroys it before the base fixture is taken down.
        kernel = std::make_unique<CDriverKernel>();
        kernel->SetMapTileFolder("maptile");
    }
    void TearDown() override
    {
        kernel.reset();
        PlatformTest::TearDown();
    }

    // The map loaded from the bytes; null when the load was refused a read.
    static std::unique_ptr<Map> Loaded(const std::string& bytes)
    {
        // Fills a Map directly, without the factory or the loader, so a failed read shows only in
        // the buffer.
        auto map = std::make_unique<Map>();
        Data::Buffer buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        map->Load(buffer);
        // The move is needed: without it the conditional expression would copy the unique_ptr,
        // which cannot be copied.
        return buffer.IsFailed() ? nullptr : std::move(map);
    }

    std::unique_ptr<CDriverKernel> kernel;
};

TEST_F(OlderMapTest, AnOlderFileTakesTheKernelsTileFolder)
{
    const auto numbered = Numbered(16, 16);
    Data::Buffer saved(100000);
    numbered->Save(saved);
    const std::string grids = GridBytes(std::string(reinterpret_cast<const char*>(saved.GetData()), saved.GetCurrent()), 16, 16);
    // The file ends right after the grids, and for this version that is a whole map.
    const std::string plain = Sample().Words({kOlderVersion, 16, 16, 1}).Text("old.dds").Raw(grids).Bytes();

    const auto loaded = Loaded(plain);
    ASSERT_NE(loaded, nullptr);
    ExpectSameGrids(loaded->GetStock(), numbered->GetStock());
    EXPECT_EQ(loaded->GetStock().strTileFolder, "maptile");
    EXPECT_TRUE(loaded->GetStock().mapWaterArea.empty());
    EXPECT_TRUE(loaded->GetStock().mapCustomTile.empty());

    // Water and custom tiles follow without tile properties, and no layer properties follow them.
    const std::string furnished = Sample()
                                      .Raw(plain)
                                      .U32(1).Text("a\\b.txt").U32(1).U32(9).F32(1.0f)
                                      .U32(1).Text("t.dds").U32(1).U32(0).U16(1).U16(0).U16(3)
                                      .Bytes();
    const auto older = Loaded(furnished);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->GetStock().mapWaterArea.at("Effect\\Water\\b.txt"), (std::vector<WaterCell>{{9, 1.0f}}));
    // The tile record ends with its rotation, 3. In the current layout the entry's property would
    // follow, so here it has to stay 0.
    EXPECT_EQ(older->GetStock().mapCustomTile.at("t.dds").vecTile, (std::vector<CustomTile>{{0, 1, 0, 3}}));
    EXPECT_EQ(older->GetStock().mapCustomTile.at("t.dds").property, 0);
    EXPECT_EQ(older->GetStock().dwLayerProperty, (std::array<std::uint32_t, 4>{}));

    // Saved in the current version with the folder it was given.
    Data::Buffer again(100000);
    ASSERT_TRUE(older->Save(again));
    const auto reloaded = Loaded(std::string(reinterpret_cast<const char*>(again.GetData()), again.GetCurrent()));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetStock().strTileFolder, "maptile");
    EXPECT_EQ(reloaded->GetStock().mapCustomTile.at("t.dds").vecTile, (std::vector<CustomTile>{{0, 1, 0, 3}}));
}

} // namespace
