// The live game scene: the whole program (harness/program.h) on the sample data set, logged in and
// entered into the game once, then fed the input's records, with loop passes between them, so
// that actors enter, change, leave and are named again through the program's own paths: the game
// server's session, the connection model, the game scene's event handlers, the actor registry and
// its dolls, the view center on the recording device and the windows. The input is records:
//   kind % 4 == 0  a packet the game server sends: a 16-bit little-endian pick of its opcode among
//                  the catalogue's (modulo their count), a 16-bit size and that many bytes (as
//                  many as follow, at most the packet's room) from byte 16 on; one pass follows
//   kind % 4 == 1  1 + (kind / 4) % 8 loop passes of 50 ms
//   kind % 4 == 2  a key pressed and released: the next byte
//   kind % 4 == 3  one pass after the clock leaps (kind / 4) quarter seconds
// An input runs at most kMaxPasses passes; the records after them are left. Every input starts in
// the game scene with no actor but the player's (the others told to leave); when an input left the
// game, the next one logs in again from the start.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/network/packet.h"
#include "share/packet/actionpacket.h"
#include "share/packet/position.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/program.h"
#include "tests/support/player_hands.h"
#include "sampledata.h"

namespace Fuzz::GameScene {

namespace {

constexpr std::uint32_t kPassTime = 50;
// The passes of one input's records: enough for every actor of a seed to enter, act and leave.
constexpr std::uint64_t kMaxPasses = 40;
// The game server's notice that actors leave the view: their ids from byte 16 on.
constexpr std::uint32_t kLeave = 0x050D0005;

std::uint16_t U16At(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The program in its game scene with no actor but the player's: the others leave as the game
// server tells them to. When an input left the game, the loop starts again and enters it anew.
// False when the game could not be entered.
bool FreshGame(Program& program)
{
    using Framework::ModelCenter::Model2::IActor;
    if (program.HasQuit() || Program::SceneName() != "SceneGame2") {
        if (!program.IsFresh())
            program.Restart();
        return program.EnterTheGame();
    }
    std::vector<std::uint8_t> leaving;
    if (IActor::IRepository* actors = IActor::IRepository::ms_pInstance) {
        for (IActor* actor = actors->First(); actor != nullptr; actor = actors->Next()) {
            const std::uint32_t id = actor->GetInfo()->GetId();
            if (id == program.Game().objectId)
                continue;
            for (int shift = 0; shift < 32; shift += 8)
                leaving.push_back(static_cast<std::uint8_t>(id >> shift));
        }
    }
    constexpr std::size_t kRoom = Network::kPacketSize - Network::kHeaderSize;
    for (std::size_t at = 0; at < leaving.size(); at += kRoom) {
        const auto first = leaving.begin() + static_cast<std::ptrdiff_t>(at);
        program.Game().Send(kLeave, std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(std::min(kRoom, leaving.size() - at))));
    }
    if (!leaving.empty())
        program.Pass(kPassTime);
    return true;
}

} // namespace

bool Run(std::string_view input)
{
    Program& program = Program::Keep();
    program.SpaceFrames(Program::kFrameSpacing);
    if (!FreshGame(program))
        Fail("the game scene could not be entered; the scene stands at \"" + Program::SceneName() + "\"");
    const std::vector<std::uint32_t>& opcodes = CatalogueOpcodes();
    bool any = false;
    std::size_t at = 0;
    program.SpaceFrames(Program::kFrameSpacing);
    const std::uint64_t first = program.PassCount();
    while (at < input.size() && !program.HasQuit() && program.PassCount() - first < kMaxPasses) {
        const auto kind = static_cast<std::uint8_t>(input[at++]);
        switch (kind % 4) {
        case 0: {
            if (at + 4 > input.size())
                return any;
            const std::uint32_t opcode = opcodes[U16At(input, at) % opcodes.size()];
            const std::size_t size = std::min<std::size_t>({U16At(input, at + 2), input.size() - at - 4,
                                                            Network::kPacketSize - Network::kHeaderSize});
            const auto* body = reinterpret_cast<const std::uint8_t*>(input.data() + at + 4);
            program.Game().Send(opcode, std::vector<std::uint8_t>(body, body + size));
            at += 4 + size;
            program.Pass(kPassTime);
            any = true;
            break;
        }
        case 1:
            for (int pass = 0; pass <= (kind >> 2) % 8; ++pass)
                program.Pass(kPassTime);
            break;
        case 2:
            if (at < input.size())
                PlayerHands::PressKey(static_cast<std::uint8_t>(input[at++]));
            program.Pass(kPassTime);
            break;
        default: program.Pass(static_cast<std::uint32_t>(kind >> 2) * 250 + kPassTime); break;
        }
    }
    program.Pass(kPassTime);
    program.Pass(kPassTime);
    return any;
}

namespace {

// A record of a packet the game server sends: its opcode's pick and its bytes from 16 on.
std::string Sent(const Network::PacketBuffer& packet)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(packet);
    const std::vector<std::uint32_t>& opcodes = CatalogueOpcodes();
    const auto pick = static_cast<std::uint16_t>(std::find(opcodes.begin(), opcodes.end(), opcode) - opcodes.begin());
    const std::uint16_t length = Network::PacketHeader::GetLength(packet);
    const auto size = static_cast<std::uint16_t>(length - Network::kHeaderSize);
    std::string record{'\0', static_cast<char>(pick & 0xFF), static_cast<char>(pick >> 8), static_cast<char>(size & 0xFF),
                       static_cast<char>(size >> 8)};
    record.append(reinterpret_cast<const char*>(packet.bytes + Network::kHeaderSize), size);
    return record;
}

std::unique_ptr<Network::PacketBuffer> Make(std::uint32_t opcode, std::uint16_t length)
{
    return std::unique_ptr<Network::PacketBuffer>(Network::PacketHeader::Make(opcode, length));
}

// Passes: 1 + n of them (n below 8).
std::string Passes(int n) { return std::string(1, static_cast<char>(1 + 4 * n)); }

Packet::WirePosition Cell(int dx, int dy)
{
    return Packet::EncodePosition(static_cast<float>(Demo::kStartX + dx), static_cast<float>(Demo::kStartY + dy), 0.0f);
}

// The local player's id: the one the scripted game server gives.
std::uint32_t LocalId()
{
    Demo::LoginServer login;
    return Demo::GameServer(login).objectId;
}

constexpr std::uint32_t kMonster = 0x03000101;
constexpr std::uint32_t kNpc = 0x02000102;
constexpr std::uint32_t kPlayer = 0x01000103;
constexpr std::uint32_t kItem = 0x04000104;
constexpr std::uint32_t kMoney = 0x04000105;

std::string MonsterEnters(std::uint32_t id, int dx, int dy)
{
    const auto packet = Make(0x05040000, 65);
    Network::PutU32(*packet, 16, id);
    Network::PutU16(*packet, 20, SampleData::kMonsterIndex);
    Network::PutU32(*packet, 24, static_cast<std::uint32_t>(SampleData::kMonsterHitPoints));
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 0, 0);
    stand.SetPosition(Cell(dx, dy));
    std::memcpy(packet->bytes + 32, stand.byData, stand.GetLength());
    return Sent(*packet);
}

