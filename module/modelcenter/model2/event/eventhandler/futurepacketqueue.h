#pragma once
// The future-packet queue of the network event handler: received packets kept in the order of
// their header time (equal times in arrival order) until they are due. The handler's tick drains
// it and dispatches what it hands back.

#include <cstdint>
#include <map>
#include <memory>

namespace Network {
struct PacketBuffer;
}

namespace Framework::ModelCenter::Model2::Event::EventHandler {

class IFuturePacketQueue {
public:
    // Frees every packet still queued.
    virtual ~IFuturePacketQueue() = default;
    // Takes ownership of the packet and queues it under its header time. A null packet is ignored.
    virtual void Push(Network::PacketBuffer* packet) = 0;
    // True when the packet's header time is not 0 and lies after now.
    virtual bool IsNotDue(std::uint32_t now, const Network::PacketBuffer& packet) const = 0;
    // The earliest queued packet, handed to the caller, when it is due at now; otherwise null and
    // the queue stays as it is.
    virtual Network::PacketBuffer* PopDue(std::uint32_t now) = 0;
};

class CFuturePacketQueue final : public IFuturePacketQueue {
public:
    CFuturePacketQueue();
    ~CFuturePacketQueue() override;

    void Push(Network::PacketBuffer* packet) override;
    bool IsNotDue(std::uint32_t now, const Network::PacketBuffer& packet) const override;
    Network::PacketBuffer* PopDue(std::uint32_t now) override;

    // The number of packets queued.
    std::size_t GetCount() const { return m_Packets.size(); }

private:
    std::multimap<std::uint32_t, std::unique_ptr<Network::PacketBuffer>> m_Packets;
};

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
