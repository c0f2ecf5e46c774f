// The guild window logic: the requests byte for byte, the guild wait, the local checks, the chat
// operations with the slang mask, the dialogs and the console words.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guild_fixture.h"
#include "module/gamehandler/message.h"
#include "module/system/console/commandmsg.h"
#include "share/packet/catalogue.h"

namespace GuildFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace GM = GH::Message::Guild;

// Drives the guild window's operations through UI() and watches four results: the packets
// collected in sent, the chat lines, the messages posted to the kernel, and the guild wait. JoinAs
// puts the player in a guild with a rights mask, and AddMember supplies a name to act on. A
// guarded request blocks the wait and later guarded ones are lost until Release frees it, so tests
// that send several must release in between. The console words end in the same operations, which
// is why their packets are checked at the same offsets as the direct calls.
class GuildRequestTest : public GuildTest {
protected:
    // A request of the organisation service, its 8 unwritten leading bytes skipped.
    static PacketBuilder ExpectedOrg(std::uint32_t opcode) { return std::move(Expected(opcode).Skip(8)); }
};

TEST_F(GuildRequestTest, RequestsGoOutByteForByte)
{
    // With all rights bits set and "Cid" listed as a member, no local check stops a case.
    // GiveGrade and DelegateMaster, for example, send nothing for an unknown name.
    JoinAs(1, 0xFFFFFFFF);
    Data().AddMember({"Cid", 2, 4, 1});
    // Longer than the 32 bytes a guild name may have. The field itself is 33 bytes wide, which
    // leaves one for the terminator after the cut.
    const std::string forty(40, 'g');
    // Length is the whole packet with its 16-byte header. The grade name request is 16 + 8 skipped
    // + 1 grade + 33 name = 58 bytes, padded to 60. Grade name and rights skips two bytes after
    // the name, so that the 32-bit rights start at 60 and end at 64.
    struct Case {
        const char* what;
        std::function<void()> call;
        PacketBuilder expected;
    } cases[] = {
        {"create, cut to 32 bytes", [&] { UI().CreateGuild(forty); }, Expected(GUILDPACKETS::CQ_Create).Text(forty.substr(0, 32), 33).Length(52)},
        {"invite", [] { UI().InviteToGuild("Ann"); }, Expected(GUILDPACKETS::CQ_Invite).Text("Ann", 25).Length(44)},
        {"reply", [] { UI().ReplyJoin("Lions", "Ann", 1); },
         Expected(GUILDPACKETS::CQ_InviteReply).Text("Lions", 33).Text("Ann", 25).U8(1).Length(76)},
        {"disband", [] { UI().DisbandGuild(); }, ExpectedOrg(GUILDORGPACKETS::CQ_Disband).Length(24)},
        {"notice", [] { UI().ChangeNotice("meet"); }, ExpectedOrg(GUILDORGPACKETS::CQ_ChangeNotice).Text("meet", 512).Length(536)},
        {"mark", [] { UI().ChangeMark(0x0102, 0x0304); }, ExpectedOrg(GUILDORGPACKETS::CQ_ChangeMark).U16(0x0102).U16(0x0304).Length(28)},
        {"grade name", [] { UI().ChangeGradeName(4, "Scribe"); },
         ExpectedOrg(GUILDORGPACKETS::CQ_GradeName).U8(4).Text("Scribe", 33).Length(60)},
        {"grade rights", [] { UI().ChangeGradeRights(4, 0xA1B2C3D4); },
         ExpectedOrg(GUILDORGPACKETS::CQ_GradeRights).U8(4).Skip(3).U32(0xA1B2C3D4).Length(32)},
        {"grade name and rights", [] { UI().ChangeGradeNameAndRights(4, "Scribe", 0x31); },
         ExpectedOrg(GUILDORGPACKETS::CQ_GradeNameRights).U8(4).Text("Scribe", 33).Skip(2).U32(0x31).Length(64)},
        {"leave", [] { UI().LeaveGuild(); }, ExpectedOrg(GUILDORGPACKETS::CQ_Leave).Length(24)},
        {"kick", [] { UI().KickMember("Cid"); }, ExpectedOrg(GUILDORGPACKETS::CQ_Kick).Text("Cid", 25).Length(56)},
        {"give grade", [] { UI().GiveGrade(3, "Cid"); }, ExpectedOrg(GUILDORGPACKETS::CQ_GiveGrade).U8(3).Text("Cid", 25).Length(52)},
        {"delegate", [] { UI().DelegateMaster("Cid"); }, ExpectedOrg(GUILDORGPACKETS::CQ_Delegate).Text("Cid", 25).Length(52)},
        {"chat", [] { UI().GuildChat("hello"); }, ExpectedOrg(GUILDORGPACKETS::ChatLine).Text("Hero", 25).Text("hello", 255).Length(304)},
        {"officer chat", [] { UI().OfficerChat("quiet"); },
         ExpectedOrg(GUILDORGPACKETS::OfficerChatLine).Text("Hero", 25).Text("quiet", 255).Length(304)},
        {"whisper", [] { UI().GuildWhisper("Cid", "psst"); },
         ExpectedOrg(GUILDORGPACKETS::WhisperLine).Text("Cid", 25).Text("psst", 255).At(16 + 321).Text("Hero", 25).Length(364)},
        {"member information", [] { UI().RequestMemberInfo("Cid"); },
         ExpectedOrg(GUILDORGPACKETS::MemberInfo).Text("Cid", 25).Length(84)},
        {"logon", [] { UI().AnnounceLogon(); }, Expected(GUILDORGPACKETS::Logon).Length(60)},
        {"level up", [] { UI().NotifyLevelUp(); }, Expected(GUILDORGPACKETS::LevelUp).Length(60)},
        {"name input closed", [] { UI().CancelCreate(); }, Expected(GUILDPACKETS::CN_CloseNameInput)},
        {"mark selection closed", [] { UI().CloseMarkSelect(); }, Expected(GUILDPACKETS::CN_CloseMarkSelect)},
    };
    for (Case& c : cases) {
        // A guarded request leaves the wait blocked. Without this release the next guarded case
        // would send nothing and fail on the count.
        if (Waiting())
            Release();
        const std::size_t before = sent.Count();
        c.call();
        // Stops the test when nothing was sent, because the next check reads the packet at index
        // before.
        ASSERT_EQ(sent.Count(), before + 1) << c.what;
        EXPECT_EQ(sent.Bytes(before), c.expected.Wire()) << c.what;
    }
}

