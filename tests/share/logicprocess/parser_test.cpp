// The character record: its nine parts read into a player character and written back; the item
// parts skip a bad entry and go on, the other parts refuse a malformed part before anything
// changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "framework/section/section.h"
#include "item_articles.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/creature/npc/provider.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "skill_sheets.h"
#include "tools/demo/record_part.h"

namespace {

using Demo::RecordPart;
using Framework::Article::IItem;
using Framework::Article::IQuest;
using Framework::Article::ISkill;
using Framework::Article::ItemRecord;
using Framework::Creature::InfoRecord;
using Bytes = RecordPart::Bytes;
using GridPlace = IItem::IPackage::Place;
using LoadOp = bool (Framework::IParser::*)(const Framework::SectionBlock*, Framework::ICreature*);
using SaveOp = std::uint32_t (Framework::IParser::*)(const Framework::SectionBlock*, Framework::ICreature*);

// Fixture for the record-part tests: a test builds the bytes of one part, hands them to the parser
// through Load, and then looks at the articles of the player character pc. Save goes the other way
// and returns the written bytes, so a test can compare them with a part built by hand. The fixture
// is built anew for each test, so what one test loads into pc does not reach the next; inside one
// test, successive loads pile up on the same pc unless another creature is passed.
class ParserTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the skill rows are added after it. Skill 0x123 needs
        // more than one byte, so a swapped byte order shows; 99 and 55, for which no row is
        // inserted here, serve as unknown skills.
        ItemArticleTest::SetUp();
        SkillServices::Row::Stock big = SkillServices::MakeRow(0x123, ISkill::IFlyweight::TYPE_PASSIVE, 6, 0, 0, 0, 0, {});
        skillServices.rows.Insert(big);
        skillServices.rows.Insert(SkillServices::MakeRow(7, ISkill::IFlyweight::TYPE_PASSIVE, 3, 0, 0, 0, 0, {}));
    }

    static ItemRecord Record(std::uint16_t index, std::uint32_t serial, std::uint8_t stack = 0)
    {
        return RecordPart::ItemOf(index, serial, stack);
    }

    // The block over the bytes, which must outlive it.
    static Framework::SectionBlock Block(Bytes& bytes)
    {
        // The block holds a bare pointer and a size copied at this moment. Resizing the vector
        // afterwards would leave both stale, so a test that cuts a part short resizes it before
        // asking for the block.
        return {static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    }

    // The bytes come by value because a block needs a mutable buffer, while many tests keep their
    // part const. With no creature given, the part is loaded into pc.
    bool Load(LoadOp load, Bytes bytes,
              Framework::ICreature* creature = nullptr)
    {
        const Framework::SectionBlock block = Block(bytes);
        return (parser.*load)(&block, creature != nullptr ? creature : pc);
    }

    // The part the save writes into a block of the size; empty when it writes nothing.
    Bytes Save(SaveOp save, Framework::ICreature* creature, std::uint32_t size = 4096)
    {
        Bytes bytes(size);
        const Framework::SectionBlock block = Block(bytes);
        // The save returns the number of bytes it wrote, so this trims the buffer to the part
        // itself. A save that answers 0 leaves an empty vector, which is how the tests recognise a
        // refused or unwritten part.
        bytes.resize((parser.*save)(&block, creature));
        return bytes;
    }

    // The Info part the save writes of the record, its TotalSize set to the one given.
    Bytes SavedInfo(const InfoRecord& record, std::uint16_t total = 64)
    {
        // The buffer is exactly as large as an Info part, so a save that needed more room would
        // fail the check below.
        Bytes bytes(64);
        const Framework::SectionBlock block = Block(bytes);
        EXPECT_EQ(parser.SaveInfo(&block, record), 64u);
        // TotalSize is stored high byte first: 2000, which is 0x07D0, becomes 0x07 then 0xD0. Only
        // these two bytes change, so the values behind them stay those of the record.
        bytes[0] = static_cast<std::uint8_t>(total >> 8);
        bytes[1] = static_cast<std::uint8_t>(total);
        return bytes;
    }

    IItem* BagItem(const GridPlace& place) { return Of<IItem::IBag>().GetItem(place); }
    IQuest::IBook& Book() { return *Of<IQuest::IManager>().GetBook(); }
    IQuest::IDiary& Diary() { return *Of<IQuest::IManager>().GetDiary(); }
    ISkill::IManager& Skills() { return Of<ISkill::IManager>(); }
    // Exactly one occurrence counts, so a line logged twice fails as well. Tests that run several
    // cases clear debugOutput before each one, or a line left by an earlier case would spoil the
    // count.
    bool Said(const std::string& line) const { return Lines(line) == 1; }

    // Members are built in the order declared and destroyed in reverse, so sections and converter
    // exist before the parser and outlast it. The tests do not call either by name; keep the order
    // when adding members.
    Framework::Section::Provider sections;
    Framework::Parser::Converter::Provider converter;
    Framework::Parser::Provider parser;
    Framework::Article::Quest::Factory quests;
    SkillServices skillServices;
};

