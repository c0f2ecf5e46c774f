/*
 * Decodes every direction byte once at construction, so a vector lookup is a plain array read
 * without trigonometry.
 */
#include "share/logicobject/support/direction/provider.h"

#include <cmath>

#include "share/packet/position.h"

namespace Framework::Support::Direction {

Provider::Provider()
{
    for (int n = 0; n < 256; ++n) {
        const float angle = Packet::DecodeDirection(static_cast<std::uint8_t>(n));
        // Direction 64 is a quarter turn and gives about {-1, 0, 0}.
        m_Vectors[n] = Platform::Vector3{-std::sin(angle), -std::cos(angle), 0.0f};
    }
    // Registered last, so the instance is found only with its table filled.
    Register(this);
}

float Provider::ToAngle(std::uint8_t direction) const { return Packet::DecodeDirection(direction); }

std::uint8_t Provider::FromAngle(float radians) const { return Packet::EncodeDirection(radians); }

} // namespace Framework::Support::Direction
