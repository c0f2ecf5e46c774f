#pragma once
// One received packet and one packet to send. Each message owns its packet buffer and deletes it
// with itself unless a handler has taken it out.

#include <cstdint>
#include <utility>

#include "module/network/packet.h"
#include "module/system/message/message.h"

class CReceivePacketMsg final : public Framework::System::Message::Pooled<CReceivePacketMsg, 0x50011> {
public:
    // Takes ownership of the packet, whose opcode the caller has read from its header.
    CReceivePacketMsg(std::uint32_t opcode, Network::PacketBuffer* packet) : m_dwOpcode(opcode), m_pPacket(packet) {}
    ~CReceivePacketMsg() override { delete m_pPacket; }
    CReceivePacketMsg(const CReceivePacketMsg&) = delete;
    CReceivePacketMsg& operator=(const CReceivePacketMsg&) = delete;

    // The packet, owned by the caller from now on; the message keeps null.
    Network::PacketBuffer* TakePacket() { return std::exchange(m_pPacket, nullptr); }

    std::uint8_t m_byFlag = 0;
    std::uint32_t m_dwOpcode;
    Network::PacketBuffer* m_pPacket;
};

class CSendPacketMsg final : public Framework::System::Message::Pooled<CSendPacketMsg, 0x50012> {
public:
    // Takes ownership of the packet.
    explicit CSendPacketMsg(Network::PacketBuffer* packet) : m_pPacket(packet) {}
    ~CSendPacketMsg() override { delete m_pPacket; }
    CSendPacketMsg(const CSendPacketMsg&) = delete;
    CSendPacketMsg& operator=(const CSendPacketMsg&) = delete;

    // The packet, owned by the caller from now on; the message keeps null.
    Network::PacketBuffer* TakePacket() { return std::exchange(m_pPacket, nullptr); }

    Network::PacketBuffer* m_pPacket;
};
