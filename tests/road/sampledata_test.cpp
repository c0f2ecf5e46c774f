// The sample data set: the same bytes every build; laid out, the pack holds every file but the
// loose ones; each binary file reads through the program's own reader without a report; and every
// name a file of the set refers to is a file of the set.

#include <gmock/gmock.h>
#include <lua.hpp>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/blocked/pack.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/mesh.h"
#include "module/driverkernel/data/text2.h"
#include "module/dollstage/doll/human/splitscript.h"
#include "module/gamehandler/chat/provider.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/gamehandler/fillter.h"
#include "module/gamehandler/help/provider.h"
#include "module/gamehandler/operation/provider.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/preload.h"
#include "module/resmanager/resource/units/string.h"
#include "module/script/lua.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "platform/audio/audio_decode.h"
#include "platform/image.h"
#include "creature_tables.h"
#include "data_installation.h"
#include "load_through.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "sample_set.h"
#include "sampledata.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/navigator/pathfind/map.h"
#include "share/navigator/pathfind/provider.h"

namespace {

namespace Data = Framework::DriverKernel::Data;

using SampleText::Cells;
using SampleText::Lines;

class SampleDataTest : public PlatformTest, protected SampleSet {};

TEST_F(SampleDataTest, IsTheSameEveryBuildAndDiffersBetweenLayoutsOnlyInThePackSetting)
{
    EXPECT_EQ(SampleData::Build({}, SampleData::Layout::Packed), files);
    SampleData::Files loose = SampleData::Build({}, SampleData::Layout::Loose);
    ASSERT_EQ(loose.size(), files.size());
    EXPECT_THAT(files.at("Data/quorin.txt"), testing::HasSubstr("PackIO \"1\"\n"));
    EXPECT_THAT(loose.at("Data/quorin.txt"), testing::HasSubstr("PackIO \"0\"\n"));
    loose["Data/quorin.txt"] = files.at("Data/quorin.txt");
    EXPECT_EQ(loose, files);
    // The ports go into the two server lists only.
    SampleData::Files moved = SampleData::Build({1234, 5678}, SampleData::Layout::Packed);
    EXPECT_THAT(moved.at("Data/share/Loginlist.csv"), testing::HasSubstr("127.0.0.1,1234"));
    EXPECT_THAT(moved.at("Data/share/channellist.csv"), testing::HasSubstr("127.0.0.1,5678"));
    moved["Data/share/Loginlist.csv"] = files.at("Data/share/Loginlist.csv");
    moved["Data/share/channellist.csv"] = files.at("Data/share/channellist.csv");
    EXPECT_EQ(moved, files);
}

TEST_F(SampleDataTest, LaidOutThePackHoldsAllButTheLooseFilesAndASecondRunChangesNothing)
{
    std::string root = (std::filesystem::path(testing::TempDir()) / "talmire-set-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    root += "/";
    std::string failure;
    ASSERT_TRUE(SampleData::Install(files, root, SampleData::Layout::Packed, failure)) << failure;
    const auto written = std::filesystem::last_write_time(root + "data/data.pak");
    ASSERT_TRUE(SampleData::Install(files, root, SampleData::Layout::Packed, failure)) << failure;
    EXPECT_EQ(std::filesystem::last_write_time(root + "data/data.pak"), written);

    backend->SetModulePath(root + "bin/talmire");  // files are read inside the installation only
    std::unique_ptr<Data::Loader::Blocked::Pack> pack =
        Data::Loader::Blocked::Pack::Open(root + "data/data.hd", root + "data/data.pak");
    ASSERT_NE(pack, nullptr);
    for (const auto& [name, bytes] : files) {
        const bool loose = std::filesystem::exists(root + name);
        EXPECT_EQ(loose, SampleData::StaysLoose(name)) << name;
        if (loose) {
            std::ifstream file(root + name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), bytes) << name;
            continue;
        }
        // The program asks with '\' and any case.
        std::string asked = name;
        std::replace(asked.begin(), asked.end(), '/', '\\');
        Data::Loader::Blocked::DataBlock block = pack->Read(asked);
        ASSERT_NE(block.data, nullptr) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data), block.size), bytes) << name;
        EXPECT_TRUE(pack->Release(block));
    }
    for (const char* name : {"bin/Server.Config", "Data/quorin.txt", "Data/share/Loginlist.csv", "Data/share/channellist.csv"})
        EXPECT_TRUE(Has(name) && SampleData::StaysLoose(name)) << name;
    EXPECT_THAT(debugOutput, testing::IsEmpty());
    std::filesystem::remove_all(root);
}

TEST_F(SampleDataTest, EveryBinaryFileReadsThroughItsReader)
{
    int maps = 0, meshes = 0, images = 0, sounds = 0;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        if (name.ends_with(".map")) {
            Data::Map map;
            EXPECT_TRUE(LoadThrough(map, bytes));
            EXPECT_TRUE(map.GetStock().HasGridsOfItsSize());
            ++maps;
        } else if (name.ends_with(".mesh")) {
            Data::Mesh mesh;
            EXPECT_TRUE(LoadThrough(mesh, bytes));
            ++meshes;
        } else if (name.ends_with(".bone")) {
            Data::Bone bone;
            EXPECT_TRUE(LoadThrough(bone, bytes));
        } else if (name.ends_with(".anim")) {
            Data::BoneAnimation animation;
            EXPECT_TRUE(LoadThrough(animation, bytes));
        } else if (name.ends_with(".dds")) {
            Platform::Image image;
            Platform::ImageInfo info;
            EXPECT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info));
            ++images;
        } else if (name.ends_with(".wav")) {
            Platform::Audio::Pcm pcm;
            EXPECT_TRUE(Platform::Audio::DecodeWav(bytes.data(), bytes.size(), pcm));
            EXPECT_GT(pcm.FrameCount(), 0u);
            ++sounds;
        }
    }
    EXPECT_EQ(maps, 3) << "the start map, the stage map and the map editor's workshop";
    EXPECT_GE(meshes, SampleData::kClasses + 2) << "the classes, the NPC and the monster";
    EXPECT_GT(images, 0);
    EXPECT_EQ(sounds, 4) << "the three background sounds and the click";
    Data::Map start;
    ASSERT_TRUE(LoadThrough(start, files.at(std::string("Data/Map/") + SampleData::kStartMapFile)));
    EXPECT_EQ(start.GetStock().dwWidth, SampleData::kStartMapSize);
    EXPECT_EQ(start.GetStock().dwHeight, SampleData::kStartMapSize);
    Data::Map stage;
    ASSERT_TRUE(LoadThrough(stage, files.at(std::string("Data/Map/") + SampleData::kStageMapFile)));
    EXPECT_EQ(stage.GetStock().dwWidth, SampleData::kStageMapSize);
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

