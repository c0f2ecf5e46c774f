#pragma once
// The player-killing feature: one view of the PK values of any actor (the local player's own
// records, another player's, a servant answering for its owner) and the display colour by PK
// state. Each member is a process-wide singleton made with the other game handlers; until the
// feature is made its members are absent and every actor reads as without PK values.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IPK {
public:
    class IHandler;
    class IReference;
    class IUIHandler;
    class INetHandler;

    // The PK values of one actor.
    struct Record {
        float fValueA = 0.0f;          // local player: the state's shield; another player: 0
        float fValueB = 0.0f;          // local player: the state's maximum shield
        std::uint32_t dwChaotic = 0;   // local player: the chaotic state's start time
        std::uint16_t wPKCount = 0;
        std::uint16_t wSpare = 0;
        std::uint16_t wPKValue = 0;
        std::uint8_t byPKFlag = 0;
        std::uint32_t dwActor = 0;
    };

    // The colours of GetPKColour (ARGB).
    static constexpr std::uint32_t kFlagColour = 0xFFFF00FF;
    static constexpr std::uint32_t kValueColour = 0xFFFF0000;
    static constexpr std::uint32_t kPlainColour = 0xFFFFFFFF;
};

// The data view: fills and applies the record of an actor.
class IPK::IReference : public Framework::Common::Singleton<IPK::IReference> {
public:
    virtual ~IReference() = default;
    // The actor's PK values in the reference's one record (overwritten by the next call), or
    // null when the actor has none (monsters, NPCs, unknown ids).
    virtual const Record* GetRecord(std::uint32_t actor) = 0;
    // Writes the record's values into the actor's logic object; false when it has none.
    virtual bool Apply(const Record& record) = 0;
};

// The queries; each answers 0 (false) for an actor without PK values.
class IPK::IHandler : public Framework::Common::Singleton<IPK::IHandler> {
public:
    virtual ~IHandler() = default;
    // True when the actor's PK value is not 0 (the flag is not looked at).
    virtual bool HasPKValue(std::uint32_t actor) = 0;
    virtual std::uint8_t GetPKFlag(std::uint32_t actor) = 0;
    virtual std::uint16_t GetPKValue(std::uint32_t actor) = 0;
    virtual std::uint16_t GetPKCount(std::uint32_t actor) = 0;
    virtual std::uint16_t GetSpare(std::uint32_t actor) = 0;
    virtual const Record* GetRecord(std::uint32_t actor) = 0;
};

// The display colour of an actor by its PK state.
class IPK::IUIHandler : public Framework::Common::Singleton<IPK::IUIHandler> {
public:
    virtual ~IUIHandler() = default;
    // Magenta for PK flag 1, else red for a PK value, else white (also without values).
    virtual std::uint32_t GetPKColour(std::uint32_t actor) = 0;
};

// Takes no message: the PK values come with the players' own records.
class IPK::INetHandler : public Framework::Common::Singleton<IPK::INetHandler> {
public:
    virtual ~INetHandler() = default;
};

// The PK flag of the actor from the program's PK feature; 0 while it is absent.
inline std::uint8_t LocalPKFlag(std::uint32_t actor)
{
    return IPK::IHandler::ms_pInstance != nullptr ? IPK::IHandler::ms_pInstance->GetPKFlag(actor) : 0;
}

} // namespace Framework::GameHandler
