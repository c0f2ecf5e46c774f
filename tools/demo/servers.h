#pragma once
// A login server and a game server for a local demonstration and for tests: each listens on
// 127.0.0.1 (ScriptedPeer, peer.h), is stepped in its caller's thread and answers the client's
// requests on the road from the login to the game and back. Any non-empty account logs in with any
// password; a character keeps what it gained in the world from one lock to the next, and nothing
// outlives the run. They are no game server: they keep no passwords, check only
// that a lock comes with the serial key and session server id of a login that checked the
// character out, and send a fixed scene.
//
// Each request is written as one line to the log: the server, the opcode, the length and a
// summary. Passwords are cleared in the receive buffer before anything reads the packet and never
// appear; serial keys and session server ids appear only as "set"; texts from the client appear
// with their unprintable bytes escaped. A request shorter than its fields is logged and ignored; a
// stream that cannot be decoded closes its own connection; a server holds at most
// ScriptedPeer::kMostConnections connections.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/logicobject/article/itemrecord.h"
#include "tools/demo/peer.h"
#include "tools/demo/world.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

// The cell every character starts on: the one the data set opens around the start.
inline constexpr std::uint16_t kStartX = SampleData::kStartColumn;
inline constexpr std::uint16_t kStartY = SampleData::kStartRow;

// The money every character starts with.
inline constexpr std::uint32_t kStartMoney = 1200;
// The free stat points every character starts with.
inline constexpr std::uint16_t kStartStatPoints = 3;
// The skill points every character starts with.
inline constexpr std::uint16_t kStartSkillPoints = 3;

// The Info part of a character record of the class and level standing at (kStartX, kStartY) on
// the map, which is also its place of return, with kStartMoney, kStartStatPoints and
// kStartSkillPoints, with the class's base stats of the sample set's class table and its HP and
// MP whole (a class the table lacks takes the first class's), as the program's record parser writes
// it; empty when the record parser or the section service does not exist.
std::vector<std::uint8_t> InfoPart(std::uint8_t classId, std::uint16_t level, std::uint16_t map);

// The Suit part of a character that wears nothing and holds nothing on the cursor.
std::vector<std::uint8_t> SuitPart();
// The Suit part of the items worn (by equipment place) and the cursor's item (none while its
// index is 0), the cursor's first.
std::vector<std::uint8_t> SuitPart(const std::array<std::optional<Framework::Article::ItemRecord>, World::kWornPlaces>& worn,
                                   const Framework::Article::ItemRecord& cursor);
// The items every character starts with in its bag, by packed bag place (BagPlace, wire.h), of
// the sample set's item table: on the first page the sword at (0, 0), 50 arrows at (1, 0) and 3
// potions at (9, 0), on the second 5 potions at (0, 0) and a temper stone at (1, 0).
std::map<std::uint8_t, Framework::Article::ItemRecord> StartBag();
// The Bag part of StartBag in its two pieces, one per page; and of the bag's items.
std::vector<std::vector<std::uint8_t>> BagParts();
std::vector<std::vector<std::uint8_t>> BagParts(const std::map<std::uint8_t, Framework::Article::ItemRecord>& bag);

// One character of an account: its name, its Info part as the record parser writes it, the
// number the login server gave it, its own in the run (0 for none yet), and the Suit part of what
// it wears that its list shows (empty: nothing worn).
struct Character {
    std::string name;
    std::vector<std::uint8_t> infoPart;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> suitPart = {};
};

class LoginServer {
public:
    // The most characters an account holds.
    static constexpr std::size_t kMostCharacters = 6;
    // The creation's results besides 0 (made): the name is a character's already; the account is
    // full; the name is empty or the class is not one of the four.
    static constexpr std::int32_t kNameTaken = -1;
    static constexpr std::int32_t kAccountFull = -2;
    static constexpr std::int32_t kNotAccepted = -3;
    // The result of any other refused request.
    static constexpr std::int32_t kRefused = -1;

