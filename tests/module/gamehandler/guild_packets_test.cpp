// The guild packets: member list and guild information, the member batch, the answers and
// notices, the chat and presence lines, and malformed packets.

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "guild_fixture.h"
#include "module/gamehandler/message.h"
#include "module/system/util/util.h"
#include "share/packet/catalogue.h"

namespace GuildFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace GM = GH::Message::Guild;

// Feeds built packets to the whole handler chain through Offer and checks what each one leaves
// behind: the record and member list in Data(), chat lines, posted window messages, sent requests,
// money and the wait. Packets made with Org have 8 skipped bytes before their fields, while the
// others start right after the 16-byte header. Tests that check an answer's release first block
// the wait with CreateGuild. Recorded lines, messages and logs pile up within a test, so they are
// cleared between steps where a check must see only the latest packet.
constexpr std::uint32_t kRefreshAll = 0x70320002;
// Its place relative to kRefreshAll is part of the checks: a member grade notice posts it before
// the full refresh, a grade notice after it, and a logon between two of them.
constexpr std::uint32_t kGradeRefresh = 0x70320025;

class GuildPacketTest : public GuildTest {
protected:
    // A grade list whose grade i carries the index given (its own position unless changed).
    static PacketBuilder GradeList(std::uint8_t (&indices)[10])
    {
        // Each entry takes 39 bytes: a leading byte, the index, the u32 rights and a 33-byte name.
        // Rights of 0x100 + i make each entry recognisable, so grade 9 must read back as 0x109.
        PacketBuilder packet = Org(GUILDORGPACKETS::SN_GradeList);
        for (std::uint8_t i = 0; i < 10; ++i)
            packet.U8(0xA0).U8(indices[i]).U32(0x100u + i).Text("grade" + std::to_string(i), 33);
        return packet;
    }
    // A member batch: the unread u16, the count and the entries as {length, grade, name bytes}.
    static PacketBuilder Batch(std::uint8_t count, const std::vector<std::string>& entries)
    {
        PacketBuilder packet = Org(GUILDORGPACKETS::SN_MemberList);
        // The count is written as given and not taken from the entries, so a test can announce
        // more entries than it supplies.
        packet.U16(0x1234).U8(count);
        for (const std::string& entry : entries)
            packet.Bytes(entry.data(), entry.size());
        return packet;
    }
    static std::string Entry(const std::string& name, std::uint8_t grade)
    {
        // The length byte counts itself and the grade byte as well as the name, so "Ann" is sent
        // with length 5. A length below 2 is therefore impossible for a well-formed entry.
        return std::string{static_cast<char>(name.size() + 2), static_cast<char>(grade)} + name;
    }
};

TEST_F(GuildPacketTest, TheMemberListBeginsJoinedAndEmptyAndEndsWithTheLogonAndARefresh)
{
    // A leftover member makes the clearing by the begin packet visible.
    Data().AddMember({"Old", 0, 0, 0});
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_MemberListBegin)));
    EXPECT_TRUE(UI().IsJoined());
    EXPECT_EQ(Data().MemberCount(), 0u);

    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_MemberListEnd)));
    // The end of the list makes the client announce itself with Logon. That request does not block
    // the wait, as the last check of this test shows.
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), GUILDORGPACKETS::Logon);
    EXPECT_EQ(SentLength(0), 60u);
    EXPECT_EQ(Network::GetU16(sent.Packet(0), 32), 0u);
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll));
    EXPECT_FALSE(Waiting());
}

