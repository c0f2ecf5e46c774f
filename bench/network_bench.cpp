// Speed of the transport codec against zlib's CRC-32 alone. Each benchmark times a batch of codec
// operations on a 1024-byte packet and a batch of crc32 over 1024 bytes in the same run, and
// reports both and their ratio (codec time / crc32 time; the target is at most 2). The codec side
// also pays for putting the packet in place: a copy of the host-order packet before each Encode,
// and the copy of the received bytes into the receive buffer before each Decode.

#include <zlib.h>

#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "module/network/packet.h"
#include "module/network/session/cipher.h"

namespace {

using Network::PacketBuffer;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 1000;

PacketBuffer FullPacket()
{
    PacketBuffer packet;
    Network::PutU16(packet, Network::PacketHeader::kLengthAt, Network::kPacketSize);
    Network::PutU32(packet, Network::PacketHeader::kOpcodeAt, 0x05010001);
    for (std::uint32_t i = 16; i < Network::kPacketSize; ++i)
        packet.bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return packet;
}

// Times kBatch runs of the codec operation and of crc32 over the packet's bytes per iteration.
template <typename CodecOp>
void Compare(benchmark::State& state, CodecOp codecOp)
{
    const PacketBuffer reference = FullPacket();
    Clock::duration codecTime{}, crcTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            codecOp();
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            uLong crc = crc32(0, reference.bytes, Network::kPacketSize);
            benchmark::DoNotOptimize(crc);
        }
        crcTime += Clock::now() - middle;
        codecTime += middle - start;
    }
    const double operations = static_cast<double>(state.iterations()) * kBatch;
    const double codecNs = std::chrono::duration<double, std::nano>(codecTime).count() / operations;
    const double crcNs = std::chrono::duration<double, std::nano>(crcTime).count() / operations;
    state.counters["codec_ns"] = codecNs;
    state.counters["crc32_ns"] = crcNs;
    state.counters["codec/crc32"] = crcNs > 0 ? codecNs / crcNs : 0;
}

void BM_Encode1024(benchmark::State& state)
{
    const std::uint8_t key[2] = {0x12, 0x34};
    Network::Session::Cipher::TCP codec(key);
    const PacketBuffer reference = FullPacket();
    PacketBuffer packet;
    Compare(state, [&] {
        std::memcpy(packet.bytes, reference.bytes, Network::kPacketSize);
        codec.Encode(1, packet);
        benchmark::DoNotOptimize(packet.bytes[0]);
    });
}
BENCHMARK(BM_Encode1024);

void BM_Decode1024(benchmark::State& state)
{
    const std::uint8_t key[2] = {0x12, 0x34};
    Network::Session::Cipher::TCP codec(key);
    PacketBuffer wire = FullPacket();
    codec.Encode(1, wire);
    codec.Init();
    Compare(state, [&] {
        Network::IoBuffer* free = codec.GetReceiveBuffer();
        std::memcpy(free->data, wire.bytes, Network::kPacketSize);
        free->length = Network::kPacketSize;
        codec.CommitReceived();
        PacketBuffer* packet = codec.Decode();
        benchmark::DoNotOptimize(packet);
        delete packet;
    });
}
BENCHMARK(BM_Decode1024);

} // namespace
