// The game field: opening a map from its row, the warp zones, the developer words and closing; and
// the character screens' background map, which opens a map the same way.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "camera_fake.h"
#include "character_connect.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/gamehandler/auction/provider.h"
#include "module/modelcenter/model2/gamefield/gamefield.h"
#include "module/modelcenter/model2/gamefield/testmap.h"
#include "module/modelcenter/model2/gamefield/warp.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "sent_packets.h"
#include "set_clock.h"
#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "item_tables.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/support/location/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Model2::GameField::CGameField;
using Bytes = std::vector<std::uint8_t>;

// The map with a row. The next number, 8, has none, though a location refers to it.
constexpr std::uint16_t kMap = 7;

// The names of the posted messages of the map family, in order.
std::vector<std::string> MapMessages(const RecordingKernel& kernel)
{
    // Turns the posted messages into short lines so that one comparison checks content and order
    // together. The type decides the cast, so each case must name the class that belongs to its
    // kType. Messages of other types, such as sent packets, are passed over.
    std::vector<std::string> names;
    for (const auto& message : kernel.posted) {
        switch (message->GetType()) {
        case CCreateEnvironmentMapMsg::kType:
            names.push_back("create " + static_cast<const CCreateEnvironmentMapMsg*>(message.get())->m_strName);
            break;
        case CMapWaterVisibilityMsg::kType:
            names.push_back("water " + std::to_string(static_cast<const CMapWaterVisibilityMsg*>(message.get())->m_byVisible));
            break;
        case CLoadStaticObjectMsg::kType:
            names.push_back("objects " + static_cast<const CLoadStaticObjectMsg*>(message.get())->m_strName);
            break;
        case CLoadStaticEffectMsg::kType:
            names.push_back("effects " + static_cast<const CLoadStaticEffectMsg*>(message.get())->m_strName);
            break;
        case CSetMapKeepOutFileMsg::kType:
            names.push_back("keepout " + static_cast<const CSetMapKeepOutFileMsg*>(message.get())->m_strName);
            break;
        case CMapFogMsg::kType: {
            const auto* fog = static_cast<const CMapFogMsg*>(message.get());
            // Gives the value, the start, the end and the three colour parts in that order, as in
            // "fog 1 100 110 0 0 0".
            names.push_back(CameraFake::Line("fog", fog->m_fValue, fog->m_fStart, fog->m_fEnd, fog->m_fColour[0],
                                             fog->m_fColour[1], fog->m_fColour[2]));
            break;
        }
        case CClearStaticObjectMsg::kType: names.push_back("clear objects"); break;
        case CClearStaticEffectMsg::kType: names.push_back("clear effects"); break;
        case CDestroyEnvironmentMapMsg::kType: names.push_back("destroy"); break;
        default: break;
        }
    }
    return names;
}