TEST_F(GuildPacketTest, TheGuildInformationReplacesTheRecordWithEmptyGrades)
{
    GuildRecord before;
    // Rights set beforehand prove that the information packet replaces the whole record, grades
    // included, instead of merging into it.
    before.stGrades[2].dwRights = 0x10;
    Data().SetRecord(before);
    // At counts from the packet start, so 16 is added for the header. The notice and name end at
    // payload offset 8 + 512 + 33 = 553, and the numbers begin at 556. Level and adventure take 4
    // bytes each and the marks 2 each, which puts the own grade at 556 + 12 = 568, the byte
    // overwritten with 10 further down.
    const PacketBuilder info = Org(GUILDORGPACKETS::SN_GuildInfo)
                                   .Text("<notice>", 512)
                                   .Text("Lions", 33)
                                   .At(16 + 556)
                                   .U32(7)
                                   .U32(99)
                                   .U16(12)
                                   .U16(3)
                                   .U8(4);
    EXPECT_TRUE(Offer(info));
    const GuildRecord record = Data().GetRecord();
    EXPECT_EQ(record.strNotice, "<notice>") << "kept as received";
    EXPECT_EQ(record.strName, "Lions");
    EXPECT_EQ(record.dwLevel, 7u);
    EXPECT_EQ(record.dwAdventure, 99u);
    EXPECT_EQ(record.wMark, 12);
    EXPECT_EQ(record.wMarkBackground, 3);
    EXPECT_EQ(record.wOwnGrade, 4);
    EXPECT_EQ(record.stGrades[2].dwRights, 0u);
    EXPECT_THAT(Posted(), IsEmpty());

    // An own grade the ten grades cannot hold changes nothing.
    EXPECT_TRUE(Offer(PacketBuilder(info).At(16 + 568).U8(10)));
    EXPECT_EQ(Data().GetRecord().wOwnGrade, 4);
}

TEST_F(GuildPacketTest, AGradeListWithAWrongIndexSaysSoOnceAndStoresThePosition)
{
    // Position 3 claims index 5, which position 5 also carries.
    std::uint8_t indices[10] = {0, 1, 2, 5, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(Offer(GradeList(indices)));
    EXPECT_THAT(chat.lines, ElementsAre("7|적절치 못한 등급을 받았습니다."));
    const GuildRecord record = Data().GetRecord();
    // The entry is kept under its position and its index corrected to 3. Grade 9 is checked too,
    // because the entries after the wrong one must still be stored.
    EXPECT_EQ(record.stGrades[3].byIndex, 3);
    EXPECT_EQ(record.stGrades[3].byFirst, 0xA0);
    EXPECT_EQ(record.stGrades[9].dwRights, 0x109u);
    EXPECT_STREQ(record.stGrades[9].szName, "grade9");
    EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(GuildPacketTest, AMemberBatchReadsWhatItCanAndReportsTheReadThatFailed)
{
    // The number in the failure line names the read that failed: 1 the leading u16, 2 the count, 3
    // an entry's length, 4 its name, 5 its grade. The cut name has length 7, promising 5 name
    // bytes, but only "Bo" follows, hence 4. A failed read ends the batch and keeps the entries
    // before it, so Cid is lost after a bad length; a grade of 10 only skips its own entry.
    struct Case {
        const char* what;
        PacketBuilder packet;
        std::vector<std::string> names;
        std::vector<std::string> lines;
    } cases[] = {
        {"two entries", Batch(2, {Entry("Ann", 3), Entry("Bob", 0)}), {"Ann", "Bob"}, {}},
        {"a count of 3 with two entries", Batch(3, {Entry("Ann", 3), Entry("Bob", 0)}), {"Ann", "Bob"},
         {"7|fail GuildUserInfo - 3"}},
        {"a cut name", Batch(2, {Entry("Ann", 3), std::string{7, 1} + "Bo"}), {"Ann"}, {"7|fail GuildUserInfo - 4"}},
        {"no grade byte", Batch(2, {Entry("Ann", 3), std::string{5}}), {"Ann"}, {"7|fail GuildUserInfo - 5"}},
        {"under 2 bytes", PacketBuilder(Org(GUILDORGPACKETS::SN_MemberList)).U8(1), {}, {"7|fail GuildUserInfo - 1"}},
        {"no count", PacketBuilder(Org(GUILDORGPACKETS::SN_MemberList)).U16(0), {}, {"7|fail GuildUserInfo - 2"}},
        {"a length below 2", Batch(2, {Entry("Ann", 3), std::string{1, 0}, Entry("Cid", 1)}), {"Ann"},
         {"7|fail GuildUserInfo - 4"}},
        {"a name past 31 bytes", Batch(2, {Entry("Ann", 3), Entry(std::string(32, 'x'), 1)}), {"Ann"},
         {"7|fail GuildUserInfo - 4"}},
        {"31 bytes", Batch(1, {Entry(std::string(31, 'x'), 1)}), {std::string(31, 'x')}, {}},
        {"a grade of 10 is skipped", Batch(3, {Entry("Ann", 3), Entry("Bob", 10), Entry("Cid", 9)}), {"Ann", "Cid"}, {}},
        {"a listed name once", Batch(2, {Entry("Ann", 3), Entry("Ann", 4)}), {"Ann"}, {}},
    };
    for (Case& c : cases) {
        Data().ClearMembers();
        chat.lines.clear();
        // Even a batch that breaks off counts as taken.
        EXPECT_TRUE(Offer(c.packet)) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(chat.lines, c.lines) << c.what;
    }
    // The last case sent Ann with grade 3 and then 4, and the first entry stays. A batch entry
    // carries just grade and name, so class and connected remain 0 until another packet supplies
    // them.
    const Member ann = Data().GetMember(0);
    EXPECT_EQ(ann.byClass, 0);
    EXPECT_EQ(ann.byGrade, 3);
    EXPECT_EQ(ann.byConnected, 0);
    EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(GuildPacketTest, TheCreationAnswerReleasesFirstAndSpendsTheFeeOnSuccess)
{
    UI().CreateGuild("Lions");
    ASSERT_TRUE(Waiting());
    // The fee comes first and the result last; result 0 is success and takes 400 of the 1000 DIL.
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SA_Create).U32(400).U32(0).U8(0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Money(), 600u);
    EXPECT_EQ(inventory.refreshes, 1);
    EXPECT_THAT(chat.lines, ElementsAre("7|0:130:1", "7|길드 개설 비용이 소모 되었습니다. (400 DIL)"));
    const auto results = kernel.PostedOf<GM::CreateResult>();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->m_dwSuccess, 1u);
    EXPECT_EQ(results[0]->m_strText, "0:130:1");

    // A fee the money does not cover still shows its line.
    chat.lines.clear();
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SA_Create).U32(5000).U32(0).U8(0)));
    // The fee is taken whole or not at all: 5000 against 600 leaves the money untouched.
    EXPECT_EQ(Money(), 600u);
    EXPECT_THAT(chat.lines, ElementsAre("7|0:130:1", "7|길드 개설 비용이 소모 되었습니다. (5000 DIL)"));
}

