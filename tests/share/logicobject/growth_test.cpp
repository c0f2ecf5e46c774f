// The class, level and peerage tables and the growth articles: class, stats, peerage, points,
// level with experience, shape and weapon style.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item_tables.h"
#include "platform_fixture.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipeerage.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/peerage/flyweight/container.h"
#include "share/logicobject/article/peerage/manager.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"

namespace {

namespace Article = Framework::Article;
using Article::IStyle;

// Makes a row whose health gives away its number: class 2 has 102. A test can then tell which row
// it got, and whether a later insert changed it. The other fields keep their defaults.
Article::Class::ClassRecord ClassRow(std::uint8_t number)
{
    Article::Class::ClassRecord record;
    record.byClass = number;
    record.nHP = 100 + number;
    return record;
}

// Gives each test a player character with its real articles, a highest level of 150 and level rows
// 1 to 3. The articles find the configuration and the tables without being handed them, so a test
// can change either in the middle of its run.
class GrowthTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        SetMaxLevel(150);
        // The second value is the experience needed to leave the level: 100, 200 and 300. Level 4
        // has no row on purpose, which the experience test uses.
        for (std::uint8_t level = 1; level <= 3; ++level)
            levels.Insert({level, 100u * level, {}});
    }

    void SetMaxLevel(std::uint16_t most)
    {
        Framework::Support::ConfigRecord record;
        // Starts from a fresh record, so each call also puts the other settings back to their
        // defaults.
        record.wMaxLevel = most;
        config.Set(record);
    }

    // The player character's article of the interface.
    template <typename Manager>
    Manager& Of()
    {
        // Looks the article up by its interface type, so a test needs no kind number. It answers a
        // reference to the article that the character owns, valid as long as the character lives.
        auto* article = pc.GetArticleOf<Manager>();
        EXPECT_NE(article, nullptr);
        return *article;
    }

    // Has to stand before the character: members are built in this order, and the character asks
    // for its articles while it is constructed. Destruction runs the other way, so the character
    // goes first.
    Framework::Article::Factory::Provider factory;
    Framework::Support::Config::Provider config;
    Article::Level::Flyweight::Container levels;
    Article::Class::Flyweight::Container classes;
    Framework::Creature::PC::Provider pc;
};

TEST_F(GrowthTest, ClassLevelAndPeerageTablesFindTheirRowsByKey)
{
    // Filed out of order, so that the walk below proves the table sorts by class number. Null is
    // the answer for a number not filed before.
    for (std::uint8_t number : {3, 1, 2})
        EXPECT_EQ(classes.Insert(ClassRow(number)), nullptr);
    std::vector<int> walked;
    // First and Next share a position that the caller does not hold, so one walk has to end before
    // another begins on the same table.
    for (const auto* row = classes.First(); row != nullptr; row = classes.Next())
        walked.push_back(row->Get()->byClass);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(classes.Find(0), nullptr);
    const auto* first = classes.Find(2);
    Article::Class::ClassRecord again = ClassRow(2);
    again.nHP = 999;
    // A non-null answer from Insert means that nothing was stored: the 999 is thrown away and the
    // row keeps its 102.
    EXPECT_EQ(classes.Insert(again), first) << "a class already filed answers its row and keeps it";
    EXPECT_EQ(classes.Find(2)->Get()->nHP, 102);
    // ClassRow never sets this factor, so the 1.0 is the record's own default.
    EXPECT_FLOAT_EQ(first->Get()->fShieldFactor, 1.0f);

    // The two ends of the 8-bit range are ordinary keys. Level 0 matters for the lookup of 256
    // below.
    for (std::uint8_t level : {0, 255})
        EXPECT_EQ(levels.Insert({level, 7, {}}), nullptr);
    for (std::uint16_t level : {0, 1, 255})
        EXPECT_NE(levels.Find(level), nullptr) << level;
    // The key is wider than the stored level. Cut to 8 bits, 256 would become 0 and find the row
    // filed above, so the range must be checked before the lookup.
    EXPECT_EQ(levels.Find(256), nullptr);

    Article::Peerage::Flyweight::Container peerages;
    // 70000 does not fit in 16 bits, so finding it again shows that the key keeps its full width.
    EXPECT_EQ(peerages.Insert({70000}), nullptr);
    EXPECT_NE(peerages.Insert({70000}), nullptr);
    EXPECT_EQ(peerages.Find(70000)->Get()->dwValue, 70000u);
}

