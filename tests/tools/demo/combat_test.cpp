// The game server's fight and skills, played straight on a world: the test is the player's client,
// hands the features its requests, lets the world's clock run on and reads what they sent.

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "module/network/packet.h"
#include "module/network/session.h"
#include "platform/memory_socket.h"
#include "platform_fixture.h"
#include "share/logicobject/article/item/ilist.h"
#include "share/packet/actionpacket.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/features/skills.h"
#include "tools/demo/record_part.h"
#include "tools/demo/servers.h"
#include "tools/sampledata/sampledata.h"

namespace FightTest {
namespace {

namespace Header = Network::PacketHeader;
using Packet::ActionRecord;
using Packet::ActionType;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kPlayer = 0x0100002A;
constexpr std::uint32_t kMonster = 0x03000015;
constexpr float kSpawnX = Demo::GameServer::kMonsterX;
constexpr float kSpawnY = Demo::GameServer::kMonsterY;
// How far from its loot the monster rises at least, in cells.
constexpr float kLootApart = 3.0f;
// The Mystic's attack skill.
constexpr std::uint16_t kSpark = SampleData::kClassSkills[2];
// The blow of a new Mystic bare handed: 6 STR × 1 + level 1 × 2.
constexpr std::int32_t kBareBlow = 8;

Network::PacketBuffer Request(std::uint32_t opcode, std::uint16_t length)
{
    Network::PacketBuffer packet;
    Network::PutU16(packet, Header::kLengthAt, length);
    Network::PutU32(packet, Header::kOpcodeAt, opcode);
    return packet;
}

std::uint16_t Key(std::uint16_t index, std::uint8_t level) { return static_cast<std::uint16_t>(index << 4 | level); }

// The action a packet of the action broadcast carries, and whose it is.
struct Announced {
    std::uint32_t actor = 0;
    ActionRecord record;
};

class CombatTest : public testing::Test {
protected:
    void SetUp() override
    {
        world.player.id = kPlayer;
        world.player.name = "Wayfarer";
        world.player.classId = 2;
        const SampleData::ClassBase& mystic = SampleData::kClassBases[2];
        world.player.stats[0] = mystic.str;
        world.player.stats[1] = mystic.dex;
        world.player.stats[2] = mystic.con;
        world.player.stats[3] = mystic.spr;
        world.player.x = Demo::kStartX;
        world.player.y = Demo::kStartY;
        world.player.hp = world.player.maxHp = 50;
        world.player.mp = world.player.maxMp = 60;
        world.monsterId = kMonster;
        world.npcId = 0x0200000B;
        world.now = 100000;
        world.send = [this](const Network::PacketBuffer& packet) {
            sent.push_back(packet);
            return true;
        };
        world.log = [this](const std::string& line) { lines.push_back(line); };
        world.killed.push_back([this](std::uint16_t row) { killed.push_back(row); });
        world.drop = [this](float x, float y, std::uint32_t money, std::uint16_t item) { drops.push_back({x, y, money, item}); };
        world.enterScene = [this] { ++scenes; };
        for (Demo::Feature* feature : features)
            feature->Enter(world);
        sent.clear();
    }

