// The player's guild: the second player opens the founding window when whispered to, the player
// founds the guild for a fee and leads it, and the second player joins when invited. The guild's
// grades are fixed: the master's (0) with every right, the officers' and the members', and the
// recruits' (9), which the second player joins at.

#include <algorithm>

#include "tools/demo/features/second_player.h"
#include "tools/demo/wire.h"

namespace Demo {

namespace {
namespace GuildWire {

// Answers the client's guild requests for a guild whose whole state is two values in world.player:
// guild, its name, where empty means there is none, and secondInGuild. OnGuild picks a case by
// opcode, works out a result from that state, sends the answer, changes the state when the request
// succeeds and logs the outcome through world.Say. Founding must come before an invitation, and
// disbanding clears both values. The member list, the grades and the logon notices are built from
// this state each time they are sent.
constexpr std::uint32_t kCreate = 0x09000000, kCreated = 0x09000001, kOpenNameInput = 0x09000004;
constexpr std::uint32_t kCloseNameInput = 0x09000005, kNameInputClosed = 0x09000006;
constexpr std::uint32_t kInvite = 0x09020001, kInvited = 0x09020002, kInviteReply = 0x09020004;
constexpr std::uint32_t kListBegin = 0x11000004, kInfo = 0x11000005, kGrades = 0x11000006, kList = 0x11000007;
constexpr std::uint32_t kListEnd = 0x11000008, kDisband = 0x11010000, kDisbanded = 0x11010001;
constexpr std::uint32_t kMembership = 0x11020000, kLeave = 0x11020005, kLeft = 0x11020006, kKick = 0x11020007;
constexpr std::uint32_t kKicked = 0x11020008, kChat = 0x11030000, kLogon = 0x11030003, kMemberInfo = 0x11030004;
// The packets of the guild's organisation carry 8 bytes first; their fields lie behind them.
constexpr std::size_t kOrg = 16 + 8;
constexpr std::size_t kGuildNameField = 33, kNameField = 25, kNoticeField = 512, kChatField = 255;
constexpr std::uint16_t kGradeCount = 10;
constexpr std::size_t kGradeSize = 39;
constexpr std::uint8_t kMasterGrade = 0, kRecruitGrade = 9;
// The founding's refusals: in a guild already, no name, too little money.
constexpr std::uint8_t kInAGuild = 1, kNoName = 2, kTooLittle = 3;
// The invitation's refusals: no such player near, in this guild already, no guild to invite to.
constexpr std::uint8_t kNoSuchPlayer = 1, kMemberAlready = 2, kNoGuild = 3;
// A membership's events: joined, expelled.
constexpr std::uint8_t kJoined = 0, kExpelled = 2;
// The refusals of leaving, expelling and disbanding: no guild, or the master may not leave; no
// such member; no guild.
constexpr std::uint32_t kNoGuildToLeave = 1, kMasterStays = 2, kNoSuchMember = 1, kNoGuildToDisband = 1;

struct Grade {
    const char* name;
    std::uint32_t rights;
};
// A row's position is its grade number: SendGuildList writes the index as the number, so
// kMasterGrade must stay the first row and kRecruitGrade the last.
constexpr Grade kGradeTable[kGradeCount] = {{"Master", 0xFFFFFFFF}, {"Officer", 0xA1}, {"Officer", 0xA1}, {"Member", 0x80},
                                            {"Member", 0x80},       {"Member", 0x80}, {"Member", 0x80},  {"Member", 0x80},
                                            {"Member", 0x80},       {"Recruit", 0}};

Network::PacketBuffer Membership(const std::string& name, std::uint8_t event)
{
    // The name at 8 of the payload, the event at 33.
    Network::PacketBuffer packet = Answer(kMembership, 52);
    PutText(packet, kOrg, kNameField, name);
    // The event follows straight after the name: 24 + 25 = 49, which is 16 + 33. A wider
    // kNameField would run into it.
    packet.bytes[16 + 33] = event;
    return packet;
}

} // namespace GuildWire
} // namespace

// Only opens the founding window; the guild comes into being when the client sends kCreate with a
// name.
void SecondPlayer::OfferGuild(World& world)
{
    if (!world.player.guild.empty()) {
        Whisper(world, "You lead " + world.player.guild + " already. Invite me from the menu on me.");
        return;
    }
    // A founding that succeeds or a closed window clears this; a refused founding leaves it set.
    m_bFounding = true;
    world.Send(Answer(GuildWire::kOpenNameInput, 16));
    Whisper(world, "Name your guild and invite me to it.");
}

// Serves both members, so the caller passes the grade. The name field runs from byte 34 to 59 and
// just fits the packet's 60 bytes.
void SecondPlayer::SendLogon(World& world, const std::string& name, std::uint8_t classId, std::uint8_t grade) const
{
    Network::PacketBuffer logon = Answer(GuildWire::kLogon, 60);
    logon.bytes[16 + 10] = classId;
    logon.bytes[16 + 14] = grade;
    PutText(logon, 16 + 18, GuildWire::kNameField, name);
    world.Send(logon);
}

// Sends the full picture of the guild as a sequence framed by kListBegin and kListEnd. The guild's
// name must already be set, as the information packet copies it.
void SecondPlayer::SendGuildList(World& world) const
{
    world.Send(Answer(GuildWire::kListBegin, GuildWire::kOrg));

    Network::PacketBuffer info = Answer(GuildWire::kInfo, 16 + 569);
    PutText(info, 16 + 8, GuildWire::kNoticeField, "Founded in Greenfold.");
    // The notice fills 24 to 536, so the name begins right behind it at 16 + 520.
    PutText(info, 16 + 520, GuildWire::kGuildNameField, world.player.guild);
    Network::PutU32(info, 16 + 556, 1);
    // The player's own grade lies in the packet's last byte, 16 + 568 of a length of 16 + 569.
    info.bytes[16 + 568] = GuildWire::kMasterGrade;
    world.Send(info);

    Network::PacketBuffer grades = Answer(GuildWire::kGrades, static_cast<std::uint16_t>(GuildWire::kOrg + GuildWire::kGradeCount * GuildWire::kGradeSize));
    for (std::uint16_t grade = 0; grade < GuildWire::kGradeCount; ++grade) {
        // Records lie back to back: grade 9 starts at 24 + 9 * 39 = 375 and ends at 414, the
        // packet's length. Within a record the number is at 1, the rights at 2 and the name at 6,
        // whose 33 bytes close the 39.
        const std::size_t at = GuildWire::kOrg + grade * GuildWire::kGradeSize;
        grades.bytes[at + 1] = static_cast<std::uint8_t>(grade);
        Network::PutU32(grades, at + 2, GuildWire::kGradeTable[grade].rights);
        PutText(grades, at + 6, GuildWire::kGuildNameField, GuildWire::kGradeTable[grade].name);
    }
    world.Send(grades);

    // The members as a batch: a word not read, the count, then each {2 + name length, grade, name}.
    std::vector<std::pair<std::string, std::uint8_t>> members{{world.player.name, GuildWire::kMasterGrade}};
    if (world.player.secondInGuild)
        members.emplace_back(kName, GuildWire::kRecruitGrade);
    // The length given here covers only the leading part; the entries vary in size, so the true
    // length is written once the last one is in place.
    Network::PacketBuffer list = Answer(GuildWire::kList, GuildWire::kOrg);
    std::size_t at = GuildWire::kOrg + 2;
    list.bytes[at++] = static_cast<std::uint8_t>(members.size());
    for (const auto& [name, grade] : members) {
        // Names are cut to 24 characters, the most a 25-byte name field holds with its terminator.
        // Entries carry no terminator; the length byte marks their end.
        const std::size_t size = std::min<std::size_t>(name.size(), 24);
        // The length counts itself and the grade: "Rowan" gives 7, then the grade 9, then five
        // letters.
        list.bytes[at++] = static_cast<std::uint8_t>(size + 2);
        list.bytes[at++] = grade;
        std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(size), list.bytes + at);
        at += size;
    }
    // With a player's name of four letters and Rowan as a member, the entries start at 27 and take
    // 6 and 7 bytes, so the length becomes 40.
    Network::PutU16(list, Network::PacketHeader::kLengthAt, static_cast<std::uint16_t>(at));
    world.Send(list);