// The wait is looked at before anything else in a guarded request, so a blocked one leaves neither
// a packet nor a chat line.
TEST_F(GuildRequestTest, GuardedRequestsSendNothingWhileTheGuildWaitIsBlocked)
{
    // Full rights and a known member leave the blocked wait as the reason for the silence below.
    JoinAs(0, 0xFFFFFFFF);
    Data().AddMember({"Cid", 2, 4, 1});
    UI().CreateGuild("Lions");
    ASSERT_TRUE(Waiting());
    UI().CreateGuild("Lions");  // lost: the answer to the first has not come
    UI().InviteToGuild("Ann");
    UI().ChangeMark(1, 2);
    UI().ChangeGradeNameAndRights(0, "x", 1);  // no lines either while blocked
    UI().GiveGrade(12, "Cid");
    UI().GuildChat("hi");
    UI().DelegateMaster("Cid");
    UI().HideNameInput();
    EXPECT_EQ(sent.Count(), 1u);
    // With the wait free, renaming grade 0 writes two lines. An empty chat here therefore shows
    // that the wait is tested ahead of the local checks.
    EXPECT_THAT(chat.lines, IsEmpty());

    // The requests that are not guarded go out all the same.
    UI().ReplyJoin("Lions", "Ann", 0);
    UI().HideDisband();
    UI().HideMarkSelect();
    UI().AnnounceLogon();
    // The first create plus four unguarded packets: the reply, the two dialog closes and the
    // logon.
    EXPECT_EQ(sent.Count(), 5u);
}

