/*
 * Plays the login server and the game server for one client by answering its requests from state
 * in memory. Each server's Step takes requests from its ScriptedPeer and gives them to Handle,
 * which checks the length and switches on the opcode. The two meet in the login's accounts: a
 * check-out there names the character that GameServer::Lock finds by serial key and session server
 * id. Lock loads that character into m_World, Enter puts it in the scene, and requests outside the
 * game server's own switch go to the features through m_Routes. Keep saves the character at unlock
 * and before the next lock.
 */
#include "tools/demo/servers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "framework/section/isection.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/parser/iparser.h"
#include "share/logicprocess/parser/part.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "tools/demo/features/npc.h"
#include "tools/demo/features/second_player.h"
#include "tools/demo/record_part.h"
#include "tools/demo/wire.h"
#include "tools/sampledata/sampledata.h"

namespace Demo {

namespace {

namespace Header = Network::PacketHeader;

// The login request: the account in 17 bytes at 16, the password in 17 bytes at 33.
constexpr std::size_t kAccountAt = 16;
constexpr std::size_t kAccountField = 17;
constexpr std::size_t kPasswordAt = 33;
constexpr std::size_t kPasswordField = 17;
constexpr std::size_t kNameField = 25;
// The deletion's name field.
constexpr std::size_t kDeleteNameField = 28;
// The class of the ready-made character; the four classes are 0 to 3.
constexpr std::uint8_t kReadyClass = 2;
constexpr std::uint8_t kClasses = SampleData::kClasses;
// The Suit part's place of the cursor's item.
constexpr std::uint8_t kCursorPlace = 255;
// The bit of a running quest's first count that marks its counts complete.
constexpr std::uint8_t kQuestCompleted = 128;

// The least length of each request the servers read fields of.
std::uint16_t LeastLength(std::uint32_t opcode)
{
    // The handlers read fields at fixed offsets with no check of their own, so a length here must
    // reach past the last byte read. Creation reads the name at 16 to 40, the place at 41 and the
    // class at 42, hence 43. A handler that reads further needs its number raised as well.
    switch (opcode) {
    case 0x03000000: return 52;  // login
    case 0x02060000: return 20;  // list: the serial key
    case 0x03010000: return 41;  // check-out: the name
    case 0x03010002: return 64;  // check-in
    case 0x03020000: return 43;  // creation: name, place, class
    case 0x03020002: return 44;  // deletion: the name
    case 0x04000000: return 64;  // lock
    case 0x050D0003: return 25;  // chat: the id, the length and at least the terminator
    default: return 16;
    }
}

// The NPC entering: id at 16, row at 20, its position (x, y, direction) at 22.
Network::PacketBuffer NpcEnter(std::uint32_t id, std::uint16_t row, std::uint16_t x, std::uint16_t y)
{
    Network::PacketBuffer packet = Answer(0x05050000, 28, {id});
    Network::PutU16(packet, 20, row);
    CellPosition(x, y).Write(packet.bytes + 22);
    return packet;
}

// The Info part of the record as the program's record parser writes it; empty without the parser.
std::vector<std::uint8_t> InfoOf(const Framework::Creature::InfoRecord& record)
{
    std::vector<std::uint8_t> bytes(128);
    const Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    if (Framework::IParser::ms_pInstance == nullptr)
        return {};
    // SaveInfo writes through the block into bytes and returns the length used, so the 128 bytes
    // are only working room and the resize cuts the part to its real size.
    bytes.resize(Framework::IParser::ms_pInstance->SaveInfo(&block, record));
    return bytes;
}

// The Skill part (the skills by index with their levels, each index low byte first) and the
// SkillSlot part (each quick slot's place and its skill's index, low byte first) of the player.
std::vector<std::uint8_t> SkillPart(const World::Player& player)
{
    RecordPart part;
    // The count must match the entries that follow. Two skills give a count of 2 and then twice
    // three bytes, 7 bytes of fields in all.
    part.U8(static_cast<std::uint8_t>(player.skills.size()));
    for (const auto& [index, level] : player.skills)
        part.U16Little(index).U8(level);
    return part.Part();
}
std::vector<std::uint8_t> SkillSlotPart(const World::Player& player)
{
    RecordPart part;
    part.U8(static_cast<std::uint8_t>(player.skillSlots.size()));
    for (const auto& [place, index] : player.skillSlots)
        part.U8(place).U16Little(index);
    return part.Part();
}

// The QuestDoing part (the quest while it runs: its hogs in the first count, which holds 128 more
// once they are all driven off) and the QuestDone part (the quest once finished) of the player.
std::vector<std::uint8_t> QuestDoingPart(const World::Player& player)
{
    using Quest = World::Player::Quest;
    RecordPart part;
    const bool doing = player.quest == Quest::Running || player.quest == Quest::Done;
    part.U16(doing ? 1 : 0);
    if (doing) {
        // The flag shares a byte with the hogs: 5 hogs are written as 5 while the quest runs and
        // as 5 | 128 = 133 once it is done. The number of hogs therefore has to stay below 128.
        const auto done = static_cast<std::uint8_t>(player.quest == Quest::Done ? kQuestCompleted : 0);
        part.U16(SampleData::kQuestIndex).U8(static_cast<std::uint8_t>(player.hogs | done)).U8(0).U8(0).U8(0).U32(0);
    }
    return part.Part();
}
std::vector<std::uint8_t> QuestDonePart(const World::Player& player)
{
    RecordPart part;
    // A quest is in one part at most: Running and Done put it in QuestDoing, Finished puts it
    // here. In another state both parts carry a count of 0.
    const bool done = player.quest == World::Player::Quest::Finished;
    part.U16(done ? 1 : 0);
    if (done)
        part.U16(SampleData::kQuestIndex);
    return part.Part();
}

} // namespace

std::vector<std::uint8_t> InfoPart(std::uint8_t classId, std::uint16_t level, std::uint16_t map)
{
    // A character of the class as the class table starts it, with its stats, whole: its HP and MP
    // at the maxima its level and stats give.
    const std::uint8_t known = classId < kClasses ? classId : 0;
    const SampleData::ClassBase& base = SampleData::kClassBases[known];
    const SampleData::ClassPoints whole = SampleData::ClassPointsAt(known, level, base.con, base.spr);
    Framework::Creature::InfoRecord record;
    record.HP = static_cast<std::uint32_t>(whole.maxHp);
    record.MP = static_cast<std::uint32_t>(whole.maxMp);
    record.STR_DEF = base.str;
    record.DEX_DEF = base.dex;
    record.CON_DEF = base.con;
    record.SPR_DEF = base.spr;
    record.POS_X = kStartX;
    record.POS_Y = kStartY;
    record.MAPINDEX = map;
    record.RETURNPOS_X = kStartX;
    record.RETURNPOS_Y = kStartY;
    record.RETURN_MAPINDEX = map;
    record.SKILLPOINT = kStartSkillPoints;
    record.LEVEL = level;
    // The class is written as given, even where the stats fell back to the first table row: a
    // classId of 7 gets the stats of class 0 and is still stored as 7.
    record.PCCLASS = classId;
    record.MONEY = kStartMoney;
    record.STATPOINT = kStartStatPoints;
    return InfoOf(record);
}

std::vector<std::uint8_t> SuitPart(const std::array<std::optional<Framework::Article::ItemRecord>, World::kWornPlaces>& worn,
                                   const Framework::Article::ItemRecord& cursor)
{
    RecordPart part;
    // An item index of 0 stands for an empty cursor. An item on the cursor goes in front of the
    // worn ones, under a place number that the loop below does not reach.
    if (cursor.wIndex != 0)
        part.Item(kCursorPlace, cursor);
    for (std::uint8_t place = 0; place < World::kWornPlaces; ++place) {
        if (worn[place])
            part.Item(place, *worn[place]);
    }
    return part.Part();
}

std::vector<std::uint8_t> SuitPart() { return SuitPart({}, {}); }

std::map<std::uint8_t, Framework::Article::ItemRecord> StartBag()
{
    // The second number is the serial, different for each of the six items. The third is the
    // stack; the sword and the coat have none and so are not stackable. The map keeps one item per
    // place, so two entries with the same place would leave only the first.
    return {{BagPlace(0, 0, 0), RecordPart::ItemOf(SampleData::kItemSword, 1)},
            {BagPlace(0, 1, 0), RecordPart::ItemOf(SampleData::kItemArrows, 2, 50)},
            {BagPlace(0, 9, 0), RecordPart::ItemOf(SampleData::kItemPotion, 5, 3)},
            {BagPlace(1, 0, 0), RecordPart::ItemOf(SampleData::kItemPotion, 3, 5)},
            {BagPlace(1, 1, 0), RecordPart::ItemOf(SampleData::kItemTemperStone, 4, 1)},
            {BagPlace(0, 7, 3), RecordPart::ItemOf(SampleData::kItemCoat, 6)}};
}

std::vector<std::vector<std::uint8_t>> BagParts() { return BagParts(StartBag()); }

std::vector<std::vector<std::uint8_t>> BagParts(const std::map<std::uint8_t, Framework::Article::ItemRecord>& bag)
{
    // Both pages are returned even when one has no items, so the client gets a part for each.
    // Items of page 0 go to the first part, the others to the second, in rising order of place.
    RecordPart pages[2];
    for (const auto& [place, record] : bag)
        pages[Framework::Parser::Unpack(place, Framework::Parser::kBagPageCells).byPage == 0 ? 0 : 1].Item(place, record);
    return {pages[0].Part(), pages[1].Part()};
}

// The ready-made character starts with an empty Info part, which the first login of an account
// fills in. The callbacks set here capture this, so the server has to stay at its address while
// the peer can call them.
LoginServer::LoginServer() : startCharacters{{"Wayfarer", {}}}, worldNames{SecondPlayer::kName}
{
    // Zeroes the password bytes, 33 to 49, of a login request and leaves the account in front of
    // them. Handle reads no password, so nothing later depends on these bytes.
    m_Peer.SetScrub([](Network::PacketBuffer& packet) {
        if (Header::GetOpcode(packet) == 0x03000000)
            std::memset(packet.bytes + kPasswordAt, 0, kPasswordField);
    });
    m_Peer.log = [this](const std::string& line) {
        if (log)
            log("login " + line);
    };
    m_Peer.error = [this](const std::string& line) {
        if (error)
            error("login " + line);
    };
}

// Draws until the key fits. Zero is left out because a refused login answers with zeros in the key
// fields, and the keys of present logins are left out because m_Logins is looked up by them.
std::uint32_t LoginServer::FreshKey()
{
    static std::random_device device;
    for (;;) {
        const std::uint32_t key = device();
        if (key != 0 && m_Logins.count(key) == 0 && key != m_dwLastSessionServerId)
            return key;
    }
}

// Goes from the connection to its serial key and from there to the login. The result is null for a
// connection that was never bound, and also for one whose login has ended through another
// connection. The pointer leads into m_Logins and is good only until that entry is erased.
LoginServer::Login* LoginServer::LoginOf(std::uint32_t connection)
{
    const auto bound = m_Bound.find(connection);
    if (bound == m_Bound.end())
        return nullptr;
    const auto login = m_Logins.find(bound->second);
    return login == m_Logins.end() ? nullptr : &login->second;
}

// Both keys must belong to the same login, and a character must be checked out on it. The pointer
// leads into the account's vector, so a later creation or deletion can make it stale; use it at
// once and remember the id instead.
const Character* LoginServer::FindCheckedOut(std::uint32_t serialKey, std::uint32_t sessionServerId) const
{
    const auto login = m_Logins.find(serialKey);
    if (login == m_Logins.end() || login->second.sessionServerId != sessionServerId || login->second.checkedOut.empty())
        return nullptr;
    const auto account = m_Accounts.find(login->second.account);
    if (account == m_Accounts.end())
        return nullptr;
    for (const Character& character : account->second) {
        if (character.name == login->second.checkedOut)
            return &character;
    }
    return nullptr;
}

// Names are unique over all accounts, not just within one, and those in worldNames are reserved
// too. The comparison is exact, so a different case makes a different name.
bool LoginServer::NameTaken(const std::string& name) const
{
    if (std::find(worldNames.begin(), worldNames.end(), name) != worldNames.end())
        return true;
    return std::any_of(m_Accounts.begin(), m_Accounts.end(), [&name](const auto& account) {
        return std::any_of(account.second.begin(), account.second.end(),
                           [&name](const Character& character) { return character.name == name; });
    });
}

// Searches all accounts by id, since the game server remembers only that. The id still finds the
// character after its vector has grown or lost another entry, where a pointer would not.
Character* LoginServer::FindCharacter(std::uint32_t id)
{
    for (auto& [account, characters] : m_Accounts) {
        for (Character& character : characters) {
            if (character.id == id)
                return &character;
        }
    }
    return nullptr;
}

std::vector<std::string> LoginServer::CharacterNames(const std::string& account) const
{
    std::vector<std::string> names;
    const auto found = m_Accounts.find(account);
    if (found != m_Accounts.end()) {
        for (const Character& character : found->second)
            names.push_back(character.name);
    }
    return names;
}

void LoginServer::Answer(std::uint32_t connection, std::uint32_t opcode, std::int32_t result)
{
    // The member hides the free function of the same name, hence the qualified call. The result
    // lies right behind the header at 16 and fills the packet to its length of 20; the cast keeps
    // the bits of a negative result.
    m_Peer.Send(connection, Demo::Answer(opcode, 20, {static_cast<std::uint32_t>(result)}));
}

void LoginServer::Step(int waitMs)
{
    for (const ScriptedPeer::Request& request : m_Peer.Step(waitMs))
        Handle(request);
}

void LoginServer::Handle(const ScriptedPeer::Request& request)
{
    const Network::PacketBuffer& packet = request.packet;
    const std::uint32_t opcode = Header::GetOpcode(packet);
    const std::uint32_t connection = request.connection;
    // Recorded before the length check, so requests that are then ignored appear in the list as
    // well.
    m_Requests.push_back(opcode);
    if (Header::GetLength(packet) < LeastLength(opcode)) {
        Say(log, "login", packet, "too short for its fields, ignored");
        return;
    }
    Login* login = LoginOf(connection);
    switch (opcode) {
    case 0x03000000: {
        const std::string account = Field(packet, kAccountAt, kAccountField);
        if (account.empty()) {
            Say(log, "login", packet, "login without an account, password cleared: refused");
            // The three values are the serial key, the result and the session server id, at 16, 20
            // and 24. The accepted answer below has the same layout with a result of 0.
            Network::PacketBuffer answer = Demo::Answer(0x03000001, 44, {0, static_cast<std::uint32_t>(kRefused), 0});
            m_Peer.Send(connection, answer);
            return;
        }
        // An account comes into being at its first login, with its own copy of startCharacters;
        // later logins find the characters as they were left. An Info part already set in
        // startCharacters is kept, only an empty one is built.
        if (m_Accounts.count(account) == 0) {
            std::vector<Character> characters = startCharacters;
            for (Character& character : characters) {
                character.id = ++m_dwCharacters;
                if (character.infoPart.empty())
                    character.infoPart = InfoPart(kReadyClass, 1, startMap);
            }
            m_Accounts[account] = characters;
        }
        const std::uint32_t serialKey = FreshKey();
        Login& made = m_Logins[serialKey];
        made.account = account;
        // The login is already in m_Logins here, so FreshKey cannot return its serial key again
        // and the two keys differ.
        made.sessionServerId = FreshKey();
        // With m_dwUsers at 0 the first login becomes U10001. The text goes into 15 bytes at 28,
        // which end just before the flag at 43.
        made.userNumber = "U" + std::to_string(10000 + ++m_dwUsers);
        m_Bound[connection] = serialKey;
        m_dwLastSerialKey = serialKey;
        m_dwLastSessionServerId = made.sessionServerId;
        m_strLastUserNumber = made.userNumber;
        Network::PacketBuffer answer = Demo::Answer(0x03000001, 44, {serialKey, 0, made.sessionServerId});
        PutText(answer, 28, 15, made.userNumber);
        answer.bytes[43] = loginFlag;
        m_Peer.Send(connection, answer);
        Say(log, "login", packet,
            "login of " + Shown(account) + ", password cleared: accepted, serial key set, session server id set, user " +
                made.userNumber);
        return;
    }
    case 0x03000002:
        if (login != nullptr) {
            Say(log, "login", packet, "logout of " + Shown(login->account) + ": accepted");
            // The order matters: login points into the entry erased here, so the log line reads
            // the account first, and the key comes out of m_Bound, so that binding goes last.
            m_Logins.erase(m_Bound[connection]);
            m_Bound.erase(connection);
            Answer(connection, 0x03000003, 0);
        } else {
            Say(log, "login", packet, "logout without a login: refused");
            Answer(connection, 0x03000003, kRefused);
        }
        return;
    case 0x02060000: {
        const std::uint32_t serialKey = Network::GetU32(packet, 16);
        if (m_Logins.count(serialKey) == 0) {
            Say(log, "login", packet, "character list with a serial key of no login: ignored");
            return;
        }
        // Binds the connection by the serial key alone, so a client that comes back on a new
        // connection can go on to create, delete or check out without another login.
        m_Bound[connection] = serialKey;
        const std::vector<Character>& characters = m_Accounts[m_Logins[serialKey].account];
        // An opening packet and a closing one, 0x02060003, frame the list, and an account without
        // characters gets just these two. In between, each character is its Info part, its Suit
        // part and then its name.
        m_Peer.Send(connection, Demo::Answer(0x02060001, 16));
        for (const Character& character : characters) {
            m_Peer.Send(connection, AnswerWith(0x02040000, kRecordPartAt, character.infoPart));
            m_Peer.Send(connection, AnswerWith(0x02040001, kRecordPartAt, character.suitPart.empty() ? SuitPart() : character.suitPart));
            Network::PacketBuffer named = Demo::Answer(0x02060002, 24 + kNameField);
            PutText(named, 24, kNameField, character.name);
            m_Peer.Send(connection, named);
        }
        m_Peer.Send(connection, Demo::Answer(0x02060003, 16));
        Say(log, "login", packet, "character list, serial key set: " + std::to_string(characters.size()) + " listed");
        return;
    }
    case 0x03020000: {
        const std::string name = Field(packet, 16, kNameField);
        const std::uint8_t classId = packet.bytes[42];
        std::int32_t result = kRefused;
        if (login != nullptr) {
            std::vector<Character>& characters = m_Accounts[login->account];
            // The first reason that applies is the one answered: a bad name or class, then a taken
            // name, then a full account. Without a login the refusal set above stands.
            if (name.empty() || classId >= kClasses)
                result = kNotAccepted;
            else if (NameTaken(name))
                result = kNameTaken;
            else if (characters.size() >= kMostCharacters)
                result = kAccountFull;
            else
                result = 0;
            if (result == 0)
                characters.push_back({name, InfoPart(classId, 1, startMap), ++m_dwCharacters});
        }
        Say(log, "login", packet,
            "creation of " + Shown(name) + " of class " + std::to_string(classId) + " at place " +
                std::to_string(packet.bytes[41]) + ": " + Result(result));
        Answer(connection, 0x03020001, result);
        return;
    }
    case 0x03020002: {
        const std::string name = Field(packet, 16, kDeleteNameField);
        std::int32_t result = kRefused;
        // A character that is checked out cannot be deleted, because the game server finds it by
        // that name in FindCheckedOut.
        if (login != nullptr && login->checkedOut != name) {
            std::vector<Character>& characters = m_Accounts[login->account];
            const auto found = std::find_if(characters.begin(), characters.end(),
                                            [&name](const Character& character) { return character.name == name; });
            if (found != characters.end()) {
                characters.erase(found);
                result = 0;
            }
        }
        Say(log, "login", packet, "deletion of " + Shown(name) + ": " + Result(result));
        Answer(connection, 0x03020003, result);
        return;
    }
    case 0x03010000: {
        const std::string name = Field(packet, 16, kNameField);
        std::int32_t result = kRefused;
        if (login != nullptr) {
            const std::vector<std::string> names = CharacterNames(login->account);
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                // This is the name FindCheckedOut looks for when the game server gets a lock. A
                // second check-out on the same login replaces the first.
                login->checkedOut = name;
                result = 0;
            }
        }
        Say(log, "login", packet, "check-out of " + Shown(name) + ": " + Result(result));
        Answer(connection, 0x03010001, result);
        return;
    }
    case 0x03010002: {
        const std::uint32_t serialKey = Network::GetU32(packet, 16);
        const std::string name = Field(packet, 24, kNameField);
        std::int32_t result = kRefused;
        const auto found = m_Logins.find(serialKey);
        // Check-in needs both keys, as the lock does, but works without a bound connection and
        // binds this one. The name in the request is only logged; whichever character was checked
        // out is released.
        if (found != m_Logins.end() && found->second.sessionServerId == Network::GetU32(packet, 20)) {
            found->second.checkedOut.clear();
            m_Bound[connection] = serialKey;
            result = 0;
        }
        Say(log, "login", packet, "check-in of " + Shown(name) + ", serial key set, session server id set: " + Result(result));
        Answer(connection, 0x03010003, result);
        return;
    }
    default: Say(log, "login", packet, "not answered"); return;
    }
}

