#pragma once
// The creature of the local player's character, and its pool.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "share/logicobject/icreature.h"

namespace Framework::Creature {

class IPC : public Framework::ICreature {
public:
    class IFactory;

protected:
    IPC() : ICreature(CreatureKind::PC) {}
};

// The pool of these creatures.
class IPC::IFactory : public Framework::Basis::IFactory<IPC>, public Framework::Common::Single<IPC::IFactory> {};

} // namespace Framework::Creature
