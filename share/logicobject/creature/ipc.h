#pragma once
// The creature of the local player's character, its Info record, and its pool.

#include <cstdint>

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "framework/section/isection.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

// The character's values as the server keeps them: what the Info part of the character record
// carries (in this order), then three values the part does not carry.
struct InfoRecord {
    std::uint32_t ADV = 0;
    std::uint32_t PEERAGE = 0;
    std::uint32_t EXP = 0;
    std::uint32_t MONEY = 0;
    std::uint32_t STORE_MONEY = 0;
    std::uint32_t STORAGE_MONEY = 0;
    std::uint32_t HP = 0;
    std::uint32_t MP = 0;
    std::uint16_t STR_DEF = 0;
    std::uint16_t DEX_DEF = 0;
    std::uint16_t CON_DEF = 0;
    std::uint16_t SPR_DEF = 0;
    std::uint16_t POS_X = 0;
    std::uint16_t POS_Y = 0;
    std::uint16_t RETURNPOS_X = 0;
    std::uint16_t RETURNPOS_Y = 0;
    std::uint16_t MAPINDEX = 0;
    std::uint16_t RETURN_MAPINDEX = 0;
    std::uint16_t STATPOINT = 0;
    std::uint16_t SKILLPOINT = 0;
    std::uint16_t LEVEL = 0;
    std::uint8_t PCCLASS = 0;
    std::uint8_t DIRECTION = 0;
    std::uint8_t RETURN_DIRECTION = 0;
    std::uint8_t SKILL_CLEAR_COUNT = 0;
    // Not in the record part: the player-kill count, a value this program does not read, and the
    // shield.
    std::uint16_t wPKCount = 0;
    std::uint16_t wUnused = 0;
    std::uint32_t dwShield = 0;
};
static_assert(sizeof(InfoRecord) == 72);

// The Info record and the character's name that follows it.
struct Info {
    // The name's room, its terminating zero included.
    static constexpr std::uint32_t kNameSize = 25;

    InfoRecord stRecord;
    char szName[kNameSize] = {};
};

class IPC : public Framework::ICreature {
public:
    class IFactory;

    // The bits of the record parts loaded since the last Info load.
    enum Loaded : std::uint32_t {
        SUIT = 0x01,
        BAG = 0x02,       // with the second bag piece
        STORE = 0x04,
        STORAGE = 0x08,   // with the fourth storage piece
        SKILL = 0x10,
        SKILLSLOT = 0x20,
        QUESTDOING = 0x40,
        QUESTDONE = 0x80,
        ALL = 0xFF,
    };
    // How long a character waits before it may leave, in milliseconds.
    static constexpr std::uint32_t kWait = 1800000;

    // Copies the Info record and the name (a name without its terminating zero in the room becomes
    // empty), then opens the articles from the record: class, points, stats, skill points, level
    // and experience, money, the derived state, shape and style, the first action (STAND, or DEAD
    // at HP 0, at the record's position) and the chaotic value 0; a missing article stops the
    // opening with a debug line, and then the answer is false and the character not opened. When
    // opened, the stored experience raises the level as far as it covers (Perform::LevelUp for the
    // levels gained), the loaded bits and piece counts are cleared and the answer is true.
    virtual bool LoadInfoRecord(const Info& info) = 0;
    // Reads the Info part (the name stays) and opens the articles as LoadInfoRecord does; false,
    // and nothing else happens, when the part does not read.
    virtual bool LoadInfoStream(const Framework::SectionBlock* block) = 0;
    // Each reads its record part (IParser) into the articles and sets its loaded bit when it loads;
    // the bag sets its bit with the second piece loaded, the storage with the fourth. A part that
    // fails changes no bit or count.
    virtual bool LoadSuit(const Framework::SectionBlock* block) = 0;
    virtual bool LoadBag(const Framework::SectionBlock* block) = 0;
    virtual bool LoadStorage(const Framework::SectionBlock* block) = 0;
    virtual bool LoadStore(const Framework::SectionBlock* block) = 0;
    virtual bool LoadSkill(const Framework::SectionBlock* block) = 0;
    virtual bool LoadSkillSlot(const Framework::SectionBlock* block) = 0;
    virtual bool LoadQuestDoing(const Framework::SectionBlock* block) = 0;
    virtual bool LoadQuestDone(const Framework::SectionBlock* block) = 0;
    // Whether every bit of the mask is loaded.
    virtual bool IsLoaded(std::uint32_t mask) const = 0;
    // Copies the name; a text that does not fit the room with its terminating zero leaves it empty.
    virtual void SetName(const char* text) = 0;
    // The Info record (followed by the name).
    virtual const Info* GetInfo() const = 0;
    // Writes the articles' current values back into the Info record: HP and MP (truncated), the
    // stats and stat points, level and experience, skill points and reset count, the money of the
    // bag, the store and the storage, and the class, with a warning line when it changed.
    virtual void Refresh() = 0;
    virtual void SetMapIndex(std::uint16_t map) = 0;
    // The place holds the map index in its low half and the x cell in its high half. True.
    virtual bool SetLocation(std::uint32_t place, std::uint16_t y, std::uint8_t direction) = 0;
    virtual bool SetReturnLocation(std::uint32_t place, std::uint16_t y, std::uint8_t direction) = 0;
    virtual void SetWaitWaived(std::uint8_t waived) = 0;
    // Milliseconds of server time.
    virtual void SetWaitStart(std::uint32_t time) = 0;
    // Whether the wait is waived or more than kWait has passed since its start.
    virtual bool IsWaitOver(std::uint32_t now) const = 0;
    // The player-kill count: one more (wrapping in 16 bits), read, set.
    virtual void IncreasePKCount() = 0;
    virtual std::uint16_t GetPKCount() const = 0;
    virtual void SetPKCount(std::uint16_t count) = 0;

protected:
    IPC() : ICreature(CreatureKind::PC) {}
};

// The pool of these creatures.
class IPC::IFactory : public Framework::Basis::IFactory<IPC>, public Framework::Common::Single<IPC::IFactory> {};

} // namespace Framework::Creature
