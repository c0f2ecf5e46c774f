#pragma once
// The creature of another player's character seen in the world, and its pool.

#include <cstdint>
#include <string>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"
#include "share/packet/actionrecord.h"

namespace Framework::Creature {

class IMiniPC : public Framework::ICreature {
public:
    class IFactory;

    // The look of a character: its shape record, its class and one more byte.
    struct Look {
        std::uint8_t byShape[32] = {};
        std::uint8_t byClass = 0;
        std::uint8_t byValue = 0;
    };
    // The player-killing values of the character: its PK points, count and value, its PK flag (1
    // while it is chaotic) and one further byte. All 0 until the character is given them.
    struct PK {
        std::int32_t nPoints = 0;
        std::uint16_t wCount = 0;
        std::uint16_t wValue = 0;
        std::uint8_t byFlag = 0;
        std::uint8_t byExtra = 0;
    };
    // What the game model keeps of another player's character.
    struct MiniPCRecord {
        char szName[25] = {};
        Look stLook;
        std::uint8_t byStyle = 0;
        std::uint32_t dwValueB = 0;
        float fPoint[3] = {}; // current HP, MP and shield
        std::uint32_t dwValueC = 0;
        std::uint8_t byAction[25] = {}; // the first bytes of the current action record
        PK stPK;
    };
    // The guild the character shows: its name (zero-terminated, at most 31 bytes), its mark icon
    // and its mark background.
    struct GuildMark {
        char szName[32] = {};
        std::uint16_t wMark = 0;
        std::uint16_t wBackground = 0;
    };
    // The sign of the character's opened personal store.
    struct StoreSign {
        char szText[32] = {};
        std::uint16_t wValue[2] = {};
    };

    // Takes the map index and copies the record (a name of 25 or more characters becomes empty),
    // sets the action up for (PC, class) and sets the record's action; true.
    virtual bool Open(std::uint16_t mapIndex, const MiniPCRecord& record) = 0;
    // The record with the current action at the time.
    virtual const MiniPCRecord* GetRecord(std::uint32_t now) = 0;
    virtual void SetStoreSign(const StoreSign& sign) = 0;
    virtual const StoreSign* GetStoreSign() const = 0;
    virtual void SetLook(const Look& look) = 0;
    virtual void SetStyleValue(std::uint8_t style) = 0;
    virtual void SetValueB(std::uint32_t value) = 0;
    virtual void SetPointValues(float hp, float mp, float shield) = 0;
    virtual void SetValueC(std::uint32_t value) = 0;
    // Takes the PK value, the PK flag and the byte after it; the PK points and count stay.
    virtual void SetPK(std::uint16_t value, std::uint8_t flag, std::uint8_t extra) = 0;
    // Takes the name as Open does: one of 25 or more characters becomes empty.
    virtual void SetName(const std::string& name) = 0;
    // Copies the guild mark; a name without a terminating zero in its room is kept empty.
    virtual void SetGuildMark(const GuildMark& mark) = 0;
    virtual const GuildMark& GetGuildMark() const = 0;

protected:
    IMiniPC() : ICreature(CreatureKind::MINIPC) {}
};

// The pool of these creatures.
class IMiniPC::IFactory : public Framework::Basis::IFactory<IMiniPC>, public Framework::Common::Single<IMiniPC::IFactory> {};

} // namespace Framework::Creature
