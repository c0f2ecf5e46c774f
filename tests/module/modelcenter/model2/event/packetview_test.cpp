// The bounded view through which the game model reads a received packet.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/model2/event/packetview.h"
#include "module/network/packet.h"
#include "recording_kernel.h"

namespace {

using Framework::ModelCenter::Model2::Event::PacketView;

class PacketViewTest : public ::testing::Test {
protected:
    // A packet of the opcode whose header gives `length` and whose 1024 bytes count up from 16.
    static Network::PacketBuffer* Counting(std::uint32_t opcode, std::uint16_t length)
    {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, 16);
        Network::PutU16(*packet, Network::PacketHeader::kLengthAt, length);
        for (std::uint32_t at = 16; at < Network::kPacketSize; ++at)
            packet->bytes[at] = static_cast<std::uint8_t>(at);
        return packet;
    }

    RecordingKernel kernel;
};

TEST_F(PacketViewTest, TheHeaderLengthMustLieInItsRangeAndCoverTheLastByteRead)
{
    struct Case {
        std::uint16_t length;
        std::uint32_t end;
        bool valid;
    };
    const Case cases[] = {{38, 38, true},    {37, 38, false},   {16, 16, true},   {16, 0, true},    {15, 0, false},
                          {0, 0, false},     {1024, 1024, true}, {1025, 16, false}, {65535, 40, false}, {1024, 1025, false}};
    for (const Case& c : cases) {
        kernel.logs.clear();
        const std::unique_ptr<Network::PacketBuffer> packet(Counting(0x05060008, c.length));
        const PacketView view(packet.get(), 0x05060008, c.end);
        EXPECT_EQ(view.IsValid(), c.valid) << c.length << " for " << c.end;
        if (c.valid) {
            EXPECT_EQ(view.GetLength(), c.length);
            EXPECT_TRUE(kernel.logs.empty());
        } else {
            EXPECT_EQ(view.GetLength(), 0u);
            EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{
                                       {2, "Malformed packet 05060008 (" + std::to_string(c.length) + " bytes)"}}));
        }
    }
}

TEST_F(PacketViewTest, FieldsReadOnlyInsideTheHeaderLength)
{
    const std::unique_ptr<Network::PacketBuffer> packet(Counting(0x050D0000, 40));
    const PacketView view(packet.get(), 0x050D0000, 20);
    ASSERT_TRUE(view);
    EXPECT_EQ(view.U8(39), 39);
    EXPECT_EQ(view.U16(38), 0x2726);
    EXPECT_EQ(view.U32(36), 0x27262524u);
    EXPECT_EQ(view.I32(16), 0x13121110);
    EXPECT_EQ(view.U8(40), 0) << "the byte after the length";
    EXPECT_EQ(view.U16(39), 0) << "a field that straddles the end";
    EXPECT_EQ(view.U32(37), 0u);
    EXPECT_EQ(view.U32(0xFFFFFFFE), 0u) << "an offset near the top of the range";
    EXPECT_EQ(view.Bytes(36, 4), packet->bytes + 36);
    EXPECT_EQ(view.Bytes(36, 5), nullptr);
    EXPECT_EQ(view.Bytes(41, 0xFFFFFFFF), nullptr);

    const PacketView empty(packet.get(), 0x050D0000, 41);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.U8(20), 0) << "an empty view reads nothing";
    EXPECT_EQ(empty.Bytes(16, 1), nullptr);
}

TEST_F(PacketViewTest, AMessageIsViewedUnderItsOpcodeAndOneWithoutAPacketIsMalformed)
{
    CReceivePacketMsg message(0x05020002, Counting(0x05020002, 24));
    const PacketView view(message, 24);
    EXPECT_TRUE(view);
    EXPECT_EQ(view.GetOpcode(), 0x05020002u);
    EXPECT_EQ(&view.GetPacket(), message.m_pPacket);

    CReceivePacketMsg taken(0x05020003, nullptr);
    EXPECT_FALSE(PacketView(taken, 16));
    EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, "Malformed packet 05020003 (0 bytes)"}}));
}

TEST_F(PacketViewTest, TextsEndAtAZeroOrAtTheLengthAndAreCutOnWholeCharacters)
{
    const std::unique_ptr<Network::PacketBuffer> packet(Network::PacketHeader::Make(0x05080000, 30));
    const std::string text = "ab\xC3\xA9" "cd"; // "abécd", the é two bytes
    std::copy(text.begin(), text.end(), packet->bytes + 20);
    const PacketView view(packet.get(), 0x05080000, 20);
    ASSERT_TRUE(view);
    struct Case {
        std::uint32_t at;
        std::uint32_t room;
        std::string expected;
    };
    const Case cases[] = {
        {20, 100, text},           // ends at its zero
        {20, 3, "ab"},             // a cut inside é keeps the whole characters before it
        {20, 4, "ab\xC3\xA9"},     // a cut right behind é
        {22, 1, ""},               // no room for the first character
        {26, 100, ""},             // the zero itself
        {30, 100, ""},             // at the length
        {0xFFFFFFFF, 100, ""},     // far past it
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.Text(c.at, c.room), c.expected) << c.at << " in " << c.room;

    // Without a zero before the length the text ends at the length: the bytes behind it are not
    // part of the packet.
    std::fill(packet->bytes + 16, packet->bytes + 64, static_cast<std::uint8_t>('x'));
    EXPECT_EQ(view.Text(24), "xxxxxx");
}

} // namespace