// Keeps a reference to the login server, which therefore has to outlive this one. The callbacks
// read log, error, clock and m_dwLocked when they are called, so a value set later takes effect
// without wiring them again.
GameServer::GameServer(LoginServer& login) : m_Login(login), m_Features(MakeFeatures())
{
    m_Peer.log = [this](const std::string& line) {
        if (log)
            log("game " + line);
    };
    m_Peer.error = [this](const std::string& line) {
        if (error)
            error("game " + line);
    };
    const auto started = std::chrono::steady_clock::now();
    // Milliseconds since construction, cut to 32 bits, so the count starts over after about 49.7
    // days.
    clock = [started] {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    };
    // Returns false while no connection is locked, so the world and its features can send without
    // asking first.
    m_World.send = [this](const Network::PacketBuffer& packet) { return m_dwLocked != 0 && m_Peer.Send(m_dwLocked, packet); };
    m_World.log = [this](const std::string& line) {
        if (log)
            log(line);
    };
    m_World.enterScene = [this] { EnterScene(); };
    m_Peer.clock = [this] { return clock(); };
    for (const std::unique_ptr<Feature>& feature : m_Features) {
        // emplace keeps the first entry, so when two features name the same opcode the earlier one
        // in m_Features gets it. An opcode that Handle's own switch answers never reaches its
        // route.
        for (const auto& [opcode, leastLength] : feature->Requests())
            m_Routes.emplace(opcode, Route{feature.get(), leastLength});
    }
}