std::string NpcEnters()
{
    const auto packet = Make(0x05050000, 28);
    Network::PutU32(*packet, 16, kNpc);
    Network::PutU16(*packet, 20, SampleData::kNpcIndex);
    Cell(2, 0).Write(packet->bytes + 22);
    return Sent(*packet);
}

// A player character: its shape (name and appearance), its status and its entry standing.
std::string PlayerEnters()
{
    const auto shape = Make(0x05080000, 130);
    Network::PutU32(*shape, 16, kPlayer);
    shape->bytes[54] = 1;
    std::memcpy(shape->bytes + 60, "Rover", 5);
    const auto status = Make(0x05090000, 44);
    Network::PutU32(*status, 16, kPlayer);
    status->bytes[36] = 5;
    const auto enter = Make(0x05070000, 60);
    Network::PutU32(*enter, 16, kPlayer);
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 0, 2);
    stand.SetPosition(Cell(-2, 1));
    std::memcpy(enter->bytes + 20, stand.byData, stand.GetLength());
    std::memcpy(enter->bytes + 48, "hello", 5);
    return Sent(*shape) + Sent(*status) + Sent(*enter);
}

std::string GroundEnters()
{
    const auto item = Make(0x05020000, 28);
    Network::PutU32(*item, 16, kItem);
    Cell(1, 1).Write(item->bytes + 20);
    Network::PutU16(*item, 26, 101);
    const auto money = Make(0x05030002, 32);
    Network::PutU32(*money, 16, kMoney);
    Cell(1, 2).Write(money->bytes + 20);
    Network::PutU32(*money, 28, 250);
    return Sent(*item) + Sent(*money);
}

