// The scripted servers' handling of what clients send: a login server and a game server over the
// in-memory sockets, the input's records played as clients on them, both servers stepped after
// each record. A client follows the hello reply's key, as the program's client does.
//
// The input is records of a kind byte and a 16-bit little-endian size:
//   kind % 4 == 0  the size's bytes as a host-order packet (its Length the size, at least the
//                  header's), framed under the client's key on the newest connection
//   kind % 4 == 1  the size's bytes as they are, on the newest connection
//   kind % 4 == 2  no bytes: a new connection, to the login server (kind / 4 even) or the game
//                  server (odd)
//   kind % 4 == 3  no bytes: the newest connection's client leaves
// Before the first connection record, bytes go to a login connection made for them. A lock whose
// session server id and serial key are both 0 takes the latest login's, so that inputs reach the
// world's requests after it.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/section/section.h"
#include "module/network/packet.h"
#include "module/network/session.h"
#include "platform/memory_socket.h"
#include "share/logicprocess/parser/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/records.h"
#include "tools/demo/servers.h"

namespace Fuzz::DemoServers {

namespace {

namespace Header = Network::PacketHeader;

// The game server's lock: the session server id at 16, the serial key at 20.
constexpr std::uint32_t kLock = 0x04000000;

// The record parser and its section service, made when the shared installation has none.
struct RecordParser {
    RecordParser()
    {
        if (Framework::ISection::ms_pInstance == nullptr)
            sections = std::make_unique<Framework::Section::Provider>();
        if (Framework::IParser::ms_pInstance == nullptr)
            parser = std::make_unique<Framework::Parser::Provider>();
    }
    std::unique_ptr<Framework::Section::Provider> sections;
    std::unique_ptr<Framework::Parser::Provider> parser;
};

class Clients {
public:
    Clients() : m_Sockets(Platform::InstallMemorySocketBackend()), m_Game(m_Login)
    {
        if (!m_Login.Listen() || !m_Game.Listen())
            Fail("the servers could not listen");
    }
    ~Clients() { Platform::InstallMemorySocketBackend(); }
    Clients(const Clients&) = delete;
    Clients& operator=(const Clients&) = delete;

    void Connect(bool game)
    {
        Client client;
        client.socket = m_Sockets.Arrive(game ? m_Game.Peer().Port() : m_Login.Peer().Port());
        client.codec = std::make_unique<Demo::PeerProtocol>();
        client.codec->answerHello = false;
        m_Clients.push_back(std::move(client));
        Step();
    }
    void DeliverPacket(std::string_view bytes)
    {
        Network::PacketBuffer packet;
        const std::size_t size = std::min<std::size_t>(bytes.size(), Network::kPacketSize);
        std::memcpy(packet.bytes, bytes.data(), size);
        Network::PutU16(packet, Header::kLengthAt, static_cast<std::uint16_t>(std::max<std::size_t>(size, Network::kHeaderSize)));
        if (Header::GetOpcode(packet) == kLock && Network::GetU32(packet, 16) == 0 && Network::GetU32(packet, 20) == 0) {
            Network::PutU32(packet, 16, m_Login.LastSessionServerId());
            Network::PutU32(packet, 20, m_Login.LastSerialKey());
        }
        Client& client = Newest();
        m_Sockets.Deliver(client.socket, client.codec->Encode(packet));
        Step();
    }
    void Deliver(std::string_view bytes)
    {
        m_Sockets.Deliver(Newest().socket, bytes.data(), bytes.size());
        Step();
    }
    void Leave()
    {
        if (!m_Clients.empty()) {
            m_Sockets.EndConnection(m_Clients.back().socket);
            m_Clients.pop_back();
        }
        Step();
    }
    bool Answered() const { return !m_Login.Requests().empty() || !m_Game.Requests().empty(); }

private:
    struct Client {
        Platform::SocketHandle socket = Platform::INVALID_SOCKET;
        std::unique_ptr<Demo::PeerProtocol> codec;
    };

