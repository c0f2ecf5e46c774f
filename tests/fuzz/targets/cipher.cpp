// The stream codec of a session: the bytes a server sends, cut back into checked packets as the
// socket layer hands them over, a piece at a time. The input is the two key bytes, the size of
// each piece (0: as much as the codec takes) and then the stream.

#include <algorithm>
#include <cstring>
#include <memory>

#include "module/network/packet.h"
#include "module/network/session/cipher.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::Cipher {

namespace {

namespace Header = Network::PacketHeader;

constexpr std::size_t kStreamAt = 3;

std::uint8_t ByteAt(std::string_view input, std::size_t at)
{
    return at < input.size() ? static_cast<std::uint8_t>(input[at]) : 0;
}

// A packet of the opcode and length with a payload that counts up, in wire form under the key.
std::string Wire(const std::uint8_t* key, std::uint16_t sequence, std::uint32_t opcode, std::uint16_t length)
{
    std::unique_ptr<Network::PacketBuffer> packet(Header::Make(opcode, length, 1234));
    for (std::uint32_t i = Network::kHeaderSize; i < length; ++i)
        packet->bytes[i] = static_cast<std::uint8_t>(i);
    Network::Session::Cipher::TCP codec(key);
    codec.Encode(sequence, *packet);
    return std::string(reinterpret_cast<const char*>(packet->bytes), length);
}

} // namespace

bool Run(std::string_view input)
{
    const std::uint8_t key[2] = {ByteAt(input, 0), ByteAt(input, 1)};
    const std::size_t piece = ByteAt(input, 2);
    const std::string_view stream = input.substr(std::min(input.size(), kStreamAt));
    Network::Session::Cipher::TCP codec(key);
    codec.Init();
    bool decoded = false;
    std::size_t done = 0;
    while (!codec.IsBroken()) {
        Network::IoBuffer* free = codec.GetReceiveBuffer();
        if (free == nullptr || done >= stream.size())
            break;
        const std::size_t count = std::min<std::size_t>({free->length, stream.size() - done, piece == 0 ? stream.size() : piece});
        std::memcpy(free->data, stream.data() + done, count);
        free->length = static_cast<std::uint32_t>(count);
        codec.CommitReceived();
        done += count;
        while (Network::PacketBuffer* packet = codec.Decode()) {
            const std::unique_ptr<Network::PacketBuffer> owned(packet);
            const std::uint32_t length = Header::GetLength(*packet);
            if (length < Network::kHeaderSize || length > Network::kPacketSize)
                Fail("a packet of length " + std::to_string(length) + " was decoded");
            decoded = true;
        }
    }
    return decoded;
}

Seeds MakeSeeds()
{
    const std::uint8_t key[2] = {0x3A, 0x7C};
    const std::string head(reinterpret_cast<const char*>(key), 2);
    const std::string packets = Wire(key, 0, 0x00020083, 20) + Wire(key, 1, 0x05010001, 1024) +
                                Wire(key, 1, 0x05010081, 16) + Wire(key, 2, 0x00020005, 18);
    return {head + '\0' + packets, head + '\x07' + packets, head + '\x01' + Wire(key, 9, 0x05020002, 300)};
}

} // namespace Fuzz::Cipher
