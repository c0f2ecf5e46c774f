// The party data, its notices, its requests and its console words.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "module/gamehandler/message.h"
#include "module/gamehandler/operation/player.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "party_fixture.h"

namespace PartyFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Drives the party through its whole life by handing it built server packets and reading back what
// changed. A packet passes through Offer to the net handler, which updates the data behind
// Party(), posts window messages and writes chat lines; the requests of PartyUI() and the console
// words come back as raw bytes in sent. Lead() puts the user into a party as its leader, with id
// 1, the name Band and a first member, Hero. The role decides which requests go out, so a test
// sets it before it asks for anything. Posted messages and chat lines pile up until they are
// cleared.
constexpr std::uint32_t kPartyRefresh = 0x70010004;
constexpr std::uint32_t kPartyShowStatus = 0x70010002;
constexpr std::uint32_t kPartyHideStatus = 0x70010003;
constexpr std::uint32_t kPartyShow = 0x70010000;

// The role comes from comparing the two ids: equal ids make the user the leader, different ones a
// plain member. Each Skip(3) follows a single byte, so that the next field starts at a multiple of
// four.
PacketBuilder Join(std::uint8_t free, std::uint32_t leader, std::uint32_t own)
{
    return std::move(PacketBuilder(PARTYSETUPPACKETS::SN_Join).U8(free).Skip(3).U32(leader).U32(own).U8(2).Skip(3).Text("Crew"));
}

// Gives the members in walking order, with a star after each one whose same-map flag is set, so
// one comparison checks order, names and flags together.
std::vector<std::string> MemberNames()
{
    std::vector<std::string> names;
    auto* walk = GH::IParty::IReference::ms_pInstance->CreateIterator();
    // Count() is the party's present size and not what is left of the walk, so it serves as the
    // bound only because no member is added here. Next() also runs after the last member, and its
    // result is not read.
    for (std::uint32_t i = 0; i < walk->Count(); ++i, walk->Next())
        names.push_back(walk->Current()->strName + (walk->Current()->bySameMap != 0 ? "*" : ""));
    // The walk was handed out by the party and has to go back to it.
    GH::IParty::IReference::ms_pInstance->ReleaseIterator(walk);
    return names;
}

TEST_F(PartyTest, FoundingMakesTheUserLeaderWithOneFilledPlace)
{
    // A first byte other than 0 means failure. The packet still counts as taken, so Offer returns
    // true although state 0 stays.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYSETUPPACKETS::SA_Create).U8(3).Skip(3).U32(1)));
    EXPECT_EQ(Party().GetState(), 0u) << "a failed founding changes nothing";
    EXPECT_THAT(Posted(), IsEmpty());

    // On success the one id in the packet becomes both the user's own id and the leader's.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYSETUPPACKETS::SA_Create).U8(0).Skip(3).U32(1).U8(2).Skip(3).Text("Band")));
    EXPECT_EQ(Party().GetState(), 1u);
    EXPECT_EQ(Party().GetMyID(), 1u);
    EXPECT_EQ(Party().GetLeaderID(), 1u);
    // Of six places the founder takes one: 6 - 1 = 5 are free, and the filled count below is 6 - 5
    // = 1.
    EXPECT_EQ(Party().GetFreeCount(), 5u);
    EXPECT_EQ(PartyUI().GetFilledCount(), 1u);
    EXPECT_EQ(Party().GetPartyName(), "Band");
    EXPECT_EQ(Party().GetItemWay(), 2);
    EXPECT_THAT(Posted(), ElementsAre(kPartyRefresh, kPartyShowStatus));

    // Founding again inside the party changes nothing but still shows the state window.
    ClearPosted();
    // Id 9 and another name make it visible if the second founding were to overwrite the first.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYSETUPPACKETS::SA_Create).U8(0).Skip(3).U32(9).U8(0).Skip(3).Text("Other")));
    EXPECT_EQ(Party().GetLeaderID(), 1u);
    EXPECT_EQ(Party().GetPartyName(), "Band");
    EXPECT_THAT(Posted(), ElementsAre(kPartyShowStatus));
}

