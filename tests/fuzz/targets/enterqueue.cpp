// The three packets that bring another player's character, offered to the enter queue in the
// order the input gives: each part is one packet from its first byte on, its Length field
// included, cut at 1024 bytes, and the parts are separated by the byte 0xFF 0xFE 0xFD. The queue
// must take every one of its opcodes whatever its length, and what it builds must keep to the
// text rules.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/network/packet.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::EnterQueue {

namespace {

using Framework::ModelCenter::Model2::Event::EventHandler::EnterRecord;
using Queue = Framework::ModelCenter::Model2::Event::EventHandler::EnterQueue;

constexpr std::string_view kSeparator = "\xFF\xFE\xFD";

std::string Bytes(const Network::PacketBuffer& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.bytes), Network::PacketHeader::GetLength(packet));
}

} // namespace

bool Run(std::string_view input)
{
    std::vector<EnterRecord> built;
    Queue queue([&built](const EnterRecord& record) { built.push_back(record); });
    bool any = false;
    while (!input.empty()) {
        const std::size_t cut = input.find(kSeparator);
        const std::string_view part = input.substr(0, std::min<std::size_t>(cut, Network::kPacketSize));
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kSeparator.size());

        auto packet = std::make_unique<Network::PacketBuffer>();
        std::memcpy(packet->bytes, part.data(), part.size());
        const std::uint32_t opcode = Network::PacketHeader::GetOpcode(*packet);
        CReceivePacketMsg message(opcode, packet.release());
        const bool mine = opcode == Queue::kEnterOpcode || opcode == Queue::kShapeOpcode || opcode == Queue::kStatusOpcode;
        if (queue.Take(message) != mine)
            Fail("the queue takes an opcode that is not its own or leaves one that is");
        if (mine && message.m_pPacket != nullptr)
            Fail("a packet of the queue stays in its message");
        any = any || mine;
    }
    for (const EnterRecord& record : built) {
        if (record.strName.size() > EnterRecord::kNameRoom || record.strTitle.size() > EnterRecord::kTitleRoom)
            Fail("a name or title is longer than its room");
        if (record.strName.find('\0') != std::string::npos || record.strBubble.find('\0') != std::string::npos)
            Fail("a text runs past its zero");
    }
    return any;
}

Seeds MakeSeeds()
{
    const std::unique_ptr<Network::PacketBuffer> shape(Network::PacketHeader::Make(Queue::kShapeOpcode, 130));
    Network::PutU32(*shape, 16, 0x00400001);
    std::memcpy(shape->bytes + 60, "Aria", 4);
    std::memcpy(shape->bytes + 96, "Lord \xC3\xA9", 7);
    const std::unique_ptr<Network::PacketBuffer> status(Network::PacketHeader::Make(Queue::kStatusOpcode, 44));
    status->bytes[36] = 5;
    const std::unique_ptr<Network::PacketBuffer> enter(Network::PacketHeader::Make(Queue::kEnterOpcode, 60));
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 4000, 2);
    std::memcpy(enter->bytes + 20, stand.byData, stand.GetLength());
    std::memcpy(enter->bytes + 48, "hello", 5);

    const std::string separator(kSeparator);
    return {Bytes(*shape) + separator + Bytes(*status) + separator + Bytes(*enter),
            Bytes(*enter) + separator + Bytes(*shape) + separator + Bytes(*shape) + separator + Bytes(*status) + separator +
                Bytes(*enter)};
}

} // namespace Fuzz::EnterQueue