// Checks the layout at chosen offsets and then loads the same block back. The layout adds up as 2
// bytes of TotalSize, eight u32 values up to offset 34, thirteen u16 values up to 60, and four
// single bytes up to 64.
TEST_F(ParserTest, TheInfoPartIsSixtyFourBigEndianBytesThatLoadBack)
{
    InfoRecord record;
    // Four different bytes, so that any wrong order shows in bytes 2 to 5.
    record.ADV = 0x01020304;
    record.EXP = 123456;
    record.STORAGE_MONEY = 777;
    record.HP = 50;
    record.STR_DEF = 0x0A0B;
    record.RETURN_MAPINDEX = 12;
    record.LEVEL = 30;
    record.PCCLASS = 3;
    record.SKILL_CLEAR_COUNT = 2;
    // The block is 16 bytes longer than the part and filled with 0xEE, so a write past offset 63
    // would be seen. The same longer block is read back below, which shows that the load accepts
    // bytes after the part.
    Bytes bytes(80, 0xEE);
    const Framework::SectionBlock block = Block(bytes);
    ASSERT_EQ(parser.SaveInfo(&block, record), 64u);
    EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 6}), (Bytes{0x00, 0x40, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(bytes[34], 0x0A) << "STR_DEF follows the eight u32 values";
    EXPECT_EQ(bytes[35], 0x0B);
    EXPECT_EQ(bytes[60], 3) << "PCCLASS follows the thirteen u16 values";
    EXPECT_EQ(bytes[63], 2);
    EXPECT_EQ(bytes[64], 0xEE) << "nothing past the part";

    InfoRecord read;
    // These two are set beforehand because the part has no room for them: the load has to reset
    // them to zero, not just leave them alone.
    read.wPKCount = 9;
    read.dwShield = 40;
    ASSERT_TRUE(parser.LoadInfo(&block, read));
    EXPECT_EQ(read.ADV, record.ADV);
    EXPECT_EQ(read.EXP, 123456u);
    EXPECT_EQ(read.STORAGE_MONEY, 777u);
    EXPECT_EQ(read.STR_DEF, 0x0A0B);
    EXPECT_EQ(read.RETURN_MAPINDEX, 12);
    EXPECT_EQ(read.LEVEL, 30);
    EXPECT_EQ(read.PCCLASS, 3);
    EXPECT_EQ(read.SKILL_CLEAR_COUNT, 2);
    EXPECT_EQ(read.wPKCount, 0) << "the values the part does not carry are cleared";
    EXPECT_EQ(read.dwShield, 0u);
}

// Each case cuts the block right where a field starts, or inside TotalSize, and expects the log to
// name that field. Size 6 holds TotalSize and ADV, so PEERAGE is the first that fails; 34 ends
// after the u32 values, 60 after the u16 values, and 63 lacks only the last byte.
TEST_F(ParserTest, AShortInfoPartNamesTheFieldAndLeavesTheRecordAsItWas)
{
    InfoRecord full;
    full.ADV = 5;
    const struct {
        std::uint16_t total;
        std::uint32_t blockSize;
        const char* line;
    } cases[] = {
        {64, 2, "LoadInfo : Read   [[[ ADV ]]]   Fail\n"},
        {64, 6, "LoadInfo : Read   [[[ PEERAGE ]]]   Fail\n"},
        {64, 34, "LoadInfo : Read   [[[ STR_DEF ]]]   Fail\n"},
        {64, 60, "LoadInfo : Read   [[[ PCCLASS ]]]   Fail\n"},
        {2, 63, "LoadInfo : Read   [[[ SKILL_CLEAR_COUNT ]]]   Fail\n"},
        {64, 1, "LoadInfo : Read TotalSize Fail\n"},
    };
    for (const auto& c : cases) {
        Bytes part = SavedInfo(full, c.total);
        // The cut is made in the block's size, not in TotalSize. The case with a TotalSize of 2
        // still reads up to its last field, so the size of the block alone decides where reading
        // stops.
        part.resize(c.blockSize);
        const Framework::SectionBlock cut = Block(part);
        // The part carries an ADV of 5 and the record starts with 99. In the cases from 6 bytes up
        // ADV itself can be read, so finding 99 afterwards proves that values reach the record
        // only once the whole part has been read.
        InfoRecord record;
        record.ADV = 99;
        record.wPKCount = 4;
        debugOutput.clear();
        EXPECT_FALSE(parser.LoadInfo(&cut, record)) << c.line;
        EXPECT_TRUE(Said(c.line)) << c.line;
        EXPECT_EQ(record.ADV, 99u) << c.line;
        EXPECT_EQ(record.wPKCount, 4) << c.line;
    }
}

// One place byte holds page, row and column. For the bag 57 is 50 + 7, for the storage 157 is 100
// + 5 * 10 + 7, and for the store 12 is 10 + 2. The Place braces below give page, x and y in that
// order, while the messages name y before x.
TEST_F(ParserTest, GridPlacesUnpackFromTheirPlaceBytes)
{
    const std::uint32_t price = 777;
    ASSERT_TRUE(Load(&Framework::IParser::LoadBag, RecordPart().Item(57, Record(Items::kRing, 1)).Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadStorage, RecordPart().Item(157, Record(Items::kRing, 2)).Part()));
    // Only the store's entries carry a price, which is why the pointer to it is an extra argument
    // here.
    ASSERT_TRUE(Load(&Framework::IParser::LoadStore, RecordPart().Item(12, Record(Items::kRing, 3), &price).Part()));

    IItem* bagged = BagItem({1, 7, 0});
    ASSERT_NE(bagged, nullptr) << "57: page 1, y 0, x 7";
    EXPECT_EQ(bagged->GetSerial(), 1u);
    IItem* stored = Of<IItem::IStorage>().GetItem({1, 7, 5});
    ASSERT_NE(stored, nullptr) << "157: page 1, y 5, x 7";
    EXPECT_EQ(stored->GetSerial(), 2u);
    IItem* offered = Of<IItem::IStore>().GetItem({0, 2, 1});
    ASSERT_NE(offered, nullptr) << "12: page 0, y 1, x 2";
    EXPECT_EQ(offered->GetPrice(), 777);
}

// Place 255 stands for the cursor and the small numbers for worn places. The second item for 255
// finds the cursor taken and place 40 is not accepted; both are logged, and the sword after them
// must still arrive.
TEST_F(ParserTest, SuitPlacesTakeTheirItemsAndTheCursorOneItem)
{
    // Counting the pool before the load lets the test see items that were created but neither
    // placed nor given back. Of five entries three are placed, so the count may rise by 3 only.
    const std::uint32_t live = itemPool.Count();
    const Bytes part = RecordPart()
                           .Item(8, Record(Items::kHelmet, 1))
                           .Item(255, Record(Items::kRing, 2))
                           .Item(255, Record(Items::kRing, 3))
                           .Item(40, Record(Items::kRing, 4))
                           .Item(4, Record(Items::kSword, 5))
                           .Part();
    ASSERT_TRUE(Load(&Framework::IParser::LoadSuit, part));
    auto& suit = Of<IItem::ISuit>();
    ASSERT_NE(suit.GetItem(8), nullptr);
    EXPECT_EQ(suit.GetItem(8)->GetSerial(), 1u);
    ASSERT_NE(suit.GetItem(4), nullptr) << "the load goes on past the items it gives back";
    EXPECT_EQ(suit.GetItem(4)->GetSerial(), 5u);
    const IItem* held = Framework::Article::Item::HeldItem(&Of<IItem::ICursor>());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetSerial(), 2u);
    EXPECT_TRUE(Said("OnSuit : pCursor->PutArticle( pItem  ) == FALSE\n"));
    EXPECT_TRUE(Said("OnSuit : PutItem Fail\n"));
    EXPECT_EQ(itemPool.Count(), live + 3) << "the two items not placed went back to the pool";
}

