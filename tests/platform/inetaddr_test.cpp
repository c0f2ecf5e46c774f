#include "platform/inetaddr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The bytes of an address in memory order: network order puts the first part first.
std::uint32_t Bytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    const std::uint8_t bytes[4] = {a, b, c, d};
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

TEST(InetAddrTest, DottedTextsBecomeNetworkOrderAddresses)
{
    const struct {
        const char* text;
        std::uint32_t address;
    } cases[] = {
        {"1.2.3.4", Bytes(1, 2, 3, 4)},
        {"127.0.0.1", Bytes(127, 0, 0, 1)},
        {"192.168.0.255", Bytes(192, 168, 0, 255)},
        {"10.1", Bytes(10, 0, 0, 1)},          // the last part fills the remaining bytes
        {"0x7f.1", Bytes(127, 0, 0, 1)},       // hexadecimal part
        {"010.0.0.1", Bytes(8, 0, 0, 1)},      // octal part
        {"255.255.255.255", 0xFFFFFFFFu},      // the same as a refusal
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::InetAddr(c.text), c.address) << c.text;
}

TEST(InetAddrTest, TextsItRefusesGiveAllBitsSet)
{
    for (const char* text : {"", "abc", "1.2.3.256", "1.2.3.4.5", "1..2.3", "1.2.3.4x"})
        EXPECT_EQ(Platform::InetAddr(text), 0xFFFFFFFFu) << text;
    EXPECT_EQ(Platform::InetAddr(nullptr), 0xFFFFFFFFu);
}

} // namespace