TEST_F(PartyTest, JoiningGivesTheRoleByTheLeaderId)
{
    // Leader 9 is not the user's own id 1, so the state becomes 2, the plain member.
    EXPECT_TRUE(Offer(Join(4, 9, 1)));
    EXPECT_EQ(Party().GetState(), 2u);
    EXPECT_EQ(Party().GetFreeCount(), 4u);
    EXPECT_EQ(Party().GetPartyName(), "Crew");
    EXPECT_TRUE(PartyUI().IsShown());
    EXPECT_THAT(Posted(), ElementsAre(kPartyRefresh, kPartyShow, kPartyShowStatus));

    ClearPosted();
    // Had this been taken, the equal ids would give state 1 and the free count would drop to 3.
    // The refresh is missing from the messages as well, because no data changed.
    EXPECT_TRUE(Offer(Join(3, 1, 1)));
    EXPECT_EQ(Party().GetState(), 2u) << "joining inside a party changes nothing";
    EXPECT_EQ(Party().GetFreeCount(), 4u);
    EXPECT_THAT(Posted(), ElementsAre(kPartyShow, kPartyShowStatus));
}

TEST_F(PartyTest, JoiningOwnPartyMakesTheUserLeader)
{
    EXPECT_TRUE(Offer(Join(5, 1, 1)));
    EXPECT_EQ(Party().GetState(), 1u);
}

TEST_F(PartyTest, MembersLowerTheFreeCountAndFollowTheOwnMap)
{
    Lead();
    EXPECT_EQ(Party().GetFreeCount(), 5u);
    // The arguments are the member's id, map and name. Map 8 is not the map of the user's own
    // record, map 7 is, so Cy gets the star and Bo does not.
    EXPECT_TRUE(Offer(MemberNotice(2, 8, "Bo")));
    EXPECT_TRUE(Offer(MemberNotice(3, 7, "Cy")));
    EXPECT_EQ(Party().GetFreeCount(), 3u) << "three members: F is 6 - 3";
    EXPECT_THAT(MemberNames(), ElementsAre("Hero*", "Bo", "Cy*"));
    // The digit before the bar is the line's channel. A text without a given wording reads as its
    // key, so 0:70:11 is text 11 of group 70, written right after the name.
    EXPECT_THAT(chat.lines, ElementsAre("1|Bo0:70:11", "1|Cy0:70:11")) << "the user's own record adds no line";

    // Four members would allow 6 - 4 = 2 free places, but the smaller count set here has to stay.
    Party().SetFreeCount(1);
    // Map 99 has no name, so the new member gets the fallback text. A later map change, as for
    // Hero below, uses a different one.
    EXPECT_TRUE(Offer(MemberNotice(4, 99, "Di")));
    EXPECT_EQ(Party().GetFreeCount(), 1u) << "adding never raises F";
    EXPECT_EQ(Party().FindMember("Di")->strMapName, "Invalid Map");

    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberMap).U32(2).U16(7)));
    EXPECT_THAT(MemberNames(), ElementsAre("Hero*", "Bo*", "Cy*", "Di"));
    // When the user's own map changes, every member is compared anew: Bo and Cy stay on map 7 and
    // lose their stars, while Hero still matches itself.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberMap).U32(1).U16(98)));
    EXPECT_EQ(Party().FindMember("Hero")->strMapName, "Invalid Name");
    EXPECT_THAT(MemberNames(), ElementsAre("Hero*", "Bo", "Cy", "Di"));

    // Without the user's own record no member is on the same map.
    Party().RemoveMember(1);
    // Bo moves to the map Cy is on, yet neither gets a star, since the flag compares with the
    // user's own record and not between other members.
    Party().SetMemberMap(2, 7);
    EXPECT_THAT(MemberNames(), ElementsAre("Bo", "Cy", "Di"));
}

TEST_F(PartyTest, MemberNoticesOutsideAPartyOrTooShortChangeNothing)
{
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    EXPECT_THAT(MemberNames(), IsEmpty());
    Lead();
    // The stated length is too small for the notice's fields. It is taken but adds neither a
    // member nor a line.
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo").Length(65)));
    EXPECT_THAT(MemberNames(), ElementsAre("Hero*"));
    EXPECT_THAT(chat.lines, IsEmpty());
}

