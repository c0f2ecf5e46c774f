// The action table and the action article, driven by small states of the test's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/manager.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/support/map/flyweight/container.h"

namespace {

namespace Action = Framework::Article::Action;
using Framework::Article::IAction;
using Packet::ActionRecord;
using Packet::ActionType;

// The caller owns the row until it calls release() to hand it to a container; entries are
// therefore added before that.
std::unique_ptr<Action::Flyweight::Provider> RowOf(std::int32_t kind, std::uint16_t index, const char* name)
{
    Action::Header header;
    header.stCategory = {kind, index};
    header.strName = name;
    auto row = std::make_unique<Action::Flyweight::Provider>();
    row->Init(header);
    return row;
}

// The cancel ratio serves as a label: the tests give each entry its own value and read it back to
// see which one was found.
Action::IFlyweight::Action EntryOf(std::uint8_t variant, std::int32_t type, std::uint32_t sub, float cancel)
{
    Action::IFlyweight::Action entry;
    entry.stKey = {variant, type, sub};
    entry.fCancelRatio = cancel;
    return entry;
}

TEST(ActionTableTest, RowsAreFiledByCategoryAndTheFirstRowOfACategoryStays)
{
    Action::Flyweight::Container table;
    auto first = RowOf(1, 7, "first");
    ASSERT_TRUE(first->AddAction(EntryOf(100, 6, 0, 0.5f)));
    EXPECT_FALSE(first->AddAction(EntryOf(100, 6, 0, 0.9f))) << "a key held keeps its first entry";
    // This key and the two after it each differ from {100, 6, 0} in a single part, so a lookup
    // that ignored one of the parts would return the wrong ratio.
    ASSERT_TRUE(first->AddAction(EntryOf(200, 6, 0, 0.25f)));
    ASSERT_TRUE(first->AddAction(EntryOf(100, 7, 0, 0.75f)));
    ASSERT_TRUE(first->AddAction(EntryOf(100, 6, 1, 0.125f)));
    table.Insert(first.release());
    // These rows share the index and the kind of {1, 7} respectively, so both halves of the
    // category have to count.
    table.Insert(RowOf(0, 7, "other kind").release());
    table.Insert(RowOf(1, 8, "other index").release());

    const Action::IFlyweight* row = table.Find({1, 7});
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Get()->strName.c_str(), "first");
    const auto* entry = row->Find({100, 6, 0});
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->fCancelRatio, 0.5f);
    // Read as a signed byte, 200 would become -56 and sort or compare differently.
    EXPECT_FLOAT_EQ(row->Find({200, 6, 0})->fCancelRatio, 0.25f) << "the variant is an unsigned byte";
    EXPECT_FLOAT_EQ(row->Find({100, 7, 0})->fCancelRatio, 0.75f);
    EXPECT_FLOAT_EQ(row->Find({100, 6, 1})->fCancelRatio, 0.125f);
    EXPECT_EQ(row->Find({100, 6, 2}), nullptr);
    EXPECT_STREQ(table.Find({0, 7})->Get()->strName.c_str(), "other kind");
    EXPECT_STREQ(table.Find({1, 8})->Get()->strName.c_str(), "other index");
    EXPECT_EQ(table.Find({9, 0}), nullptr);
}

// The report goes to the debug output, which the platform fixture collects in debugOutput.
class ActionTableReportTest : public PlatformTest {};

TEST_F(ActionTableReportTest, ASecondRowOfACategoryIsReportedOnceAndDropped)
{
    Action::Flyweight::Container table;
    table.Insert(RowOf(2, 3, "kept").release());
    table.Insert(RowOf(2, 3, "dropped").release());
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"Invalid Action CSV\n"}));
    EXPECT_STREQ(table.Find({2, 3})->Get()->strName.c_str(), "kept");
}

// A state that records what the article asks of it. Its records end at the end time at 13 when
// it is told to carry one.
class ScriptedState final : public Action::IState {
public:
    // The log is held by reference, so it must outlive the state; this also lets the const methods
    // below write to it.
    ScriptedState(bool timed, bool inPlay, std::vector<std::string>& log) : m_bTimed(timed), m_bInPlay(inPlay), m_Log(log) {}

