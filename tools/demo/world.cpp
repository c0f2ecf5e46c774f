#include "tools/demo/world.h"

#include <limits>

#include "tools/demo/features/combat.h"
#include "tools/demo/features/items.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/wire.h"

namespace Demo {

void World::Say(const Network::PacketBuffer& request, const std::string& summary) const
{
    Demo::Say(log, "game", request, summary);
}

void World::AddMoney(std::uint32_t amount)
{
    const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - player.money;
    const std::uint32_t given = amount < room ? amount : room;
    player.money += given;
    Send(Answer(0x05000006, 20, {given}));
}

bool World::SubMoney(std::uint32_t amount)
{
    if (amount > player.money)
        return false;
    player.money -= amount;
    Send(Answer(0x05000007, 20, {amount}));
    return true;
}

void World::Killed(std::uint16_t row) const
{
    for (const auto& listener : killed)
        listener(row);
}

void World::SendPoints(std::uint8_t reason) const
{
    Network::PacketBuffer packet = Answer(0x05090003, 32, {player.id});
    packet.bytes[20] = reason;
    Network::PutU32(packet, 24, static_cast<std::uint32_t>(player.hp));
    Network::PutU32(packet, 28, static_cast<std::uint32_t>(player.mp));
    Send(packet);
}

std::vector<std::unique_ptr<Feature>> MakeFeatures()
{
    std::vector<std::unique_ptr<Feature>> features;
    features.push_back(std::make_unique<NpcServices>());
    features.push_back(std::make_unique<SecondPlayer>());
    features.push_back(MakeItems());
    AddCombat(features);
    return features;
}

} // namespace Demo
