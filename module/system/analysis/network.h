#pragma once
// Statistics of the packets that pass the debugging form of the network event source: counts and
// bytes per opcode, for a running interval and for the whole run.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Network {
struct PacketBuffer;
}

namespace Framework::System::Support::Analysis {

class INetwork : public Framework::Common::Singleton<INetwork> {
public:
    // Frees both profiles and clears the instance.
    virtual ~INetwork() = default;
    // Replaces the reporting interval in milliseconds; it counts from the next Tick on.
    virtual void SetInterval(std::uint32_t milliseconds) = 0;
    // Writes the statistics of the whole run to "packet.txt" beside the executable.
    virtual void Save() = 0;
    // Counts a packet that is about to be sent; the packet is only read.
    virtual void CountSend(const ::Network::PacketBuffer& packet) = 0;
    // Counts a packet that has been received; the packet is only read.
    virtual void CountReceive(const ::Network::PacketBuffer& packet) = 0;
    // Shows the progress of the interval, or reports it once it has passed.
    virtual void Tick() = 0;
};

} // namespace Framework::System::Support::Analysis

namespace Framework::System::Support::Analysis::Network {

// Counts nothing yet: every operation does nothing.
class Provider : public INetwork {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }

    void SetInterval(std::uint32_t) override {}
    void Save() override {}
    void CountSend(const ::Network::PacketBuffer&) override {}
    void CountReceive(const ::Network::PacketBuffer&) override {}
    void Tick() override {}
};

} // namespace Framework::System::Support::Analysis::Network