TEST_F(GuildPacketTest, CreationFailuresShowTheirTextAndPostAFailedResult)
{
    // The text code is the result plus one, so 1 shows 2 and 8 shows 9. Result 200 falls back to
    // the same text as 9.
    const std::pair<std::uint8_t, const char*> cases[] = {{1, "7|0:130:2"}, {8, "7|0:130:9"}, {9, "7|0:130:10"}, {200, "7|0:130:10"}};
    for (const auto& [result, line] : cases) {
        chat.lines.clear();
        ClearPosted();
        EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SA_Create).U32(400).U32(0).U8(result)));
        EXPECT_THAT(chat.lines, ElementsAre(line)) << int(result);
        const auto results = kernel.PostedOf<GM::CreateResult>();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->m_dwSuccess, 0u);
    }
    // Each failed answer carried a fee of 400, and none of them may spend it.
    EXPECT_EQ(Money(), 1000u);
    EXPECT_EQ(inventory.refreshes, 0);
}

TEST_F(GuildPacketTest, AnswersShowTheirLines)
{
    // An empty line list means the answer is taken silently, as with result codes that have no
    // text. Disband results are signed, so -10 and -1 are sent as I32. In the kick answer the name
    // ends at payload offset 33 and the result follows at 36.
    struct Case {
        PacketBuilder packet;
        std::vector<std::string> lines;
    } cases[] = {
        {Org(GUILDORGPACKETS::SA_Disband).I32(-10), {"7|0:130:17"}},
        {Org(GUILDORGPACKETS::SA_Disband).I32(-1), {"7|0:130:18"}},
        {Org(GUILDORGPACKETS::SA_Disband).I32(2), {"7|길드 해체 조건에 맞지 않습니다."}},
        {Org(GUILDORGPACKETS::SA_ChangeNotice).U8(3), {"7|0:130:14"}},
        {Org(GUILDORGPACKETS::SA_ChangeNotice).U8(4), {}},
        {Org(GUILDORGPACKETS::SA_ChangeMark).U32(10).U32(0).U8(1), {"7|마크 변경 비용이 부족합니다."}},
        {Org(GUILDORGPACKETS::SA_ChangeMark).U32(10).U32(0).U8(4), {"7|0:130:14"}},
        {Org(GUILDORGPACKETS::SA_GradeName).U32(0), {"7|길드 등급 명칭 변경에 성공 했습니다."}},
        {Org(GUILDORGPACKETS::SA_GradeName).U32(5), {}},
        {Org(GUILDORGPACKETS::SA_GradeRights).U32(4), {"7|서버 오류"}},
        {Org(GUILDORGPACKETS::SA_GradeNameRights).U32(4), {"7|길드원이 길드장의 이름을 바꿀수는 없습니다."}},
        {Org(GUILDORGPACKETS::SA_GradeNameRights).U32(5), {"7|서버 오류"}},
        {Org(GUILDORGPACKETS::SA_GiveGrade).U32(4), {"7|길드장에게는 계급을 부여 할수 없습니다."}},
        {Org(GUILDORGPACKETS::SA_Delegate).U32(2), {"7|길드원이 아닙니다."}},
        {Org(GUILDORGPACKETS::SA_Delegate).U32(6), {}},
        {Org(GUILDORGPACKETS::SA_Leave).U32(2), {"7|길드장은 탈퇴 할 수 없습니다."}},
        {Org(GUILDORGPACKETS::SA_Kick).Text("Ann", 25).At(16 + 36).U32(5), {"7|0:130:31"}},
        {PacketBuilder(GUILDPACKETS::SA_Invite).U8(4), {"7|0:130:26"}},
        {PacketBuilder(GUILDPACKETS::SA_Invite).U8(5), {"7|길드 인원이 초과 되어 더이상 가입 할 수 없습니다."}},
        {PacketBuilder(GUILDPACKETS::SA_Invite).U8(7), {}},
        {PacketBuilder(GUILDPACKETS::SA_CloseNameInput), {}},
    };
    for (Case& c : cases) {
        UI().CreateGuild("x");  // blocks the wait, which every answer releases first
        ASSERT_TRUE(Waiting());
        // Cleared after the request, so that only lines written by the answer are compared.
        chat.lines.clear();
        EXPECT_TRUE(Offer(c.packet)) << std::hex << c.packet.GetOpcode();
        EXPECT_FALSE(Waiting()) << std::hex << c.packet.GetOpcode();
        EXPECT_EQ(chat.lines, c.lines) << std::hex << c.packet.GetOpcode();
    }
    // The refused mark changes above carried a cost of 10, which must not be charged.
    EXPECT_EQ(Money(), 1000u);
}