TEST_F(GrowthTest, TheClassArticleLooksItsRowUp)
{
    classes.Insert(ClassRow(2));
    Article::IClass& value = *Of<Article::IClass::IManager>().GetValue();
    EXPECT_EQ(value.GetFamily(), Framework::ArticleFamily::CLASS);
    value.SetClass(2);
    ASSERT_NE(value.GetRow(), nullptr);
    EXPECT_EQ(value.GetRow()->Get()->nHP, 102);
    // A class without a row is still accepted. The number stays and the row becomes null, so
    // callers have to test the row before they read from it.
    value.SetClass(9);
    EXPECT_EQ(value.GetClass(), 9);
    EXPECT_EQ(value.GetRow(), nullptr);
}

TEST_F(GrowthTest, ExperiencePassesLevelsByTheirRows)
{
    auto& level = Of<Article::ILevel::IManager>();
    Article::ILevel& value = *level.GetValue();
    value.SetLevel(1);
    // From level 1 the 350 pay 100 for the first rise and 200 for the second. The 50 left are less
    // than the 300 of level 3, so the answer is 2 levels gained.
    EXPECT_EQ(level.AddExp(350), 2);
    EXPECT_EQ(value.GetLevel(), 3);
    EXPECT_EQ(level.GetExp(), 50u);
    // The row has moved along with the level. With a stale row the next rise would be priced by
    // the wrong level.
    EXPECT_EQ(value.GetRow(), levels.Find(3));

    SetMaxLevel(3);
    // The 1050 now held would pay for level 3 several times over. They are kept, not cut, and
    // count as soon as the limit is lifted.
    EXPECT_EQ(level.AddExp(1000), 0) << "at the highest level only the experience grows";
    EXPECT_EQ(value.GetLevel(), 3);
    EXPECT_EQ(level.GetExp(), 1050u);

    SetMaxLevel(10);
    // 1050 + 300 = 1350, less the 300 of level 3, leaves 1050. Level 4 has no row and so no price,
    // which ends the rise after one level, whatever experience is left.
    EXPECT_EQ(level.AddExp(300), 1);
    EXPECT_EQ(value.GetLevel(), 4);
    EXPECT_EQ(value.GetRow(), nullptr);
    EXPECT_EQ(debugOutput.size(), 1u) << "a level without a row ends the rise with a report";
    EXPECT_EQ(level.GetExp(), 1050u);

    // Answers the experience that remains, not the amount taken: 1050 - 1000 = 50. Taking 80 from
    // those 50 gives 0 and does not wrap.
    EXPECT_EQ(level.SubExp(1000), 50u);
    EXPECT_EQ(level.SubExp(80), 0u);
    EXPECT_EQ(level.GetExp(), 0u) << "experience stops at 0";
    value.SetLevel(2);
    // The level was set directly just before. This call brings the row in line with it.
    level.SetExp(20);
    EXPECT_EQ(value.GetRow(), levels.Find(2)) << "setting the experience looks the row up";
}

TEST_F(GrowthTest, RaisingAndLoweringLevelsStayInsideTheirBounds)
{
    // The answer is the number of levels really moved, which can be less than the amount asked
    // for, and after is the level that results.
    struct Case {
        std::uint16_t level;
        std::uint16_t amount;
        std::uint16_t most;
        bool raise;
        std::uint16_t answer;
        std::uint16_t after;
    };
    // A rise stops at the highest level: from 148, 5 becomes 2. A sum of 65535 moves nothing at
    // all, so 65000 + 535 stays put while 534 reaches 65534. Lowering stops at level 1, even with
    // an amount of 65535.
    const Case cases[] = {
        {10, 5, 150, true, 5, 15},     {148, 5, 150, true, 2, 150},   {150, 1, 150, true, 0, 150},
        {10, 0, 150, true, 0, 10},     {65000, 535, 65535, true, 0, 65000}, {65000, 534, 65535, true, 534, 65534},
        {10, 4, 150, false, 4, 6},     {10, 10, 150, false, 9, 1},    {10, 65535, 150, false, 9, 1},
    };
    Article::ILevel& value = *Of<Article::ILevel::IManager>().GetValue();
    for (const Case& c : cases) {
        // Set before the level, since each case brings its own limit.
        SetMaxLevel(c.most);
        value.SetLevel(c.level);
        EXPECT_EQ(c.raise ? value.RaiseLevel(c.amount) : value.LowerLevel(c.amount), c.answer) << c.level << " " << c.amount;
        EXPECT_EQ(value.GetLevel(), c.after) << c.level << " " << c.amount;
    }
}