// A doll turns an animation's root motion to its facing by the yaw of the motion: a motion along
// the facing of yaw 0 carries the doll forward, any other way it slides sideways or backs off.
TEST_F(SampleDataTest, TheMovingAnimationsCarryTheDollTheWayItFaces)
{
    for (const char* name : {SampleData::kWalkAnimation, SampleData::kRunAnimation}) {
        SCOPED_TRACE(name);
        Data::BoneAnimation animation;
        ASSERT_TRUE(LoadThrough(animation, files.at(std::string("Data/Anim/") + name)));
        const std::vector<Data::VectorKey>& moves = animation.GetTail().vectorKeys;
        ASSERT_GE(moves.size(), 2u);
        const Platform::Vector2 travel = moves.back().value - moves.front().value;
        ASSERT_GT(Platform::Vec2Length(travel), 0.0f);
        for (const Platform::Vector2 facing : {Platform::Vector2{0.0f, -1.0f}, Platform::Vector2{1.0f, 0.0f}, Platform::Vector2{-0.6f, 0.8f}}) {
            const Platform::Vector2 way = Math::DirectionFromYaw(Math::YawFromDirection(travel) + Math::YawFromDirection(facing));
            EXPECT_NEAR(way.x, facing.x, 1e-4f);
            EXPECT_NEAR(way.y, facing.y, 1e-4f);
        }
    }
}

TEST_F(SampleDataTest, WordFilesAndDescriptionsRead)
{
    namespace Fillter = Framework::GameHandler::Fillter;
    for (const char* file : {Fillter::kContainedFile, Fillter::kExactFile, Fillter::kSlangFile})
        EXPECT_FALSE(Fillter::ParseWords(Lines(files.at(std::string("Data/") + file)), file).empty()) << file;
    // The descriptions run as Lua and leave their tables, whose textures are in the set.
    for (const auto& [file, global] : {std::pair{"Data/Lua/fontdescription.lua", "font_description"},
                                       std::pair{"Data/Lua/mouse_shape.lua", "mouse_shape"}}) {
        lua_State* lua = luaL_newstate();
        ASSERT_EQ(luaL_dostring(lua, files.at(file).c_str()), 0) << file;
        lua_getglobal(lua, global);
        ASSERT_TRUE(lua_istable(lua, -1)) << file;
        for (int entry = 1;; ++entry) {
            lua_rawgeti(lua, -1, entry);
            if (!lua_istable(lua, -1)) {
                lua_pop(lua, 1);
                break;
            }
            lua_getfield(lua, -1, "texture");
            if (lua_isstring(lua, -1)) {
                EXPECT_TRUE(Has(std::string("Data/Texture/") + lua_tostring(lua, -1))) << lua_tostring(lua, -1);
            }
            lua_getfield(lua, -2, "facename");
            if (lua_isstring(lua, -1)) {
                EXPECT_STREQ(lua_tostring(lua, -1), "NanumGothic") << "the installed font's family";
            }
            lua_pop(lua, 3);
        }
        lua_close(lua);
    }
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

TEST_F(SampleDataTest, HelpTablesReadWholeAndNameTextsOfTheSet)
{
    namespace Help = Framework::GameHandler::Help;
    // The file, its first data line, its cells, its text file and the cells of category and code.
    struct Table {
        const char* file;
        std::size_t first;
        std::size_t cells;
        const char* texts;
        std::size_t category;
        std::size_t code;
    };
    for (const Table& table : {Table{"Data/helpermapping.csv", 0, 3, "Data/string/helper.txt", 1, 0},
                               Table{"Data/minihelp.csv", 1, 7, "Data/string/minihelp.txt", 1, 2}}) {
        SCOPED_TRACE(table.file);
        std::vector<std::string> lines = Lines(files.at(table.file));
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        const std::vector<Help::Line> read = Help::SplitLines(lines, table.first, table.cells);
        ASSERT_EQ(read.size(), lines.size() - table.first) << "every line is read";
        const std::string& texts = files.at(table.texts);
        for (const Help::Line& line : read) {
            const std::string category = "<cate> " + std::to_string(Help::Number(line.cells[table.category])) + "\n";
            const std::size_t at = texts.find(category);
            ASSERT_NE(at, std::string::npos) << category;
            // The help dialog's pages start at code 1; a tip names its code.
            const std::uint32_t code = table.code != 0 ? Help::Number(line.cells[table.code]) : 1;
            const std::size_t end = texts.find("</cate>", at);
            EXPECT_NE(texts.substr(at, end - at).find("code " + std::to_string(code) + "\n"), std::string::npos) << code;
        }
    }
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

// Every caption of the set's windows is a text of the text table: the layouts name each title's,
// combo box item's and box's text by a category and code of a normal text file of the table's
// list, and write no caption's words themselves.
TEST_F(SampleDataTest, EveryCaptionOfTheLayoutsIsATextOfTheTable)
{
    std::map<std::uint32_t, std::string> texts;
    for (const std::string& line : Lines(files.at("Data/string/list.txt"))) {
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() < 2 || cells[0] != "NORMAL")
            continue;
        Framework::ResManager::Resource::Units::String file(cells[1]);
        ASSERT_TRUE(LoadFile("Data/" + cells[1], file));
        for (const auto& [category, codes] : file.GetCategories())
            for (const auto& [code, text] : codes)
                texts[std::uint32_t{category} << 16 | code] = text;
    }
    int captions = 0;
    for (const auto& [name, bytes] : files) {
        if (!name.starts_with("Data/UI/") || bytes.find("<window>") == std::string::npos)
            continue;
        for (const std::string& line : Lines(bytes)) {
            const std::vector<std::string> words = SampleText::Words(line);
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_NE(words[i], "text") << name << ": a caption written out in " << line;
                if ((words[i] != "text2" && words[i] != "string") || i + 2 >= words.size())
                    continue;
                const std::uint32_t key = static_cast<std::uint32_t>(Util::ToInt(words[i + 1])) << 16 |
                                          static_cast<std::uint32_t>(Util::ToInt(words[i + 2]));
                EXPECT_FALSE(texts[key].empty()) << name << ": " << words[i + 1] << " " << words[i + 2];
                ++captions;
            }
        }
    }
    EXPECT_GT(captions, 200) << "the road's and the game's windows and the boxes";
}

