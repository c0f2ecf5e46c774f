#pragma once
// The light messages of the doll stage's environment: the scene's ambient, directional and shade
// lights, bloom and sky, posted by the scene's light producer; and the effect lights that a light
// effect unit starts and stops, which blend their settings over the scene's while the camera looks
// near them.

#include <cstdint>

#include "module/system/message/message.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Message::Environment::Light {

// The ambient light: colour and intensity.
class Ambient final : public Framework::System::Message::Pooled<Ambient, 0x60040001> {
public:
    Ambient(const Platform::Vector3& colour, float intensity) : m_Colour(colour), m_fIntensity(intensity) {}

    Platform::Vector3 m_Colour;
    float m_fIntensity;
};

// The directional light: direction, colour and intensity.
class Direction final : public Framework::System::Message::Pooled<Direction, 0x60040002> {
public:
    Direction(const Platform::Vector3& direction, const Platform::Vector3& colour, float intensity)
        : m_Direction(direction), m_Colour(colour), m_fIntensity(intensity)
    {
    }

    Platform::Vector3 m_Direction;
    Platform::Vector3 m_Colour;
    float m_fIntensity;
};

// The shade light: its position and distance.
class Shade final : public Framework::System::Message::Pooled<Shade, 0x60040004> {
public:
    Shade(const Platform::Vector3& position, float distance) : m_Position(position), m_fDistance(distance) {}

    Platform::Vector3 m_Position;
    float m_fDistance;
};

// The bloom pass: on or off and its four values.
class Bloom final : public Framework::System::Message::Pooled<Bloom, 0x60040005> {
public:
    Bloom(std::uint8_t on, float a, float b, float c, float d) : m_byOn(on), m_fValue{a, b, c, d} {}

    std::uint8_t m_byOn;
    float m_fValue[4];
};

// What an effect light puts over the scene's settings while it is seen. The light block's values
// are the intensity and the shade value; the fog block's the fog start and end; the bloom block's
// the first two bloom values. A block whose flag is 0 leaves its settings alone.
struct Override {
    std::uint8_t m_byEnable = 0;
    float m_fValue1 = 0.0f;
    float m_fValue2 = 0.0f;
    Platform::Vector3 m_Colour;  // not used by the bloom block
};

// Starts an effect light of an instance id, or renews the one of that id.
class LightStart final : public Framework::System::Message::Pooled<LightStart, 0x60040010> {
public:
    LightStart() = default;

    std::uint32_t m_dwID = 0;
    std::uint32_t m_dwDuration = 0;  // ms
    std::uint32_t m_dwFadeTime = 0;  // ms to fade in and out
    float m_fRange = 0.0f;           // seen within this distance of the look-at point
    float m_fFadeRange = 0.0f;       // fading out over this width at the edge of the range
    Platform::Vector3 m_Position;
    Override m_Bloom;
    Override m_Fog;
    Override m_Light;
};

// Begins fading out the effect light of an instance id.
class LightStop final : public Framework::System::Message::Pooled<LightStop, 0x60040011> {
public:
    explicit LightStop(std::uint32_t id) : m_dwID(id) {}

    std::uint32_t m_dwID;
};

// The sky: shown or not, and its type (0: none).
class SkyType final : public Framework::System::Message::Heap<0x60040020> {
public:
    SkyType(std::uint8_t flag, std::uint32_t type) : m_byFlag(flag), m_dwType(type) {}

    std::uint8_t m_byFlag;
    std::uint32_t m_dwType;
};

} // namespace Framework::DollStage::Message::Environment::Light
