// Dressing a character's doll: reading the look, the hands' weapons and bones, grades, enchant
// levels and the shown name.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/modelcenter/model2/actor/info/dress.h"

namespace {

namespace Info = Framework::ModelCenter::Model2::Actor::Info;
using Look = Framework::Creature::IMiniPC::Look;

// Builds looks byte by byte and checks what is read from them, then the rules that choose weapons,
// bones, mesh grades and enchant levels. Words lie in a look with the low byte first. Items are
// known only through a lookup passed in by the caller, so the weapon rules run here without an
// item list.
void PutWord(Look& look, std::size_t at, std::uint16_t value)
{
    look.byShape[at] = static_cast<std::uint8_t>(value & 0xFF);
    look.byShape[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The map is captured by value, so the lookup stays good after the argument is gone. An unknown
// item gives an empty optional, which the weapon choice must treat differently from a known class.
Info::ItemClassLookup ClassesOf(std::map<std::uint16_t, std::uint32_t> classes)
{
    return [classes](std::uint16_t item) -> std::optional<std::uint32_t> {
        const auto found = classes.find(item);
        if (found == classes.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(DressTest, TheLookIsReadFieldByField)
{
    // Bytes 0 to 13 hold seven item words, 14 and 15 the two socket counts, 16 to 23 the first
    // hand's four sockets and 24 to 31 the second's. The values all differ in their bytes, so a
    // shifted or swapped read shows: item 6 would come out as 0x0601 instead of 0x0106.
    Look look;
    for (std::uint16_t place = 0; place < 7; ++place)
        PutWord(look, place * 2, static_cast<std::uint16_t>(0x0100 + place));
    look.byShape[14] = 2;
    look.byShape[15] = 3;
    PutWord(look, 16, 0x1111);
    PutWord(look, 22, 0x1444);
    PutWord(look, 24, 0x2111);
    PutWord(look, 30, 0x2444);
    look.byClass = 3;

    const Info::Appearance appearance = Info::ReadAppearance(look);
    EXPECT_EQ(appearance.items[0], 0x0100);
    EXPECT_EQ(appearance.items[6], 0x0106);
    EXPECT_EQ(appearance.socketCounts[0], 2);
    EXPECT_EQ(appearance.socketCounts[1], 3);
    EXPECT_EQ(appearance.sockets[0][0], 0x1111);
    EXPECT_EQ(appearance.sockets[0][3], 0x1444);
    EXPECT_EQ(appearance.sockets[1][0], 0x2111);
    EXPECT_EQ(appearance.sockets[1][3], 0x2444);
    EXPECT_EQ(appearance.classByte, 3);
}

TEST(DressTest, OnlyTheLastByteOfALookDoesNotChangeTheDress)
{
    Look a;
    Look b;
    b.byValue = 9;
    EXPECT_TRUE(Info::SameDress(a, b));
    b.byClass = 1;
    EXPECT_FALSE(Info::SameDress(a, b));
    // The copy takes back the class change, so only byte 31 differs in the last check. That is the
    // high byte of the second hand's last socket.
    b = a;
    b.byShape[31] = 1;
    EXPECT_FALSE(Info::SameDress(a, b));
}

TEST(DressTest, NameMarksAreReplacedInTheirOrder)
{
    EXPECT_EQ(Info::EscapeName("a\\b<c>d"), "a[:BS:]b[:GT:]c[:LT:]d");
    // The replacements' own brackets are not replaced again.
    EXPECT_EQ(Info::EscapeName("<<>\\"), "[:GT:][:GT:][:LT:][:BS:]");
    EXPECT_EQ(Info::EscapeName("Plain"), "Plain");
}

TEST(DressTest, ATwinSwordFillsAnEmptyOrUnknownLeftHand)
{
    constexpr std::uint16_t kTwin = 50;
    constexpr std::uint16_t kSword = 51;
    constexpr std::uint16_t kShield = 52;
    // The numbers 50 to 52 mean something only through this lookup: 1041 is the class that fills
    // both hands, 1025 and 1038 do not.
    const auto classOf = ClassesOf({{kTwin, 1041}, {kSword, 1025}, {kShield, 1038}});

    // Index 0 is the left hand and 1 the right, in the appearance as well as in the picked
    // weapons. The sockets are set for the right hand only, so the left can have got its 2 sockets
    // only from there.
    Info::Appearance twin;
    twin.items[1] = kTwin;
    twin.socketCounts = {0, 2};
    twin.sockets[1] = {7, 8, 0, 0};
    auto hands = Info::PickWeapons(twin, classOf);
    ASSERT_TRUE(hands[0] && hands[1]);
    EXPECT_EQ(hands[0]->item, kTwin);
    EXPECT_EQ(hands[0]->socketCount, 2);
    EXPECT_EQ(hands[0]->sockets, hands[1]->sockets);

    // An item the lookup does not know counts as an empty hand, so the twin sword fills it as
    // before.
    twin.items[0] = 999; // not a known item
    hands = Info::PickWeapons(twin, classOf);
    ASSERT_TRUE(hands[0]);
    EXPECT_EQ(hands[0]->item, kTwin);

    // A known item in the left hand wins over the twin sword.
    twin.items[0] = kShield;
    hands = Info::PickWeapons(twin, classOf);
    ASSERT_TRUE(hands[0]);
    EXPECT_EQ(hands[0]->item, kShield);

    // A single sword leaves the left hand empty.
    Info::Appearance sword;
    sword.items[1] = kSword;
    hands = Info::PickWeapons(sword, classOf);
    EXPECT_FALSE(hands[0]);
    EXPECT_TRUE(hands[1]);

    // An unknown item in the right hand gives no weapon, and then there is nothing to fill the
    // left hand with either.
    Info::Appearance unknownRight;
    unknownRight.items[1] = 999;
    hands = Info::PickWeapons(unknownRight, classOf);
    EXPECT_FALSE(hands[0] || hands[1]);
}

TEST(DressTest, WeaponBonesByClassItemHandAndStyle)
{
    struct Case {
        std::uint8_t classByte;
        std::uint32_t itemClass;
        bool right;
        std::uint8_t style;
        std::string bone;
    };
    // With a style other than 0 the weapon sits at a hand bone, weaponR or weaponL, and class byte
    // 3 has weaponR01 for right-hand items 1025 and 1041. Style 0 picks a bone by item class, and
    // for 1025 the left hand has its own. Items 1039 and 1040 keep one bone for class byte 1
    // whatever the hand and style, while class byte 2 puts 1039 elsewhere.
    const std::vector<Case> cases = {
        {3, 1025, true, 1, "weaponR01"}, {3, 1041, true, 2, "weaponR01"}, {3, 1026, true, 1, "weaponR"},
        {2, 1025, true, 1, "weaponR"},   {3, 1025, false, 1, "weaponL"},  {3, 1025, true, 0, "weaponB2"},
        {0, 1025, false, 0, "weaponS1"}, {0, 1024, true, 0, "weaponB1"},  {0, 1024, false, 0, "weaponB1"},
        {0, 1030, true, 0, "weaponB2"},  {0, 1027, false, 0, "weaponB2"}, {0, 1033, true, 0, "weaponB2"},
        {0, 1034, true, 0, "weaponS1"},  {0, 1035, true, 0, "weaponS2"},  {0, 1038, false, 0, "weaponS2"},
        {0, 1280, true, 0, "weaponB1"},  {1, 1039, false, 1, "weaponB2"}, {1, 1039, true, 0, "weaponB2"},
        {1, 1040, false, 1, "Bip01 L Thigh"}, {1, 1040, true, 0, "Bip01 L Thigh"}, {2, 1039, true, 0, "weaponB1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Info::WeaponBone(c.classByte, c.itemClass, c.right, c.style), c.bone)
            << "class " << int(c.classByte) << " item " << c.itemClass << " right " << c.right << " style " << int(c.style);
}

TEST(DressTest, GradesSocketKindsAndEnchantLevels)
{
    // Rows 1 to 3 give grade 1, rows 4 to 6 grade 2 and rows from 7 on grade 3. The flag adds 10,
    // so row 4 gives 2 or 12, but grade 0 stays 0.
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> grades = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {200, 3}};
    for (const auto& [row, mesh] : grades) {
        EXPECT_EQ(Info::MeshGrade(row, false), mesh) << int(row);
        EXPECT_EQ(Info::MeshGrade(row, true), mesh == 0 ? 0 : mesh + 10) << int(row);
    }

    // Both numbers matter: 2 with 2 gives 4, while 2 with 3 gives 3.
    EXPECT_EQ(Info::SocketKind(2, 2), 4u);
    EXPECT_EQ(Info::SocketKind(2, 3), 3u);
    EXPECT_EQ(Info::SocketKind(1, 2), 2u);
    EXPECT_EQ(Info::SocketKind(0, 0), 0u);

    const std::vector<std::uint32_t> same = {3, 3};
    const std::vector<std::uint32_t> mixed = {3, 4};
    // Equal sockets give their own value, 3 here. Differing ones give 6, and a missing list gives
    // 7 like the other cases that do not qualify.
    EXPECT_EQ(Info::EnchantLevel(2, 2, same), 3u);
    EXPECT_EQ(Info::EnchantLevel(2, 2, mixed), 6u);
    EXPECT_EQ(Info::EnchantLevel(2, 2, {}), 7u);
    EXPECT_EQ(Info::EnchantLevel(2, 3, same), 7u); // the count must match the item's socket kind
    EXPECT_EQ(Info::EnchantLevel(0, 0, same), 7u); // and be at least 1
}

} // namespace
