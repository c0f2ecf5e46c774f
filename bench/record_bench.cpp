// Speed of the character record over a full record: Info, a full suit and the cursor, two bag
// pieces and four storage pieces filling their grids, a store of 50, 100 skills, 18 quick slots, 20
// quests in progress and 400 finished. The checking pass of every part's load plus every save
// that writes, against a memcpy of the same bytes (those checked and those written); beside it the
// full load into a player character (opened from its Info part, then every part applied) against
// the same memcpy.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/compare.h"
#include "framework/section/section.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "tools/demo/record_part.h"

namespace {

namespace Article = Framework::Article;
using Framework::Parser::Part;
using Demo::RecordPart;
using Bytes = RecordPart::Bytes;

constexpr std::uint16_t kGem = 1;   // 1 x 1, stacks to 100
constexpr std::uint16_t kRing = 2;  // 1 x 1
// Sizes both the skill rows put into m_SkillRows and the skill part of the record. Build writes it
// as a one-byte count, so it has to stay at 255 or below.
constexpr std::uint16_t kSkills = 100;

// Everything the parser and a player character need, and the record's parts.
class Record {
public:
    // The rows go in before Build and before the character is created, and Build relies on their
    // numbers: it uses items 1 and 2, class 1, level 20 and skills 1 to 100, each of which has a
    // row here.
    Record()
    {
        Article::Item::Stock gem;
        gem.wIndex = kGem;
        gem.stStock.byWidth = 1;
        gem.stStock.byHeight = 1;
        gem.stStock.byMaxStackCount = 100;
        gem.stStock.bStack = 1;
        m_Items.Insert(gem);
        // Copying the gem keeps its 1 x 1 size. Clearing the two stack fields is what makes the
        // ring fill one cell per item.
        Article::Item::Stock ring = gem;
        ring.wIndex = kRing;
        ring.stStock.byMaxStackCount = 0;
        ring.stStock.bStack = 0;
        m_Items.Insert(ring);
        Article::Class::ClassRecord row;
        row.byClass = 1;
        row.nHP = 100;
        m_Classes.Insert(row);
        for (std::uint8_t level = 1; level < 150; ++level)
            m_Levels.Insert({level, 1000, {}});
        auto skill = std::make_unique<Article::ISkill::IFlyweight::Stock>();
        // Four entries are indexes 0 to 3, and 3 is the value Build writes beside every skill
        // index.
        skill->vLevels.SetSize(4);
        for (std::uint16_t index = 1; index <= kSkills; ++index) {
            skill->wIndex = index;
            m_SkillRows.Insert(*skill);
        }
        Build();
        m_pPC = m_PCs.Create(1, nullptr);
    }
    ~Record()
    {
        // This body runs before any member is destroyed, so the tables, pools and m_PCs still
        // exist while the character is emptied and handed back under the same 1 it was created
        // with.
        m_pPC->Reset();
        m_PCs.Release(1, m_pPC);
    }

    // Every part in the order the character loads them, with the part kind and the load.
    struct Piece {
        Part part;
        // Null for the Info part, which goes in through LoadInfoStream; LoadAll skips such a
        // piece.
        bool (Framework::Creature::IPC::*load)(const Framework::SectionBlock*);
        Bytes bytes;
    };
    // m_Info points into the bytes of the first piece, so a caller must not add, remove or resize
    // pieces if LoadAll is to be called afterwards.
    std::vector<Piece>& Pieces() { return m_Pieces; }
    Framework::Creature::IPC& PC() { return *m_pPC; }
    Framework::IParser& Parser() { return m_Parser; }

    // Empties the character and loads every part; whether all loaded.
    bool LoadAll()
    {
        // Starting from an empty character lets the benchmark call this again and again with the
        // same work each time.
        m_pPC->Reset();
        // Info comes first because it opens the character; the parts after it are applied to what
        // it set up.
        bool all = m_pPC->LoadInfoStream(&m_Info);
        for (Piece& piece : m_Pieces) {
            if (piece.load == nullptr)
                continue;
            const Framework::SectionBlock block{static_cast<std::uint32_t>(piece.bytes.size()), piece.bytes.data()};
            // The load stands left of && so that it runs even after an earlier part has failed.
            // The other way round, one failure would skip the rest and shorten the timed work.
            all = (m_pPC->*piece.load)(&block) && all;
        }
        return all;
    }

private:
    // A stack of 0 means an item that does not stack: Item(kRing, 2, 0) gives bStackable 0 and
    // count 0, Item(kGem, 1, 30) gives 1 and 30. Two sockets are declared, and only the first is
    // set here, to a gem.
    static Article::ItemRecord Item(std::uint16_t index, std::uint32_t serial, std::uint8_t stack)
    {
        Article::ItemRecord record;
        record.wIndex = index;
        record.dwSerialNumber = serial;
        record.bStackable = stack != 0 ? 1 : 0;
        record.byStackCount = stack;
        record.SockCount = 2;
        record.wSocket[0] = kGem;
        record.byOptionCount = 2;
        record.stOption[0] = {11, 60};
        record.stOption[1] = {12, 30};
        return record;
    }