// The texts whose codes the windows work out from what they show (a member's class, whether he is
// online, the state of the player's stall, the map that keeps no stall, an NPC's title) are each
// in the text table; every other text the program asks for is met by the walks and the road, which
// fail on the table's report of a text it lacks.
TEST_F(SampleDataTest, EveryTextAWindowWorksOutIsATextOfTheTable)
{
    constexpr std::pair<const char*, std::int32_t> kTypes[] = {{"NORMAL", 0}, {"QUEST", 1},  {"COMMON", 2},  {"TELEPORT", 3},
                                                               {"HELPER", 4}, {"SYSTEM", 5}, {"MINIHELP", 6}};
    std::map<std::pair<std::int32_t, std::uint32_t>, std::string> texts;
    for (const std::string& line : Lines(files.at("Data/string/list.txt"))) {
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() < 2)
            continue;
        const auto type = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& known) { return cells[0] == known.first; });
        ASSERT_NE(type, std::end(kTypes)) << line;
        Framework::ResManager::Resource::Units::String file(cells[1]);
        ASSERT_TRUE(LoadFile("Data/" + cells[1], file));
        for (const auto& [category, codes] : file.GetCategories())
            for (const auto& [code, text] : codes)
                texts.emplace(std::make_pair(type->second, std::uint32_t{category} << 16 | code), text);
    }
    struct Asked {
        const char* who;
        std::int32_t type;
        std::uint16_t category;
        std::uint16_t first;
        std::uint16_t last;
    };
    constexpr Asked kAsked[] = {
        {"the guild list's and the quest window's class of each of the four classes", 0, 130, 40, 43},
        {"the guild list's online and offline", 0, 130, 38, 39},
        {"the word that hands the guild over", 0, 130, 80, 80},
        {"the stall window's head while it is laid out and while it is open", 0, 40, 20, 21},
        {"the tool bar's stall button on a map that keeps no stall", 0, 40, 15, 15},
        {"the tool bar's stall button on a map that keeps no stall", 0, 110, 108, 108},
        {"the maps' NPC title", 0, SampleData::kNpcTitleCategory, SampleData::kNpcTitle, SampleData::kNpcTitle},
        {"the maps' name of an NPC the table lacks", 0, 110, 89, 89},
    };
    for (const Asked& asked : kAsked) {
        for (std::uint32_t code = asked.first; code <= asked.last; ++code) {
            const auto text = texts.find({asked.type, std::uint32_t{asked.category} << 16 | code});
            EXPECT_TRUE(text != texts.end() && !text->second.empty())
                << asked.who << ": type " << asked.type << ", category " << asked.category << ", code " << code;
        }
    }
}

// The money has one name wherever a player reads it: the game's own lines call it DIL, and no text
// of the table (captions, questions, messages, descriptions, help) calls it otherwise.
TEST_F(SampleDataTest, TheMoneyHasOneNameInEveryText)
{
    EXPECT_STREQ(SampleData::kMoneyName, "DIL");
    int named = 0;
    for (const std::string& line : Lines(files.at("Data/string/list.txt"))) {
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() < 2)
            continue;
        Framework::ResManager::Resource::Units::String file(cells[1]);
        ASSERT_TRUE(LoadFile("Data/" + cells[1], file)) << cells[1];
        for (const auto& [category, codes] : file.GetCategories()) {
            for (const auto& [code, text] : codes) {
                std::string word;
                for (const char c : text + " ") {
                    if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        continue;
                    }
                    for (const char* other : {"coin", "coins", "gold", "money"})
                        EXPECT_NE(word, other) << cells[1] << " " << category << " " << code << ": " << text;
                    named += word == "dil" ? 1 : 0;
                    word.clear();
                }
            }
        }
    }
    EXPECT_GE(named, 10) << "the bag, the storage, the prices, the journeys and the questions name it";
}

TEST_F(SampleDataTest, ColourTableGivesEveryLineAColourOfSixHexDigits)
{
    namespace Operation = Framework::GameHandler::Operation;
    std::vector<std::string> lines = Lines(files.at(std::string("Data/") + Operation::ScriptFunc::kColorFile));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::map<std::string, std::string> colours;
    Operation::ScriptFunc::ReadColors(lines, colours);
    EXPECT_EQ(colours.size(), lines.size()) << "one colour a line, no name twice";
    for (const auto& [name, colour] : colours)
        EXPECT_THAT(colour, testing::MatchesRegex("[0-9a-f]{6}")) << name << ": a colour tag reads six digits";
    // The description markup's names.
    for (const char* name : {"white1", "red1", "green1", "blue1", "purpul1", "yellow1"})
        EXPECT_EQ(colours.count(name), 1u) << name;
}

