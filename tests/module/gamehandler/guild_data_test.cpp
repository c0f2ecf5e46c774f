// The guild data: the member list and its sort, and the record with its grades.

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "guild_fixture.h"

namespace GuildFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Exercises the guild member list and record directly through Data(), and the list's sort through
// UI(), without any packets. Each test runs on a new fixture whose SetUp creates the handlers, so
// list and record start fresh. Names() exposes the resulting order, and chat.lines shows whether a
// call reported a miss or stayed silent.
class GuildDataTest : public GuildTest {};

TEST_F(GuildDataTest, AddingAListedNameKeepsTheFirstEntry)
{
    Data().AddMember({"Ann", 1, 3, 1});
    // Every field differs from the first entry, so an overwrite of any one of them would show
    // below.
    Data().AddMember({"Ann", 2, 4, 0});
    ASSERT_EQ(Data().MemberCount(), 1u);
    const Member ann = Data().GetMember(0);
    EXPECT_EQ(ann.byClass, 1);
    EXPECT_EQ(ann.byGrade, 3);
    EXPECT_EQ(ann.byConnected, 1);
    EXPECT_THAT(chat.lines, IsEmpty());
}

TEST_F(GuildDataTest, RemovingFromTheMiddleKeepsTheOrderAndUpdatingOverwritesTheListedMember)
{
    for (const char* name : {"Ann", "Bob", "Cid", "Dee"})
        Data().AddMember({name, 0, 5, 0});
    Data().RemoveMember("Bob");
    // Filling the gap with the last member would give Ann, Dee, Cid; the remaining members must
    // close up in order, which also puts Cid at index 1.
    EXPECT_THAT(Names(), ElementsAre("Ann", "Cid", "Dee"));
    Data().UpdateMember({"Cid", 7, 2, 1});
    const Member cid = Data().GetMember(1);
    EXPECT_EQ(cid.byClass, 7);
    EXPECT_EQ(cid.byGrade, 2);
    EXPECT_EQ(cid.byConnected, 1);
    EXPECT_THAT(chat.lines, IsEmpty());
}

TEST_F(GuildDataTest, AnUnknownNameInUpdateOrRemoveWritesASystemLineAndChangesNothing)
{
    Data().AddMember({"Ann", 1, 3, 1});
    Data().UpdateMember({"ann", 9, 9, 0});  // names compare case-sensitively
    Data().RemoveMember("<Zed>");
    EXPECT_THAT(chat.lines, ElementsAre("6|0:130:73 (ann)", "6|삭제할 길드원이 존재 하지 않습니다. ([:GT:]Zed[:LT:])"));
    ASSERT_EQ(Data().MemberCount(), 1u);
    EXPECT_EQ(Data().GetMember(0).byClass, 1);
    EXPECT_EQ(Data().GetMember(0).byGrade, 3);
}

TEST_F(GuildDataTest, SortKindsAreStableAndOtherKindsChangeNothing)
{
    // Name, class, grade, connected; arrival order A B C D E.
    const Member members[] = {
        {"Bo", 2, 3, 1}, {"Al", 1, 3, 0}, {"Cy", 2, 1, 1}, {"Alf", 1, 5, 0}, {"Da", 3, 3, 1},
    };
    // Odd kinds sort descending and even ones ascending: 1 and 2 by name, 3 and 4 by class, 5 and
    // 6 by grade, 7 and 8 by connected. Kind 5 puts Alf (grade 5) first, then Bo, Al, Da (all 3)
    // as they arrived, then Cy (1).
    struct Case {
        std::uint32_t kind;
        std::vector<std::string> order;
    } cases[] = {
        {1, {"Da", "Cy", "Bo", "Alf", "Al"}},  // a prefix comes first ascending, last descending
        {2, {"Al", "Alf", "Bo", "Cy", "Da"}},
        {3, {"Da", "Bo", "Cy", "Al", "Alf"}},  // equal classes keep their arrival order
        {4, {"Al", "Alf", "Bo", "Cy", "Da"}},
        {5, {"Alf", "Bo", "Al", "Da", "Cy"}},
        {6, {"Cy", "Bo", "Al", "Da", "Alf"}},
        {7, {"Bo", "Cy", "Da", "Al", "Alf"}},
        {8, {"Al", "Alf", "Bo", "Cy", "Da"}},
        {0, {"Bo", "Al", "Cy", "Alf", "Da"}},
        {9, {"Bo", "Al", "Cy", "Alf", "Da"}},
    };
    for (const Case& c : cases) {
        Data().ClearMembers();
        for (const Member& member : members)
            Data().AddMember(member);
        UI().SortMembers(c.kind);
        EXPECT_EQ(Names(), c.order) << "kind " << c.kind;
        // Sorting the sorted list again must not flip the direction or reorder equal members.
        UI().SortMembers(c.kind);
        EXPECT_EQ(Names(), c.order) << "kind " << c.kind << " a second time";
    }
}

TEST_F(GuildDataTest, ClearRecordKeepsGradesAndMembers)
{
    GuildRecord record;
    record.strName = "Lions";
    record.strNotice = "hunt at dawn";
    record.dwLevel = 4;
    record.dwAdventure = 12;
    record.wMark = 3;
    record.wMarkBackground = 2;
    record.wOwnGrade = 5;
    record.stGrades[5].dwRights = 0x81;
    std::strcpy(record.stGrades[5].szName, "Officer");
    Data().SetRecord(record);
    Data().AddMember({"Ann", 1, 5, 1});

    Data().ClearRecord();
    const GuildRecord cleared = Data().GetRecord();
    EXPECT_EQ(cleared.strName, "");
    EXPECT_EQ(cleared.strNotice, "");
    // The fields are unsigned and small here, so a zero sum means each one is zero.
    EXPECT_EQ(cleared.dwLevel + cleared.dwAdventure + cleared.wMark + cleared.wMarkBackground + cleared.wOwnGrade, 0u);
    EXPECT_EQ(cleared.stGrades[5].dwRights, 0x81u);
    EXPECT_STREQ(cleared.stGrades[5].szName, "Officer");
    EXPECT_EQ(Data().MemberCount(), 1u);
}

TEST_F(GuildDataTest, AGradeNameWithoutTerminatorIsStoredEmptyAndThirtyTwoBytesSurvive)
{
    GuildRecord record;
    std::memset(record.stGrades[1].szName, 'a', 32);
    // The name field holds 33 bytes: 32 letters leave room for the terminator, 33 do not. The
    // check below reads by length, so it needs no terminator and shows that the whole field was
    // zeroed.
    std::memset(record.stGrades[2].szName, 'b', 33);
    Data().SetRecord(record);
    const GuildRecord stored = Data().GetRecord();
    EXPECT_EQ(std::string(stored.stGrades[1].szName), std::string(32, 'a'));
    EXPECT_EQ(std::string(stored.stGrades[2].szName, 33), std::string(33, '\0'));
}

} // namespace
} // namespace GuildFixture
