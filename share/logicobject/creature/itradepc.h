#pragma once
// The creature of the partner of the player's trade, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "framework/section/isection.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class ITradePC : public Framework::ICreature {
public:
    class IFactory;

    // At most 24 characters; a longer text leaves the name empty.
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() const = 0;
    // Reads the personal store part into the store article through the record parser; false when
    // there is no parser or the part is refused.
    virtual bool LoadStore(const Framework::SectionBlock* block) = 0;

protected:
    ITradePC() : ICreature(CreatureKind::TRADEPC) {}
};

// The pool of these creatures.
class ITradePC::IFactory : public Framework::Basis::IFactory<ITradePC>, public Framework::Common::Single<ITradePC::IFactory> {};

} // namespace Framework::Creature