// A request that fails a local check stops before the packet is built, and its refusal is told
// through chat lines alone, or through nothing at all for a name that is not in the guild.
TEST_F(GuildRequestTest, LocalChecksShowTheirLinesInOrderAndSendNothing)
{
    // The mask 0x02 lacks 0x01, 0x04 and 0x80, the bits that inviting, changing the mark and
    // officer chat ask for.
    JoinAs(3, 0x02);
    Data().AddMember({"Cid", 2, 4, 1});
    // An expected line is a number, a bar and the text. The case with grade 12 and an empty name
    // expects the grade line alone, so the grade index is tested before the name.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;
    } cases[] = {
        {"invite without 0x01", [] { UI().InviteToGuild("Ann"); }, {"7|길드 가입 초대를 할수 있는 권한이 없습니다."}},
        {"mark without 0x04", [] { UI().ChangeMark(1, 2); }, {"7|길드 마크를 변경할 수 있는 권한이 없습니다."}},
        {"officer chat without 0x80", [] { UI().OfficerChat("hi"); }, {"7|임원 채팅을 할 수 있는 권한이 없습니다."}},
        {"grade 0 renamed", [] { UI().ChangeGradeNameAndRights(0, "Chief", 1); },
         {"7|길드장의 명칭은 변경할 수 있지만", "7|길드장의 권한은 변경할 수 없습니다."}},
        {"grade 12 renamed", [] { UI().ChangeGradeNameAndRights(12, "", 1); }, {"7|적절치 못한 권한 등급 입니다."}},
        {"an empty grade name", [] { UI().ChangeGradeNameAndRights(2, "", 1); }, {"7|권한 명칭이 비어 있습니다."}},
        {"grade 10 given", [] { UI().GiveGrade(10, "Cid"); }, {"7|적절치 못한 등급을 부여할려고 합니다."}},
        {"grade 0 given", [] { UI().GiveGrade(0, "Cid"); }, {"7|길드장의 권한을 부여 할수 없습니다."}},
        {"the master regraded", [] { UI().GiveGrade(2, "Boss"); }, {"7|길드장의 계급은 변경 할수 없습니다."}},
        {"an unknown name given a grade", [] { UI().GiveGrade(2, "Zed"); }, {}},
        {"an unknown name made master", [] { UI().DelegateMaster("Zed"); }, {}},
    };
    for (Case& c : cases) {
        chat.lines.clear();
        c.call();
        // Comparing whole vectors fixes the order too, which matters for grade 0, where two lines
        // form one sentence.
        EXPECT_EQ(chat.lines, c.lines) << c.what;
        EXPECT_EQ(sent.Count(), 0u) << c.what;
        // A refused request gets no answer from the server, so a wait blocked here would have
        // nothing to free it.
        EXPECT_FALSE(Waiting()) << c.what;
    }
}

TEST_F(GuildRequestTest, ChatNeedsTheGuildAndTheCharacterAndOnlyTheWhisperAddsALine)
{
    // JoinAs has not run yet. Both chat operations write the line about not being in a guild,
    // while the level-up notice drops out silently, hence two lines for three calls.
    UI().GuildChat("hi");
    UI().GuildWhisper("Cid", "hi");
    UI().NotifyLevelUp();
    EXPECT_THAT(chat.lines, ElementsAre("7|길드에 가입되어 있지 않습니다..", "7|길드에 가입되어 있지 않습니다.."));
    EXPECT_EQ(sent.Count(), 0u) << "outside a guild";

    // The 0x80 bit lets OfficerChat pass its rights check.
    JoinAs(3, 0x80);
    chat.lines.clear();
    UI().GuildChat("one");
    UI().OfficerChat("two");
    // The brackets around the name do not reach the chat line as they are: it shows the bare name
    // between the [:GT:] and [:LT:] tokens.
    UI().GuildWhisper("<Cid>", "three");
    EXPECT_EQ(sent.Count(), 3u);
    EXPECT_THAT(chat.lines, ElementsAre("3|To[:GT:]Cid[:LT:] : three"));
    EXPECT_FALSE(Waiting()) << "chat does not block the wait";

    // Chat packets carry the character's name, so there is nothing to fill in once the character
    // is gone. The notice is held back as well, although its packet has no name field.
    player.pc = nullptr;
    UI().GuildChat("four");
    UI().ChangeNotice("five");
    UI().ChangeMark(1, 2);
    EXPECT_EQ(sent.Count(), 3u) << "without the character";
}

// The order of the slang list decides which word is masked, not the order in the text: in "heck
// and darn" the later word is starred and "heck" stays.
TEST_F(GuildRequestTest, TheFirstListedSlangWordIsMaskedInEveryOccurrenceOneStarPerCharacter)
{
    JoinAs(3, 0);
    const std::pair<std::string, std::string> cases[] = {
        {"darn it, darn", "**** it, ****"},
        {"oh " + kHan + kGeul + "!", "oh **!"},
        {"heck and darn", "heck and ****"},  // only the first listed word found
        {"clean", "clean"},
    };
    for (const auto& [text, masked] : cases) {
        // Chat does not block the wait, so the calls can follow one another without a release.
        const std::size_t at = sent.Count();
        UI().GuildChat(text);
        ASSERT_EQ(sent.Count(), at + 1);
        // Offset 33 is counted after the 16-byte header: 8 skipped bytes and the 25-byte sender
        // name come before the text.
        EXPECT_EQ(SentText(at, 33), masked) << text;
    }
}

