/*
 * Checks loading and saving of action scripts against byte images built by hand. Small helpers
 * append pieces of the layout to a Sample, and Action joins them into one record, so the order of
 * its calls is the order of the file. The tests load such bytes, look into the held script and
 * compare the saved bytes with a second sample. Older layouts come from the same helpers with
 * parts left out, and saving them is expected to give the newest layout. A change of the layout
 * therefore has to be made in the helpers as well as in the loader and saver.
 */
#include "module/driverkernel/data/actionscript.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "format_fixture.h"

namespace {

using namespace Framework::DriverKernel;
using Data::ActionScript;
using Data::ScriptAction;

using ActionScriptTest = FormatTest;

// Layout versions, newest first. A script keeps the version it was loaded with, but saving writes
// this newest one.
constexpr std::uint32_t kScriptCurrent = 0x20050310;
constexpr std::uint32_t kWithoutG = 0x20041014;
constexpr std::uint32_t kWithoutD = 0x20040908;
constexpr std::uint32_t kScriptOldest = 0x20040817;

// The counts of an action header, in file order.
struct Counts {
    // C is counted before B1 and B2, although its records come after theirs. Each count is one
    // byte, which limits a list or table to 255 records.
    std::uint8_t a = 0, c = 0, b1 = 0, b2 = 0, d = 0, e = 0, f = 0, g = 0;
};

std::string Nth(const char* prefix, std::uint32_t i) { return prefix + std::to_string(i); }

void Named(Sample& sample, const std::string& name, float value) { sample.Text(name).F32(value); }

// The eight value fields of an action.
void Values(Sample& sample)
{
    // A number follows each of the first three named values, while the fourth and fifth stand next
    // to each other. The names and numbers differ so that a swapped field shows in the tests.
    Named(sample, "first", 100.0f);
    sample.U32(1);
    Named(sample, "second", 3.0f);
    sample.U32(2);
    Named(sample, "third", 1.0f);
    sample.U32(3);
    Named(sample, "fourth", 0.5f);
    Named(sample, "fifth", -1.0f);
}

void Tail(Sample& sample)
{
    // The tail closes an action in the oldest layout as well, so both ways of building an action
    // share this helper.
    Named(sample, "tail", 1.5f);
    sample.U32(7).Text("tail text").U8(3).U32(9);
}

void EntriesA(Sample& sample, std::uint32_t n)
{
    // Entry i has the name and value i, then bytes i and 0x11, then words i + 2 and i + 3. Entry 0
    // therefore gives byte1 0x11 and word1 3, which the tests look for.
    for (std::uint32_t i = 0; i < n; ++i) {
        Named(sample, Nth("a", i), static_cast<float>(i));
        sample.U8(static_cast<std::uint8_t>(i)).U8(0x11).U32(i + 2).U32(i + 3).Text(Nth("a text ", i));
    }
}

void EntriesC(Sample& sample, std::uint32_t n)
{
    // The word equals the index, so a test can tell the entries apart by word as well as by text.
    for (std::uint32_t i = 0; i < n; ++i) {
        Named(sample, Nth("c", i), 2.0f);
        sample.U32(i).Text(Nth("c text ", i));
    }
}

// Appends an action of the current or an intermediate layout: its header with the counts, the
// values, the records of each list and table (table keys ascending; D and G records only when
// asked for) and the tail.
void Action(Sample& sample, std::uint32_t key, const Counts& counts, bool withD, bool withG,
            std::uint32_t reserved = 0)
{
    // The count bytes are written as given, even when withD or withG is false. That makes it
    // possible to build a header that announces D or G records which do not follow.
    sample.U32(key).U8(counts.a).U8(counts.c).U8(counts.b1).U8(counts.b2);
    sample.U8(counts.d).U8(counts.e).U8(counts.f).U8(counts.g).U32(reserved);
    Values(sample);
    EntriesA(sample, counts.a);
    // Both B tables share one record form with a one-byte key that starts at 1. Three B1 records
    // get the keys 1, 2 and 3, and the record under key 3 has the text "b1 2".
    for (const auto& [n, prefix] : {std::pair{counts.b1, "b1 "}, std::pair{counts.b2, "b2 "}})
        for (std::uint32_t i = 0; i < n; ++i) {
            sample.U8(static_cast<std::uint8_t>(i + 1));
            Named(sample, Nth(prefix, i), 4.0f);
            sample.Text(Nth(prefix, i));
        }
    // C goes here, behind both B tables, unlike its place among the counts.
    EntriesC(sample, counts.c);
    for (std::uint32_t i = 0; withD && i < counts.d; ++i) {
        Named(sample, Nth("d", i), 5.0f);
        sample.Text(Nth("d text ", i));
    }
    // The E, F and G keys start at 10, 20 and 30, so a record that lands in the wrong table is not
    // found under its expected key.
    for (std::uint32_t i = 0; i < counts.e; ++i) {
        sample.U32(10 + i);
        Named(sample, Nth("e", i), 6.0f);
        sample.Text(Nth("e text ", i));
    }
    for (std::uint32_t i = 0; i < counts.f; ++i) {
        sample.U32(20 + i).U8(1).U8(2);
        Named(sample, Nth("f", i), 7.0f);
        sample.Text(Nth("f text ", i)).U32(i);
    }
    for (std::uint32_t i = 0; withG && i < counts.g; ++i) {
        sample.U32(30 + i);
        Named(sample, Nth("g", i), 8.0f);
        sample.U32(i);
    }
    Tail(sample);
}

Sample ScriptHeader(std::uint32_t version, std::uint32_t actions, const std::string& name = "script")
{
    // The two zero words before the name match what saving writes there, so the result can serve
    // directly as the expected output.
    Sample sample;
    sample.U32(version).U32(actions).U32(0).U32(0).Text(name);
    return sample;
}

// In the order of Counts: A 1, C 2, B1 3, B2 1, D 2, E 1, F 2, G 3. None is zero, so each kind of
// record occurs, and neighbouring counts differ, so reading two of them in the wrong order changes
// the sizes found.
const Counts kFull{1, 2, 3, 1, 2, 1, 2, 3};

std::string FullScript()
{
    Sample sample = ScriptHeader(kScriptCurrent, 1);
    Action(sample, 0x101, kFull, true, true);
    return sample.Bytes();
}

TEST_F(ActionScriptTest, ActionWithEmptyListsRoundTrips)
{
    // Values and tail are also built on their own to get their sizes for the sum below.
    Sample values;
    Values(values);
    Sample tail;
    Tail(tail);
    Sample sample = ScriptHeader(kScriptCurrent, 1, "empty");
    Action(sample, 7, {}, true, true);
    // The script header takes 16 bytes, the name a 4-byte length and 5 characters, and the action
    // header 4 + 8 + 4 = 16 bytes. Empty lists and tables add nothing to the file.
    ASSERT_EQ(sample.Size(), 16 + 4 + 5 + 16 + values.Size() + tail.Size());

    const auto script = Load<ActionScript>(sample.Bytes());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetSize(), sample.Size());
    EXPECT_EQ(script->GetName(), "empty");
    ASSERT_EQ(script->GetActions().size(), 1u);
    const ScriptAction& action = script->GetActions().at(7);
    EXPECT_EQ(action.key, 7u);
    EXPECT_EQ(action.firstValue.name, "first");
    EXPECT_EQ(action.firstValue.value, 100.0f);
    EXPECT_EQ(action.thirdNumber, 3u);
    EXPECT_EQ(action.fifthValue.value, -1.0f);
    EXPECT_EQ(action.tail.text, "tail text");
    EXPECT_EQ(action.tail.byte, 3u);
    EXPECT_EQ(action.tail.word1, 9u);
    EXPECT_EQ(Saved(*script), sample.Bytes());
}