TEST_F(GuildPacketTest, LosingTheGuildClearsItAndSuccessfulMarksAndNoticesChangeTheRecord)
{
    JoinAs(3, 0);
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SA_Leave).U32(0)));
    EXPECT_FALSE(UI().IsJoined());
    EXPECT_EQ(Data().MemberCount(), 0u);
    EXPECT_EQ(Data().GetRecord().stGrades[0].dwRights, 0xFFFFFFFFu) << "the grades stay";
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll));

    ClearPosted();
    chat.lines.clear();
    // The player has already left at this point: notice and mark are written to the record whether
    // or not the guild is joined.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Notice).Text("new notice", 512)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Mark).U16(8).U16(9)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SA_ChangeMark).U32(300).U32(0).U8(0)));
    const GuildRecord record = Data().GetRecord();
    EXPECT_EQ(record.strNotice, "new notice");
    EXPECT_EQ(record.wMark, 8);
    EXPECT_EQ(record.wMarkBackground, 9);
    // Only the mark change costs money: 1000 - 300 = 700.
    EXPECT_EQ(Money(), 700u);
    EXPECT_THAT(chat.lines, ElementsAre("7|0:130:69", "7|0:130:70", "7|0:130:15", "7|마크 변경 비용이 소모 되었습니다. (300 DIL)"));
    // One refresh for each of the three packets.
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll, kRefreshAll, kRefreshAll));

    chat.lines.clear();
    JoinAs(3, 0);
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SN_NotInGuild).U8(2)));
    EXPECT_FALSE(UI().IsJoined());
    EXPECT_THAT(chat.lines, ElementsAre("7|0:130:61"));
    // The reason goes to the guild window as well as to the chat, with the same text in both.
    EXPECT_EQ(kernel.PostedOf<GM::ResultNotifyMsg>().back()->m_strText, "0:130:61");
}

