#pragma once
// The direction service and its table of 256 unit vectors.

#include <cstdint>

#include "share/logicobject/support/idirection.h"

namespace Framework::Support::Direction {

class Provider final : public IDirection {
public:
    // Fills the table; registers the instance.
    Provider();
    // Clears the instance.
    ~Provider() override { Unregister(); }

    const Platform::Vector3* Vector(std::uint8_t direction) const override { return &m_Vectors[direction]; }
    float ToAngle(std::uint8_t direction) const override;
    std::uint8_t FromAngle(float radians) const override;

private:
    Platform::Vector3 m_Vectors[256];
};

} // namespace Framework::Support::Direction