    void Add(Part part, bool (Framework::Creature::IPC::*load)(const Framework::SectionBlock*), Bytes bytes)
    {
        m_Pieces.push_back({part, load, std::move(bytes)});
    }

    void Build()
    {
        using IPC = Framework::Creature::IPC;
        // Runs on through all parts, so no two items share a serial: 1 to 19 in the suit part, 20
        // to 119 in the bag, 120 to 319 in the storage and 320 to 369 in the store.
        std::uint32_t serial = 1;
        Framework::Creature::InfoRecord info;
        info.HP = 150;
        info.LEVEL = 20;
        info.PCCLASS = 1;
        info.STORAGE_MONEY = 5000;
        Bytes infoBytes(Framework::Parser::kInfoSize);
        const Framework::SectionBlock infoBlock{Framework::Parser::kInfoSize, infoBytes.data()};
        // The parser's own save writes the Info bytes into infoBytes through the block, so the
        // buffer must already have its full size. The other parts are put together by hand with
        // RecordPart.
        m_Parser.SaveInfo(&infoBlock, info);
        Add(Part::Info, nullptr, infoBytes);

        RecordPart suit;
        // Place 255 is the cursor, holding 30 gems; the rings take places 0 to 17.
        suit.Item(255, Item(kGem, serial++, 30));
        for (std::uint8_t place = 0; place < 18; ++place)
            suit.Item(place, Item(kRing, serial++, 0));
        Add(Part::Suit, &IPC::LoadSuit, suit.Part());
        for (std::uint8_t page = 0; page < 2; ++page) {
            RecordPart bag;
            // Cells are numbered across both pieces: page 0 fills 0 to 49, page 1 fills 50 to 99.
            for (std::uint8_t cell = 0; cell < 50; ++cell)
                bag.Item(static_cast<std::uint8_t>(page * 50 + cell), Item(kGem, serial++, 10));
            Add(Part::Bag, &IPC::LoadBag, bag.Part());
        }
        for (std::uint8_t half = 0; half < 4; ++half) {
            RecordPart storage;
            // half / 2 picks the hundred and half % 2 the fifty within it. For half 3 and cell 49
            // that is 100 + 50 + 49 = 199, the highest place, which still fits in a byte.
            for (std::uint8_t cell = 0; cell < 50; ++cell)
                storage.Item(static_cast<std::uint8_t>(half / 2 * 100 + half % 2 * 50 + cell), Item(kRing, serial++, 0));
            Add(Part::Storage, &IPC::LoadStorage, storage.Part());
        }
        RecordPart store;
        const std::uint32_t price = 12345;
        for (std::uint8_t cell = 0; cell < 50; ++cell)
            store.Item(cell, Item(kGem, serial++, 5), &price);
        Add(Part::Store, &IPC::LoadStore, store.Part());
        RecordPart skills;
        skills.U8(kSkills);
        for (std::uint16_t index = 1; index <= kSkills; ++index)
            skills.U16Little(index).U8(3);
        Add(Part::Skill, &IPC::LoadSkill, skills.Part());
        RecordPart slots;
        slots.U8(18);
        // Place 0 gets 1 and place 17 gets 18, all among the skill indexes of the part loaded just
        // before.
        for (std::uint8_t place = 0; place < 18; ++place)
            slots.U8(place).U16Little(static_cast<std::uint16_t>(place + 1));
        Add(Part::SkillSlot, &IPC::LoadSkillSlot, slots.Part());
        RecordPart doing;
        // The quest parts use U16 where the skill parts use U16Little; the two are not
        // interchangeable. Each quest entry here is 2 + 4 + 4 = 10 bytes.
        doing.U16(20);
        for (std::uint16_t quest = 1; quest <= 20; ++quest)
            doing.U16(quest).U8(129).U8(2).U8(3).U8(4).U32(0);
        Add(Part::QuestDoing, &IPC::LoadQuestDoing, doing.Part());
        RecordPart done;
        done.U16(400);
        // 1001 to 1400 makes the 400 announced in the count, and none of them is among quests 1 to
        // 20 in progress.
        for (std::uint16_t quest = 1001; quest <= 1400; ++quest)
            done.U16(quest);
        Add(Part::QuestDone, &IPC::LoadQuestDone, done.Part());
        // Taken after the last Add, because a growing vector may move its pieces. The block only
        // borrows the bytes.
        m_Info = {static_cast<std::uint32_t>(m_Pieces[0].bytes.size()), m_Pieces[0].bytes.data()};
    }