// A part of nothing but its TotalSize is valid for the four item loads.
TEST_F(ParserTest, EmptyItemPartsLoadAndTheStorageStillTakesItsMoney)
{
    // The account starts with 500 so that the change is visible. The amount it ends with comes
    // from STORAGE_MONEY in the creature's own record, not from the part, so the Info values have
    // to be in that record before the storage is loaded.
    Of<IItem::IStorage>().GetAccount()->Set(500);
    for (LoadOp load : {&Framework::IParser::LoadSuit, &Framework::IParser::LoadBag, &Framework::IParser::LoadStore,
                      &Framework::IParser::LoadStorage})
        EXPECT_TRUE(Load(load, RecordPart().Part()));
    EXPECT_EQ(*Of<IItem::IStorage>().GetAccount()->Get(), pc->GetInfo()->stRecord.STORAGE_MONEY);
}

TEST_F(ParserTest, EntriesThatCannotOpenOrBePlacedGoBackAndTheLoadGoesOn)
{
    const std::uint32_t live = itemPool.Count();
    // Four entries with three outcomes: index 999 cannot be opened, the helmet at 0 covers 2 x 2
    // cells and so blocks the ring at 1, and the potion at 5 lies clear of it. Two items stay
    // placed, hence the rise of 2 in the pool.
    const Bytes part = RecordPart()
                           .Item(0, Record(999, 1))
                           .Item(0, Record(Items::kHelmet, 2))
                           .Item(1, Record(Items::kRing, 3))
                           .Item(5, Record(Items::kPotion, 4, 7))
                           .Part();
    ASSERT_TRUE(Load(&Framework::IParser::LoadBag, part));
    EXPECT_TRUE(Said("LoadBag : Item Open Fail\n"));
    EXPECT_TRUE(Said("LoadBag : PutItem fail\n")) << "the ring lands inside the helmet";
    EXPECT_EQ(Of<IItem::IBag>().GetItem({0, 0, 0})->GetSerial(), 2u);
    ASSERT_NE(BagItem({0, 5, 0}), nullptr);
    EXPECT_EQ(BagItem({0, 5, 0})->GetRecord()->byStackCount, 7);
    EXPECT_EQ(itemPool.Count(), live + 2);
}

// Entries whose size byte is sound but whose item record is not. The loader can step over them by
// that size, so the load still succeeds, logs one line for each and places the good items on both
// sides.
TEST_F(ParserTest, BadItemEntriesAreSkippedAndTheGoodOnesAroundThemLoad)
{
    const std::uint32_t price = 5;
    // Each part: a good item, an item record cut short by its entry, an empty entry, a header
    // announcing five sockets, and a good item again.
    const struct {
        LoadOp load;
        const char* name;
        std::uint8_t first;
        std::uint8_t last;
        const std::uint32_t* price;
        ItemRecord firstItem;
    } cases[] = {
        {&Framework::IParser::LoadSuit, "LoadSuit", 8, 4, nullptr, Record(Items::kHelmet, 1)},
        {&Framework::IParser::LoadBag, "LoadBag", 0, 5, nullptr, Record(Items::kRing, 1)},
        {&Framework::IParser::LoadStore, "LoadStore", 0, 5, &price, Record(Items::kRing, 1)},
        {&Framework::IParser::LoadStorage, "LoadStorage", 0, 5, nullptr, Record(Items::kRing, 1)},
    };
    for (const auto& c : cases) {
        // Store entries have four price bytes between the place and the item record; for the other
        // parts this is empty and adds nothing.
        const Bytes priceBytes = c.price != nullptr ? Bytes{0, 0, 0, 9} : Bytes{};
        // Builds an entry by hand so that its record can be wrong while its size is right. The
        // size byte counts itself, the place, the price and the record: the five-byte record gives
        // 7 in a bag and 11 in a store.
        const auto entry = [&](RecordPart& part, std::uint8_t place, const Bytes& item) -> RecordPart& {
            return part.U8(static_cast<std::uint8_t>(2 + priceBytes.size() + item.size())).U8(place).Raw(priceBytes).Raw(item);
        };
        RecordPart part;
        part.Item(c.first, c.firstItem, c.price);
        entry(part, 3, {0, 0, 1, 0, 0});
        entry(part, 7, {});
        // Seven bytes are enough for a plain item, but this header promises five sockets that do
        // not follow. The record therefore needs more than its entry holds, and the loader must
        // not take the bytes of the next entry to make up for it.
        entry(part, 6, {0x50, 0, 1, 0, 0, 0, 0});
        part.Item(c.last, Record(Items::kSword, 2), c.price);
        // Every case gets its own character, so places filled by one case cannot block the items
        // of another. The pool count is taken after the character is created, so only what the
        // load adds is measured.
        Framework::Creature::IPC* fresh = pcs.Create(1, nullptr);
        const std::uint32_t live = itemPool.Count();
        debugOutput.clear();
        EXPECT_TRUE(Load(c.load, part.Part(), fresh)) << c.name;
        EXPECT_EQ(itemPool.Count(), live + 2) << c.name << ": both good items are placed";
        for (const char* skipped : {"of 5 bytes at place 3", "of 0 bytes at place 7", "of 7 bytes at place 6"})
            EXPECT_TRUE(Said(Util::Format("%s : item record does not fit its entry %s, skipped\n", c.name, skipped)))
                << c.name << " " << skipped;
        fresh->Reset();
        pcs.Release(1, fresh);
    }
    const std::uint32_t live = itemPool.Count();
    // An empty entry without the helper: size 2 covers just the size and place bytes. The sword's
    // entry must then be found exactly two bytes further on.
    EXPECT_TRUE(Load(&Framework::IParser::LoadBag,
                     RecordPart().Item(0, Record(Items::kRing, 1)).U8(2).U8(9).Item(5, Record(Items::kSword, 2)).Part()));
    EXPECT_NE(BagItem({0, 0, 0}), nullptr);
    EXPECT_NE(BagItem({0, 5, 0}), nullptr) << "the entry after an empty one is read from the next byte";
    EXPECT_EQ(itemPool.Count(), live + 2);
}

