// The player character filled from its record (Info, the loaded bits, names, wait and location)
// and the operations on its level, respawn, skills, statuses and quests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/section/section.h"
#include "article_factory_double.h"
#include "character_world.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ichaotic.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/creature/npc/provider.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "share/logicprocess/perform/character.h"
#include "skill_sheets.h"
#include "tools/demo/record_part.h"

namespace {

using Demo::RecordPart;
namespace Article = Framework::Article;
namespace Perform = Framework::Perform;
using Framework::Creature::Info;
using Framework::Creature::InfoRecord;
using Framework::Creature::IPC;
using Bytes = RecordPart::Bytes;

// Adds short ways to the records behind the article managers, so a test can compare what an
// operation left in the articles as well as in the Info record.
class CharacterTest : public CharacterWorldTest {
protected:
    // The loader comes as a member pointer, which lets one helper and one table of cases serve the
    // different parts. The block points into this function's own copy of the bytes, so it is valid
    // only during the call.
    bool Part(bool (IPC::*load)(const Framework::SectionBlock*), Bytes bytes)
    {
        const Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
        return (pc->*load)(&block);
    }

    const Packet::ActionRecord& Action() { return Of<Article::IAction::IManager>().GetAction()->GetActionRecord(); }
    const Article::PointRecord& Points() { return *Of<Article::IPoint::IManager>().GetValue()->GetPoints(); }
    // Reads the state that was updated last, so the maxima it gives are those of the latest
    // computation.
    const Article::StateRecord& State()
    {
        auto& states = Of<Article::IState::IManager>();
        return *states.GetState(states.GetLastUpdate())->GetRecord();
    }
    Article::ISkill::IPointPool& SkillPoints() { return *Of<Article::ISkill::IManager>().GetPointPool(); }
    Article::IQuest::IBook& Book() { return *Of<Article::IQuest::IManager>().GetBook(); }
    // Changes a copy and sets the whole record again, so constants the test does not name keep
    // their values. Only a lambda without captures converts to this pointer type.
    void Constants(void (*change)(Framework::Support::ConfigRecord&))
    {
        Framework::Support::ConfigRecord record = *config.Get();
        change(record);
        config.Set(record);
    }
};

TEST_F(CharacterTest, TheInfoRecordOpensTheArticles)
{
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    EXPECT_EQ(dynamic_cast<Framework::Creature::PC::Provider*>(pc)->IsOpened(), 1);
    EXPECT_STREQ(pc->GetInfo()->szName, "Hero");
    EXPECT_EQ(pc->GetMapIndex(), 7);
    EXPECT_EQ(Of<Article::IStat::IManager>().GetStatPoints(), 4);
    EXPECT_EQ(Of<Article::IStat::IManager>().GetValue()->GetStats()->wCON, 13);
    EXPECT_EQ(Of<Article::ILevel::IManager>().GetValue()->GetLevel(), 5);
    EXPECT_EQ(Of<Article::ILevel::IManager>().GetExp(), 50u);
    EXPECT_EQ(SkillPoints().GetSkillPoints(), 2);
    EXPECT_EQ(SkillPoints().GetResetCount(), 1);
    EXPECT_EQ(*Of<Article::IItem::IBag>().GetAccount()->Get(), 1000u);
    EXPECT_EQ(*Of<Article::IItem::IStore>().GetAccount()->Get(), 2000u);
    EXPECT_EQ(Of<Article::IChaotic::IManager>().GetChaotic()->GetChaoticValue(), 0);
    EXPECT_FLOAT_EQ(Points().fHP, 120.0f);
    EXPECT_FLOAT_EQ(Points().fMaxHP, 150.0f) << "100 + 5 × 10, as the state computes it";
    EXPECT_FLOAT_EQ(Points().fMaxMP, 65.0f);
    EXPECT_EQ(Action().GetType(), Packet::ActionType::STAND);
    EXPECT_EQ(Action().GetLength(), 12u);
    // A position is the cell times 128, so 1280 is cell 10 and, below, 2560 is cell 20.
    EXPECT_EQ(Action().GetPosition().wX, 1280);
    EXPECT_EQ(Action().GetPosition().wY, 2560);
    EXPECT_EQ(Action().GetPosition().wDirection, 3);
}

TEST_F(CharacterTest, ADeadCharacterStartsInADeadAction)
{
    // One point of HP is the border between the two actions. Both cases run on the same object, so
    // the second load also shows that a dead action is replaced by a standing one.
    const struct {
        std::uint32_t hp;
        Packet::ActionType type;
        std::uint32_t length;
    } cases[] = {{0, Packet::ActionType::DEAD, 19}, {1, Packet::ActionType::STAND, 12}};
    for (const auto& c : cases) {
        Info info = Record();
        info.stRecord.HP = c.hp;
        ASSERT_TRUE(pc->LoadInfoRecord(info));
        EXPECT_EQ(Action().GetType(), c.type) << c.hp;
        EXPECT_EQ(Action().GetLength(), c.length) << c.hp;
    }
}

TEST_F(CharacterTest, StoredExperienceRaisesTheLevelThroughLevelUp)
{
    Info info = Record();
    // Two levels use up 200 of the 250, which leaves the 50 expected below and level 5 + 2 = 7.
    info.stRecord.EXP = 250;
    ASSERT_TRUE(pc->LoadInfoRecord(info));
    EXPECT_EQ(Of<Article::ILevel::IManager>().GetValue()->GetLevel(), 7);
    EXPECT_EQ(Of<Article::ILevel::IManager>().GetExp(), 50u);
    // Each of the two levels adds 5 stat points to the record's 4, and one skill point to its 2.
    EXPECT_EQ(Of<Article::IStat::IManager>().GetStatPoints(), 4 + 2 * 5);
    EXPECT_EQ(SkillPoints().GetSkillPoints(), 2 + 2);
    // The maximum at level 7 is 100 + 7 × 10 = 170, while the record itself came with 120.
    EXPECT_FLOAT_EQ(Points().fHP, 170.0f) << "a level-up refills HP to the new maximum";
    EXPECT_FLOAT_EQ(Points().fMP, 75.0f);
}

TEST_F(CharacterTest, LevelUpAddsPointsByTheConstantsAndRefills)
{
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(9);
    // The 2 is the number of levels gained, used for the points only. The level must already be
    // set: the 190 below is 100 + 9 × 10, so the call does not raise it further.
    Perform::LevelUp(*pc, 2);
    EXPECT_EQ(Of<Article::IStat::IManager>().GetStatPoints(), 14);
    EXPECT_EQ(SkillPoints().GetSkillPoints(), 4);
    EXPECT_FLOAT_EQ(Points().fHP, State().fMaxHP);
    EXPECT_FLOAT_EQ(Points().fHP, 190.0f);
    EXPECT_FLOAT_EQ(Points().fMP, State().fMaxMP);
}

TEST_F(CharacterTest, AMissingArticleStopsTheOpening)
{
    // Each case withholds one article kind, and the load must name exactly that one. The texts are
    // compared as a whole, odd spellings included.
    const struct {
        Framework::ArticleKind kind;
        const char* line;
    } cases[] = {
        {Framework::ArticleKind::STAT, "/// EXCEPTION /// NULL stat manager\n"},
        {Framework::ArticleKind::SKILL, "/// EXCEPTION /// NULL skill manager\n"},
        {Framework::ArticleKind::LEVEL, "/// EXCEPTION /// NULL level manager\n"},
        {Framework::ArticleKind::BAG, "/// EXCEPTION /// NULL bag manager\n"},
        {Framework::ArticleKind::STORE, "/// EXCEPTION /// NULL pStore manager\n"},
        {Framework::ArticleKind::STATE, "/// EXCEPTION /// NULL state manager\n"},
        {Framework::ArticleKind::CHAOTIC, "/// EXCEPTION /// NULL chaotic manager\n"},
    };
    for (const auto& c : cases) {
        // Declared before the provider, so it is in place when the provider is made and is
        // destroyed after it.
        ArticleFactoryExcept factory(c.kind);
        Framework::Creature::PC::Provider lacking;
        debugOutput.clear();
        EXPECT_FALSE(lacking.LoadInfoRecord(Record())) << c.line;
        EXPECT_EQ(Lines(c.line), 1) << c.line;
        // A failed load must not leave the object looking opened, even when other articles were
        // already there.
        EXPECT_EQ(lacking.IsOpened(), 0) << c.line;
        lacking.Reset();
    }
}

TEST_F(CharacterTest, LoadedBitsComeWithTheirPartsAndTheLastBagAndStoragePieces)
{
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    const Bytes empty = RecordPart().Part();
    // The skill and quest parts start with a count, so their shortest valid form is a zero count.
    // It is narrower for skills than for quests, and the bag, suit, store and storage parts need
    // none.
    const Bytes emptyCounted = RecordPart().U8(0).Part();
    const Bytes emptyQuests = RecordPart().U16(0).Part();
    // A refused piece comes first, so that counting calls instead of successes would set the bit
    // one piece too early.
    EXPECT_FALSE(Part(&IPC::LoadBag, RecordPart().Part(9)));
    ASSERT_TRUE(Part(&IPC::LoadBag, empty));
    EXPECT_FALSE(pc->IsLoaded(IPC::BAG)) << "a failed piece does not count";
    // The bag is complete with its second good piece; a third one leaves the bit as it is.
    ASSERT_TRUE(Part(&IPC::LoadBag, empty));
    EXPECT_TRUE(pc->IsLoaded(IPC::BAG));
    ASSERT_TRUE(Part(&IPC::LoadBag, empty));
    EXPECT_TRUE(pc->IsLoaded(IPC::BAG));
    // Storage takes four pieces, so the bit is checked as unset before each of them, the fourth
    // included.
    for (int piece = 1; piece <= 4; ++piece) {
        EXPECT_FALSE(pc->IsLoaded(IPC::STORAGE)) << piece;
        ASSERT_TRUE(Part(&IPC::LoadStorage, empty));
    }
    EXPECT_TRUE(pc->IsLoaded(IPC::STORAGE));
    EXPECT_EQ(*Of<Article::IItem::IStorage>().GetAccount()->Get(), 3000u) << "the Info record's storage money";
    // The parts are held by reference, so the byte vectors above must outlive this table.
    const struct {
        bool (IPC::*load)(const Framework::SectionBlock*);
        const Bytes& part;
        std::uint32_t bit;
    } parts[] = {
        {&IPC::LoadSuit, empty, IPC::SUIT},          {&IPC::LoadStore, empty, IPC::STORE},
        {&IPC::LoadSkill, emptyCounted, IPC::SKILL}, {&IPC::LoadSkillSlot, emptyCounted, IPC::SKILLSLOT},
        {&IPC::LoadQuestDoing, emptyQuests, IPC::QUESTDOING}, {&IPC::LoadQuestDone, emptyQuests, IPC::QUESTDONE},
    };
    // The bit must be clear before the part, stay clear after a refused one and appear only with a
    // good one, which also shows that no earlier part set it.
    for (const auto& part : parts) {
        EXPECT_FALSE(pc->IsLoaded(part.bit));
        EXPECT_FALSE(Part(part.load, RecordPart().Part(1)));
        EXPECT_FALSE(pc->IsLoaded(part.bit));
        ASSERT_TRUE(Part(part.load, part.part));
        EXPECT_TRUE(pc->IsLoaded(part.bit));
    }
    // With bag and storage from above and the six parts of the loop, nothing is missing any more.
    EXPECT_TRUE(pc->IsLoaded(IPC::ALL));
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    EXPECT_FALSE(pc->IsLoaded(IPC::SUIT)) << "an Info load starts the count again";
}

TEST_F(CharacterTest, TheInfoPartLoadsWithoutTheName)
{
    // The name is set first because the 64 bytes saved below come from the inner record, which has
    // none; a load that touched the name would lose it.
    pc->SetName("Keeper");
    Bytes bytes(64);
    const Framework::SectionBlock block{64, bytes.data()};
    ASSERT_EQ(parser.SaveInfo(&block, Record().stRecord), 64u);
    ASSERT_TRUE(pc->LoadInfoStream(&block));
    EXPECT_STREQ(pc->GetInfo()->szName, "Keeper");
    EXPECT_EQ(pc->GetInfo()->stRecord.STORAGE_MONEY, 3000u);
    EXPECT_EQ(Of<Article::ILevel::IManager>().GetValue()->GetLevel(), 5);

    // The block claims 40 of the 64 bytes, so the record cannot be complete.
    const Framework::SectionBlock cut{40, bytes.data()};
    // The saved record holds level 5. Setting 9 makes it visible if the failed load had written
    // anything to the level.
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(9);
    EXPECT_FALSE(pc->LoadInfoStream(&cut));
    EXPECT_EQ(Of<Article::ILevel::IManager>().GetValue()->GetLevel(), 9) << "nothing else happens";
}

TEST_F(CharacterTest, NamesFitTwentyFourCharacters)
{
    // 24 characters is the longest name kept; one more leaves the name empty instead of shortening
    // it.
    const std::string longest(24, 'a');
    pc->SetName(longest.c_str());
    EXPECT_EQ(pc->GetInfo()->szName, longest);
    pc->SetName((longest + "b").c_str());
    EXPECT_STREQ(pc->GetInfo()->szName, "");
    Info info = Record();
    // Fills the array to its last byte, so no terminating zero is left. The load still succeeds
    // and only the name is dropped.
    std::memset(info.szName, 'x', sizeof(info.szName));
    ASSERT_TRUE(pc->LoadInfoRecord(info));
    EXPECT_STREQ(pc->GetInfo()->szName, "") << "a name without its terminating zero";
}

TEST_F(CharacterTest, TheWaitIsOverAfterThirtyMinutesOrWhenWaived)
{
    // A wait of exactly kWait is not over, one tick more is. A clock before the start, 4000
    // against 5000, counts as not over, although the plain unsigned difference would be
    // 4294966296. A waived wait is over at once.
    const struct {
        std::uint32_t start;
        std::uint32_t now;
        std::uint8_t waived;
        bool over;
    } cases[] = {
        {1000, 1000 + IPC::kWait, 0, false},
        {1000, 1000 + IPC::kWait + 1, 0, true},
        {0xFFFFFF00u, 0xFFFFFF00u + IPC::kWait + 1, 0, true}, // across the clock's wrap
        {0xFFFFFF00u, 0xFFFFFF00u + IPC::kWait, 0, false},
        {5000, 4000, 0, false},
        {5000, 5000, 1, true},
    };
    for (const auto& c : cases) {
        pc->SetWaitStart(c.start);
        pc->SetWaitWaived(c.waived);
        EXPECT_EQ(pc->IsWaitOver(c.now), c.over) << c.start << " " << c.now;
    }
}

TEST_F(CharacterTest, RefreshWritesTheArticlesBackAndWarnsOnceOfAClassChange)
{
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    // Going back to a whole number cuts the fraction off: 99.9 becomes 99 and not 100.
    Of<Article::IPoint::IManager>().GetValue()->SetHP(99.9f);
    Of<Article::IItem::IStorage>().GetAccount()->Set(44);
    Of<Article::IStat::IManager>().SetStatPoints(8);
    // The record still says class 1, which makes the next Refresh see a change.
    Of<Article::IClass::IManager>().GetValue()->SetClass(2);
    debugOutput.clear();
    pc->Refresh();
    const InfoRecord& r = pc->GetInfo()->stRecord;
    EXPECT_EQ(r.HP, 99u);
    EXPECT_EQ(r.STATPOINT, 8);
    EXPECT_EQ(r.STORAGE_MONEY, 44u);
    // The bag's account was not touched, so its money comes back as loaded, while the storage
    // money follows its own account.
    EXPECT_EQ(r.MONEY, 1000u);
    EXPECT_EQ(r.PCCLASS, 2);
    EXPECT_EQ(Lines("[[[ WARNING ]]] CLASS HAS CHANGED \t\t\t\t!!!...from 1 -> to 2\n"), 1);
    pc->Refresh();
    // The output was not cleared in between. The first Refresh stored class 2 in the record, so
    // the second finds no difference and adds no line.
    EXPECT_EQ(debugOutput.size(), 1u);
}

TEST_F(CharacterTest, RefreshKeepsHugeHealthAndManaOfTheInfoPartInRange)
{
    // The character selection loads each listed character's Info part and refreshes it; the
    // points pass through floats, which cannot hold every 32-bit value.
    const struct {
        std::uint32_t sent;
        std::uint32_t kept;
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu},  // rounds up to 2^32 as a float
        {0xFFFFFF80u, 0xFFFFFFFFu},  // likewise
        {0xFFFFFF7Fu, 0xFFFFFF00u},  // the largest float below 2^32
        {16777217u, 16777216u},      // the first value a float cannot hold
        {350u, 350u},
        {0u, 0u},
    };
    // Near 2^32 floats lie 256 apart. 0xFFFFFF7F is nearer to 0xFFFFFF00 and rounds down;
    // 0xFFFFFF80 lies halfway and rounds to 2^32. That value does not fit 32 bits, and converting
    // it unchecked would be undefined, so the largest value is stored instead.
    for (const auto& c : cases) {
        Info info = Record();
        info.stRecord.HP = c.sent;
        // MP takes the same way through a float as HP, so both must keep the range.
        info.stRecord.MP = c.sent;
        Bytes bytes(64);
        const Framework::SectionBlock block{64, bytes.data()};
        ASSERT_EQ(parser.SaveInfo(&block, info.stRecord), 64u);
        ASSERT_TRUE(pc->LoadInfoStream(&block)) << c.sent;
        // Only this step turns the floats back into whole numbers; before it the record would
        // still show the values as loaded.
        pc->Refresh();
        EXPECT_EQ(pc->GetInfo()->stRecord.HP, c.kept) << c.sent;
        EXPECT_EQ(pc->GetInfo()->stRecord.MP, c.kept) << c.sent;
    }
}

