#pragma once
// The creature of a monster, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/creature/monster/iflyweight.h"

namespace Framework::Creature {

class IMonster : public Framework::ICreature {
public:
    class IFactory;

    // Takes the map index and the monster index, and finds the row: false without one. Then sets
    // the point and state articles' HP to the row's maximum HP (and the shield to 0), the size to
    // the low byte of the row's size, and sets the action up for (MONSTER, index); false when an
    // article is missing, each reported.
    virtual bool Open(std::uint16_t mapIndex, const std::uint16_t& index) = 0;
    virtual std::uint16_t GetIndex() const = 0;
    // The row found by Open, or null.
    virtual const Monster::IFlyweight* GetRow() const = 0;
    // The row record of the index looked up again; null when the table lacks it.
    virtual const Monster::Stock* GetStock() const = 0;

protected:
    IMonster() : ICreature(CreatureKind::MONSTER) {}
};

// The pool of these creatures.
class IMonster::IFactory : public Framework::Basis::IFactory<IMonster>, public Framework::Common::Single<IMonster::IFactory> {};

} // namespace Framework::Creature
