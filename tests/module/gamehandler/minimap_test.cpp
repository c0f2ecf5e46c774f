// The minimap feature: its windows' messages, the game master's unit packets and counters, and the
// NPC locations of a map.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bytes_reader.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minimap.h"
#include "party_fixture.h"
#include "share/logicobject/support/itable.h"

namespace PartyFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kMinimapShow = 0x70210000;
constexpr std::uint32_t kMinimapHide = 0x70210001;
constexpr std::uint32_t kBigmapShow = 0x70210003;
constexpr std::uint32_t kBigmapHide = 0x70210004;
constexpr std::uint32_t kPartShow = 0x70210005;
constexpr std::uint32_t kPartHide = 0x70210006;
constexpr std::uint32_t kUnit = 0x70210008;
constexpr std::uint32_t kUnitClear = 0x70210009;

class MinimapTest : public PartyTest {
protected:
    static GH::IMinimap::IUIHandler& Map() { return *GH::IMinimap::IUIHandler::ms_pInstance; }
    static GH::IMinimap::INPCLocation& Locations() { return *GH::IMinimap::INPCLocation::ms_pInstance; }
    // A unit packet of the opcode at (x, y).
    static PacketBuilder Unit(std::uint32_t opcode, std::uint16_t x, std::uint16_t y) { return std::move(PacketBuilder(opcode).U16(0).U16(x).U16(y)); }
    // Loads the text as the map's NPC location table and answers the entries.
    std::vector<GH::IMinimap::NPCLocation> Load(const std::string& text)
    {
        BytesReader reader(text);
        Locations().Load(&reader);
        std::vector<GH::IMinimap::NPCLocation> entries;
        for (const auto* entry = Locations().First(); entry != nullptr; entry = Locations().Next())
            entries.push_back(*entry);
        return entries;
    }
    // Adds an NPC row of the index whose first job is given (none when kind is 255).
    void AddNPC(std::uint16_t index, std::uint8_t kind, std::uint16_t value, const std::string& name = "", const std::string& title = "")
    {
        Framework::Creature::NPC::Stock npc;
        npc.wIndex = index;
        npc.szName = name.c_str();
        npc.szText3 = title.c_str();
        if (kind != 255) {
            npc.byJobCount = 1;
            npc.stJob.SetSize(1);
            npc.stJob[0] = {kind, value};
        }
        tables.npcs.Insert(npc);
    }
};

TEST_F(MinimapTest, WindowsPostTheirMessages)
{
    Map().Show();
    Map().Show();
    EXPECT_TRUE(Map().IsShown());
    EXPECT_TRUE(Map().IsMinimapPartVisible());
    Map().HideMinimapPart();
    EXPECT_FALSE(Map().IsMinimapPartVisible());
    Map().ShowMinimapPart();
    Map().Hide();
    Map().Hide();
    EXPECT_FALSE(Map().IsShown());
    Map().ShowBigmap();
    EXPECT_TRUE(Map().IsBigmapOpen());
    Map().HideBigmap();
    EXPECT_FALSE(Map().IsBigmapOpen());
    EXPECT_THAT(Posted(), ElementsAre(kMinimapShow, kPartHide, kPartShow, kMinimapHide, kMinimapHide, kBigmapShow, kBigmapHide));

    // The console words open and close the minimap.
    ClearPosted();
    EXPECT_TRUE(Console("show_minimapwnd"));
    EXPECT_TRUE(Console("hide_minimapwnd"));
    EXPECT_THAT(Posted(), ElementsAre(kMinimapShow, kMinimapHide));
}

TEST_F(MinimapTest, UnitPacketsArePostedAndCounted)
{
    ASSERT_TRUE(Offer(Unit(GAMEMASTERPACKETS::SN_MonsterUnit, 10, 20)));
    ASSERT_TRUE(Offer(Unit(GAMEMASTERPACKETS::SN_PCUnit, 30, 40)));
    ASSERT_TRUE(Offer(Unit(GAMEMASTERPACKETS::SN_PCUnit, 50, 60)));
    EXPECT_THAT(Posted(), ElementsAre(kUnit, kUnit, kUnit));
    const auto units = kernel.PostedOf<GH::Message::Minimap::BigmapUnit>();
    EXPECT_EQ(units[0]->m_byKind, 0);
    EXPECT_EQ(units[0]->m_wX, 10);
    EXPECT_EQ(units[0]->m_wY, 20);
    EXPECT_EQ(units[2]->m_byKind, 1);
    EXPECT_EQ(units[2]->m_wX, 50);
    EXPECT_EQ(units[2]->m_wY, 60);
    // Other kinds are posted, not counted.
    Map().AddBigmapUnit(7, 1, 1);
    EXPECT_EQ(Map().GetMonsterUnitCount(), 1);
    EXPECT_EQ(Map().GetPCUnitCount(), 2);

    ClearPosted();
    Map().ClearBigmapUnits();
    EXPECT_THAT(Posted(), ElementsAre(kUnitClear));
    EXPECT_EQ(Map().GetMonsterUnitCount(), 0);
    EXPECT_EQ(Map().GetPCUnitCount(), 0);

    // Too short for its y: taken, reported, nothing posted.
    ClearPosted();
    ASSERT_TRUE(Offer(PacketBuilder(GAMEMASTERPACKETS::SN_PCUnit).U16(0).U16(5)));
    EXPECT_THAT(Posted(), IsEmpty());
    EXPECT_EQ(Map().GetPCUnitCount(), 0);
    ASSERT_FALSE(kernel.logs.empty());
    EXPECT_NE(kernel.logs.back().text.find("Malformed packet 0700000D"), std::string::npos);
}