    world.Send(Answer(GuildWire::kListEnd, GuildWire::kOrg));
}

void SecondPlayer::OnGuild(World& world, const Network::PacketBuffer& request)
{
    const std::uint32_t opcode = Network::PacketHeader::GetOpcode(request);
    // Taken before the switch, so it still tells the state before the request after a case has
    // changed the guild, as the log lines of kDisband need.
    const bool inGuild = !world.player.guild.empty();
    switch (opcode) {
    case GuildWire::kCreate: {
        const std::string name = Field(request, 16, GuildWire::kGuildNameField);
        // The first failing test decides: a player already in a guild gets 1 even with an empty
        // name. Exactly 100 money is enough, 99 gives 3, and the test keeps the subtraction below
        // from going under zero.
        const std::uint8_t result = inGuild ? GuildWire::kInAGuild : name.empty() ? GuildWire::kNoName : world.player.money < kGuildFee ? GuildWire::kTooLittle : 0;
        Network::PacketBuffer answer = Answer(GuildWire::kCreated, 28, {result == 0 ? kGuildFee : 0});
        answer.bytes[24] = result;
        world.Send(answer);
        if (result == 0) {
            // The client spends the fee itself.
            world.player.money -= kGuildFee;
            // Must be set before SendGuildList, which reads the name from here.
            world.player.guild = name;
            m_bFounding = false;
            SendGuildList(world);
        }
        world.Say(request, "founding of the guild " + Shown(name) + ": " + Result(result));
        return;
    }
    case GuildWire::kCloseNameInput:
        m_bFounding = false;
        world.Send(Answer(GuildWire::kNameInputClosed, 16));
        world.Say(request, "founding window closed");
        return;
    case GuildWire::kInvite: {
        const std::string name = Field(request, 16, GuildWire::kNameField);
        // Without a guild the name is not looked at. The comparison is exact, so "rowan" is
        // refused with 1.
        const std::uint8_t result = !inGuild ? GuildWire::kNoGuild : name != kName ? GuildWire::kNoSuchPlayer : world.player.secondInGuild ? GuildWire::kMemberAlready : 0;
        world.Send(Answer(GuildWire::kInvited, 20, {result}));
        if (result == 0) {
            // It accepts at once: its answer, its joining and its logon.
            world.player.secondInGuild = true;
            Network::PacketBuffer reply = Answer(GuildWire::kInviteReply, 76);
            PutText(reply, 16, GuildWire::kGuildNameField, world.player.guild);
            // The fields adjoin: the guild's name takes 33 bytes from 16, this name 25 from 49,
            // and the accepting byte follows at 16 + 58.
            PutText(reply, 16 + 33, GuildWire::kNameField, kName);
            reply.bytes[16 + 58] = 1;
            world.Send(reply);
            world.Send(GuildWire::Membership(kName, GuildWire::kJoined));
            SendLogon(world, kName, kClass, GuildWire::kRecruitGrade);
            Whisper(world, "Glad to join " + world.player.guild + "!");
        }
        world.Say(request, "guild invitation of " + Shown(name) + ": " + Result(result));
        return;
    }
    case GuildWire::kInviteReply: world.Say(request, "answer to no guild invitation: ignored"); return;
    case GuildWire::kDisband: {
        const std::uint32_t result = inGuild ? 0 : GuildWire::kNoGuildToDisband;
        // The two zeros fill the 8 bytes in front of an organisation packet's fields, which puts
        // the result at kOrg.
        world.Send(Answer(GuildWire::kDisbanded, 28, {0, 0, result}));
        world.player.guild.clear();
        // Has to fall together with the name; left set, the next guild would list Rowan from the
        // start and refuse its invitation with kMemberAlready.
        world.player.secondInGuild = false;
        world.Say(request, std::string("disbanding the guild: ") + Result(static_cast<std::int32_t>(result)));
        return;
    }
    // Changes no state whatever the result; the guild ends through kDisband.
    case GuildWire::kLeave: {
        // The player founded the guild and is its master, who may not leave it.
        const std::uint32_t result = inGuild ? GuildWire::kMasterStays : GuildWire::kNoGuildToLeave;
        world.Send(Answer(GuildWire::kLeft, 28, {0, 0, result}));
        world.Say(request, std::string("leaving the guild: ") + Result(static_cast<std::int32_t>(result)));
        return;
    }
    case GuildWire::kKick: {
        const std::string name = Field(request, GuildWire::kOrg, GuildWire::kNameField);
        // Only the second player can be expelled; another name, or having no guild, gives
        // kNoSuchMember.
        const bool expelled = inGuild && world.player.secondInGuild && name == kName;
        Network::PacketBuffer answer = Answer(GuildWire::kKicked, 56);
        PutText(answer, GuildWire::kOrg, GuildWire::kNameField, name);
        Network::PutU32(answer, 16 + 36, expelled ? 0u : GuildWire::kNoSuchMember);
        world.Send(answer);
        if (expelled) {
            // Clearing the flag lets the player invite it again later.
            world.player.secondInGuild = false;
            world.Send(GuildWire::Membership(kName, GuildWire::kExpelled));
        }
        world.Say(request, "expelling " + Shown(name) + " from the guild: " + Result(expelled ? 0 : 1));
        return;
    }
    case GuildWire::kChat: {
        if (inGuild) {
            Network::PacketBuffer line = Answer(GuildWire::kChat, 304);
            // The sender is taken from the world and not from the request. The text keeps its
            // offset, and 49 + 255 = 304 fills the packet exactly.
            PutText(line, GuildWire::kOrg, GuildWire::kNameField, world.player.name);
            PutText(line, 16 + 33, GuildWire::kChatField, Field(request, 16 + 33, GuildWire::kChatField));
            world.Send(line);
        }
        world.Say(request, std::string("guild chat line: ") + (inGuild ? "echoed" : "in no guild, ignored"));
        return;
    }
    case GuildWire::kLogon:
        if (inGuild) {
            // The player is announced first, then the second player if it has joined; the member
            // list is not sent again.
            SendLogon(world, world.player.name, world.player.classId, GuildWire::kMasterGrade);
            if (world.player.secondInGuild)
                SendLogon(world, kName, kClass, GuildWire::kRecruitGrade);
        }
        world.Say(request, std::string("guild logon: ") + (inGuild ? "told" : "in no guild, ignored"));
        return;
    case GuildWire::kMemberInfo: {
        const std::string name = Field(request, GuildWire::kOrg, GuildWire::kNameField);
        const bool own = inGuild && name == world.player.name;
        // The flag alone is enough for the second player, since it is set only while a guild
        // exists and is cleared when the guild is disbanded.
        const bool known = own || (world.player.secondInGuild && name == kName);
        // An unknown name gets no packet, only the log line.
        if (known) {
            Network::PacketBuffer answer = Answer(GuildWire::kMemberInfo, 84);
            PutText(answer, 16 + 33, GuildWire::kNameField, name);
            answer.bytes[16 + 60] = own ? world.player.classId : kClass;
            answer.bytes[16 + 64] = own ? GuildWire::kMasterGrade : GuildWire::kRecruitGrade;
            world.Send(answer);
        }
        world.Say(request, "guild member information of " + Shown(name) + ": " + (known ? "told" : "no such member"));
        return;
    }
    // Other opcodes are logged and leave the guild untouched.
    default: world.Say(request, "not answered"); return;
    }
}

} // namespace Demo
