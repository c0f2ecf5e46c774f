#pragma once
// The developer commands: one provider, made by the game scene for an account of that privilege
// (Create and Destroy in module/gamehandler/process.h), with its chat command "/dev" (dummy actors
// made up on the client, the console window) and its answers' net handler.

#include <array>
#include <cstdint>

#include "module/gamehandler/entry.h"

namespace Framework::GameHandler {

// The four requests have no caller in the program; each carries the server time and is sent at
// once. A position goes in its 6-byte wire form.
class IDeveloper : public Common::MessageEntry<IDeveloper> {
public:
    // Defaults: nothing is sent.
    // 0x08000002, 64 bytes: the position at 16, the block at 24.
    virtual void DropItem(float /*x*/, float /*y*/, const std::array<std::uint8_t, 40>& /*block*/) {}
    // 0x08000003, 28 bytes: the position at 16, the value at 24.
    virtual void DropMoney(float /*x*/, float /*y*/, std::uint32_t /*value*/) {}
    // 0x08000004, 24 bytes: the value at 16, the position at 18.
    virtual void PlaceValue(float /*x*/, float /*y*/, std::uint16_t /*value*/) {}
    // 0x08000005, 20 bytes: the value at 16.
    virtual void LevelUp(std::uint32_t /*value*/) {}
};

} // namespace Framework::GameHandler
