// What the servers send to the connection flow: the answers the request commands read, the queue
// position's packet with the text table's format it is shown with, and the fade scripts of the
// start-up logo. The first byte picks the reader: 0 the queue-position format (the rest of the
// input; the position is the fixed 42), 1 a fade script (the rest, one line per line), 2 and
// above an answer: the second byte picks the answer opcode and the rest is the packet from its
// first byte on, its Length field included.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/modelcenter/connect/command/request.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/producer/fadeproducer.h"
#include "module/network/packet.h"
#include "module/system/util/util.h"
#include "share/logicobject/creature/pc/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::ConnectAnswers {

namespace {

namespace Cmd = Model::Connect::State::Command;

// Every answer opcode a command reads, with the command that reads it.
struct Answer {
    std::uint32_t opcode;
    int command;  // 0 login, 1 logout, 2 check-out, 3 check-in, 4 lock, 5 unlock, 6 the wait for entry
};
constexpr Answer kAnswers[] = {
    {Cmd::Opcode::kLoginAnswer, 0},   {Cmd::Opcode::kLogoutAnswer, 1},  {Cmd::Opcode::kCheckoutAnswer, 2},
    {Cmd::Opcode::kCheckinAnswer, 3}, {Cmd::Opcode::kLockStart, 4},     {Cmd::Opcode::kCharacterInfo, 4},
    {0x02040002, 4},                  {Cmd::Opcode::kCharacterName, 4}, {Cmd::Opcode::kLockEnd, 4},
    {Cmd::Opcode::kUnlockAnswer, 5},  {Cmd::Opcode::kQueuePosition, 6}, {Cmd::Opcode::kEntered, 6},
};

std::unique_ptr<Model::Connect::IState::ICommand> MakeCommand(int command)
{
    switch (command) {
    case 0: return std::make_unique<Cmd::Login>("user", "secret");
    case 1: return std::make_unique<Cmd::Logout>();
    case 2: return std::make_unique<Cmd::Checkout>("[GM]Name");
    case 3: return std::make_unique<Cmd::Checkin>();
    case 4: return std::make_unique<Cmd::Lock>();
    case 5: return std::make_unique<Cmd::Unlock>();
    default: return std::make_unique<Cmd::WaitEnter>();
    }
}

bool RunAnswer(std::uint8_t pick, std::string_view bytes)
{
    const Answer& answer = kAnswers[pick % std::size(kAnswers)];
    Framework::Creature::PC::Factory characters;
    Model::Connect::Memento memento;
    std::unique_ptr<Model::Connect::IState::ICommand> command = MakeCommand(answer.command);
    if (answer.command == 6)
        command->Start(memento);
    auto* packet = new Network::PacketBuffer();
    std::memcpy(packet->bytes, bytes.data(), std::min<std::size_t>(bytes.size(), Network::kPacketSize));
    Network::PutU32(*packet, Network::PacketHeader::kOpcodeAt, answer.opcode);
    const std::uint16_t length = Network::PacketHeader::GetLength(*packet);
    CReceivePacketMsg message(answer.opcode, packet);
    if (!command->OnMessage(&message, memento))
        Fail("an answer of the command was not taken");
    const std::uint32_t result = command->GetResult(memento);
    if (result > Model::Connect::kTimedOut)
        Fail("a result outside the four");
    if (std::strlen(memento.m_szUserNumber) >= Model::Connect::Memento::kUserNumberSize)
        Fail("an unterminated user number");
    command.reset();
    memento.ReleaseCharacter();
    // Taken when it holds at least the header; shorter ones are reported and ignored.
    return length >= Network::kHeaderSize && length <= Network::kPacketSize;
}

bool RunFadeScript(std::string_view text)
{
    std::vector<std::string> lines;
    Util::Split(std::string(text), lines, "\n");
    MessageDrain drain;  // the paper's messages
    CFadeProducer producer(800, 600, 1);
    const bool taken = producer.RunLines(lines) > 0;
    for (int step = 0; step < 8; ++step) {
        producer.Update(100);
        if (producer.GetAlpha() < 0 || producer.GetAlpha() > 255)
            Fail("an alpha outside 0 to 255");
    }
    // A fade that was taken reaches its target, however slow it is.
    if (taken && producer.Update(0xFFFFFFFFu) == CFadeProducer::kNone)
        Fail("a fade that never ends");
    return taken;
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const auto pick = static_cast<std::uint8_t>(input[0]);
    if (pick == 0) {
        const std::string format(input.substr(1));
        const std::string shown = Cmd::WaitEnter::FormatPosition(format, 42);
        // The position is shown in the base of its conversion (or in decimal after the format),
        // unless a very long format cuts it off.
        const bool hasPosition = shown.find("42") != std::string::npos || shown.find("2a") != std::string::npos ||
                                 shown.find("2A") != std::string::npos || shown.find("52") != std::string::npos;
        if (!hasPosition && format.size() < 1000)
            Fail("the queue position is not shown");
        return shown.find("42") != std::string::npos;
    }
    if (pick == 1)
        return RunFadeScript(input.substr(1));
    if (input.size() < 2)
        return false;
    return RunAnswer(static_cast<std::uint8_t>(input[1]), input.substr(2));
}

Seeds MakeSeeds()
{
    Seeds seeds;
    seeds.push_back(std::string(1, '\0') + "Your place in the queue: %d");
    seeds.push_back(std::string(1, '\1') + "fade_in 255 0 255 0\n// the credit\n");
    seeds.push_back(std::string(1, '\1') + "fade_out 0 255 510 0\n");
    // A packet: u32 placeholder, u16 sequence, u16 Length, u32 time, u32 opcode, then u32 fields.
    const auto packet = [](std::uint8_t answer, std::uint16_t length, std::vector<std::uint32_t> fields) {
        Network::PacketBuffer buffer;
        Network::PutU16(buffer, Network::PacketHeader::kLengthAt, length);
        for (std::size_t i = 0; i < fields.size(); ++i)
            Network::PutU32(buffer, 16 + 4 * i, fields[i]);
        return std::string{'\2', static_cast<char>(answer)} +
               std::string(reinterpret_cast<const char*>(buffer.bytes), length);
    };
    seeds.push_back(packet(0, 44, {0x1234, 0, 0x5678, 0x34333231, 0x37363534}));  // a login accepted
    seeds.push_back(packet(1, 20, {0}));                                         // a logout
    seeds.push_back(packet(2, 20, {0}));                                         // a check-out
    seeds.push_back(packet(3, 20, {0xFFFFFFFD}));                                // a refused check-in
    seeds.push_back(packet(4, 20, {0}));                                         // the lock's start
    seeds.push_back(packet(9, 16, {}));                                          // an unlock
    seeds.push_back(packet(10, 18, {7}));                                        // a queue position
    seeds.push_back(packet(11, 16, {}));                                         // entered
    return seeds;
}

} // namespace Fuzz::ConnectAnswers
