#pragma once
// The battle results and the skill-effect notices of the network event handler (its internals).
// A result turns into the target's new action, the effect it shows (held until the time the server
// stamped on it, at most a short while ahead), point updates for the windows, hit traces and an
// event for the AI actor of the target.

#include <cstdint>

class CReceivePacketMsg;

namespace Framework::ModelCenter::Model2::Event::EventHandler {

class HeldMessages;

namespace BattlePackets {

// What a result needs of the network event handler: its held messages and its trace mode.
struct Context {
    HeldMessages& held;
    std::int32_t traceMode;
};

// Handles a battle result or a skill-effect notice: false for an opcode that is none of them.
// `answer` is what the dispatch answers: false when the AI's tree is missing or lists the target
// without an AI actor (the result is applied all the same), else true. A packet too short for its
// handler's fields is reported as malformed, applies nothing and is taken.
bool Handle(const CReceivePacketMsg& message, const Context& context, bool& answer);

} // namespace BattlePackets

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