TEST_F(SampleDataTest, EveryNameAFileRefersToIsInTheSet)
{
    // The map list's map files, and the tile atlases each map names.
    const std::vector<std::string> mapRows = Lines(files.at("Data/share/maplist.csv"));
    std::vector<std::string> indexes;
    for (std::size_t row = 1; row < mapRows.size(); ++row) {
        const std::vector<std::string> cells = Cells(mapRows[row]);
        if (cells.size() < 3)
            continue;
        indexes.push_back(cells[0]);
        const std::string mapFile = "Data/Map/" + cells[2];
        ASSERT_TRUE(Has(mapFile)) << mapFile;
        Data::Map map;
        ASSERT_TRUE(LoadThrough(map, files.at(mapFile)));
        const std::string folder = SampleData::SetName(map.GetStock().strTileFolder);
        for (const std::string& atlas : map.GetStock().vecTexturenames)
            EXPECT_TRUE(Has("Data/Texture/" + folder + atlas)) << folder + atlas;
    }
    EXPECT_THAT(indexes, testing::UnorderedElementsAre(std::to_string(SampleData::kStartMap),
                                                       std::to_string(SampleData::kStageMap),
                                                       std::to_string(SampleData::kScreensMap),
                                                       std::to_string(SampleData::kNoMap)));

    // The background sounds.
    for (const std::string& line : Lines(files.at("Data/bgsound.csv"))) {
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() >= 2) {
            EXPECT_TRUE(Has("Data/Sound/" + cells[1])) << line;
        }
    }
    // The text table's files.
    for (const std::string& line : Lines(files.at("Data/string/list.txt"))) {
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() >= 2) {
            EXPECT_TRUE(Has("Data/" + cells[1])) << line;
        }
    }
    // The texture packs' textures, and the item shapes' meshes and texture packs.
    for (const auto& [name, bytes] : files) {
        if (name.ends_with(".tpack")) {
            for (const std::string& line : Lines(bytes)) {
                std::vector<std::string> words;
                Util::TokenizeLine(line, words);
                if (words.size() == 2) {
                    EXPECT_TRUE(Has("Data/Texture/" + words[1])) << name << ": " << line;
                }
            }
        }
        if (name.starts_with("Data/Property/Item/")) {
            for (const std::string& line : Lines(bytes)) {
                std::vector<std::string> words;
                Util::TokenizeLine(line, words);
                if (words.size() == 2 && words[1].ends_with(".mesh")) {
                    EXPECT_TRUE(Has("Data/Mesh/" + words[1])) << name << ": " << line;
                }
                if (words.size() == 2 && words[1].ends_with(".tpack")) {
                    EXPECT_TRUE(Has("Data/TexturePack/" + words[1])) << name << ": " << line;
                }
            }
        }
    }
    // The stage files' maps and the creation stage's meshes.
    for (const char* stageFile : {CCharSelectScene2::kStageFile, CCharCreateScene2::kStageFile}) {
        const std::string name = "Data/" + SampleData::SetName(stageFile);
        ASSERT_TRUE(Has(name)) << name;
        for (const std::string& line : Lines(files.at(name))) {
            std::vector<std::string> words;
            Util::TokenizeLine(line, words);
            if (words.size() == 3 && words[0] == "mapindex") {
                EXPECT_THAT(indexes, testing::Contains(words[2])) << line;
            }
            if (words.size() == 3 && words[0] == "mesh") {
                EXPECT_TRUE(Has("Data/Mesh/" + words[2] + ".mesh")) << line;
                EXPECT_TRUE(Has("Data/TexturePack/" + words[2] + ".tpack")) << line;
            }
        }
    }
}

// The mask the shadow pass lays over the shadow target (source alpha over it, white being no
// shadow) keeps the casters' shadows in the middle and fades them out to white at the rim: a mask
// that is dark in the middle would darken the ground around whatever the camera follows.
TEST_F(SampleDataTest, TheShadowMaskKeepsTheMiddleAndWhitensTheRim)
{
    const std::string& bytes = files.at("Data/Texture/shmask.dds");
    Platform::Image image;
    Platform::ImageInfo info;
    ASSERT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info));
    std::vector<std::uint32_t> texels;
    ASSERT_TRUE(Platform::DecodeTexels(image.format, image.width, image.height, image.Level(0, 0).data(),
                                       image.Level(0, 0).size(), texels));
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return texels[y * image.width + x]; };
    const std::uint32_t middle = image.width / 2;
    EXPECT_EQ(at(middle, middle) >> 24, 0u) << "the middle lays nothing over the shadows";
    EXPECT_EQ(at(middle, middle / 2) >> 24, 0u);
    for (const std::uint32_t corner : {at(0, 0), at(image.width - 1, 0), at(0, image.height - 1), at(0, middle)})
        EXPECT_EQ(corner, 0xFFFFFFFFu) << std::hex << corner << ": the rim is opaque white";
    for (const std::uint32_t texel : texels)
        EXPECT_EQ(texel & 0x00FFFFFFu, 0x00FFFFFFu) << std::hex << texel << ": only white is laid";
}

// The rule tables of the set read through the program's loaders without a report, and the creature
// rows name model descriptions of the set whose meshes and texture packs are in the set too.
class SampleRulesTest : public CreatureTableTest, protected SampleSet {
protected:
    // The meshes and texture packs a model description's "body" lines name are in the set.
    void ExpectBodyInTheSet(const std::string& description) const
    {
        const std::string name = "Data/Property/" + SampleData::SetName(description);
        ASSERT_EQ(files.count(name), 1u) << name;
        int bodies = 0;
        std::vector<std::string> lines;
        Util::Split(files.at(name), lines, "\n");
        for (const std::string& line : lines) {
            std::vector<std::string> words;
            Util::TokenizeLine(line, words);
            if (words.size() != 3 || words[0] != "body")
                continue;
            EXPECT_EQ(files.count("Data/Mesh/" + words[1]), 1u) << name << ": " << line;
            EXPECT_EQ(files.count("Data/TexturePack/" + words[2]), 1u) << name << ": " << line;
            ++bodies;
        }
        EXPECT_GT(bodies, 0) << name;
    }
};

TEST_F(SampleRulesTest, ItemAndCreatureTablesLoadAndNameModelsOfTheSet)
{
    Load(Index::Item, files.at("Data/share/Item/item.csv"));
    for (std::uint16_t item : {SampleData::kItemSword, SampleData::kItemArrows, SampleData::kItemPotion})
        EXPECT_NE(items.Find(item), nullptr) << item;
    LoadCreatures(Creatures::NPC, files.at("Data/share/Creature/npc.csv"));
    LoadCreatures(Creatures::Monster, files.at("Data/share/Creature/monster.csv"));
    const auto* npc = npcs.Find(SampleData::kNpcIndex);
    ASSERT_NE(npc, nullptr);
    EXPECT_STREQ(npc->Get()->szBody.c_str(), SampleData::kNpcModel);
    const auto* monster = monsters.Find(SampleData::kMonsterIndex);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(Framework::ModelCenter::Model2::Actor::Info::RowColumn::ModelDescription(*monster->Get()), SampleData::kMonsterModel);
    EXPECT_GT(monster->Get()->nMaxHP, 0);
    EXPECT_THAT(debugOutput, testing::IsEmpty());
    ExpectBodyInTheSet(SampleData::kNpcModel);
    ExpectBodyInTheSet(SampleData::kMonsterModel);
}