void GameServer::Step(int waitMs)
{
    for (const ScriptedPeer::Request& request : m_Peer.Step(waitMs))
        Handle(request);
    // Read after the requests because a lock among them may have entered the scene and set now;
    // time spent outside the world is then not counted as recovery. With now at 1000 and the clock
    // at 1250, Recover gets 250. The unsigned difference stays right when the clock starts over.
    const std::uint32_t before = m_World.now;
    m_World.now = clock();
    if (m_bEntered) {
        m_World.Recover(m_World.now - before);
        for (const std::unique_ptr<Feature>& feature : m_Features)
            feature->Tick(m_World);
    }
}

void GameServer::Send(std::uint32_t opcode, const std::vector<std::uint8_t>& payload)
{
    m_Peer.Send(AnswerWith(opcode, Network::kHeaderSize, payload));
}

void GameServer::Keep()
{
    // Nothing is kept before the first lock, or when the character has been deleted on the login
    // server since.
    Character* character = m_dwCharacter != 0 ? m_Login.FindCharacter(m_dwCharacter) : nullptr;
    if (character == nullptr)
        return;
    // The features leave first, so whatever they change in the world on leaving is part of the
    // copy taken below.
    for (const std::unique_ptr<Feature>& feature : m_Features)
        feature->Leave(m_World);
    const World::Player& player = m_World.player;
    m_Kept[m_dwCharacter] = {player, m_World.bag, m_World.cursor, m_World.worn};
    character->suitPart = SuitPart(m_World.worn, {});  // the list shows what is worn
    // Starts from the stored part and replaces only what is set below. Map, position and class
    // stay as they were, so the next lock begins at the stored place and not where the player
    // stood.
    std::vector<std::uint8_t> info = character->infoPart;
    Framework::Creature::InfoRecord record;
    const Framework::SectionBlock block{static_cast<std::uint32_t>(info.size()), info.data()};
    // Without a parser, or with a part it cannot read, the old Info part stays, but m_Kept and the
    // Suit part are already up to date.
    if (Framework::IParser::ms_pInstance == nullptr || !Framework::IParser::ms_pInstance->LoadInfo(&block, record))
        return;
    // A fallen character is stored with full HP and MP: 0 of 120 HP is written as 120. Lock clears
    // the dead mark to match.
    const bool fallen = player.dead || player.hp <= 0;
    record.LEVEL = player.level;
    record.EXP = player.exp;
    record.MONEY = player.money;
    record.HP = static_cast<std::uint32_t>(fallen ? player.maxHp : player.hp);
    record.MP = static_cast<std::uint32_t>(fallen ? player.maxMp : player.mp);
    record.STR_DEF = player.stats[0];
    record.DEX_DEF = player.stats[1];
    record.CON_DEF = player.stats[2];
    record.SPR_DEF = player.stats[3];
    record.STATPOINT = player.statPoints;
    record.SKILLPOINT = player.skillPoints;
    character->infoPart = InfoOf(record);
}