// Promotion rules that let class 1 at level 20 or more reach peerage 4.
class FixedRules final : public Article::IPeerage::IRule {
public:
    // The peerage article asks whichever rules are registered, so merely creating this object
    // changes the answers, and destroying it withdraws them.
    FixedRules() { Register(this); }
    ~FixedRules() override { Unregister(); }
    // The third argument is left out of the decision, so the tests need only set class and level.
    std::uint8_t GetReachable(std::uint8_t classNumber, std::uint16_t level, std::uint32_t) const override
    {
        // Peerage 4 is the highest to be reached, not the number of steps. The article compares it
        // with the peerage already held.
        return classNumber == 1 && level >= 20 ? 4 : 0;
    }
};

TEST_F(GrowthTest, PeerageAndAdvancementPointsSaturateWithAWarning)
{
    auto& peerage = Of<Article::IPeerage::IManager>();
    Article::IPeerage& value = *peerage.GetValue();
    // 249 + 5 = 254 fits and is silent. From 250 the same step gives 255, which already counts as
    // an overflow: the value is set to 255, but the answer is false and a warning is written.
    value.SetPeerage(249);
    EXPECT_TRUE(value.RaisePeerage(5));
    EXPECT_EQ(value.GetPeerage(), 254);
    EXPECT_TRUE(debugOutput.empty());
    value.SetPeerage(250);
    EXPECT_FALSE(value.RaisePeerage(5));
    EXPECT_EQ(value.GetPeerage(), 255);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"[[[ WARNING ]]] Peerage Overflow\n"}));
    value.SetPeerage(3);
    // 3 - 5 stops at 0. The value changes although the answer is false, so false does not mean
    // that nothing happened.
    EXPECT_FALSE(value.LowerPeerage(5));
    EXPECT_EQ(value.GetPeerage(), 0);

    // The same rule at 32 bits: one more makes exactly the largest value, which is stored and
    // still reported as an overflow.
    peerage.SetAdvPoint(4294967294u);
    EXPECT_FALSE(peerage.AddAdvPoint(1));
    EXPECT_EQ(peerage.GetAdvPoint(), 4294967295u);
    peerage.SetAdvPoint(10);
    EXPECT_TRUE(peerage.AddAdvPoint(5));
    // 10 + 5 = 15, one less than the 16 taken away, so the points stop at 0.
    EXPECT_FALSE(peerage.SubAdvPoint(16));
    EXPECT_EQ(peerage.GetAdvPoint(), 0u);
    // The output has been collected since the start of the test. Exactly four lines, in this
    // order, also prove that the two calls answering true wrote nothing.
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"[[[ WARNING ]]] Peerage Overflow\n", "[[[ WARNING ]]] Peerage Underflow\n",
                                                    "[[[ WARNING ]]] AdvPoint Overflow.\n",
                                                    "[[[ WARNING ]]] AdvPoint Underflow.\n"}));
}

TEST_F(GrowthTest, PromotionAsksTheRulesAndNothingIsReachableWithoutThem)
{
    auto& peerage = Of<Article::IPeerage::IManager>();
    // Class 1 at level 20 is just enough for the rules registered further down. Until then no
    // promotion can be due, whatever these values are.
    peerage.GetValue()->SetPeerage(1);
    Of<Article::IClass::IManager>().GetValue()->SetClass(1);
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(20);
    EXPECT_FALSE(peerage.CanPromote());
    EXPECT_EQ(peerage.GetPromotion(), 0);

    FixedRules rules;
    EXPECT_TRUE(peerage.CanPromote());
    // Reachable 4 less the present 1 gives 3 steps, so GetPromotion answers a difference and not
    // the new peerage.
    EXPECT_EQ(peerage.GetPromotion(), 3);
    // One level below the bound the rules answer 0, which is less than the peerage held, and no
    // promotion is due.
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(19);
    EXPECT_FALSE(peerage.CanPromote());

    Framework::Creature::Monster::Provider monster;
    // Built by hand and given an owner, because a monster does not ask for this article itself.
    // The rules are still registered, so the refusal comes from the kind of owner.
    Article::Peerage::Manager beast;
    beast.SetOwner(&monster);
    EXPECT_FALSE(beast.CanPromote()) << "only a player character is promoted";
}

