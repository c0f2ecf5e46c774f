/*
 * Gives packet handlers a bounds-checked reader over a received packet. The constructor compares
 * the header length with the fixed limits and the caller's end once, and keeps the packet pointer
 * only if all tests pass. The field readers then go through Covers, which measures against the
 * stored length.
 */
#include "module/modelcenter/model2/event/packetview.h"

#include <cstddef>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"

namespace Framework::ModelCenter::Model2::Event {

PacketView::PacketView(const CReceivePacketMsg& message, std::uint32_t end)
    : PacketView(message.m_pPacket, message.m_dwOpcode, end)
{
}

PacketView::PacketView(const Network::PacketBuffer* packet, std::uint32_t opcode, std::uint32_t end)
    : m_dwOpcode(opcode)
{
    const std::uint32_t length = packet != nullptr ? Network::PacketHeader::GetLength(*packet) : 0;
    // With an end of 24, a header length of 20 fails here: the pointer stays null and the stored
    // length 0, while the opcode is kept.
    if (length >= kMinLength && length <= kMaxLength && length >= end) {
        m_pPacket = packet;
        m_dwLength = length;
        return;
    }
    ReportMalformed(opcode, length);
}

void PacketView::ReportMalformed(std::uint32_t opcode, std::uint32_t length)
{
    if (IDriverKernel::ms_pInstance != nullptr && IDriverKernel::ms_pInstance->GetLogManager() != nullptr)
        IDriverKernel::ms_pInstance->GetLogManager()->Log(2, Util::Format("Malformed packet %08X (%u bytes)", opcode, length));
}

bool PacketView::Covers(std::uint32_t at, std::uint32_t count) const
{
    // Subtracting instead of adding keeps a huge offset from wrapping, and the first test keeps
    // the subtraction from going below zero. With length 20, offset 16 and count 4 pass (4 <= 4);
    // offset 18 fails (4 > 2).
    return at <= m_dwLength && count <= m_dwLength - at;
}

std::uint8_t PacketView::U8(std::uint32_t at) const { return Covers(at, 1) ? m_pPacket->bytes[at] : 0; }

std::uint16_t PacketView::U16(std::uint32_t at) const { return Covers(at, 2) ? Network::GetU16(*m_pPacket, at) : 0; }

std::uint32_t PacketView::U32(std::uint32_t at) const { return Covers(at, 4) ? Network::GetU32(*m_pPacket, at) : 0; }

const std::uint8_t* PacketView::Bytes(std::uint32_t at, std::uint32_t count) const
{
    return Covers(at, count) ? m_pPacket->bytes + at : nullptr;
}

std::string PacketView::Text(std::uint32_t at) const
{
    if (!Covers(at, 1))
        return {};
    const char* begin = reinterpret_cast<const char*>(m_pPacket->bytes + at);
    std::size_t size = 0;
    // The bound is tested before the byte is read, so text without a terminator stops at the
    // packet's end.
    while (size < m_dwLength - at && begin[size] != '\0')
        ++size;
    return std::string(begin, size);
}

std::string PacketView::Text(std::uint32_t at, std::uint32_t room) const
{
    return Util::CutToCharacters(Text(at), room);
}

Packet::ActionRecord PacketView::Record(std::uint32_t at) const
{
    Packet::ActionRecord record;
    if (const std::uint8_t* common = Bytes(at, Packet::ActionRecord::kCommonLength)) {
        // The common part had to be covered first, because the type byte that decides the full
        // length is read from it.
        const std::uint32_t length =
            Packet::ActionRecord::GetLength(static_cast<Packet::ActionType>(common[Packet::ActionRecord::kTypeAt]));
        if (const std::uint8_t* bytes = Bytes(at, length))
            record.Read(bytes, length);
    }
    return record;
}

} // namespace Framework::ModelCenter::Model2::Event
