#pragma once
// The game server's world for one run and the features that answer the player in it. The world
// holds what the features share: the player's character, the creatures standing with it and the
// world's clock. Each feature takes the requests of its own opcodes, may act as the clock runs on,
// and tells the others of what they follow through the world's listeners. The game server keeps
// each character's part of it between its locks; nothing is kept after the run. The rules are demonstration rules: the simplest that make each feature show.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module/network/packet.h"
#include "share/logicobject/article/itemrecord.h"

namespace Demo {

struct World {
    // The player's character as the server keeps it.
    struct Player {
        std::uint32_t id = 0;
        std::string name;
        std::uint8_t classId = 0;
        std::uint16_t level = 1;
        std::uint16_t map = 0;
        float x = 0;  // the position in cells
        float y = 0;
        std::int32_t hp = 0;
        std::int32_t maxHp = 0;
        std::int32_t mp = 0;
        std::int32_t maxMp = 0;
        std::uint32_t money = 0;
        std::uint16_t statPoints = 0;  // free stat points
        // The four stats: strength, dexterity, constitution and spirit.
        std::uint16_t stats[4] = {};
        bool dead = false;
        // The recovery not yet whole: the parts of a point of HP and MP.
        float hpGain = 0.0f;
        float mpGain = 0.0f;
        // The skills learnt, by skill index, with their levels; the skill points left; the skills
        // on the quick slots by place (page x 6 + slot), by skill index.
        std::map<std::uint16_t, std::uint8_t> skills;
        std::uint16_t skillPoints = 0;
        std::map<std::uint8_t, std::uint16_t> skillSlots;
        // The experience gained toward the next level.
        std::uint32_t exp = 0;
        // Where the NPC's quest stands for the player, and the hogs it has counted.
        enum class Quest : std::uint8_t { Offered, Running, Done, Finished };
        Quest quest = Quest::Offered;
        std::uint8_t hogs = 0;
        // The guild the player founded and leads (empty for none), and whether the second
        // player belongs to it.
        std::string guild;
        bool secondInGuild = false;
    };

    Player player;
    // The most money the player's bag holds (and the storage, and a store's income), as on the
    // client, which caps every sum it adds there.
    static constexpr std::uint32_t kMostMoney = 1000000000;
    // The amount held with the amount added, at most kMostMoney.
    static std::uint32_t Capped(std::uint32_t held, std::uint32_t added);
    // The player's items as the server keeps them: the bag's by their packed bag place (BagPlace,
    // wire.h), and the item on the cursor (none while its index is 0). The lock fills the bag with
    // what it sends; the features that move items keep both.
    std::map<std::uint8_t, Framework::Article::ItemRecord> bag;
    Framework::Article::ItemRecord cursor;
    // The items the player wears, by equipment place (the client's 18: the accessories, the
    // hands, the armour, the spare hands and the belt); the lock fills them.
    static constexpr std::uint8_t kWornPlaces = 18;
    std::array<std::optional<Framework::Article::ItemRecord>, kWornPlaces> worn;
    // The ids of the NPC and the monster that stand with the player; a monster that rises again
    // is a new one, under the next id.
    std::uint32_t npcId = 0;
    std::uint32_t monsterId = 0;
    // The world's clock in ms; it runs on at every step of the server.
    std::uint32_t now = 0;
    // Writes a packet on the player's connection; false when no player is in the world.
    std::function<bool(const Network::PacketBuffer&)> send;
    // Where the request lines go; nothing when empty.
    std::function<void(const std::string&)> log;
    // Called when the player has killed a creature of the monster row.
    std::vector<std::function<void(std::uint16_t row)>> killed;
    // Called when the player has passed levels, with their number.
    std::vector<std::function<void(std::uint16_t levels)>> leveled;
    // Lays loot on the ground at the position (in cells): money when not 0, an item of the row
    // when not 0. Set by the feature that keeps the ground's items; nothing drops while unset.
    std::function<void(float x, float y, std::uint32_t money, std::uint16_t itemRow)> drop;
    // Lays the item itself on the ground of the start map at the position (in cells), unseen
    // until the player next sees the ground (its next entrance there). Set with drop; nothing is
    // laid while unset.
    std::function<void(float x, float y, const Framework::Article::ItemRecord& item)> lay;
    // Puts an item among the player's where the client places one it is given (picked up or
    // bought): worn at the first equipment place that takes it, else merged whole into a stack of
    // the bag (never a socket stone), else at the bag's first free place; false, and nothing
    // changes, when none takes it. Set by the feature that keeps the equipment; nothing is placed
    // while unset.
    std::function<bool(const Framework::Article::ItemRecord& item)> place;
    // Puts an item among the player's where the client puts one it receives in a trade: worn at
    // the first equipment place that takes it, else at the bag's first free place (never merged
    // into a stack); false, and nothing changes, when none takes it. Set with place.
    std::function<bool(const Framework::Article::ItemRecord& item)> receive;
    // Lets the scene's creatures enter again as at the entrance (the NPC, the monster and what
    // each feature lets in, see Feature::Enter), for a client that has built its scene anew after
    // a respawn or a change of map. Set by the game server; nothing while unset.
    std::function<void()> enterScene;
    // When the scene's creatures enter again (enterScene, called by the fight's clock); 0 for
    // never. A respawn or a journey sets it kSceneAfter ahead, the time the client takes to build
    // its scene anew.
    static constexpr std::uint32_t kSceneAfter = 1000;
    std::uint32_t sceneAt = 0;