TEST_F(ActionScriptTest, CountsAndRecordsComeInTheirOwnOrders)
{
    const std::string bytes = FullScript();
    const auto script = Load<ActionScript>(bytes);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetVersion(), kScriptCurrent);
    const ScriptAction& action = script->GetActions().at(0x101);

    ASSERT_EQ(action.listA.size(), 1u);
    EXPECT_EQ(action.listA[0].value.name, "a0");
    EXPECT_EQ(action.listA[0].byte1, 0x11u);
    EXPECT_EQ(action.listA[0].word1, 3u);
    EXPECT_EQ(action.listA[0].text, "a text 0");
    // A loader that took the counts in record order would see two B1 records and one C record here
    // instead of three and two.
    ASSERT_EQ(action.tableB1.size(), 3u);
    EXPECT_EQ(action.tableB1.at(3).text, "b1 2");
    ASSERT_EQ(action.tableB2.size(), 1u);
    EXPECT_EQ(action.tableB2.at(1).value.name, "b2 0");
    ASSERT_EQ(action.listC.size(), 2u);
    EXPECT_EQ(action.listC[1].word, 1u);
    EXPECT_EQ(action.listC[1].text, "c text 1");
    ASSERT_EQ(action.listD.size(), 2u);
    EXPECT_EQ(action.listD[1].text, "d text 1");
    ASSERT_EQ(action.tableE.size(), 1u);
    EXPECT_EQ(action.tableE.at(10).text, "e text 0");
    ASSERT_EQ(action.tableF.size(), 2u);
    // Key 21 belongs to the second F record, since the keys start at 20. Its bytes are 1 and 2 and
    // its word is the index 1.
    EXPECT_EQ(action.tableF.at(21).byte1, 2u);
    EXPECT_EQ(action.tableF.at(21).word, 1u);
    ASSERT_EQ(action.tableG.size(), 3u);
    EXPECT_EQ(action.tableG.at(32).value.name, "g2");
    EXPECT_EQ(action.tableG.at(32).word, 2u);
    EXPECT_EQ(action.tail.value.name, "tail");

    EXPECT_EQ(Saved(*script), bytes);
}

