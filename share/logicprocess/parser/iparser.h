#pragma once
// The character record: the player character as the server keeps it, sent in nine parts when the
// character enters the game. Each part is one big-endian block that begins with its u16 TotalSize
// (its whole length, TotalSize included):
//
//   Info        u32 ADV, PEERAGE, EXP, MONEY, STORE MONEY, STORAGE MONEY, HP, MP; u16 STR_DEF,
//               DEX_DEF, CON_DEF, SPR_DEF, POS_X, POS_Y, RETURNPOS_X, RETURNPOS_Y, MAPINDEX,
//               RETURN_MAPINDEX, STATPOINT, SKILLPOINT, LEVEL; byte PCCLASS, DIRECTION,
//               RETURN_DIRECTION, SKILL_CLEAR_COUNT (64 bytes)
//   Suit, Bag, Storage   entries {byte size, byte place, item} up to TotalSize
//   Store       entries {byte size, byte place, u32 price, item} up to TotalSize
//   Skill       byte count; count × {u16 index (little-endian), byte level}
//   SkillSlot   byte count; count × {byte place (bar × 6 + slot), u16 index (little-endian)}
//   QuestDoing  u16 count; count × {u16 quest, byte counter 0 to 3 (counter 0 + 128 when the
//               quest's state is 1), u32 time}
//   QuestDone   u16 count; count × u16 quest
//
// An entry's size counts the entry whole; its item is in the item record's wire form (Parser::
// IConverter). A Suit place is an equipment place, or 255 for the cursor; a Bag and Store place
// packs page × 50 + y × 10 + x, a Storage place page × 100 + y × 10 + x.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/section/isection.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/icreature.h"

namespace Framework {

// Reads the parts into a creature's Info record and articles and writes them back.
//
// The TotalSize of the Info part and of the counted parts is read and not used: their fields are
// read up to the block's end. The item parts (Suit, Bag, Store, Storage) run their entries to the
// TotalSize, which must cover itself inside the block; an entry whose item record does not fit
// it, an empty one among them, is skipped with a debug line, and one whose item cannot be opened
// or placed goes back to the item pool (named on the console), the load going on with the next
// entry. An entry whose header is cut short, does not cover itself or runs past the TotalSize
// ends the load with failure, since the next entry cannot be found; the items placed before it
// stay. The other parts are checked whole before anything changes: a count of entries must fit in
// the bytes left; a finished quest may be neither 0 nor given twice nor finished already; a part
// that fails is refused with a debug line naming the read that failed, and the creature stays as
// it was. Then the entries are applied: a skill that cannot be made and a quest index that a
// quest refuses are skipped, with a debug line where the rules name one, and the load goes on.
//
// A save writes the part from the creature and answers the bytes written (the TotalSize), or 0
// when the block is too short or an article is missing (with a debug line).
class IParser : public Framework::Common::Single<IParser> {
public:
    virtual ~IParser() = default;
    // Reads the Info part into the record; the three values the part does not carry become 0.
    virtual bool LoadInfo(const Framework::SectionBlock* block, Framework::Creature::InfoRecord& record) = 0;
    // Writes the Info part; 64.
    virtual std::uint32_t SaveInfo(const Framework::SectionBlock* block, const Framework::Creature::InfoRecord& record) = 0;
    // Puts the items into the equipment places and onto the cursor.
    virtual bool LoadSuit(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // The cursor's item first, then the equipment places 0 to 17.
    virtual std::uint32_t SaveSuit(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Lays the items into the bag.
    virtual bool LoadBag(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Writes nothing: 0.
    virtual std::uint32_t SaveBag(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Lays the items into the personal store, each with its price.
    virtual bool LoadStore(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // The store's items in place order with their prices.
    virtual std::uint32_t SaveStore(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Lays the items into the storage, then sets the storage's money to the player character's
    // STORAGE MONEY.
    virtual bool LoadStorage(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Writes nothing: 0.
    virtual std::uint32_t SaveStorage(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Adds the skills (word index × 16 + level mod 16) to the skill tree.
    virtual bool LoadSkill(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // The tree's skills in index order.
    virtual std::uint32_t SaveSkill(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Points the quick slots at the tree's skills; a place of 18 or more is skipped.
    virtual bool LoadSkillSlot(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // The occupied quick-slot places, bar by bar.
    virtual std::uint32_t SaveSkillSlot(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Starts the quests into the quest book.
    virtual bool LoadQuestDoing(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // The book's quests in index order.
    virtual std::uint32_t SaveQuestDoing(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // Adds the quests to the quest diary.
    virtual bool LoadQuestDone(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
    // The diary's quests in index order.
    virtual std::uint32_t SaveQuestDone(const Framework::SectionBlock* block, Framework::ICreature* creature) = 0;
};

} // namespace Framework