    LoginServer();

    // The characters an account starts with at its first login; a character whose Info part is
    // empty gets one then, of class 2 at level 1 on startMap. By default one ready-made character.
    std::vector<Character> startCharacters;
    // The map of the ready-made and the newly made characters.
    std::uint16_t startMap = 1;
    // The login flag every login is answered with (non-zero: the account gets the age notice).
    std::uint8_t loginFlag = 1;
    // The names of the world's characters of no account here (the second player's): taken, as
    // the names of every account's characters are.
    std::vector<std::string> worldNames;
    // Where each request's line goes; nothing when empty.
    std::function<void(const std::string&)> log;
    // Where the lines of the connections' faults go as well (ScriptedPeer::error); nothing when
    // empty.
    std::function<void(const std::string&)> error;

    // Listens on 127.0.0.1; false when it cannot (see ScriptedPeer::Listen).
    bool Listen() { return m_Peer.Listen(); }
    // Steps the peer (waiting up to waitMs for something to happen) and answers what came.
    void Step(int waitMs);
    ScriptedPeer& Peer() { return m_Peer; }
    // The opcodes of the requests that came, in order.
    const std::vector<std::uint32_t>& Requests() const { return m_Requests; }

    // What the latest login was answered with (0 and empty before any).
    std::uint32_t LastSerialKey() const { return m_dwLastSerialKey; }
    std::uint32_t LastSessionServerId() const { return m_dwLastSessionServerId; }
    const std::string& LastUserNumber() const { return m_strLastUserNumber; }
    // The character a login checked out, when the serial key and session server id are that
    // login's; null otherwise.
    const Character* FindCheckedOut(std::uint32_t serialKey, std::uint32_t sessionServerId) const;
    // The account's characters (empty for an account that never logged in).
    std::vector<std::string> CharacterNames(const std::string& account) const;
    // The character of the number, of any account; null when none has it.
    Character* FindCharacter(std::uint32_t id);

private:
    struct Login {
        std::string account;
        std::uint32_t sessionServerId = 0;
        std::string userNumber;
        std::string checkedOut;  // the character's name; empty when none
    };

    void Handle(const ScriptedPeer::Request& request);
    void Answer(std::uint32_t connection, std::uint32_t opcode, std::int32_t result);
    // The login the connection belongs to, or null.
    Login* LoginOf(std::uint32_t connection);
    // A fresh number that no login of this run has yet.
    std::uint32_t FreshKey();
    // Whether a character of any account, or of the world, has the name.
    bool NameTaken(const std::string& name) const;

    ScriptedPeer m_Peer;
    std::vector<std::uint32_t> m_Requests;
    std::map<std::string, std::vector<Character>> m_Accounts;
    std::map<std::uint32_t, Login> m_Logins;          // by serial key
    std::map<std::uint32_t, std::uint32_t> m_Bound;   // connection to serial key
    std::uint32_t m_dwLastSerialKey = 0;
    std::uint32_t m_dwLastSessionServerId = 0;
    std::string m_strLastUserNumber;
    std::uint32_t m_dwUsers = 0;
    std::uint32_t m_dwCharacters = 0;  // the characters numbered so far
};

class GameServer {
public:
    // Locks only the characters that the login server checked out. A character's first lock
    // learns its class's attack skill at the entrance (Skills). At its unlock, and at the next
    // lock of another, each feature first hands back what it holds of the player's
    // (Feature::Leave: its own store's wares and income), then the character's part of the world
    // is kept for the rest of the run: its level, experience, points, stats and money (its Info
    // part, which the login server lists from then on), what it wears and holds on the cursor
    // (its Suit part, listed as well), its bag, its skills and quick slots, its quest and its
    // guild. Locked again, it comes back with
    // them (the record's parts and, at the entrance, its guild), standing where its Info part
    // places it, its HP and MP whole when it had fallen. Every lock sends the storage as the NPC
    // keeps it for every character of the run (its items' part and the Info part's money).
    explicit GameServer(LoginServer& login);