TEST_F(ActionScriptTest, OlderVersionsLoadAndSaveAsTheCurrentOne)
{
    struct Case {
        const char* what;
        std::uint32_t version;
        Counts fileCounts;       // as the older file's action header gives them
        bool withD, withG;       // which records the older file holds
        std::uint32_t reserved;  // of the older file's action header
        Counts savedCounts;
    };
    // The expected counts after loading: dropping G clears g, and dropping D clears d as well,
    // while the others stay as in kFull.
    Counts withoutG = kFull;
    withoutG.g = 0;
    Counts withoutDG = withoutG;
    withoutDG.d = 0;
    Counts dNotRead = kFull;  // its D and G counts are set but no such records follow
    const Case cases[] = {
        {"without G: a G count is not read", kWithoutG, kFull, true, false, 0, withoutG},
        {"without D: D count and reserved word taken as 0", kWithoutD, dNotRead, false, false, 0x55, withoutDG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The older file and the expected saved file are built from the same pieces and differ
        // just in version, counts, reserved word and the D and G records.
        Sample older = ScriptHeader(c.version, 1);
        Action(older, 4, c.fileCounts, c.withD, c.withG, c.reserved);
        Sample current = ScriptHeader(kScriptCurrent, 1);
        // Passing true for both flags adds no records where the saved count is 0.
        Action(current, 4, c.savedCounts, true, true);

        const auto script = Load<ActionScript>(older.Bytes());
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetVersion(), c.version);
        const ScriptAction& action = script->GetActions().at(4);
        // The file's header gives a G count of 3 in both cases. If the loader believed it, it
        // would take the tail for G records.
        EXPECT_TRUE(action.tableG.empty());
        EXPECT_EQ(action.listD.size(), c.savedCounts.d);
        // For the file without D this shows that the 0x55 in its header is dropped on loading, not
        // just on saving.
        EXPECT_EQ(action.reserved, 0u);
        EXPECT_EQ(Saved(*script), current.Bytes());
        ExpectEveryCutFails<ActionScript>(older.Bytes());
    }
}

