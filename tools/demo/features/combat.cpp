/*
 * Answers the player's action, hit and respawn packets, and plays one monster that walks, strikes,
 * dies and rises again on the world's ticks. Handle sorts the requests to Move, Hit and Respawn,
 * while Tick runs Think, which picks among WalkTo, Stand, Strike and Land. Neither fighter's place
 * is stored step by step: PlayerAt and MonsterAt work it out from the start, direction and time of
 * the latest walk, so code that changes a walk must first take the place the old one has reached.
 * Enter comes before the rest, as it gives the monster its HP and the player a first action to
 * reckon from.
 */
#include "tools/demo/features/combat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <memory>
#include <string>

#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/packet/actionpacket.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"
#include "tools/demo/features/skills.h"
#include "tools/demo/servers.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {

namespace Header = Network::PacketHeader;
using Packet::ActionRecord;
using Point = std::pair<float, float>;

// The creatures leaving the player's sight: their ids from 16.
constexpr std::uint32_t kLeave = ACTIONPACKETS::SN_Leave;
// The answer to a respawn: the place, the points and the map the character comes back on.
constexpr std::uint16_t kRespawnLength = 38;
// How long the monster's blow lasts.
constexpr std::uint32_t kMonsterBlowFor = 800;
// A monster this near its walk's end (or where it rose) is there.
constexpr float kNear = 0.3f;
// A chase turns when the player has moved this far from where the walk ends.
constexpr float kChaseTurn = 0.7f;
// The longest a reported walk is taken to go on without a new report.
constexpr std::uint32_t kLongestWalk = 10000;
// Where the monster strolls to in turn, around where it rose.
constexpr Point kStrolls[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {-1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}};

// The fixed middle of the monster's ground. The leash, the strolls and the rise places are all
// measured from here, even when the monster last rose somewhere else.
Point Spawn() { return {static_cast<float>(GameServer::kMonsterX), static_cast<float>(GameServer::kMonsterY)}; }

float Distance(const Point& a, const Point& b) { return std::hypot(a.first - b.first, a.second - b.second); }

// Where the monster that fell at the point rises: the rise place farthest from it.
Point RisePlace(const Point& fell)
{
    Point farthest = Spawn();
    // Below any real distance, so that the first place is taken whatever its distance.
    float most = -1.0f;
    for (const auto& offset : Fight::kRisePlaces) {
        const Point place{Spawn().first + offset[0], Spawn().second + offset[1]};
        // A death one cell along +x from the middle lies 2.83 cells from the place at (3, -2) and
        // 4.47 from the one at (-3, -2), so the second wins. On a tie the strict comparison keeps
        // the earlier place.
        if (Distance(place, fell) > most) {
            most = Distance(place, fell);
            farthest = place;
        }
    }
    return farthest;
}

// The facing from one point toward another (the client's direction vector is (-sin a, -cos a)).
float Facing(const Point& from, const Point& to) { return std::atan2(from.first - to.first, from.second - to.second); }

std::string Cells(const Point& at)
{
    char text[40];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f)", static_cast<double>(at.first), static_cast<double>(at.second));
    return text;
}

std::string Points(const World::Player& player)
{
    return "HP " + std::to_string(player.hp) + " of " + std::to_string(player.maxHp);
}

// A record of the type at the time, standing at the point with the facing.
ActionRecord RecordAt(Packet::ActionType type, std::uint32_t now, const Point& at, float facing)
{
    ActionRecord record;
    ActionRecord::Init(record, type, now, 0);
    record.SetPosition(Packet::EncodePosition(at.first, at.second, facing));
    return record;
}