TEST_F(CharacterTest, LocationsSplitTheirPlaceAndThePlayerKillCountWraps)
{
    // The first argument packs two 16-bit values: the upper half 0x0012 is the x cell, the lower
    // half 0x0034 the map index. The y cell and the direction come separately.
    ASSERT_TRUE(pc->SetLocation(0x00120034, 56, 2));
    ASSERT_TRUE(pc->SetReturnLocation(0x00780009, 10, 5));
    const InfoRecord& r = pc->GetInfo()->stRecord;
    EXPECT_EQ(r.MAPINDEX, 0x34);
    EXPECT_EQ(r.POS_X, 0x12);
    EXPECT_EQ(r.POS_Y, 56);
    EXPECT_EQ(r.DIRECTION, 2);
    EXPECT_EQ(r.RETURN_MAPINDEX, 9);
    EXPECT_EQ(r.RETURNPOS_X, 0x78);
    EXPECT_EQ(r.RETURN_DIRECTION, 5);
    // The count has 16 bits, so one more than 65535 is 0.
    pc->SetPKCount(65535);
    pc->IncreasePKCount();
    EXPECT_EQ(pc->GetPKCount(), 0);
}

TEST_F(CharacterTest, RespawnRevivesAtTheReturnPlaceWithTheConstantsShares)
{
    // The shares are percentages of the maxima set below: 50 of 300 gives 150 and 20 of 100 gives
    // 20.
    Constants([](Framework::Support::ConfigRecord& r) {
        r.byRespawnHPRatio = 50;
        r.byRespawnMPRatio = 20;
        r.dwReviveTick = 4000;
    });
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    Article::IPoint& point = *Of<Article::IPoint::IManager>().GetValue();
    // Replaces the maxima computed at the load, so the expected shares do not hang on the level.
    point.SetMaxHP(300.0f);
    point.SetMaxMP(100.0f);
    point.SetHP(0.0f);
    Perform::Respawn(*pc, 90000);
    EXPECT_FLOAT_EQ(Points().fHP, 150.0f);
    EXPECT_FLOAT_EQ(Points().fMP, 20.0f);
    const InfoRecord& r = pc->GetInfo()->stRecord;
    // The record's current place now equals its return place, the direction included.
    EXPECT_EQ(r.MAPINDEX, 8);
    EXPECT_EQ(r.POS_X, 3);
    EXPECT_EQ(r.POS_Y, 4);
    EXPECT_EQ(r.DIRECTION, 6);
    EXPECT_EQ(Action().GetType(), Packet::ActionType::REVIVE);
    EXPECT_EQ(Action().GetTime(), 90000u);
    EXPECT_EQ(Action().GetPosition().wX, 3 * 128);
    EXPECT_EQ(Action().GetPosition().wY, 4 * 128);
    // The record turns to 6 with the return place, but the action keeps the 3 it had, so the two
    // directions differ on purpose.
    EXPECT_EQ(Action().GetPosition().wDirection, 3) << "facing as the action before";
    EXPECT_EQ(Action().U8<Packet::ActionRecord::kTimedFlagAt>(), 1);
    // The respawn time plus the tick constant: 90000 + 4000.
    EXPECT_EQ(Action().U32<Packet::ActionRecord::kTimedEndAt>(), 94000u);
}

