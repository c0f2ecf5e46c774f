/*
 * Tests the TCP codec, which scrambles outgoing packets and cuts the received byte stream back
 * into them, and the packet header helpers it relies on. The codec tests build a packet, encode it
 * to wire bytes, hand those over as one or more reads and decode until null comes back. One codec
 * does both directions, and the two key bytes stay in the fixture, so a test can change the key
 * between an encode and a decode. Null from a decode means either that bytes are still awaited or
 * that the stream is broken; IsBroken tells the two apart.
 */
#include <gmock/gmock.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "module/network/packet.h"
#include "module/network/session/cipher.h"

namespace {

using Network::PacketBuffer;
using Network::Session::Cipher::TCP;
using testing::ElementsAre;
using testing::ElementsAreArray;
namespace Header = Network::PacketHeader;

// Builds a packet in host order with a payload that depends on position, so a shifted or swapped
// byte shows up. Byte 16, for instance, is 16 * 7 + 3 = 115.
PacketBuffer Packet(std::uint32_t opcode, std::uint16_t length, std::uint32_t time = 0)
{
    PacketBuffer packet;
    Network::PutU16(packet, Header::kLengthAt, length);
    Network::PutU32(packet, Header::kTimeAt, time);
    Network::PutU32(packet, Header::kOpcodeAt, opcode);
    // The second bound matters because some tests stamp a length larger than the buffer, such as
    // 0x0506; the header keeps that length while the fill stops at the buffer's end.
    for (std::uint32_t i = 16; i < length && i < Network::kPacketSize; ++i)
        packet.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return packet;
}

// A codec over a key of its own, with helpers to feed it bytes.
class CipherTest : public testing::Test {
protected:
    void SetUp() override { codec.Init(); }

    std::vector<std::uint8_t> Encoded(PacketBuffer packet, std::uint16_t sequence = 0)
    {
        // The length has to be read first, since encoding scrambles the header in place. The
        // packet is taken by value, so the caller's copy stays in host order.
        const std::uint16_t length = Header::GetLength(packet);
        codec.Encode(sequence, packet);
        return std::vector<std::uint8_t>(packet.bytes, packet.bytes + length);
    }

    // Hands the codec bytes as one read; false when its buffer had no room for all of them.
    bool Receive(const std::vector<std::uint8_t>& bytes)
    {
        // The returned length is the room left on entry; it is overwritten with the count of bytes
        // delivered before the commit.
        Network::IoBuffer* free = codec.GetReceiveBuffer();
        if (free == nullptr || free->length < bytes.size())
            return false;
        std::memcpy(free->data, bytes.data(), bytes.size());
        free->length = static_cast<std::uint32_t>(bytes.size());
        codec.CommitReceived();
        return true;
    }

    // The caller owns a decoded packet, so it is wrapped at once.
    std::unique_ptr<PacketBuffer> Decode() { return std::unique_ptr<PacketBuffer>(codec.Decode()); }

    // Declared before the codec so that it is initialized first. The codec reads these bytes at
    // each use, so changing them here changes the key in force.
    std::uint8_t key[2] = {0x12, 0x34};
    TCP codec{key};
};

TEST_F(CipherTest, AHelloHasItsKnownWireForm)
{
    PacketBuffer hello = Packet(0x00020080, 20);
    const std::uint8_t payload[] = {1, 2, 3, 4};
    std::memcpy(hello.bytes + 16, payload, 4);
    // The first payload byte can be followed by hand: 0x01 ^ 0x26 (the two key bytes xored) ^ 0x64
    // (low byte of CRC table entry 16) = 0x43.
    EXPECT_THAT(Encoded(hello), ElementsAre(0xdd, 0xd9, 0xb3, 0xe1, 0x3f, 0xa9, 0x13, 0x91, 0x14, 0x82, 0x38, 0xae,
                                            0x0d, 0x99, 0x21, 0x37, 0x43, 0xd6, 0x6d, 0xfc));
}

// The CRC covers everything behind its own four bytes, after scrambling, and is stored high byte
// first. Length 16 is the case without payload, where only 12 header bytes are summed.
TEST_F(CipherTest, TheStampedCrcIsZlibsCrcOfTheBytesAsSent)
{
    for (std::uint16_t length : {16, 17, 300, 1024}) {
        const std::vector<std::uint8_t> wire = Encoded(Packet(0x05010203, length, 99), 7);
        const auto crc = static_cast<std::uint32_t>(crc32(0, wire.data() + 4, length - 4u));
        EXPECT_THAT(std::vector<std::uint8_t>(wire.begin(), wire.begin() + 4),
                    ElementsAre(crc >> 24, (crc >> 16) & 0xFF, (crc >> 8) & 0xFF, crc & 0xFF))
            << length;
    }
}

TEST_F(CipherTest, EveryPayloadByteIsXoredWithTheKeyAndTheLowByteOfItsPositionsCrcTableEntry)
{
    // Lengths that end inside a word, on a word, past one turn of the table and at the end.
    const z_crc_t* table = get_crc_table();
    const std::uint8_t keyByte = key[0] ^ key[1];
    for (std::uint16_t length : {16, 19, 24, 255, 256, 261, 519, 1024}) {
        const PacketBuffer original = Packet(0x05010203, length);
        const std::vector<std::uint8_t> wire = Encoded(original);
        for (std::uint32_t i = 16; i < length; ++i) {
            // The index wraps, so byte 256 uses table entry 0 again; the cast keeps only the low
            // byte of the entry.
            const auto expected = static_cast<std::uint8_t>(original.bytes[i] ^ keyByte ^ table[i & 0xFF]);
            ASSERT_EQ(wire[i], expected) << length << " at " << i;
        }
    }
}

TEST_F(CipherTest, DecodingRestoresHeaderPayloadAndSequence)
{
    const PacketBuffer original = Packet(0x05010203, 1024, 0xCAFEF00D);
    ASSERT_TRUE(Receive(Encoded(original, 0xBEEF)));
    const auto decoded = Decode();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Header::GetSequence(*decoded), 0xBEEF);
    EXPECT_EQ(Header::GetLength(*decoded), 1024);
    EXPECT_EQ(Header::GetTime(*decoded), 0xCAFEF00Du);
    EXPECT_EQ(Header::GetOpcode(*decoded), 0x05010203u);
    EXPECT_TRUE(std::equal(original.bytes + 16, original.bytes + 1024, decoded->bytes + 16));
    // No packet is left, yet the stream is intact: running out of bytes must not count as broken.
    EXPECT_EQ(Decode(), nullptr);
    EXPECT_FALSE(codec.IsBroken());
}