// A knock-down of the target: the attacker, the damage, the target's points after it, and its
// hit motion where it stands.
Network::PacketBuffer KnockDown(std::uint32_t attacker, std::uint32_t target, std::int32_t damage, std::int32_t value,
                                std::int32_t maximum, const Point& at, float facing, std::uint32_t now)
{
    Network::PacketBuffer packet = Answer(Battle::kKnockDown, Battle::kKnockDownLength,
                                          {0, attacker, target, static_cast<std::uint32_t>(damage), static_cast<std::uint32_t>(value),
                                           static_cast<std::uint32_t>(maximum)});
    ActionRecord hurt = RecordAt(Packet::ActionType::DEFEAT, now, at, facing);
    // The facing comes from atan2 and can be negative, so it is normalized before it is packed
    // into a byte.
    hurt.SetU8<ActionRecord::kDefeatDirectionAt>(Packet::EncodeDirection(Packet::NormalizeAngle(facing)));
    hurt.SetU32<ActionRecord::kDefeatEndAt>(now + Fight::kHurtFor);
    // The six numbers take the bytes from 16 to 39. The record starts at 42 in a packet of 63,
    // which leaves it 21 bytes.
    std::memcpy(packet.bytes + 42, hurt.byData, hurt.GetLength());
    return packet;
}

// The death of the target by the killer's blow of the damage, where it stands.
Network::PacketBuffer Death(std::uint32_t killer, std::uint32_t target, std::int32_t damage, const Point& at, float facing,
                            std::uint32_t now)
{
    Network::PacketBuffer packet = Answer(Battle::kDeath, Battle::kDeathLength, {killer, 0, target, static_cast<std::uint32_t>(damage)});
    const ActionRecord dead = RecordAt(Packet::ActionType::DEAD, now, at, facing);
    // Here only four numbers come before the record, which starts at 33 and has 19 bytes up to the
    // packet's length of 52.
    std::memcpy(packet.bytes + 33, dead.byData, dead.GetLength());
    return packet;
}

} // namespace

Framework::Article::StateRecord::Range BlowRange(const World& world)
{
    using Place = Framework::Article::IItem::IList::IPlace::E_TYPE;
    const World::Player& player = world.player;
    // A class number beyond the table falls back to the first row, so the index stays inside it.
    const SampleData::ClassGrowth& growth = SampleData::kClassGrowths[player.classId < SampleData::kClasses ? player.classId : 0];
    Framework::Article::Class::ClassRecord row;
    row.fMeleePerSTR = growth.meleePerStr;
    row.fMeleePerLevel = growth.meleePerLevel;
    // What the worn items give, as the client's equipment sums them: the hands' weapons apart,
    // the damage of the rest together.
    Framework::Article::EquipmentSummary worn;
    for (std::uint8_t place = 0; place < Framework::Article::IItem::ISuit::kActivePlaces; ++place) {
        // An empty place and a row the item table does not know both give null and add nothing to
        // the blow.
        const SampleData::ItemKind* kind = world.worn[place] ? SampleData::FindItemKind(world.worn[place]->wIndex) : nullptr;
        if (kind == nullptr)
            continue;
        const auto least = static_cast<std::uint32_t>(kind->damageMin);
        const auto most = static_cast<std::uint32_t>(kind->damageMax);
        // The item type is the kind in the high byte and the sub-kind in the low one: kind 4 with
        // sub 2 gives 0x402.
        const bool weapon = Framework::Article::Item::IsWeapon(static_cast<std::uint32_t>(kind->kind << 8 | kind->sub));
        // Each hand keeps its own least and most damage and a weapon flag. The other places are
        // added up, so two pieces of 1 to 2 and 2 to 3 count as 3 to 5.
        if (place == Place::HAND_0) {
            worn.dwHand4Min = least;
            worn.dwHand4Max = most;
            worn.byHand4Weapon = weapon ? 1 : 0;
        } else if (place == Place::HAND_1) {
            worn.dwHand5Min = least;
            worn.dwHand5Max = most;
            worn.byHand5Weapon = weapon ? 1 : 0;
        } else {
            worn.dwPhysicalMin += least;
            worn.dwPhysicalMax += most;
        }
    }
    return Framework::Article::State::Melee(row, static_cast<float>(player.level), static_cast<float>(player.stats[0]), worn,
                                            Framework::Article::OptionTotals(), 1.0f)
        .attack;
}

