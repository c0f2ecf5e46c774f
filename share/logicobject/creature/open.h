#pragma once
// The steps the creature kinds share when they are opened.

#include <cstdint>

#include "share/logicobject/icreature.h"

namespace Framework::Creature::Opening {

// Binds the creature's action article to the action table's row of (kind, index); false, with
// ">>> ERROR <<< NULL action manager\n" and a report, when the creature has none.
bool SetUpAction(Framework::ICreature& creature, CreatureKind kind, std::uint16_t index);
// SetUpAction, then the action stands (a cleared STAND record); false, reported as SetUpAction
// does, when the action article or its value is missing.
bool SetUpStanding(Framework::ICreature& creature, CreatureKind kind, std::uint16_t index);
// The point value takes the maximum HP as its maximum and current HP (the rest 0); the state value
// (as it stands at time 10) takes it as its HP, and the point value takes the state's HP and
// maximum HP back. With the shield, the point's HP rate and both shields end at 0. False, each
// reported, when the point or state article or value is missing.
bool OpenPoints(Framework::ICreature& creature, float maxHP, bool shield);
// The size value takes the low byte of the size; false, reported, without a size article.
bool OpenSize(Framework::ICreature& creature, std::int32_t size);

} // namespace Framework::Creature::Opening
