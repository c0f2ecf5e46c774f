#pragma once
// The creature of the local player's character, its Info record, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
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

    // The Info record (followed by the name).
    virtual const Info* GetInfo() const = 0;

protected:
    IPC() : ICreature(CreatureKind::PC) {}
};

// The pool of these creatures.
class IPC::IFactory : public Framework::Basis::IFactory<IPC>, public Framework::Common::Single<IPC::IFactory> {};

} // namespace Framework::Creature