std::vector<std::pair<std::uint32_t, std::uint16_t>> Combat::Requests() const
{
    // Each length reaches the last byte the handler reads at a fixed offset: the melee victim is
    // the four bytes at 20, hence 24, and the ranged one those at 24, hence 28. For an action only
    // the record's common part is counted, and Move hands the packet's real length to Read.
    return {{Packet::Action::kOpcode, Packet::Action::kRecordAt + ActionRecord::kCommonLength},
            {ACTIONPACKETS::CN_Sector, 18},
            {Battle::kMeleeHit, 24},
            {Battle::kRangedHit, 28},
            {CHARACTERPACKETS::CQ_Revive, 16},
            {CHARACTERPACKETS::CQ_Respawn, 16}};
}

void Combat::Rise(World& world, float x, float y)
{
    // A fresh Monster drops the old one's walk, anger, pending blow and time of death in one go.
    // The stroll counter stands outside it, so the strolls go on in turn after a rise.
    m_Monster = Monster{};
    m_Monster.hp = GameServer::kMonsterHp;
    m_Monster.x = x;
    m_Monster.y = y;
    m_Monster.nextWander = world.now + Fight::kWanderEvery;
}

void Combat::Enter(World& world)
{
    Rise(world, Spawn().first, Spawn().second);
    // Gives PlayerAt a standing place to answer with until the client reports its first action.
    m_PlayerAction = RecordAt(Packet::ActionType::STAND, world.now, {world.player.x, world.player.y}, 0.0f);
}

void Combat::Handle(World& world, const Network::PacketBuffer& request)
{
    switch (Header::GetOpcode(request)) {
    case Packet::Action::kOpcode: Move(world, request); return;
    case ACTIONPACKETS::CN_Sector:
        // One sector holds the whole scene: the player sees everything from anywhere.
        world.Say(request, "the player walks into sector " + std::to_string(Network::GetU16(request, 16)) + ": noted");
        return;
    case Battle::kMeleeHit: Hit(world, request, Network::GetU32(request, 20)); return;
    case Battle::kRangedHit:
        // Byte 20 tells what the shot was aimed at. Only for 1 are the four bytes at 24 read as a
        // victim's id.
        if (request.bytes[20] != 1) {
            world.Say(request, "ranged hit at a point: nothing stands there");
            return;
        }
        Hit(world, request, Network::GetU32(request, 24));
        return;
    // Of the requests listed in Requests, the revive and the respawn are left for this branch, and
    // both are served alike.
    default: Respawn(world, request); return;
    }
}

void Combat::Move(World& world, const Network::PacketBuffer& request)
{
    std::uint32_t actor = 0;
    ActionRecord record;
    if (!Packet::Action::Read(request, Header::GetLength(request), actor, record)) {
        world.Say(request, "action whose record cannot be read: ignored");
        return;
    }
    if (actor != world.player.id) {
        world.Say(request, "action of " + Hex(actor) + ", not the player's: ignored");
        return;
    }
    if (world.player.dead) {
        world.Say(request, "action of the fallen player: ignored");
        return;
    }
    // Kept only after the checks above, because PlayerAt and with it the monster's chase and reach
    // build on this record.
    m_PlayerAction = record;
    // Asked for the record's own time, PlayerAt adds no walking, so the world gets the place where
    // the action began.
    const Point at = PlayerAt(record.GetTime());
    std::tie(world.player.x, world.player.y) = at;
    world.Say(request, "action of type " + std::to_string(static_cast<int>(record.GetType())) + " at " + Cells(at) + ": kept");
}