TEST_F(GuildPacketTest, ExpellingThePlayerClearsRecordAndMembersAndExpellingAnotherRemovesOnlyThem)
{
    JoinAs(3, 0);
    Data().AddMember({"Cid", 1, 4, 1});
    // Kind 2 is the expulsion. Whether it removes one member or the whole guild depends on the
    // name matching the player's own character.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("Cid", 25).U8(2)));
    EXPECT_THAT(Names(), ElementsAre("Boss", "Hero"));
    EXPECT_TRUE(UI().IsJoined());

    // JoinAs sets no guild name, so one is stored here to make the clearing of the record visible.
    GuildRecord named = Data().GetRecord();
    named.strName = "Lions";
    Data().SetRecord(named);
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("Hero", 25).U8(2)));
    EXPECT_FALSE(UI().IsJoined());
    EXPECT_EQ(Data().MemberCount(), 0u);
    EXPECT_EQ(Data().GetRecord().strName, "");
    EXPECT_THAT(chat.lines, ElementsAre("7|Cid 님이 제명 되었습니다.", "7|Hero 님이 제명 되었습니다."));
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll, kRefreshAll));

    // Without the character nothing happens, not even the redraw.
    ClearPosted();
    // Without a character the name cannot be compared with the player's own, so Cid stays listed.
    player.pc = nullptr;
    Data().AddMember({"Cid", 1, 4, 1});
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("Cid", 25).U8(2)));
    EXPECT_EQ(Data().MemberCount(), 1u);
    EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(GuildPacketTest, MembershipNoticesJoinLeaveAndNameANewMasterWithTheNameEscaped)
{
    // Kind 0 is a join, 3 a new master and 1 a departure; 9 has no meaning here and writes no
    // line.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("<Ann>", 25).U8(0)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("Bob", 25).U8(3)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("<Ann>", 25).U8(1)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Membership).Text("Bob", 25).U8(9)));
    EXPECT_THAT(chat.lines, ElementsAre("7|[:GT:]Ann[:LT:] 님이 가입 하셨습니다.", "7|Bob 님이 새로운 길드장이 되었습니다.",
                                        "7|[:GT:]Ann[:LT:]0:130:64"));
    // A join notice writes its line but does not list the member.
    EXPECT_EQ(Data().MemberCount(), 0u);
    // One message per packet, so the unknown kind 9 still causes a redraw.
    EXPECT_EQ(Posted().size(), 4u);
}

TEST_F(GuildPacketTest, AMemberGradeNamingThePlayerChangesTheOwnGrade)
{
    JoinAs(3, 0);
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_MemberGrade).U8(2).Text("Hero", 25)));
    EXPECT_EQ(Data().FindMember("Hero")->byGrade, 2);
    // The own grade is kept twice, in Hero's list entry and in the record, and the notice must
    // change both. A notice about Boss leaves the record's copy at 2.
    EXPECT_EQ(Data().GetRecord().wOwnGrade, 2);
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_MemberGrade).U8(4).Text("Boss", 25)));
    EXPECT_EQ(Data().FindMember("Boss")->byGrade, 4);
    EXPECT_EQ(Data().GetRecord().wOwnGrade, 2);
    EXPECT_THAT(Posted(), ElementsAre(kGradeRefresh, kRefreshAll, kGradeRefresh, kRefreshAll));

    // A grade of 10 is taken and changes nothing; without the character, "pc 오류".
    chat.lines.clear();
    ClearPosted();
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_MemberGrade).U8(10).Text("Boss", 25)));
    EXPECT_EQ(Data().FindMember("Boss")->byGrade, 4);
    player.pc = nullptr;
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_MemberGrade).U8(1).Text("Boss", 25)));
    // The list is updated even without the character. Only the comparison with the own name fails,
    // which gives the error line and suppresses the refresh messages.
    EXPECT_EQ(Data().FindMember("Boss")->byGrade, 1);
    EXPECT_THAT(chat.lines, ElementsAre("7|pc 오류"));
    EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(GuildPacketTest, AGradeNoticeSetsRightsAndNameAndIgnoresAGradePastNine)
{
    // The grade byte sits at payload offset 8, the rights at 12 and the name directly behind them
    // at 16.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Grade).U8(6).At(16 + 12).U32(0x30).Text("Scribe", 33)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Grade).U8(10).At(16 + 12).U32(0x30).Text("Bad", 33)));
    const GuildRecord record = Data().GetRecord();
    EXPECT_EQ(record.stGrades[6].dwRights, 0x30u);
    EXPECT_STREQ(record.stGrades[6].szName, "Scribe");
    // One line and one pair of messages for two packets: the notice for grade 10 is taken without
    // any effect.
    EXPECT_THAT(chat.lines, ElementsAre("7|길드 권한 및 명칭 설정이 변경 되었습니다."));
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll, kGradeRefresh));
}

