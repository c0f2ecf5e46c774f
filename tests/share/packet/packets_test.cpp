// The action packet and the id lists of the sector packets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/network/packet.h"
#include "platform/debug.h"
#include "share/packet/actionpacket.h"
#include "share/packet/sector.h"

namespace {

using Packet::ActionRecord;
using Packet::ActionType;

// The 48 bytes are a 16-byte header, the 4-byte id at 16 and room for the longest record, 28
// bytes, from 20 on. The room is the same for shorter records.
TEST(ActionPacketTest, SentPacketsAreFortyEightBytesAndReadBack)
{
    ActionRecord record;
    ActionRecord::InitMove(record, 7000, 2);
    record.SetPosition(Packet::EncodePosition(100.0f, 200.0f, 0.0f));
    record.SetU16<ActionRecord::kMoveSpeedAt>(Packet::EncodeCoordinate(5.0f));
    record.byData[20] = 0x5A; // past MOVE's 16 bytes: never sent

    // Make returns a raw pointer that the caller has to free, so the unique_ptr takes it over at
    // once.
    const std::unique_ptr<Network::PacketBuffer> packet(Packet::Action::Make(0x00400010, record, 9000));
    EXPECT_EQ(Network::PacketHeader::GetOpcode(*packet), 0x050D0000u);
    EXPECT_EQ(Network::PacketHeader::GetLength(*packet), 48);
    EXPECT_EQ(Network::PacketHeader::GetTime(*packet), 9000u);
    EXPECT_EQ(Network::GetU32(*packet, 16), 0x00400010u);
    EXPECT_EQ(std::vector<std::uint8_t>(packet->bytes + 20, packet->bytes + 36),
              std::vector<std::uint8_t>(record.byData, record.byData + 16));
    // MOVE fills bytes 20 to 35; the remaining 12 are zero padding. Byte 20 of the record would
    // land at 40, where 0x5A must not appear.
    for (std::uint32_t at = 36; at < 48; ++at)
        EXPECT_EQ(packet->bytes[at], 0) << at;

    std::uint32_t id = 0;
    ActionRecord read;
    ASSERT_TRUE(Packet::Action::Read(*packet, 48, id, read));
    EXPECT_EQ(id, 0x00400010u);
    EXPECT_EQ(read.GetType(), ActionType::MOVE);
    // The speed 5.0 was encoded like a coordinate: 5 * 128 = 640.
    EXPECT_EQ(read.U16<ActionRecord::kMoveSpeedAt>(), 640);
    EXPECT_EQ(read.byData[20], 0);
}

TEST(ActionPacketTest, ReadingRefusesAPacketThatEndsInsideItsRecord)
{
    ActionRecord record;
    // FLY has the longest record, 28 bytes, so it reaches the very end of the packet and a length
    // one byte short already cuts it.
    ActionRecord::InitFly(record, 1, 0);
    const std::unique_ptr<Network::PacketBuffer> packet(Packet::Action::Make(5, record, 0));
    struct Case {
        std::uint32_t length;
        bool read;
    };
    // At 16 the id is missing, at 31 the packet ends just before the record's type byte (20 + 11),
    // and at 47 the last byte of FLY is missing. Longer lengths are accepted, as the record is
    // complete.
    const Case cases[] = {{0, false}, {16, false}, {31, false}, {47, false}, {48, true}, {1024, true}, {65535, true}};
    for (const Case& c : cases) {
        std::uint32_t id = 99;
        ActionRecord read;
        EXPECT_EQ(Packet::Action::Read(*packet, c.length, id, read), c.read) << c.length;
        // The 99 set before the call shows that a refused read leaves the caller's id alone.
        EXPECT_EQ(id, c.read ? 5u : 99u) << c.length;
    }
    packet->bytes[20 + ActionRecord::kTypeAt] = 21;
    std::uint32_t id = 0;
    ActionRecord read;
    EXPECT_FALSE(Packet::Action::Read(*packet, 48, id, read)) << "a type byte that names no type";
}

TEST(SectorIdListTest, CountsWholeIdsOfTheHeaderLengthAndRefusesIndicesBeyond)
{
    struct Case {
        std::uint32_t length;
        std::uint32_t count;
    };
    // The count is (length - 16) / 4, cut to whole ids: 27 gives 2 and 28 gives 3. Lengths below
    // the header give 0 rather than a wrapped subtraction, and the count stops at 252, so 1030
    // doesn't give 253.
    const Case cases[] = {{0, 0}, {4, 0}, {15, 0}, {16, 0}, {19, 0}, {20, 1}, {27, 2}, {28, 3}, {1024, 252}, {1030, 252}, {65535, 252}};
    for (const Case& c : cases)
        EXPECT_EQ(Packet::SectorIdList::GetCount(c.length), c.count) << c.length;

    // 26 bytes leave 10 after the header, which is two whole ids and half of a third.
    const std::unique_ptr<Network::PacketBuffer> packet(Network::PacketHeader::Make(0x05020002, 26));
    Network::PutU32(*packet, 16, 0x00400001);
    Network::PutU32(*packet, 20, 0x00400002);
    Network::PutU32(*packet, 24, 0xFFFFFFFF); // only two of its bytes are inside the length
    std::vector<std::string> reports;
    Platform::SetDebugOutputHook([&reports](const char* text) { reports.emplace_back(text); });
    EXPECT_EQ(Packet::SectorIdList::GetId(*packet, 0), 0x00400001u);
    EXPECT_EQ(Packet::SectorIdList::GetId(*packet, 1), 0x00400002u);
    EXPECT_TRUE(reports.empty());
    // The index equal to the count is refused: GetId returns 0 and reports it once through the
    // debug output.
    EXPECT_EQ(Packet::SectorIdList::GetId(*packet, 2), 0u);
    // The hook refers to the local vector, so it is removed before the assertion below, which
    // could leave the test early.
    Platform::SetDebugOutputHook(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    // With position 0, rfind looks for the text at the start alone, so this checks the prefix.
    EXPECT_EQ(reports[0].rfind("File: ", 0), 0u) << reports[0];
}

} // namespace
