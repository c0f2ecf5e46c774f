/*
 * Forwards the loads and saves of the character record to the free functions of Reader and Writer,
 * keeping no state of its own. Constructing the object registers it as the IParser instance and
 * destroying it unregisters it, so it must outlive the calls made through that instance. Loads
 * answer whether the part could be read; saves answer an unsigned number, which comes from Writer
 * except for the bag and the storage.
 */
#pragma once
// The character record parser: each operation goes to its part object.

#include "share/logicprocess/parser/iparser.h"
#include "share/logicprocess/parser/part.h"

namespace Framework::Parser {

class Provider final : public Framework::IParser {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    // The record is assigned only after every field has been read, so a failed load leaves the
    // caller's values as they were.
    bool LoadInfo(const SectionBlock* block, Creature::InfoRecord& record) override { return Reader::Info(block, record); }
    std::uint32_t SaveInfo(const SectionBlock* block, const Creature::InfoRecord& record) override
    {
        return Writer::Info(block, record);
    }
    bool LoadSuit(const SectionBlock* block, ICreature* creature) override { return Reader::Suit(block, creature); }
    std::uint32_t SaveSuit(const SectionBlock* block, ICreature* creature) override { return Writer::Suit(block, creature); }
    bool LoadBag(const SectionBlock* block, ICreature* creature) override { return Reader::Bag(block, creature); }
    // Answers 0 without looking at the block or the creature; SaveStorage does the same.
    std::uint32_t SaveBag(const SectionBlock*, ICreature*) override { return 0; }
    // The creature's kind matters here: it decides whether items that find no place are named on
    // the console.
    bool LoadStore(const SectionBlock* block, ICreature* creature) override { return Reader::Store(block, creature); }
    std::uint32_t SaveStore(const SectionBlock* block, ICreature* creature) override { return Writer::Store(block, creature); }
    bool LoadStorage(const SectionBlock* block, ICreature* creature) override { return Reader::Storage(block, creature); }
    std::uint32_t SaveStorage(const SectionBlock*, ICreature*) override { return 0; }
    bool LoadSkill(const SectionBlock* block, ICreature* creature) override { return Reader::Skill(block, creature); }
    std::uint32_t SaveSkill(const SectionBlock* block, ICreature* creature) override { return Writer::Skill(block, creature); }
    bool LoadSkillSlot(const SectionBlock* block, ICreature* creature) override
    {
        return Reader::SkillSlot(block, creature);
    }
    std::uint32_t SaveSkillSlot(const SectionBlock* block, ICreature* creature) override
    {
        return Writer::SkillSlot(block, creature);
    }
    bool LoadQuestDoing(const SectionBlock* block, ICreature* creature) override
    {
        return Reader::QuestDoing(block, creature);
    }
    std::uint32_t SaveQuestDoing(const SectionBlock* block, ICreature* creature) override
    {
        return Writer::QuestDoing(block, creature);
    }
    bool LoadQuestDone(const SectionBlock* block, ICreature* creature) override
    {
        return Reader::QuestDone(block, creature);
    }
    std::uint32_t SaveQuestDone(const SectionBlock* block, ICreature* creature) override
    {
        return Writer::QuestDone(block, creature);
    }
};

} // namespace Framework::Parser