void GameServer::Lock(const ScriptedPeer::Request& request)
{
    const Network::PacketBuffer& packet = request.packet;
    const std::uint32_t connection = request.connection;
    // The lock carries the session server id at 16 and the serial key at 20, the other way round
    // from the check-in.
    const Character* character = m_Login.FindCheckedOut(Network::GetU32(packet, 20), Network::GetU32(packet, 16));
    if (character == nullptr) {
        Say(log, "game", packet, "lock, serial key set, session server id set: refused, no character checked out with them");
        m_Peer.Send(connection, Answer(0x04000002, 20, {static_cast<std::uint32_t>(LoginServer::kRefused)}));
        return;
    }
    // The character locked before is kept for its next lock; this one takes back its own.
    Keep();
    // Set only after Keep, which still needs the id of the character before. If the same character
    // locks again, Keep has just refreshed its entry in m_Kept and its infoPart, and both are read
    // below.
    m_dwCharacter = character->id;
    const auto kept = m_Kept.find(character->id);
    const bool again = kept != m_Kept.end();
    World::Player& player = m_World.player;
    // A kept player brings back what the Info part does not hold, such as skills, quick slots and
    // the quest. The id, the name and the passing states are then set afresh.
    player = again ? kept->second.player : World::Player{};
    player.id = objectId;
    player.name = character->name;
    player.dead = false;
    player.hpGain = player.mpGain = 0.0f;
    m_World.bag = again ? kept->second.bag : StartBag();
    m_World.cursor = again ? kept->second.cursor : Framework::Article::ItemRecord{};
    m_World.worn = again ? kept->second.worn : decltype(m_World.worn){};
    std::vector<std::uint8_t> info = character->infoPart;
    Framework::Creature::InfoRecord record;
    const Framework::SectionBlock block{static_cast<std::uint32_t>(info.size()), info.data()};
    const bool read = Framework::IParser::ms_pInstance != nullptr && Framework::IParser::ms_pInstance->LoadInfo(&block, record);
    // The storage is the NPC's, the same for every character of the run: its money goes in the
    // Info part, its items in a part of their own.
    const NpcServices* services = nullptr;
    for (const std::unique_ptr<Feature>& feature : m_Features) {
        if (const auto* found = dynamic_cast<const NpcServices*>(feature.get()))
            services = found;
    }
    if (read && services != nullptr) {
        // Changes only the local copy that is sent. The character's own infoPart does not take on
        // the storage money.
        record.STORAGE_MONEY = services->StorageMoney();
        info = InfoOf(record);
    }
    m_Peer.Send(connection, Answer(0x04000002, 20, {0}));
    m_Peer.Send(connection, AnswerWith(0x02040000, kRecordPartAt, info));
    m_Peer.Send(connection, AnswerWith(0x02040001, kRecordPartAt, SuitPart(m_World.worn, m_World.cursor)));
    for (const std::vector<std::uint8_t>& bag : BagParts(m_World.bag))
        m_Peer.Send(connection, AnswerWith(0x02040002, kRecordPartAt, bag));
    if (services != nullptr) {
        RecordPart stored;
        for (const auto& [place, item] : services->Storage())
            stored.Item(place, item);
        m_Peer.Send(connection, AnswerWith(0x02040003, kRecordPartAt, stored.Part()));
    }
    // Skills, quick slots and quests are sent only for a character that was kept. At its first
    // lock in this run these four parts are left out.
    if (again) {
        m_Peer.Send(connection, AnswerWith(0x0204000F, kRecordPartAt, SkillPart(player)));
        m_Peer.Send(connection, AnswerWith(0x02040010, kRecordPartAt, SkillSlotPart(player)));
        m_Peer.Send(connection, AnswerWith(0x02040011, kRecordPartAt, QuestDoingPart(player)));
        m_Peer.Send(connection, AnswerWith(0x02040012, kRecordPartAt, QuestDonePart(player)));
    }
    Network::PacketBuffer named = Answer(0x02060002, 18 + kNameField);
    PutText(named, 18, kNameField, character->name);
    m_Peer.Send(connection, named);
    m_Peer.Send(connection, Answer(0x04000003, 20, {objectId}));
    m_dwLocked = connection;
    // The character is locked but not yet in the world: until Enter, routed requests are ignored
    // and Step neither recovers nor ticks. With holdEntrance set it stays so until someone calls
    // Enter.
    m_bEntered = false;
    // The Info part has the last word over the kept copy for these fields, which is how the HP
    // restored after a fall reaches the player. If it could not be read, the kept or default
    // values stand.
    if (read) {
        player.classId = record.PCCLASS;
        player.level = record.LEVEL;
        player.exp = record.EXP;
        player.map = record.MAPINDEX;
        player.x = record.POS_X;
        player.y = record.POS_Y;
        player.hp = static_cast<std::int32_t>(record.HP);
        player.mp = static_cast<std::int32_t>(record.MP);
        player.money = record.MONEY;
        player.statPoints = record.STATPOINT;
        player.skillPoints = record.SKILLPOINT;
        player.stats[0] = record.STR_DEF;
        player.stats[1] = record.DEX_DEF;
        player.stats[2] = record.CON_DEF;
        player.stats[3] = record.SPR_DEF;
        m_World.Reckon();
    }
    // Set before Enter, because EnterScene takes the monster's id from the world.
    m_World.npcId = npcId;
    m_World.monsterId = monsterId;
    if (!holdEntrance)
        Enter();
    Say(log, "game", packet, "lock of " + Shown(character->name) + ", serial key set, session server id set: accepted" +
                                 (again ? ", as it was kept" : ""));
}

