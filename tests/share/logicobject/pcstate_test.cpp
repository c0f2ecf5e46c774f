// The player character's state computation: maxima, recovery, rates and bounds, with option values
// brought in through statuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "article_factory_double.h"
#include "item_articles.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/item/suit/pc.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/mediator/pc.h"
#include "share/packet/bytes.h"

namespace {

namespace Article = Framework::Article;
using Article::StateRecord;

// The fixture's numbers give a maximum HP of 100 + 5 × 10 + 10 × 2 = 170, from base, level and
// CON, with current HP at 50. A test first adjusts the row, then files it with UseClass, adds
// options through statuses and moves the clock with At. Times must rise within a test, because At
// expects every update to be accepted.
class PCStateTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        row.byClass = 7;
        row.nHP = 100;
        row.fHPPerLevel = 10.0f;
        row.fHPPerCON = 2.0f;
        row.nDefeatRateMin = 10;
        row.nDefeatRateMax = 20;
        row.byBlockRateMax = 50;
        row.byGuardRateMax = 50;
        row.fWalkSpeed = 4.0f;
        Of<Article::ILevel::IManager>().GetValue()->SetLevel(5);
        Of<Article::IStat::IManager>().GetValue()->SetAll(10, 0, 10, 0);
        Point().SetHP(50.0f);
    }

    void TearDown() override
    {
        // The statuses added by Options point to rows in statusRows. That container and statusPool
        // are members of this class and are destroyed only after TearDown, so the reset here runs
        // while both still exist.
        pc->Reset();
        ItemArticleTest::TearDown();
    }

    // Files the class row and gives the character its class.
    void UseClass()
    {
        classes.Insert(row);
        Of<Article::IClass::IManager>().GetValue()->SetClass(row.byClass);
    }

    // A status that adds the option values.
    void Options(const std::vector<std::pair<std::uint32_t, std::int32_t>>& values)
    {
        Article::Status::Stock stock;
        stock.wCode = ++m_code;
        for (const auto& [code, value] : values)
            stock.stOption[stock.dwOptionCount++] = {code, value};
        statusRows.Insert(stock);
        // The first four bytes of the block carry the status code and the rest stays zero. The
        // options are in the row, not in the block, so the row must also be attached before the
        // status joins the buffer.
        std::uint8_t block[Article::Status::IMemento::kSize] = {};
        Packet::PutU32(block, stock.wCode);
        Article::IStatus* status = statusPool->Create(1, nullptr);
        status->GetMemento()->Init(block);
        status->SetFlyweight(statusRows.Find(stock.wCode));
        Of<Article::IStatus::IBuffer>().Add(status);
    }

    Article::IPoint& Point() { return *Of<Article::IPoint::IManager>().GetValue(); }
    Article::State::PC::Manager& State() { return dynamic_cast<Article::State::PC::Manager&>(Of<Article::IState::IManager>()); }
    // States are fetched by time, so this asks for the one of the last accepted update. After a
    // refused update it still gives the earlier record.
    const StateRecord& Record() { return *State().GetState(State().GetLastUpdate())->GetRecord(); }
    // Updates at the time; the record then.
    const StateRecord& At(std::uint32_t now)
    {
        EXPECT_TRUE(State().UpdateState(now));
        return Record();
    }

    Article::Class::ClassRecord row;
    // No test hands this container to the character: it is enough that it exists while the state
    // is computed for its class rows to be found.
    Article::Class::Flyweight::Container classes;
    std::unique_ptr<Article::Status::Factory::Provider> statusPool = std::make_unique<Article::Status::Factory::Provider>();
    Article::Status::Flyweight::Container statusRows;

private:
    std::uint16_t m_code = 0;
};

// The player character's suit, but asking for another totals pass as often as told, counting
// the asks.
class AskingSuit final : public Article::IItem::ISuit {
public:
    AskingSuit(int asks, int& calls) : m_asks(asks), m_calls(calls) {}