    // Members are destroyed in reverse order, so the parser and the character factory go before
    // the pools and rows declared above them. Keep that order when adding one.
    Article::Item::Flyweight::Container m_Items;
    Article::Class::Flyweight::Container m_Classes;
    Article::Level::Flyweight::Container m_Levels;
    Article::Skill::Flyweight::Container m_SkillRows;
    Article::Skill::Memento::Factory m_Mementos;
    Article::Skill::State::Factory m_SkillStates;
    Article::Skill::CreateFacade::Provider m_SkillFacade;
    Article::Action::State::Container m_ActionStates;
    Article::Item::Factory m_ItemPool;
    Article::Money::Factory m_MoneyPool;
    Article::Item::Facade::Provider m_Rules;
    Framework::Support::Config::Provider m_Config;
    Article::Quest::Factory m_Quests;
    Article::Factory::Provider m_Articles;
    Framework::Creature::PC::Factory m_PCs;
    Framework::Section::Provider m_Sections;
    Framework::Parser::Converter::Provider m_Converter;
    Framework::Parser::Provider m_Parser;
    std::vector<Piece> m_Pieces;
    Framework::SectionBlock m_Info{};
    Framework::Creature::IPC* m_pPC = nullptr;
};

using SaveOp = std::uint32_t (Framework::IParser::*)(const Framework::SectionBlock*, Framework::ICreature*);
// SaveInfo is called separately because it takes an InfoRecord instead of a creature and so does
// not fit SaveOp.
constexpr SaveOp kSaves[] = {&Framework::IParser::SaveSuit,      &Framework::IParser::SaveStore,
                             &Framework::IParser::SaveSkill,     &Framework::IParser::SaveSkillSlot,
                             &Framework::IParser::SaveQuestDoing, &Framework::IParser::SaveQuestDone};

// The character has to be loaded first, since the saves write out what it holds. The checks read
// the pieces directly and leave it alone.
void BM_CharacterRecordChecksAndSavesAgainstMemcpy(benchmark::State& state)
{
    Record record;
    if (!record.LoadAll()) {
        state.SkipWithError("the record does not load");
        return;
    }
    Framework::Creature::IPC& pc = record.PC();
    // Every save writes from the start of this one buffer, so it must hold the largest single
    // save, not their sum.
    Bytes out(4096);
    const Framework::SectionBlock outBlock{static_cast<std::uint32_t>(out.size()), out.data()};
    // The bytes the checks read and the saves write, laid end to end, and where the copy goes.
    Bytes same;
    for (const Record::Piece& piece : record.Pieces())
        same.insert(same.end(), piece.bytes.begin(), piece.bytes.end());
    // Each save runs once untimed, only for the length it returns. The bytes added are filler, as
    // the copy depends on their number and not their content.
    for (SaveOp save : kSaves)
        same.resize(same.size() + (record.Parser().*save)(&outBlock, &pc));
    same.resize(same.size() + record.Parser().SaveInfo(&outBlock, pc.GetInfo()->stRecord));
    Bytes copy(same.size());
    CompareSides(
        state, 10, "record",
        [&] {
            bool all = true;
            for (Record::Piece& piece : record.Pieces()) {
                const Framework::SectionBlock block{static_cast<std::uint32_t>(piece.bytes.size()), piece.bytes.data()};
                // CheckPart stands left of && so that every part is checked in every run.
                all = Framework::Parser::CheckPart(piece.part, &block, nullptr) && all;
            }
            std::uint32_t written = record.Parser().SaveInfo(&outBlock, pc.GetInfo()->stRecord);
            for (SaveOp save : kSaves)
                written += (record.Parser().*save)(&outBlock, &pc);
            benchmark::DoNotOptimize(all);
            benchmark::DoNotOptimize(written);
        },
        "memcpy",
        [&] {
            std::memcpy(copy.data(), same.data(), same.size());
            // Together with the clobber this makes the copied bytes count as used; otherwise the
            // compiler could drop the memcpy.
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    state.counters["bytes"] = static_cast<double>(same.size());
}
BENCHMARK(BM_CharacterRecordChecksAndSavesAgainstMemcpy);

void BM_CharacterRecordFullLoadAgainstMemcpy(benchmark::State& state)
{
    Record record;
    Bytes same;
    for (const Record::Piece& piece : record.Pieces())
        same.insert(same.end(), piece.bytes.begin(), piece.bytes.end());
    Bytes copy(same.size());
    // Gathers the result of every timed load, so a single failure in any run is reported once the
    // comparison is over.
    bool all = true;
    CompareSides(
        state, 1, "load", [&] { all = record.LoadAll() && all; }, "memcpy",
        [&] {
            std::memcpy(copy.data(), same.data(), same.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    if (!all)
        state.SkipWithError("the record does not load");
}
BENCHMARK(BM_CharacterRecordFullLoadAgainstMemcpy);

} // namespace