// The second packet starts at offset 40 of the read, so its key stream must start over from its
// own first byte and not run on from the first packet.
TEST_F(CipherTest, TwoPacketsInOneReadBothDecode)
{
    std::vector<std::uint8_t> wire = Encoded(Packet(0x05000001, 40), 1);
    const std::vector<std::uint8_t> second = Encoded(Packet(0x05000002, 23), 2);
    wire.insert(wire.end(), second.begin(), second.end());
    ASSERT_TRUE(Receive(wire));
    const auto first = Decode();
    const auto next = Decode();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Header::GetOpcode(*first), 0x05000001u);
    EXPECT_EQ(Header::GetOpcode(*next), 0x05000002u);
    const PacketBuffer original = Packet(0x05000002, 23);
    EXPECT_TRUE(std::equal(original.bytes + 16, original.bytes + 23, next->bytes + 16));
    EXPECT_EQ(Decode(), nullptr);
}

TEST_F(CipherTest, APacketOverThreeReadsDecodesOnceWithItsHeaderUnscrambledOnce)
{
    const PacketBuffer original = Packet(0x05000003, 100, 5);
    const std::vector<std::uint8_t> wire = Encoded(original, 9);
    // Header split too: decoding after each read must not unscramble a byte twice.
    for (auto [from, to] : {std::pair{0, 10}, std::pair{10, 60}, std::pair{60, 100}}) {
        ASSERT_TRUE(Receive(std::vector<std::uint8_t>(wire.begin() + from, wire.begin() + to)));
        // After 10 bytes not even the 16-byte header is complete; after 60 the header is readable
        // but 40 bytes are still missing.
        if (to < 100) {
            EXPECT_EQ(Decode(), nullptr) << to;
        }
    }
    const auto decoded = Decode();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Header::GetSequence(*decoded), 9);
    // The comparison starts at the length field, as the CRC and sequence in front of it were set
    // by the encoding.
    EXPECT_TRUE(std::equal(original.bytes + 6, original.bytes + 100, decoded->bytes + 6));
    EXPECT_EQ(Decode(), nullptr);
}

// Both packets are in the buffer before the key changes, so the codec may not unscramble ahead.
// With the old key byte 0x26 in place of 0x76, each scrambled byte would be off by 0x50, and the
// length 30 would read as 0x504E.
TEST_F(CipherTest, BytesBehindAPacketDecodeWithTheKeyInForceWhenTheirTurnComes)
{
    std::vector<std::uint8_t> wire = Encoded(Packet(0x00020081, 32));
    key[0] = 0x77;
    key[1] = 0x01;
    const std::vector<std::uint8_t> after = Encoded(Packet(0x05000004, 30), 1);
    wire.insert(wire.end(), after.begin(), after.end());
    // Back to the first key, under which the first packet was encoded.
    key[0] = 0x12;
    key[1] = 0x34;
    ASSERT_TRUE(Receive(wire));
    ASSERT_NE(Decode(), nullptr);
    key[0] = 0x77;  // the reply's new key, taken before the next packet is decoded
    key[1] = 0x01;
    const auto next = Decode();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Header::GetOpcode(*next), 0x05000004u);
}

