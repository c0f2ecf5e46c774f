/*
 * Keeps the player's money, HP, MP and experience on the server in step with the client's own
 * sums. Money and experience changes are made on the shared player first and then sent as the
 * amount changed, not the new total, so both sides must apply the same caps and level rules.
 * Recovery sends nothing, and SendPoints gives the client absolute values. Levels gained pass
 * through Reckon for new maxima before the listeners hear of them. MakeFeatures builds the
 * features that work on this shared state.
 */
#include "tools/demo/world.h"

#include <algorithm>
#include <limits>

#include "share/packet/catalogue.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/features/items.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

void World::Say(const Network::PacketBuffer& request, const std::string& summary) const
{
    Demo::Say(log, "game", request, summary);
}

bool World::AtStart() const { return player.map == 0 || player.map == SampleData::kStartMap; }

std::uint32_t World::Capped(std::uint32_t held, std::uint32_t added)
{
    // The sum is taken in 64 bits so that it cannot wrap before the cap applies: 999999000 held
    // and 5000 added give 1000000000.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{held} + added, kMostMoney));
}

void World::AddMoney(std::uint32_t amount)
{
    // The client adds the amount with the same cap.
    player.money = Capped(player.money, amount);
    Send(Answer(0x05000006, 20, {amount}));
}

bool World::SubMoney(std::uint32_t amount)
{
    // Tested before the subtraction, since the unsigned balance would wrap round to a huge sum; a
    // refusal sends nothing.
    if (amount > player.money)
        return false;
    player.money -= amount;
    Send(Answer(0x05000007, 20, {amount}));
    return true;
}

void World::Reckon()
{
    const SampleData::ClassPoints points = SampleData::ClassPointsAt(player.classId, player.level, player.stats[2], player.stats[3]);
    player.maxHp = points.maxHp;
    player.maxMp = points.maxMp;
    // Only lowers: a raised maximum leaves the current HP and MP as they are, so a caller that
    // wants them full fills them afterwards.
    player.hp = std::min(player.hp, player.maxHp);
    player.mp = std::min(player.mp, player.maxMp);
}

void World::Recover(std::uint32_t ms)
{
    if (player.dead)
        return;
    const SampleData::ClassPoints points = SampleData::ClassPointsAt(player.classId, player.level, player.stats[2], player.stats[3]);
    const float seconds = static_cast<float>(ms) * 0.001f;
    // Steps are often too short for a whole point, so the fraction is carried in gain. At 5 points
    // a second, 500 ms gives 2.5: 2 are added and 0.5 waits, and the next 500 ms gives 3.
    const auto recover = [seconds](std::int32_t& value, std::int32_t most, float& gain, float perSecond) {
        if (value >= most) {
            // A full value drops its fraction, so that waiting at the maximum stores nothing
            // toward the next loss.
            gain = 0.0f;
            return;
        }
        gain += perSecond * seconds;
        const auto whole = static_cast<std::int32_t>(gain);
        gain -= static_cast<float>(whole);
        value = std::min(most, value + whole);
    };
    recover(player.hp, player.maxHp, player.hpGain, points.hpPerSecond);
    recover(player.mp, player.maxMp, player.mpGain, points.mpPerSecond);
}

void World::Killed(std::uint16_t row) const
{
    for (const auto& listener : killed)
        listener(row);
}

void World::GainExp(std::uint32_t amount)
{
    // Compares with the room left instead of adding first, so the experience stops at the type's
    // maximum and does not wrap.
    player.exp = amount < std::numeric_limits<std::uint32_t>::max() - player.exp ? player.exp + amount
                                                                                 : std::numeric_limits<std::uint32_t>::max();
    Send(Answer(POINTPACKETS::SN_Experience, 20, {amount}));
    std::uint16_t levels = 0;
    // One gain can pass several levels, each at its own price: with 100 and then 150 to pass, 270
    // experience passes two and leaves 20. A price of 0 ends the climb, as the experience would
    // always reach it.
    for (std::uint32_t toPass = SampleData::LevelExp(player.level); toPass != 0 && player.exp >= toPass;
         toPass = SampleData::LevelExp(player.level)) {
        player.exp -= toPass;
        ++player.level;
        ++levels;
    }
    if (levels == 0)
        return;
    player.statPoints = static_cast<std::uint16_t>(player.statPoints + levels * SampleData::kStatPointsPerLevel);
    // Must come after the level is raised and before the fill below, which uses the new maxima.
    Reckon();
    player.hp = player.maxHp;
    player.mp = player.maxMp;
    // Sent once however many levels were passed; only the listeners get the number.
    Send(Answer(POINTPACKETS::SN_LevelUp, 20, {player.id}));
    for (const auto& listener : leveled)
        listener(levels);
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
    // Takes the list itself, unlike the calls above, which each hand back one feature to push.
    AddCombat(features);
    return features;
}

} // namespace Demo