    // Whether the player stands on the start map, where the monster, the second player and the
    // ground's items are (also while its map is not told, 0); elsewhere only the NPC stands by.
    bool AtStart() const;
    // Writes the packet to the player (see send).
    bool Send(const Network::PacketBuffer& packet) const { return send && send(packet); }
    // The log line of a request: "game", its opcode, its length and the summary.
    void Say(const Network::PacketBuffer& request, const std::string& summary) const;
    // Gives the player money (up to kMostMoney) and tells the client.
    void AddMoney(std::uint32_t amount);
    // Takes money from the player and tells the client; false, and nothing changes, when the
    // player has less.
    bool SubMoney(std::uint32_t amount);
    // Sets the player's HP and MP maxima from the class, level and stats as the client reckons
    // them (items aside); HP and MP above them fall to them.
    void Reckon();
    // The living player recovers HP and MP over the ms as the class recovers them, up to the
    // maxima; the client reckons the same on its side, so nothing is sent.
    void Recover(std::uint32_t ms);
    // Tells the listeners that the player killed a creature of the row.
    void Killed(std::uint16_t row) const;
    // Gives the player experience and tells the client (which reckons the levels it passes as
    // the server does). Each level the experience passes, the level table's experience of it
    // spent, raises the level and the free stat points and fills HP and MP to the new maxima, as
    // the client does; then the client hears that the level rose and the listeners how many.
    void GainExp(std::uint32_t amount);
    // Tells the client the player's HP and MP as they stand now (the point change notice, whose
    // value and maximum words the client reads as HP and MP); the reason 1 shows "HP restored", 2
    // "MP restored", 0 nothing.
    void SendPoints(std::uint8_t reason = 0) const;
};

// A part of the game server: the requests of a few opcodes and what follows from them.
class Feature {
public:
    virtual ~Feature() = default;
    // The opcodes of the requests it takes, each with the least length the request must have;
    // a shorter one is logged and ignored before it gets here.
    virtual std::vector<std::pair<std::uint32_t, std::uint16_t>> Requests() const = 0;
    // Answers a request of one of its opcodes from the player in the world.
    virtual void Handle(World& world, const Network::PacketBuffer& request) = 0;
    // The player has just entered the world, or its client has built the scene anew
    // (World::enterScene): what the feature lets in or tells it at once.
    virtual void Enter(World& /*world*/) {}
    // The world's clock has run on (world.now); called at every step while a player is in.
    virtual void Tick(World& /*world*/) {}
    // The player leaves the world (its unlock, or the lock of the next character), and its
    // character is about to be kept: what the feature holds of the player's goes back into the
    // world's part of it (bag, cursor, money), where the client finds it at the next entrance.
    virtual void Leave(World& /*world*/) {}
};

// The features of the game server, in the order they are asked.
std::vector<std::unique_ptr<Feature>> MakeFeatures();

} // namespace Demo
