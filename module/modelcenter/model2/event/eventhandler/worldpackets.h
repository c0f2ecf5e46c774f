#pragma once
// The world packet handlers of the network event handler (its internals).

#include <cstdint>

class CReceivePacketMsg;

namespace Framework::ModelCenter::Model2::Event::EventHandler {

struct EnterRecord;

namespace WorldPackets {

// Handles a world packet: false for an opcode that is none of them. A packet too short for its
// handler's fields is reported as malformed and taken.
bool Handle(const CReceivePacketMsg& message);

// Makes the player character of a complete enter (the enter queue's builder).
void EnterPC(const EnterRecord& record);

} // namespace WorldPackets

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
