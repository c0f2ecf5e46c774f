#pragma once
// The game scene's three model event handlers: the input handler, the network handler that takes
// the answer to the respawn request, and the console handler that owns the console word "respawn"
// and sends the request.

#include <cstdint>

#include "module/modelcenter/event/ihandler.h"
#include "share/packet/catalogue.h"

namespace Framework::Model::Event::Handler::Game {

// Takes nothing yet.
class Input final : public IHandler {
public:
    bool OnMessage(Framework::System::IMessage* message) override;
};

// The respawn answer (0x05060008): the character comes back at the place and with the points the
// server gives, and the connection model is told of the map it is on.
class Network final : public IHandler {
public:
    // The packet's opcode.
    static constexpr std::uint32_t kRespawnAnswer = CHARACTERPACKETS::SA_Respawn;
    // The shortest answer that carries every field: the map part ends at byte 38.
    static constexpr std::uint32_t kRespawnAnswerLength = 38;

    // Takes every received respawn answer: one that is long enough brings the current character
    // back (Framework::Perform::Respawn at the server time, both point values, the position) and
    // posts Model::Message::State::ChangeMap; a shorter one, or one whose map the map list lacks
    // (a line in the trace), changes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
};

// Registers the console word "respawn" (no argument) while it lives.
class Console final : public IHandler {
public:
    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Takes the console command "respawn": sends the respawn request (0x05060007, the bare
    // 16-byte header with time 0) through the sending path.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::Model::Event::Handler::Game
