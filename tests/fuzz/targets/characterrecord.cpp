// The character record's parts, each read by its load into a fresh player character that has the
// standard item sheet's rows and, for the skill parts, two learned skills. The first byte of the
// input picks the part (its value modulo nine, in the parser's order); the rest is the part. The
// checking pass alone must agree with the load; a part that loads and has a saver is saved,
// loaded into a second character and saved again, which must give the same bytes.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/section/section.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/set/flyweight/container.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/flyweight/container.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"
#include "tests/support/item_sheets.h"
#include "tools/demo/record_part.h"

namespace Fuzz::CharacterRecord {

namespace {

using Demo::RecordPart;
using Framework::Parser::Part;
using Framework::Article::ISkill;
using Bytes = std::vector<std::uint8_t>;
using LoadOp = bool (Framework::IParser::*)(const Framework::SectionBlock*, Framework::ICreature*);
using SaveOp = std::uint32_t (Framework::IParser::*)(const Framework::SectionBlock*, Framework::ICreature*);

// Both indexes get a row in the table, are learned by each character of a world with skills, and
// are named again by the skill slot seed. 0x123 is 291, so it only survives where an index keeps
// more than its low byte.
constexpr std::uint16_t kSkills[] = {7, 0x123};

// The skill table with the two skills and the skill pools, which are large: made only for the
// parts that read skills.
struct Skills {
    Skills()
    {
        for (std::uint16_t index : kSkills) {
            ISkill::IFlyweight::Stock stock;
            stock.wIndex = index;
            stock.vLevels.SetSize(6);
            rows.Insert(stock);
        }
    }

    Framework::Article::Skill::Flyweight::Container rows;
    Framework::Article::Skill::Memento::Factory mementos;
    Framework::Article::Skill::State::Factory states;
    Framework::Article::Skill::CreateFacade::Provider createFacade;
};

// Everything a player character and the parser need, made for one input.
struct World {
    // The members are all built before this body runs, so the sheet is read once the containers
    // and the loaders stand. The reader is a local, used for this one load.
    explicit World(bool withSkills)
    {
        BytesReader reader{ItemSheets::ItemText()};
        loaders.Load(Framework::Loader::Article::IFacade::Index::Item, &reader);
        if (withSkills)
            skills.emplace();
    }

    // A character from the pool, with the two skills learned when there are skills.
    Framework::Creature::IPC* Character()
    {
        // The first argument is the same 1 that GiveBack passes to Release; the two have to stay
        // matched.
        Framework::Creature::IPC* pc = pcs.Create(1, nullptr);
        if (skills) {
            auto* learned = pc->GetArticleOf<ISkill::IManager>();
            for (std::uint16_t index : kSkills)
                learned->GetTree()->Add(skills->createFacade.Create(ISkill::Word(index, 1)));
        }
        return pc;
    }

    // Ends the use of a character from Character(). Reset comes first, while the pointer is still
    // ours and the pools and tables it was filled from are alive; after Release the pointer must
    // not be used.
    void GiveBack(Framework::Creature::IPC* pc)
    {
        pc->Reset();
        pcs.Release(1, pc);
    }