TEST_F(PartyTest, AnIteratorKeepsTheEndOfItsCreation)
{
    Lead();
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    // The walk fixes its end here, at two members, while Count() follows the party. After Cy
    // joins, the count is 3 but the walk still stops at Bo.
    auto* walk = Party().CreateIterator();
    EXPECT_TRUE(Offer(MemberNotice(3, 7, "Cy")));
    EXPECT_EQ(walk->Count(), 3u);
    EXPECT_EQ(walk->Current()->strName, "Hero");
    EXPECT_TRUE(walk->HasNext());
    walk->Next();
    EXPECT_EQ(walk->Current()->strName, "Bo");
    EXPECT_FALSE(walk->HasNext()) << "Cy came after the walk began";
    Party().ReleaseIterator(walk);
    // Releasing a null walk has to be harmless.
    Party().ReleaseIterator(nullptr);
}

TEST_F(PartyTest, NoticesShowTheirLines)
{
    // Each row is a packet and the line it must show; a null line means the packet is taken in
    // silence. Failure codes 1 and 4 give texts 5 and 8, and code 5 has none. An answer carries
    // its name's length: 2 cuts Bob to Bo, and 40 is held to 24 characters. Angle brackets in a
    // name are replaced by marks before the name reaches the chat. Item way 2 joins the texts 15,
    // 18 and 20, and way 4 has no line.
    struct Case {
        PacketBuilder packet;
        const char* line;
    } cases[] = {
        {PacketBuilder(PARTYSETUPPACKETS::SN_Fail).U8(1), "6|0:70:5"},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Fail).U8(4), "6|0:70:8"},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Fail).U8(5), nullptr},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Answer).U8(0).U8(3).Skip(2).Text("Bob", 3), "6|Bob0:70:9"},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Answer).U8(1).U8(2).Skip(2).Text("Bob", 3), "6|Bo0:70:10"},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Answer).U8(2).U8(3).Skip(2).Text("Bob", 3), nullptr},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Answer).U8(0).U8(40).Skip(2).Text(std::string(40, 'n'), 40),
         "6|nnnnnnnnnnnnnnnnnnnnnnnn0:70:9"},
        {PacketBuilder(PARTYSETUPPACKETS::SN_Answer).U8(0).U8(3).Skip(2).Text("<b>", 3), "6|[:GT:]b[:LT:]0:70:9"},
        {PacketBuilder(PARTYSETUPPACKETS::CN_GETITEMWAY).U8(2), "1|0:70:150:70:180:70:20"},
        {PacketBuilder(PARTYSETUPPACKETS::CN_GETITEMWAY).U8(4), nullptr},
    };
    for (Case& c : cases) {
        // Lines from the row before would otherwise count against this one.
        chat.lines.clear();
        EXPECT_TRUE(Offer(c.packet));
        if (c.line == nullptr)
            EXPECT_THAT(chat.lines, IsEmpty());
        else
            EXPECT_THAT(chat.lines, ElementsAre(c.line));
    }
}

TEST_F(PartyTest, RenameUsesItsTextAsAFormatOnlyWhenItHoldsOneName)
{
    Lead();
    // The key packs group and number into one value, 70 in the upper 16 bits and 4 in the lower,
    // which is the text shown elsewhere as 0:70:4.
    wording.given[{0, (70u << 16) | 4u}] = "Now called %s";
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_Rename).Text("Wolves")));
    EXPECT_EQ(Party().GetPartyName(), "Wolves");
    // With a second conversion in it the text must not be used as a format, since only the name is
    // there to fill it. It is shown as it stands, followed by a space and the name.
    wording.given[{0, (70u << 16) | 4u}] = "Renamed %d%s";
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_Rename).Text("Owls")));
    EXPECT_THAT(chat.lines, ElementsAre("1|Now called Wolves", "1|Renamed %d%s Owls"));
}