    Framework::ArticleFamily GetFamily() const override { return m_real.GetFamily(); }
    Framework::ArticleKind GetKind() const override { return m_real.GetKind(); }
    void Close() override { m_real.Close(); }
    Article::IItem::IPackage::Test TestPlace(std::uint8_t place, const Article::IItem::ICursor* cursor) const override
    {
        return m_real.TestPlace(place, cursor);
    }
    Article::IItem* Pop(std::uint8_t place) override { return m_real.Pop(place); }
    bool Put(std::uint8_t place, Article::IItem* item) override { return m_real.Put(place, item); }
    bool ExchangeWithCursor(std::uint8_t place, Article::IItem::ICursor* cursor) override
    {
        return m_real.ExchangeWithCursor(place, cursor);
    }
    Article::IItem* GetItem(std::uint8_t place) const override { return m_real.GetItem(place); }
    std::uint32_t CopyItems(Article::IItem::IList::Held* out, std::uint32_t room) const override
    {
        return m_real.CopyItems(out, room);
    }
    bool FindEquipPlace(const Article::IItem* item, std::uint8_t& place) const override
    {
        return m_real.FindEquipPlace(item, place);
    }
    bool CanEquip(const Article::IItem* item) const override { return m_real.CanEquip(item); }
    bool Equip(Article::IItem* item) override { return m_real.Equip(item); }
    bool SwapWeapons() override { return m_real.SwapWeapons(); }
    bool Backup() override { return m_real.Backup(); }
    bool Restore() override { return m_real.Restore(); }
    void DropBackup() override { m_real.DropBackup(); }
    const Article::EquipmentSummary* GetSummary() override { return m_real.GetSummary(); }
    void FillOptionValues(Article::OptionTotals& totals) const override { m_real.FillOptionValues(totals); }
    // The first m_asks calls answer true and later ones false. With 3 asks, calls 1 to 3 ask for
    // another pass and call 4 ends the loop, so the count is 4, the number of passes.
    bool RefreshUsability() override { return ++m_calls <= m_asks; }
    bool HasSameWeapons() const override { return false; }
    bool HasItem(const Article::IItem* item) const override { return m_real.HasItem(item); }

private:
    Article::Item::Suit::PC m_real;
    int m_asks;
    int& m_calls;
};

TEST_F(PCStateTest, TheTotalsPassRepeatsWhileTheSuitAsksAtMostEighteenTimes)
{
    UseClass();
    // One pass runs even without an ask, and each true answer adds one, so 17 asks reach 18 passes
    // exactly. With 1000 asks only the limit of 18 ends the loop.
    const struct {
        int asks;
        int passes;
    } cases[] = {{0, 1}, {3, 4}, {17, 18}, {1000, 18}};
    for (const auto& c : cases) {
        int calls = 0;
        // The factory double must be in place before the character below gets its suit. Locals are
        // destroyed in reverse order, so the character goes first, then the factory, then the
        // counter that the suit refers to.
        ArticleFactoryExcept factory(Framework::ArticleKind::SUIT, [&] { return new AskingSuit(c.asks, calls); });
        Framework::Creature::PC::Provider asked;
        asked.GetArticleOf<Article::IClass::IManager>()->GetValue()->SetClass(row.byClass);
        EXPECT_TRUE(asked.GetArticleOf<Article::IState::IManager>()->UpdateState(1000));
        EXPECT_EQ(calls, c.passes) << c.asks;
        asked.Reset();
    }
}

TEST_F(PCStateTest, MaximumHPComesFromClassLevelBaseCONAndOptions)
{
    UseClass();
    EXPECT_FLOAT_EQ(At(1000).fMaxHP, 170.0f);
    EXPECT_FLOAT_EQ(Point().GetPoints()->fMaxHP, 170.0f);
    Options({{9, 10}, {8, 5}, {3, 50}}); // HP_MAX_MUL, HP_MAX_ADD, and CON that maximum HP does not read
    // The multiplier comes before the addend: 170 × 1.10 + 5 = 192, while adding first would give
    // 192.5. The 50 CON of the option show in wCON, but would raise the base by another 100 if
    // maximum HP read them.
    EXPECT_NEAR(At(2000).fMaxHP, 192.0f, 0.001f);
    EXPECT_EQ(Record().wCON, 60);
    EXPECT_EQ(Record().wLevel, 5);
}