// Here the damage is in the sizes that lead from one entry to the next, so the loader cannot know
// where to go on. It fails, but items already placed are not taken back; the last column says how
// many those are.
TEST_F(ParserTest, AnItemPartWhoseNextEntryCannotBeFoundFailsAndKeepsWhatCameBefore)
{
    const ItemRecord ring = Record(Items::kRing, 1);
    const std::uint32_t price = 5;
    // Only its length is used: 11 bytes, being 2 of TotalSize and 9 for the ring's entry. One more
    // than that gives the TotalSize of 12 in the first case, which promises a byte the block does
    // not have.
    const Bytes good = RecordPart().Item(0, ring).Part();
    // A bad TotalSize is found before any entry is read, so nothing is placed. Later faults come
    // after one good item. An entry must cover at least its header, 2 bytes or 6 in the store,
    // which is why size 5 fails there; size 40 starting at offset 11 would end at 51, past the
    // TotalSize of 17. The place and price are read before the size is judged, so a part ending
    // inside them logs the failed read.
    const struct {
        LoadOp load;
        Bytes part;
        std::string line;
        std::uint32_t placed;
    } cases[] = {
        {&Framework::IParser::LoadBag, RecordPart().Item(0, ring).Part(static_cast<std::uint16_t>(good.size() + 1)),
         "LoadBag : TotalSize 12 does not fit the block\n", 0},
        {&Framework::IParser::LoadBag, RecordPart().Part(1), "LoadBag : TotalSize 1 does not fit the block\n", 0},
        {&Framework::IParser::LoadBag, RecordPart().Item(0, ring).U8(1).U8(3).Part(),
         "LoadBag : entry size 1 does not cover its header\n", 1},
        {&Framework::IParser::LoadBag, RecordPart().Item(0, ring).U8(0).U8(3).Item(5, ring).Part(),
         "LoadBag : entry size 0 does not cover its header\n", 1},
        {&Framework::IParser::LoadBag, RecordPart().Item(0, ring).U8(40).U8(3).U32(0).Part(),
         "LoadBag : entry size 40 runs past TotalSize 17\n", 1},
        {&Framework::IParser::LoadBag, RecordPart().Item(0, ring).U8(9).Part(),
         "LoadBag : pReader->READ( position ) FAIL\n", 1},
        {&Framework::IParser::LoadStore, RecordPart().Item(0, ring, &price).U8(5).U8(1).U32(0).Part(),
         "LoadStore : entry size 5 does not cover its header\n", 1},
        {&Framework::IParser::LoadStore, RecordPart().Item(0, ring, &price).U8(13).U8(1).U16(0).Part(),
         "LoadStore : pReader->READ( dwPrice ) FAIL\n", 1},
        {&Framework::IParser::LoadSuit, RecordPart().Item(8, Record(Items::kHelmet, 1)).U8(2).Part(),
         "LoadSuit : pReader->READ( position ) FAIL\n", 1},
        {&Framework::IParser::LoadStorage, RecordPart().Item(0, ring).Part(2000),
         "LoadStorage : TotalSize 2000 does not fit the block\n", 0},
        {&Framework::IParser::LoadStorage, RecordPart().Item(0, ring).U8(0).Part(),
         "LoadStorage : pReader->READ( position ) FAIL\n", 1},
    };
    for (const auto& c : cases) {
        Framework::Creature::IPC* fresh = pcs.Create(1, nullptr);
        // A value set beforehand for every case, since a storage load that succeeds would replace
        // it. It must still be 500 after the failed ones.
        fresh->GetArticleOf<IItem::IStorage>()->GetAccount()->Set(500);
        const std::uint32_t live = itemPool.Count();
        debugOutput.clear();
        EXPECT_FALSE(Load(c.load, c.part, fresh)) << c.line;
        EXPECT_TRUE(Said(c.line)) << c.line << (debugOutput.empty() ? "" : debugOutput.front());
        EXPECT_EQ(itemPool.Count(), live + c.placed) << c.line << ": the entries before stay placed";
        EXPECT_EQ(*fresh->GetArticleOf<IItem::IStorage>()->GetAccount()->Get(), 500u)
            << c.line << ": a failed storage part sets no money";
        fresh->Reset();
        pcs.Release(1, fresh);
    }
}