TEST_F(GuildPacketTest, OfficerChatIsDroppedWithoutTheRightAndChatLinesAreEscaped)
{
    // JoinAs gives these rights to grade 3 and puts Hero's list entry in that grade, without
    // touching the record's own grade. Rights 0x01 lack the bit that officer chat needs; 0x80 has
    // it.
    JoinAs(3, 0x01);
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::OfficerChatLine).Text("Boss", 25).Text("secret", 255)));
    EXPECT_THAT(chat.lines, IsEmpty());

    // Calling JoinAs again changes just the rights, since both names are already listed and keep
    // their first entry.
    JoinAs(3, 0x80);
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::OfficerChatLine).Text("Boss", 25).Text("secret", 255)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::ChatLine).Text("<Ann>", 25).Text("a<b", 255)));
    // The name at payload offset 8 is left empty on purpose: the sender shown comes from offset
    // 321.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::WhisperLine).Text("", 25).Text("psst", 255).At(16 + 321).Text("Bob", 25)));
    EXPECT_THAT(chat.lines, ElementsAre("4|Boss : secret", "2|[:GT:]Ann[:LT:] : a[:GT:]b", "3|From Bob : psst"));
}

TEST_F(GuildPacketTest, PresenceNoticesUpdateTheMemberAndAskForItsInformation)
{
    JoinAs(3, 0);
    // Class is read at payload offset 10, grade at 14 and the name from 18. JoinAs gave Boss class
    // 1 and grade 0, so both values visibly change.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::Logon).At(16 + 10).U8(4).At(16 + 14).U8(5).At(16 + 18).Text("Boss", 25)));
    const Member boss = *Data().FindMember("Boss");
    EXPECT_EQ(boss.byClass, 4);
    EXPECT_EQ(boss.byGrade, 5);
    EXPECT_EQ(boss.byConnected, 1);
    ASSERT_EQ(sent.Count(), 1u);
    // The member's details are requested by name, and the reply comes back under the same opcode,
    // as offered further down.
    EXPECT_EQ(SentOpcode(0), GUILDORGPACKETS::MemberInfo);
    EXPECT_EQ(SentLength(0), 84u);
    EXPECT_EQ(SentText(0, 8), "Boss");
    EXPECT_THAT(chat.lines, ElementsAre("7|Boss 님이 접속 하셨습니다."));
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll, kGradeRefresh, kRefreshAll));

    chat.lines.clear();
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Logoff).Text("Boss", 25)));
    EXPECT_EQ(Data().FindMember("Boss")->byConnected, 0);
    // An unlisted name still gets its logoff line; the failed update then adds the system line
    // with the name in brackets.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::SN_Logoff).Text("Zed", 25)));
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::MemberInfo).At(16 + 33).Text("Boss", 25).At(16 + 60).U8(6).At(16 + 64).U8(7)));
    EXPECT_EQ(Data().FindMember("Boss")->byGrade, 7);
    // Grade 12 lies outside the ten grades, so the 7 set by the member information must survive.
    EXPECT_TRUE(Offer(Org(GUILDORGPACKETS::LevelUp).At(16 + 10).U8(6).At(16 + 14).U8(12).At(16 + 18).Text("Boss", 25)));
    EXPECT_EQ(Data().FindMember("Boss")->byGrade, 7) << "a grade past 9 changes nothing";
    EXPECT_THAT(chat.lines, ElementsAre("7|Boss0:130:33", "7|Zed0:130:33", "7|0:130:32 (Zed)"));
}

