/*
 * Checks the table that turns option words into numeric codes, both through the lookup and
 * directly word by word. The lookup comes in two sets that differ only in whether NONE is a word.
 * A failed lookup gives no value at all, which keeps it apart from NONE with its code 0.
 */
#include "share/logicprocess/loader/optioncode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace Option = Framework::Loader::Option;
using Names = Option::Names;

TEST(OptionCodeTest, WordsGiveTheirCodesInEverySet)
{
    Names status(Names::Set::WithNone);
    Names items(Names::Set::WithoutNone);
    EXPECT_EQ(status.Count(), 59u);
    EXPECT_EQ(items.Count(), 58u);
    for (Names* names : {&status, &items}) {
        EXPECT_EQ(names->Find("STAT_STR_ADD"), 1);
        EXPECT_EQ(names->Find("DAMAGEADD_CURSE_ADD"), 92);
        EXPECT_EQ(names->Find("SPEED_MOVE_MUL"), 43);
        EXPECT_EQ(names->Find("DEFENSE_DEFEATRATE_MUL"), 75);
        // Only the exact word counts: other case, added blanks, a mere beginning and a longer word
        // all find nothing.
        for (const char* unknown : {"stat_str_add", "STAT_STR_ADD ", " STAT_STR_ADD", "STAT_STR", "", "STAT_STR_ADD_"})
            EXPECT_EQ(names->Find(unknown), std::nullopt) << '"' << unknown << '"';
        EXPECT_EQ(names->Find(std::string(300, 'A').c_str()), std::nullopt);
    }
    EXPECT_EQ(status.Find("NONE"), 0);
    EXPECT_EQ(items.Find("NONE"), std::nullopt);
}

TEST(OptionCodeTest, EveryCodeHasAPlaceInTheTotalsAndEveryWordItsOwnCode)
{
    Names status(Names::Set::WithNone);
    std::set<std::uint16_t> codes;
    std::uint16_t previous = 0;
    for (const Option::Word& word : Option::kWords) {
        EXPECT_LT(word.code, Option::kTotals) << word.text;
        EXPECT_TRUE(codes.insert(word.code).second) << word.text;
        // Codes have to rise strictly from word to word; only code 0 is exempt, since previous
        // starts at 0.
        EXPECT_TRUE(word.code == 0 || word.code > previous) << word.text << " is out of code order";
        previous = word.code;
        EXPECT_EQ(status.Find(word.text), word.code) << word.text;
    }
    EXPECT_EQ(codes.size(), 59u);
}

} // namespace
