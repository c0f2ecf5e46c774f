/*
 * Checks how the option table reads, converts and writes option.txt in the bin folder of a scratch
 * installation. Building a Provider does the loading, and writes the defaults when the file is
 * missing. From then on the table keeps a current record, which SetCurrent changes in memory, and
 * a saved one, which follows the file; Save writes the current record out and makes it the saved
 * one. Each test therefore writes its file before it builds the table, and some build a second
 * table to read the result back.
 */
#include "module/driverkernel/table/optiontable.h"

#include <string>

#include "installation_fixture.h"

namespace {

using Framework::DriverKernel::Table::IOptionTable;
using Framework::DriverKernel::Table::OptionRecord;
using Framework::DriverKernel::Table::OptionTable::Provider;

// Compared byte for byte with the file written, so the order of keys, the number of tabs and the
// line ends all count. A change to what Save writes needs the same change here.
constexpr const char* kDefaultFile =
    "shadow\t\ttrue\r\n"
    "bloom\t\ttrue\r\n"
    "water\t\ttrue\r\n"
    "specular\ttrue\r\n"
    "minihelp\ttrue\r\n"
    "trace\t\t0\r\n"
    "backsound\t0\r\n"
    "effectsound\t0\r\n"
    "gamma\t\t1.00\r\n"
    "mapalpha\t255\r\n"
    "controltype\t1\r\n"
    "display\t\t1024\t768\t16\r\n"
    "mode\t\ttrue\r\n"
    "quality\t\t2\r\n"
    "tri_filter\t\tfalse\r\n"
    "high_shadow\t\tfalse\r\n"
    "trade_mode\t\tfalse\r\n"
    "party_mode\t\tfalse\r\n"
    "guild_mode\t\tfalse\r\n";

// A field added to OptionRecord has to be added here too, or the tests will not notice when it
// differs. Gamma is compared exactly, which holds over a save only for values that two decimals
// can express, such as 1.00 or 0.5.
bool SameRecord(const OptionRecord& a, const OptionRecord& b)
{
    return a.shadow == b.shadow && a.bloom == b.bloom && a.water == b.water && a.specular == b.specular &&
           a.minihelp == b.minihelp && a.trace == b.trace && a.backsound == b.backsound &&
           a.effectsound == b.effectsound && a.gamma == b.gamma && a.mapalpha == b.mapalpha &&
           a.controltype == b.controltype && a.width == b.width && a.height == b.height && a.depth == b.depth &&
           a.mode == b.mode && a.tri_filter == b.tri_filter && a.high_shadow == b.high_shadow &&
           a.trade_mode == b.trade_mode && a.party_mode == b.party_mode && a.guild_mode == b.guild_mode &&
           a.quality == b.quality;
}

using OptionFileTest = InstallationTest;

TEST_F(OptionFileTest, AMissingFileIsWrittenWithTheDefaults)
{
    Provider table("option.txt");
    // Building the table is enough to make it the shared instance.
    EXPECT_EQ(IOptionTable::ms_pInstance, &table);
    EXPECT_EQ(ReadFile("bin/option.txt"), kDefaultFile);
    EXPECT_TRUE(SameRecord(table.GetCurrent(), OptionRecord()));
    EXPECT_TRUE(SameRecord(table.GetSaved(), OptionRecord()));

    // The file written is read back to the same values.
    Provider again("option.txt");
    EXPECT_TRUE(SameRecord(again.GetSaved(), OptionRecord()));
}

TEST_F(OptionFileTest, AFileWithOneKeyKeepsTheOtherDefaultsAndIsNotRewritten)
{
    WriteFile("bin/option.txt", "mode false\r\n");
    Provider table("option.txt");
    OptionRecord expected;
    expected.mode = 0;
    EXPECT_TRUE(SameRecord(table.GetCurrent(), expected));
    EXPECT_TRUE(SameRecord(table.GetSaved(), expected));
    // The file still has its single line: defaults are filled in in memory, and the file is
    // written at construction only when it is missing.
    EXPECT_EQ(ReadFile("bin/option.txt"), "mode false\r\n");
}

TEST_F(OptionFileTest, ValuesAreConvertedAsTheirFieldsHoldThem)
{
    // Numbers wrap to the width of their field: 300 - 256 = 44, -1 becomes 255, 70000 - 65536 =
    // 4464 and 288 - 256 = 32. Leading digits count, so 12abc is 12 and abc is 0. TRUE in capitals
    // is not true, the later water line wins, and mode without a value keeps its default of 1.
    WriteFile("bin/option.txt",
              "gamma 1.234\n"
              "mapalpha 300\n"
              "controltype -1\n"
              "quality 70000\n"
              "shadow TRUE\n"
              "bloom 1\n"
              "Bloom false\n"
              "water false\n"
              "water true\n"
              "trace 12abc\n"
              "backsound abc\n"
              "effectsound -40\n"
              "display 800 600 288\n"
              "mode\n"
              "unknown 5\n"
              "guild_mode \"true\" // accepted\n");
    Provider table("option.txt");
    const OptionRecord r = table.GetSaved();
    EXPECT_FLOAT_EQ(r.gamma, 1.234f);
    EXPECT_EQ(r.mapalpha, 44);
    EXPECT_EQ(r.controltype, 255);
    EXPECT_EQ(r.quality, 4464u);
    EXPECT_EQ(r.shadow, 0);
    EXPECT_EQ(r.bloom, 0);
    EXPECT_EQ(r.water, 1);
    EXPECT_EQ(r.trace, 12);
    EXPECT_EQ(r.backsound, 0);
    EXPECT_EQ(r.effectsound, -40);
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_EQ(r.depth, 32);
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.guild_mode, 1);
    EXPECT_TRUE(SameRecord(table.GetCurrent(), r));

