// The character screens' outside input: the first byte picks the reader. 0: the stage settings file
// of the creation screen (with its mesh lines), 1: that of the selection screen; the rest of the
// input is the file's text. 2: a run of packets as the character selection scene receives them
// from the login server: each packet is an opcode choice byte (the list's six opcodes and one it
// does not read), a 16-bit Length field and the bytes from 16 on (as many as follow, at most the
// buffer's), until the input ends. The list never holds more than six characters.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/scene/stage.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "framework/section/section.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::CharScenes {

namespace {

// The list's opcodes, in the order of the choice byte, and one the scene does not read.
constexpr std::uint32_t kOpcodes[] = {0x02060001, 0x02040000, 0x02040001, 0x02060002, 0x02060003, 0x03020003, 0x02070000};

// Deletes what the scene posts while it is the kernel's sink.
class Drop final : public IEventListener {
public:
    Drop() { IDriverKernel::ms_pInstance->SetMsgSink(this); }
    ~Drop() override { IDriverKernel::ms_pInstance->SetMsgSink(nullptr); }
    void Post(Framework::System::IMessage* message) override { delete message; }
};

// The classes, the creature pool and the record parser, made for one input.
struct World {
    World()
    {
        for (std::uint8_t classId = 0; classId < 4; ++classId) {
            Framework::Article::Class::ClassRecord row;
            row.byClass = classId;
            row.nHP = 100;
            classes.Insert(row);
        }
    }
    Framework::Support::Config::Provider config;
    Framework::Article::Item::Factory itemPool;
    Framework::Article::Money::Factory moneyPool;
    Framework::Article::Quest::Factory quests;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory pcs;
    Framework::Article::Class::Flyweight::Container classes;
    Framework::Section::Provider sections;
    Framework::Parser::Converter::Provider converter;
    Framework::Parser::Provider parser;
};

bool RunSettings(std::string_view text, bool meshes)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    SceneStage::Table table{{0, {}}, {1, {}}, {2, {}}, {3, {}}};
    const std::uint32_t applied = SceneStage::ReadLines(lines, table, meshes);
    if (applied > lines.size())
        Fail("more settings applied than there are lines");
    if (table.size() != 4)
        Fail("a setting made a class of its own");
    return true;
}

bool RunPackets(std::string_view input)
{
    World world;
    Drop drop;
    CCharSelectScene2 scene;
    std::size_t at = 0;
    while (at + 3 <= input.size()) {
        const std::uint32_t opcode = kOpcodes[static_cast<std::uint8_t>(input[at]) % std::size(kOpcodes)];
        std::uint16_t length = 0;
        std::memcpy(&length, input.data() + at + 1, sizeof length);
        at += 3;
        auto* packet = Network::PacketHeader::Make(opcode, length);
        const std::size_t body = std::min<std::size_t>(input.size() - at, Network::kPacketSize - 16);
        std::memcpy(packet->bytes + 16, input.data() + at, body);
        at += body;
        CReceivePacketMsg message(opcode, packet);
        scene.OnMessage(&message);
        if (scene.GetCharacterCount() > CCharSelectScene2::kMaxCharacters)
            Fail("the list holds more than six characters");
    }
    return true;
}

std::string Packet(std::uint8_t choice, const std::vector<std::uint8_t>& fromSixteen)
{
    const auto length = static_cast<std::uint16_t>(16 + fromSixteen.size());
    std::string bytes(1, static_cast<char>(choice));
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(fromSixteen.begin(), fromSixteen.end());
    return bytes;
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const std::string_view rest = input.substr(1);
    switch (static_cast<std::uint8_t>(input[0]) % 3) {
    case 0: return RunSettings(rest, true);
    case 1: return RunSettings(rest, false);
    default: return RunPackets(rest);
    }
}

Seeds MakeSeeds()
{
    const std::string create = "stand 0 1.5\nstand_special 1 4\nposition 2 10 -3\nmapindex 3 101\n"
                               "cameratarget 0 1 2 3\nskeleton 1 man.skel\nstand_anim 1 idle\n"
                               "stand_special_anim 1 wave\nmesh 0 body\nmesh 0 head\nscale 2 1.2\n";
    Seeds seeds = {std::string(1, '\0') + create, std::string(1, '\1') + create};
    // A list of two characters, a deletion refused and one taken.
    World world;
    Framework::Creature::InfoRecord record;
    record.PCCLASS = 1;
    record.LEVEL = 5;
    record.HP = 100;
    record.MAPINDEX = 7;
    std::vector<std::uint8_t> info(64);
    const Framework::SectionBlock block{64, info.data()};
    world.parser.SaveInfo(&block, record);
    std::vector<std::uint8_t> infoPart(8, 0);  // bytes 16 to 23 come before the part
    infoPart.insert(infoPart.end(), info.begin(), info.end());
    std::vector<std::uint8_t> name(8 + 25, 0);
    std::memcpy(name.data() + 8, "Keeper", 6);
    std::string run(1, '\2');
    run += Packet(0, {});
    for (int character = 0; character < 2; ++character)
        run += Packet(1, infoPart) + Packet(3, name);
    run += Packet(4, {});
    run += Packet(5, {0xEC, 0xFF, 0xFF, 0xFF});
    run += Packet(5, {0, 0, 0, 0});
    seeds.push_back(run);
    return seeds;
}

} // namespace Fuzz::CharScenes
