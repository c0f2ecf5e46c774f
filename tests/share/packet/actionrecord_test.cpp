// Action records (their lengths by type, their little-endian fields and the reading of received
// bytes) and the wire encodings of positions and directions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/packet/truncate.h"

namespace {

using Packet::ActionRecord;
using Packet::ActionType;

// Turns a plain number into the enum, so the length test can also pass values such as 21 or 255,
// which name no type.
ActionType Type(int type) { return static_cast<ActionType>(type); }

TEST(ActionRecordTest, EveryTypeHasItsLengthAndTheBytesBeyondTimerHaveNone)
{
    // The index is the type's number: DEFEAT is 7, so its record is lengths[7] = 21 bytes long.
    const std::vector<std::uint32_t> lengths = {17, 12, 16, 21, 28, 22, 19, 21, 19, 17, 20,
                                                17, 19, 19, 19, 13, 20, 12, 12, 12, 17};
    for (int type = 0; type < 256; ++type) {
        // The test type < 21 comes before the lookup because the vector has 21 entries; from 21 to
        // 255 the expected length is 0, which marks a byte as no type.
        const std::uint32_t expected = type < 21 ? lengths[type] : 0;
        EXPECT_EQ(ActionRecord::GetLength(Type(type)), expected) << type;
    }
    // FLY must be as long as kMaxLength, the bound up to which the other tests walk byData.
    ActionRecord record;
    record.SetType(ActionType::FLY);
    EXPECT_EQ(record.GetLength(), ActionRecord::kMaxLength);
}

TEST(ActionRecordTest, FieldsAreLittleEndianAtTheirOffsetsAlignedOrNot)
{
    // The values are chosen so that each byte written shows its own place: time fills bytes 0 to
    // 3, the three position words 4 to 9, the argument 10 and the type 11.
    ActionRecord record;
    record.SetTime(0x04030201);
    record.SetPosition({0x0605, 0x0807, 0x0A09});
    record.SetArgument(0x0B);
    record.SetType(ActionType::DEFEAT);
    record.SetU8<ActionRecord::kPushKindAt>(0x0C);
    // This 16-bit field starts at 15 and the 32-bit one below at 17, both odd offsets, so the
    // accessors can't rely on aligned access.
    record.SetU16<ActionRecord::kDefeatDistanceAt>(0x1110);
    record.SetU32<ActionRecord::kDefeatEndAt>(0x15141312);
    // Byte 11 holds 7, the number of DEFEAT. Bytes 13 and 14 belong to no field set here and must
    // still be 0 from the record's construction. The 21 entries cover the whole DEFEAT record.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 7, 12, 0, 0, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
    EXPECT_EQ(std::vector<int>(record.byData, record.byData + expected.size()), expected);
    EXPECT_EQ(record.GetTime(), 0x04030201u);
    EXPECT_EQ(record.GetPosition().wDirection, 0x0A09);
    EXPECT_EQ(record.GetType(), ActionType::DEFEAT);
    EXPECT_EQ(record.U32<ActionRecord::kDefeatEndAt>(), 0x15141312u);

    ActionRecord timed; // the end time at 13 straddles the 16-bit fields around it
    // Little-endian order puts DD, CC, BB, AA at bytes 13 to 16. The 16-bit field at 12 therefore
    // reads an untouched 0 as its low byte and DD as its high byte, giving 0xDD00.
    timed.SetU32<ActionRecord::kTimedEndAt>(0xAABBCCDD);
    EXPECT_EQ(timed.U32<ActionRecord::kTimedEndAt>(), 0xAABBCCDDu);
    EXPECT_EQ(timed.U8<13>(), 0xDD);
    EXPECT_EQ(timed.U8<16>(), 0xAA);
    EXPECT_EQ(timed.U16<ActionRecord::kSkillIndexAt>(), 0xDD00);
}

TEST(ActionRecordTest, InitSkillClearsTwentyBytes)
{
    // Filling the record with 0xEE first tells a byte that was cleared from one that was never
    // touched; a fresh record would already hold zeros and prove nothing.
    ActionRecord record;
    for (std::uint8_t& byte : record.byData)
        byte = 0xEE;
    ActionRecord::InitSkill(record, 5000, 3);
    EXPECT_EQ(record.GetTime(), 5000u);
    EXPECT_EQ(record.GetArgument(), 3);
    EXPECT_EQ(record.GetType(), ActionType::SKILL);
    // The check starts at 4 because the time 5000 occupies bytes 0 to 3, and it skips the argument
    // and type bytes, which were just set to values other than 0.
    for (std::uint32_t at = 4; at < 20; ++at) {
        if (at != ActionRecord::kArgumentAt && at != ActionRecord::kTypeAt) {
            EXPECT_EQ(record.byData[at], 0) << at;
        }
    }
    // SKILL is 20 bytes long, so byte 20 is the first one past it and has to keep its old content.
    EXPECT_EQ(record.byData[20], 0xEE);
}

TEST(ActionRecordTest, EveryInitialiserClearsItsTypesLengthAndNothingBeyond)
{
    using Init = bool (*)(ActionRecord&, std::uint32_t, std::uint8_t);
    // Pairs an initialiser with the type it must set; one function pointer type fits them since
    // they share a signature.
    struct Case {
        Init init;
        ActionType type;
    };
    const Case cases[] = {
        {ActionRecord::InitEnter, ActionType::ENTER},       {ActionRecord::InitStand, ActionType::STAND},
        {ActionRecord::InitMove, ActionType::MOVE},         {ActionRecord::InitFly, ActionType::FLY},
        {ActionRecord::InitAttack, ActionType::ATTACK},     {ActionRecord::InitDefeat, ActionType::DEFEAT},
        {ActionRecord::InitDead, ActionType::DEAD},         {ActionRecord::InitLeave, ActionType::LEAVE},
        {ActionRecord::InitSkill, ActionType::SKILL},       {ActionRecord::InitRevive, ActionType::REVIVE},
        {ActionRecord::InitBlocking, ActionType::BLOCKING}, {ActionRecord::InitBlocked, ActionType::BLOCKED},
        {ActionRecord::InitGuarding, ActionType::GUARDING}, {ActionRecord::InitMotion, ActionType::MOTION},
    };
    for (const Case& c : cases) {
        ActionRecord record;
        for (std::uint8_t& byte : record.byData)
            byte = 0xEE;
        // The time has no zero byte and differs from the 0xEE fill, so a time left unwritten or
        // written in part would show up below.
        ASSERT_TRUE(c.init(record, 0x01020304, 7));
        const std::uint32_t length = ActionRecord::GetLength(c.type);
        EXPECT_EQ(record.GetType(), c.type);
        EXPECT_EQ(record.GetTime(), 0x01020304u);
        EXPECT_EQ(record.GetArgument(), 7);
        EXPECT_EQ(record.GetLength(), length);
        // Bytes below the type's length must be 0 and those from there on still 0xEE. For FLY the
        // length equals kMaxLength, so no byte beyond is left to compare.
        for (std::uint32_t at = 4; at < ActionRecord::kMaxLength; ++at) {
            if (at == ActionRecord::kArgumentAt || at == ActionRecord::kTypeAt)
                continue;
            EXPECT_EQ(record.byData[at], at < length ? 0 : 0xEE) << static_cast<int>(c.type) << " byte " << at;
        }
    }

    // MAX has no length, so Init must refuse before it writes: a time of 1 would have replaced the
    // 9 in byte 0.
    ActionRecord untouched;
    untouched.byData[0] = 9;
    EXPECT_FALSE(ActionRecord::Init(untouched, ActionType::MAX, 1, 1)) << "a type without a length";
    EXPECT_EQ(untouched.byData[0], 9);
}

TEST(ActionRecordTest, ReadTakesTheTypesLengthAndRefusesShortOrUnknownRecords)
{
    // The 40 bytes are more than any record needs, so a refusal below comes from the length passed
    // in, the null pointer or the type byte, not from the size of the buffer.
    std::vector<std::uint8_t> bytes(40, 0x77);
    bytes[ActionRecord::kTypeAt] = static_cast<std::uint8_t>(ActionType::MOVE);
    ActionRecord record;
    record.byData[0] = 1;
    // The type sits at byte 11, so with 11 bytes the record ends just before the byte that would
    // tell its length.
    EXPECT_FALSE(record.Read(bytes.data(), 11));
    EXPECT_FALSE(record.Read(bytes.data(), 15)) << "MOVE needs 16 bytes";
    EXPECT_FALSE(record.Read(nullptr, 40));
    // 21 is the first number without a length, so even 40 available bytes don't make it readable.
    bytes[ActionRecord::kTypeAt] = 21;
    EXPECT_FALSE(record.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(record.byData[0], 1) << "a refused read changes nothing";

    // Stale content for the successful read to replace; it differs both from the source's 0x77 and
    // from 0.
    for (std::uint8_t& byte : record.byData)
        byte = 0x55;
    bytes[ActionRecord::kTypeAt] = static_cast<std::uint8_t>(ActionType::MOVE);
    // 16 bytes are exactly the length of MOVE, the smallest size that is accepted for it.
    ASSERT_TRUE(record.Read(bytes.data(), 16));
    EXPECT_EQ(record.U16<ActionRecord::kMoveSpeedAt>(), 0x7777);
    // Unlike the initialisers, Read also zeroes the bytes past the type's length, so nothing of an
    // earlier, longer record stays behind.
    for (std::uint32_t at = 16; at < ActionRecord::kMaxLength; ++at)
        EXPECT_EQ(record.byData[at], 0) << at;
}

TEST(WirePositionTest, CoordinatesClampAndDirectionsTakeTheLowByte)
{
    // A turn has 256 steps: pi is half of them, 128, and -pi / 2 is first brought to 3 pi / 2,
    // which gives 192. NaN becomes 0.
    EXPECT_EQ(Packet::EncodeDirection(std::numbers::pi_v<float>), 128);
    EXPECT_EQ(Packet::EncodeDirection(-std::numbers::pi_v<float> / 2), 192);
    EXPECT_EQ(Packet::EncodeDirection(std::nanf("")), 0);
    struct Case {
        float value;
        std::uint16_t encoded;
    };
    // A coordinate is sent in steps of 1/128 and cut, not rounded: 1.5 gives 192, and 100.004
    // gives 12800.512, sent as 12800. The largest value that fits is 65535 / 128 = 511.9921875;
    // beyond it the result stays at 65535, and below 0 it stays at 0.
    const Case cases[] = {{-0.5f, 0},        {0.0f, 0},   {1.5f, 192},          {511.9921875f, 65535},
                          {512.0f, 65535},   {1e30f, 65535}, {std::nanf(""), 0}, {100.004f, 12800}};
    for (const Case& c : cases)
        EXPECT_EQ(Packet::EncodeCoordinate(c.value), c.encoded) << c.value;

    // Each part is clamped by itself: x is below the range, y above it, and the direction, a
    // quarter turn, is still 256 / 4 = 64.
    const Packet::WirePosition position = Packet::EncodePosition(-3.0f, 70000.0f, std::numbers::pi_v<float> / 2);
    EXPECT_EQ(position.wX, 0);
    EXPECT_EQ(position.wY, 65535);
    EXPECT_EQ(position.wDirection, 64) << "the direction byte below a high byte of 0";

    // 1280 / 128 is 10 and 64 / 128 is 0.5. Of 0xFF80 just the low byte 0x80 = 128 counts, which
    // is half a turn.
    const Packet::Position decoded = Packet::DecodePosition({1280, 64, 0xFF80});
    EXPECT_FLOAT_EQ(decoded.fX, 10.0f);
    EXPECT_FLOAT_EQ(decoded.fY, 0.5f);
    EXPECT_FLOAT_EQ(decoded.fDirection, std::numbers::pi_v<float>) << "the high byte is not part of the direction";
}

TEST(WirePositionTest, CoordinatesClampToTheirSixteenBits)
{
    struct Case {
        float value;
        std::uint16_t encoded;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Values next to the step borders: 511.99 * 128 = 65534.72 is cut to 65534, 0.0078125 is
    // exactly one step, and 0.0078 is just short of one and gives 0.
    const Case cases[] = {{-0.5f, 0},         {-infinity, 0},     {511.99f, 65534}, {512.0f, 65535},
                          {1000.0f, 65535},   {infinity, 65535},  {0.0078125f, 1},  {0.0078f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Packet::EncodeCoordinate(c.value), c.encoded) << c.value;
    EXPECT_FLOAT_EQ(Packet::DecodeCoordinate(256), 2.0f);
    EXPECT_FLOAT_EQ(Packet::DecodeCoordinate(65535), 511.9921875f);
}

TEST(WirePositionTest, CellsEncodeAsTheirCornersAndClampFromCell512On)
{
    struct Case {
        std::uint16_t cell;
        std::uint16_t encoded;
    };
    // A cell is 128 steps wide, so cell 3 starts at 384 and cell 511 at 65408. Cell 512 would need
    // 65536, which no longer fits into 16 bits and would wrap to 0; the clamp sends 65535 instead.
    const Case cases[] = {{0, 0}, {3, 384}, {511, 65408}, {512, 65535}, {513, 65535}, {65535, 65535}};
    for (const Case& c : cases) {
        // The third argument is a finished direction word, not an angle, so its high byte 0x01
        // must survive; EncodePosition leaves that byte 0.
        const Packet::WirePosition position = Packet::EncodeCellPosition(c.cell, c.cell, 0x0107);
        EXPECT_EQ(position.wX, c.encoded) << c.cell;
        EXPECT_EQ(position.wY, c.encoded) << c.cell;
        EXPECT_EQ(position.wDirection, 0x0107) << "the direction word as given";
    }
}

TEST(WirePositionTest, DirectionsNormaliseAndWrapAtAFullTurn)
{
    const float pi = std::numbers::pi_v<float>;
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float radians;
        float normalised;
        std::uint8_t encoded; // through EncodePosition
    };
    // The table covers angles inside the turn, whole turns that must come back to 0, and values
    // that are no angle at all, which count as 0. The step is cut, so 6.27 gives 255 and not a
    // wrapped 256.
    const Case cases[] = {
        {pi, pi, 128},
        {-pi / 2, 1.5f * pi, 192},
        {4 * pi, 0.0f, 0},
        {6.27f, 6.27f, 255},               // just below a full turn: 255.46 steps
        {-2 * pi - pi / 2, 1.5f * pi, 192}, // more than a turn below 0
        {1000.0f * pi, 0.0f, 0},
        {std::nanf(""), 0.0f, 0},
        {infinity, 0.0f, 0},
        {-infinity, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // The tolerance allows for float rounding, which grows with the number of turns taken off,
        // as for 1000 pi.
        EXPECT_NEAR(Packet::NormalizeAngle(c.radians), c.normalised, 1e-3f) << c.radians;
        EXPECT_EQ(Packet::EncodePosition(0, 0, c.radians).wDirection, c.encoded) << c.radians;
    }
    // At 1e30 neighbouring floats lie much further apart than a turn, so adding or subtracting
    // single turns would change nothing and a loop doing that would not end.
    for (float radians : {-1e30f, 1e30f, 3e38f, -7.5f, 123456.78f}) {
        const float angle = Packet::NormalizeAngle(radians);
        EXPECT_GE(angle, 0.0f) << radians;
        // A full turn itself is allowed as a result, since rounding can reach it; the encoding
        // then has to wrap it, as checked after the loop.
        EXPECT_LE(angle, Packet::kTurn) << radians;
        Packet::EncodeDirection(radians); // defined for every float
    }
    EXPECT_EQ(Packet::EncodeDirection(Packet::kTurn), 0) << "256 steps wrap";
    EXPECT_FLOAT_EQ(Packet::DecodeDirection(128), pi);
    EXPECT_FLOAT_EQ(Packet::DecodeDirection(64), pi / 2);
}

TEST(WirePositionTest, TheBytesFormWritesSixAndReadsFive)
{
    // The filler makes the sixth byte meaningful: it must be overwritten with 0, the high byte of
    // the direction.
    std::uint8_t bytes[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    Packet::EncodePosition(10.0f, 0.5f, std::numbers::pi_v<float>).Write(bytes);
    // In little-endian order x is 1280 = 0x0500, y is 64 = 0x0040 and the direction is 128 =
    // 0x0080.
    EXPECT_EQ(std::vector<int>(bytes, bytes + 6), (std::vector<int>{0x00, 0x05, 0x40, 0x00, 0x80, 0x00}));

    // The array ends after the low byte of the direction, here 0x40 = 64, a quarter turn.
    const std::uint8_t received[5] = {0x00, 0x05, 0x40, 0x00, 0x40}; // no sixth byte is read
    const Packet::Position decoded = Packet::DecodePosition(received);
    EXPECT_FLOAT_EQ(decoded.fX, 10.0f);
    EXPECT_FLOAT_EQ(decoded.fY, 0.5f);
    EXPECT_FLOAT_EQ(decoded.fDirection, std::numbers::pi_v<float> / 2);
}

TEST(TruncateTest, EveryFloatGivesADefinedInteger)
{
    struct Case {
        float value;
        std::int32_t integer;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Fractions are cut toward zero, NaN gives 0 and values out of range stop at the nearest
    // limit. A plain cast of such values is undefined behaviour in C++. 2147483648 is one above
    // the maximum, while its negative is the minimum and fits exactly.
    const Case cases[] = {{2.9f, 2},
                          {-2.9f, -2},
                          {std::nanf(""), 0},
                          {2147483648.0f, std::numeric_limits<std::int32_t>::max()},
                          {infinity, std::numeric_limits<std::int32_t>::max()},
                          {-2147483648.0f, std::numeric_limits<std::int32_t>::min()},
                          {-1e20f, std::numeric_limits<std::int32_t>::min()},
                          {-infinity, std::numeric_limits<std::int32_t>::min()},
                          {2147483520.0f, 2147483520}}; // the largest float below 2^31
    for (const Case& c : cases) {
        EXPECT_EQ(Packet::TruncateToInt32(c.value), c.integer) << c.value;
        // As a time span a negative value is none.
        EXPECT_EQ(Packet::TruncateToSpan(c.value), c.integer > 0 ? static_cast<std::uint32_t>(c.integer) : 0u) << c.value;
    }
}

TEST(TruncateTest, UnsignedValuesStopAtTheEndsOfTheirRange)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // Negative values stop at 0 instead of wrapping to large numbers. 2147483648 must come through
    // unchanged, so the conversion can't simply reuse the signed range, which ends one below it.
    const struct {
        float value;
        std::uint32_t integer;
    } cases[] = {{2.9f, 2u},
                 {-2.9f, 0u},
                 {std::nanf(""), 0u},
                 {-infinity, 0u},
                 {2147483648.0f, 2147483648u},
                 {4294967040.0f, 4294967040u}, // the largest float below 2^32
                 {4294967296.0f, UINT32_MAX},
                 {1e20f, UINT32_MAX},
                 {infinity, UINT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(Packet::TruncateToUint32(c.value), c.integer) << c.value;
}

} // namespace