// Holds one complete map row and small tables around it. The field is constructed without
// arguments and finds all of this by itself, so the fixture has to be set up before a test makes
// its field.
class GameFieldTest : public ::testing::Test {
protected:
    GameFieldTest()
    {
        selector.InstallSender();
        // The same number must reappear as the time in the header of the summon packets.
        clock.SetServer(90000);
        // Open() of the game field takes no map id; it uses the one of the connection. A test that
        // wants another map changes it before opening.
        connect.mapId = kMap;
        connect.privilege = Model::IConnect::kDeveloper;
        player.actor = &actor;

        Framework::Support::Map::List::Stock row;
        row.wIndex = kMap;
        row.strText[0] = "Harbour";
        row.strText[1] = "harbour.map";
        row.strText[2] = "harbour.mol";
        row.strText[3] = "harbour.mel";
        row.strText[4] = "harbour.mal";
        row.strText[5] = "A port town";
        // Column i holds i + 1, so each number in the camera log tells which column it came from:
        // "SetNearLimit 1 3 4" uses the columns 0, 2 and 3.
        for (int i = 0; i < 11; ++i)
            row.fCamera[i] = static_cast<float>(i + 1);
        row.fOption[0] = 0.5f;
        row.nDayLength = 40;
        row.strLight = "harbour.light";
        row.strEnvironment = "harbour_env";
        row.fFarClip = 900.0f;
        row.bTerrainLod = 1;
        row.fTerrainLod = 0.25f;
        row.bFlag = 1;
        maps.Insert(row);

        // Only this warp should survive opening. Its zone starts at the location and is 4 wide and
        // 3 high, so it spans x from 100 up to but not including 104, and y from 200 up to but not
        // including 203.
        AddWarp(1, 10, 4, 3);   // on this map at (100, 200)
        AddWarp(2, 11, 2, 2);   // on another map
        AddWarp(3, 99, 1, 1);   // its location is missing
        AddLocation(10, kMap, 100, 200);
        AddLocation(11, kMap + 1, 0, 0);

        Framework::Creature::Monster::Stock monster;
        // The only known monster, so "callmonster 4" has to be refused.
        monster.wIndex = 3;
        monsters.Insert(monster);
        // Item 3 is plain, item 4 can carry options and item 9 stacks. Index 5 is left out so that
        // a drop of an unknown item can be tried.
        for (std::uint16_t index : {3, 4, 9}) {
            Framework::Article::Item::Stock item;
            item.wIndex = index;
            item.stStock.bStack = index == 9 ? 1 : 0;
            if (index == 4) {
                auto& ranges = item.stStock.stWear.stDynamic;
                // Each range allows exactly one level: 1, 2 and 3. Each level has exactly one
                // option, with the index 10, 20 or 30, so an option id in a dropped record tells
                // which range it was rolled from.
                ranges.SetSize(3);
                for (std::uint16_t range = 0; range < 3; ++range) {
                    const auto level = static_cast<std::uint16_t>(range + 1);
                    ranges[range].wLowest = level;
                    ranges[range].wHighest = level;
                    Framework::Article::Item::Option::Stock option;
                    option.wLevel = level;
                    option.wIndex = static_cast<std::uint16_t>(10 * level);
                    options.Insert(option);
                }
            }
            items.Insert(item);
        }
    }

    // The warp names its location only by index, and nothing here checks that it exists. The
    // constructor adds the warps before their locations, which works because the two are joined
    // only when a map opens.
    void AddWarp(std::uint16_t index, std::uint16_t location, std::uint16_t width, std::uint16_t height)
    {
        Framework::Arrange::Warp::Stock warp;
        warp.wIndex = index;
        warp.wLocation = location;
        warp.wWidth = width;
        warp.wHeight = height;
        warps.Insert(warp);
    }

    void AddLocation(std::uint16_t index, std::uint16_t map, std::uint16_t x, std::uint16_t y)
    {
        Framework::Support::Location::Stock location;
        location.wIndex = index;
        location.wMap = map;
        location.wX = x;
        location.wY = y;
        locations.Insert(location);
    }

    // Offers the console line to the field as the console would deliver it; whether it was taken.
    bool Word(CGameField& field, const std::string& line)
    {
        // A line that does not parse gives null and counts as not taken. Otherwise the message is
        // owned here and freed after the field has seen it.
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(line));
        return command != nullptr && field.OnMessage(command.get());
    }

    bool Tick(CGameField& field)
    {
        CTimeMsg tick(16, 0, 90000);
        return field.OnMessage(&tick);
    }

    // Members are destroyed in reverse order, so the pool and the console outlive the kernel and
    // the messages it still holds. Keep them in front of it.
    Framework::System::Message::Allocator pool;
    Framework::System::Support::Console::Provider console;
    RecordingKernel kernel;
    CSenderSelector selector;
    SetClock clock;
    CharacterConnect connect{nullptr};
    FakeEnvironment environment;
    FakeSystemEnvironment day;
    Framework::GameHandler::Auction::Provider store;
    StubActor actor{Model2::AT_PC, 0x00010001};
    StubPlayer player;
    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Arrange::Warp::Flyweight::Container warps;
    Framework::Support::Location::Flyweight::Container locations;
    Framework::Creature::Monster::Flyweight::Container monsters;
    Framework::Article::Item::Flyweight::Container items;
    Framework::Article::Item::Option::Flyweight::Container options;
};

