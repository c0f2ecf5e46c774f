// Action records (their lengths by type, their little-endian fields and the reading of received
// bytes) and the wire encodings of positions and directions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace {

using Packet::ActionRecord;
using Packet::ActionType;

ActionType Type(int type) { return static_cast<ActionType>(type); }

TEST(ActionRecordTest, EveryTypeHasItsLengthAndTheBytesBeyondTimerHaveNone)
{
    const std::vector<std::uint32_t> lengths = {17, 12, 16, 21, 28, 22, 19, 21, 19, 17, 20,
                                                17, 19, 19, 19, 13, 20, 12, 12, 12, 17};
    for (int type = 0; type < 256; ++type) {
        const std::uint32_t expected = type < 21 ? lengths[type] : 0;
        EXPECT_EQ(ActionRecord::GetLength(Type(type)), expected) << type;
    }
    ActionRecord record;
    record.SetType(ActionType::FLY);
    EXPECT_EQ(record.GetLength(), ActionRecord::kMaxLength);
}

TEST(ActionRecordTest, FieldsAreLittleEndianAtTheirOffsetsAlignedOrNot)
{
    ActionRecord record;
    record.SetTime(0x04030201);
    record.SetPosition({0x0605, 0x0807, 0x0A09});
    record.SetArgument(0x0B);
    record.SetType(ActionType::DEFEAT);
    record.SetU8<ActionRecord::kPushKindAt>(0x0C);
    record.SetU16<ActionRecord::kDefeatDistanceAt>(0x1110);
    record.SetU32<ActionRecord::kDefeatEndAt>(0x15141312);
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 7, 12, 0, 0, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
    EXPECT_EQ(std::vector<int>(record.byData, record.byData + expected.size()), expected);
    EXPECT_EQ(record.GetTime(), 0x04030201u);
    EXPECT_EQ(record.GetPosition().wDirection, 0x0A09);
    EXPECT_EQ(record.GetType(), ActionType::DEFEAT);
    EXPECT_EQ(record.U32<ActionRecord::kDefeatEndAt>(), 0x15141312u);

    ActionRecord timed; // the end time at 13 straddles the 16-bit fields around it
    timed.SetU32<ActionRecord::kTimedEndAt>(0xAABBCCDD);
    EXPECT_EQ(timed.U32<ActionRecord::kTimedEndAt>(), 0xAABBCCDDu);
    EXPECT_EQ(timed.U8<13>(), 0xDD);
    EXPECT_EQ(timed.U8<16>(), 0xAA);
    EXPECT_EQ(timed.U16<ActionRecord::kSkillIndexAt>(), 0xDD00);
}

TEST(ActionRecordTest, InitSkillClearsTwentyBytes)
{
    ActionRecord record;
    for (std::uint8_t& byte : record.byData)
        byte = 0xEE;
    ActionRecord::InitSkill(record, 5000, 3);
    EXPECT_EQ(record.GetTime(), 5000u);
    EXPECT_EQ(record.GetArgument(), 3);
    EXPECT_EQ(record.GetType(), ActionType::SKILL);
    for (std::uint32_t at = 4; at < 20; ++at) {
        if (at != ActionRecord::kArgumentAt && at != ActionRecord::kTypeAt) {
            EXPECT_EQ(record.byData[at], 0) << at;
        }
    }
    EXPECT_EQ(record.byData[20], 0xEE);
}

TEST(ActionRecordTest, ReadTakesTheTypesLengthAndRefusesShortOrUnknownRecords)
{
    std::vector<std::uint8_t> bytes(40, 0x77);
    bytes[ActionRecord::kTypeAt] = static_cast<std::uint8_t>(ActionType::MOVE);
    ActionRecord record;
    record.byData[0] = 1;
    EXPECT_FALSE(record.Read(bytes.data(), 11));
    EXPECT_FALSE(record.Read(bytes.data(), 15)) << "MOVE needs 16 bytes";
    EXPECT_FALSE(record.Read(nullptr, 40));
    bytes[ActionRecord::kTypeAt] = 21;
    EXPECT_FALSE(record.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(record.byData[0], 1) << "a refused read changes nothing";

    for (std::uint8_t& byte : record.byData)
        byte = 0x55;
    bytes[ActionRecord::kTypeAt] = static_cast<std::uint8_t>(ActionType::MOVE);
    ASSERT_TRUE(record.Read(bytes.data(), 16));
    EXPECT_EQ(record.U16<ActionRecord::kMoveSpeedAt>(), 0x7777);
    for (std::uint32_t at = 16; at < ActionRecord::kMaxLength; ++at)
        EXPECT_EQ(record.byData[at], 0) << at;
}

TEST(WirePositionTest, CoordinatesClampAndDirectionsTakeTheLowByte)
{
    EXPECT_EQ(Packet::EncodeDirection(std::numbers::pi_v<float>), 128);
    EXPECT_EQ(Packet::EncodeDirection(-std::numbers::pi_v<float> / 2), 192);
    EXPECT_EQ(Packet::EncodeDirection(std::nanf("")), 0);
    struct Case {
        float value;
        std::uint16_t encoded;
    };
    const Case cases[] = {{-0.5f, 0},        {0.0f, 0},   {1.5f, 192},          {511.9921875f, 65535},
                          {512.0f, 65535},   {1e30f, 65535}, {std::nanf(""), 0}, {100.004f, 12800}};
    for (const Case& c : cases)
        EXPECT_EQ(Packet::EncodeCoordinate(c.value), c.encoded) << c.value;

    const Packet::WirePosition position = Packet::EncodePosition(-3.0f, 70000.0f, std::numbers::pi_v<float> / 2);
    EXPECT_EQ(position.wX, 0);
    EXPECT_EQ(position.wY, 65535);
    EXPECT_EQ(position.wDirection, 64) << "the direction byte below a high byte of 0";

    const Packet::Position decoded = Packet::DecodePosition({1280, 64, 0xFF80});
    EXPECT_FLOAT_EQ(decoded.fX, 10.0f);
    EXPECT_FLOAT_EQ(decoded.fY, 0.5f);
    EXPECT_FLOAT_EQ(decoded.fDirection, std::numbers::pi_v<float>) << "the high byte is not part of the direction";
}

} // namespace