TEST_F(ActionScriptTest, OldestFileReadsListsAAndCBehindShortCounts)
{
    Sample oldest;
    // This header has two words and the name, without the two further words of the newer layouts.
    oldest.U32(kScriptOldest).U32(1).Text("old");
    oldest.U32(12);
    Values(oldest);
    // There is no block of counts behind the key. Each of the two lists has its own 16-bit count
    // directly in front of it, and B, D, E, F and G do not exist.
    oldest.U16(3);
    EntriesA(oldest, 3);
    oldest.U16(1);
    EntriesC(oldest, 1);
    Tail(oldest);

    Sample current = ScriptHeader(kScriptCurrent, 1, "old");
    // The counts not set here stay 0, which is what the lists and tables unknown to the oldest
    // layout must become.
    Counts counts;
    counts.a = 3;
    counts.c = 1;
    Action(current, 12, counts, true, true);

    const auto script = Load<ActionScript>(oldest.Bytes());
    ASSERT_NE(script, nullptr);
    // The two words the file lacks are held as 0, while the version stays that of the file.
    EXPECT_EQ(script->GetHeader(), (std::array<std::uint32_t, 4>{kScriptOldest, 1, 0, 0}));
    const ScriptAction& action = script->GetActions().at(12);
    ASSERT_EQ(action.listA.size(), 3u);
    EXPECT_EQ(action.listA[2].text, "a text 2");
    ASSERT_EQ(action.listC.size(), 1u);
    EXPECT_EQ(Saved(*script), current.Bytes());
    ExpectEveryCutFails<ActionScript>(oldest.Bytes());
}

TEST_F(ActionScriptTest, OfTwoRecordsWithOneKeyTheFirstStays)
{
    // The header announces two actions, and both have the key 5 below.
    Sample sample = ScriptHeader(kScriptCurrent, 2);
    Counts counts;
    counts.b1 = 2;
    counts.g = 1;
    for (const char* name : {"first", "second"}) {
        // Written by hand because Action gives ascending keys and cannot repeat one. In count
        // order this is B1 2 and G 1, with the rest and the reserved word 0.
        sample.U32(5).U8(0).U8(0).U8(counts.b1).U8(0).U8(0).U8(0).U8(0).U8(counts.g).U32(0);
        Values(sample);
        for (const char* text : {"first record", "second record"}) {
            // Both B1 records of an action use the key 1, so the clash occurs within one table as
            // well as between the two actions.
            sample.U8(1);
            Named(sample, name, 1.0f);
            sample.Text(text);
        }
        sample.U32(30);
        Named(sample, name, 1.0f);
        sample.U32(0);
        Tail(sample);
    }
    const auto script = Load<ActionScript>(sample.Bytes());
    ASSERT_NE(script, nullptr);
    // The second action is dropped whole and not merged into the first, yet its bytes still have
    // to be read past.
    ASSERT_EQ(script->GetActions().size(), 1u);
    const ScriptAction& action = script->GetActions().at(5);
    ASSERT_EQ(action.tableB1.size(), 1u);
    EXPECT_EQ(action.tableB1.at(1).value.name, "first");
    EXPECT_EQ(action.tableB1.at(1).text, "first record");
    EXPECT_EQ(action.tableG.at(30).value.name, "first");
}

TEST_F(ActionScriptTest, UnknownVersionLoadsAnEmptyScriptAndKeepsTheHeader)
{
    Sample sample;
    // The name and the count of 3 must not be acted on, as nothing is known of the layout behind
    // an unfamiliar version word. The file holds no actions, so reading them would run out of
    // data.
    sample.U32(0x20060101).U32(3).U32(4).U32(5).Text("ignored");
    const auto script = Load<ActionScript>(sample.Bytes());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetHeader(), (std::array<std::uint32_t, 4>{0x20060101, 3, 4, 5}));
    EXPECT_EQ(script->GetName(), "");
    EXPECT_TRUE(script->GetActions().empty());
    // The kept header words are not written back: the saved file has the current version, no
    // actions and zero words.
    EXPECT_EQ(Saved(*script), ScriptHeader(kScriptCurrent, 0, "").Bytes());
}