// Compares each log as a whole, so a missing, extra or reordered call fails the test.
TEST_F(GameFieldTest, OpenSetsUpTheMapInOrder)
{
    actor.state.position = {50.0f, 50.0f};
    CGameField field;
    field.Open();

    // The tenth column, with the value 10, is not used here; the test map passes it on as the
    // horizontal angle. The distance comes from column 8 and the vertical angle from column 10.
    EXPECT_EQ(environment.camera.log, (std::vector<std::string>{"SetNearLimit 1 3 4", "SetFarLimit 5 7 8", "SetNearHeight 2",
                                                                "SetFarHeight 6", "SetDistance 9", "SetVerticalAngle 11",
                                                                "SetOption 0.5"}));
    // The day is switched off and cleared before the new light file is loaded, so nothing of an
    // earlier map mixes with it.
    EXPECT_EQ(day.log, (std::vector<std::string>{"SetEnable 0", "Clear", "Load harbour.light",
                                                 "SetDayLength 40"}));
    // The numbers are written with six decimals: the far clip 900 becomes 900.000000 and the
    // terrain detail 0.25 becomes 0.250000.
    EXPECT_EQ(kernel.executed,
              (std::vector<std::string>{"ds_zfar 900.000000", "rc_envmap harbour_env", "rc_geomipmap 1 0.250000"}));
    // The file names come from the texts 1 to 4 of the row. The environment map is created first,
    // and the messages for the things on it follow.
    EXPECT_EQ(MapMessages(kernel), (std::vector<std::string>{"create harbour.map", "water 1", "objects harbour.mol",
                                                             "effects harbour.mel", "keepout harbour.mal"}));
    EXPECT_EQ(store.IsStoreAllowed(), 1);
    // The field publishes its own warps here. Warp 2 is missing because its location lies on map
    // 8, and warp 3 because location 99 does not exist.
    ASSERT_NE(Framework::Model::Arrange::IWarp::IReference::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Model::Arrange::IWarp::IReference::ms_pInstance->Find(1), nullptr);
    EXPECT_EQ(Framework::Model::Arrange::IWarp::IReference::ms_pInstance->Find(2), nullptr);
    EXPECT_EQ(Framework::Model::Arrange::IWarp::IReference::ms_pInstance->Find(3), nullptr);

    std::string text;
    field.GetName(text);
    EXPECT_EQ(text, "Harbour");
    field.GetText(text);
    EXPECT_EQ(text, "A port town");
    EXPECT_EQ(field.GetMapId(), kMap);
    // The word parses only once the field has registered it, which the developer privilege of the
    // fixture allows.
    EXPECT_NE(std::unique_ptr<CConsoleCommandMsg>(kernel.GetCommandFilter()->Parse("callmonster 3")), nullptr);
}

TEST_F(GameFieldTest, AMapWithoutARowOpensNothing)
{
    // Location 11 lies on map 8, but there is no row for that map, so Open() has nothing to read
    // from.
    connect.mapId = 8;
    {
        CGameField field;
        field.Open();
        EXPECT_TRUE(environment.camera.log.empty());
        EXPECT_TRUE(day.log.empty());
        EXPECT_TRUE(kernel.executed.empty());
        EXPECT_TRUE(MapMessages(kernel).empty());
        std::string name;
        field.GetName(name);
        // Without a row the name falls back to a fixed text, while the description is emptied. The
        // same string is used for both, so the second check also shows that GetText overwrites
        // what was there.
        EXPECT_EQ(name, "no name");
        field.GetText(name);
        EXPECT_EQ(name, "");
        // Emptied as the last step in the scope, so the check below sees only what the destructor
        // posts.
        kernel.posted.clear();
    }
    // Closing still restores the fog and drops whatever map the stage holds.
    EXPECT_EQ(MapMessages(kernel), (std::vector<std::string>{"fog 1 100 110 0 0 0", "clear objects", "clear effects", "destroy"}));
}