// The Info, skill and quest loads take no notice of TotalSize: too small, zero or far too large,
// it changes nothing, because counts and fixed fields tell them how much to read. The item loads
// differ, since they refuse a TotalSize that does not fit the block.
TEST_F(ParserTest, PartsThatDoNotUseTheirTotalSizeReadToTheBlocksEnd)
{
    InfoRecord info;
    info.LEVEL = 30;
    for (const std::uint16_t total : {0, 1, 2, 63, 2000}) {
        Bytes infoBytes = SavedInfo(info, total);
        const Framework::SectionBlock infoBlock = Block(infoBytes);
        InfoRecord read;
        EXPECT_TRUE(parser.LoadInfo(&infoBlock, read)) << total;
        EXPECT_EQ(read.LEVEL, 30) << total;
    }
    // The order matters: the first case puts skill 7 in the tree, and the second makes quick slot
    // 3 point at it. Quest 5 appears in the last two, so being in progress does not stop it from
    // being recorded as finished.
    const struct {
        LoadOp load;
        Bytes part;
    } cases[] = {
        {&Framework::IParser::LoadSkill, RecordPart().U8(1).U16Little(7).U8(1).Part(0)},
        {&Framework::IParser::LoadSkillSlot, RecordPart().U8(1).U8(3).U16Little(7).Part(3)},
        {&Framework::IParser::LoadQuestDoing, RecordPart().U16(1).U16(5).U8(0).U8(0).U8(0).U8(0).U32(0).Part(2000)},
        {&Framework::IParser::LoadQuestDone, RecordPart().U16(1).U16(5).Part(3)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Load(c.load, c.part)) << c.part.size();
    EXPECT_NE(Skills().GetTree()->Find(7), nullptr);
    EXPECT_EQ(Skills().GetQuickSlot()->Find({0, 3}), Skills().GetTree()->Find(7));
    EXPECT_EQ(Book().Count(), 1u);
    EXPECT_TRUE(Diary().Contains(5));
}

TEST_F(ParserTest, SkillsTakeTheirWordFromALittleEndianIndexAndQuickSlotsPointAtThem)
{
    // The skill word is the index shifted left by four with the level in the low four bits. Index
    // 0x123 with level byte 0x15 gives 0x1230 | 5 = 0x1235, so the upper half of the level byte is
    // dropped. Index 99 is unknown and is skipped with a log line, without failing the part.
    const Bytes skills = RecordPart().U8(3).U16Little(0x123).U8(0x15).U16Little(7).U8(1).U16Little(99).U8(1).Part();
    EXPECT_EQ(skills[3], 0x23) << "the index travels low byte first";
    ASSERT_TRUE(Load(&Framework::IParser::LoadSkill, skills));
    ISkill* big = Skills().GetTree()->Find(0x123);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetMemento()->GetWord(), 0x1235);
    ASSERT_NE(Skills().GetTree()->Find(7), nullptr);
    EXPECT_TRUE(Said("LoadSkillTree : pSkill is NULL. Skill Index : 99\n"));

    // A place splits as bar * 6 + slot, so 7 is bar 1, slot 1. The three bars end at place 17,
    // which makes 18 the first number out of range. Slots refer to skills already in the tree, so
    // this part must be loaded after the skills.
    const Bytes slots = RecordPart().U8(3).U8(7).U16Little(0x123).U8(18).U16Little(7).U8(0).U16Little(55).Part();
    ASSERT_TRUE(Load(&Framework::IParser::LoadSkillSlot, slots));
    ISkill::IQuickSlot& quick = *Skills().GetQuickSlot();
    EXPECT_EQ(quick.Find({1, 1}), big) << "place 7: bar 1, slot 1";
    EXPECT_EQ(quick.Find({0, 0}), nullptr);
    EXPECT_TRUE(Said("LoadSkillSlot : pSkill is NULL Skill Index : 55\n"));
    // Walks all 18 slots, because a place out of range might otherwise wrap round and put skill 7
    // somewhere unnoticed.
    for (std::uint8_t bar = 0; bar < 3; ++bar) {
        for (std::uint8_t slot = 0; slot < 6; ++slot)
            EXPECT_TRUE(quick.Find({bar, slot}) == nullptr || (bar == 1 && slot == 1)) << "place 18 is skipped";
    }
}

// These parts begin with a count, and the count promises more than the bytes hold. The expected
// line names the read that fails: a quest in progress is a u16 index, four counter bytes and a u32
// time, so three counters end at count3 and half a time ends at Time.
TEST_F(ParserTest, ACountedPartThatRunsShortIsRefusedWithTheReadThatFails)
{
    const struct {
        LoadOp load;
        Bytes part;
        const char* line;
    } cases[] = {
        {&Framework::IParser::LoadSkill, RecordPart().Part(), "LoadSkill : pReader->READ( &count ) FAIL\n"},
        {&Framework::IParser::LoadSkill, RecordPart().U8(2).U16Little(7).U8(1).U16Little(0x123).Part(),
         "LoadSkill : pReader->READ( &Level ) FAIL\n"},
        {&Framework::IParser::LoadSkill, RecordPart().U8(2).U16Little(7).U8(1).U8(0).Part(),
         "LoadSkill : pReader->READ( &Index ) FAIL\n"},
        {&Framework::IParser::LoadSkillSlot, RecordPart().U8(1).U8(0).U8(7).Part(),
         "LoadSkillSlot : pReader->READ( &wIndex ) FAIL\n"},
        {&Framework::IParser::LoadQuestDoing, RecordPart().U16(1).U16(5).U8(0).U8(0).U8(0).Part(),
         "LoadQuestDoing : pReader->READ( &count3 ) FAIL\n"},
        {&Framework::IParser::LoadQuestDoing, RecordPart().U16(1).U16(5).U32(0).U16(0).Part(),
         "LoadQuestDoing : pReader->READ( &Time ) FAIL\n"},
        {&Framework::IParser::LoadQuestDone, RecordPart().U16(2).U16(5).U8(0).Part(),
         "LoadQuestDone : pReader->READ( &wQuestIndex ) FAIL\n"},
        {&Framework::IParser::LoadQuestDone, RecordPart().U8(0).Part(),
         "LoadQuestDone : pReader->READ( &count ) FAIL\n"},
    };
    for (const auto& c : cases) {
        debugOutput.clear();
        EXPECT_FALSE(Load(c.load, c.part)) << c.line;
        EXPECT_TRUE(Said(c.line)) << c.line;
    }
    // Several cases hold a complete entry before the broken one, such as skill 7 or quest 5. All
    // cases load into the same pc, so empty containers here show that nothing is inserted until
    // the whole part has been read.
    EXPECT_EQ(Skills().GetTree()->First(), nullptr);
    EXPECT_EQ(Book().Count(), 0u);
    EXPECT_EQ(Diary().Count(), 0u);
}