// The actor walks to the cell (its action broadcast).
std::string Moves(std::uint32_t id, int dx, int dy)
{
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 0, 0);
    stand.SetPosition(Cell(dx, dy));
    const std::unique_ptr<Network::PacketBuffer> action(Packet::Action::Make(id, stand, 0));
    return Sent(*action);
}

// The local player hits the monster for the damage; with death, the monster dies of it.
std::string Hits(std::uint32_t target, bool death)
{
    Packet::ActionRecord defeat;
    Packet::ActionRecord::InitDefeat(defeat, 1000, 0);
    const auto knockDown = Make(0x06000004, 63);
    Network::PutU32(*knockDown, 20, LocalId());
    Network::PutU32(*knockDown, 24, target);
    Network::PutU32(*knockDown, 28, 25);
    std::memcpy(knockDown->bytes + 42, defeat.byData, defeat.GetLength());
    if (!death)
        return Sent(*knockDown);
    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, 0, 0);
    dead.byData[Packet::ActionRecord::kDeadStyleAt] = 4;
    const auto kill = Make(0x06000005, 52);
    Network::PutU32(*kill, 16, LocalId());
    Network::PutU32(*kill, 24, target);
    std::memcpy(kill->bytes + 33, dead.byData, dead.GetLength());
    return Sent(*knockDown) + Sent(*kill);
}

// The actors leave the view.
std::string Leave(std::initializer_list<std::uint32_t> ids)
{
    const auto packet = Make(0x050D0005, static_cast<std::uint16_t>(16 + 4 * ids.size()));
    std::uint32_t at = 16;
    for (const std::uint32_t id : ids) {
        Network::PutU32(*packet, at, id);
        at += 4;
    }
    return Sent(*packet);
}

// The shape of the actor changes (name, class and appearance).
std::string Changes(std::uint32_t id)
{
    const auto shape = Make(0x05080001, 80);
    Network::PutU32(*shape, 16, id);
    shape->bytes[54] = 2;
    std::memcpy(shape->bytes + 60, "Ranger", 6);
    return Sent(*shape);
}

} // namespace

Seeds MakeSeeds()
{
    const std::string everyone = MonsterEnters(kMonster, 1, -3) + NpcEnters() + PlayerEnters() + GroundEnters() + Passes(3);
    return {
        // Enter all, move and change them, let the clock run, remove them and name them again.
        everyone + Moves(kMonster, 2, -2) + Moves(kPlayer, -1, 1) + Changes(kPlayer) + Passes(5) + std::string(1, '\x0F') +
            Leave({kMonster, kPlayer, kItem, kMoney}) + Passes(1) + Moves(kMonster, 0, 0) + Changes(kPlayer) +
            Hits(kMonster, false) + Leave({kMonster, kNpc}) + Passes(2),
        // A fight: the monster is hit, killed, leaves, and a new one of the same id enters.
        everyone + Hits(kMonster, false) + Passes(2) + Hits(kMonster, true) + Passes(7) + std::string(1, '\x2B') +
            Leave({kMonster}) + MonsterEnters(kMonster, -1, -1) + Moves(kMonster, 0, -1) + Passes(3),
        // Keys over the entered game: the inventory, the character window, the escape.
        everyone + std::string{'\x02', 'I'} + Passes(1) + std::string{'\x02', 'C'} + Passes(1) + std::string{'\x02', 27} +
            Passes(2) + Leave({kItem, kMoney, kNpc}) + Passes(1),
    };
}

} // namespace Fuzz::GameScene