TEST_F(GrowthTest, RegenerationStepsOnlyAfterHalfASecond)
{
    auto& point = Of<Article::IPoint::IManager>();
    Article::PointRecord points;
    points.fHP = 50.0f;
    points.fHPRate = 2.0f;
    points.fMP = 10.0f;
    points.fMPRate = -1.0f;
    EXPECT_TRUE(point.GetValue()->SetAll(points));
    // Sets the start of the interval. Regeneration works from the time passed since then and not
    // from the number of calls.
    point.SetLastRegen(1000);
    // 400 ms are too few. The start stays at 1000, so short waits add up across calls and are not
    // lost.
    point.Regenerate(1400);
    EXPECT_FLOAT_EQ(point.GetValue()->GetPoints()->fHP, 50.0f);
    EXPECT_EQ(point.GetLastRegen(), 1000u);
    point.Regenerate(1500);
    EXPECT_EQ(point.GetLastRegen(), 1000u) << "exactly 500 ms is not yet a step";
    // A full second since 1000 is paid at once: health 50 + 2.0 = 52, mana 10 - 1.0 = 9. A
    // negative rate drains.
    point.Regenerate(2000);
    EXPECT_FLOAT_EQ(point.GetValue()->GetPoints()->fHP, 52.0f);
    EXPECT_FLOAT_EQ(point.GetValue()->GetPoints()->fMP, 9.0f);
    EXPECT_EQ(point.GetLastRegen(), 2000u);

    point.SetLastRegen(0xFFFFFF00u);
    // 256 ms up to the wrap and 1024 after it make 1280 ms, and 52 + 2.0 * 1.28 = 54.56. The
    // subtraction must stay unsigned and 32 bits wide for this to work.
    point.Regenerate(0x400); // 1280 ms later, across the clock's wrap
    EXPECT_FLOAT_EQ(point.GetValue()->GetPoints()->fHP, 54.56f);
    // A plain unsigned difference would read this as almost the whole clock range. The earlier
    // time is turned down and the last step stays at 0x400.
    point.Regenerate(0x300); // earlier
    EXPECT_EQ(point.GetLastRegen(), 0x400u);

    // The answer is false and yet the 30 is stored, as the next check but one shows, so it must
    // not be read as a failure.
    EXPECT_FALSE(point.GetValue()->SetMaxShield(30.0f));
    // Replaces the shield and its time together and leaves the maximum of 30 alone.
    point.GetValue()->SetShieldSnapshot(12.0f, 77);
    EXPECT_FLOAT_EQ(point.GetValue()->GetPoints()->fMaxShield, 30.0f);
    EXPECT_EQ(point.GetValue()->GetPoints()->dwSnapshotTime, 77u);
    point.GetValue()->Clear();
    EXPECT_FLOAT_EQ(point.GetValue()->GetPoints()->fHP, 0.0f);
}

TEST_F(GrowthTest, StatPointsWrapAndStatSettersStoreTheirValue)
{
    auto& stat = Of<Article::IStat::IManager>();
    stat.SetStatPoints(65535);
    // 65535 + 2 wraps to 1 in 16 bits. The answer is the amount passed in, not the new total, and
    // tells the caller nothing about the wrap.
    EXPECT_EQ(stat.AddStatPoints(2), 2);
    EXPECT_EQ(stat.GetStatPoints(), 1);
    // 1 - 3 wraps back to 65534. A caller must check that enough points are there before it takes
    // any.
    EXPECT_EQ(stat.SubStatPoints(3), 3);
    EXPECT_EQ(stat.GetStatPoints(), 65534);
    Article::IStat& value = *stat.GetValue();
    EXPECT_TRUE(value.SetAll(1, 2, 3, 4));
    // Stores the 20 and leaves the other stats as SetAll put them, whatever the answer says.
    EXPECT_FALSE(value.SetDEX(20));
    EXPECT_EQ(value.GetStats()->wDEX, 20);
    EXPECT_EQ(value.GetStats()->wSPR, 4);
}