TEST_F(SampleRulesTest, ActionFilesGiveEveryDollTheSkeletonAndItsAnimations)
{
    namespace ActionTable = Framework::Article::Action;
    ActionTable::Flyweight::Container actions;
    std::vector<std::string> listed;
    Util::Split(files.at("Data/share/Action/list.csv"), listed, "\n");
    for (const std::string& name : listed) {
        if (name.empty())
            continue;
        ASSERT_EQ(files.count("Data/share/Action/" + name), 1u) << name;
        Load(Index::Action, files.at("Data/share/Action/" + name));
    }
    EXPECT_THAT(debugOutput, testing::IsEmpty());

    // The categories: each class, the NPC and the monster (creature kinds 0, 2 and 1).
    std::vector<ActionTable::Category> categories;
    for (std::uint16_t classId = 0; classId < SampleData::kClasses; ++classId)
        categories.push_back({0, classId});
    categories.push_back({2, SampleData::kNpcIndex});
    categories.push_back({1, SampleData::kMonsterIndex});
    // The styles a character takes: none, and each the set's weapons give. The set's only weapons
    // (other than ammunition) are swords: bare handed, one sword or two.
    using Style = Framework::Article::IStyle;
    EXPECT_THAT(SampleData::kWornStyles, testing::ElementsAre(Style::BAREHANDS, Style::SWORD, Style::DUAL));
    for (const SampleData::ItemKind& kind : SampleData::kItemKinds) {
        const std::uint32_t type = static_cast<std::uint32_t>(kind.kind << 8 | kind.sub);
        if (kind.kind == 4 && !Framework::Article::Item::IsAmmunition(type)) {
            EXPECT_EQ(type, Framework::Article::Item::STOCK::E_CODE::SWORD) << kind.index;
        }
    }
    std::vector<std::uint8_t> styles{Style::FREE};
    styles.insert(styles.end(), std::begin(SampleData::kWornStyles), std::end(SampleData::kWornStyles));
    using Key = ActionTable::IFlyweight::Action::Key;
    constexpr std::int32_t kStand = 1, kMove = 2, kAttack = 6, kDefeat = 7, kDead = 8, kSkill = 10, kRevive = 11;
    for (const ActionTable::Category& category : categories) {
        SCOPED_TRACE(testing::Message() << category.nKind << "/" << category.wIndex);
        const ActionTable::IFlyweight* row = actions.Find(category);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(files.count(std::string("Data/Skel/") + row->Get()->strName.c_str()), 1u) << "the skeleton";
        // In every style: standing, walking and running, the five blows of a combo, the hits of the
        // four pushes, the death, the return to life and a skill's act and cast, each with an
        // animation of the set. Without its move the character would stand still wherever it went.
        for (const std::uint8_t style : styles) {
            std::vector<Key> keys{{style, kStand, 0}, {style, kMove, 0},  {style, kMove, 1},    {style, kDead, 0},
                                  {style, kRevive, 0}, {style, kSkill, 0}, {style, kSkill, 10000}};
            for (std::uint32_t step = 0; step < 5; ++step)
                keys.push_back({style, kAttack, step});
            for (std::uint32_t push = 0; push < 4; ++push)
                keys.push_back({style, kDefeat, push});
            for (const Key& key : keys) {
                const ActionTable::IFlyweight::Action* entry = row->Find(key);
                ASSERT_NE(entry, nullptr) << int{style} << ": " << key.nType << " " << key.dwSubIndex;
                EXPECT_EQ(files.count(std::string("Data/Anim/") + entry->strName.c_str()), 1u) << entry->strName.c_str();
            }
        }
    }
}


// The image table of the set reads through its reader without a report; every picture lies inside
// its atlas, which loads; and every picture a layout or the program names is in the table.
class SampleImagesTest : public PlatformTest, protected SampleSet {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<RecordingKernel>();
        data = std::make_unique<DataInstallation>(testing::TempDir());
        backend->SetModulePath(data->Root() + "bin/talmire");
        for (const auto& [name, bytes] : files)
            if (name.starts_with("Data/UI/") || name.starts_with("Data/Texture/ui_"))
                data->Write(name.substr(5), bytes);
        names = std::make_unique<Framework::DollStage::ImageTable::ImageString>();
        table = std::make_unique<Framework::DollStage::ImageTable::Provider>();
    }
    void TearDown() override
    {
        table.reset();
        names.reset();
        data.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<DataInstallation> data;
    std::unique_ptr<Framework::DollStage::ImageTable::ImageString> names;
    std::unique_ptr<Framework::DollStage::ImageTable::Provider> table;
};

TEST_F(SampleImagesTest, TheImageTableReadsAndEveryPictureItNamesLiesInALoadedAtlas)
{
    using Framework::DollStage::IImageTable;
    std::map<std::string, Platform::ImageInfo> atlases;
    int pictures = 0;
    for (const std::string& line : Lines(files.at("Data/UI/Com/ImageTable.txt"))) {
        if (line.empty())
            continue;
        SCOPED_TRACE(line);
        const std::vector<std::string> fields = Cells(line);
        ASSERT_EQ(fields.size(), 11u);
        const std::string atlas = "Data/Texture/" + SampleData::SetName(fields[2]);
        ASSERT_TRUE(files.count(atlas) != 0) << atlas;
        if (atlases.count(atlas) == 0) {
            Platform::Image image;
            ASSERT_TRUE(Platform::DecodeImage(files.at(atlas).data(), files.at(atlas).size(), image, atlases[atlas]));
        }
        const IImageTable::Key key{names->FindId(fields[0]), static_cast<std::uint32_t>(Util::ToInt(fields[1]))};
        const IImageTable::Rect rect = table->GetRect(key);
        EXPECT_GT(rect.right, rect.left);
        EXPECT_GT(rect.bottom, rect.top);
        EXPECT_GE(rect.left, 0);
        EXPECT_GE(rect.top, 0);
        EXPECT_LE(rect.right, static_cast<std::int32_t>(atlases[atlas].width));
        EXPECT_LE(rect.bottom, static_cast<std::int32_t>(atlases[atlas].height));
        const IImageTable::Entry* entry = table->Acquire(key);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->texture, nullptr) << "the atlas loads";
        table->Release(key);
        ++pictures;
    }
    EXPECT_GT(pictures, 0);

    // The layouts' pictures, and those the program picks by name.
    for (const auto& [name, bytes] : files) {
        if (!name.starts_with("Data/UI/") || name == "Data/UI/Com/ImageTable.txt")
            continue;
        for (const std::string& line : Lines(bytes)) {
            std::vector<std::string> words;
            Util::TokenizeLine(line, words);
            for (std::size_t i = 0; i + 3 < words.size(); ++i) {
                if (words[i] != "screen" || words[i + 2] != "index")
                    continue;
                const IImageTable::Rect rect =
                    table->GetRect({names->FindId(words[i + 1]), static_cast<std::uint32_t>(Util::ToInt(words[i + 3]))});
                EXPECT_GT(rect.right, rect.left) << name << ": " << words[i + 1] << " " << words[i + 3];
            }
        }
    }
    for (const char* image : {"cooltime", "skill_line", "skill_icon", "Skill", "Socket", "mainbar_minimap", "minimap", "servant",
                              "guildbg", "guildicon", "guildbg_s", "guildicon_s"})
        EXPECT_NE(names->FindId(image), 0u) << image;
    EXPECT_THAT(debugOutput, testing::IsEmpty());
    EXPECT_THAT(diagnostics, testing::IsEmpty());
}