Point Combat::PlayerAt(std::uint32_t now) const
{
    const Packet::Position from = Packet::DecodePosition(m_PlayerAction.GetPosition());
    Point at{from.fX, from.fY};
    // Only a walk changes the place with time. The time check also keeps the unsigned difference
    // below from wrapping to a huge span when the record is stamped later than now.
    if (m_PlayerAction.GetType() == Packet::ActionType::MOVE && now > m_PlayerAction.GetTime()) {
        const float way = Packet::DecodeDirection(m_PlayerAction.U8<ActionRecord::kMoveDirectionAt>());
        // The speed travels in 128ths of a cell a second: 192 means 1.5 cells a second.
        const float speed = static_cast<float>(m_PlayerAction.U16<ActionRecord::kMoveSpeedAt>()) / 128.0f;
        // The record names no end of the walk, so the span is capped: at 1.5 cells a second the
        // player is carried on for 15 cells at most.
        const float seconds = static_cast<float>(std::min(now - m_PlayerAction.GetTime(), kLongestWalk)) / 1000.0f;
        // Direction 0 leads toward smaller y, hence the subtraction on both axes, matching the
        // vector Facing is built on.
        at.first -= std::sin(way) * speed * seconds;
        at.second -= std::cos(way) * speed * seconds;
    }
    return at;
}

Point Combat::MonsterAt(std::uint32_t now) const
{
    const Monster& monster = m_Monster;
    if (!monster.walking)
        return {monster.x, monster.y};
    const float length = Distance({monster.x, monster.y}, {monster.toX, monster.toY});
    // The unsigned difference stays right when the millisecond clock wraps. After 2000 ms at 1.5
    // cells a second the monster has gone 3 cells.
    const float gone = static_cast<float>(now - monster.walkFrom) / 1000.0f * Fight::kMonsterSpeed;
    // A walk of no length must end here, before the division below. Past its end the monster stays
    // at the goal, though walking remains set until Think calls Stand.
    if (length <= 0.0f || gone >= length)
        return {monster.toX, monster.toY};
    // On a walk from (0, 0) to (4, 0), one second gives 1.5 / 4 = 0.375 of the way, so the monster
    // is at (1.5, 0).
    const float part = gone / length;
    return {monster.x + (monster.toX - monster.x) * part, monster.y + (monster.toY - monster.y) * part};
}

void Combat::Hit(World& world, const Network::PacketBuffer& request, std::uint32_t victim)
{
    const std::uint32_t attacker = Network::GetU32(request, 16);
    if (attacker != world.player.id || world.player.dead) {
        world.Say(request, "hit by " + Hex(attacker) + ", not the living player: ignored");
        return;
    }
    const Framework::Article::StateRecord::Range range = BlowRange(world);
    // Both ends of the range can be rolled, and the distribution needs nMin to be no greater than
    // nMax. The generator is never seeded, so each run starts from the same state.
    const std::int32_t damage = std::uniform_int_distribution<std::int32_t>(range.nMin, range.nMax)(m_Rolls);
    // The id is compared first, so a blow at any other target never reaches HurtMonster and
    // changes nothing.
    if (victim != world.monsterId || !HurtMonster(world, damage)) {
        world.Say(request, "hit on " + Hex(victim) + ", no living monster: ignored");
        return;
    }
    world.Say(request, "hit on the monster for " + std::to_string(damage) + ": " +
                           (m_Monster.alive ? "HP " + std::to_string(m_Monster.hp) + " left" : "it dies"));
}