TEST_F(PCStateTest, RecoveryStepsAfterHalfASecondAndHPStaysAtLeastOneWhileAlive)
{
    row.fHPRecovery = 2.0f;
    UseClass();
    auto& points = Of<Article::IPoint::IManager>();
    points.SetLastRegen(1000);
    // 1.5 seconds have passed since the last regeneration at 1000, so HP gains 1.5 × 2.0 = 3.
    EXPECT_FLOAT_EQ(At(2500).fHP, 53.0f);
    EXPECT_EQ(points.GetLastRegen(), 2500u);
    EXPECT_FLOAT_EQ(Point().GetPoints()->fHPRate, 2.0f);
    // Only 400 ms have passed, so neither HP nor the regeneration time moves. Because the time
    // stays at 2500, the short wait is not lost but counts towards the next step.
    EXPECT_FLOAT_EQ(At(2900).fHP, 53.0f);
    EXPECT_EQ(points.GetLastRegen(), 2500u);

    Options({{12, 50}}); // HP_DECREASE_ADD: 0.5 per second
    // The step runs from 2500, not 2900: 2 seconds × (2.0 - 0.5) = 3. Counting from 2900 would
    // give only 55.4.
    EXPECT_FLOAT_EQ(At(4500).fHP, 56.0f);
    EXPECT_FLOAT_EQ(Point().GetPoints()->fHPRate, 1.5f);
}

TEST_F(PCStateTest, ALivingCharacterKeepsOneHPAndADeadOneHasNoneButKeepsItsMaxima)
{
    UseClass();
    Options({{12, 50}}); // HP_DECREASE_ADD: 0.5 per second
    Point().SetHP(1.0f);
    Of<Article::IPoint::IManager>().SetLastRegen(0);
    EXPECT_FLOAT_EQ(At(1000).fHP, 1.0f) << "0.5 is raised to 1";

    // An HP of exactly 0 means dead. The lower bound of 1 must not apply here, or the next update
    // would revive the character.
    Point().SetHP(0.0f);
    const StateRecord& dead = At(3000);
    EXPECT_EQ(dead.fHP, 0.0f);
    EXPECT_EQ(Point().GetPoints()->fHPRate, 0.0f);
    EXPECT_FLOAT_EQ(Point().GetPoints()->fMaxHP, 170.0f);
}

TEST_F(PCStateTest, ResistancesAttackSpeedCriticalAndDefeatRateKeepTheirBounds)
{
    row.nDefeatRateMin = 100;
    row.nDefeatRateMax = 100;
    UseClass();
    // Option 24 sets the first resistance and 25 the second, and 90 is cut to 75. Option 49 adds
    // 80 to the critical value of 30 from STR, and 110 is cut to 75 as well.
    Options({{24, 90}, {25, -1}, {49, 80}});
    Of<Article::IStat::IManager>().GetValue()->SetAll(3000, 0, 10, 0); // STR 3000 × 0.01: critical 30
    const StateRecord& state = At(1000);
    EXPECT_EQ(state.byResist[0], 75);
    EXPECT_EQ(state.byResist[1], 75) << "-1 is read as its low byte, 255";
    EXPECT_EQ(state.byCritical, 75);
    EXPECT_EQ(state.stDefeatRate.byMin, 100);
    EXPECT_EQ(state.stDefeatRate.byMax, 100);

    struct Case {
        std::int32_t option;
        std::uint8_t percent;
        float factor;
    };
    // The option is added to 100 and the sum is held within 0 to 200, so 500 ends like 100. The
    // factor drops by 0.0059 for each per cent above 100 (150 gives 1 - 50 × 0.0059 = 0.705) and
    // rises by 0.01 for each one below (70 gives 1.3).
    const Case speeds[] = {{50, 150, 0.705f}, {-100, 0, 2.0f}, {100, 200, 0.41f}, {500, 200, 0.41f}, {-30, 70, 1.3f}};
    std::uint32_t now = 2000;
    for (const Case& c : speeds) {
        SCOPED_TRACE(c.option);
        // Without this, the options of the earlier statuses would still count in the next case.
        Of<Article::IStatus::IBuffer>().Clear();
        Options({{40, c.option}});
        const StateRecord& record = At(now += 1000);
        EXPECT_EQ(record.stSpeeds.byAttackSpeedPercent, c.percent);
        EXPECT_NEAR(record.stSpeeds.fAttackSpeed, c.factor, 1e-5f);
        EXPECT_FLOAT_EQ(record.stSpeeds.fMoveSpeed, 4.0f);
    }
}

