#pragma once
// The requests to the stage's effect instances: register an instance of an effect description on
// a doll, play one of its scenes in one of the play modes, stop it, take it away. Every field is
// read by the effect handler as it stands (times in ms; see IEffect).

#include <cstdint>
#include <string>

#include "module/system/message/message.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Message::Effect {

// An instance of the effect description under the instance id, following the doll.
class Register final : public Framework::System::Message::Pooled<Register, 0x60010000> {
public:
    std::uint32_t m_dwEffectId = 0;
    std::uint32_t m_dwDoll = 0;
    std::uint32_t m_dwId = 0;
};

// Takes the instance of the id away.
class Unregister final : public Framework::System::Message::Pooled<Unregister, 0x60010001> {
public:
    std::uint32_t m_dwId = 0;
};

// Register, then play the scene from the start of its first pass.
class RegisterPlay final : public Framework::System::Message::Pooled<RegisterPlay, 0x60010002> {
public:
    std::uint32_t m_dwEffectId = 0;
    std::uint32_t m_dwDoll = 0;
    std::uint32_t m_dwId = 0;
    std::uint32_t m_dwScene = 0;
    std::uint32_t m_dwLifetime = 0;
    std::uint32_t m_dwLoop = 0;
};

// The fields of the plays that follow the owner doll (Play, PlayStand, PlayActor).
template <typename Derived, std::uint32_t Id>
class OwnerPlay : public Framework::System::Message::Pooled<Derived, Id> {
public:
    std::uint32_t m_dwId = 0;
    std::uint32_t m_dwScene = 0;
    std::uint32_t m_dwLifetime = 0;
    std::uint32_t m_dwLoop = 0;
    std::uint32_t m_dwStart = 0;
};

class Play final : public OwnerPlay<Play, 0x60010003> {};

// Plays the scene flying between two positions.
class PlayPosToPos final : public Framework::System::Message::Pooled<PlayPosToPos, 0x60010004> {
public:
    std::uint32_t m_dwId = 0;
    std::uint32_t m_dwScene = 0;
    Platform::Vector3 m_StartPos;
    Platform::Vector3 m_EndPos;
    std::uint32_t m_dwStart = 0;
    std::uint32_t m_dwFlyTime = 0;
    std::uint32_t m_dwLifetime = 0;
};

// Plays the scene flying from a position to a doll.
class PlayPosToDoll final : public Framework::System::Message::Pooled<PlayPosToDoll, 0x60010005> {
public:
    std::uint32_t m_dwId = 0;
    std::uint32_t m_dwScene = 0;
    Platform::Vector3 m_StartPos;
    std::uint32_t m_dwEndDoll = 0;
    std::uint32_t m_dwStart = 0;
    std::uint32_t m_dwFlyTime = 0;
    std::uint32_t m_dwLifetime = 0;
};

class Stop final : public Framework::System::Message::Pooled<Stop, 0x60010006> {
public:
    std::uint32_t m_dwId = 0;
};

// An instance along the doll's line of the name.
class RegisterLine final : public Framework::System::Message::Pooled<RegisterLine, 0x60010007> {
public:
    std::uint32_t m_dwEffectId = 0;
    std::uint32_t m_dwDoll = 0;
    std::uint32_t m_dwId = 0;
    std::string m_strLine;
};

class PlayStand final : public OwnerPlay<PlayStand, 0x60010008> {};

// Plays the scene at a position, facing the direction's x and z.
class PlayPos final : public Framework::System::Message::Pooled<PlayPos, 0x60010009> {
public:
    std::uint32_t m_dwId = 0;
    std::uint32_t m_dwScene = 0;
    Platform::Vector3 m_Pos;
    Platform::Vector3 m_Dir;
    std::uint32_t m_dwLoop = 0;
    std::uint32_t m_dwStart = 0;
    std::uint32_t m_dwLifetime = 0;
};

class PlayActor final : public OwnerPlay<PlayActor, 0x6001000a> {};

} // namespace Framework::DollStage::Message::Effect