// The minimap shows the map round: its frame is a plate over the corners of the square map panel
// with a clear round window; the map picture shows the whole start map as the set builds it, one
// unit a texel, its obstacles where they stand.
TEST_F(SampleImagesTest, TheMinimapShowsTheStartMapThroughARoundWindow)
{
    using Framework::DollStage::IImageTable;
    // The texel (x, y) of a picture, as 0xAARRGGBB.
    const auto texelOf = [this](const char* picture, std::uint32_t index) {
        const IImageTable::Key key{names->FindId(picture), index};
        const IImageTable::Rect rect = table->GetRect(key);
        // The decoded picture reads the set's bytes where they lie.
        const std::string* atlas = &files.at("Data/UI/Com/ImageTable.txt");
        for (const std::string& line : Lines(files.at("Data/UI/Com/ImageTable.txt"))) {
            const std::vector<std::string> fields = Cells(line);
            if (fields.size() > 2 && fields[0] == picture && Util::ToInt(fields[1]) == static_cast<std::int32_t>(index))
                atlas = &files.at("Data/Texture/" + SampleData::SetName(fields[2]));
        }
        auto image = std::make_shared<Platform::Image>();
        Platform::ImageInfo info;
        EXPECT_TRUE(Platform::DecodeImage(atlas->data(), atlas->size(), *image, info)) << picture;
        EXPECT_EQ(image->format, Platform::D3DFMT_A8R8G8B8);
        return [image, rect](std::uint32_t x, std::uint32_t y) {
            const std::uint8_t* at =
                image->levels.front().data() + ((rect.top + y) * image->width + rect.left + x) * 4;
            return static_cast<std::uint32_t>(at[0] | at[1] << 8 | at[2] << 16 | at[3] << 24);
        };
    };
    const auto alpha = [](std::uint32_t color) { return color >> 24; };

    const IImageTable::Rect frameRect = table->GetRect({names->FindId("mainbar_minimap"), 110});
    const auto frame = texelOf("mainbar_minimap", 110);
    const auto edge = static_cast<std::uint32_t>(frameRect.right - frameRect.left);
    for (const auto& [x, y] : {std::pair{0u, 0u}, {edge - 1, 0u}, {0u, edge - 1}, {edge - 1, edge - 1}, {3u, 5u}, {edge - 6, 4u}})
        EXPECT_EQ(alpha(frame(x, y)), 0xFFu) << "the plate covers the corner at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{edge / 2, edge / 2}, {edge / 4, edge / 2}, {edge / 2, edge / 5}})
        EXPECT_EQ(alpha(frame(x, y)), 0u) << "the window is clear at " << x << ", " << y;

    // One unit a texel, the start map filling the picture: the texel of a cell (column, row) lies
    // at (row, column).
    const IImageTable::Rect mapRect = table->GetRect({names->FindId("minimap"), SampleData::kStartMap});
    EXPECT_EQ(mapRect.right - mapRect.left, 512);
    EXPECT_EQ(mapRect.bottom - mapRect.top, 512);
    EXPECT_EQ(SampleData::kStartMapSize, 512u) << "the start map fills the map windows";
    const auto map = texelOf("minimap", SampleData::kStartMap);
    const auto cell = [&map](std::uint32_t column, std::uint32_t row) { return map(row, column); };
    const auto green = [](std::uint32_t color) {
        return ((color >> 8) & 0xFF) > ((color >> 16) & 0xFF) && ((color >> 8) & 0xFF) > (color & 0xFF);
    };
    EXPECT_TRUE(green(cell(SampleData::kStartColumn, SampleData::kStartRow))) << "meadow at the start";
    EXPECT_FALSE(green(cell(SampleData::kStartRock.firstColumn + 1, SampleData::kStartRock.firstRow + 1))) << "the rock";
    EXPECT_FALSE(green(cell(SampleData::kStartFence.firstColumn, SampleData::kStartFence.firstRow + 4))) << "the fence";
    // Nothing the start map lacks: no water anywhere on it.
    for (std::uint32_t column = 0; column < SampleData::kStartMapSize; column += 2)
        for (std::uint32_t row = 0; row < SampleData::kStartMapSize; row += 2) {
            const std::uint32_t c = cell(column, row);
            EXPECT_LE(c & 0xFF, (c >> 8) & 0xFF) << "blue at " << column << ", " << row;
        }
}

} // namespace