    Client& Newest()
    {
        if (m_Clients.empty())
            Connect(false);
        return m_Clients.back();
    }
    // Steps both servers and reads their answers as the clients; a hello reply's key frames the
    // client's later packets.
    void Step()
    {
        m_Login.Step(0);
        m_Game.Step(0);
        if (m_Login.Peer().ConnectionCount() > Demo::ScriptedPeer::kMostConnections ||
            m_Game.Peer().ConnectionCount() > Demo::ScriptedPeer::kMostConnections)
            Fail("a server holds more connections than it may");
        for (Client& client : m_Clients) {
            for (const Network::PacketBuffer& packet : client.codec->Feed(m_Sockets.TakeWritten(client.socket))) {
                if (Header::GetOpcode(packet) == Network::Session::kOpHelloReply) {
                    client.codec->Reset({packet.bytes[24], packet.bytes[28]});
                    break;
                }
            }
        }
    }

    Platform::MemorySocketBackend& m_Sockets;
    RecordParser m_Parser;  // made before the servers, which make Info parts with it
    Demo::LoginServer m_Login;
    Demo::GameServer m_Game;
    std::vector<Client> m_Clients;
};

// The bytes of a request of the opcode and length, with texts at their offsets and u32 fields
// (host order) at theirs.
std::string Request(std::uint32_t opcode, std::uint16_t length, std::vector<std::pair<std::size_t, std::string>> texts = {},
                    std::vector<std::pair<std::size_t, std::uint32_t>> fields = {})
{
    Network::PacketBuffer packet;
    Network::PutU16(packet, Header::kLengthAt, length);
    Network::PutU32(packet, Header::kOpcodeAt, opcode);
    for (const auto& [at, text] : texts)
        std::memcpy(packet.bytes + at, text.c_str(), text.size() + 1);
    for (const auto& [at, value] : fields)
        Network::PutU32(packet, at, value);
    return std::string(reinterpret_cast<const char*>(packet.bytes), length);
}

std::string SessionRequest(std::uint32_t opcode, std::uint32_t time)
{
    const Network::PacketBuffer packet = Demo::SessionPacket(opcode, 20, {time});
    return std::string(reinterpret_cast<const char*>(packet.bytes), 20);
}

} // namespace

bool Run(std::string_view input)
{
    Clients clients;
    std::size_t at = 0;
    std::uint8_t kind = 0;
    std::string_view bytes;
    while (NextRecord(input, at, kind, bytes)) {
        switch (kind % 4) {
        case 0: clients.DeliverPacket(bytes); break;
        case 1: clients.Deliver(bytes); break;
        case 2: clients.Connect((kind / 4) % 2 == 1); break;
        default: clients.Leave(); break;
        }
    }
    return clients.Answered();
}

Seeds MakeSeeds()
{
    const std::string login = Request(0x03000000, 52, {{16, "walker"}, {33, "secret"}});
    // The road on the login server: hello, login, list, creation, deletion, check-out, a ping.
    const std::string road = Record(2) + Record(0, SessionRequest(Network::Session::kOpHello, 1000)) + Record(0, login) +
                             Record(0, Request(0x02060000, 24)) +
                             Record(0, Request(0x03020000, 44, {{16, "Maker"}}, {{40, 0x00020700}})) +
                             Record(0, Request(0x03020002, 44, {{16, "Maker"}})) +
                             Record(0, Request(0x03010000, 44, {{16, "Wayfarer"}})) +
                             Record(0, SessionRequest(Network::Session::kOpPing, 2000));
    // The game server: a lock (its keys are not the login's, so it is refused), chat, the unlock,
    // the guild's first request; then the way back: check-in and logout.
    const std::string game = Record(0, login) + Record(6) + Record(0, Request(0x04000000, 64, {{24, "U10001"}}, {{16, 1}, {20, 2}})) +
                             Record(0, Request(0x050D0003, 30, {{24, "hello"}}, {{16, 0x0100002A}, {20, 6}})) +
                             Record(0, Request(0x04000006, 16)) + Record(0, Request(0x09020000, 16)) + Record(2) +
                             Record(0, Request(0x03010002, 64, {{24, "Wayfarer"}, {49, "U10001"}})) +
                             Record(0, Request(0x03000002, 16)) + Record(3);
    // A short request, then bytes that break the stream.
    const std::string bad = Record(0, Request(0x03000000, 20)) + Record(1, "not a packet at all, not one at all");
    // The items: a lock with the login's keys, then the bag's, the equipment's, the belt's and the
    // ground's requests: the sword worn, arrows split and dropped, coins dropped, both picked up,
    // a potion drunk, a short request.
    const std::string world = Record(0, login) + Record(0, Request(0x03010000, 44, {{16, "Wayfarer"}})) + Record(6) +
                              Record(0, Request(kLock, 64, {{24, "U10001"}})) +
                              Record(0, Request(0x05000000, 24, {}, {{16, 0}, {20, 1}})) +
                              Record(0, Request(0x050c0000, 20, {}, {{16, 4}})) +
                              Record(0, Request(0x05000000, 24, {}, {{16, 0x0A000100}, {20, 0}})) +
                              Record(0, Request(0x05020001, 24, {}, {{16, 0x0A000500}})) +
                              Record(0, Request(0x05030000, 28, {}, {{16, 0x0A000500}, {24, 100}})) +
                              Record(0, Request(0x05020003, 24, {}, {{16, 0x0A000001}, {20, 1}})) +
                              Record(0, Request(0x05030003, 20, {}, {{16, 0x0A000002}})) +
                              Record(0, Request(0x05000002, 20, {}, {{16, 1}})) + Record(0, Request(0x05010000, 20, {}, {{16, 15}})) +
                              Record(0, Request(0x050c0002, 20)) + Record(0, Request(0x05120000, 20, {}, {{16, 0x0A000001}})) +
                              Record(0, Request(0x05000000, 18));
    // The fight and the skills on the game server: a stand and a walk of the player, a sector, a
    // melee and a ranged hit on the monster, a respawn, a skill's level-up, quick slot, use, cast
    // and fire; each also cut short.
    std::string fight = Record(0, login) + Record(0, Request(0x03010000, 44, {{16, "Wayfarer"}})) + Record(6) +
                        Record(0, Request(kLock, 64, {{24, "U10001"}}));
    const std::vector<std::string> fightRequests = {
        Request(0x050D0000, 48, {}, {{16, 0x0100002A}, {20, 1000}, {24, 0x0A000500}, {28, 0x01000000}}),
        Request(0x050D0000, 48, {}, {{16, 0x0100002A}, {20, 1000}, {24, 0x0A000500}, {28, 0x02000000}, {32, 0x01000140}}),
        Request(0x050D0001, 20, {}, {{16, 3}}),
        Request(0x06000000, 32, {}, {{16, 0x0100002A}, {20, 0x03000015}}),
        Request(0x06020001, 32, {}, {{16, 0x0100002A}, {20, 1}, {24, 0x03000015}}),
        Request(0x05060007, 16),
        Request(0x05150002, 20, {}, {{16, 5}}),
        Request(0x05150004, 20, {}, {{16, 0x00000051}}),
        Request(0x05150006, 20),
        Request(0x05150008, 36, {}, {{16, 0x00010051}, {20, 0}, {22, 0x03000015}}),
        Request(0x0515000A, 28, {}, {{16, 0x51}}),
        Request(0x0515000B, 32, {}, {{16, 0x51}})};
    for (const std::string& request : fightRequests)
        fight += Record(0, request) + Record(0, request.substr(0, 17));
    return {road, game, bad, world, fight};
}

} // namespace Fuzz::DemoServers