bool Combat::HurtMonster(World& world, std::int32_t damage, std::uint16_t skill)
{
    Monster& monster = m_Monster;
    if (!monster.alive || !monster.there)
        return false;
    const std::uint32_t now = world.now;
    const Point at = MonsterAt(now);
    // Stops the monster where the blow meets it. The place has to be taken while walking is still
    // set, as MonsterAt would otherwise give the walk's start.
    std::tie(monster.x, monster.y) = at;
    monster.walking = false;
    monster.angry = true;
    // Negative damage counts as 0 and HP stops at 0: a blow of 9 on 5 HP leaves 0, while the
    // packets still show 9.
    monster.hp = std::max(0, monster.hp - std::max(0, damage));
    const float facing = Facing(at, PlayerAt(now));
    // The skill number goes into both halves of the first value, so skill 5 is sent as 0x00050005.
    // The effect goes out before the knock-down or the death it belongs to.
    if (skill != 0) {
        // The skill's effect (its number the skill's own) plays on the monster.
        world.Send(Answer(Battle::kSkillOnActor, Battle::kSkillOnActorLength,
                          {static_cast<std::uint32_t>(skill) << 16 | skill, now, now + Fight::kHurtFor, world.monsterId}));
    }
    if (monster.hp > 0) {
        world.Send(KnockDown(world.player.id, world.monsterId, damage, monster.hp, GameServer::kMonsterHp, at, facing, now));
        return true;
    }
    // The monster is dead from here on, but there stays set until Think takes the body away, which
    // it times from died.
    monster.alive = false;
    monster.died = now;
    std::tie(monster.fellX, monster.fellY) = at;
    // A blow already started dies with the monster and never lands.
    monster.blowLands = 0;
    world.Send(Death(world.player.id, world.monsterId, damage, at, facing, now));
    world.GainExp(Fight::kMonsterExp);
    world.Killed(SampleData::kMonsterIndex);
    // The items feature sets this hook when it enters a scene. While it is unset the monster
    // leaves no loot.
    if (world.drop)
        world.drop(at.first, at.second, Fight::kLootMoney, SampleData::kItemPotion);
    return true;
}

void Combat::Respawn(World& world, const Network::PacketBuffer& request)
{
    World::Player& player = world.player;
    if (!player.dead) {
        world.Say(request, "respawn of a living player: nothing to do");
        return;
    }
    player.dead = false;
    player.hp = player.maxHp;
    player.mp = player.maxMp;
    player.map = SampleData::kStartMap;
    player.x = kStartX;
    player.y = kStartY;
    // The second value packs the place in 128ths of a cell, y in the high half and x in the low: a
    // start at (10, 20) would give 2560 above 1280. The map and the whole cells follow as 16-bit
    // values from byte 32.
    Network::PacketBuffer answer = Answer(CHARACTERPACKETS::SA_Respawn, kRespawnLength,
                                          {0, static_cast<std::uint32_t>(kStartY * 128) << 16 | kStartX * 128u,
                                           static_cast<std::uint32_t>(player.hp), static_cast<std::uint32_t>(player.mp)});
    Network::PutU16(answer, 32, SampleData::kStartMap);
    Network::PutU16(answer, 34, kStartX);
    Network::PutU16(answer, 36, kStartY);
    world.Send(answer);
    // Without a new action PlayerAt would go on answering from the one before the death, and the
    // monster would look for the player there.
    m_PlayerAction = RecordAt(Packet::ActionType::STAND, world.now, {player.x, player.y}, 0.0f);
    // The scene is not filled at once: Tick calls enterScene when this time has come.
    world.sceneAt = world.now + World::kSceneAfter;
    world.Say(request, "respawn at " + Cells({player.x, player.y}) + " with " + Points(player) + ": accepted");
}

void Combat::Tick(World& world)
{
    // Tells whether the time has come even across a wrap of the clock. For a scene at 5000, now
    // 5010 gives 10 and is due, while 4990 wraps to a number above the half range and is not. Zero
    // means that no scene is waiting.
    if (world.sceneAt != 0 && world.now - world.sceneAt < 0x80000000u) {
        // Cleared before the call, so that one respawn fills the scene once.
        world.sceneAt = 0;
        if (world.enterScene)
            world.enterScene();
    }
    Think(world);
}