// Shows and hides are run in pairs, so the expected state flips between kGuild and kPlay from case
// to case and a call that failed to set it would be noticed.
TEST_F(GuildRequestTest, DialogsPostTheirMessageThenSetTheGuildStateAndTheirHidesSetPlay)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::uint32_t> posted;
        std::vector<std::uint32_t> sent;
        std::int32_t state;
    } cases[] = {
        {"name input", [] { UI().ShowNameInput(); }, {0x70320003}, {}, GH::IGameState::kGuild},
        {"name input closed", [] { UI().HideNameInput(); }, {0x70320004}, {GUILDPACKETS::CN_CloseNameInput}, GH::IGameState::kPlay},
        {"mark selection", [] { UI().ShowMarkSelect(); }, {0x70320016}, {}, GH::IGameState::kGuild},
        {"mark selection closed", [] { UI().HideMarkSelect(); }, {0x70320017}, {GUILDPACKETS::CN_CloseMarkSelect}, GH::IGameState::kPlay},
        {"disband question", [] { UI().ShowDisband(); }, {0x70320021}, {}, GH::IGameState::kGuild},
        {"disband closed", [] { UI().HideDisband(); }, {0x70320022}, {GUILDPACKETS::CN_CloseDisband}, GH::IGameState::kPlay},
        {"mark confirmation", [] { UI().ShowMarkConfirm(2, 9); }, {0x70320023}, {}, GH::IGameState::kGuild},
        {"mark confirmation closed", [] { UI().HideMarkConfirm(); }, {0x70320024}, {}, GH::IGameState::kPlay},
    };
    for (Case& c : cases) {
        // Posted messages pile up across cases, so they are cleared, while packets are told apart
        // by the count taken before the call.
        ClearPosted();
        const std::size_t before = sent.Count();
        c.call();
        EXPECT_EQ(Posted(), c.posted) << c.what;
        std::vector<std::uint32_t> opcodes;
        for (std::size_t i = before; i < sent.Count(); ++i)
            opcodes.push_back(SentOpcode(i));
        EXPECT_EQ(opcodes, c.sent) << c.what;
        EXPECT_EQ(State(), c.state) << c.what;
        // Frees whatever the case left blocked, since a later guarded close would otherwise be
        // lost.
        if (Waiting())
            Release();
    }

    // The guarded close of the name input is lost while the wait is blocked; the others are not.
    UI().CreateGuild("Lions");
    // Taken after the create, so the two packets counted below are the closes of the mark
    // selection and the disband dialog.
    const std::size_t before = sent.Count();
    UI().HideNameInput();
    UI().HideMarkSelect();
    UI().HideDisband();
    EXPECT_EQ(sent.Count(), before + 2);

    // The guild window leaves the state alone.
    ClearPosted();
    // Sets the state to kGuild first. If HideGuild acted like the other hides, the state would be
    // back at kPlay afterwards.
    UI().ShowMarkConfirm(2, 9);
    UI().ShowGuild();
    EXPECT_TRUE(UI().IsGuildShown());
    UI().HideGuild();
    EXPECT_FALSE(UI().IsGuildShown());
    EXPECT_EQ(State(), GH::IGameState::kGuild);
    EXPECT_THAT(Posted(), ElementsAre(0x70320023u, 0x70320000u, 0x70320001u));
    // The typed message shows the argument order of ShowMarkConfirm(2, 9): the background comes
    // first, then the mark.
    const auto shown = kernel.PostedOf<GM::MarkConfirmShowUI>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->m_dwMark, 9u);
    EXPECT_EQ(shown[0]->m_dwBackground, 2u);
}