TEST_F(GameFieldTest, AnEnvironmentMapOfMoreThanOneWordIsNotExecuted)
{
    // The container gives out constant rows. Changing the stored row in place works because Open()
    // has not read it yet.
    auto* row = const_cast<Framework::Support::Map::List::Stock*>(maps.Find(kMap)->Get());
    row->strEnvironment = "env \"; quit";
    CGameField field;
    field.Open();
    // Only the rc_envmap line is left out. The commands before and after it still run, so one bad
    // text does not stop the rest of the opening.
    EXPECT_EQ(kernel.executed, (std::vector<std::string>{"ds_zfar 900.000000", "rc_geomipmap 1 0.250000"}));
    // Stops here if nothing was printed, since back() on an empty vector is undefined.
    ASSERT_FALSE(kernel.printed.empty());
    EXPECT_NE(kernel.printed.back().find("rc_envmap"), std::string::npos);
}

TEST_F(GameFieldTest, ClosingRestoresTheFogDropsTheMapAndItsWords)
{
    {
        // The inner scope destroys the field, which is what closes the map. The logs are emptied
        // after Open(), so only the closing is compared.
        CGameField field;
        field.Open();
        kernel.posted.clear();
        day.log.clear();
    }
    EXPECT_EQ(day.log, (std::vector<std::string>{"SetEnable 0"}));
    EXPECT_EQ(MapMessages(kernel), (std::vector<std::string>{"fog 1 100 110 0 0 0", "clear objects", "clear effects", "destroy"}));
    // The pointer has to be reset, or it would go on pointing to the warps of a destroyed field.
    EXPECT_EQ(Framework::Model::Arrange::IWarp::IReference::ms_pInstance, nullptr);
    // The words must go with the field as well, because they act on it. The list includes
    // setdaylight, which is registered whatever the privilege.
    for (const char* word : {"callmonster", "callmonsters", "dropitem", "dropitemcount", "dropitemrange", "dropmoney", "setdaylight"})
        EXPECT_EQ(Framework::System::Support::Console::ICommand::ms_pInstance->Find(word), nullptr) << word;
}

// Checks one developer word, dropmoney, for the two lower privileges: the game master gets it and
// the ordinary player does not. setdaylight is there for both.
TEST_F(GameFieldTest, DeveloperWordsNeedThePrivilege)
{
    for (const std::uint32_t privilege : {Model::IConnect::kOrdinary, Model::IConnect::kGameMaster}) {
        connect.privilege = privilege;
        // A new field for each privilege: it ends with the loop body and takes its words away, so
        // the second turn does not find those of the first.
        CGameField field;
        field.Open();
        const bool registered = Framework::System::Support::Console::ICommand::ms_pInstance->Find("dropmoney") != nullptr;
        EXPECT_EQ(registered, privilege != Model::IConnect::kOrdinary);
        EXPECT_NE(Framework::System::Support::Console::ICommand::ms_pInstance->Find("setdaylight"), nullptr);
    }
}

// The player is moved by hand and each tick lets the field compare the new position with the zone.
// A request goes out on the change from outside to inside, not on each tick spent inside.
TEST_F(GameFieldTest, WarpRequestOnceEachTimeThePlayerWalksIn)
{
    CGameField field;
    field.Open();
    // Outside; then x0 is inside, x1 is outside again; walking back in asks again.
    const std::vector<std::pair<Platform::Vector2, std::size_t>> steps = {
        {{99.9f, 201.0f}, 0}, {{100.0f, 201.0f}, 1}, {{103.9f, 202.9f}, 1}, {{104.0f, 201.0f}, 1}, {{101.0f, 203.0f}, 1},
        {{101.0f, 202.0f}, 2}};
    // The number in each step is the total so far. At (103.9, 202.9) the player is still inside
    // and it stays 1; x = 104 and y = 203 are just outside; the return to (101, 202) raises it to
    // 2.
    for (const auto& [position, requests] : steps) {
        actor.state.position = position;
        // The field does not claim the time message, so other receivers can still get it.
        EXPECT_FALSE(Tick(field));
        const std::vector<Bytes> sent = SentPackets::Of(kernel, 0x05160000);
        ASSERT_EQ(sent.size(), requests) << position.x << " " << position.y;
    }
    const Bytes request = SentPackets::Of(kernel, 0x05160000)[0];
    // The length 20 stands at offset 6 and the opcode 0x05160000 at 12, low byte first. The
    // payload from 16 on is the index of the warp, 1.
    EXPECT_EQ(request, (Bytes{0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0x16, 0x05, 1, 0, 0, 0}));
}

