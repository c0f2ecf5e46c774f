/*
 * Builds a scripted session out of steps, each pairing a condition to wait for with an action to
 * take once it holds. The Then... methods only add steps; nothing is clicked until Play runs them,
 * so a test adds its steps first, ThenLeave last, and calls Play after that. Conditions look
 * windows and controls up afresh through the static finders, which answer null or false while a
 * window isn't there yet, and actions turn a control's rectangle into a click. SetUp and TearDown
 * bracket this with a private copy of the root, held in m_Root.
 */
#include "tool_player.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "module/uihandler/handler/common/modemenuwnd.h"
#include "player_backend.h"
#include "road_driver.h"

namespace EndToEnd {

namespace {


constexpr std::int32_t kStartMenu = Framework::UIHandler::Handler::Common::ModeMenuWnd::kId;

// The lines of the file dialog's list ("lst_folder" or "lst_file").
const std::vector<std::string>& LinesOf(const CFileDialogWnd& dialog, const std::string& list)
{
    // Any name other than "lst_folder" selects the file lines.
    return list == "lst_folder" ? dialog.GetFolderLines() : dialog.GetFileLines();
}

} // namespace

void ToolPlayerTest::SetUp()
{
    PlayerTest::SetUp();
    const std::string installed = InstalledRoot("bin/talmire");
    if (installed.empty())
        GTEST_FAIL() << NoRootMessage("bin/talmire");
    m_Root = CopyOfRoot(installed, "tools");
    // A fatal assertion returns from SetUp, so the player is never installed over an empty path.
    ASSERT_FALSE(m_Root.empty());
    InstallPlayer(m_Root);
}

void ToolPlayerTest::TearDown()
{
    PlayerTest::TearDown();
    RemoveRootCopy(m_Root);
}

CUIControl* ToolPlayerTest::ToolControl(const std::string& window, const std::string& name)
{
    CUIWindow* found = IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->FindWindowByName(window) : nullptr;
    // A hidden window counts as absent, so a step waiting on one of its controls keeps waiting
    // until the window shows.
    CUIControl* control = found != nullptr && found->IsVisible() ? found->FindControlByName(name) : nullptr;
    return control != nullptr && control->IsShown() ? control : nullptr;
}

CFileDialogWnd* ToolPlayerTest::FileDialog()
{
    // The cast gives null when the modal window is of another type, so a different dialog doesn't
    // pass for the file dialog.
    return IUIManager::ms_pInstance != nullptr ? dynamic_cast<CFileDialogWnd*>(IUIManager::ms_pInstance->GetModalWindow()) : nullptr;
}

void ToolPlayerTest::ClickOnTool(const CUIControl* control)
{
    ASSERT_NE(control, nullptr);
    const CUICtrlDrawInfo& at = control->GetDrawInfo();
    // A control at x 100 with width 50 is clicked at x 125.
    m_pPlayer->Click(at.x + at.width / 2, at.y + at.height / 2);
}

bool ToolPlayerTest::Lists(const std::string& folder, const std::string& list, const std::string& text)
{
    const CFileDialogWnd* dialog = FileDialog();
    if (dialog == nullptr || dialog->GetFolder() != folder)
        return false;
    const std::vector<std::string>& lines = LinesOf(*dialog, list);
    // Exactly one match is required: with a duplicate, ClickOnLine would take the first without
    // knowing which was meant.
    return std::count(lines.begin(), lines.end(), text) == 1;
}

void ToolPlayerTest::ClickOnLine(const std::string& list, const std::string& text)
{
    const CFileDialogWnd* dialog = FileDialog();
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::string>& lines = LinesOf(*dialog, list);
    const auto at = std::find(lines.begin(), lines.end(), text);
    ASSERT_NE(at, lines.end()) << text << " in " << list;
    // The line's zero-based index names its clickable control: the third line of "lst_file" gives
    // "lst_file_select_area02".
    ClickOnTool(dialog->FindControlByName(Util::Format("%s_select_area%.2d", list.c_str(), static_cast<int>(at - lines.begin()))));
}

void ToolPlayerTest::ThenChoose(const std::string& what, const std::string& opensIn, const std::vector<std::string>& folders,
                                const std::string& file)
{
    // Grows with each step down: "Mesh/" with Item, Armor and Coat ends as
    // "Mesh/Item/Armor/Coat/". The lambdas capture it by value, since they run after this method
    // has returned and each needs the path as it stood at its own step.
    std::string folder = opensIn;
    for (const std::string& down : folders) {
        Then(what + ": the folder " + down + " in " + folder, [folder, down] { return Lists(folder, "lst_folder", down); },
             [this, down] { ClickOnLine("lst_folder", down); });
        folder += down + "/";
    }
    Then(what + ": the file " + file + " in " + folder, [folder, file] { return Lists(folder, "lst_file", file); },
         [this, file] { ClickOnLine("lst_file", file); });
    // OK waits until the edit holds the file's name, so the dialog isn't confirmed before the
    // click on the line has taken effect.
    Then(what + ": the name " + file, [file] {
        CFileDialogWnd* dialog = FileDialog();
        const auto* name = dialog != nullptr ? dynamic_cast<const CUIEdit*>(dialog->FindControlByName("edt_name")) : nullptr;
        return name != nullptr && name->GetText() == file;
    },
         [this] { ClickOnTool(FileDialog()->FindControlByName("btn_ok")); });
}

void ToolPlayerTest::ThenOpen(const std::string& button, const std::string& scene, const std::string& window, const std::string& control)
{
    Then("the start menu's " + button, [button] { return Shown(kStartMenu, button) != nullptr; },
         [this, button] { ClickOn(Shown(kStartMenu, button)); });
    Then("the scene " + scene + " with " + window + "'s " + control,
         [scene, window, control] { return InScene(scene) && ToolControl(window, control) != nullptr; },
         [this, window, control] { ClickOnTool(ToolControl(window, control)); });
}

void ToolPlayerTest::ThenLeave(const std::string& what, std::function<bool()> ready, std::function<void()> done)
{
    Then(what, std::move(ready), [done] {
        // The default argument is an empty function, and calling one would throw.
        if (done)
            done();
        PostMessageToKernel(new Model::Message::State::LeaveTool());
    });
    Then("the login after the tool", [] { return InScene("SceneLogin") && Road::Driver::LoginWindow() != nullptr; },
         [this] {
             KeepConsoleLines();
             m_pPlayer->Close();
         });
}

void ToolPlayerTest::Play(const std::vector<std::string>& expected)
{
    PlayToTheEnd();
    const std::vector<std::string> lines = CapturedLines();
    // The captured lines are checked only after the run has ended, so they include what was
    // written while closing.
    ExpectNoReports(lines, expected);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("Tool ")) << line;  // the tool windows' script reports
        EXPECT_EQ(line.find("Dialog script missing"), std::string::npos) << line;
    }
}

} // namespace EndToEnd