// The map extras: each map's side files and pre-load list, and the Lua scripts of the split on
// death and of the emote macros, read through the program's own readers.
namespace {

namespace Units = Framework::ResManager::Resource::Units;

// The set's folder of a pre-load list's resource type.
std::string PreloadFolder(Framework::ResManager::ResourceType type)
{
    using Framework::ResManager::ResourceType;
    switch (type) {
    case ResourceType::Texture: return "Data/Texture/";
    case ResourceType::Mesh: return "Data/Mesh/";
    case ResourceType::TexturePack: return "Data/TexturePack/";
    case ResourceType::Bone: return "Data/Skel/";
    case ResourceType::BoneAnimation: return "Data/Anim/";
    case ResourceType::PreLoad: return "Data/Preload/";
    default: return "";
    }
}

class MapExtrasTest : public SampleDataTest {
protected:
    // The map's side file of the ending, in the map folder.
    const std::string& Side(const char* mapFile, const char* ending) const
    {
        return files.at("Data/Map/" + SampleData::MapSideFile(mapFile, ending));
    }
};

TEST_F(MapExtrasTest, EveryMapRowNamesSideFilesThatReadWithoutAReport)
{
    using Framework::ResManager::ResourceType;
    const std::vector<std::string> rows = Lines(files.at("Data/share/maplist.csv"));
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::vector<std::string> cells = Cells(rows[row]);
        if (cells.size() < 23)
            continue;
        SCOPED_TRACE(cells[2]);
        Data::Map map;
        ASSERT_TRUE(LoadThrough(map, files.at("Data/Map/" + cells[2])));
        const std::uint32_t width = map.GetStock().dwWidth, height = map.GetStock().dwHeight;

        // The keep-out covers the map, its rim closed and its other cells mostly open.
        ASSERT_TRUE(Has("Data/Map/" + cells[5]));
        Data::MapKeepout keepout;
        ASSERT_TRUE(LoadThrough(keepout, files.at("Data/Map/" + cells[5])));
        ASSERT_EQ(keepout.GetWidth(), width);
        ASSERT_EQ(keepout.GetHeight(), height);
        std::uint32_t blocked = 0;
        for (std::uint32_t z = 0; z < height; ++z)
            for (std::uint32_t x = 0; x < width; ++x) {
                const bool closed = keepout.GetCells()[z * width + x] == SampleData::kBlockedCell;
                blocked += closed ? 1 : 0;
                if (x == 0 || z == 0 || x == width - 1 || z == height - 1) {
                    EXPECT_TRUE(closed) << x << ", " << z;
                }
            }
        EXPECT_LT(blocked, width * height / 4);

        // The placed objects stand on closed cells and name simple objects of the set whose meshes
        // and texture packs are in the set.
        ASSERT_TRUE(Has("Data/Map/" + cells[3]));
        Data::MapObject objects;
        EXPECT_TRUE(LoadThrough(objects, files.at("Data/Map/" + cells[3])));
        for (const Data::MapObjectRecord& record : objects.GetRecords()) {
            const auto x = static_cast<std::uint32_t>(record.position.x), z = static_cast<std::uint32_t>(record.position.y);
            ASSERT_TRUE(x < width && z < height) << record.name;
            EXPECT_EQ(keepout.GetCells()[z * width + x], SampleData::kBlockedCell) << record.name << " at " << x << ", " << z;
            const std::string object = "Data/Object/Static/" + SampleData::SetName(record.name);
            ASSERT_TRUE(Has(object)) << object;
            int named = 0;
            for (const std::string& line : Lines(files.at(object))) {
                std::vector<std::string> words;
                Util::TokenizeLine(line, words);
                if (words.size() == 2 && (words[0] == "mesh" || words[0] == "texpack")) {
                    const char* folder = words[0] == "mesh" ? "Data/Mesh/" : "Data/TexturePack/";
                    EXPECT_TRUE(Has(folder + words[1])) << object << ": " << line;
                    ++named;
                }
            }
            EXPECT_EQ(named, 2) << object;
        }
        ASSERT_TRUE(Has("Data/Map/" + cells[4]));
        Data::MapEffect effects;
        EXPECT_TRUE(LoadThrough(effects, files.at("Data/Map/" + cells[4])));

        // The light file gives the day's key frames through the light unit.
        ASSERT_TRUE(Has("Data/Map/" + cells[19]));
        Units::MapLight light(cells[19]);
        std::unique_ptr<Framework::DriverKernel::IData> text = SampleText::TextOf(files.at("Data/Map/" + cells[19]));
        ASSERT_TRUE(light.Load(text));
        EXPECT_EQ(light.GetRecords().size(), 6u);
        for (const Units::MapLight::Record& record : light.GetRecords()) {
            EXPECT_GE(record.vAmbientColor.x, 0.4f) << "the night is never dark";
            EXPECT_LT(record.fFogValue[0], record.fFogValue[1]);
        }
        EXPECT_GT(std::stoi(cells[18]), 0) << "the day's length in minutes";
        EXPECT_GT(std::stof(cells[21]), light.GetRecords().front().fFogValue[1]) << "the view reaches past the fog";
        // The environment map is a cube map of the set.
        ASSERT_TRUE(Has("Data/Texture/" + cells[20])) << cells[20];
        const std::string& cube = files.at("Data/Texture/" + cells[20]);
        Platform::Image image;
        Platform::ImageInfo info;
        ASSERT_TRUE(Platform::DecodeImage(cube.data(), cube.size(), image, info));
        EXPECT_EQ(image.faces, 6u);

        // The pre-load list names resources of the set, each under a tag the list knows.
        const std::string preload = "Data/Preload/" + cells[22];
        ASSERT_TRUE(Has(preload));
        Data::Text2 list;
        ASSERT_TRUE(LoadThrough(list, files.at(preload)));
        const std::vector<Units::PreLoad::Entry> entries = Units::PreLoad::ReadList(list);
        EXPECT_GT(entries.size(), 5u);
        for (const Units::PreLoad::Entry& entry : entries)
            EXPECT_TRUE(Has(PreloadFolder(entry.type) + SampleData::SetName(entry.name))) << entry.name;
    }
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

TEST_F(MapExtrasTest, ThePathGridLetsThePlayerWalkAroundTheStartAndAroundItsObstacles)
{
    Data::MapKeepout keepout;
    ASSERT_TRUE(LoadThrough(keepout, Side(SampleData::kStartMapFile, SampleData::kKeepoutEnding)));
    // The path grid filled from the keep-out as the stage fills it.
    Framework::Navigator::PathFind::Map grid;
    Framework::Navigator::PathFind::Provider finder;
    grid.Initialize({Framework::Navigator::IMap::kMaxSide, Framework::Navigator::IMap::kMaxSide});
    for (std::uint16_t z = 0; z < keepout.GetHeight(); ++z)
        for (std::uint16_t x = 0; x < keepout.GetWidth(); ++x)
            grid.SetCell({x, z}, {0, keepout.GetCells()[z * keepout.GetWidth() + x] == SampleData::kBlockedCell ? std::uint8_t{0}
                                                                                                       : std::uint8_t{1}});

    const float x = SampleData::kStartColumn + 0.5f, z = SampleData::kStartRow + 0.5f;
    for (int dz = -6; dz <= 6; ++dz)
        for (int dx = -6; dx <= 6; ++dx)
            EXPECT_EQ(grid.GetCell({static_cast<std::uint16_t>(x + dx), static_cast<std::uint16_t>(z + dz)}).movable, 1)
                << "open around the start: " << dx << ", " << dz;
    Framework::Navigator::Path path;
    ASSERT_TRUE(finder.FindPath({x, z}, {x + 4.0f, z - 3.0f}, path));
    EXPECT_EQ(path.GetCount(), 2u) << "a straight line over open ground";
    // Across the fence the path goes round its end.
    const SampleData::CellBlock& fence = SampleData::kStartFence;
    const float fenceRow = static_cast<float>(fence.firstRow + fence.lastRow) / 2.0f + 0.5f;
    const float fenceColumn = static_cast<float>(fence.firstColumn);
    ASSERT_TRUE(finder.FindPath({fenceColumn - 1.5f, fenceRow}, {fenceColumn + 2.5f, fenceRow}, path));
    EXPECT_GT(path.GetCount(), 2u);
    // The rim is closed.
    EXPECT_FALSE(finder.FindPath({x, z}, {0.5f, z}, path));
}

TEST_F(MapExtrasTest, TheSplitScriptCutsTheMonsterIntoPiecesOfTheSetOnHardBlowsOnly)
{
    namespace Split = Framework::DollStage::Doll::Human::Split;
    std::unique_ptr<CLuaImpl> lua(CLuaImpl::Create());
    const std::string& script = files.at("Data/Lua/split_mesh.lua");
    for (const char* direction : {"right_left", "left_right", "up_down", "down_up", "upright_downleft", "downright_upleft",
                                  "upleft_downright", "downleft_upright"}) {
        for (const char* finish : {"normal_finish", "big_finish", "enormous_finish"}) {
            SCOPED_TRACE(testing::Message() << direction << " " << finish);
            const auto entries =
                Split::RunSplitScript(lua->GetState(), script, {direction, "cut", 1, finish, 2, "sword", "fourlimbs"});
            ASSERT_TRUE(entries.has_value());
            EXPECT_EQ(entries->size(), std::string(finish) == "normal_finish" ? 0u : 2u);
            for (const Split::SplitEntry& entry : *entries)
                for (const char letter : entry.meshName) {
                    const std::string piece = std::string("monster_") + letter;
                    Data::Mesh mesh;
                    ASSERT_TRUE(LoadThrough(mesh, files.at("Data/Mesh/" + piece + ".mesh"))) << piece;
                    const auto box = [](const Data::MeshExtraPart& part) { return part.name == "EXBOX" && !part.vertices.empty(); };
                    EXPECT_TRUE(std::any_of(mesh.GetExtraParts().begin(), mesh.GetExtraParts().end(), box)) << piece;
                    EXPECT_TRUE(Has("Data/TexturePack/" + piece + ".tpack")) << piece;
                }
        }
    }
    // The emote macros.
    const std::map<std::string, std::int32_t> macros =
        Framework::GameHandler::Chat::ReadMacros(lua->GetState(), files.at("Data/Lua/motion_macro.lua"));
    EXPECT_THAT(macros, testing::Contains(testing::Pair("/wave", 2)));
    for (const auto& [shortcut, motion] : macros)
        EXPECT_NE(motion, 0) << shortcut;
    for (const std::string& line : debugOutput)
        EXPECT_THAT(line, testing::Not(testing::HasSubstr("error"))) << line;
    EXPECT_THAT(traps, testing::IsEmpty());
}

// The camera of every map row (columns 7 to 17, read as the map-list loader reads them, and the
// cull distance of column 23) frames the ground: a camera on its own target or a cull distance of
// nothing draws no ground at all.
TEST_F(MapExtrasTest, EveryMapRowsCameraStandsBackFromItsTargetAndLooksDownOnTheGround)
{
    const std::vector<std::string> rows = Lines(files.at("Data/share/maplist.csv"));
    int maps = 0;
    std::map<std::string, std::vector<std::string>> cameras;  // columns 7 to 17 by the map's index
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::vector<std::string> cells = Cells(rows[row]);
        if (cells.size() < 24)
            continue;
        ++maps;
        cameras[cells[0]].assign(cells.begin() + 7, cells.begin() + 18);
        SCOPED_TRACE(cells[1]);
        const auto at = [&cells](std::size_t column) { return std::stof(cells[column]); };
        const float nearDistance = at(7), farDistance = at(11), distance = at(15), cull = at(23);
        EXPECT_GT(nearDistance, 1.0f) << "nearer than the near plane";
        EXPECT_GT(farDistance, nearDistance);
        EXPECT_LT(farDistance, std::stof(cells[21])) << "the far end lies within the view";
        for (const auto& [lowest, highest] : {std::pair{at(9), at(10)}, std::pair{at(13), at(14)}}) {
            EXPECT_GT(lowest, 0.0f);
            EXPECT_LT(lowest, highest);
            EXPECT_LT(highest, 90.0f);
        }
        EXPECT_GE(distance, nearDistance);
        EXPECT_LE(distance, farDistance);
        EXPECT_GE(at(17), std::min(at(9), at(13))) << "the camera looks down";
        EXPECT_LE(at(17), std::max(at(10), at(14)));
        EXPECT_GE(cull, farDistance) << "the ground around the target is drawn";
    }
    EXPECT_EQ(maps, 4);
    // The map the journey leads to frames the character the game follows as the start map does;
    // the character screens' stage, on the same ground, keeps its own camera.
    const std::string start = std::to_string(SampleData::kStartMap), stage = std::to_string(SampleData::kStageMap),
                      screens = std::to_string(SampleData::kScreensMap);
    ASSERT_TRUE(cameras.count(start) && cameras.count(stage) && cameras.count(screens));
    EXPECT_EQ(cameras[stage], cameras[start]);
    EXPECT_NE(cameras[screens], cameras[start]);
}

} // namespace
