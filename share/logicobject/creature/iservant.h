#pragma once
// The creature of a servant (a summoned companion), and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/creature/servant/iflyweight.h"

namespace Framework::Creature {

class IServant : public Framework::ICreature {
public:
    class IFactory;

    // As the monster's Open, with the servant table and (SERVANT, index); the shield is not set.
    virtual bool Open(std::uint16_t mapIndex, const std::uint16_t& index) = 0;
    virtual std::uint16_t GetIndex() const = 0;
    // The row found by Open, or null.
    virtual const Servant::IFlyweight* GetRow() const = 0;
    // The row record of the index looked up again; null when the table lacks it.
    virtual const Servant::Stock* GetStock() const = 0;

protected:
    IServant() : ICreature(CreatureKind::SERVANT) {}
};

// The pool of these creatures.
class IServant::IFactory : public Framework::Basis::IFactory<IServant>, public Framework::Common::Single<IServant::IFactory> {};

} // namespace Framework::Creature