TEST_F(CipherTest, AStreamThatCannotBeDecodedIsBrokenUntilInit)
{
    struct Case {
        const char* name;
        std::uint16_t length;  // written into the header before encoding
        bool corrupt;          // one payload byte changed on the wire
    };
    for (const Case& c : {Case{"length 1025", 1025, false}, Case{"length 15", 15, false},
                          Case{"failed CRC", 40, true}}) {
        codec.Init();
        PacketBuffer packet = Packet(0x05000005, 40);
        // The length is stamped after the fill and exactly 40 bytes are sent, so the header
        // disagrees with the data. 1025 is one above the largest length and 15 one below the bare
        // header.
        Network::PutU16(packet, Header::kLengthAt, c.length);
        codec.Encode(1, packet);
        std::vector<std::uint8_t> wire(packet.bytes, packet.bytes + 40);
        if (c.corrupt)
            wire[30] ^= 0x01;
        ASSERT_TRUE(Receive(wire)) << c.name;
        EXPECT_EQ(Decode(), nullptr) << c.name;
        // Without this check a null could pass for a packet that is merely incomplete.
        EXPECT_TRUE(codec.IsBroken()) << c.name;

        // Nothing more decodes, not even a good packet behind it.
        ASSERT_TRUE(Receive(Encoded(Packet(0x05000006, 20))));
        EXPECT_EQ(Decode(), nullptr) << c.name;
    }
    // Init clears the broken mark and also drops the bytes left over from the last case, or the
    // good packet would not be at the front.
    codec.Init();
    EXPECT_FALSE(codec.IsBroken());
    ASSERT_TRUE(Receive(Encoded(Packet(0x05000006, 20))));
    EXPECT_NE(Decode(), nullptr);
}

TEST_F(CipherTest, TheReceiveBufferHoldsOnePacketAtMost)
{
    const std::vector<std::uint8_t> wire = Encoded(Packet(0x05000007, 1024));
    ASSERT_TRUE(Receive(std::vector<std::uint8_t>(wire.begin(), wire.begin() + 1000)));
    // 1000 of 1024 bytes are taken, which leaves room for 24.
    EXPECT_EQ(codec.GetReceiveBuffer()->length, 24u);
    ASSERT_TRUE(Receive(std::vector<std::uint8_t>(wire.begin() + 1000, wire.end())));
    // A full buffer offers no room until its packet is decoded, so a reader must decode before it
    // asks again.
    EXPECT_EQ(codec.GetReceiveBuffer(), nullptr);
    EXPECT_NE(Decode(), nullptr);
    EXPECT_EQ(codec.GetReceiveBuffer()->length, 1024u);
    codec.Free();
    EXPECT_EQ(codec.GetReceiveBuffer(), nullptr);
    EXPECT_EQ(codec.Decode(), nullptr);
}

// The group is the upper half of the opcode: 0x05000000 gives 0x0500. Sequencing does not follow
// from the group, as 0x00020005 is sequenced while 0x00020080 in the same group is not.
TEST(PacketHeaderTest, SequencingAndGroupsFollowTheOpcode)
{
    struct Case {
        std::uint32_t opcode;
        bool sequenced;
        std::uint16_t group;
    };
    for (const Case& c : {Case{0x00020080, false, 2}, Case{0x00020081, false, 2}, Case{0x00020082, false, 2},
                          Case{0x00020083, false, 2}, Case{0x00020084, false, 2}, Case{0x00020005, true, 2},
                          Case{0x05000000, true, 0x0500}, Case{0x00010002, true, 1}}) {
        const PacketBuffer packet = Packet(c.opcode, 16);
        EXPECT_EQ(Header::IsSequenced(packet), c.sequenced) << std::hex << c.opcode;
        EXPECT_TRUE(Header::IsGroup(packet, c.group)) << std::hex << c.opcode;
        EXPECT_FALSE(Header::IsGroup(packet, static_cast<std::uint16_t>(c.group + 1))) << std::hex << c.opcode;
    }
}

TEST(PacketHeaderTest, WireOrderIsBigEndianWithTheOpcodeInTheCrcPlace)
{
    PacketBuffer packet = Packet(0x01020304, 0x0506, 0x0708090A);
    Header::ToNetworkOrder(packet, 0x0B0C);
    EXPECT_THAT(std::vector<std::uint8_t>(packet.bytes, packet.bytes + 16),
                ElementsAreArray({0x01, 0x02, 0x03, 0x04, 0x0B, 0x0C, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x01, 0x02,
                                  0x03, 0x04}));
    Header::ToHostOrder(packet);
    // The conversion alone computes no CRC; the opcode copy stays in that place until the codec
    // stamps the real value over it.
    EXPECT_EQ(Header::GetCrc(packet), 0x01020304u);
    EXPECT_EQ(Header::GetSequence(packet), 0x0B0C);
    EXPECT_EQ(Header::GetLength(packet), 0x0506);
    EXPECT_EQ(Header::GetTime(packet), 0x0708090Au);
    EXPECT_EQ(Header::GetOpcode(packet), 0x01020304u);
}

} // namespace
