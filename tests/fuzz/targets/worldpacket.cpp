// A world packet as the game model reads it: the bounded view checked against the last byte a
// handler reads, every field through it, the action packet's record and the id list of a sector
// packet. The first two bytes are that last byte (little-endian); the rest is the packet from its
// first byte on, its Length field included, cut at 1024 bytes.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"
#include "share/packet/actionpacket.h"
#include "share/packet/sector.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::WorldPacket {

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

constexpr std::size_t kPacketAt = 2;

std::string Input(std::uint16_t end, const Network::PacketBuffer& packet)
{
    const std::string head{static_cast<char>(end & 0xFF), static_cast<char>(end >> 8)};
    return head + std::string(reinterpret_cast<const char*>(packet.bytes), Network::PacketHeader::GetLength(packet));
}

} // namespace

bool Run(std::string_view input)
{
    if (input.size() < kPacketAt)
        return false;
    const std::uint32_t end = static_cast<std::uint8_t>(input[0]) | static_cast<std::uint8_t>(input[1]) << 8;
    const std::unique_ptr<Network::PacketBuffer> packet = std::make_unique<Network::PacketBuffer>();
    const std::string_view bytes = input.substr(kPacketAt, Network::kPacketSize);
    std::memcpy(packet->bytes, bytes.data(), bytes.size());

    const std::uint32_t length = Network::PacketHeader::GetLength(*packet);
    const PacketView view(packet.get(), Network::PacketHeader::GetOpcode(*packet), end);
    const bool expected = length >= PacketView::kMinLength && length <= PacketView::kMaxLength && length >= end;
    if (view.IsValid() != expected)
        Fail("a view of length " + std::to_string(length) + " for byte " + std::to_string(end) + " is taken wrongly");
    if (!view)
        return false;
    for (std::uint32_t at = 0; at <= view.GetLength() + 4; ++at) {
        const bool inside = at + 4 <= view.GetLength();
        if (inside != (view.Bytes(at, 4) != nullptr) || (inside && view.U32(at) != Network::GetU32(*packet, at)))
            Fail("a field at " + std::to_string(at) + " is read across the length");
        view.U8(at);
        view.U16(at);
    }

    std::uint32_t actorId = 0;
    Packet::ActionRecord record;
    if (Packet::Action::Read(view.GetPacket(), view.GetLength(), actorId, record) &&
        Packet::Action::kRecordAt + record.GetLength() > view.GetLength())
        Fail("an action record is read past the packet's length");

    const std::uint32_t count = Packet::SectorIdList::GetCount(view.GetLength());
    if (Network::kHeaderSize + 4 * count > view.GetLength())
        Fail("the id list counts past the packet's length");
    for (std::uint32_t index = 0; index < count; ++index)
        Packet::SectorIdList::GetId(view.GetPacket(), index);
    return true;
}

Seeds MakeSeeds()
{
    Packet::ActionRecord move;
    Packet::ActionRecord::InitMove(move, 5000, 1);
    move.SetPosition(Packet::EncodePosition(100.0f, 120.0f, 1.0f));
    const std::unique_ptr<Network::PacketBuffer> action(Packet::Action::Make(0x00400001, move, 5000));

    const std::unique_ptr<Network::PacketBuffer> leave(Network::PacketHeader::Make(0x05020003, 16 + 4 * 3));
    for (std::uint32_t i = 0; i < 3; ++i)
        Network::PutU32(*leave, 16 + 4 * i, 0x00400010 + i);

    const std::unique_ptr<Network::PacketBuffer> respawn(Network::PacketHeader::Make(0x05060008, 38));
    return {Input(48, *action), Input(16, *leave), Input(38, *respawn)};
}

} // namespace Fuzz::WorldPacket