    table.Save();
    const std::string saved = ReadFile("bin/option.txt");
    // Gamma is written with two decimals, so 1.234 comes back as 1.23 from the next load. The line
    // end ahead of the key makes sure that it starts a line.
    EXPECT_NE(saved.find("\r\ngamma\t\t1.23\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\ndisplay\t\t800\t600\t32\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nmapalpha\t44\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nquality\t\t4464\r\n"), std::string::npos);
}

TEST_F(OptionFileTest, AShortDisplayLineKeepsTheValuesItLacks)
{
    WriteFile("bin/option.txt", "display 640\r\n");
    Provider table("option.txt");
    // Only the width was given; height and depth stay at the defaults 768 and 16.
    EXPECT_EQ(table.GetSaved().width, 640);
    EXPECT_EQ(table.GetSaved().height, 768);
    EXPECT_EQ(table.GetSaved().depth, 16);
}

TEST_F(OptionFileTest, SetCurrentLeavesTheSavedCopyUntilSave)
{
    WriteFile("bin/option.txt", "trace 3\r\n");
    Provider table("option.txt");
    OptionRecord changed = table.GetCurrent();
    changed.trace = 9;
    changed.mode = 0;
    // 0.5 survives the two decimals of the file, which lets the record read back below equal this
    // one exactly.
    changed.gamma = 0.5f;
    table.SetCurrent(changed);
    EXPECT_EQ(table.GetCurrent().trace, 9);
    EXPECT_EQ(table.GetSaved().trace, 3);
    EXPECT_EQ(ReadFile("bin/option.txt"), "trace 3\r\n");

    table.Save();
    EXPECT_TRUE(SameRecord(table.GetSaved(), table.GetCurrent()));
    // A second table reads the file anew, so this checks what reached the disk and not the copy in
    // memory.
    Provider reread("option.txt");
    EXPECT_TRUE(SameRecord(reread.GetSaved(), changed));
}

TEST_F(OptionFileTest, AFlagIsWrittenTrueOnlyWhenItIsOne)
{
    Provider table("option.txt");
    OptionRecord record;
    // Neither 0 nor 1: the writer compares with 1, so 2 is saved as false.
    record.bloom = 2;
    table.SetCurrent(record);
    table.Save();
    EXPECT_NE(ReadFile("bin/option.txt").find("bloom\t\tfalse\r\n"), std::string::npos);
}

} // namespace
