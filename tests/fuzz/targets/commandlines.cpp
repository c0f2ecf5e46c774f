// The game master's and the developer's chat commands as a privileged player types them: each line
// of the input (split at '\n') is typed into the chat with every game-handler family and both
// command providers made, a monster, an NPC and a servant row, and the player standing on the map.
// Checked: every request goes out with a length of 16 to 1024 and an opcode of the game-master,
// developer or chat groups, every made-up received packet has a length of 16 to 1024, and while
// a dummy lives the next one is preceded by its removal.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "share/logicobject/creature/servant/flyweight/container.h"
#include "share/packet/catalogue.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/packets.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/actor_stubs.h"
#include "tests/support/capturing_sender.h"
#include "tests/support/player_stub.h"

namespace Fuzz::CommandLines {

namespace {

// Checks the made-up received packets as they are posted, then deletes them.
class Received final : public IEventListener {
public:
    Received() { IDriverKernel::ms_pInstance->SetMsgSink(this); }
    ~Received() override { IDriverKernel::ms_pInstance->SetMsgSink(nullptr); }
    void Post(Framework::System::IMessage* message) override
    {
        const std::unique_ptr<Framework::System::IMessage> owned(message);
        if (message->GetType() != CReceivePacketMsg::kType)
            return;
        const auto& packet = *static_cast<const CReceivePacketMsg*>(message);
        const std::uint16_t length = Network::PacketHeader::GetLength(*packet.m_pPacket);
        if (length < Network::kHeaderSize || length > Network::kPacketSize)
            Fail("a made-up packet has a length outside 16 to 1024");
        if (packet.m_dwOpcode == ACTIONPACKETS::SN_Leave) {
            if (!m_bDummy)
                Fail("a removal without a dummy");
            m_bDummy = false;
            return;
        }
        if (m_bDummy)
            Fail("a dummy appeared while another lived");
        m_bDummy = true;
    }

private:
    bool m_bDummy = false;
};

bool IsCommandRequest(std::uint32_t opcode)
{
    const std::uint32_t group = opcode >> 24;
    return group == 0x07 || group == 0x08 || opcode == ACTIONPACKETS::NearChat;
}

} // namespace

bool Run(std::string_view input)
{
    Received received;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    Framework::Creature::Monster::Flyweight::Container monsters;
    Framework::Creature::Monster::Stock monster;
    monster.wIndex = 3;
    monsters.Insert(monster);
    Framework::Creature::NPC::Flyweight::Container npcs;
    Framework::Creature::NPC::Stock npc;
    npc.wIndex = 4;
    npcs.Insert(npc);
    Framework::Creature::Servant::Flyweight::Container servants;
    Framework::Creature::Servant::Stock servant;
    servant.wIndex = 5;
    servants.Insert(servant);
    StubActor actor(Framework::ModelCenter::Model2::AT_PC, 1);
    actor.state.position = {100.0f, 200.0f};
    StubPlayer player;
    player.actor = &actor;
    Framework::GameHandler::CreateAll();
    Framework::GameHandler::GameMaster::Create();
    Framework::GameHandler::Developer::Create();
    bool any = false;
    ForEachLine(input, [&any](std::string_view line) {
        Framework::GameHandler::IChat::IUIHandler::ms_pInstance->SendChat({Framework::GameHandler::IChat::kNearbyLine, 0, std::string(line)});
        any = true;
    });
    Framework::GameHandler::GameMaster::Destroy();
    Framework::GameHandler::Developer::Destroy();
    Framework::GameHandler::DestroyAll();
    CheckRequests(sent, IsCommandRequest, "a typed line sent a request of another feature");
    return any;
}

Seeds MakeSeeds()
{
    return {
        "/gm finish 3\n/GM FINISH 3 4\n/gm maxpc 50\n/gm maxplayer 99999999999\n/gm regen -5\n/gm playercount\n"
        "/gm distribute\n/gm expratio 1.5",
        "/gm notice \"hello big world\"\n/gm notice hello world\n/gm notice " + std::string(300, 'n') +
            "\n/gm notice ''\n/gm summon Bob\n/gm return " + std::string(30, 'p') + "\n/gm summon 'a b' // rest",
        "/dev dummymon 3\n/dev dummymon 3\n/dev dummynpc 4\n/dev dummysrv 5\n/dev dummysrv 65541\n/dev dummymon\n"
        "/dev openconsole\n/DEV",
        "/gm\n/gm dance\n/gm finish\n/gmx hi\n/devx hi\n\"/gm\" finish 1\n/gm 'finish\n",
    };
}

} // namespace Fuzz::CommandLines