    void Update(std::uint32_t time, IAction&) override { m_Log.push_back("update " + std::to_string(time)); }
    bool CanChangeTo(const ActionRecord& record, const IAction&) const override
    {
        m_Log.push_back("asked " + std::to_string(record.GetTime()));
        return answer;
    }
    Packet::WirePosition GetPosition(std::uint32_t time, IAction&) const override
    {
        // Returns the time as x, so a test can see which time was passed on. It is cut to 16 bits,
        // so times have to stay below 65536.
        return {static_cast<std::uint16_t>(time), 0, 0};
    }
    bool IsInPlay() const override { return m_bInPlay; }
    bool GetEndTime(const ActionRecord& record, std::uint32_t& endTime) const override
    {
        // Filled in even for a state that is not timed; the return value says whether the end time
        // counts.
        endTime = record.U32<ActionRecord::kTimedEndAt>();
        return m_bTimed;
    }
    std::int32_t ShiftTime(ActionRecord& record, std::uint32_t time) const override
    {
        // The unsigned difference is read as signed, so a shift to an earlier time comes out
        // negative, and one across the wrap of the clock stays small.
        const auto shift = static_cast<std::int32_t>(time - record.GetTime());
        record.SetTime(time);
        return shift;
    }

    bool answer = true;

private:
    bool m_bTimed;
    bool m_bInPlay;
    std::vector<std::string>& m_Log;
};

class ActionArticleTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Only these three types get a state, and a type without one is refused. STAND carries no
        // end time, while ENTER and ATTACK do; ENTER alone is not in play. The pointer to the
        // STAND state is kept so that tests can change its answer.
        states.Install(ActionType::STAND, stand = new ScriptedState(false, true, log));
        states.Install(ActionType::ENTER, new ScriptedState(true, false, log));
        states.Install(ActionType::ATTACK, new ScriptedState(true, true, log));
    }

    static ActionRecord Record(ActionType type, std::uint32_t time, std::uint32_t endTime = 0)
    {
        ActionRecord record;
        record.SetTime(time);
        record.SetType(type);
        // The same slot that ScriptedState::GetEndTime reads.
        record.SetU32<ActionRecord::kTimedEndAt>(endTime);
        return record;
    }

    // Declared before the states, so it is destroyed after them and their reference stays valid.
    std::vector<std::string> log;
    Action::State::Container states;
    ScriptedState* stand = nullptr;
    Action::Manager manager;
    // Refers into the manager and so has to be declared after it.
    IAction& action = *manager.GetAction();
};

TEST_F(ActionArticleTest, BeforeTheFirstActionTheArticleStandsStill)
{
    EXPECT_EQ(manager.GetKind(), Framework::ArticleKind::ACTION);
    EXPECT_EQ(action.GetFamily(), Framework::ArticleFamily::ACTION);
    action.SetPosition({5, 6, 7});
    action.Update(100);
    EXPECT_EQ(action.MoveStep(100).wX, 5);
    EXPECT_FALSE(action.IsInPlay());
    EXPECT_EQ(action.GetState(), nullptr);
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::STAND, 0)));
    EXPECT_TRUE(action.CanChangeTo(Record(ActionType::ENTER, 0, 0))) << "the empty record carries no time";
    // With no current state there is nobody to ask, so neither the update nor the questions reach
    // a state.
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionArticleTest, AStaleRecordIsRefusedBeforeTheCurrentStateIsAsked)
{
    ASSERT_TRUE(action.SetAction(Record(ActionType::STAND, 1000)));
    for (ActionType type : {ActionType::ENTER, ActionType::ATTACK}) {
        log.clear();
        // The new record ends at 1000, exactly when the current one began, which is not later and
        // therefore stale. At 1001 it passes, and the current state's answer decides.
        EXPECT_FALSE(action.CanChangeTo(Record(type, 2000, 1000)));
        EXPECT_TRUE(log.empty());
        stand->answer = false;
        EXPECT_FALSE(action.CanChangeTo(Record(type, 2000, 1001)));
        stand->answer = true;
        EXPECT_TRUE(action.CanChangeTo(Record(type, 2000, 1001)));
        // One question for each of the two calls that got past the time check.
        EXPECT_EQ(log, (std::vector<std::string>{"asked 2000", "asked 2000"}));
    }
    // These types have no state installed, so they are refused although STAND would agree.
    EXPECT_FALSE(action.CanChangeTo(Record(ActionType::MOVETO, 3000)));
    EXPECT_FALSE(action.CanChangeTo(Record(ActionType::AIR, 3000)));
}