TEST_F(PCStateTest, AShieldHeldInTheLastMinuteStaysEmpty)
{
    row.fShieldRecovery = 1.0f;
    row.fShieldHPWeight = 1.0f;
    UseClass();
    struct Case {
        std::uint32_t heldAgo;
        bool regenerates;
    };
    for (const Case c : {Case{30000, false}, Case{61000, true}}) {
        SCOPED_TRACE(c.heldAgo);
        // The hold time is 100000 in both cases and only the clock differs. The last update is set
        // 10 seconds back, so a shield free to recover gains 10 × 1.0, while one held 30 seconds
        // ago gains nothing.
        const std::uint32_t now = 100000 + c.heldAgo;
        State().SetLastUpdate(now - 10000);
        Article::PointRecord points = *Point().GetPoints();
        points.fShield = 0.0f;
        points.dwShieldHoldTime = now - c.heldAgo;
        Point().SetAll(points);
        const StateRecord& state = At(now);
        EXPECT_FLOAT_EQ(state.fShield, c.regenerates ? 10.0f : 0.0f);
        EXPECT_FLOAT_EQ(Point().GetPoints()->fMaxShield, 170.0f);
    }
}

TEST_F(PCStateTest, AnEarlierTimeChangesNothingAndAMissingClassRowIsReported)
{
    // A missing row does not make the update fail: the time is still taken, which is why 400 is
    // refused further down.
    EXPECT_TRUE(State().UpdateState(500));
    EXPECT_EQ(debugOutput.size(), 1u) << "no class row for class 1";
    EXPECT_EQ(Record().fMaxHP, 0.0f);
    UseClass();
    EXPECT_FALSE(State().UpdateState(400));
    EXPECT_EQ(Record().fMaxHP, 0.0f);
    // The distance from 500 is 2147483148, just under 2^31 = 2147483648, so the time counts as
    // later although its top bit is set.
    EXPECT_TRUE(State().UpdateState(0x80000000u)) << "a time within 2^31 ms after the last is later";
}

} // namespace

namespace {

using MediatorTest = PCStateTest;

TEST_F(MediatorTest, LevelTermsUseWholePerCentsAndRegenerationStepsByTenthsOfASecond)
{
    row.fHPPerLevel = 10.5f;
    row.fHPRecovery = 2.0f;
    UseClass();
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(3);
    Framework::Mediator::PC mediated(pc);
    mediated.Update(100);
    EXPECT_EQ(Record().fMaxHP, 0.0f) << "no target before Attach";
    mediated.Attach(0);
    mediated.OnLevelChanged();
    mediated.Update(12345);
    // The 10.5 HP per level become 1050 per cent, and 3 × 1050 / 100 is cut from 31.5 to 31. CON
    // adds 10 × 2 = 20.
    EXPECT_EQ(Record().fMaxHP, 100.0f + 31.0f + 20.0f) << "level 3 × 1050 per cent is 31";
    // The time is cut to a whole tenth, and the 45 ms left over are not dropped: at 13000 the
    // steps add up to exactly 13.0 seconds.
    EXPECT_EQ(Of<Article::IPoint::IManager>().GetLastRegen(), 12300u);
    EXPECT_FLOAT_EQ(Point().GetPoints()->fHP, 50.0f + 2.0f * 12.3f);

    // An earlier time does nothing and keeps the flags; the regeneration flag alone moves only the
    // points.
    mediated.OnRegenerate();
    mediated.Update(12000);
    EXPECT_EQ(Of<Article::IPoint::IManager>().GetLastRegen(), 12300u);
    // No OnLevelChanged follows, so the next update moves the points but must leave the record at
    // level 3.
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(4);
    mediated.Update(13000);
    EXPECT_EQ(Record().wLevel, 3);
    EXPECT_FLOAT_EQ(Point().GetPoints()->fHP, 50.0f + 2.0f * 13.0f);
}

TEST_F(MediatorTest, AMissingClassRowIsReportedAndNothingIsRecomputed)
{
    Framework::Mediator::PC mediated(pc);
    mediated.Attach(0);
    // The raised flag asks for a recomputation, which needs the class row. UseClass was not
    // called, so the update reports the missing row instead.
    mediated.OnEquipmentChanged();
    mediated.Update(1000);
    EXPECT_EQ(Lines("[ ASSERT ] NULL PC Class Flyweight\n"), 1);
    EXPECT_EQ(pc->GetMediator(), nullptr) << "mediation is switched off";
}

} // namespace
