#pragma once
// An action already decoded for playing: where and how the doll stands, the animation it plays and
// for how long; where a record puts its actor, and the map sector of a place.

#include <cstdint>

#include "module/dollstage/message/dollcommand.h"
#include "module/system/math/math_util.h"
#include "platform/math/math3d.h"
#include "share/logicobject/support/isector.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor {

struct DecodedAction {
    Packet::ActionRecord record;
    Platform::Vector2 position;
    // A unit vector on the ground plane.
    Platform::Vector2 direction;
    TDoll::AnimationKey key;
    // Server times; the animation plays for end − start.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // The count and value of the doll's direction move.
    std::int32_t count = 0;
    float value = 0.0f;
};

// Where a wire position, or a record's, puts its actor on the ground plane, and its facing as a
// unit vector.
struct RecordPlace {
    Platform::Vector2 position;
    Platform::Vector2 direction;
};

inline RecordPlace PlaceOf(const Packet::WirePosition& position)
{
    const Packet::Position decoded = Packet::DecodePosition(position);
    return {{decoded.fX, decoded.fY}, Math::DirectionFromYaw(decoded.fDirection)};
}

inline RecordPlace PlaceOf(const Packet::ActionRecord& record) { return PlaceOf(record.GetPosition()); }

// The map sector of a wire position; 0 without the sector table.
inline std::uint16_t SectorOf(const Packet::WirePosition& position)
{
    return Framework::Support::Sector::GetSectorIndex({position.wX, position.wY});
}

// The map sector of a position on the ground plane.
inline std::uint16_t SectorAt(const Platform::Vector2& position)
{
    return SectorOf({Packet::EncodeCoordinate(position.x), Packet::EncodeCoordinate(position.y), 0});
}

} // namespace Framework::ModelCenter::Model2::Actor