// Counter 0 carries two values: its top bit is the state and the lower seven bits are the counter.
// So 130 is 128 + 2, state 1 and counter 2, while 127 leaves the bit clear and gives state 0 and
// counter 127. The other counters are taken whole.
TEST_F(ParserTest, QuestsInProgressTakeTheirStateFromCounterZero)
{
    const struct {
        std::uint8_t count0;
        std::uint8_t state;
        std::uint8_t counter;
    } cases[] = {{130, 1, 2}, {128, 1, 0}, {127, 0, 127}};
    RecordPart part;
    // The count includes the two entries added after the loop, which the book has to refuse.
    part.U16(static_cast<std::uint16_t>(std::size(cases) + 2));
    std::uint16_t quest = 10;
    for (const auto& c : cases)
        part.U16(quest++).U8(c.count0).U8(1).U8(2).U8(3).U32(0);
    // One index past the range the book takes, then a second quest 10, which is already held by
    // that time. Neither fails the part: the load goes on, and three quests remain.
    part.U16(IQuest::kQuests).U32(0).U32(0);
    part.U16(10).U32(0).U32(0);
    const std::uint32_t live = quests.Count();
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDoing, part.Part()));
    quest = 10;
    for (const auto& c : cases) {
        IQuest* held = Book().Find(quest++);
        ASSERT_NE(held, nullptr) << int(c.count0);
        const IQuest::IMemento::QuestMementoRecord& record = *held->GetMemento()->GetRecord();
        EXPECT_EQ(record.byState, c.state) << int(c.count0);
        EXPECT_EQ(record.byCounter[0], c.counter) << int(c.count0);
        EXPECT_EQ(record.byCounter[3], 3) << int(c.count0);
    }
    EXPECT_EQ(Book().Count(), 3u) << "quest 16000 is refused and skipped";
    // The tabs and spaces before the line end belong to the logged text and have to match.
    EXPECT_TRUE(Said("LoadQuestDoing : pBook->Insert is FALSE...QuestIndex 10 \t\t\t\t   \n"));
    EXPECT_EQ(quests.Count(), live + 3) << "the quests not taken went back to the pool";
}

// Unlike the quests in progress, one bad index refuses the whole list. Quest 9 is finished
// beforehand, so {8, 9} fails on it, {1, 2, 0} fails on the zero, and the other lists repeat an
// index, next to each other or further apart.
TEST_F(ParserTest, FinishedQuestsAreRefusedWholeForZeroARepeatOrOneFinishedAlready)
{
    ASSERT_TRUE(Diary().Add(9));
    const std::vector<std::vector<std::uint16_t>> refused = {{1, 2, 0}, {3, 4, 3}, {8, 9}, {5, 2, 7, 2}, {4, 7, 7}};
    for (const auto& indexes : refused) {
        RecordPart part;
        part.U16(static_cast<std::uint16_t>(indexes.size()));
        for (std::uint16_t index : indexes)
            part.U16(index);
        debugOutput.clear();
        EXPECT_FALSE(Load(&Framework::IParser::LoadQuestDone, part.Part()));
        EXPECT_TRUE(Said("LoadQuestDone : pDiary->Insert() is FALSE\n"));
        // Still only quest 9: the good indexes that stand before the bad one must not have been
        // added either.
        EXPECT_EQ(Diary().Count(), 1u);
    }
    // Quest 5 also stood in a refused list. Had it been left behind there, it would count as
    // finished already and this load would fail.
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDone, RecordPart().U16(2).U16(6).U16(5).Part()));
    EXPECT_TRUE(Diary().Contains(5));
    EXPECT_TRUE(Diary().Contains(6));
}

// Fills pc part by part in mixed order, saves each part, loads it into a second character and
// saves that one too. Equal bytes show that nothing a save writes is lost on the way back.
TEST_F(ParserTest, WhatTheSavesWriteTheLoadsReadBack)
{
    const std::uint32_t price = 1500;
    ASSERT_TRUE(Load(&Framework::IParser::LoadSuit, RecordPart()
                                                        .Item(255, Record(Items::kPotion, 1, 5))
                                                        .Item(8, Record(Items::kHelmet, 2))
                                                        .Item(4, Record(Items::kSword, 3))
                                                        .Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadStore, RecordPart()
                                                         .Item(0, Record(Items::kRing, 4), &price)
                                                         .Item(49, Record(Items::kArrows, 5, 90), &price)
                                                         .Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadSkill, RecordPart().U8(2).U16Little(7).U8(2).U16Little(0x123).U8(5).Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadSkillSlot, RecordPart().U8(2).U8(17).U16Little(7).U8(0).U16Little(0x123).Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDoing,
                     RecordPart().U16(2).U16(3).U8(129).U8(4).U8(5).U8(6).U32(0).U16(2).U8(7).U8(0).U8(0).U8(0).U32(0).Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDone, RecordPart().U16(3).U16(30).U16(10).U16(20).Part()));

    // Skills come before quick slots, because the second character must know the skills before its
    // slots can point at them. The bag and the storage are left out, as their saves write nothing.
    const struct {
        SaveOp save;
        LoadOp load;
    } parts[] = {
        {&Framework::IParser::SaveSuit, &Framework::IParser::LoadSuit},
        {&Framework::IParser::SaveStore, &Framework::IParser::LoadStore},
        {&Framework::IParser::SaveSkill, &Framework::IParser::LoadSkill},
        {&Framework::IParser::SaveSkillSlot, &Framework::IParser::LoadSkillSlot},
        {&Framework::IParser::SaveQuestDoing, &Framework::IParser::LoadQuestDoing},
        {&Framework::IParser::SaveQuestDone, &Framework::IParser::LoadQuestDone},
    };
    Framework::Creature::IPC* other = pcs.Create(1, nullptr);
    for (const auto& part : parts) {
        const Bytes saved = Save(part.save, pc);
        ASSERT_FALSE(saved.empty());
        // The saves must write a true TotalSize, high byte first, even though some loads ignore
        // it.
        EXPECT_EQ(saved[0] << 8 | saved[1], static_cast<int>(saved.size())) << "TotalSize";
        ASSERT_TRUE(Load(part.load, saved, other));
        EXPECT_EQ(Save(part.save, other), saved);
    }
    other->Reset();
    pcs.Release(1, other);

    // The byte forms written: the state bit on counter 0, the indexes in their orders, the store's
    // place and price.
    EXPECT_EQ(Save(&Framework::IParser::SaveQuestDoing, pc),
              RecordPart().U16(2).U16(2).U8(7).U8(0).U8(0).U8(0).U32(0).U16(3).U8(129).U8(4).U8(5).U8(6).U32(0).Part());
    EXPECT_EQ(Save(&Framework::IParser::SaveSkill, pc), RecordPart().U8(2).U16Little(7).U8(2).U16Little(0x123).U8(5).Part());
    EXPECT_EQ(Save(&Framework::IParser::SaveSkillSlot, pc),
              RecordPart().U8(2).U8(0).U16Little(0x123).U8(17).U16Little(7).Part());
    EXPECT_EQ(Save(&Framework::IParser::SaveStore, pc), RecordPart()
                                                             .Item(0, Record(Items::kRing, 4), &price)
                                                             .Item(49, Record(Items::kArrows, 5, 90), &price)
                                                             .Part());
    // The items went in as cursor, 8, 4 and must come out as cursor, 4, 8. The cursor's number 255
    // is the largest, so sorting purely by place would put it last.
    const Bytes suit = Save(&Framework::IParser::SaveSuit, pc);
    EXPECT_EQ(suit, RecordPart()
                        .Item(255, Record(Items::kPotion, 1, 5))
                        .Item(4, Record(Items::kSword, 3))
                        .Item(8, Record(Items::kHelmet, 2))
                        .Part())
        << "the cursor first, then the places in order";
}