// Follows the words through their whole life: registered with the handler, run through the
// console, handed over directly as messages, removed by DestroyAll and registered again by
// CreateAll.
TEST_F(GuildRequestTest, TheThirteenConsoleWordsRunTheirOperationsAndGoAwayWithTheHandler)
{
    // Word, argument count and usage (null: empty, which the registry fills from the count).
    struct Registered {
        const char* word;
        std::uint8_t count;
        const char* usage;
    };
    const Registered kWords[] = {
        {"show_guildjoin", 0, nullptr},
        {"show_guild", 0, nullptr},
        {"show_createguild", 0, nullptr},
        {"create_guild", 1, "create_guild [name]"},
        {"secede_guildjoin", 0, nullptr},
        {"kick_guild", 1, "user_name [name]"},
        {"request_guildjoin", 1, "user_name [name]"},
        {"change_guildnotice", 1, "guildnotice [guildnotice]"},
        {"destroy_guild", 0, nullptr},
        {"guild_changegradename", 2, "guild_changegradename [gradeindex] [name]"},
        {"guild_changegradepower", 2, "guild_changegradepower [gradeindex] [power]"},
        {"guild_changegradenameNpower", 3, "guild_changegradenameNpower [gradeindex] [name] [power]"},
        {"guild_givegrade", 2, "guild_givegrade [gradeindex] [PCname]"},
    };
    for (const Registered& registered : kWords) {
        const ConsoleCommandEntry* entry = words.Find(registered.word);
        // The entry is read right after this, so a missing word must end the test here.
        ASSERT_NE(entry, nullptr) << registered.word;
        // The count serves as both minimum and maximum, so the console takes exactly that many
        // arguments.
        EXPECT_EQ(entry->minimum, registered.count) << registered.word;
        EXPECT_EQ(entry->maximum, registered.count) << registered.word;
        if (registered.usage != nullptr) {
            EXPECT_EQ(entry->usage, registered.usage) << registered.word;
        }
    }

    EXPECT_FALSE(Console("create_guild Lions Pride")) << "two arguments are refused by the console";
    EXPECT_EQ(sent.Count(), 0u);
    JoinAs(0, 0xFFFFFFFF);
    Data().AddMember({"Cid", 2, 4, 1});
    ASSERT_TRUE(Console("create_guild Lions"));
    EXPECT_EQ(SentText(0, 0), "Lions");
    // Creating a guild blocks the wait, and the guarded grade change that follows would be lost.
    Release();
    ASSERT_TRUE(Console("guild_changegradenameNpower 260 Scribe 49"));  // 260 keeps its low 8 bits: 4
    // Offset 24 is the 16-byte header plus the 8 skipped bytes, where the grade starts. The name
    // follows at 9 after the header, and the rights at 8 + 1 + 33 + 2 = 44.
    EXPECT_EQ(sent.Packet(1).bytes[16 + 8], 4);
    EXPECT_EQ(SentText(1, 9), "Scribe");
    EXPECT_EQ(Network::GetU32(sent.Packet(1), 16 + 44), 49u);
    Release();
    // The word still counts as run although the operation refuses grade 0 with a chat line and
    // sends nothing.
    ASSERT_TRUE(Console("guild_givegrade x3 Cid"));  // no digits read as 0: the master's grade
    EXPECT_THAT(chat.lines, ElementsAre("7|길드장의 권한을 부여 할수 없습니다."));
    ASSERT_TRUE(Console("show_guildjoin"));
    // The word takes no arguments, so the join question is posted with fixed texts for the guild
    // and the inviter.
    const auto join = kernel.PostedOf<GM::RequestedGuildJoin>();
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ(join[0]->m_strGuild, "길드장");
    EXPECT_EQ(join[0]->m_strInviter, "길드초대자");
    ASSERT_TRUE(Console("show_guild"));
    EXPECT_TRUE(UI().IsGuildShown());

    // A word of one argument with another count is taken and runs nothing.
    CConsoleCommandMsg bare("kick_guild", {}, "kick_guild");
    // True means the word belongs to this handler, even though no member name was given and
    // nothing is kicked. A word of another feature returns false.
    EXPECT_TRUE(UI().OnMessage(&bare));
    CConsoleCommandMsg other("show_party", {}, "show_party");
    EXPECT_FALSE(UI().OnMessage(&other));
    // Still the create and the grade change: nothing run since then has sent a packet.
    EXPECT_EQ(sent.Count(), 2u);

    DestroyAll();
    for (const Registered& registered : kWords) {
        EXPECT_EQ(words.Find(registered.word), nullptr) << registered.word;
    }
    GH::CreateAll();
    for (const Registered& registered : kWords) {
        EXPECT_NE(words.Find(registered.word), nullptr) << registered.word;
    }
}

} // namespace
} // namespace GuildFixture