// Being inside when the map opens does not count as walking in. Otherwise a player who arrives on
// a warp zone would be sent away at once.
TEST_F(GameFieldTest, APlayerWhoSpawnsInsideAsksOnlyAfterLeavingAndComingBack)
{
    actor.state.position = {101.0f, 201.0f};
    CGameField field;
    field.Open();
    EXPECT_FALSE(Tick(field));
    EXPECT_TRUE(SentPackets::Of(kernel, 0x05160000).empty());
    // The tick at x = 90 is needed: the field notices that the player has left only when a message
    // reaches it while the position is outside.
    actor.state.position = {90.0f, 201.0f};
    Tick(field);
    actor.state.position = {101.0f, 201.0f};
    Tick(field);
    EXPECT_EQ(SentPackets::Of(kernel, 0x05160000).size(), 1u);
}

TEST_F(GameFieldTest, SummonWords)
{
    actor.state.position = {12.5f, 3.0f};
    actor.state.direction = {0.0f, -1.0f};
    CGameField field;
    field.Open();
    // Opening has already run commands of its own, so they are dropped before the words are tried.
    kernel.executed.clear();

    // 80 is cut to 50, with two printed lines to say so. The word sends nothing itself; it runs
    // "callmonster 3" fifty times.
    EXPECT_TRUE(Word(field, "callmonsters 3 80"));
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"can't not call monsters more than 50 at once", " -> callmonsters 50"}));
    EXPECT_EQ(kernel.executed, std::vector<std::string>(50, "callmonster 3"));

    kernel.printed.clear();
    // The kernel only records commands, so the test has to deliver them. Running callmonster must
    // not add commands, because that would change the vector while the loop walks through it.
    for (const std::string& line : kernel.executed)
        EXPECT_TRUE(Word(field, line));
    const std::vector<Bytes> summons = SentPackets::Of(kernel, CGameField::kSummonOpcode);
    ASSERT_EQ(summons.size(), 50u);
    EXPECT_EQ(kernel.printed, std::vector<std::string>(50, " call 3 monster."));
    EXPECT_EQ(summons[0].size(), 28u);
    EXPECT_EQ(SentPackets::U32(summons[0], 8), 90000u);
    // The payload starts with the monster index 3, followed by the position in 128ths, low byte
    // first: 12.5 * 128 = 1600 = 0x0640 and 3 * 128 = 384 = 0x0180. With the 16 bytes of the
    // header that makes 28.
    EXPECT_EQ((Bytes{summons[0].begin() + 16, summons[0].end()}), (Bytes{3, 0, 0x40, 0x06, 0x80, 0x01, 0, 0, 0, 0, 0, 0}));

    kernel.printed.clear();
    // An unknown monster still counts as a word that was taken. It prints a message and sends
    // nothing, so the total stays at 50.
    EXPECT_TRUE(Word(field, "callmonster 4 1 2"));
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"!!select invalid monster!!"}));
    EXPECT_EQ(SentPackets::Of(kernel, CGameField::kSummonOpcode).size(), 50u);
}