// A full record loaded out of order saves in the orders of its parts: the store's items by
// anchor under footprints of several cells, the worn items by place after the cursor, the quick
// slots by place, and finished quests by index from a diary deeper than a walk's stack.
TEST_F(ParserTest, AFullRecordLoadedOutOfOrderSavesEachPartInItsOrder)
{
    // An item with sockets and options, used in both the store and the suit. Its record is longer
    // than a plain one, so entries of different lengths lie in the same part.
    ItemRecord fitted = Record(Items::kRing, 90);
    fitted.SockCount = 2;
    fitted.wSocket[0] = Items::kStone;
    fitted.byOptionCount = 2;
    fitted.stOption[0] = {11, 60};
    fitted.stOption[1] = {12, 30};
    struct StoreEntry {
        std::uint8_t place;
        ItemRecord record;
    };
    // Anchors with the cells their items cover: 0 (2 x 3), 2 (1 x 3), 7 (2 x 3), 13 (2 x 2), 35 (2 x 2).
    const StoreEntry stored[] = {{0, Record(Items::kGreatSword, 10)}, {2, Record(Items::kSword, 11)},
                                 {7, Record(Items::kBow, 12)},        {9, fitted},
                                 {13, Record(Items::kHelmet, 13)},    {30, Record(Items::kArrows, 14, 50)},
                                 {35, Record(Items::kShield, 15)},    {37, Record(Items::kRing, 16)},
                                 {49, Record(Items::kPotion, 17, 3)}};
    RecordPart storeIn;
    RecordPart storeOut;
    // Each price is different, from 7 and 1007 up to 8007, so a price attached to the wrong item
    // shows.
    std::uint32_t prices[std::size(stored)];
    for (std::size_t i = 0; i < std::size(stored); ++i)
        prices[i] = 1000u * static_cast<std::uint32_t>(i) + 7;
    // Counts down from the last entry to 0; testing before the decrement keeps the unsigned index
    // from running below zero. The expected part is built in rising order next.
    for (std::size_t i = std::size(stored); i-- > 0;)
        storeIn.Item(stored[i].place, stored[i].record, &prices[i]);
    for (std::size_t i = 0; i < std::size(stored); ++i)
        storeOut.Item(stored[i].place, stored[i].record, &prices[i]);
    ASSERT_TRUE(Load(&Framework::IParser::LoadStore, storeIn.Part()));
    // An item must be written once, at its anchor. The great sword at 0 also covers 1, 10, 11, 20
    // and 21, yet only place 0 may appear, and the arrows directly below it at 30 must not be
    // passed over.
    EXPECT_EQ(Save(&Framework::IParser::SaveStore, pc), storeOut.Part());

    const std::uint8_t worn[] = {0, 2, 4, 5, 9, 12, 13, 15, 17};
    RecordPart suitIn;
    RecordPart suitOut;
    suitIn.Item(255, Record(Items::kPotion, 20, 4));
    suitOut.Item(255, Record(Items::kPotion, 20, 4));
    // Place 5 takes the fitted item and the others a plain ring. The serial is 30 plus the place,
    // so it runs from 30 to 47 without repeats and an item saved under the wrong place is noticed.
    const auto wornRecord = [&fitted](std::uint8_t place) {
        ItemRecord record = place == 5 ? fitted : Record(Items::kRing, 0);
        record.dwSerialNumber = 30u + place;
        return record;
    };
    for (std::size_t i = std::size(worn); i-- > 0;)
        suitIn.Item(worn[i], wornRecord(worn[i]));
    for (const std::uint8_t place : worn)
        suitOut.Item(place, wornRecord(place));
    ASSERT_TRUE(Load(&Framework::IParser::LoadSuit, suitIn.Part()));
    EXPECT_EQ(Save(&Framework::IParser::SaveSuit, pc), suitOut.Part());

    // The skills have to be in the tree first, or the slots loaded below would have nothing to
    // point at.
    ASSERT_TRUE(Load(&Framework::IParser::LoadSkill, RecordPart().U8(2).U16Little(7).U8(2).U16Little(0x123).U8(5).Part()));
    RecordPart slotsIn;
    RecordPart slotsOut;
    // All 18 places are filled, so the save must also write the last one. Places divisible by
    // three hold skill 7 and the rest 0x123, which puts the same skill in many slots at once.
    slotsIn.U8(18);
    slotsOut.U8(18);
    const auto slotSkill = [](std::uint8_t place) { return static_cast<std::uint16_t>(place % 3 == 0 ? 7 : 0x123); };
    for (std::uint8_t place = 18; place-- > 0;)
        slotsIn.U8(place).U16Little(slotSkill(place));
    for (std::uint8_t place = 0; place < 18; ++place)
        slotsOut.U8(place).U16Little(slotSkill(place));
    ASSERT_TRUE(Load(&Framework::IParser::LoadSkillSlot, slotsIn.Part()));
    EXPECT_EQ(Save(&Framework::IParser::SaveSkillSlot, pc), slotsOut.Part());

    // Falling indexes leave the diary's tree a chain 300 deep; rising ones then hang below it.
    RecordPart falling;
    falling.U16(300);
    for (std::uint16_t quest = 1300; quest > 1000; --quest)
        falling.U16(quest);
    RecordPart rising;
    rising.U16(150);
    for (std::uint16_t quest = 1; quest <= 150; ++quest)
        rising.U16(quest);
    // Two loads add to the same diary: 300 indexes from 1300 down to 1001, then 150 from 1 to 150.
    // The order of the loads matters, since the first one shapes the tree that the second one
    // extends.
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDone, falling.Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDone, rising.Part()));
    RecordPart done;
    // 300 + 150 finished quests. The part is 2 + 2 + 450 * 2 = 904 bytes, well within the 4096
    // that Save provides.
    done.U16(450);
    for (std::uint16_t quest = 1; quest <= 150; ++quest)
        done.U16(quest);
    for (std::uint16_t quest = 1001; quest <= 1300; ++quest)
        done.U16(quest);
    EXPECT_EQ(Save(&Framework::IParser::SaveQuestDone, pc), done.Part());
}