TEST_F(PartyTest, LeavingAndBeingOutResetTheParty)
{
    Lead();
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    chat.lines.clear();
    // Another member's id removes just that member; the user's own id, further down, ends the
    // whole party.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_Out).U32(2)));
    EXPECT_THAT(chat.lines, ElementsAre("1|Bo0:70:2"));
    EXPECT_THAT(MemberNames(), ElementsAre("Hero*"));

    ClearPosted();
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_Out).U32(1)));
    EXPECT_EQ(Party().GetState(), 0u);
    // Outside a party the own id is all ones, which matches no member used here, and all six
    // places are free again.
    EXPECT_EQ(Party().GetMyID(), 0xFFFFFFFFu);
    EXPECT_EQ(Party().GetFreeCount(), 6u);
    EXPECT_EQ(Party().GetPartyName(), "");
    EXPECT_THAT(MemberNames(), IsEmpty());
    EXPECT_THAT(Posted(), ElementsAre(kPartyHideStatus, kPartyRefresh));

    ClearPosted();
    // The reset cleared the own id, so it is put back to make the notice match. That shows it is
    // state 0, and not a differing id, that stops a second reset.
    Party().SetMyID(1);
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_Out).U32(1)));
    EXPECT_THAT(Posted(), IsEmpty()) << "already out: nothing is hidden";

    Lead();
    // A result other than 0 refuses the leave and keeps the party. Only the second answer posts,
    // so the list at the end holds a single pair of messages.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYSETUPPACKETS::SA_Leave).U8(1)));
    EXPECT_EQ(Party().GetState(), 1u);
    EXPECT_TRUE(Offer(PacketBuilder(PARTYSETUPPACKETS::SA_Leave).U8(0)));
    EXPECT_EQ(Party().GetState(), 0u);
    EXPECT_THAT(Posted(), ElementsAre(kPartyHideStatus, kPartyRefresh));
}

TEST_F(PartyTest, LeaderChangesAndMemberUpdatesReachTheMember)
{
    Lead();
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    chat.lines.clear();
    // The new leader's id 2 is not the user's own 1, so the user falls from state 1 to state 2.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_Leader).U32(2)));
    EXPECT_EQ(Party().GetState(), 2u);
    EXPECT_EQ(Party().GetLeaderID(), 2u);
    EXPECT_THAT(chat.lines, ElementsAre("1|Bo0:70:3"));

    // Eight different values, so that checking the last one shows the copy reached the end of the
    // array.
    const std::uint8_t icons[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberHP).U32(2).U8(40)));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberLevel).U32(2).U16(33)));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberStatus).U32(2).Bytes(icons, 8)));
    // No member has id 77. The notice is still taken, and Bo's values below show that it did not
    // land on another member.
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberHP).U32(77).U8(10)));
    const auto* bo = Party().FindMember("Bo");
    // The notice gives health as a percentage and the member keeps a fraction: 40 / 100 = 0.4.
    EXPECT_FLOAT_EQ(bo->fHP, 0.4f);
    EXPECT_EQ(bo->dwLevel, 33u);
    EXPECT_EQ(bo->byStatus[7], 8);
}

// The position notice carries world coordinates × 128; the member's position is kept in world
// units, as the maps place the player.
TEST_F(PartyTest, MemberPositionsAreReadInWorldUnits)
{
    Lead();
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    // 120 * 128 + 64 is 15424, and 15424 / 128 = 120.5, so the fraction must survive the division.
    // 65535 has to be read as unsigned; as a signed value it would be -1 and give a position just
    // below zero.
    const struct {
        std::uint16_t x, y;
        float worldX, worldY;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},
        {128, 256, 1.0f, 2.0f},
        {120 * 128 + 64, 340 * 128, 120.5f, 340.0f},
        {65535, 1, 65535.0f / 128.0f, 1.0f / 128.0f},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_MemberPosition).U32(2).U16(c.x).U16(c.y).U8(1)));
        const auto* bo = Party().FindMember("Bo");
        EXPECT_FLOAT_EQ(bo->fX, c.worldX) << c.x;
        EXPECT_FLOAT_EQ(bo->fY, c.worldY) << c.y;
    }
}

TEST_F(PartyTest, ItemGetTellsOfOtherMembersFinds)
{
    Lead();
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    chat.lines.clear();
    const std::string sword = Framework::GameHandler::Operation::Player::ItemRow(Items::kSword)->strName.c_str();
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_ItemGet).U8(0).Skip(3).U32(2).U16(Items::kSword)));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_ItemGet).U8(0).Skip(3).U32(1).U16(Items::kSword)));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_ItemGet).U8(0).Skip(3).U32(2).U16(0)));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_ItemGet).U8(1).Skip(3).U32(2).U16(Items::kSword)));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_ItemGet).U8(1).Skip(3).U32(1).U16(Items::kSword)));
    // The first line is built from text 13, the finder's name, text 14, the item's name and a
    // closing text from group 110.
    EXPECT_THAT(chat.lines, ElementsAre("1|0:70:13Bo0:70:14" + sword + "0:110:6", "1|0:110:10"));
}

