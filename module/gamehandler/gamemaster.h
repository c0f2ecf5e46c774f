#pragma once
// The game-master commands: one provider, made by the game scene for an account of that privilege
// (Create and Destroy in module/gamehandler/process.h), with its chat command "/gm" and its answers'
// net handler. It is also the request builder of the game-master tool window. The privilege only
// decides what the client offers; the server refuses whatever it does not allow.

#include <cstdint>
#include <string>

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// Each request carries the server time and is sent at once; none waits for its answer.
class IGameMaster : public Common::MessageEntry<IGameMaster> {
public:
    // Defaults: nothing is sent.
    // 0x07000007: byte a at 16, has-b (0 or 1) at 17, b at 18.
    virtual void Finish(std::uint8_t /*a*/, bool /*hasB*/, std::uint8_t /*b*/) {}
    // 0x0700000b with u32 2; then the minimap's big-map units and counters are cleared.
    virtual void Distribute() {}
    // 0x07000015, 0x07000011, 0x0700000e: the u32 at 16.
    virtual void SetMaxPC(std::uint32_t /*count*/) {}
    virtual void SetMaxPlayer(std::uint32_t /*count*/) {}
    virtual void Regen(std::uint32_t /*cycle*/) {}
    // 0x07000013, no payload.
    virtual void PlayerCount() {}
    // 0x07000002: u16 length + 1 at 16, the text with its zero from 20. An empty text sends
    // nothing; one over 255 bytes goes as the empty text.
    virtual void Notice(const std::string& /*text*/) {}
    // 0x07000003: map id at 16, the local player's x and y at 18 and 20, the name with its zero
    // from 24. A name over 24 bytes goes empty.
    virtual void Summon(const std::string& /*name*/) {}
    // 0x07000005: the name with its zero from 16 (over 24 bytes: empty).
    virtual void Return(const std::string& /*name*/) {}
    // 0x0700001b: the f32 at 16.
    virtual void SetExpRatio(float /*ratio*/) {}
};

} // namespace Framework::GameHandler