TEST_F(GameFieldTest, DropWords)
{
    actor.state.position = {12.5f, 3.0f};
    CGameField field;
    field.Open();
    kernel.executed.clear();

    // A range whose start lies behind its end is taken but runs nothing. Both ends belong to the
    // range, so 3 to 3 gives one item.
    EXPECT_TRUE(Word(field, "dropitemrange 5 3"));
    EXPECT_TRUE(kernel.executed.empty());
    EXPECT_TRUE(Word(field, "dropitemrange 3 3"));
    EXPECT_EQ(kernel.executed, (std::vector<std::string>{"dropitem 3"}));
    kernel.executed.clear();
    // The upper end is the largest 16-bit number, so a 16-bit counter would wrap to 0 and not get
    // past it. Only the items that exist are dropped, in rising order.
    EXPECT_TRUE(Word(field, "dropitemrange 0 65535"));
    EXPECT_EQ(kernel.executed, (std::vector<std::string>{"dropitem 3", "dropitem 4", "dropitem 9"}));
    kernel.executed.clear();
    // The count 2 sets how often the line is run; the arguments behind it are passed on unchanged.
    EXPECT_TRUE(Word(field, "dropitemcount 4 2 3 MAGIC"));
    EXPECT_EQ(kernel.executed, (std::vector<std::string>{"dropitem 4 3 MAGIC", "dropitem 4 3 MAGIC"}));

    EXPECT_TRUE(Word(field, "dropitem 4 3 MAGIC"));
    EXPECT_TRUE(Word(field, "dropitem 9 2"));
    // Item 5 does not exist. The word is taken all the same, but only the two drops before it send
    // a packet.
    EXPECT_TRUE(Word(field, "dropitem 5"));
    const std::vector<Bytes> drops = SentPackets::Of(kernel, CGameField::kItemDropOpcode);
    ASSERT_EQ(drops.size(), 2u);
    // 16 bytes of header, 8 that begin with the position, and 40 of item record from offset 24 on.
    EXPECT_EQ(drops[0].size(), 64u);
    EXPECT_EQ((Bytes{drops[0].begin() + 16, drops[0].begin() + 24}), (Bytes{0x40, 0x06, 0x80, 0x01, 0x80, 0, 0, 0}));
    EXPECT_EQ(SentPackets::U32(drops[0], 24), 0u);  // the serial
    EXPECT_EQ(SentPackets::U16(drops[0], 28), 4u);  // the index
    // For item 4, which does not stack, the argument 3 becomes the socket count. For item 9, which
    // stacks, the argument 2 gives a 1 in the byte before it, and the socket count stays 0.
    EXPECT_EQ(drops[0][24 + 33], 3);                // the socket count
    EXPECT_EQ(drops[1][24 + 32], 1);                // a stacking item's count
    EXPECT_EQ(drops[1][24 + 33], 0);

    // An amount of 0 is taken but sends nothing, so only the 1500 arrives, at offset 24 behind the
    // position.
    EXPECT_TRUE(Word(field, "dropmoney 0"));
    EXPECT_TRUE(Word(field, "dropmoney 1500"));
    const std::vector<Bytes> money = SentPackets::Of(kernel, CGameField::kMoneyDropOpcode);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].size(), 28u);
    EXPECT_EQ(SentPackets::U32(money[0], 24), 1500u);
}

TEST_F(GameFieldTest, TheGradeWordOfADropRollsItsOptions)
{
    // Item 4 has three option ranges of one level each, and each level one option (10, 20, 30):
    // every roll takes that option.
    ScriptedRandom random;
    CGameField field;
    field.Open();

    struct Case {
        const char* line;
        std::vector<std::uint16_t> options; // the option ids the dropped record carries, in order
    };
    // PREFIX and MAGIC take two options from the first range, NOBLE adds one from the second and
    // DIVINE another from the third. A missing or unknown word still drops the item, but without
    // options.
    const Case cases[] = {
        {"dropitem 4 2", {}},
        {"dropitem 4 2 NORMAL", {}},
        {"dropitem 4 2 PREFIX", {10, 10}},
        {"dropitem 4 2 MAGIC", {10, 10}},
        {"dropitem 4 2 NOBLE", {10, 10, 20}},
        {"dropitem 4 2 DIVINE", {10, 10, 20, 30}},
        {"dropitem 4 2 SHINY", {}},
    };
    for (const Case& c : cases) {
        // Sent packets are kept among the posted messages. Without clearing them, drops[0] would
        // be the item of an earlier case.
        kernel.posted.clear();
        EXPECT_TRUE(Word(field, c.line)) << c.line;
        const std::vector<Bytes> drops = SentPackets::Of(kernel, CGameField::kItemDropOpcode);
        ASSERT_EQ(drops.size(), 1u) << c.line;
        std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
        // Cuts the 40 bytes of the record out of the packet and reads them back through ReadRaw,
        // so the options are checked in decoded form and not by their offsets.
        std::copy(drops[0].begin() + 24, drops[0].begin() + 64, raw);
        Framework::Article::ItemRecord record;
        ASSERT_TRUE(record.ReadRaw(raw)) << c.line;
        EXPECT_EQ(record.SockCount, 2) << c.line;
        std::vector<std::uint16_t> carried;
        // Only the first byOptionCount entries count as carried; the others are not compared.
        for (std::uint8_t i = 0; i < record.byOptionCount; ++i)
            carried.push_back(record.stOption[i].wOption);
        EXPECT_EQ(carried, c.options) << c.line;
    }
}