void Combat::Think(World& world)
{
    if (!world.AtStart())
        return;  // the monster stays on the start map, unseen; it rises anew when the player is back
    Monster& monster = m_Monster;
    const std::uint32_t now = world.now;
    if (!monster.alive) {
        // Clearing there makes the leave go out once. It stands before the rise below, so when a
        // late tick finds both due the old id leaves before the new one enters.
        if (monster.there && now - monster.died >= Fight::kBodyStays) {
            monster.there = false;
            world.Send(Answer(kLeave, 20, {world.monsterId}));
        }
        if (now - monster.died >= Fight::kRisesAfter) {
            // It rises away from its loot to go for the player who felled it, if he is still about.
            const Point place = RisePlace({monster.fellX, monster.fellY});
            Rise(world, place.first, place.second);
            // Raised before the entrance is sent, so that the packet carries the new id.
            ++world.monsterId;
            // Has to follow Rise, which resets the anger along with the rest.
            m_Monster.angry = true;
            world.Send(MonsterEnter(world.monsterId, SampleData::kMonsterIndex, monster.hp,
                                    RecordAt(Packet::ActionType::STAND, now, place, 0.0f)));
            if (world.log)
                world.log("game: the monster rises again at " + Cells(place));
        }
        return;
    }
    // Comes before the chase is decided, since the blow may fell the player and end it.
    if (monster.blowLands != 0 && now - monster.blowLands < 0x80000000u)
        Land(world);
    const Point at = MonsterAt(now);
    if (monster.walking && Distance(at, {monster.toX, monster.toY}) < 0.01f)
        Stand(world);
    const Point player = PlayerAt(now);
    // The leash is the player's distance from the middle of the monster's ground, not from the
    // monster: beyond 8 cells it gives up even when he is close to it.
    const bool chasing = !world.player.dead && Distance(player, Spawn()) <= Fight::kMonsterLeash &&
                         monster.angry;
    if (chasing) {
        if (Distance(player, at) > Fight::kMonsterReach) {
            // Without this limit every tick of a chase would send a new walk. The old walk holds
            // until the player is more than 0.7 cells from its end.
            if (!monster.walking || Distance(player, {monster.toX, monster.toY}) > kChaseTurn)
                WalkTo(world, player.first, player.second);
        } else {
            if (monster.walking)
                Stand(world);
            // A new blow needs both its time to have come and the last one to have landed.
            if (now - monster.nextBlow < 0x80000000u && monster.blowLands == 0)
                Strike(world);
        }
        return;
    }
    // The anger is cleared right after, so the giving up is logged once.
    if (monster.angry && world.log)
        world.log("game: the monster leaves the player at " + Cells(player) + " alone");
    monster.angry = false;
    if (monster.walking)
        return;
    // More than 2.3 cells out it walks back to the middle. A monster risen at (3, -2) is 3.61
    // cells away, so once calm it goes home before it strolls.
    if (Distance(at, Spawn()) > Fight::kWanderReach + kNear) {
        WalkTo(world, Spawn().first, Spawn().second);
    } else if (now - monster.nextWander < 0x80000000u) {
        const Point& to = kStrolls[m_nStroll++ % std::size(kStrolls)];
        monster.nextWander = now + Fight::kWanderEvery;
        // The offsets are scaled by half the reach, 1 cell, so the stroll to (-1, 1) ends 1.41
        // cells from the middle.
        WalkTo(world, Spawn().first + to.first * Fight::kWanderReach / 2, Spawn().second + to.second * Fight::kWanderReach / 2);
    }
}

void Combat::WalkTo(World& world, float x, float y)
{
    Monster& monster = m_Monster;
    // Taken before the new goal is written, because MonsterAt still needs the old walk to tell how
    // far the monster has come.
    const Point at = MonsterAt(world.now);
    std::tie(monster.x, monster.y) = at;
    monster.toX = x;
    monster.toY = y;
    monster.walkFrom = world.now;
    monster.walking = true;
    const float facing = Facing(at, {x, y});
    ActionRecord move = RecordAt(Packet::ActionType::MOVE, world.now, at, facing);
    move.SetU8<ActionRecord::kMoveDirectionAt>(Packet::EncodeDirection(Packet::NormalizeAngle(facing)));
    move.SetU16<ActionRecord::kMoveSpeedAt>(Packet::EncodeCoordinate(Fight::kMonsterSpeed));
    Announce(world, move);
}

