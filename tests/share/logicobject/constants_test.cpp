// The game constants, the version text and the guild constants, read from their sheets.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sheet.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicobject/support/guild/provider.h"
#include "share/logicobject/support/version/provider.h"

namespace {

using Framework::Support::ConfigRecord;
using Framework::Support::IVersion;

// The tail of the path that a report of the config provider names. It is counted together with a
// line number, so moving the reporting statement in that source changes the expected number.
constexpr const char* kConfigSource = "support/config/provider.cpp";
// The number of constants "formula.ini" names.
constexpr int kConstants = 58;

// Adds nothing to TableTest; the builder, the captured debug output and the Reports count are
// inherited.
class ConstantsTest : public TableTest {};

// A complete "formula.ini" that gives every constant a value of its own.
SheetWriter Formula()
{
    SheetWriter sheet;
    // The order matters: the names get the values 1 to 58 in turn, and the expected values below
    // are positions in this list. fItemRatio is fifth and so gets 5.
    const char* names[] = {"wMaxLevel", "wMinLevelToLoseExp", "byStatPointPerLevel", "wDropMaxDistance", "fItemRatio",
                           "fPCDamageRatio", "fPCDefenseRatio", "fMonAttDamageRatio", "fMonAttRatingRatio",
                           "fMonDefRatio", "fMonEXPRatio", "fMonMoneyRatio", "byMaxItemLevel", "byHPRecoveryFactor",
                           "byMPRecoveryFactor", "wHPFullRecoveryTime", "wMPFullRecoveryTime", "fSameWeaponBonus",
                           "byReviveHPRatio", "byReviveMPRatio", "byReviveExpCostRatio", "dwReviveTick",
                           "byRespawnHPRatio", "byRespawnMPRatio", "byRespawnExpCostRatio", "stStorageCostPerUnit",
                           "fItemSetDropRate", "fDILDropRate", "fMonsterHP", "dwOwnershipLifeTime", "fBuyPriceRate",
                           "fSellPriceRate", "byNormalRepairPriceRate", "byDamagedRepairPriceRate",
                           "byDamagedDurabilityRate", "fSkillCoolTimeRate", "fDEXAttackRatingFactor",
                           "fMaxAttackProbFactor", "fDefaultAttackProb", "byMinAttackProbability",
                           "byMaxAttackProbability", "byGuardProbability", "byGuardEfficiency", "byMinDefeatRate",
                           "byMaxDefeatRate", "byDeath1_Max", "byDeath2_Max", "byDeath3_Max", "bySplit1_Max",
                           "bySplit2_Max", "fSTRFactorForCritical", "fDEXEfficiencyFactor", "wOnePartyExpRate",
                           "wTwoPartyExpRate", "wThreePartyExpRate", "wFourPartyExpRate", "wFivePartyExpRate",
                           "wSixPartyExpRate"};
    // Stops the build when a name is added or removed without changing kConstants.
    static_assert(sizeof(names) / sizeof(names[0]) == kConstants);
    // The values end at 58, so they fit even the byte-sized fields and none is changed by
    // narrowing.
    int value = 1;
    for (const char* name : names)
        sheet.Row({name, std::to_string(value++)});
    return sheet;
}

TEST_F(ConstantsTest, ADefaultRecordHoldsTheDocumentedValues)
{
    // No file is read here; the values are those the record is constructed with.
    const ConfigRecord record;
    EXPECT_EQ(record.wMaxLevel, 150);
    EXPECT_EQ(record.byStatPointPerLevel, 5);
    EXPECT_FLOAT_EQ(record.fItemRatio, 0.5f);
    EXPECT_FLOAT_EQ(record.fSameWeaponBonus, 0.1f);
    EXPECT_EQ(record.dwReviveTick, 4000u);
    EXPECT_FLOAT_EQ(record.fMaxAttackProbFactor, 100.0f);
    EXPECT_FLOAT_EQ(record.fSTRFactorForCritical, 0.01f);
    EXPECT_EQ(record.byMaxDefeatRate, 30);
    EXPECT_EQ(record.wSixPartyExpRate, 100);
}

TEST_F(ConstantsTest, EveryConstantIsSetFromItsRow)
{
    Framework::Support::Config::Provider config;
    BytesReader reader(Formula().Text());
    EXPECT_TRUE(config.Load(&reader));
    // A missing name would leave a report, so silence shows that all names were found.
    EXPECT_TRUE(debugOutput.empty());
    const ConfigRecord& record = *config.Get();
    // The values follow the lookup order: 1 for the first name, 58 for the last.
    EXPECT_EQ(record.wMaxLevel, 1);
    EXPECT_FLOAT_EQ(record.fItemRatio, 5.0f);
    EXPECT_FLOAT_EQ(record.fPCDamageRatio, 6.0f);
    EXPECT_EQ(record.dwReviveTick, 22u);
    EXPECT_EQ(record.stStorageCostPerUnit, 26u);
    EXPECT_FLOAT_EQ(record.fSTRFactorForCritical, 51.0f);
    EXPECT_EQ(record.wSixPartyExpRate, 58);
}

TEST_F(ConstantsTest, ValuesAreConvertedByTheirFieldsTypesAndTheFirstRowOfANameCounts)
{
    Framework::Support::Config::Provider config;
    // Fractions are cut off, and whole numbers are then narrowed to the field: 99.9 gives 99, -1
    // in 16 bits gives 65535, 300 in a byte gives 300 - 256 = 44. Text that is no number gives 0,
    // and so does 1e30 for the storage cost.
    const struct {
        const char* name;
        const char* value;
        double expected;
        // Reads one field as a double, which holds every 32-bit integer exactly, so a single
        // comparison serves all field types.
        double (*read)(const ConfigRecord&);
    } cases[] = {
        {"fItemRatio", "0.75", 0.75, [](const ConfigRecord& r) -> double { return r.fItemRatio; }},
        {"wMaxLevel", "99.9", 99, [](const ConfigRecord& r) -> double { return r.wMaxLevel; }},
        {"wMaxLevel", "-1", 65535, [](const ConfigRecord& r) -> double { return r.wMaxLevel; }},
        {"byMaxItemLevel", "300", 44, [](const ConfigRecord& r) -> double { return r.byMaxItemLevel; }},
        {"dwReviveTick", "-1.5", 4294967295.0, [](const ConfigRecord& r) -> double { return r.dwReviveTick; }},
        {"byGuardProbability", "abc", 0, [](const ConfigRecord& r) -> double { return r.byGuardProbability; }},
        {"wDropMaxDistance", "", 0, [](const ConfigRecord& r) -> double { return r.wDropMaxDistance; }},
        {"fMonsterHP", "1e3", 1000, [](const ConfigRecord& r) -> double { return r.fMonsterHP; }},
        {"stStorageCostPerUnit", "1e30", 0, [](const ConfigRecord& r) -> double { return r.stStorageCostPerUnit; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "," + c.value);
        // The name's row first, then a complete file that names it again.
        BytesReader first(SheetWriter().Row({c.name, c.value}).Text() + Formula().Text());
        // The name now occurs twice, and its first row decides. The complete file behind it keeps
        // the other names from being reported as missing.
        config.Load(&first);
        EXPECT_DOUBLE_EQ(c.read(*config.Get()), c.expected);
        EXPECT_TRUE(debugOutput.empty()) << "a value is never reported";
        // The complete file first, then the name's row: the file's value stays.
        BytesReader last(Formula().Row({c.name, c.value}).Text());
        config.Load(&last);
        // Works because no expected value equals the one Formula gives the same name: wMaxLevel,
        // for example, is 1 here and not 99.
        EXPECT_NE(c.read(*config.Get()), c.expected);
    }
}

TEST_F(ConstantsTest, AMissingNameIsReportedAndKeepsItsValue)
{
    Framework::Support::Config::Provider config;
    ConfigRecord preset;
    // Neither the default of 150 nor a value in the file, so finding 77 afterwards proves that the
    // load left the field alone.
    preset.wMaxLevel = 77;
    EXPECT_TRUE(config.Set(preset));
    // Only fItemRatio matches; wmaxlevel differs in case and counts as missing.
    BytesReader reader(SheetWriter().Row({"fItemRatio", "0.75"}).Row({"wmaxlevel", "5"}).Text());
    // Missing names do not make the load fail; they are only reported.
    EXPECT_TRUE(config.Load(&reader));
    // 58 names less the one found make 57 reports. The total size checked next shows that nothing
    // else was written.
    EXPECT_EQ(Reports(kConfigSource, 300), kConstants - 1);
    EXPECT_EQ(debugOutput.size(), static_cast<std::size_t>(kConstants - 1));
    EXPECT_FLOAT_EQ(config.Get()->fItemRatio, 0.75f);
    EXPECT_EQ(config.Get()->wMaxLevel, 77); // names match exactly
    EXPECT_EQ(config.Get()->byStatPointPerLevel, 5);

    // A later file replaces the texts of the earlier one.
    debugOutput.clear();
    // All 58 names are missing now, fItemRatio included, because the earlier texts are gone. The
    // value 0.75 read from them stays in the record.
    BytesReader empty("");
    config.Load(&empty);
    EXPECT_EQ(Reports(kConfigSource, 300), kConstants);
    EXPECT_FLOAT_EQ(config.Get()->fItemRatio, 0.75f);
}

TEST_F(ConstantsTest, TheVersionTextIsCutTo24CharactersAndCopiedWhole)
{
    Framework::Support::Version::Provider version;
    // The provider registers itself as the shared instance when it is constructed.
    EXPECT_EQ(IVersion::ms_pInstance, &version);
    IVersion::Text text;
    // Filled beforehand so that any byte Get fails to write would still show as an x.
    text.fill('x');
    version.Get(text);
    EXPECT_EQ(text, IVersion::Text{}) << "all 25 bytes of the empty text";

    // 30 characters do not fit: 24 are kept and the 25th byte holds the terminator.
    BytesReader reader(SheetWriter().Row({"Version", std::string(30, 'v')}).Text());
    version.Load(&reader);
    text.fill('x');
    version.Get(text);
    EXPECT_EQ(std::string(text.data()), std::string(24, 'v'));
    EXPECT_EQ(text[24], '\0');

    // The buffer still holds 24 letters from the last call, so the zero at index 5 shows that the
    // shorter text really ended there.
    BytesReader shorter(SheetWriter().Row({"Version", "1.0.3"}).Text());
    version.Load(&shorter);
    version.Get(text);
    EXPECT_STREQ(text.data(), "1.0.3");
    EXPECT_EQ(text[5], '\0');
    EXPECT_EQ(text[24], '\0');

    // All 25 bytes are set and no terminator is left. Such a text is not cut to fit: it replaces
    // the stored 1.0.3 with an empty text.
    IVersion::Text unterminated;
    unterminated.fill('u');
    version.Set(unterminated);
    version.Get(text);
    EXPECT_STREQ(text.data(), "");
}

TEST_F(ConstantsTest, TheGuildConstantsAreTheIntegersOfColumnOne)
{
    Framework::Support::Guild::Provider guild;
    // Before a load all five values are zero.
    EXPECT_EQ(*guild.Get(), (Framework::Support::IGuild::Values{0, 0, 0, 0, 0}));
    SheetWriter sheet;
    // The numbers stand in the second column, column one when counting from 0, and come back in
    // row order. The -2 shows that they are signed.
    sheet.Row({"a", "1"}).Row({"b", "-2"}).Row({"c", "3"}).Row({"d", "4"}).Row({"e", "5"});
    BytesReader reader(sheet.Text());
    guild.Load(&reader);
    EXPECT_EQ(*guild.Get(), (Framework::Support::IGuild::Values{1, -2, 3, 4, 5}));
}

TEST_F(ConstantsTest, WithoutABuilderNothingIsRead)
{
    // Load needs the inherited builder to parse the sheet. Without it the row is ignored and the
    // text stays empty, although the reader holds a complete row.
    builder.reset();
    Framework::Support::Version::Provider version;
    BytesReader reader(SheetWriter().Row({"Version", "1"}).Text());
    version.Load(&reader);
    IVersion::Text text;
    version.Get(text);
    EXPECT_STREQ(text.data(), "");
}

} // namespace