void GameServer::Enter()
{
    if (m_dwLocked == 0)
        return;
    m_Peer.Send(m_dwLocked, Answer(0x050D0007, 16));
    // Must be set before EnterScene, which does nothing while it is false.
    m_bEntered = true;
    EnterScene();
}

void GameServer::EnterScene()
{
    // The world can call this too, through its enterScene callback, so the check keeps a scene
    // from being sent to a character that is not in yet.
    if (!m_bEntered)
        return;
    if (m_World.AtStart()) {
        m_Peer.Send(m_dwLocked, NpcEnter(npcId, SampleData::kNpcIndex, kNpcX, kNpcY));
        Packet::ActionRecord stand;
        Packet::ActionRecord::InitStand(stand, 0, 0);
        stand.SetPosition(CellPosition(kMonsterX, kMonsterY));
        m_Peer.Send(m_dwLocked, MonsterEnter(m_World.monsterId, SampleData::kMonsterIndex, kMonsterHp, stand));
    } else {
        // Away from the start the NPC stands by where the journey lands, to take the player back.
        m_Peer.Send(m_dwLocked, NpcEnter(npcId, SampleData::kNpcIndex, SampleData::kStageNpcColumn, SampleData::kStageNpcRow));
    }
    // The features get the present time when they enter, and the next Step counts recovery from
    // here.
    m_World.now = clock();
    for (const std::unique_ptr<Feature>& feature : m_Features)
        feature->Enter(m_World);
}

