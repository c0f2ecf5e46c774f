#pragma once
// The received-packet queue: holds received packets back while the client cannot handle them yet
// (while a map is entered) or while too many actors enter the view within one main-loop pass, and
// lets them out again in their order, re-posted as released CReceivePacketMsg messages, at a pace
// of a bounded number of view-entry packets per tick.

#include <cstdint>
#include <vector>

namespace Framework::System {
class IMessage;
}
namespace Network {
struct PacketBuffer;
}

namespace Framework::Model::Connect {

class PacketQueue {
public:
    // View-entry packets one pass lets through, and the budget of a tick after an empty queue.
    static constexpr std::uint32_t kBudget = 20;
    // What a tick adds to the budget when the backlog did not shrink.
    static constexpr std::uint32_t kBudgetStep = 5;

    // True for the opcodes of actors entering the view.
    static bool IsViewEntry(std::uint32_t opcode);

    PacketQueue() = default;
    // Deletes the held packets.
    virtual ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    // A tick releases what the budget allows and is not taken; a received packet is taken when the
    // queue holds it (the queue then owns the packet); nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message);
    // Queuing on: every received packet is held until Off.
    void On() { m_bQueuing = 1; }
    // Queuing off; what is held drains on the following ticks.
    void Off() { m_bQueuing = 0; }
    // Deletes every held packet unhandled.
    void Clear();

    bool IsQueuing() const { return m_bQueuing != 0; }
    std::uint32_t HeldCount() const { return static_cast<std::uint32_t>(m_Held.size()); }
    std::uint32_t GetBudget() const { return m_dwBudget; }

private:
    struct Held {
        std::uint32_t opcode;
        Network::PacketBuffer* packet;  // owned
    };

    bool Accept(Framework::System::IMessage* message);
    void Update();

    std::uint8_t m_bQueuing = 0;
    std::uint32_t m_dwViewEntries = 0;  // view-entry packets since the last tick
    std::uint32_t m_dwBudget = kBudget;
    std::uint32_t m_dwLastBacklog = 0;
    std::vector<Held> m_Held;  // oldest first
};

} // namespace Framework::Model::Connect
