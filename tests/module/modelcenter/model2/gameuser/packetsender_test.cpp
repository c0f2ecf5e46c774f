// The local player's requests: their opcodes, lengths, times and payload bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "module/modelcenter/model2/gameuser/packetsender.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "sent_packets.h"
#include "set_clock.h"

namespace {

using GameUserSender = Framework::ModelCenter::Model2::GameUser::CPacketSender;
using Framework::ModelCenter::Model2::GameUser::MeleeHitReport;
using Bytes = std::vector<std::uint8_t>;

// Members are built in declaration order, so the message pool and the recording kernel exist
// before the selector installs a sender and the sender under test is used.
class PlayerRequestTest : public ::testing::Test {
protected:
    PlayerRequestTest()
    {
        selector.InstallSender();
        clock.SetServer(777000);
    }

    // The only packet sent so far.
    Bytes Only() const
    {
        // A count other than one is noted without leaving the function, since a fatal check cannot
        // be used where a value is returned. With nothing sent, the caller gets an empty packet,
        // which then fails the length check in ExpectHeader.
        const std::vector<Bytes> sent = SentPackets::All(kernel);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Bytes() : sent[0];
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    CSenderSelector selector;
    SetClock clock;
    GameUserSender sender;
};

// The header fields of a packet: length, time, opcode.
void ExpectHeader(const Bytes& bytes, std::uint16_t length, std::uint32_t time, std::uint32_t opcode)
{
    // The size is checked first and ends the helper on a mismatch, so the field reads below, which
    // reach byte 15, do not run on a shorter packet.
    ASSERT_EQ(bytes.size(), length);
    EXPECT_EQ(SentPackets::U16(bytes, 6), length);
    EXPECT_EQ(SentPackets::U32(bytes, 8), time);
    EXPECT_EQ(SentPackets::U32(bytes, 12), opcode);
}

TEST_F(PlayerRequestTest, ReviveAndRespawnAreTheSameBytes)
{
    EXPECT_TRUE(sender.SendRevive(0));
    EXPECT_TRUE(sender.SendRespawn(0));
    const std::vector<Bytes> sent = SentPackets::All(kernel);
    ASSERT_EQ(sent.size(), 2u);
    ExpectHeader(sent[0], 16, 0, 0x05060004);
    EXPECT_EQ(sent[0], sent[1]);
}

TEST_F(PlayerRequestTest, SingleByteRequests)
{
    // The cast keeps the low byte: 300 - 256 = 44, the value expected at byte 16.
    EXPECT_TRUE(sender.SendLevelUp(1234, static_cast<std::uint8_t>(300)));
    Bytes bytes = Only();
    ExpectHeader(bytes, 20, 1234, 0x08000005);
    EXPECT_EQ(bytes[16], 44);

    // Only() expects a single packet in the kernel, so the earlier one is dropped before each
    // further request.
    kernel.posted.clear();
    EXPECT_TRUE(sender.SendLogicMode(2));
    bytes = Only();
    // SendLogicMode takes no time argument; the header carries the server clock set in the
    // constructor.
    ExpectHeader(bytes, 20, 777000, 0x0506000B);
    EXPECT_EQ(bytes[16], 2);
    EXPECT_EQ((Bytes{bytes.begin() + 17, bytes.end()}), Bytes(3, 0));

    kernel.posted.clear();
    GameUserSender::SendFlush();
    ExpectHeader(Only(), 16, 0, 0x04000004);
}

TEST_F(PlayerRequestTest, MeleeHitCarriesItsFieldsFromByte16)
{
    MeleeHitReport report;
    report.attacker = 0x01020304;
    report.victim = 0x0A0B0C0D;
    report.rowA = 11;
    report.rowB = 12;
    report.style = 3;
    report.combo = 2;
    report.weaponKind = 7;
    report.direction = 0x40;
    report.argument = 1;
    EXPECT_TRUE(sender.SendMeleeHit(5000, report));
    const Bytes bytes = Only();
    ExpectHeader(bytes, 32, 5000, 0x06000000);
    EXPECT_EQ(SentPackets::U32(bytes, 16), 0x01020304u);
    EXPECT_EQ(SentPackets::U32(bytes, 20), 0x0A0B0C0Du);
    // The values all differ, so two swapped fields would show. Seven bytes of fields are followed
    // by one zero byte, which fills the packet to 32.
    EXPECT_EQ((Bytes{bytes.begin() + 24, bytes.end()}), (Bytes{11, 12, 3, 2, 7, 0x40, 1, 0}));
}

TEST_F(PlayerRequestTest, RangedHitTargetsAPointOrAnActor)
{
    EXPECT_TRUE(sender.SendRangedHitAt(4000, 0x00001111, 12.5f, 3.0f, 0));
    Bytes bytes = Only();
    ExpectHeader(bytes, 32, 4000, 0x06020001);
    EXPECT_EQ(SentPackets::U32(bytes, 16), 0x00001111u);
    // Byte 20 is 2 for a point. The coordinates follow from byte 22 in steps of 1/128, low byte
    // first: 12.5 * 128 = 1600 = 0x0640 and 3.0 * 128 = 384 = 0x0180. The last argument stands at
    // byte 28.
    EXPECT_EQ((Bytes{bytes.begin() + 20, bytes.begin() + 29}), (Bytes{2, 0, 0x40, 0x06, 0x80, 0x01, 0, 0, 0}));

    kernel.posted.clear();
    EXPECT_TRUE(sender.SendRangedHitOn(4100, 0x00001111, 0x00012345, 1));
    bytes = Only();
    ExpectHeader(bytes, 32, 4100, 0x06020001);
    // Byte 20 is 1 for an actor, whose id lies at bytes 24 to 27, low byte first; bytes 21 to 23
    // stay zero.
    EXPECT_EQ((Bytes{bytes.begin() + 20, bytes.begin() + 29}), (Bytes{1, 0, 0, 0, 0x45, 0x23, 0x01, 0x00, 1}));
}

} // namespace