// The number still fits a signed 32-bit integer, so it parses, and the limit of 50 is what stops
// the loop. Without it one line would queue two billion commands.
TEST_F(GameFieldTest, AHugeDropCountIsCut)
{
    CGameField field;
    field.Open();
    kernel.executed.clear();
    EXPECT_TRUE(Word(field, "dropitemcount 4 2000000000"));
    EXPECT_EQ(kernel.executed.size(), 50u);
}

// Uses the same tables and fakes, so both kinds of map are checked against the same row.
class TestMapTest : public GameFieldTest {};

TEST_F(TestMapTest, OpensTheMapPlacesTheCameraOnTheFirstMessageAndClosesAsTheGameFieldDoes)
{
    {
        Model2::CTestMap map;
        // Unlike the game field, this map gets its id as an argument.
        map.Open(kMap);
        // The distance and the angles are missing here compared with the game field. They are set
        // later, when the first message arrives.
        EXPECT_EQ(environment.camera.log, (std::vector<std::string>{"SetNearLimit 1 3 4", "SetFarLimit 5 7 8", "SetNearHeight 2",
                                                                    "SetFarHeight 6", "SetOption 0.5"}));
        EXPECT_EQ(day.log.size(), 4u);
        EXPECT_EQ(kernel.executed.size(), 3u);
        EXPECT_EQ(MapMessages(kernel), (std::vector<std::string>{"create harbour.map", "water 1", "objects harbour.mol",
                                                                 "effects harbour.mel", "keepout harbour.mal"}));
        environment.camera.log.clear();
        // The type of the message does not matter; its arrival alone triggers the placing. It is
        // answered with false, so it is not used up.
        CMapWaterVisibilityMsg any(0);
        EXPECT_FALSE(map.OnMessage(&any));
        EXPECT_EQ(environment.camera.log,
                  (std::vector<std::string>{"SetDistance 9", "SetHorizontalAngle 10", "SetVerticalAngle 11", "SetOption 0.5"}));
        // The placing happens once: after a second message the log still has its four lines.
        // Repeating it would undo any later change to the camera.
        EXPECT_FALSE(map.OnMessage(&any));
        EXPECT_EQ(environment.camera.log.size(), 4u);
        EXPECT_NE(Framework::System::Support::Console::ICommand::ms_pInstance->Find("grid_visible"), nullptr);
        kernel.posted.clear();
        day.log.clear();
    }
    // Closed as the game field closes its map: the scene after the character screens (the login
    // screen) keeps neither the stage map's day nor its fog, with which the screen is cleared.
    EXPECT_EQ(day.log, (std::vector<std::string>{"SetEnable 0"}));
    EXPECT_EQ(MapMessages(kernel), (std::vector<std::string>{"fog 1 100 110 0 0 0", "clear objects", "clear effects", "destroy"}));
    EXPECT_EQ(Framework::System::Support::Console::ICommand::ms_pInstance->Find("grid_visible"), nullptr);
}

// The first message would normally place the camera from the row. Without a row it must do
// nothing. The map is still open during the checks, so none of the closing messages are there yet.
TEST_F(TestMapTest, AMapWithoutARowLeavesTheCameraAlone)
{
    Model2::CTestMap map;
    map.Open(8);
    CMapWaterVisibilityMsg any(0);
    EXPECT_FALSE(map.OnMessage(&any));
    EXPECT_TRUE(environment.camera.log.empty());
    EXPECT_TRUE(MapMessages(kernel).empty());
}

} // namespace