void GameServer::Handle(const ScriptedPeer::Request& request)
{
    const Network::PacketBuffer& packet = request.packet;
    const std::uint32_t opcode = Header::GetOpcode(packet);
    m_Requests.push_back(opcode);
    // For an opcode that belongs to a feature this asks only for the 16 bytes of the default; the
    // route's own least length is checked further down.
    if (Header::GetLength(packet) < LeastLength(opcode)) {
        Say(log, "game", packet, "too short for its fields, ignored");
        return;
    }
    switch (opcode) {
    case 0x04000000: Lock(request); return;
    case 0x04000006:
        // Keep reads the world as the player leaves it, so it runs before the answer. m_dwLocked
        // stays set, and the cleared m_bEntered is what stops ticks and routed requests.
        Keep();
        m_bEntered = false;
        m_Peer.Send(request.connection, Answer(0x04000007, 16));
        Say(log, "game", packet, "unlock: accepted");
        return;
    case 0x050D0003:
        // The line goes back unchanged, opcode included, to the connection that sent it, whether
        // or not a character is in the world.
        m_Peer.Send(request.connection, packet);
        Say(log, "game", packet, "chat line of " + std::to_string(Network::GetU16(packet, 20)) + " bytes: echoed");
        return;
    default: break;
    }
    const auto route = m_Routes.find(opcode);
    if (route == m_Routes.end()) {
        Say(log, "game", packet, "not answered");
        return;
    }
    // Features work on the one shared m_World, so only the connection that holds the lock may
    // reach them, and only once its character has entered.
    if (request.connection != m_dwLocked || !m_bEntered) {
        Say(log, "game", packet, "from no character in the world: ignored");
        return;
    }
    if (Header::GetLength(packet) < route->second.leastLength) {
        Say(log, "game", packet, "too short for its fields, ignored");
        return;
    }
    route->second.feature->Handle(m_World, packet);
}

} // namespace Demo
