// The game-handler test kit itself: packets built field by field reach a message entry as received
// packets, and requests sent through the selector come back byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_handler_kit.h"
#include "module/controller/message/packetmsg.h"
#include "module/network/packet.h"
#include "module/system/message/message.h"
#include "share/packet/catalogue.h"

namespace {

// A message entry that keeps a copy of each received packet and takes the opcodes it is given.
class PacketEntry {
public:
    explicit PacketEntry(std::uint32_t takes) : m_dwTakes(takes) {}

    // Copies each packet before deciding on it, so a refused one is recorded too and its bytes
    // outlive the message. Messages of other types are refused without a trace; the type check is
    // what makes the cast below valid.
    bool OnMessage(Framework::System::IMessage* message)
    {
        if (message->GetType() != CReceivePacketMsg::kType)
            return false;
        const auto* received = static_cast<const CReceivePacketMsg*>(message);
        opcodes.push_back(received->m_dwOpcode);
        packets.push_back(*received->m_pPacket);
        return received->m_dwOpcode == m_dwTakes;
    }

    std::vector<std::uint32_t> opcodes;
    std::vector<Network::PacketBuffer> packets;

private:
    std::uint32_t m_dwTakes;
};

class GameHandlerKitTest : public GameHandlerTest {};

TEST_F(GameHandlerKitTest, BuiltPacketsArriveFieldByFieldWithTheirHeader)
{
    PacketEntry entry(TRADEPACKETS::SN_Open);
    // Fields follow one another without alignment after the 16-byte header: U8 at 16, U16 at 17,
    // U32 at 19, F32 at 23, the 8-byte text at 27 and the second text at 35 with its terminator at
    // 37. At moves on to 60, and the last four bytes bring the length to 64.
    const PacketBuilder packet = PacketBuilder(TRADEPACKETS::SN_Open)
                                     .Time(kServerTime)
                                     .U8(0xAB)
                                     .U16(0x1234)
                                     .U32(0xDEADBEEF)
                                     .F32(1.5f)
                                     .Text("name", 8)
                                     .Text("hi")
                                     .At(60)
                                     .I32(-2);
    EXPECT_TRUE(Offer(entry, packet));
    EXPECT_FALSE(Offer(entry, PacketBuilder(TRADEPACKETS::SN_End)));

    ASSERT_EQ(entry.opcodes, (std::vector<std::uint32_t>{TRADEPACKETS::SN_Open, TRADEPACKETS::SN_End}));
    const Network::PacketBuffer& first = entry.packets[0];
    EXPECT_EQ(Network::PacketHeader::GetLength(first), 64u);
    EXPECT_EQ(Network::PacketHeader::GetTime(first), kServerTime);
    EXPECT_EQ(Network::PacketHeader::GetOpcode(first), 0x050e0004u);
    EXPECT_EQ(first.bytes[16], 0xAB);
    EXPECT_EQ(Network::GetU16(first, 17), 0x1234u);
    EXPECT_EQ(Network::GetU32(first, 19), 0xDEADBEEFu);
    EXPECT_EQ(Network::GetU32(first, 23), 0x3FC00000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.bytes + 27)), "name");
    EXPECT_EQ(first.bytes[35], 'h');
    EXPECT_EQ(first.bytes[37], 0);
    EXPECT_EQ(Network::GetU32(first, 60), 0xFFFFFFFEu);
    EXPECT_EQ(Network::PacketHeader::GetLength(entry.packets[1]), 16u);
}

TEST_F(GameHandlerKitTest, FixedLengthsAndFieldsPastTheBufferAreTheTestsToChoose)
{
    // Length sets the header's value whatever was written, here 2000 instead of 20. A text with a
    // width is cut to it, so three bytes after the header make 19.
    EXPECT_EQ(PacketBuilder(BAGPACKETS::SA_Change).U32(1).Length(2000).GetLength(), 2000u);
    EXPECT_EQ(PacketBuilder(BAGPACKETS::SA_Change).Text("abcdef", 3).Wire().size(), 19u);
    // The U32 takes bytes 1020 to 1023, so the byte after it would start at 1024, past the end of
    // the buffer.
    EXPECT_THROW(PacketBuilder(BAGPACKETS::SA_Change).At(1020).U32(1).U8(0), std::out_of_range);
    EXPECT_THROW(PacketBuilder(BAGPACKETS::SA_Change).At(1025), std::out_of_range);
}

TEST_F(GameHandlerKitTest, RequestsComeBackByteForByteAndNoSenderDropsThem)
{
    const PacketBuilder request = PacketBuilder(TRADEPACKETS::CQ_Ok).Time(kServerTime).U32(7);
    selector.Send(request.Build());
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), request.Wire());
    EXPECT_EQ(sent.Opcodes(), std::vector<std::uint32_t>{TRADEPACKETS::CQ_Ok});

    SelectNoSender();
    // With no sender selected the request is dropped: the count stays at 1 and a diagnostic is
    // written.
    selector.Send(request.Build());
    EXPECT_EQ(sent.Count(), 1u);
    ASSERT_FALSE(diagnostics.empty());
    // Searching backwards from position 0 can match only at the start, so the result 0 means the
    // text begins this way.
    EXPECT_EQ(diagnostics.back().rfind("Empty PacketSender", 0), 0u);
}

} // namespace
