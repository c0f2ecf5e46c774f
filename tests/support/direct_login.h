#pragma once
// A login request sent straight to a login server on 127.0.0.1, outside the program: the way a
// test asks a running demo whether its login port answers. Needs the native socket back end.

#include <array>
#include <cstdint>
#include <vector>

#include "module/network/packet.h"

namespace DirectLogin {

// Connects to the port, sends one login (0x03000000) of an account and password under the initial
// session key, and waits up to five seconds for the answers; the packets that came (host order),
// none when the connection or the exchange failed.
std::vector<Network::PacketBuffer> Login(std::uint16_t port, const std::array<std::uint8_t, 2>& initialKey);

} // namespace DirectLogin