    // The world object id of the locked character, and of the NPC and the monster that enter
    // with it (ids outside the ranges the client gives its own objects). A monster that rises
    // again after its death is a new one, under the next id (World::monsterId).
    std::uint32_t objectId = 0x0100002A;
    std::uint32_t npcId = 0x0200000B;
    std::uint32_t monsterId = 0x03000015;
    // The cells the NPC and the monster stand on, as the data set places them.
    static constexpr std::uint16_t kNpcX = SampleData::kNpcColumn, kNpcY = SampleData::kNpcRow;
    static constexpr std::uint16_t kMonsterX = SampleData::kMonsterColumn, kMonsterY = SampleData::kMonsterRow;
    // The monster's HP as it enters: the whole of its row's in the sample set.
    static constexpr std::int32_t kMonsterHp = SampleData::kMonsterHitPoints;
    // Off (the default): the entrance (Enter) follows the lock's end at once. On: the caller
    // calls Enter (tests that look at the wait for entry).
    bool holdEntrance = false;
    // Where each request's line goes, and where the connections' faults go as well (as the login
    // server's); nothing when empty.
    std::function<void(const std::string&)> log;
    std::function<void(const std::string&)> error;

    // The world's clock in ms; by default the time since the server was made. Tests set their own.
    std::function<std::uint32_t()> clock;

    bool Listen() { return m_Peer.Listen(); }
    // Steps the peer, answers what came, then lets the world's clock run on for the features.
    void Step(int waitMs);
    ScriptedPeer& Peer() { return m_Peer; }
    const std::vector<std::uint32_t>& Requests() const { return m_Requests; }
    // The world the features share (its player is the latest locked character).
    World& GetWorld() { return m_World; }
    const World& GetWorld() const { return m_World; }
    // Sends a packet of the opcode whose bytes from 16 are the payload, on the newest connection.
    void Send(std::uint32_t opcode, const std::vector<std::uint8_t>& payload = {});
    // Lets the latest locked character in, on its connection: the entry 0x050D0007, then the
    // NPC (0x05050000, row SampleData::kNpcIndex) and the monster (0x05040000, row
    // SampleData::kMonsterIndex, standing) enter. Nothing before a lock was accepted.
    void Enter();

private:
    void Handle(const ScriptedPeer::Request& request);
    void Lock(const ScriptedPeer::Request& request);
    // The NPC and the monster enter (as at the entrance; away from the start map only the NPC, by
    // where the journey lands), then each feature's Enter.
    void EnterScene();

    // What the game server keeps of a character between its locks in the run.
    struct Kept {
        World::Player player;
        std::map<std::uint8_t, Framework::Article::ItemRecord> bag;
        Framework::Article::ItemRecord cursor;
        std::array<std::optional<Framework::Article::ItemRecord>, World::kWornPlaces> worn;
    };
    // Keeps the latest locked character's part of the world, and gives the login server its Info
    // and Suit parts; nothing without one.
    void Keep();

    LoginServer& m_Login;
    std::map<std::uint32_t, Kept> m_Kept;  // by the character's number
    std::uint32_t m_dwCharacter = 0;  // the number of the latest locked character; 0 for none
    std::uint32_t m_dwLocked = 0;  // the connection of the latest accepted lock; 0 for none
    bool m_bEntered = false;       // the locked character has entered the world
    ScriptedPeer m_Peer;
    std::vector<std::uint32_t> m_Requests;
    World m_World;
    std::vector<std::unique_ptr<Feature>> m_Features;
    struct Route {
        Feature* feature = nullptr;
        std::uint16_t leastLength = 0;
    };
    std::map<std::uint32_t, Route> m_Routes;  // by opcode
};

} // namespace Demo