TEST_F(ActionScriptTest, SaveWritesZeroHeaderWordsAndReservedWords)
{
    Sample sample;
    // Apart from 0xAAAA, 0xBBBB and the 0xCCCC below, these are the bytes of FullScript, so the
    // comparison at the end shows that exactly those three words become 0.
    sample.U32(kScriptCurrent).U32(1).U32(0xAAAA).U32(0xBBBB).Text("script");
    Action(sample, 0x101, kFull, true, true, 0xCCCC);
    const auto script = Load<ActionScript>(sample.Bytes());
    ASSERT_NE(script, nullptr);
    // The reserved word is held as loaded in the current layout. It is lost on saving, not on
    // loading.
    EXPECT_EQ(script->GetActions().at(0x101).reserved, 0xCCCCu);
    EXPECT_EQ(Saved(*script), FullScript());
}

TEST_F(ActionScriptTest, EditedScriptSavesItsActionsInKeyOrder)
{
    ActionScript script;
    script.SetName("edited");
    ScriptAction action;
    action.key = 99;  // the key it is put under wins
    action.firstValue.name = "walk";
    script.SetAction(9, action);
    // The same object is changed and put in again. Key 9 must keep "walk", so the script must hold
    // a copy of what it was given.
    action.firstValue.name = "run";
    action.listC.push_back({{"c", 2.0f}, 5, "text"});
    script.SetAction(3, action);
    script.SetAction(20, action);
    script.RemoveAction(20);
    // No action has the key 21. Removing it must change nothing.
    script.RemoveAction(21);

    const std::string bytes = Saved(script);
    const auto loaded = Load<ActionScript>(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), "edited");
    ASSERT_EQ(loaded->GetActions().size(), 2u);
    // Key 9 was set before key 3, so the order of insertion does not show in the result.
    EXPECT_EQ(loaded->GetActions().begin()->first, 3u);
    EXPECT_EQ(loaded->GetActions().at(3).key, 3u);
    EXPECT_EQ(loaded->GetActions().at(3).firstValue.name, "run");
    EXPECT_EQ(loaded->GetActions().at(3).listC[0].word, 5u);
    EXPECT_EQ(loaded->GetActions().at(9).firstValue.name, "walk");
    EXPECT_EQ(loaded->GetActions().at(9).secondValue.value, 1.0f);  // a new named value is 1.0
    EXPECT_EQ(Saved(*loaded), bytes);
}

TEST_F(ActionScriptTest, ListOrTableOfMoreThan255RecordsIsNotSaved)
{
    // Two lists and one table are filled to a chosen size. The largest count a header byte can
    // hold is 255.
    const std::function<void(ScriptAction&, std::uint32_t)> fills[] = {
        [](ScriptAction& a, std::uint32_t n) { a.listA.resize(n); },
        [](ScriptAction& a, std::uint32_t n) { a.listD.resize(n); },
        [](ScriptAction& a, std::uint32_t n) {
            // Each key must be different, since a repeated key would not make the table grow.
            for (std::uint32_t key = 0; key < n; ++key)
                a.tableF[key].key = key;
        },
    };
    for (std::size_t i = 0; i < std::size(fills); ++i) {
        SCOPED_TRACE(i);
        for (std::uint32_t n : {255u, 256u}) {
            ActionScript script;
            ScriptAction action;
            fills[i](action, n);
            script.SetAction(1, action);
            // The fixture's diagnostics outlive a round, so they are emptied here to count just
            // the messages of this one save.
            diagnostics.clear();
            const std::string saved = Saved(script);
            if (n == 255) {
                const auto loaded = Load<ActionScript>(saved);
                ASSERT_NE(loaded, nullptr);
                EXPECT_EQ(Saved(*loaded), saved);
                EXPECT_TRUE(diagnostics.empty());
            } else {
                // A count of 256 cut down to a byte would be 0, and the records behind it would be
                // misread. The save is refused as a whole instead, with one message.
                EXPECT_EQ(saved, "(refused)");
                EXPECT_EQ(diagnostics.size(), 1u);
            }
        }
    }
}

// The full script has records of each kind, so the cuts also fall inside each of them.
TEST_F(ActionScriptTest, TruncatedFileFailsToLoad) { ExpectEveryCutFails<ActionScript>(FullScript()); }

} // namespace