TEST_F(GrowthTest, TheStyleCodeTakesOnlyItsLowByteAndNothingWhileDisabled)
{
    IStyle& style = *Of<IStyle::IManager>().GetValue();
    EXPECT_EQ(style.GetStyle()->dwEnabled, 1u);
    // The 0x12 in the second byte stands for data that a change of style has to preserve.
    style.SetStyle({1, 0x1200});
    style.SetStyleCode(IStyle::BOW);
    // Only the low byte was replaced: 0x1200 with the code of the bow becomes 0x1207.
    EXPECT_EQ(style.GetStyle()->dwCode, 0x1207u);
    style.SetEnabled(0);
    // While the style is disabled the code asked for is not taken. The low byte ends as 0 and the
    // upper byte survives.
    style.SetStyleCode(IStyle::SWORD);
    EXPECT_EQ(style.GetStyle()->dwCode, 0x1200u);
}

TEST_F(GrowthTest, AShapeRefreshWithoutASuitKeepsTheClassAndEmptiesTheWeapons)
{
    Of<Article::IClass::IManager>().GetValue()->SetClass(2);
    auto& shape = Of<Article::IShape::IManager>();
    // Filled by hand with things the character does not wear, to show that Refresh builds the
    // shape anew and keeps no old entries.
    Article::ShapeRecord worn;
    worn.wWeapon[1] = 55;
    worn.wHelmet = 66;
    shape.GetValue()->SetShape(worn);
    Of<IStyle::IManager>().GetValue()->SetStyleCode(IStyle::SWORD);
    // With no suit to read from, every equipment slot comes out 0. The class does not depend on
    // the suit and is copied from the class article.
    shape.Refresh();
    const Article::ShapeRecord& after = *shape.GetValue()->GetShape();
    EXPECT_EQ(after.byClass, 2);
    EXPECT_EQ(after.wWeapon[1], 0);
    EXPECT_EQ(after.wHelmet, 0);
    // The style had been set to a sword. It falls back to bare hands without a call of its own,
    // because refreshing the shape refreshes the style too.
    EXPECT_EQ(Of<IStyle::IManager>().GetValue()->GetStyle()->dwCode, IStyle::BAREHANDS) << "the style follows the shape";
}

constexpr std::uint16_t kLongSword = 107;
// An index that no loaded sheet has a row for.
constexpr std::uint16_t kNoRow = 999;

// The style from the weapons in the shape's slots, with the standard item sheet and a long sword.
class StyleTest : public ItemTableTest {
protected:
    void SetUp() override
    {
        ItemTableTest::SetUp();
        LoadStandardSheets();
        SheetWriter sheet;
        // The first row of a sheet is its title row, so one is written before the row that counts.
        sheet.Row(std::vector<std::string>(ItemRow::kColumns, "Title")).Row(ItemRow(kLongSword, 4, 2).Cells());
        // Adds to the standard sheet loaded before: the cases below use rows of both.
        Load(Index::Item, sheet.Text());
        // Loading may write output of its own. It is dropped, so the tests compare only what the
        // style article reports.
        debugOutput.clear();
    }

    // The style code after a refresh with these item indexes in slots 0 and 1.
    std::uint32_t StyleOf(std::uint16_t slot0, std::uint16_t slot1)
    {
        // The indexes go straight into the shape without any real items, so the style is worked
        // out from the shape and the item rows alone.
        Article::ShapeRecord shape;
        shape.wWeapon[0] = slot0;
        shape.wWeapon[1] = slot1;
        pc.GetArticleOf<Article::IShape::IManager>()->GetValue()->SetShape(shape);
        auto* style = pc.GetArticleOf<IStyle::IManager>();
        style->Refresh();
        return style->GetValue()->GetStyle()->dwCode;
    }

    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Provider pc;
};