TEST_F(PartyTest, ACreatureLeavingIsTakenOnlyForAMember)
{
    Lead();
    EXPECT_TRUE(Offer(MemberNotice(2, 7, "Bo")));
    chat.lines.clear();
    // Nobody in the party has id 3, so the handler answers false and leaves the message untaken.
    CCreatureLeaveMsg stranger(3);
    EXPECT_FALSE(GH::IParty::INetHandler::ms_pInstance->OnMessage(&stranger));
    // A member's leaving removes it from the party as the server's out notice does, but with text
    // 1 instead of 2.
    CCreatureLeaveMsg member(2);
    EXPECT_TRUE(GH::IParty::INetHandler::ms_pInstance->OnMessage(&member));
    EXPECT_THAT(chat.lines, ElementsAre("1|Bo0:70:1"));
    EXPECT_THAT(MemberNames(), ElementsAre("Hero*"));
}

TEST_F(PartyTest, RequestsGoOutByteForByte)
{
    const std::string fifty(50, 'p');
    // Founding is allowed only outside a party, so these calls come before Lead(). The empty name
    // sends nothing, and neither does the empty rename below: seven calls give five packets.
    PartyUI().Create("Band", 3);
    PartyUI().Create(fifty, 1);
    PartyUI().Create("", 1);
    Lead();
    PartyUI().Rename(fifty);
    PartyUI().Rename("");
    PartyUI().SetItemWay(2);
    PartyUI().Leave();
    ASSERT_EQ(sent.Count(), 5u);
    EXPECT_EQ(sent.Bytes(0), Expected(PARTYSETUPPACKETS::CQ_Create).U8(3).Skip(3).Text("Band").Wire());
    EXPECT_EQ(sent.Bytes(1), Expected(PARTYSETUPPACKETS::CQ_Create).U8(1).Skip(3).Text(fifty.substr(0, 39)).Wire());
    // The name field is 40 bytes and the name is cut to 39, which leaves room for the closing
    // zero.
    EXPECT_EQ(sent.Bytes(2), Expected(PARTYPACKETS::CQ_Rename).Text(fifty.substr(0, 39), 40).Wire());
    EXPECT_EQ(sent.Bytes(3), Expected(PARTYSETUPPACKETS::CN_GETITEMWAY).U8(2).Skip(3).Wire());
    EXPECT_EQ(sent.Bytes(4), Expected(PARTYSETUPPACKETS::CQ_Leave).Wire());
}

TEST_F(PartyTest, RolesAllowOnlyTheirRequests)
{
    PartyUI().Leave();
    PartyUI().Expel(2);
    PartyUI().IncreaseCount();
    EXPECT_EQ(sent.Count(), 0u) << "in no party only founding is allowed";

    Lead();
    // A leader can neither expel nor delegate to itself; the same two calls with id 2 do go out.
    PartyUI().Expel(1);
    PartyUI().Delegate(1);
    EXPECT_EQ(sent.Count(), 0u) << "the leader's own id";
    PartyUI().Expel(2);
    PartyUI().Delegate(2);
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.Bytes(0), Expected(PARTYPACKETS::CQ_Expel).U32(2).Wire());
    EXPECT_EQ(sent.Bytes(1), Expected(PARTYPACKETS::CQ_Delegate).U32(2).Wire());

    // The role is changed directly on the data here, with no packet behind it, so NotifyAll()
    // passes the change on before the requests are tried.
    Party().SetLeaderState(false);
    Party().NotifyAll();
    PartyUI().Create("Again", 0);
    PartyUI().Rename("Else");
    PartyUI().Expel(2);
    PartyUI().Disband();
    EXPECT_EQ(sent.Count(), 2u) << "a plain member may only leave";
    PartyUI().Leave();
    EXPECT_EQ(sent.Count(), 3u);
}

