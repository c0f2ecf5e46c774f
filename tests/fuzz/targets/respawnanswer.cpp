// The answer to the respawn request as the game scene's network handler reads it: the input is the
// packet from its first byte on, its Length field included, for a fresh player character and a map
// list of one map (7). Every answer is taken; one whose Length lies in 38 to 1024 and whose map is
// the listed one brings the character back and asks for exactly one map change, any other changes
// nothing.

#include <algorithm>
#include <cstring>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/event/handler/game.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/network/packet.h"
#include "module/system/message/eventlistener.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/character_connect.h"

namespace Fuzz::RespawnAnswer {

namespace {

using Handler = Framework::Model::Event::Handler::Game::Network;

// Counts the map changes posted while it is the kernel's sink.
class MapChanges final : public IEventListener {
public:
    MapChanges() { IDriverKernel::ms_pInstance->SetMsgSink(this); }
    ~MapChanges() override { IDriverKernel::ms_pInstance->SetMsgSink(nullptr); }
    void Post(Framework::System::IMessage* message) override
    {
        if (message->GetType() == Model::Message::State::ChangeMap::kType)
            ++count;
        delete message;
    }

    int count = 0;
};

// The one map of the map list.
constexpr std::uint16_t kListedMap = 7;

// A player character and what it needs, made for one input.
struct World {
    World()
    {
        Framework::Support::Map::List::Stock row;
        row.wIndex = kListedMap;
        maps.Insert(row);
    }
    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Support::Config::Provider config;
    Framework::Article::Item::Factory itemPool;
    Framework::Article::Money::Factory moneyPool;
    Framework::Article::Quest::Factory quests;
    Framework::Article::Factory::Provider articles;
    Framework::Creature::PC::Factory pcs;
};

std::string Answer(std::uint16_t length, std::uint16_t map = kListedMap)
{
    Network::PacketBuffer buffer;
    Network::PutU16(buffer, Network::PacketHeader::kLengthAt, length);
    Network::PutU16(buffer, 20, 1000);
    Network::PutU16(buffer, 22, 2000);
    Network::PutU32(buffer, 24, 150);
    Network::PutU32(buffer, 28, 40);
    Network::PutU16(buffer, 32, map);
    Network::PutU16(buffer, 34, 30);
    Network::PutU16(buffer, 36, 40);
    return std::string(reinterpret_cast<const char*>(buffer.bytes), length);
}

} // namespace

bool Run(std::string_view input)
{
    World world;
    Framework::Creature::IPC* pc = world.pcs.Create(1, nullptr);
    {
        CharacterConnect connect(pc);
        MapChanges changes;
        auto* packet = new Network::PacketBuffer();
        std::memcpy(packet->bytes, input.data(), std::min<std::size_t>(input.size(), Network::kPacketSize));
        Network::PutU32(*packet, Network::PacketHeader::kOpcodeAt, Handler::kRespawnAnswer);
        const std::uint16_t length = Network::PacketHeader::GetLength(*packet);
        const bool listed = Network::GetU16(*packet, 32) == kListedMap;
        CReceivePacketMsg message(Handler::kRespawnAnswer, packet);
        if (!Handler().OnMessage(&message))
            Fail("a respawn answer was not taken");
        const bool whole = length >= Handler::kRespawnAnswerLength && length <= Network::kPacketSize;
        if (changes.count != (whole && listed ? 1 : 0))
            Fail(!whole ? "a short answer changed the map"
                        : listed ? "a whole answer did not change the map once" : "an answer changed to a map the map list lacks");
        pc->Reset();
        world.pcs.Release(1, pc);
        return whole;
    }
}

Seeds MakeSeeds() { return {Answer(38), Answer(48), Answer(1024), Answer(38, 8)}; }

} // namespace Fuzz::RespawnAnswer