// A cell is one world unit and travels × 128 in 16 bits: from cell 512 on the position stands at
// the top of that range, as every encoded coordinate does, and never wraps to a cell near 0.
TEST_F(CharacterTest, CellsFrom512OnPlaceTheActionAtTheTopOfTheWireRange)
{
    struct Case {
        std::uint16_t cell;
        std::uint16_t encoded;
    };
    // 511 × 128 = 65408 still fits in 16 bits. 512 × 128 = 65536 would wrap to 0, so 65535 is used
    // from there on.
    const Case cases[] = {{511, 511 * 128}, {512, 65535}, {600, 65535}, {65535, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Info info = Record();
        // The two fields cover two separate paths: the load encodes the current x, the respawn the
        // return y.
        info.stRecord.POS_X = c.cell;
        info.stRecord.RETURNPOS_Y = c.cell;
        ASSERT_TRUE(pc->LoadInfoRecord(info));
        EXPECT_EQ(Action().GetPosition().wX, c.encoded) << "the first action";
        Perform::Respawn(*pc, 1000);
        EXPECT_EQ(Action().GetPosition().wY, c.encoded) << "the revival";
    }
}

TEST_F(CharacterTest, ResetSkillForgetsTheSkillsAndCountsTheResetToFive)
{
    ASSERT_TRUE(pc->LoadInfoRecord(Record()));
    // One skill with the code 7, and below a quick slot 3 that refers to it, so the reset has
    // something to remove in both places.
    ASSERT_TRUE(Part(&IPC::LoadSkill, RecordPart().U8(1).U16Little(7).U8(2).Part()));
    ASSERT_TRUE(Part(&IPC::LoadSkillSlot, RecordPart().U8(1).U8(3).U16Little(7).Part()));
    // The points after a reset are the level less one, so level 1 gives 0 and the 2 points of the
    // record are gone too.
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(1);
    Perform::ResetSkill(*pc);
    EXPECT_EQ(SkillPoints().GetSkillPoints(), 0);
    // The record came with a reset count of 1.
    EXPECT_EQ(SkillPoints().GetResetCount(), 2);
    EXPECT_EQ(Of<Article::ISkill::IManager>().GetTree()->First(), nullptr);
    EXPECT_EQ(Of<Article::ISkill::IManager>().GetQuickSlot()->Find({0, 3}), nullptr);
    Of<Article::ILevel::IManager>().GetValue()->SetLevel(20);
    // Four more resets would bring the count from 2 to 6, but it stops at 5. The points are set
    // anew each time and do not add up, so 19 remains.
    for (int reset = 0; reset < 4; ++reset)
        Perform::ResetSkill(*pc);
    EXPECT_EQ(SkillPoints().GetResetCount(), 5);
    EXPECT_EQ(SkillPoints().GetSkillPoints(), 19);
}

TEST_F(CharacterTest, QuestOperationsKeepOneInstanceAnIndexAndAnswerForAbsentQuests)
{
    // The baseline count of live instances, against which the test sees whether refused quests
    // were given back.
    const std::uint32_t live = quests.Count();
    Perform::AddQuest(*pc, 12);
    Perform::AddQuest(*pc, 12);
    // One past the last valid index: refused, like the second 12.
    Perform::AddQuest(*pc, Article::IQuest::kQuests);
    EXPECT_EQ(Book().Count(), 1u);
    EXPECT_EQ(quests.Count(), live + 1) << "the refused and the second instance went back";
    Perform::SetQuestCount(*pc, 12, 2, 9);
    Perform::SetQuestState(*pc, 12, 1);
    // Quest 13 is not in the book, so this must pass without effect and without adding it.
    Perform::SetQuestCount(*pc, 13, 2, 9);
    const Article::IQuest::IMemento::QuestMementoRecord& record = *Book().Find(12)->GetMemento()->GetRecord();
    EXPECT_EQ(record.byCounter[2], 9);
    EXPECT_EQ(record.byState, 1);
    EXPECT_FALSE(Perform::RemoveQuest(*pc, 13));
    // Gives the instance back as well as taking it out of the book, so the record reference above
    // must not be read after this.
    EXPECT_TRUE(Perform::RemoveQuest(*pc, 12));
    EXPECT_EQ(Book().Count(), 0u);
    EXPECT_EQ(quests.Count(), live);

    // Quest 12 has just left the book, so completing does not need it there. Doing it twice still
    // leaves one diary entry, and forgetting succeeds only once.
    Perform::CompleteQuest(*pc, 12);
    Perform::CompleteQuest(*pc, 12);
    EXPECT_EQ(Of<Article::IQuest::IManager>().GetDiary()->Count(), 1u);
    EXPECT_TRUE(Perform::ForgetCompletedQuest(*pc, 12));
    EXPECT_FALSE(Perform::ForgetCompletedQuest(*pc, 12));
}

TEST_F(CharacterTest, StatusesShowTheIconsOfTheirRows)
{
    // Makes a status row with the given code, its icon and whether the icon is shown. Code 20
    // below is the hidden one.
    const auto row = [this](std::uint16_t code, std::uint8_t icon, std::uint8_t show) {
        Article::Status::Stock stock;
        stock.wCode = code;
        stock.byIcon = icon;
        stock.bShowIcon = show;
        statusRows.Insert(stock);
    };
    row(30, 3, 1);
    row(10, 1, 1);
    row(20, 2, 0);
    // Builds a record that is zero except for the code, low byte first. The vector is a temporary
    // at the calls below, so its data lasts only until the call has finished.
    const auto record = [](std::uint16_t code) {
        std::vector<std::uint8_t> bytes(Article::Status::IMemento::kSize);
        bytes[0] = static_cast<std::uint8_t>(code);
        bytes[1] = static_cast<std::uint8_t>(code >> 8);
        return bytes;
    };
    auto& icons = Of<Article::IStatus::IList>();
    // Walks the list until it answers 0, so 0 marks the end and cannot be an icon.
    const auto shown = [&icons] {
        std::vector<int> list;
        for (std::uint8_t icon = icons.First(); icon != 0; icon = icons.Next())
            list.push_back(icon);
        return list;
    };
    // No row was inserted for code 99, so there is nothing to build the status from.
    EXPECT_FALSE(Perform::AddStatus(*pc, record(99).data()));
    EXPECT_EQ(Lines("NULL STATUS Flyweight ... index 99\n"), 1);
    // The codes go in as 30, 20, 10, yet the icons come out as 1 and 3, so the order of adding
    // does not decide the order shown.
    for (std::uint16_t code : {30, 20, 10})
        EXPECT_TRUE(Perform::AddStatus(*pc, record(code).data())) << code;
    EXPECT_FALSE(Perform::AddStatus(*pc, record(10).data())) << "one status a code";
    EXPECT_EQ(shown(), (std::vector<int>{1, 3})) << "in buffer order, the hidden one left out";
    Perform::RemoveStatus(*pc, 10);
    EXPECT_EQ(shown(), (std::vector<int>{3}));
    // An icon can be listed without a status behind it. Clearing the statuses below removes it as
    // well.
    Perform::AddStatusIcon(*pc, 7);
    EXPECT_EQ(shown(), (std::vector<int>{3, 7}));
    Perform::ClearStatus(*pc);
    EXPECT_EQ(shown(), (std::vector<int>{}));
    EXPECT_EQ(Of<Article::IStatus::IBuffer>().First(), nullptr);

    // A creature without a status buffer: both operations must report that and return, hence two
    // equal lines.
    Framework::Creature::NPC::Factory npcs;
    Framework::Creature::INPC* npc = npcs.Create(1, nullptr);
    debugOutput.clear();
    EXPECT_FALSE(Perform::AddStatus(*npc, record(30).data()));
    Perform::ClearStatus(*npc);
    EXPECT_EQ(Lines("this Creature has no Status-Buffer ArticleManager.\n"), 2);
    // Goes back to the factory that made it, with the same first argument as in Create.
    npcs.Release(1, npc);
}

} // namespace
