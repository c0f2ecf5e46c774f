#pragma once
// Statistics of the packets that pass the debugging form of the network event source: counts and
// bytes per opcode, for a running interval and for the whole run.

#include <cstdint>
#include <map>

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
    // Writes the statistics of the whole run to "packet.txt" beside the executable, replacing it.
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

// The packets of one opcode in one direction.
struct Entry {
    std::uint32_t opcode = 0;
    std::uint32_t count = 0;
    std::uint32_t bytes = 0;
};

// Totals and per-opcode entries of the packets sent and received.
struct Profile {
    // The packets of one direction: their number, their bytes and an entry per opcode.
    struct Direction {
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;
        std::map<std::uint32_t, Entry> table;

        // Counts one packet of the opcode and size.
        void Count(std::uint32_t opcode, std::uint32_t size);
    };

    Direction send;
    Direction receive;
};

// The program's packet statistics. The interval starts at 1000 ms and the first one at the game
// time of construction. Reports go to the kernel's system information.
class Provider : public INetwork {
public:
    // Registers the instance.
    Provider();
    ~Provider() override;

    void SetInterval(std::uint32_t milliseconds) override { m_dwInterval = milliseconds; }
    void Save() override;
    void CountSend(const ::Network::PacketBuffer& packet) override;
    void CountReceive(const ::Network::PacketBuffer& packet) override;
    void Tick() override;

private:
    // Sets the four totals of the profile under the names that begin with the prefix.
    static void Show(const char* prefix, const Profile& profile);

    std::uint32_t m_dwInterval = 1000;
    std::uint32_t m_dwLastReport;
    Profile m_Interval;
    Profile m_Total;
};

} // namespace Framework::System::Support::Analysis::Network
