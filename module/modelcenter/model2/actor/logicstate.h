#pragma once
// What the actors read and set of their logic objects: the point value (HP) and the current action.

#include <cstdint>

namespace Framework {
class ICreature;
}
namespace Framework::Article {
struct StateRecord;
}
namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2::Actor {

// The record of the creature's state brought up to the server time; null without a state.
const Framework::Article::StateRecord* StateRecordAt(Framework::ICreature* creature, std::uint32_t now);
// The point value that the creature's state holds at the server time; 0 without one.
float PointValueAt(Framework::ICreature* creature, std::uint32_t now);

// The point value of the creature's point article; 0 without one.
float PointValue(const Framework::ICreature* creature);
// Sets the point value, and the maximum when given, on the creature's point article; nothing
// without one.
void SetPointValue(Framework::ICreature* creature, float value);
void SetPointValue(Framework::ICreature* creature, float value, float maximum);

// The action record of the creature's action article brought up to the server time; null without
// an action article.
const Packet::ActionRecord* ActionAt(Framework::ICreature* creature, std::uint32_t now);

} // namespace Framework::ModelCenter::Model2::Actor
