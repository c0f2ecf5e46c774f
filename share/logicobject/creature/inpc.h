#pragma once
// The creature of an NPC, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/creature/npc/iflyweight.h"

namespace Framework::Creature {

class INPC : public Framework::ICreature {
public:
    class IFactory;

    // What the server sends of an NPC (two 32-bit words).
    struct NPCRecord {
        std::uint16_t wIndex = 0; // the NPC index
        std::uint16_t wX = 0;
        std::uint16_t wY = 0;
        std::uint16_t wValue = 0;
    };

    // Takes the map index and the record, finds the row ("NPC Flyweight is NULL... So NPC
    // LogicObject Creation is Fail\n" and false without one), sets the action up for (NPC, index)
    // standing, and opens and builds the shop of the row's first item-shop job. False, and not
    // opened, when a step fails.
    virtual bool Open(std::uint16_t mapIndex, const NPCRecord& record) = 0;
    virtual const NPCRecord* GetRecord() const = 0;
    // The row found by Open, or null.
    virtual const NPC::IFlyweight* GetRow() const = 0;
    // Whether one of the row's jobs is an item shop.
    virtual bool HasShop() const = 0;

protected:
    INPC() : ICreature(CreatureKind::NPC) {}
};

// The pool of these creatures.
class INPC::IFactory : public Framework::Basis::IFactory<INPC>, public Framework::Common::Single<INPC::IFactory> {};

} // namespace Framework::Creature