TEST_F(StyleTest, TheWeaponsInTheShapeGiveTheStyle)
{
    struct Case {
        std::uint16_t slot0;
        std::uint16_t slot1;
        IStyle::Code style;
        // Null where the combination is accepted in silence.
        const char* fault;
    };
    // Slot 0 is the left hand and slot 1 the right. A lone sword belongs in slot 1; in slot 0 it
    // is a fault. An index of a potion or without a row counts as an empty hand, so a potion
    // beside a sword still gives SWORD. Every fault falls back to bare hands.
    const Case cases[] = {
        {0, Items::kSword, IStyle::SWORD, nullptr},
        {Items::kBow, Items::kArrows, IStyle::BOW, nullptr},
        {Items::kSword, Items::kSword, IStyle::DUAL, nullptr},
        {Items::kShield, kLongSword, IStyle::BAREHANDS, "Cannot Use with Shield\n"},
        {Items::kShield, Items::kSword, IStyle::SHIELD_SWORD, nullptr},
        {Items::kShield, 0, IStyle::SHIELD, nullptr},
        {0, Items::kGreatSword, IStyle::LONGSWORD, nullptr},
        {0, 0, IStyle::BAREHANDS, nullptr},
        {Items::kPotion, kNoRow, IStyle::BAREHANDS, nullptr},
        {Items::kPotion, Items::kSword, IStyle::SWORD, nullptr},
        {0, Items::kBow, IStyle::BAREHANDS, "INVALID WEAPON in Right Hand.\n"},
        {Items::kSword, 0, IStyle::BAREHANDS, "INVALID WEAPON in Left Hand.\n"},
        {Items::kBow, Items::kGreatSword, IStyle::BAREHANDS, "Right Hand Weapon is not for Dual Style.\n"},
        {Items::kGreatSword, Items::kSword, IStyle::BAREHANDS, "Left Hand Weapon is not for Dual Style.\n"},
    };
    for (const Case& c : cases) {
        debugOutput.clear();
        EXPECT_EQ(StyleOf(c.slot0, c.slot1), static_cast<std::uint32_t>(c.style)) << c.slot0 << ", " << c.slot1;
        const std::vector<std::string> fault = c.fault != nullptr ? std::vector<std::string>{c.fault} : std::vector<std::string>{};
        // Comparing the whole output catches a report too many as well as one that is missing.
        EXPECT_EQ(debugOutput, fault) << c.slot0 << ", " << c.slot1;
    }
}

TEST_F(StyleTest, PairsOfWeaponTypesNeedTwoOfSwordMaceAndAxe)
{
    Article::Item::Factory pool;
    std::vector<Article::IItem*> made;
    // Opens an item with nothing but its index set, which is enough here: the pair check goes by
    // the item's row. The item is noted in the list so that it can go back to the pool at the end.
    const auto make = [&](std::uint16_t index) {
        Article::ItemRecord record;
        record.wIndex = index;
        Article::IItem* item = pool.Create(1, nullptr);
        item->Open(record);
        made.push_back(item);
        return item;
    };
    Article::IItem* sword = make(Items::kSword);
    Article::IItem* great = make(Items::kGreatSword);
    Article::IItem* bow = make(Items::kBow);
    Article::IItem* arrows = make(Items::kArrows);
    Article::IItem* shield = make(Items::kShield);
    Article::IItem* rowless = make(kNoRow);
    const auto* style = pc.GetArticleOf<IStyle::IManager>();
    EXPECT_TRUE(style->CanPair(sword, sword));
    EXPECT_TRUE(style->CanPair(sword, shield)) << "a shield is no weapon type";
    EXPECT_TRUE(style->CanPair(bow, arrows));
    // Both are weapon types, but a great sword is not one of the three that may be paired.
    EXPECT_FALSE(style->CanPair(sword, great));
    EXPECT_FALSE(style->CanPair(bow, great));
    // A missing item, or one without a row, forbids nothing. The check refuses only when it knows
    // both weapon types.
    EXPECT_TRUE(style->CanPair(nullptr, great));
    EXPECT_TRUE(style->CanPair(great, rowless));
    for (Article::IItem* item : made)
        pool.Release(1, item);
}

} // namespace