TEST_F(ParserTest, SavesIntoShortBlocksAnswerZeroAndTheBagAndStorageWriteNothing)
{
    ASSERT_TRUE(Load(&Framework::IParser::LoadQuestDone, RecordPart().U16(1).U16(30).Part()));
    ASSERT_TRUE(Load(&Framework::IParser::LoadSuit, RecordPart().Item(8, Record(Items::kHelmet, 2)).Part()));
    // Five bytes hold TotalSize and the count, 4 in all, and leave one byte for an index that
    // needs two. The save then answers 0 for the whole part, not the length it had reached.
    EXPECT_TRUE(Save(&Framework::IParser::SaveQuestDone, pc, 5).empty());
    EXPECT_TRUE(Said("OnSendQuestDone : pWriter->WRITE( wIndex ) FAIL\n"));
    EXPECT_TRUE(Save(&Framework::IParser::SaveSuit, pc, 6).empty());
    EXPECT_TRUE(Said("OnSendSuit : Convert return size is 0\n"));
    // No skill has been loaded, but the count is written even for an empty tree, and two bytes
    // have room for TotalSize alone.
    EXPECT_TRUE(Save(&Framework::IParser::SaveSkill, pc, 2).empty());
    EXPECT_TRUE(Said("OnSendSkill : pWriter->WRITE( count ) is FAIL\n"));
    // Ten bytes take TotalSize, ADV and PEERAGE, 2 + 4 + 4, so EXP is the first value without
    // room.
    Bytes small(10);
    const Framework::SectionBlock block = Block(small);
    InfoRecord record;
    EXPECT_EQ(parser.SaveInfo(&block, record), 0u);
    EXPECT_TRUE(Said("OnSendInfo : pWriter->WRITE( EXP ) is FAIL\n"));

    // With a ring in the bag, the empty result below cannot be put down to an empty bag.
    Of<IItem::IBag>().PutItem({0, 0, 0}, Make(Items::kRing));
    EXPECT_TRUE(Save(&Framework::IParser::SaveBag, pc).empty());
    EXPECT_TRUE(Save(&Framework::IParser::SaveStorage, pc).empty());
}

// Each load is tried twice: with a block that has no data, and with a good block but a creature
// that has none of the articles. An NPC serves for the second.
TEST_F(ParserTest, AMissingReaderOrArticleIsNamed)
{
    Framework::Creature::NPC::Factory npcs;
    Framework::Creature::INPC* npc = npcs.Create(1, nullptr);
    const Bytes empty = RecordPart().Part();
    // A count of zero gives the counted loads no entry to fail on, so the article is the only
    // thing they can complain about.
    const Bytes counted = RecordPart().U16(0).Part();
    // The text is spelled as it is logged; the store's line about the reader has no space before
    // its colon, unlike the others.
    const struct {
        LoadOp load;
        const char* noReader;
        const char* noArticle;
    } cases[] = {
        {&Framework::IParser::LoadSuit, "LoadSuit : pReader is NULL\n", "LoadSuit : pSuit is NULL\n"},
        {&Framework::IParser::LoadBag, "LoadBag : pReader is NULL\n", "LoadBag : pBag is NULL\n"},
        {&Framework::IParser::LoadStore, "LoadStore: pReader is NULL\n", "LoadStore : pStore is NULL\n"},
        {&Framework::IParser::LoadStorage, "LoadStorage : pReader is NULL\n", "LoadStorage : pStorage is NULL\n"},
        {&Framework::IParser::LoadSkill, "LoadSkill : pReader is NULL\n", "LoadSkill : pManager is NULL\n"},
        {&Framework::IParser::LoadSkillSlot, "LoadSkillSlot : pReader is NULL\n", "LoadSkillSlot : pManager is NULL\n"},
        {&Framework::IParser::LoadQuestDoing, "LoadQuestDoing : pReader is NULL\n",
         "LoadQuestDoing : pManager is NULL\n"},
        {&Framework::IParser::LoadQuestDone, "LoadQuestDone : pReader is NULL\n", "LoadQuestDone : pManager is NULL\n"},
    };
    for (const auto& c : cases) {
        debugOutput.clear();
        // Passed to the parser directly, because Load would always build its block over a vector.
        const Framework::SectionBlock none{};
        EXPECT_FALSE((parser.*c.load)(&none, pc));
        EXPECT_TRUE(Said(c.noReader)) << c.noReader;
        EXPECT_FALSE(Load(c.load, counted, npc));
        EXPECT_TRUE(Said(c.noArticle)) << c.noArticle;
    }
    // The same kind of load succeeds for pc, which does have a bag, even when the part holds no
    // entries.
    EXPECT_TRUE(Load(&Framework::IParser::LoadBag, empty));
    // The factory is local to this test, so the NPC has to go back before the factory is destroyed
    // at the end of the scope.
    npcs.Release(1, npc);
}

} // namespace
