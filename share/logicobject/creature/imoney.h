#pragma once
// The creature of money lying on the ground, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IMoney : public Framework::ICreature {
public:
    class IFactory;

    // Takes the map index and the amount, puts a money value of the amount from the money pool
    // onto the cursor and sets the action up for (MONEY, 0); false without a value.
    virtual bool Open(std::uint16_t mapIndex, const std::uint32_t& amount) = 0;
    virtual std::uint32_t GetAmount() const = 0;

protected:
    IMoney() : ICreature(CreatureKind::MONEY) {}
};

// The pool of these creatures.
class IMoney::IFactory : public Framework::Basis::IFactory<IMoney>, public Framework::Common::Single<IMoney::IFactory> {};

} // namespace Framework::Creature