    void Ask(const Network::PacketBuffer& request)
    {
        for (Demo::Feature* feature : features) {
            for (const auto& [opcode, least] : feature->Requests()) {
                if (opcode == Header::GetOpcode(request)) {
                    ASSERT_GE(Header::GetLength(request), least);
                    feature->Handle(world, request);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no feature takes " << Header::GetOpcode(request);
    }
    // The clock runs on by the time, in steps of 50 ms, each a tick of the features.
    void RunFor(std::uint32_t ms)
    {
        for (std::uint32_t step = 0; step < ms; step += 50) {
            world.now += 50;
            for (Demo::Feature* feature : features)
                feature->Tick(world);
        }
    }
    // The player's action at the cell (a stand there).
    void PlayerStands(float x, float y)
    {
        ActionRecord stand;
        ActionRecord::InitStand(stand, world.now, 0);
        stand.SetPosition(Packet::EncodePosition(x, y, 0.0f));
        Network::PacketBuffer* packet = Packet::Action::Make(kPlayer, stand, world.now);
        Ask(*packet);
        delete packet;
    }
    static Network::PacketBuffer Melee(std::uint32_t attacker, std::uint32_t victim)
    {
        Network::PacketBuffer hit = Request(Demo::Battle::kMeleeHit, 32);
        Network::PutU32(hit, 16, attacker);
        Network::PutU32(hit, 20, victim);
        return hit;
    }
    std::vector<std::uint32_t> Opcodes() const
    {
        std::vector<std::uint32_t> opcodes;
        for (const Network::PacketBuffer& packet : sent)
            opcodes.push_back(Header::GetOpcode(packet));
        return opcodes;
    }
    std::vector<Announced> Actions() const
    {
        std::vector<Announced> actions;
        for (const Network::PacketBuffer& packet : sent) {
            if (Header::GetOpcode(packet) != Packet::Action::kOpcode)
                continue;
            Announced action;
            EXPECT_TRUE(Packet::Action::Read(packet, Header::GetLength(packet), action.actor, action.record));
            actions.push_back(action);
        }
        return actions;
    }
    std::vector<Network::PacketBuffer> Sent(std::uint32_t opcode) const
    {
        std::vector<Network::PacketBuffer> found;
        for (const Network::PacketBuffer& packet : sent) {
            if (Header::GetOpcode(packet) == opcode)
                found.push_back(packet);
        }
        return found;
    }
    static Packet::Position Where(const ActionRecord& record) { return Packet::DecodePosition(record.GetPosition()); }

    struct Drop {
        float x, y;
        std::uint32_t money;
        std::uint16_t item;
    };
    Demo::World world;
    Demo::Combat combat;
    Demo::Skills skills{combat};
    Demo::Feature* features[2] = {&combat, &skills};
    std::vector<Network::PacketBuffer> sent;
    std::vector<std::string> lines;
    std::vector<std::uint16_t> killed;
    std::vector<Drop> drops;
    int scenes = 0;
};

TEST_F(CombatTest, BlowsBringTheMonsterDownItsLootDropsItsBodyLeavesAndItRisesWhole)
{
    // Each blow: a knock-down of the monster by the player, its damage, the HP left of the
    // whole, and its hit motion ending a moment later where it stands.
    Ask(Melee(kPlayer, kMonster));
    ASSERT_THAT(Opcodes(), ElementsAre(Demo::Battle::kKnockDown));
    const Network::PacketBuffer& knock = sent[0];
    EXPECT_EQ(Header::GetLength(knock), Demo::Battle::kKnockDownLength);
    EXPECT_EQ(Network::GetU32(knock, 20), kPlayer);
    EXPECT_EQ(Network::GetU32(knock, 24), kMonster);
    EXPECT_EQ(Network::GetU32(knock, 28), static_cast<std::uint32_t>(kBareBlow));
    EXPECT_EQ(Network::GetU32(knock, 32), static_cast<std::uint32_t>(SampleData::kMonsterHitPoints - kBareBlow));
    EXPECT_EQ(Network::GetU32(knock, 36), static_cast<std::uint32_t>(SampleData::kMonsterHitPoints));
    ActionRecord hurt;
    ASSERT_TRUE(hurt.Read(knock.bytes + 42, Network::kPacketSize - 42));
    EXPECT_EQ(hurt.GetType(), ActionType::DEFEAT);
    EXPECT_EQ(hurt.GetTime(), world.now);
    EXPECT_EQ(hurt.U32<ActionRecord::kDefeatEndAt>(), world.now + Demo::Fight::kHurtFor);
    EXPECT_NEAR(Where(hurt).fX, kSpawnX, 0.01f);
    EXPECT_NEAR(Where(hurt).fY, kSpawnY, 0.01f);

    // The blows go on until its HP runs out: the last is its death by the player's hand, which
    // gives the player the kill's experience; the listeners hear of the kill and its loot lies
    // where it fell.
    sent.clear();
    const int blows = (SampleData::kMonsterHitPoints + kBareBlow - 1) / kBareBlow;
    for (int blow = 1; blow < blows; ++blow)
        Ask(Melee(kPlayer, kMonster));
    ASSERT_GE(sent.size(), 2u);
    ASSERT_EQ(Opcodes()[sent.size() - 2], Demo::Battle::kDeath);
    EXPECT_EQ(Opcodes().back(), POINTPACKETS::SN_Experience);
    EXPECT_EQ(Network::GetU32(sent.back(), 16), Demo::Fight::kMonsterExp);
    EXPECT_EQ(world.player.exp, Demo::Fight::kMonsterExp);
    EXPECT_EQ(Sent(Demo::Battle::kKnockDown).size(), static_cast<std::size_t>(blows - 2));
    const Network::PacketBuffer death = sent[sent.size() - 2];
    EXPECT_EQ(Header::GetLength(death), Demo::Battle::kDeathLength);
    EXPECT_EQ(Network::GetU32(death, 16), kPlayer);
    EXPECT_EQ(Network::GetU32(death, 24), kMonster);
    ActionRecord dead;
    ASSERT_TRUE(dead.Read(death.bytes + 33, Network::kPacketSize - 33));
    EXPECT_EQ(dead.GetType(), ActionType::DEAD);
    EXPECT_FALSE(combat.MonsterAlive());
    EXPECT_THAT(killed, ElementsAre(SampleData::kMonsterIndex));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NEAR(drops[0].x, kSpawnX, 0.01f);
    EXPECT_NEAR(drops[0].y, kSpawnY, 0.01f);
    EXPECT_EQ(drops[0].money, Demo::Fight::kLootMoney);
    EXPECT_EQ(drops[0].item, SampleData::kItemPotion);

    // A blow on the dead is no blow.
    sent.clear();
    Ask(Melee(kPlayer, kMonster));
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_EQ(killed.size(), 1u);

    // Its body leaves after a while; later it rises whole and standing, a few cells from its
    // loot, where the player picks it up unharmed.
    RunFor(Demo::Fight::kBodyStays + 100);
    ASSERT_THAT(Opcodes(), ElementsAre(ACTIONPACKETS::SN_Leave));
    EXPECT_EQ(Network::GetU32(sent[0], 16), kMonster);
    sent.clear();
    RunFor(Demo::Fight::kRisesAfter - Demo::Fight::kBodyStays);
    ASSERT_FALSE(Sent(MONSTERPACKETS::SN_Enter).empty());
    const Network::PacketBuffer risen = Sent(MONSTERPACKETS::SN_Enter)[0];
    // A new monster, under a new id: a blow meant for the fallen one reaches nothing.
    EXPECT_NE(Network::GetU32(risen, 16), kMonster);
    EXPECT_EQ(Network::GetU32(risen, 16), world.monsterId);
    EXPECT_EQ(Network::GetU16(risen, 20), SampleData::kMonsterIndex);
    EXPECT_EQ(static_cast<std::int32_t>(Network::GetU32(risen, 24)), SampleData::kMonsterHitPoints);
    ActionRecord standing;
    ASSERT_TRUE(standing.Read(risen.bytes + 32, 25));
    EXPECT_EQ(standing.GetType(), ActionType::STAND);
    EXPECT_GE(std::hypot(Where(standing).fX - drops[0].x, Where(standing).fY - drops[0].y), kLootApart);
    EXPECT_TRUE(combat.MonsterAlive());
    EXPECT_EQ(combat.MonsterHp(), SampleData::kMonsterHitPoints);
    sent.clear();
    Ask(Melee(kPlayer, kMonster));
    EXPECT_TRUE(Sent(Demo::Battle::kKnockDown).empty());
    EXPECT_EQ(combat.MonsterHp(), SampleData::kMonsterHitPoints);

    // It rises to go for the player who felled it, who stands near: it walks up and strikes.
    sent.clear();
    RunFor(5000);
    EXPECT_FALSE(Sent(Demo::Battle::kSlide).empty());
    EXPECT_LT(world.player.hp, 50);
}

// Where the monster rises: wherever it fell, a few cells from there, on the side away from it.
// A blow deals a damage within the range the character window shows: the class's melee damage
// of the level and strength, and the weapons worn.
TEST_F(CombatTest, ABlowDealsWhatTheClassLevelStrengthAndWeaponGive)
{
    using Place = Framework::Article::IItem::IList::IPlace::E_TYPE;
    struct Case {
        const char* what;
        std::uint8_t classId;
        std::uint16_t level;
        std::uint16_t strength;
        std::uint16_t leftHand;   // the item worn in place 4; 0 for none
        std::uint16_t rightHand;  // in place 5
        std::int32_t least, most;
    };
    const Case cases[] = {
        {"a new Mystic bare handed", 2, 1, 6, 0, 0, 8, 8},
        {"a new Mystic with the plain sword", 2, 1, 6, SampleData::kItemSword, 0, 12, 15},
        {"the sword in the other hand", 2, 1, 6, 0, SampleData::kItemSword, 12, 15},
        {"the fine sword", 2, 1, 6, SampleData::kItemFineSword, 0, 14, 18},
        {"a stronger Mystic of level 3", 2, 3, 10, 0, 0, 16, 16},
        {"a Warden of level 2 with the plain sword", 0, 2, 14, SampleData::kItemSword, 0, 18, 21},
        {"the coat, no weapon", 2, 1, 6, 0, 0, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.player.classId = c.classId;
        world.player.level = c.level;
        world.player.stats[0] = c.strength;
        world.worn = {};
        if (c.leftHand != 0)
            world.worn[Place::HAND_0] = Demo::RecordPart::ItemOf(c.leftHand, 1);
        if (c.rightHand != 0)
            world.worn[Place::HAND_1] = Demo::RecordPart::ItemOf(c.rightHand, 2);
        if (std::string(c.what).find("coat") != std::string::npos)
            world.worn[Place::COAT] = Demo::RecordPart::ItemOf(SampleData::kItemCoat, 3);
        const Framework::Article::StateRecord::Range range = Demo::BlowRange(world);
        EXPECT_EQ(range.nMin, c.least);
        EXPECT_EQ(range.nMax, c.most);

        // The blows on the monster, each answered with its damage, until it falls.
        combat.Enter(world);
        sent.clear();
        std::set<std::uint32_t> dealt;
        for (int blow = 0; blow < SampleData::kMonsterHitPoints && combat.MonsterAlive(); ++blow)
            Ask(Melee(kPlayer, kMonster));
        EXPECT_FALSE(combat.MonsterAlive());
        for (const Network::PacketBuffer& knock : Sent(Demo::Battle::kKnockDown))
            dealt.insert(Network::GetU32(knock, 28));
        ASSERT_FALSE(dealt.empty());
        EXPECT_GE(static_cast<std::int32_t>(*dealt.begin()), c.least);
        EXPECT_LE(static_cast<std::int32_t>(*dealt.rbegin()), c.most);
    }
}

TEST_F(CombatTest, TheMonsterRisesAwayFromWhereItFell)
{
    struct Case {
        float x, y;  // where it fell, in cells from where it first stood
    };
    const Case cases[] = {{0.0f, 0.0f}, {2.0f, -1.0f}, {-2.5f, -2.0f}, {1.0f, 3.0f}, {-4.0f, 1.0f}};
    const int blows = (SampleData::kMonsterHitPoints + kBareBlow - 1) / kBareBlow;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fell at " << c.x << ", " << c.y);
        // The player walks it over to the place: it follows him there and stands.
        PlayerStands(kSpawnX + c.x, kSpawnY + c.y + 1.0f);
        Ask(Melee(kPlayer, world.monsterId));
        RunFor(8000);
        const auto [x, y] = combat.MonsterAt(world.now);
        ASSERT_LT(std::hypot(x - (kSpawnX + c.x), y - (kSpawnY + c.y + 1.0f)), 2.0f);
        drops.clear();
        for (int blow = 0; blow < blows && combat.MonsterAlive(); ++blow)
            Ask(Melee(kPlayer, world.monsterId));
        ASSERT_FALSE(combat.MonsterAlive());
        ASSERT_EQ(drops.size(), 1u);
        // It stays down for the wait, then rises away from its loot.
        RunFor(Demo::Fight::kRisesAfter - 100);
        EXPECT_FALSE(combat.MonsterAlive());
        sent.clear();
        RunFor(100);
        ASSERT_EQ(Sent(MONSTERPACKETS::SN_Enter).size(), 1u);
        ActionRecord standing;
        ASSERT_TRUE(standing.Read(Sent(MONSTERPACKETS::SN_Enter)[0].bytes + 32, 25));
        EXPECT_GE(std::hypot(Where(standing).fX - drops[0].x, Where(standing).fY - drops[0].y), kLootApart);
        EXPECT_LT(std::hypot(Where(standing).fX - kSpawnX, Where(standing).fY - kSpawnY), Demo::Fight::kMonsterLeash);
        world.player.hp = world.player.maxHp;
    }
}

TEST_F(CombatTest, HitsThatAreNotThePlayersOnTheMonsterAreLoggedAndChangeNothing)
{
    struct Case {
        const char* what;
        Network::PacketBuffer hit;
    };
    Network::PacketBuffer atPoint = Request(Demo::Battle::kRangedHit, 32);
    Network::PutU32(atPoint, 16, kPlayer);
    atPoint.bytes[20] = 2;
    Network::PutU32(atPoint, 24, kMonster);
    const Case cases[] = {{"another's hit", Melee(0x01000099, kMonster)},
                          {"a hit on no creature", Melee(kPlayer, 0x03000099)},
                          {"a hit on the NPC", Melee(kPlayer, world.npcId)},
                          {"a ranged hit at a point", atPoint}};
    for (const Case& c : cases) {
        lines.clear();
        Ask(c.hit);
        EXPECT_THAT(sent, IsEmpty()) << c.what;
        EXPECT_EQ(lines.size(), 1u) << c.what;
    }
    EXPECT_EQ(combat.MonsterHp(), SampleData::kMonsterHitPoints);

    // A ranged hit on the monster is a blow like any other.
    Network::PacketBuffer onIt = Request(Demo::Battle::kRangedHit, 32);
    Network::PutU32(onIt, 16, kPlayer);
    onIt.bytes[20] = 1;
    Network::PutU32(onIt, 24, kMonster);
    Ask(onIt);
    EXPECT_THAT(Opcodes(), ElementsAre(Demo::Battle::kKnockDown));
    EXPECT_EQ(combat.MonsterHp(), SampleData::kMonsterHitPoints - kBareBlow);

    // A fallen player strikes no more.
    sent.clear();
    world.player.dead = true;
    Ask(Melee(kPlayer, kMonster));
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(CombatTest, ThePlayerWhoStrikesTheMonsterIsStruckUntilHeFallsAndRisesAtTheStartWhole)
{
    // Beside it and left alone while he leaves it alone.
    PlayerStands(kSpawnX + 1.0f, kSpawnY);
    RunFor(Demo::Fight::kMonsterBlowEvery * 2);
    EXPECT_TRUE(Sent(Demo::Battle::kSlide).empty());
    EXPECT_EQ(world.player.hp, 50);
    // Struck, it strikes back: its blow, then, as it lands, a blow that leaves him where he
    // stands, with his HP after it, and again at its pace.
    Ask(Melee(kPlayer, kMonster));
    sent.clear();
    RunFor(Demo::Fight::kMonsterBlowLands + 100);
    const std::vector<Announced> actions = Actions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions[0].actor, kMonster);
    EXPECT_EQ(actions[0].record.GetType(), ActionType::ATTACK);
    // It faces the player, who stands east of it: the direction vector (-sin a, -cos a) is (1, 0).
    EXPECT_NEAR(-std::sin(Where(actions[0].record).fDirection), 1.0f, 0.05f);
    const std::vector<Network::PacketBuffer> hits = Sent(Demo::Battle::kSlide);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(Header::GetLength(hits[0]), Demo::Battle::kSlideLength);
    EXPECT_EQ(Network::GetU32(hits[0], 28), static_cast<std::uint32_t>(Demo::Fight::kMonsterDamage));
    EXPECT_EQ(hits[0].bytes[48], 0) << "no push";
    EXPECT_EQ(Network::GetU32(hits[0], 20), kMonster);
    EXPECT_EQ(Network::GetU32(hits[0], 24), kPlayer);
    EXPECT_EQ(Network::GetU32(hits[0], 32), static_cast<std::uint32_t>(50 - Demo::Fight::kMonsterDamage));
    EXPECT_EQ(Network::GetU32(hits[0], 36), 60u) << "the player's MP, which the client sets from a blow on him";
    EXPECT_EQ(world.player.hp, 50 - Demo::Fight::kMonsterDamage);

    // Until he falls: his death by the monster, and it strikes no more.
    RunFor(Demo::Fight::kMonsterBlowEvery * (50 / Demo::Fight::kMonsterDamage + 1));
    ASSERT_FALSE(Sent(Demo::Battle::kDeath).empty());
    const Network::PacketBuffer death = Sent(Demo::Battle::kDeath).back();
    EXPECT_EQ(Network::GetU32(death, 16), kMonster);
    EXPECT_EQ(Network::GetU32(death, 24), kPlayer);
    EXPECT_TRUE(world.player.dead);
    EXPECT_EQ(world.player.hp, 0);
    EXPECT_EQ(Sent(Demo::Battle::kSlide).size(), static_cast<std::size_t>((50 - 1) / Demo::Fight::kMonsterDamage));
    sent.clear();
    RunFor(Demo::Fight::kMonsterBlowEvery * 2);
    EXPECT_TRUE(Sent(Demo::Battle::kSlide).empty());

    // The respawn: he comes back at the start with his points whole, the map to load; a while
    // later the scene's creatures enter again.
    sent.clear();
    Ask(Request(CHARACTERPACKETS::CQ_Respawn, 16));
    ASSERT_THAT(Opcodes(), ElementsAre(CHARACTERPACKETS::SA_Respawn));
    const Network::PacketBuffer& back = sent[0];
    EXPECT_EQ(Header::GetLength(back), 38u);
    EXPECT_EQ(Network::GetU16(back, 20), Demo::kStartX * 128);
    EXPECT_EQ(Network::GetU16(back, 22), Demo::kStartY * 128);
    EXPECT_EQ(Network::GetU32(back, 24), 50u);
    EXPECT_EQ(Network::GetU32(back, 28), 60u);
    EXPECT_EQ(Network::GetU16(back, 32), SampleData::kStartMap);
    EXPECT_EQ(Network::GetU16(back, 34), Demo::kStartX);
    EXPECT_EQ(Network::GetU16(back, 36), Demo::kStartY);
    EXPECT_FALSE(world.player.dead);
    EXPECT_EQ(scenes, 0);
    RunFor(Demo::World::kSceneAfter + 100);
    EXPECT_EQ(scenes, 1);

    // A respawn of the living, and a revive of the living, change nothing.
    sent.clear();
    Ask(Request(CHARACTERPACKETS::CQ_Respawn, 16));
    Ask(Request(CHARACTERPACKETS::CQ_Revive, 16));
    EXPECT_TRUE(Sent(CHARACTERPACKETS::SA_Respawn).empty());
}

TEST_F(CombatTest, TheMonsterWalksUpToThePlayerWhoStruckItAndStrollsWhenLeftAlone)
{
    // A player out of its reach strikes it: it walks toward him at its speed.
    constexpr float kAway = 2.5f;
    PlayerStands(kSpawnX, kSpawnY + kAway);
    Ask(Melee(kPlayer, kMonster));
    sent.clear();
    RunFor(100);
    std::vector<Announced> actions = Actions();
    ASSERT_FALSE(actions.empty());
    const ActionRecord& walk = actions[0].record;
    EXPECT_EQ(actions[0].actor, kMonster);
    ASSERT_EQ(walk.GetType(), ActionType::MOVE);
    EXPECT_EQ(walk.U16<ActionRecord::kMoveSpeedAt>(), Packet::EncodeCoordinate(Demo::Fight::kMonsterSpeed));
    EXPECT_EQ(walk.U8<ActionRecord::kMoveRunningAt>(), 0);
    const float way = Packet::DecodeDirection(walk.U8<ActionRecord::kMoveDirectionAt>());
    EXPECT_NEAR(-std::cos(way), 1.0f, 0.05f) << "toward the player, south of it";
    // It gets there, stands and strikes.
    sent.clear();
    RunFor(2000);
    actions = Actions();
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[0].record.GetType(), ActionType::STAND);
    EXPECT_EQ(actions[1].record.GetType(), ActionType::ATTACK);
    EXPECT_LE(std::abs(combat.MonsterAt(world.now).second - (kSpawnY + kAway)), Demo::Fight::kMonsterReach);

    // The player walks far off: it goes back to where it rose, then strolls about there, each
    // stroll a walk and a stand at its end, never far.
    PlayerStands(kSpawnX + 20.0f, kSpawnY + 20.0f);
    sent.clear();
    RunFor(Demo::Fight::kWanderEvery * 4);
    actions = Actions();
    ASSERT_GE(actions.size(), 4u);
    int walks = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].record.GetType(), i % 2 == 0 ? ActionType::MOVE : ActionType::STAND) << i;
        walks += actions[i].record.GetType() == ActionType::MOVE ? 1 : 0;
    }
    EXPECT_GE(walks, 3);
    const auto at = combat.MonsterAt(world.now);
    EXPECT_LE(std::hypot(at.first - kSpawnX, at.second - kSpawnY), Demo::Fight::kWanderReach);
    EXPECT_TRUE(Sent(Demo::Battle::kSlide).empty());
}

TEST_F(CombatTest, ThePlayersMovesAreKeptAndOthersActionsAreNot)
{
    // A walk east at 2 cells a second from (10, 20): two seconds later he stands 4 cells east.
    ActionRecord move;
    ActionRecord::InitMove(move, world.now, 1);
    const float east = std::atan2(-1.0f, 0.0f);
    move.SetPosition(Packet::EncodePosition(10.0f, 20.0f, east));
    move.SetU8<ActionRecord::kMoveDirectionAt>(Packet::EncodeDirection(Packet::NormalizeAngle(east)));
    move.SetU16<ActionRecord::kMoveSpeedAt>(Packet::EncodeCoordinate(2.0f));
    Network::PacketBuffer* packet = Packet::Action::Make(kPlayer, move, world.now);
    Ask(*packet);
    delete packet;
    EXPECT_NEAR(world.player.x, 10.0f, 0.01f);
    const auto later = combat.PlayerAt(world.now + 2000);
    EXPECT_NEAR(later.first, 14.0f, 0.1f);
    EXPECT_NEAR(later.second, 20.0f, 0.1f);
    EXPECT_THAT(sent, IsEmpty()) << "the player's own moves are not sent back";

    // Another actor's action, and a record of no type, are logged and kept out.
    ActionRecord stand;
    ActionRecord::InitStand(stand, world.now, 0);
    stand.SetPosition(Packet::EncodePosition(30.0f, 30.0f, 0.0f));
    packet = Packet::Action::Make(0x01000077, stand, world.now);
    Ask(*packet);
    Network::PacketBuffer broken = *packet;
    delete packet;
    Network::PutU32(broken, 16, kPlayer);
    broken.bytes[20 + ActionRecord::kTypeAt] = 99;
    Ask(broken);
    EXPECT_NEAR(combat.PlayerAt(world.now + 2000).first, 14.0f, 0.1f);
    EXPECT_THAT(lines.back(), testing::HasSubstr("cannot be read"));
}

TEST_F(CombatTest, TheClassSkillIsTaughtOnceAndGrowsForItsPoints)
{
    // Entering taught the Mystic's attack skill at its first level, for a point.
    EXPECT_EQ(world.player.skills.at(kSpark), 1);
    EXPECT_EQ(world.player.skillPoints, Demo::kStartSkillPoints - 1);
    skills.Enter(world);
    EXPECT_THAT(sent, IsEmpty()) << "a player who knows skills learns none again";

    struct Case {
        std::uint16_t index;
        std::uint8_t result;
        std::uint8_t level;  // afterwards
    };
    const Case cases[] = {{kSpark, Demo::SkillRules::kDone, 2},
                          {kSpark, Demo::SkillRules::kRefused, 2},  // its top level
                          {SampleData::kClassSkills[0], Demo::SkillRules::kRefused, 0}};  // not learnt
    for (const Case& c : cases) {
        sent.clear();
        Network::PacketBuffer up = Request(SKILLPACKETS::CQ_LevelUp, 20);
        Network::PutU16(up, 16, c.index);
        Ask(up);
        ASSERT_THAT(Opcodes(), ElementsAre(SKILLPACKETS::SA_LevelUp)) << c.index;
        EXPECT_EQ(sent[0].bytes[16], c.result) << c.index;
        EXPECT_EQ(Network::GetU16(sent[0], 18), c.index);
        EXPECT_EQ(world.player.skills.count(c.index) != 0 ? world.player.skills.at(c.index) : 0, c.level) << c.index;
    }
    EXPECT_EQ(world.player.skillPoints, Demo::kStartSkillPoints - 2);
}

// Experience raises the level as the client's level table does: each level passed spends the
// experience it asks, gives its stat points and a skill point, and fills HP and MP to the
// maxima of the new level; the client hears the gain and, once the level rose, the level-up.
TEST_F(CombatTest, ExperiencePassesLevelsAsTheClientReckonsThem)
{
    std::vector<std::uint16_t> leveled;
    world.leveled.push_back([&leveled](std::uint16_t levels) { leveled.push_back(levels); });
    world.player.level = 1;
    world.player.hp = 1;
    const std::uint16_t stats = world.player.statPoints;
    const std::uint16_t points = world.player.skillPoints;
    struct Case {
        std::uint32_t gain;
        std::uint16_t level;  // afterwards
        std::uint32_t exp;    // left toward the next level
    };
    const Case cases[] = {{100, 1, 100},
                          {SampleData::LevelExp(1) - 100 - 1, 1, SampleData::LevelExp(1) - 1},
                          {1 + SampleData::LevelExp(2) + 5, 3, 5}};  // two levels at once
    for (const Case& c : cases) {
        sent.clear();
        world.GainExp(c.gain);
        EXPECT_EQ(world.player.level, c.level) << c.gain;
        EXPECT_EQ(world.player.exp, c.exp) << c.gain;
        ASSERT_FALSE(Sent(POINTPACKETS::SN_Experience).empty()) << c.gain;
        EXPECT_EQ(Opcodes()[0], POINTPACKETS::SN_Experience);
        EXPECT_EQ(Network::GetU32(sent[0], 16), c.gain);
        EXPECT_EQ(Sent(POINTPACKETS::SN_LevelUp).size(), c.level > 1 ? 1u : 0u) << c.gain;
    }
    EXPECT_EQ(Network::GetU32(Sent(POINTPACKETS::SN_LevelUp)[0], 16), kPlayer);
    EXPECT_THAT(leveled, ElementsAre(2));
    EXPECT_EQ(world.player.statPoints, stats + 2 * SampleData::kStatPointsPerLevel);
    EXPECT_EQ(world.player.skillPoints, points + 2);
    const SampleData::ClassPoints maxima = SampleData::ClassPointsAt(2, 3, world.player.stats[2], world.player.stats[3]);
    EXPECT_EQ(world.player.maxHp, maxima.maxHp);
    EXPECT_EQ(world.player.hp, maxima.maxHp);
    EXPECT_EQ(world.player.mp, maxima.maxMp);

    // Past the table's last level the experience gathers and the level stays.
    world.player.level = SampleData::kLevelRows + 1;
    world.player.exp = 0;
    world.GainExp(1000000);
    EXPECT_EQ(world.player.level, SampleData::kLevelRows + 1);
    EXPECT_EQ(world.player.exp, 1000000u);
}

TEST_F(CombatTest, QuickSlotsTakeKnownSkillsOnTheirPages)
{
    struct Case {
        std::uint16_t key;
        std::uint8_t page, slot, result;
    };
    const Case cases[] = {{Key(kSpark, 1), 0, 0, Demo::SkillRules::kDone},
                          {Key(kSpark, 1), 2, 5, Demo::SkillRules::kDone},
                          {Key(kSpark, 1), 3, 0, Demo::SkillRules::kRefused},
                          {Key(kSpark, 1), 0, 6, Demo::SkillRules::kRefused},
                          {Key(SampleData::kClassSkills[1], 1), 0, 1, Demo::SkillRules::kRefused}};
    for (const Case& c : cases) {
        sent.clear();
        Network::PacketBuffer set = Request(SKILLPACKETS::CQ_SetSlot, 20);
        Network::PutU16(set, 16, c.key);
        set.bytes[18] = c.page;
        set.bytes[19] = c.slot;
        Ask(set);
        ASSERT_THAT(Opcodes(), ElementsAre(SKILLPACKETS::SA_SetSlot));
        EXPECT_EQ(sent[0].bytes[16], c.result) << int{c.page} << " " << int{c.slot};
    }
    sent.clear();
    Network::PacketBuffer clear = Request(SKILLPACKETS::CQ_ClearSlot, 20);
    clear.bytes[16] = 0;
    clear.bytes[17] = 0;
    Ask(clear);
    ASSERT_THAT(Opcodes(), ElementsAre(SKILLPACKETS::SA_ClearSlot));
    EXPECT_EQ(sent[0].bytes[16], Demo::SkillRules::kDone);
}

TEST_F(CombatTest, ASkillUsedOnTheMonsterCostsItsMpAndStrikesWhenItFires)
{
    const auto use = [](std::uint16_t key, std::uint32_t target) {
        Network::PacketBuffer request = Request(SKILLPACKETS::CQ_Use, 36);
        Network::PutU16(request, 16, key);
        request.bytes[18] = 1;
        Network::PutU32(request, 22, target);
        return request;
    };
    const auto fire = [](std::uint16_t key) {
        Network::PacketBuffer request = Request(SKILLPACKETS::CQ_Fire, 32);
        Network::PutU16(request, 16, key);
        return request;
    };
    // A fire without a use does nothing.
    Ask(fire(Key(kSpark, 1)));
    EXPECT_THAT(sent, IsEmpty());

    // The use is answered with its cost; the fire strikes the monster for the level's damage and
    // its effect plays on it.
    Ask(use(Key(kSpark, 1), kMonster));
    ASSERT_THAT(Opcodes(), ElementsAre(SKILLPACKETS::SN_Consume));
    EXPECT_EQ(Network::GetU16(sent[0], 16), Key(kSpark, 1));
    EXPECT_EQ(world.player.mp, 60 - SampleData::kSkillMp);
    sent.clear();
    Ask(fire(Key(kSpark, 1)));
    ASSERT_THAT(Opcodes(), ElementsAre(Demo::Battle::kSkillOnActor, Demo::Battle::kKnockDown));
    EXPECT_EQ(Network::GetU16(sent[0], 18), kSpark);
    EXPECT_EQ(Network::GetU32(sent[0], 28), kMonster);
    EXPECT_EQ(Network::GetU32(sent[1], 28), static_cast<std::uint32_t>(Demo::SkillRules::kDamage));
    EXPECT_EQ(combat.MonsterHp(), SampleData::kMonsterHitPoints - Demo::SkillRules::kDamage);
    // Fired once, it is used up.
    sent.clear();
    Ask(fire(Key(kSpark, 1)));
    EXPECT_THAT(sent, IsEmpty());

    // A skill the player does not know at that level, or has no MP for, is stopped.
    struct Case {
        const char* what;
        std::uint16_t key;
        std::int32_t mp;
    };
    const Case refused[] = {{"a level not learnt", Key(kSpark, 2), 60},
                            {"another class's skill", Key(SampleData::kClassSkills[0], 1), 60},
                            {"too little MP", Key(kSpark, 1), SampleData::kSkillMp - 1}};
    for (const Case& c : refused) {
        sent.clear();
        world.player.mp = c.mp;
        Ask(use(c.key, kMonster));
        EXPECT_THAT(Opcodes(), ElementsAre(SKILLPACKETS::SN_FORCESTOP)) << c.what;
        EXPECT_EQ(world.player.mp, c.mp) << c.what;
    }
}

// The game server's hello answers carry its world's clock, so that the client's clock and the
// times of the world's actions agree.
class GameClockTest : public PlatformTest {};

TEST_F(GameClockTest, TheHelloAnswerCarriesTheWorldsClock)
{
    Demo::LoginServer login;
    Demo::GameServer game(login);
    game.clock = [] { return 777000u; };
    ASSERT_TRUE(game.Listen());
    Demo::PeerProtocol client;
    client.answerHello = false;
    const Platform::SocketHandle socket = sockets->Arrive(game.Peer().Port());
    sockets->Deliver(socket, client.Encode(Demo::SessionPacket(Network::Session::kOpHello, 20, {1234})));
    game.Step(0);
    const std::vector<Network::PacketBuffer> reply = client.Feed(sockets->TakeWritten(socket));
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(Header::GetOpcode(reply[0]), Network::Session::kOpHelloReply);
    EXPECT_EQ(Network::GetU32BE(reply[0], 16), 777000u);
}

// The server keeps the player's HP and MP as the client reckons them: the maxima of the class,
// level and stats, and the class's recovery however finely the clock steps.
TEST(WorldPointsTest, TheMaximaAndTheRecoveryAreTheClients)
{
    Demo::World world;
    world.player.classId = 2;
    world.player.level = 1;
    const SampleData::ClassBase& base = SampleData::kClassBases[2];
    world.player.stats[0] = base.str;
    world.player.stats[1] = base.dex;
    world.player.stats[2] = base.con;
    world.player.stats[3] = base.spr;
    world.player.hp = base.hp;
    world.player.mp = base.mp;
    world.Reckon();
    const SampleData::ClassPoints points = SampleData::ClassPointsAt(2, 1, base.con, base.spr);
    EXPECT_EQ(world.player.maxHp, points.maxHp);
    EXPECT_EQ(world.player.maxMp, points.maxMp);
    EXPECT_GT(world.player.maxHp, world.player.hp) << "a new character starts below its maximum";

    // Ten seconds in steps of 50 ms recover what ten seconds at once do.
    Demo::World stepped = world;
    world.Recover(10000);
    for (int step = 0; step < 200; ++step)
        stepped.Recover(50);
    EXPECT_EQ(world.player.hp, base.hp + static_cast<std::int32_t>(points.hpPerSecond * 10.0f));
    EXPECT_EQ(world.player.mp, base.mp + static_cast<std::int32_t>(points.mpPerSecond * 10.0f));
    EXPECT_EQ(stepped.player.hp, world.player.hp);
    EXPECT_EQ(stepped.player.mp, world.player.mp);

    // Never past the maxima; nothing for the fallen.
    world.Recover(3600000);
    EXPECT_EQ(world.player.hp, world.player.maxHp);
    EXPECT_EQ(world.player.mp, world.player.maxMp);
    stepped.player.dead = true;
    const std::int32_t fallen = stepped.player.hp;
    stepped.Recover(10000);
    EXPECT_EQ(stepped.player.hp, fallen);

    // A point of constitution raises the maximum HP as the class grows it.
    ++world.player.stats[2];
    world.Reckon();
    EXPECT_EQ(world.player.maxHp, SampleData::ClassPointsAt(2, 1, static_cast<std::uint16_t>(base.con + 1), base.spr).maxHp);
}

} // namespace
} // namespace FightTest
