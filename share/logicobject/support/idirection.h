#pragma once
// Directions: one byte, 256 steps per turn; direction 0 points along -y and directions grow
// toward -x.

#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::Support {

class IDirection : public Framework::Common::Single<IDirection> {
public:
    virtual ~IDirection() = default;
    // The unit vector of the direction: {-sin a, -cos a, 0} for a = direction × 2π / 256. Owned by
    // the service.
    virtual const Platform::Vector3* Vector(std::uint8_t direction) const = 0;
    // The direction in radians: direction × 2π / 256.
    virtual float ToAngle(std::uint8_t direction) const = 0;
    // The direction of an angle: the integer part of angle / 2π × 256, cut to its low 8 bits.
    virtual std::uint8_t FromAngle(float radians) const = 0;
};

} // namespace Framework::Support