TEST_F(PartyTest, TheFreeCountMovesByOneWithinItsLimits)
{
    Lead();  // one member, filled count 1
    // The request carries the wanted filled count, not the free count. Sending changes nothing
    // locally, so both calls start from 1 and ask for 2 and 0.
    PartyUI().IncreaseCount();
    PartyUI().DecreaseCount();
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.Bytes(0), Expected(PARTYPACKETS::CQ_FreeCount).U8(2).Skip(3).Wire());
    EXPECT_EQ(sent.Bytes(1), Expected(PARTYPACKETS::CQ_FreeCount).U8(0).Skip(3).Wire());

    Party().SetFreeCount(6);  // filled count 0
    PartyUI().DecreaseCount();
    EXPECT_EQ(sent.Count(), 2u) << "never below 0";
    // 6 - 9 would wrap to a huge number in unsigned arithmetic, and lowering that by one would
    // look allowed.
    Party().SetFreeCount(9);
    EXPECT_EQ(PartyUI().GetFilledCount(), 0u) << "a free count above 6 reads as none filled, not a wrapped number";
    PartyUI().DecreaseCount();
    EXPECT_EQ(sent.Count(), 2u);

    // Members 2 to 6 join Hero and make six. Each one lowers the free count where needed, so it
    // ends at 6 - 6 = 0 in spite of the 2 set here.
    Party().SetFreeCount(2);  // filled 4
    for (std::uint32_t id = 2; id <= 6; ++id)
        EXPECT_TRUE(Offer(MemberNotice(id, 7, "M" + std::to_string(id))));
    PartyUI().IncreaseCount();
    PartyUI().DecreaseCount();
    EXPECT_EQ(sent.Count(), 2u) << "six members: neither moves";
}

TEST_F(PartyTest, ConsoleInvitationOnlyForTheLeader)
{
    // The word is taken even outside a party; it just sends nothing.
    EXPECT_TRUE(Console("party_invite Ann"));
    EXPECT_EQ(sent.Count(), 0u);
    Lead();
    EXPECT_TRUE(Console("party_invite Ann"));
    EXPECT_FALSE(Console("party_invite Ann Bob"));
    // The console itself turns down two names, so the message is handed straight to the process to
    // see what happens behind that check. It is taken without sending.
    CConsoleCommandMsg two("party_invite", {"Ann", "Bob"}, "party_invite Ann Bob");
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&two)) << "taken whatever the arguments";
    ASSERT_EQ(sent.Count(), 1u);
    // Three length bytes come first, then one byte of padding, then the names without separators:
    // 3 + 4 + 4 = 11 bytes.
    EXPECT_EQ(sent.Bytes(0), Expected(PARTYSETUPPACKETS::CQ_Invite).U8(3).U8(4).U8(4).Skip(1).Bytes("AnnHeroBand", 11).Wire());

    // Without the leader among the members nothing is sent.
    Party().RemoveMember(1);
    EXPECT_TRUE(Console("party_invite Ann"));
    EXPECT_EQ(sent.Count(), 1u);
}

TEST_F(PartyTest, AnInvitationWithAnEmptyTextIsNotSent)
{
    // A missing receiver or party name stops the request, since the packet needs a length for each
    // text.
    EXPECT_FALSE(PartyUI().Invite("", "Hero", "Band"));
    EXPECT_FALSE(PartyUI().Invite("Ann", "Hero", ""));
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_TRUE(PartyUI().Invite(std::string(30, 'a'), "Hero", "Band"));
    ASSERT_EQ(sent.Count(), 1u);
    // Byte 16 is the first one after the packet header and holds the length of the receiver's
    // name, here 30 cut to 24.
    EXPECT_EQ(sent.Bytes(0)[16], 24) << "a name keeps the 24 bytes of its field";
}

TEST_F(PartyTest, WindowWordsAndTheKeepAlive)
{
    // The console words are taken but do not touch the flag that Show() and Hide() set, so it
    // keeps its value through both words.
    EXPECT_TRUE(Console("show_party"));
    EXPECT_FALSE(PartyUI().IsShown()) << "the word leaves the shown flag";
    PartyUI().Show();
    EXPECT_TRUE(PartyUI().IsShown());
    EXPECT_TRUE(Console("hide_party"));
    EXPECT_TRUE(PartyUI().IsShown());
    PartyUI().Hide();
    EXPECT_FALSE(PartyUI().IsShown());

    // Execute() can run at any time; the role decides whether a packet goes out.
    GH::IParty::ICommand::ms_pInstance->Execute();
    EXPECT_EQ(sent.Count(), 0u) << "no keep-alive outside a party";
    Lead();
    GH::IParty::ICommand::ms_pInstance->Execute();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(PARTYPACKETS::CN_Notify).Wire());
}

} // namespace
} // namespace PartyFixture