TEST_F(GuildPacketTest, AnInvitationIsRefusedAtOnceInGuildModeOneElseAsked)
{
    const PacketBuilder invited = PacketBuilder(GUILDPACKETS::SN_Invited).Text("Lions", 33).Text("Ann", 25);
    options.record.guild_mode = 1;
    EXPECT_TRUE(Offer(invited));
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), GUILDPACKETS::CQ_InviteReply);
    // The answer byte follows the guild name (33 bytes) and the inviter (25), at 33 + 25 = 58; 0
    // refuses.
    EXPECT_EQ(sent.Packet(0).bytes[16 + 58], 0);
    EXPECT_THAT(Posted(), IsEmpty());

    options.record.guild_mode = 0;
    EXPECT_TRUE(Offer(invited));
    // Still the one refusal from before: with the mode off, nothing is sent and the window is
    // asked instead.
    EXPECT_EQ(sent.Count(), 1u);
    const auto asked = kernel.PostedOf<GM::RequestedGuildJoin>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->m_strGuild, "Lions");
    EXPECT_EQ(asked[0]->m_strInviter, "Ann");
}

TEST_F(GuildPacketTest, TheInvitedPlayersAnswerAlwaysPostsTheResult)
{
    const std::pair<std::uint8_t, std::vector<std::string>> cases[] = {{0, {"7|0:130:19"}}, {1, {"7|0:130:20"}}, {2, {}}};
    for (const auto& [answer, lines] : cases) {
        chat.lines.clear();
        ClearPosted();
        EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SN_InviteReply).Text("Lions", 33).Text("Ann", 25).U8(answer)));
        EXPECT_EQ(chat.lines, lines);
        // The message is posted whatever the answer, even for 2, which writes no chat line, and
        // its text does not depend on the answer.
        const auto results = kernel.PostedOf<GM::ResultMsg>();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]->m_strText, "test 중");
    }
}

TEST_F(GuildPacketTest, TheServerOpensTheDialogsAndReportsAnOutage)
{
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SN_OpenNameInput)));
    EXPECT_EQ(State(), GH::IGameState::kGuild);
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SN_OpenMarkSelect)));
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SN_OpenDisband)));
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SA_CloseMarkSelect)));
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SA_CloseDisband)));
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SA_InviteReply)));
    // Only the three packets that open a dialog post a message, one each and in this order. The
    // two closing answers and the invitation reply are taken without posting.
    EXPECT_THAT(Posted(), ElementsAre(0x70320003u, 0x70320016u, 0x70320021u));

    JoinAs(3, 0);
    ClearPosted();
    EXPECT_TRUE(Offer(PacketBuilder(GUILDPACKETS::SN_ServiceError)));
    // An outage ends the membership locally, just as leaving does.
    EXPECT_FALSE(UI().IsJoined());
    EXPECT_EQ(Data().MemberCount(), 0u);
    EXPECT_THAT(chat.lines, ElementsAre("7|길드 서버 이상으로 길드 관련 처리를 할 수 없습니다."));
    EXPECT_THAT(Posted(), ElementsAre(kRefreshAll));
}

TEST_F(GuildPacketTest, APacketShorterThanItsNumbersIsDroppedAsMalformedAndOthersAreNotTaken)
{
    JoinAs(3, 0);
    UI().CreateGuild("x");
    // Length counts the header and cuts the packet just before a field it needs. The creation
    // answer stops at 16 + 8 = 24, where its result byte would be; the membership notice stops at
    // 16 + 8 + 25 = 49, right before its kind. The last packet is shorter than the header itself.
    const PacketBuilder cut[] = {
        PacketBuilder(GUILDPACKETS::SA_Create).U32(400).U32(0).Length(24),
        Org(GUILDORGPACKETS::SN_GuildInfo).Text("n", 512).Length(500),
        Org(GUILDORGPACKETS::SA_Kick).Text("Boss", 25).Length(50),
        Org(GUILDORGPACKETS::SN_Membership).Text("Boss", 25).Length(49),
        Org(GUILDORGPACKETS::SN_MemberListBegin).Length(8),
    };
    for (const PacketBuilder& packet : cut) {
        kernel.logs.clear();
        EXPECT_TRUE(Offer(packet)) << std::hex << packet.GetOpcode();
        const std::string report = Util::Format("Malformed packet %08X (%u bytes)", packet.GetOpcode(), packet.GetLength());
        // Exactly one log line per packet, giving its opcode and its length.
        EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, report}}));
    }
    EXPECT_FALSE(Waiting()) << "a malformed answer still releases the wait";
    // The begin packet would have emptied this list, so a cut packet must be rejected before it
    // changes anything.
    EXPECT_THAT(Names(), ElementsAre("Boss", "Hero"));
    EXPECT_THAT(chat.lines, IsEmpty());
    // The fee of 400 was readable in the cut creation answer, yet nothing is spent without the
    // result.
    EXPECT_EQ(Money(), 1000u);

    // Returning false leaves a packet untaken; this holds for a guild opcode the client does not
    // handle on receipt as well as for an unrelated one.
    EXPECT_FALSE(Offer(PacketBuilder(GUILDPACKETS::CN_Enter)));
    EXPECT_FALSE(Offer(PacketBuilder(0x11030009)));
}

