#pragma once
// A packet sender that keeps what is sent through it, for byte-exact checks of requests: install
// it behind the program's sender selector and read the packets back in sending order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"

class CapturingSender final : public IPacketSender {
public:
    // Makes a sender, stores it in the selector under the key (which owns it from then on) and
    // selects it; the pointer stays valid while the selector keeps it.
    static CapturingSender& InstallIn(CSenderSelector& selector, std::int32_t key = 0)
    {
        auto* sender = new CapturingSender();
        selector.InstallSender(key, sender);
        return *sender;
    }

    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Connect(std::uint32_t address, std::uint16_t port) override { connects.emplace_back(address, port); }
    void Send(Network::PacketBuffer* packet) override { m_Packets.emplace_back(packet); }
    void Disconnect() override { ++disconnects; }

    // The number of packets sent.
    std::size_t Count() const { return m_Packets.size(); }
    // The index-th packet's whole buffer (1024 bytes).
    const Network::PacketBuffer& Packet(std::size_t index) const { return *m_Packets.at(index); }
    // The index-th packet's bytes up to its header length (at most 1024), as they go to the
    // transport: bytes 0 to 5 are the transport's.
    std::vector<std::uint8_t> Bytes(std::size_t index) const
    {
        const Network::PacketBuffer& packet = Packet(index);
        const std::size_t length = std::min<std::size_t>(Network::PacketHeader::GetLength(packet), Network::kPacketSize);
        return std::vector<std::uint8_t>(packet.bytes, packet.bytes + length);
    }
    // The opcodes of the packets, in sending order.
    std::vector<std::uint32_t> Opcodes() const
    {
        std::vector<std::uint32_t> opcodes;
        for (const auto& packet : m_Packets)
            opcodes.push_back(Network::PacketHeader::GetOpcode(*packet));
        return opcodes;
    }
    // Forgets the packets sent so far.
    void Clear() { m_Packets.clear(); }

    std::vector<std::pair<std::uint32_t, std::uint16_t>> connects;  // address, port
    int disconnects = 0;

private:
    std::vector<std::unique_ptr<Network::PacketBuffer>> m_Packets;
};