    // Declaration order matters here: members are built from the top down and destroyed from the
    // bottom up, so the tables come before the pools and the parser and outlive them. A new member
    // belongs after whatever it uses.
    Framework::Article::Item::Flyweight::Container items;
    Framework::Article::Item::Option::Flyweight::Container options;
    Framework::Article::Item::Set::Flyweight::Container sets;
    Framework::Article::Item::Socket::Flyweight::Container sockets;
    Framework::Article::Item::Shop::Flyweight::Container shops;
    Framework::Article::Item::Shop::Set::Flyweight::Container shopSets;
    Framework::Loader::Article::Facade::Provider loaders;
    // Filled in the constructor's body, thus after every other member is built, but destroyed at
    // this place in the order: after the creature pool, the articles and the parser below.
    std::optional<Skills> skills;
    Framework::Article::Item::Factory itemPool;
    Framework::Article::Money::Factory moneyPool;
    Framework::Article::Item::Facade::Provider rules;
    Framework::Support::Config::Provider config;
    Framework::Article::Quest::Factory quests;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory pcs;
    Framework::Section::Provider sections;
    Framework::Parser::Converter::Provider converter;
    Framework::Parser::Provider parser;
};

struct PartOps {
    Part part;
    LoadOp load;
    SaveOp save;  // null where the saver writes nothing
};

// The row number is the part byte of the input, so 14 picks row 14 % 9 = 5, Skill. MakeSeeds
// writes rows 0, 2 and 4 as plain numbers, so moving a row means changing them too. Info has no
// operations here because it is read into a record, not a creature; Run hands it to RunInfo before
// it would call a null load.
const PartOps kParts[] = {
    {Part::Info, nullptr, nullptr},
    {Part::Suit, &Framework::IParser::LoadSuit, &Framework::IParser::SaveSuit},
    {Part::Bag, &Framework::IParser::LoadBag, nullptr},
    {Part::Store, &Framework::IParser::LoadStore, &Framework::IParser::SaveStore},
    {Part::Storage, &Framework::IParser::LoadStorage, nullptr},
    {Part::Skill, &Framework::IParser::LoadSkill, &Framework::IParser::SaveSkill},
    {Part::SkillSlot, &Framework::IParser::LoadSkillSlot, &Framework::IParser::SaveSkillSlot},
    {Part::QuestDoing, &Framework::IParser::LoadQuestDoing, &Framework::IParser::SaveQuestDoing},
    {Part::QuestDone, &Framework::IParser::LoadQuestDone, &Framework::IParser::SaveQuestDone},
};

// The block only points into the vector, which must outlive it and not be resized while the block
// is in use. The vector has to be writable, since savers write through the same kind of block.
Framework::SectionBlock BlockOf(Bytes& bytes) { return {static_cast<std::uint32_t>(bytes.size()), bytes.data()}; }

// Gives the saver a block of 70000 bytes to write in and cuts the vector to the count it returns.
// A saver that returns 0 therefore yields an empty vector, which Run takes as a failed save.
Bytes Saved(World& world, SaveOp save, Framework::ICreature* creature)
{
    Bytes bytes(70000);
    const Framework::SectionBlock block = BlockOf(bytes);
    bytes.resize((world.parser.*save)(&block, creature));
    return bytes;
}

bool RunInfo(World& world, Bytes& bytes)
{
    // Seen by the checking pass alone first, which must agree.
    const bool checked = [&bytes] {
        const Framework::SectionBlock block = BlockOf(bytes);
        return Framework::Parser::CheckPart(Part::Info, &block, nullptr);
    }();
    const Framework::SectionBlock block = BlockOf(bytes);
    Framework::Creature::InfoRecord record;
    const bool loaded = world.parser.LoadInfo(&block, record);
    if (checked != loaded)
        Fail("the checking pass and the load disagree");
    if (!loaded)
        return false;
    Bytes saved(Framework::Parser::kInfoSize);
    const Framework::SectionBlock savedBlock = BlockOf(saved);
    Framework::Creature::InfoRecord again;
    // The order of the terms is the test: save the record, load that into a second record, save
    // the second over the same bytes, then compare with the input. A failure stops the chain
    // early. The first two bytes are left out of the comparison, and the input must be at least as
    // long as the saved part.
    if (world.parser.SaveInfo(&savedBlock, record) != saved.size() || !world.parser.LoadInfo(&savedBlock, again) ||
        world.parser.SaveInfo(&savedBlock, again) != saved.size() ||
        !std::equal(saved.begin() + 2, saved.end(), bytes.begin() + 2))
        Fail("an Info part does not save as it was read");
    return true;
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xFF is 255, and 255 % 9 =
    // 3 picks Store.
    const PartOps& ops = kParts[static_cast<std::uint8_t>(input[0]) % std::size(kParts)];
    // A copy, because the block needs writable bytes and the input is a read-only view.
    Bytes bytes(input.begin() + 1, input.end());
    World world(ops.part == Part::Skill || ops.part == Part::SkillSlot);
    if (ops.part == Part::Info)
        return RunInfo(world, bytes);
    Framework::Creature::IPC* pc = world.Character();
    const Framework::SectionBlock block = BlockOf(bytes);
    // The check has to run before the load, while the character is still as Character() made it;
    // afterwards it would be judged against one that already holds the part.
    const bool checked = Framework::Parser::CheckPart(ops.part, &block, pc);
    const bool loaded = (world.parser.*ops.load)(&block, pc);
    if (checked != loaded)
        Fail("the checking pass and the load disagree");
    if (loaded && ops.save != nullptr) {
        Bytes saved = Saved(world, ops.save, pc);
        if (saved.empty())
            Fail("a part that loaded does not save");
        Framework::Creature::IPC* other = world.Character();
        const Framework::SectionBlock savedBlock = BlockOf(saved);
        // The second save is compared with the first, not with the input, so a part may be
        // accepted in a form the saver would not write. The character is a new one, so nothing
        // left from the first load can hide a loss.
        if (!(world.parser.*ops.load)(&savedBlock, other) || Saved(world, ops.save, other) != saved)
            Fail("a saved part does not load and save as it was");
        world.GiveBack(other);
    }
    // Reached after a refused load too, so whatever the load had already put into the character is
    // cleared as well.
    world.GiveBack(pc);
    return loaded;
}

Seeds MakeSeeds()
{
    using Framework::Article::ItemRecord;
    // An item with its optional fields in use: two sockets with a stone set in the first, and one
    // option. It goes into the suit and the storage.
    ItemRecord sword = RecordPart::ItemOf(Items::kSword, 3, 0);
    sword.SockCount = 2;
    sword.wSocket[0] = Items::kStone;
    sword.byOptionCount = 1;
    sword.stOption[0] = {11, 60};
    const std::uint32_t price = 2500;
    World world(true);
    // One character takes all the loads below, and each saver then writes its own part of it. The
    // world needs skills because the slots name them.
    Framework::Creature::IPC* pc = world.Character();
    // The character is filled through the loads of hand-made parts; the seeds are what the savers
    // write of it, and for the bag and the storage, whose savers write nothing, the hand-made parts.
    const Bytes bag = RecordPart().Item(57, RecordPart::ItemOf(Items::kRing, 10, 0)).Item(0, RecordPart::ItemOf(Items::kPotion, 11, 7)).Part();
    const Bytes storage = RecordPart().Item(157, sword).Item(0, RecordPart::ItemOf(Items::kHelmet, 12, 0)).Part();
    // Entries are out of order on purpose of coverage: suit places 255, 8, 4 and finished quests
    // 30, 10, 20. The slot part reads as a count of 2, then slot 7 with skill 0x123 and slot 17
    // with skill 7. There is no Skill entry, as Character() has already learned both skills.
    const std::vector<std::pair<LoadOp, Bytes>> fill = {
        {&Framework::IParser::LoadSuit,
         RecordPart().Item(255, RecordPart::ItemOf(Items::kPotion, 1, 5)).Item(8, RecordPart::ItemOf(Items::kHelmet, 2, 0)).Item(4, sword).Part()},
        {&Framework::IParser::LoadStore,
         RecordPart().Item(0, RecordPart::ItemOf(Items::kRing, 4, 0), &price).Item(49, RecordPart::ItemOf(Items::kArrows, 5, 90), &price).Part()},
        {&Framework::IParser::LoadSkillSlot, RecordPart().U8(2).U8(7).U16Little(0x123).U8(17).U16Little(7).Part()},
        {&Framework::IParser::LoadQuestDoing,
         RecordPart().U16(2).U16(3).U8(129).U8(4).U8(5).U8(6).U32(0).U16(2).U8(7).U8(0).U8(0).U8(0).U32(0).Part()},
        {&Framework::IParser::LoadQuestDone, RecordPart().U16(3).U16(30).U16(10).U16(20).Part()},
    };
    // Each pair is copied, since the list is const and BlockOf needs writable bytes.
    for (auto [load, bytes] : fill) {
        const Framework::SectionBlock block = BlockOf(bytes);
        (world.parser.*load)(&block, pc);
    }
    Seeds seeds;
    // Puts the row number in front as the part byte; rows are below nine, so the modulo in Run
    // gives the same row back.
    const auto seed = [&seeds](std::size_t part, const Bytes& bytes) {
        seeds.push_back(static_cast<char>(part) + std::string(bytes.begin(), bytes.end()));
    };
    Framework::Creature::InfoRecord info;
    info.EXP = 5000;
    info.LEVEL = 12;
    info.HP = 300;
    info.PCCLASS = 1;
    Bytes infoBytes(Framework::Parser::kInfoSize);
    const Framework::SectionBlock infoBlock = BlockOf(infoBytes);
    world.parser.SaveInfo(&infoBlock, info);
    seed(0, infoBytes);
    // Starts at 1 because Info was seeded from a record above, and passes over the rows without a
    // saver, which get their hand-made parts below.
    for (std::size_t part = 1; part < std::size(kParts); ++part) {
        if (kParts[part].save != nullptr)
            seed(part, Saved(world, kParts[part].save, pc));
    }
    seed(2, bag);
    seed(4, storage);
    world.GiveBack(pc);
    return seeds;
}

} // namespace Fuzz::CharacterRecord