TEST_F(MinimapTest, ZoneImages)
{
    for (std::uint32_t kind : {5u, 6u, 11u, 12u})
        EXPECT_EQ(Map().ZoneImage(kind), 111u) << kind;
    for (std::uint32_t kind : {0u, 4u, 7u, 10u, 13u})
        EXPECT_EQ(Map().ZoneImage(kind), 110u) << kind;
    EXPECT_EQ(Map().ZoneImage(14), 0u);
}

TEST_F(MinimapTest, NPCLocationsReadTheirRowsAndNPCs)
{
    AddNPC(60, 0, 3, "Smith", "4");
    const auto entries = Load("index,facing,x,y\n60,180,12.5,-3\n,90,1,1\n61,45,7,8\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].dwNPC, 60u);
    EXPECT_FLOAT_EQ(entries[0].fFacing, 3.1415927f);
    EXPECT_FLOAT_EQ(entries[0].fX, 12.5f);
    EXPECT_FLOAT_EQ(entries[0].fY, -3.0f);
    EXPECT_EQ(entries[0].strName, "Smith");
    EXPECT_EQ(entries[0].strTitle, "0:10:4");
    EXPECT_EQ(entries[0].dwIcon, 1u);
    EXPECT_EQ(entries[0].wJob, 3);
    // An NPC without row: icon 0 and the placeholder name and title.
    EXPECT_EQ(entries[1].dwNPC, 61u);
    EXPECT_EQ(entries[1].dwIcon, 0u);
    EXPECT_EQ(entries[1].strName, "0:110:89 : 61");
    EXPECT_EQ(entries[1].strTitle, "0:110:89 : 61");
    EXPECT_EQ(Locations().Next(), nullptr);

    // An index past 16 bits names no row, not the row its low half names.
    const auto wide = Load("index,facing,x,y\n65596,0,0,0\n");
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].dwNPC, 65596u);
    EXPECT_EQ(wide[0].strName, "0:110:89 : 65596");

    // A new load replaces them; an empty table has none.
    EXPECT_THAT(Load("index,facing,x,y\n"), IsEmpty());
    EXPECT_EQ(Locations().Next(), nullptr);
}

TEST_F(MinimapTest, IconKindsFollowTheFirstJob)
{
    struct Case {
        std::uint8_t kind;
        std::uint16_t value;
        std::uint32_t icon;
    };
    const std::vector<Case> cases{{0, 1, 1}, {0, 7, 1}, {0, 12, 1}, {0, 19, 1}, {0, 8, 2}, {0, 11, 2}, {0, 0, 0}, {0, 20, 0},
                                  {1, 3, 0},  {2, 9, 3},  {3, 0, 4},   {4, 1, 5},   {5, 1, 0},  {255, 0, 0}};
    std::string text = "index,facing,x,y\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        AddNPC(static_cast<std::uint16_t>(100 + i), cases[i].kind, cases[i].value);
        text += std::to_string(100 + i) + ",0,0,0\n";
    }
    const auto entries = Load(text);
    ASSERT_EQ(entries.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(entries[i].dwIcon, cases[i].icon) << i;
        EXPECT_EQ(entries[i].wJob, cases[i].kind == 255 ? 0 : cases[i].value) << i;
    }
}

TEST_F(MinimapTest, LongTablesAndBadFloatCells)
{
    // Read to the last row, past 255.
    std::string text = "index,facing,x,y\n";
    for (int row = 1; row <= 300; ++row)
        text += std::to_string(row) + ",0,0,0\n";
    EXPECT_EQ(Load(text).size(), 300u);

    // A bad float cell writes its report and reads its leading number.
    const auto entries = Load("index,facing,x,y\n60,0,12a,\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FLOAT_EQ(entries[0].fX, 12.0f);
    EXPECT_FLOAT_EQ(entries[0].fY, 0.0f);
    EXPECT_EQ(Reports("support/itable.h", Framework::Support::ITable::kLineFloatCharacter), 1);
    EXPECT_EQ(Reports("support/itable.h", Framework::Support::ITable::kLineFloatEmpty), 1);
}

} // namespace
} // namespace PartyFixture
