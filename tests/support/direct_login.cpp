/*
 * Plays the client side of one login exchange over a polled socket: connect, encode a request,
 * send it, then read until answers decode. One codec serves both directions, and a failed step
 * leaves the returned list empty.
 */
#include "direct_login.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/socket.h"
#include "tools/demo/peer.h"

namespace DirectLogin {

std::vector<Network::PacketBuffer> Login(std::uint16_t port, const std::array<std::uint8_t, 2>& initialKey)
{
    const Platform::SocketHandle socket = Platform::OpenSocket();
    if (socket == Platform::INVALID_SOCKET)
        return {};
    const int connected = Platform::Connect(socket, Platform::InetAddr("127.0.0.1"), port);
    std::vector<Network::PacketBuffer> answers;
    // A connect still in progress passes here; the send loop below finds out whether it completes.
    if (connected == 0 || connected == Platform::WSAEWOULDBLOCK) {
        Demo::PeerProtocol codec;
        codec.answerHello = false;
        codec.Reset(initialKey);
        Network::PacketBuffer request;
        Network::PutU16(request, Network::PacketHeader::kLengthAt, 52);
        Network::PutU32(request, Network::PacketHeader::kOpcodeAt, 0x03000000);
        // Seven bytes carry the terminating zero along with the six letters.
        std::memcpy(request.bytes + 16, "walker", 7);
        std::memcpy(request.bytes + 33, "secret", 7);
        const std::vector<std::uint8_t> bytes = codec.Encode(request);
        bool sent = false;
        for (int look = 0; look < 500 && !sent; ++look) {
            std::uint32_t written = 0;
            sent = Platform::Send(socket, bytes.data(), static_cast<std::uint32_t>(bytes.size()), written) == 0 &&
                   written == bytes.size();  // fails while the connect goes on
            if (!sent)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Skipped when nothing was sent. An empty result from Feed keeps the loop reading, and the
        // first chunk that yields packets ends it. The 500 looks of 10 ms are this loop's own five
        // seconds, on top of those spent sending.
        for (int look = 0; sent && look < 500 && answers.empty(); ++look) {
            std::uint8_t chunk[1024];
            std::uint32_t received = 0;
            if (Platform::Receive(socket, chunk, sizeof(chunk), received) == 0 && received > 0)
                answers = codec.Feed(std::vector<std::uint8_t>(chunk, chunk + received));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Platform::CloseSocket(socket);
    return answers;
}

} // namespace DirectLogin
