// The damaged data walk: the installed program started over a copy of its data set in which the
// loading window's layout has lost its progress bar and the monster's action table has a row with
// a garbled action word. With the trace asked for and failed checks only reported, as in the
// shipped program, the terminal tells of the failed check once, however often the loading window
// meets it, and of the bad row, which the table's reader skips; the player still comes into the
// world and leaves it through the system menu.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/dollstage/message/dollcategory.h"
#include "pack_writer.h"
#include "platform/debug.h"
#include "sample_set.h"
#include "sampledata.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/packet/actionrecord.h"
#include "world_walk.h"

// The names stand in a namespace of their own: the folder's tests are compiled together.
namespace DamagedDataWalkSteps {

namespace {

using Framework::Article::Action::IFlyweight;
using Packet::ActionType;

// The loading window's layout and the control it loses: the bar whose progress the window sets at
// every step of a map's loading.
constexpr const char* kLoadingLayout = "Data/UI/Game2/ui_loadwnd.txt";
constexpr const char* kLoadingBar = "id pro_loading ";
// What the shipped program writes, once, when the window finds no bar to set.
constexpr const char* kFailedCheck = "Failed check: pComposite != NULL";

// The monster's action table and its row that gets the garbled word: the death, which this walk
// never plays.
constexpr const char* kActionTable = "Data/share/Action/monster.csv";
constexpr const char* kRowStart = "0,DEAD,";
constexpr const char* kGarbledRowStart = "0,DAED,";
// The monster's row of the action table, and the keys of the death and of the entries around it.
constexpr IFlyweight::Category kMonsterActions{static_cast<std::int32_t>(DollCategory::MONSTER), SampleData::kMonsterIndex};
IFlyweight::Action::Key KeyOf(ActionType type, std::uint32_t sub) { return {0, static_cast<std::int32_t>(type), sub}; }
// The two lines the action tables' reader writes for a row whose word it does not know.
constexpr const char* kUnknownWord = "Action Table Error : Unknown ACTION Information";
std::string RowReport(std::size_t row) { return "-> Row " + std::to_string(row) + " Col 1"; }

// The pack of the set's files that do not stay loose.
PackWriter PackOf(const SampleData::Files& files)
{
    PackWriter pack;
    for (const auto& [name, bytes] : files)
        if (!SampleData::StaysLoose(name))
            pack.Add(name, bytes);
    return pack;
}

} // namespace

class DamagedDataWalk : public EndToEnd::WorldWalk {
protected:
    // The walk's copy of the root gets the damaged pack; then the play runs as the shipped program
    // does, failed checks reported to standard error, with the trace on and the terminal read.
    void SetUp() override
    {
        EndToEnd::WorldWalk::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        DamageTheCopy();
        if (HasFatalFailure())
            return;
        m_SavedMode = Platform::DebugTrapMode();
        Platform::SetDebugTrapMode(Platform::TrapMode::ReportOnce);
        // The fixture's hooks would take the reports away from the terminal; message boxes stay
        // caught, so that none stops the play.
        Platform::SetDebugOutputHook(nullptr);
        Platform::SetDebugTrapHook(nullptr);
        Platform::SetDiagnosticHook(nullptr);
        m_Terminal.emplace("1");
    }
    void TearDown() override
    {
        m_Terminal.reset();
        Platform::SetDebugTrapMode(m_SavedMode);
        EndToEnd::WorldWalk::TearDown();
    }

    std::optional<EndToEnd::TerminalCapture> m_Terminal;
    // The row of the action table that got the garbled word.
    std::size_t m_nBadRow = 0;

private:
    // Rewrites the copy's pack from the set it was laid out from (checked to be the same bytes),
    // the loading bar taken out of its layout and the death row's word garbled.
    void DamageTheCopy()
    {
        SampleData::Files files = SampleSet::Packed();
        {
            const PackWriter installed = PackOf(files);
            ASSERT_TRUE(installed.Index() == EndToEnd::FileText(m_Root + "data/data.hd") &&
                        installed.Contents() == EndToEnd::FileText(m_Root + "data/data.pak"))
                << "the installed pack is not the sample set's";
        }

        std::string& layout = files.at(kLoadingLayout);
        const std::size_t bar = layout.find(kLoadingBar);
        ASSERT_NE(bar, std::string::npos) << layout;
        const std::size_t lineStart = layout.rfind('\n', bar) + 1;
        layout.erase(lineStart, layout.find('\n', bar) + 1 - lineStart);
        ASSERT_EQ(layout.find("pro_loading"), std::string::npos) << layout;

        std::string& table = files.at(kActionTable);
        const std::size_t row = table.find(std::string("\n") + kRowStart);
        ASSERT_NE(row, std::string::npos) << table;
        table.replace(row + 1, std::string(kRowStart).size(), kGarbledRowStart);
        m_nBadRow = static_cast<std::size_t>(std::count(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(row) + 1, '\n'));

        PackOf(files).Write(m_Root);
    }

    Platform::TrapMode m_SavedMode = Platform::TrapMode::Trap;
};

TEST_F(DamagedDataWalk, ReportsTheMissingBarOnceAndTheBadRowAndPlaysOn)
{
    // The loading screen on the way in sets its bar at every step of the map's loading: from its
    // start at 0 to its end at least twice, each time without the bar.
    ThenEnterTheWorld();
    // The bad row alone is missing from the monster's actions.
    Then("the monster's actions", [] { return IFlyweight::IContainer::ms_pInstance != nullptr; }, [] {
        const IFlyweight* actions = IFlyweight::IContainer::ms_pInstance->Find(kMonsterActions);
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->Find(KeyOf(ActionType::DEAD, 0)), nullptr);
        EXPECT_NE(actions->Find(KeyOf(ActionType::DEFEAT, 3)), nullptr);
        EXPECT_NE(actions->Find(KeyOf(ActionType::REVIVE, 0)), nullptr);
    });
    ThenCapture("damaged-world", [] { return true; });
    LeaveAndCheck([this] { return m_Terminal->Lines(); }, {kFailedCheck, kUnknownWord, RowReport(m_nBadRow)});
}

} // namespace DamagedDataWalkSteps
