#pragma once
// The one sending path of the program: every feature connects, sends a packet and drops the
// connection through the selector, never through the network layer. The selector forwards to the
// selected packet sender, whose requests become messages posted to the kernel's message queue;
// the network event source hands them to the network manager in a later pass, in posting order.
//
// A packet handed to Send is a 1024-byte buffer in which the builder has written Length (16 +
// payload), Time (0 in the connection requests, otherwise the server time), Opcode and the
// payload, in host order, leaving bytes 0 to 5 to the codec. From the call on it belongs to the
// sending path.

#include <cstdint>
#include <map>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}
namespace Network {
struct PacketBuffer;
}

class IPacketSender {
public:
    virtual ~IPacketSender() = default;
    // True when the sender took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Asks for a connection to the address (network byte order) and port (host order).
    virtual void Connect(std::uint32_t address, std::uint16_t port) = 0;
    // Takes ownership of the packet and sends it.
    virtual void Send(Network::PacketBuffer* packet) = 0;
    // Asks for the current connection to be closed.
    virtual void Disconnect() = 0;
};

// The sender of the program: each request is posted as a message (Connect, CSendPacketMsg owning
// the packet, Disconnect). It takes no message.
class CPacketSender final : public IPacketSender {
public:
    bool OnMessage(Framework::System::IMessage* message) override;
    void Connect(std::uint32_t address, std::uint16_t port) override;
    void Send(Network::PacketBuffer* packet) override;
    void Disconnect() override;
};

class CSenderSelector final : public ISingleton<CSenderSelector> {
public:
    // Registers the instance; no sender is selected.
    CSenderSelector() = default;
    // Deletes every sender and clears the instance.
    ~CSenderSelector() override;

    // Stores a CPacketSender under key 0 unless a sender is stored there, then selects key 0.
    void InstallSender();
    // Stores the sender under the key, taking ownership (a sender stored there before is
    // deleted), then selects the key.
    void InstallSender(std::int32_t key, IPacketSender* sender);
    // Selects the sender stored under the key; none when the key is absent.
    void Select(std::int32_t key);
    // Offers the message to the selected sender; false when none is selected.
    bool OnMessage(Framework::System::IMessage* message);
    // Forward to the selected sender. Without one, "Empty PacketSender" goes to the debug log and
    // the request is dropped (a packet is released).
    void Connect(std::uint32_t address, std::uint16_t port);
    void Send(Network::PacketBuffer* packet);
    void Disconnect();
    // Send through the instance; without an instance the packet is deleted.
    static void SendThroughInstance(Network::PacketBuffer* packet);

private:
    // The selected sender, or null after logging the empty selection.
    IPacketSender* Selected(int line) const;

    IPacketSender* m_pSelected = nullptr;
    std::map<std::int32_t, IPacketSender*> m_Senders;  // owned
};