// The opening record carries no time (0); a timed record is judged against it wherever the server
// clock stands, also past 2^31 ms where a wrapping comparison with 0 turns around. A record with a
// time still refuses stale records on both sides of 2^31.
TEST_F(ActionArticleTest, TheOpeningRecordWithoutATimeIsOverForAnyClock)
{
    struct Case {
        std::uint32_t current; // the current record's time
        std::uint32_t end;     // the new record's end time
        bool allowed;
    };
    // With a current time other than 0 the end must be later in wrapping arithmetic: from
    // 0xFFFFFFFF, 0 is one tick later and passes, while from 0x80000000, 0x7FFFFFFF is one tick
    // earlier and fails. A current time of 0 skips that comparison, which would otherwise refuse
    // ends such as 0x80000001.
    const Case cases[] = {
        {0, 1, true},
        {0, 0x7FFFFFFFu, true},
        {0, 0x80000000u, true},
        {0, 0x80000001u, true},
        {0, 0xFFFFFFFFu, true},
        {0x7FFFFFFFu, 0x80000000u, true},
        {0x7FFFFFFFu, 0x7FFFFFFFu, false},
        {0x80000000u, 0x80000001u, true},
        {0x80000000u, 0x80000000u, false},
        {0x80000000u, 0x7FFFFFFFu, false},
        {0xFFFFFFFFu, 0, true},
        {0xFFFFFFFFu, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        ActionRecord opening;
        opening.SetTime(c.current);
        opening.SetType(ActionType::STAND);
        // One article serves all rows, so each row first replaces the current record and its time.
        ASSERT_TRUE(action.SetAction(opening));
        for (ActionType type : {ActionType::ENTER, ActionType::ATTACK})
            EXPECT_EQ(action.CanChangeTo(Record(type, c.end, c.end)), c.allowed)
                << "current " << c.current << ", end " << c.end;
    }
}

TEST_F(ActionArticleTest, SetActionCopiesItsTypesLengthAndRefusesTypesWithoutAState)
{
    action.SetTag(9);
    ActionRecord attack = Record(ActionType::ATTACK, 500, 900);
    attack.SetU8<ActionRecord::kAttackStepAt>(3);
    ASSERT_TRUE(action.SetAction(attack));
    EXPECT_EQ(action.GetTag(), 0u);
    action.SetTag(9);
    ActionRecord standing = Record(ActionType::STAND, 600);
    // STAND copies only the front of the record, so this 77 must not arrive and the 3 left by the
    // attack stays readable.
    standing.SetU8<ActionRecord::kAttackStepAt>(77);
    ASSERT_TRUE(action.SetAction(standing));
    EXPECT_EQ(action.GetTag(), 0u);
    EXPECT_EQ(action.GetType(), ActionType::STAND);
    EXPECT_EQ(action.GetActionRecord().GetTime(), 600u);
    EXPECT_EQ(action.GetActionRecord().U8<ActionRecord::kAttackStepAt>(), 3) << "only 12 bytes are copied for STAND";
    EXPECT_EQ(action.GetState(), stand);
    EXPECT_TRUE(action.IsInPlay());

    action.SetTag(4);
    // None of these types has a state here. SetAction refuses them, and ShiftTime has no state to
    // do the shifting and returns 0.
    for (int type : {3, 16, 21, 255}) {
        ActionRecord record = Record(static_cast<ActionType>(type), 700);
        EXPECT_FALSE(action.SetAction(record)) << type;
        EXPECT_EQ(action.ShiftTime(record, 800), 0);
    }
    EXPECT_EQ(action.GetType(), ActionType::STAND) << "a refused record leaves record and state";
    EXPECT_EQ(action.GetState(), stand);
    // The tag is reset only by an action that is accepted; the refused ones leave the 4 in place.
    EXPECT_EQ(action.GetTag(), 4u);

    ActionRecord later = Record(ActionType::ATTACK, 1000);
    EXPECT_EQ(action.ShiftTime(later, 1250), 250);
    EXPECT_EQ(later.GetTime(), 1250u);
    EXPECT_EQ(action.GetActionRecord().GetTime(), 600u) << "shifting a record leaves the article";
    action.Update(650);
    // The article passes the time to the current state, whose position carries it back as x.
    EXPECT_EQ(action.MoveStep(660).wX, 660);
    // No "asked" entry appears: SetAction does not consult CanChangeTo, so callers have to ask for
    // themselves.
    EXPECT_EQ(log, (std::vector<std::string>{"update 650"}));
}

TEST_F(ActionArticleTest, SetUpBindsTheCreatureAndItsRowAndCloseUnbindsThem)
{
    Action::Flyweight::Container table;
    table.Insert(RowOf(1, 4, "wolf").release());
    Framework::Creature::Monster::Provider wolf; // no article factory: empty slots
    // The owner is set before SetUp, which is the step that makes it the action's creature.
    manager.SetOwner(&wolf);
    action.SetTag(3);
    manager.SetUp({1, 4});
    EXPECT_EQ(action.GetCreature(), &wolf);
    ASSERT_NE(action.GetFlyweight(), nullptr);
    EXPECT_STREQ(action.GetFlyweight()->Get()->strName.c_str(), "wolf");
    EXPECT_EQ(action.GetTag(), 0u);
    // No row exists for {1, 5}, so the earlier row must be let go and not kept.
    manager.SetUp({1, 5});
    EXPECT_EQ(action.GetFlyweight(), nullptr);
    action.SetAction(Record(ActionType::STAND, 10));
    manager.Close();
    EXPECT_EQ(action.GetCreature(), nullptr);
    EXPECT_EQ(action.GetFlyweight(), nullptr);
    EXPECT_EQ(action.GetState(), stand) << "closing keeps record and state";
}

TEST_F(ActionArticleTest, CellsAreMovableOutsideAnyGridAndTestedInsideOne)
{
    // The checks that follow add one piece at a time: a creature, a grid table, then a grid for
    // its map. Until the last is there, every cell asked about counts as movable.
    EXPECT_TRUE(action.IsMovableCell(5000, 5000)) << "no creature";
    Framework::Creature::Monster::Provider wolf;
    action.SetCreature(&wolf);
    EXPECT_TRUE(action.IsMovableCell(5000, 5000)) << "no grid table";
    auto grids = std::make_unique<Framework::Support::Map::Flyweight::Container>();
    EXPECT_TRUE(action.IsMovableCell(5000, 5000)) << "no grid for the map";

    auto grid = std::make_unique<Framework::Support::Map::Stock>();
    // The grid is looked up by the creature's map index, so the two must match.
    grid->wIndex = wolf.GetMapIndex();
    grid->nWidth = 4;
    grid->nHeight = 3;
    // Cells are stored row by row, x + width * y: here 3 + 4 * 2 = 11, the last of 12. A nonzero
    // byte blocks the cell.
    grid->byGrid[3 + 4 * 2] = 1; // the last column of the last row is blocked
    grids->Insert(*grid);
    EXPECT_TRUE(action.IsMovableCell(0, 0));
    EXPECT_FALSE(action.IsMovableCell(3, 2));
    EXPECT_TRUE(action.IsMovableCell(3, 1));
    EXPECT_TRUE(debugOutput.empty());
    // Column 4 must be caught by a bounds check: its index, 4 + 4 * 1 = 8, is that of the open
    // cell (0, 2). Row 3 would start at index 12, just past the grid's cells.
    EXPECT_FALSE(action.IsMovableCell(4, 1));
    EXPECT_FALSE(action.IsMovableCell(0, 3));
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"Map::IsMovableCell - poscell ( 4, 1 ) is out of bound - 3\n",
                                                    "Map::IsMovableCell - poscell ( 0, 3 ) is out of bound - 3\n"}));
}

} // namespace