void Combat::Stand(World& world)
{
    Monster& monster = m_Monster;
    const Point at = MonsterAt(world.now);
    // Read from the walk's start and end before the start is overwritten: at the goal both points
    // would be one and the facing would fall to 0. Callers make sure the monster is walking, so
    // the end is a current one.
    const float facing = Facing({monster.x, monster.y}, {monster.toX, monster.toY});
    std::tie(monster.x, monster.y) = at;
    monster.walking = false;
    Announce(world, RecordAt(Packet::ActionType::STAND, world.now, at, facing));
}

void Combat::Strike(World& world)
{
    Monster& monster = m_Monster;
    const Point at = MonsterAt(world.now);
    ActionRecord blow = RecordAt(Packet::ActionType::ATTACK, world.now, at, Facing(at, PlayerAt(world.now)));
    blow.SetU32<ActionRecord::kAttackEndAt>(world.now + kMonsterBlowFor);
    // Only the time is set here, and Land decides the damage. A blow begun at 10000 lands at
    // 10400, its motion ends at 10800 and the next may start at 11500.
    monster.blowLands = world.now + Fight::kMonsterBlowLands;
    monster.nextBlow = world.now + Fight::kMonsterBlowEvery;
    Announce(world, blow);
}

void Combat::Land(World& world)
{
    Monster& monster = m_Monster;
    // Cleared before the checks, so that a blow that misses is spent as well and the next can
    // start.
    monster.blowLands = 0;
    World::Player& player = world.player;
    const Point at = MonsterAt(world.now);
    const Point target = PlayerAt(world.now);
    // The player is given 0.7 cells beyond the reach of 1.6, so he has to be more than 2.3 cells
    // away to escape a blow under way.
    if (player.dead || Distance(at, target) > Fight::kMonsterReach + kChaseTurn)
        return;  // the player stepped out of its reach
    const float facing = Facing(target, at);
    player.hp = std::max(0, player.hp - Fight::kMonsterDamage);
    if (player.hp > 0) {
        // A blow that leaves the player where he stands and what he does (a knock-down would
        // break off his own blows): its damage, then his HP and MP after it, the two points the
        // client takes from a blow on its own player.
        Network::PacketBuffer slide = Answer(Battle::kSlide, Battle::kSlideLength,
                                             {0, world.monsterId, player.id, static_cast<std::uint32_t>(Fight::kMonsterDamage),
                                              static_cast<std::uint32_t>(player.hp), static_cast<std::uint32_t>(player.mp)});
        // The direction points from the player to the monster that hit him.
        slide.bytes[46] = Packet::EncodeDirection(Packet::NormalizeAngle(facing));
        world.Send(slide);
        if (world.log)
            world.log("game: the monster hits the player for " + std::to_string(Fight::kMonsterDamage) + ": " + Points(player));
        return;
    }
    player.dead = true;
    // Ends the chase for good: after the respawn this monster goes for the player only when it is
    // struck again.
    monster.angry = false;
    world.Send(Death(world.monsterId, player.id, Fight::kMonsterDamage, target, facing, world.now));
    if (world.log)
        world.log("game: the monster fells the player");
}

void Combat::Announce(World& world, const ActionRecord& record) const
{
    // The packet from Make is owned here and freed on return. When none could be made, nothing is
    // sent.
    const std::unique_ptr<Network::PacketBuffer> packet(Packet::Action::Make(world.monsterId, record, world.now));
    if (packet != nullptr)
        world.Send(*packet);
}

void AddCombat(std::vector<std::unique_ptr<Feature>>& features)
{
    auto combat = std::make_unique<Combat>();
    // The skills work on this very Combat object. Moving the pointer into the list below passes on
    // its ownership but leaves the object where it is, so the reference stays valid.
    auto skills = std::make_unique<Skills>(*combat);
    features.push_back(std::move(combat));
    features.push_back(std::move(skills));
}

} // namespace Demo