// An answer too short for its numbers still ends the wait, before anything else: the guild
// requests go out again. A cut-short notice holds no wait and leaves it as it is.
TEST_F(GuildPacketTest, EveryAnswerReleasesTheWaitFirstEvenWhenCutShort)
{
    // Each answer lacks its result. The closing answer has no numbers to leave out, so it is cut
    // to 8 bytes, below the header size.
    const PacketBuilder answers[] = {
        PacketBuilder(GUILDPACKETS::SA_Create).U32(400).U32(0),
        PacketBuilder(GUILDPACKETS::SA_CloseNameInput).Length(8),
        PacketBuilder(GUILDPACKETS::SA_Invite),
        Org(GUILDORGPACKETS::SA_Disband),
        Org(GUILDORGPACKETS::SA_ChangeNotice),
        Org(GUILDORGPACKETS::SA_ChangeMark).U32(10).U32(0),
        Org(GUILDORGPACKETS::SA_GradeName),
        Org(GUILDORGPACKETS::SA_GradeRights),
        Org(GUILDORGPACKETS::SA_GradeNameRights),
        Org(GUILDORGPACKETS::SA_GiveGrade),
        Org(GUILDORGPACKETS::SA_Delegate),
        Org(GUILDORGPACKETS::SA_Leave),
        Org(GUILDORGPACKETS::SA_Kick).Text("Boss", 25),
    };
    for (const PacketBuilder& packet : answers) {
        UI().CreateGuild("x");
        ASSERT_TRUE(Waiting());
        kernel.logs.clear();
        EXPECT_TRUE(Offer(packet)) << std::hex << packet.GetOpcode();
        EXPECT_FALSE(Waiting()) << std::hex << packet.GetOpcode();
        EXPECT_EQ(kernel.logs.size(), 1u) << "reported as malformed: " << std::hex << packet.GetOpcode();
        // The next guarded request goes out.
        const std::size_t sentBefore = sent.Count();
        // A guarded request is sent only while the wait is free, so the rising count proves the
        // release from the outside.
        UI().CreateGuild("y");
        EXPECT_EQ(sent.Count(), sentBefore + 1) << std::hex << packet.GetOpcode();
        // The second request blocked the wait again; it is freed so that the next round starts
        // with a request that really goes out.
        Release();
    }
    EXPECT_THAT(chat.lines, IsEmpty());
    EXPECT_EQ(Money(), 1000u);

    UI().CreateGuild("x");
    // The whisper and officer chat answers belong here despite their SA_ names: they do not
    // release the wait. It is blocked once before the loop, so each packet in turn must leave it
    // standing.
    const PacketBuilder notices[] = {Org(GUILDORGPACKETS::SN_Membership).Text("Boss", 25), PacketBuilder(GUILDPACKETS::SN_NotInGuild),
                                     Org(GUILDORGPACKETS::SA_Whisper), Org(GUILDORGPACKETS::SA_OfficerChat)};
    for (const PacketBuilder& packet : notices) {
        EXPECT_TRUE(Offer(packet)) << std::hex << packet.GetOpcode();
        EXPECT_TRUE(Waiting()) << std::hex << packet.GetOpcode();
    }
}

} // namespace
} // namespace GuildFixture
