// The tools' interactive file and colour dialogs: modal tool windows built from their scripts,
// run with a pump the test steps (each pass plays the next scripted user action), answering
// through the dialog layer and the common file dialog; the input only they get meanwhile; a quit,
// a missing script and the data-folder bounds.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../uimodel/uitool_fixture.h"
#include "module/controller/message/inputmsg.h"
#include "module/modelcenter/toolmodel/commonfiledlg.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"
#include "module/system/util/util.h"
#include "platform/dialog.h"

namespace ToolDialogTesting {

// Returns the script block of a visible, enabled button, 20 wide and 10 high, at x 0. Only the y
// varies, so callers must space their buttons more than 10 apart to keep the scripted clicks on
// separate controls.
std::string Button(const char* name, int y)
{
    return std::string("create_control button ") + name + "\n{\ncontrol_drawpoint 0 " + std::to_string(y) +
           "\ncontrol_drawsize 20 10\ncontrol_image oooo b.dds 0 0 20 10\ncontrol_visible true\ncontrol_enable true\n}\n";
}
// Edits start at x 40, to the right of the buttons, which end at x 20, so an edit and a button
// never overlap even when their y values are close.
std::string Edit(const char* name, int y)
{
    return std::string("create_control edit ") + name + "\n{\ncontrol_drawpoint 40 " + std::to_string(y) +
           "\ncontrol_drawsize 200 20\ncontrol_visible true\ncontrol_enable true\n}\n";
}

// Builds the smallest layout that holds the controls these tests drive by name. A control renamed
// here must also be renamed in the steps that click it, because controls are looked up by name
// only when a step runs.
std::string FileDialogLayout()
{
    std::string script = "window_visible true\ncreate_control text txt_title\n{\ncontrol_drawsize 200 12\n}\n"
                         "create_control text txt_filter\n{\ncontrol_drawsize 200 12\n}\n";
    int y = 20;
    for (const char* list : {"lst_folder", "lst_file"}) {
        script += std::string("create_control list ") + list + "\n{\ncontrol_drawpoint 300 " + std::to_string(y) +
                  "\ncontrol_drawsize 200 100\ncontrol_visible true\ncontrol_enable true\nclist_size 1 6\n"
                  "clist_columnwidth 180\nclist_lineheight 16\n}\n";
        // Each list is 100 high and the step is 110, so they sit at y 20 and y 130 with a gap of
        // 10 between them.
        y += 110;
    }
    script += "create_control combobox cmb_filter\n{\ncontrol_drawsize 100 0\nccombobox_size 4\n"
              "ccombobox_lineheight 10\ncontrol_enable true\ncontrol_build\n}\n";
    script += Edit("edt_name", 250) + Button("btn_filter", 280) + Button("btn_ok", 300) + Button("btn_cancel", 320);
    return script;
}

// Each bar is 275 wide: a length of 255 plus the 20 of its thumb. One pixel of thumb travel is
// therefore one colour step, which the drag in the colour test relies on.
std::string ColorDialogLayout()
{
    std::string script = "window_visible true\n";
    int y = 0;
    for (const char* bar : {"sld_red", "sld_green", "sld_blue"}) {
        script += std::string("create_control slidebar ") + bar + "\n{\ncontrol_drawpoint 0 " + std::to_string(y) +
                  "\ncontrol_drawsize 275 20\ncslidebar_type horizontal\ncslidebar_length 255\n"
                  "addcontrol_image btn knob.dds 0 0 20 20\naddcontrol_drawsize 20 20\n"
                  "control_visible true\ncontrol_enable true\n}\n";
        y += 30;
    }
    return script + Edit("edt_red", 100) + Edit("edt_green", 130) + Edit("edt_blue", 160) + Button("btn_ok", 200) +
           Button("btn_cancel", 220);
}

class ToolDialogTest : public ToolUITest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the data folder and the manager used below belong to
        // it.
        ToolUITest::SetUp();
        data->Write("ui/com/ui_filedialog.txt", FileDialogLayout());
        data->Write("ui/com/ui_colordialog.txt", ColorDialogLayout());
        // The set covers a nested folder, a sibling folder, a file at the starting level, a file
        // that fails the *.skel filter and one in a different top folder. One byte of content is
        // enough, since the tests look only at names and paths.
        for (const char* file : {"Skel/human/body.skel", "Skel/human/Arm.skel", "Skel/human/notes.txt", "Skel/top.skel",
                                 "Skel/beast/wolf.skel", "Mesh/a.mesh"})
            data->Write(file, "x");
        InstallToolDialogs();
        // The lent pump captures this fixture, so it must be taken back before the fixture goes
        // away. Its false return ends the modal loop, while true asks for another pass.
        Platform::LendDialogPump([this] { return Pass(); });
    }
    // The pump and the backend are withdrawn before the base class tears down, so no dialog call
    // can reach the fixture's steps afterwards.
    void TearDown() override
    {
        Platform::LendDialogPump({});
        Platform::InstallDialogBackend(nullptr);
        ToolUITest::TearDown();
    }

    // One pass of the stepped loop: the next scripted action runs against the modal window; with
    // none left the loop reads the quit message.
    bool Pass()
    {
        // The pass that finds the queue empty is counted too, so one queued step followed by a
        // quit gives 2.
        ++passes;
        if (steps.empty())
            return false;
        // The step is moved out and popped before it runs. A step that itself asks for a dialog,
        // or queues more steps, then never meets itself at the front of the queue.
        std::function<bool()> step = std::move(steps.front());
        steps.pop_front();
        return step();
    }
    // Queues an action on the modal dialog window; the pass goes on.
    void Then(std::function<void(CUIWindow&)> action)
    {
        // The window does not exist yet when the step is queued, so it is looked up when the step
        // runs. Without a modal window the step records a failure and skips its action, but still
        // returns true so that the later steps are played.
        steps.push_back([this, action] {
            CUIWindow* modal = manager->GetModalWindow();
            EXPECT_NE(modal, nullptr);
            if (modal != nullptr)
                action(*modal);
            return true;
        });
    }
    void ThenClick(const std::string& name)
    {
        Then([this, name](CUIWindow& window) { Click(Control(&window, name)); });
    }
    void ThenType(const std::string& name, const std::string& text)
    {
        // Sets the text directly on the edit and sends no character messages, so neither focus nor
        // the dialog's input handling is involved.
        Then([this, name, text](CUIWindow& window) { static_cast<CUIEdit*>(Control(&window, name))->ChangeText(text); });
    }
    // Clicks the line of the list that shows the text (its row among the visible ones).
    void ThenPick(const std::string& list, const std::string& text)
    {
        // The index of the text in the dialog's lines is used as the row number in the control's
        // name. With the lines "..", "beast" and "human", picking "human" clicks
        // lst_folder_select_area02. Any list name other than lst_folder reads the file lines.
        Then([this, list, text](CUIWindow& window) {
            auto& dialog = dynamic_cast<CFileDialogWnd&>(window);
            const std::vector<std::string>& lines = list == "lst_folder" ? dialog.GetFolderLines() : dialog.GetFileLines();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i] == text) {
                    Click(Control(&window, list + "_select_area0" + std::to_string(i)));
                    return;
                }
            }
            // Reached when no line matched. The failure is not fatal, so the remaining steps still
            // run and can close the dialog.
            ADD_FAILURE() << text << " not in " << list;
        });
    }
    // Records what the file dialog shows.
    void ThenLook(std::vector<std::string>& folders, std::vector<std::string>& files, std::string& folder)
    {
        // The targets are captured by reference and filled only while the dialog runs, so the
        // caller's variables must outlive the DoModal call.
        Then([&](CUIWindow& window) {
            auto& dialog = dynamic_cast<CFileDialogWnd&>(window);
            folders = dialog.GetFolderLines();
            files = dialog.GetFileLines();
            folder = dialog.GetFolder();
        });
    }
    // Each call gives a fresh request that starts in Skel with the skeleton filter. The mode keeps
    // its default, which opens an existing file; a test that saves sets m_nMode itself.
    CCommonFileDlg SkeletonDialog()
    {
        CCommonFileDlg dialog;
        dialog.m_strTitle = "Skeleton File Select";
        dialog.SetFolder("Skel\\");
        dialog.AddFilter("Skeleton Files(*.skel)", "*.skel");
        return dialog;
    }

    std::deque<std::function<bool()>> steps;
    int passes = 0;
};

using Lines = std::vector<std::string>;

TEST_F(ToolDialogTest, TheFileDialogBrowsesBelowTheDataFolderAndAnswersThePath)
{
    // All steps have to be queued before DoModal, because that call does not return until the
    // dialog is answered or the pump stops.
    Lines folders, files, humanFolders, humanFiles, allFiles;
    std::string folder, humanFolder, allFolder;
    ThenLook(folders, files, folder);
    ThenPick("lst_folder", "human");
    ThenLook(humanFolders, humanFiles, humanFolder);
    ThenClick("btn_filter");
    Then([this](CUIWindow& window) { Click(Control(&window, "cmb_filter_select_area01")); });  // "All Files(*.*)"
    // This second look writes into humanFolders again, so the later check on it covers the folder
    // list after the filter change.
    ThenLook(humanFolders, allFiles, allFolder);
    ThenPick("lst_file", "body.skel");
    ThenClick("btn_ok");

    CCommonFileDlg dialog = SkeletonDialog();
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(folder, "Skel/");
    EXPECT_EQ(folders, (Lines{"..", "beast", "human"}));
    EXPECT_EQ(files, (Lines{"top.skel"}));
    EXPECT_EQ(humanFolder, "Skel/human/");
    EXPECT_EQ(humanFolders, (Lines{".."}));
    EXPECT_EQ(humanFiles, (Lines{"Arm.skel", "body.skel"}));
    EXPECT_EQ(allFiles, (Lines{"Arm.skel", "body.skel", "notes.txt"}));
    // The prefix is found although its case and its separator differ from the dialog's "Skel/".
    // The part that follows it comes back with forward slashes.
    EXPECT_EQ(dialog.GetPathAfter("skel\\"), "human/body.skel");
    EXPECT_EQ(manager->GetModalWindow(), nullptr);
    EXPECT_EQ(manager->FindWindowByName(CFileDialogWnd::kName), nullptr) << "the window is gone once answered";
    // An empty queue shows that the dialog lasted until the OK click and did not close on an
    // earlier step.
    EXPECT_TRUE(steps.empty());
}

TEST_F(ToolDialogTest, TheFolderListNeverLeadsAboveTheDataFolder)
{
    Lines folders, files, topFolders, topFiles;
    std::string folder, topFolder;
    // One step up from Skel reaches the top of the data folder, which the dialog reports as an
    // empty folder name.
    ThenPick("lst_folder", "..");
    ThenLook(topFolders, topFiles, topFolder);
    ThenClick("btn_cancel");

    CCommonFileDlg dialog = SkeletonDialog();
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(topFolder, "");
    // The "ui" folder is listed because the set-up wrote the dialog scripts there.
    EXPECT_EQ(topFolders, (Lines{"Mesh", "Skel", "ui"})) << "no way up at the top";
    EXPECT_EQ(dialog.GetFolder(), CCommonFileDlg().GetFolder() + "Skel\\") << "cancelled: nothing changed";

    // A request folder outside the data folder starts at its top.
    Platform::FileRequest outside;
    outside.folder = "/";
    outside.filters = {{"All Files(*.*)", "*.*"}};
    ThenLook(folders, files, folder);
    ThenClick("btn_cancel");
    std::string path = "kept";
    // This calls the platform layer directly, so the folder reaches the dialog exactly as the
    // request gives it. The path is preset to show that a cancelled choice leaves the caller's
    // value untouched.
    EXPECT_FALSE(Platform::ChooseFile(outside, path));
    EXPECT_EQ(folder, "");
    EXPECT_EQ(path, "kept");
}

TEST_F(ToolDialogTest, OpenModeRefusesANameThatIsNoExistingFileSaveModeTakesANewOne)
{
    // Open: a missing name, a wildcard and a way up are refused and the dialog stays open.
    ThenType("edt_name", "missing.skel");
    ThenClick("btn_ok");
    ThenType("edt_name", "*.skel");
    ThenClick("btn_ok");
    // This file does exist, so its refusal cannot be put down to a missing file.
    ThenType("edt_name", "../Mesh/a.mesh");
    ThenClick("btn_ok");
    Then([](CUIWindow& window) { EXPECT_EQ(dynamic_cast<CToolDialogWnd&>(window).GetState(), CToolDialogWnd::State::Open); });
    // The file on disk is top.skel. The name matches without regard to case, and the answer keeps
    // the spelling that was typed.
    ThenType("edt_name", "TOP.skel");
    ThenClick("btn_ok");
    CCommonFileDlg open = SkeletonDialog();
    ASSERT_TRUE(open.DoModal());
    EXPECT_EQ(open.GetPathAfter("skel\\"), "TOP.skel");

    ThenType("edt_name", "new.skel");
    ThenClick("btn_ok");
    CCommonFileDlg save = SkeletonDialog();
    // Mode 0 is the save mode, in which a name with no file behind it is accepted. After the
    // answer GetFolder holds the full path including the file name.
    save.m_nMode = 0;
    ASSERT_TRUE(save.DoModal());
    EXPECT_EQ(save.GetFolder(), CCommonFileDlg::AbsoluteDataFolder() + "Skel/new.skel");
}

TEST_F(ToolDialogTest, WhileOpenTheDialogAloneGetsTheInputAndTakesIt)
{
    // A window behind the dialog, whose edit holds the focus.
    CUIWindow* behind = Add("behind", "window_visible true\n" + Edit("edt_behind", 0));
    auto* edit = static_cast<CUIEdit*>(Control(behind, "edt_behind"));
    // The press gives the edit the focus, so a character that slipped past the dialog would show
    // up in its text.
    Mouse(edit, 1);
    bool keyTaken = false, wheelTaken = false, clickTaken = false;
    Then([&](CUIWindow&) {
        CCharMsg character('x');
        // OnMessage answering true means the input was taken. The three flags start as false, so
        // each must really be set while the dialog is open.
        keyTaken = manager->OnMessage(&character);
        CMouseWheelMsg wheel(120, MouseRecord{});
        wheelTaken = manager->OnMessage(&wheel);
        clickTaken = Click(edit);
    });
    ThenClick("btn_cancel");
    std::uint32_t color = 0;
    EXPECT_FALSE(Platform::ChooseColor({}, color));
    EXPECT_TRUE(keyTaken);
    EXPECT_TRUE(wheelTaken);
    EXPECT_TRUE(clickTaken);
    EXPECT_EQ(edit->GetText(), "") << "the window behind saw nothing";

    // Afterwards the input reaches it again.
    Mouse(edit, 1);
    CCharMsg character('y');
    manager->OnMessage(&character);
    // The text is exactly "y", which also shows that the earlier "x" was dropped and not held back
    // for later delivery.
    EXPECT_EQ(edit->GetText(), "y");
}

TEST_F(ToolDialogTest, TheColourDialogSetsItsBarsAndEditsAndAnswersTheColour)
{
    std::vector<std::int32_t> start;
    Then([&](CUIWindow& window) {
        for (const char* bar : {"sld_red", "sld_green", "sld_blue"})
            start.push_back(static_cast<CUISlideBar*>(Control(&window, bar))->GetSlideValue());
        // The fourth value is the blue edit's number, so the start check covers an edit as well as
        // the three bars.
        start.push_back(Util::ToInt(static_cast<CUIEdit*>(Control(&window, "edt_blue"))->GetText()));
    });
    // The green thumb dragged 200 further (from 0x20) shows in its edit; a red number above 255 is
    // cut.
    Then([&](CUIWindow& window) { Drag(Control(&window, "sld_green_btn"), 0, 0, 200, 0, false); });
    Then([&](CUIWindow& window) {
        EXPECT_EQ(static_cast<CUIEdit*>(Control(&window, "edt_green"))->GetText(), "232");
    });
    ThenType("edt_red", "300");
    Then([&](CUIWindow& window) { EXPECT_EQ(static_cast<CUISlideBar*>(Control(&window, "sld_red"))->GetSlideValue(), 255); });
    ThenClick("btn_ok");

    Platform::ColorRequest request;
    // Red is the lowest byte: 0x10 red, 0x20 green and 0x30 blue.
    request.color = 0x00302010;
    std::uint32_t color = 0;
    ASSERT_TRUE(Platform::ChooseColor(request, color));
    EXPECT_EQ(start, (std::vector<std::int32_t>{0x10, 0x20, 0x30, 0x30}));
    // Blue stays 0x30, green is 232 or 0xE8, and red is cut from 300 to 255 or 0xFF.
    EXPECT_EQ(color, 0x0030E8FFu);
}

TEST_F(ToolDialogTest, AQuitReadMeanwhileCancelsAndNoPumpCancelsAtOnce)
{
    ThenType("edt_name", "top.skel");  // then the loop reads the quit message
    CCommonFileDlg dialog = SkeletonDialog();
    EXPECT_FALSE(dialog.DoModal());
    // The first pass types the name and the second finds no step and reports the quit. The typed
    // name is valid, yet it is not taken as an answer.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(manager->FindWindowByName(CFileDialogWnd::kName), nullptr);
    EXPECT_EQ(manager->GetModalWindow(), nullptr);

    // An empty pump means there is no loop to run a dialog with, so the choice is refused without
    // any step being played.
    Platform::LendDialogPump({});
    passes = 0;
    std::uint32_t color = 0;
    EXPECT_FALSE(Platform::ChooseColor({}, color));
    EXPECT_EQ(manager->FindWindowByName(CColorDialogWnd::kName), nullptr) << "no window without a loop to run it";
}

TEST_F(ToolDialogTest, AMissingScriptCancelsWithAConsoleLineAndARequestWhileOpenIsCancelled)
{
    // The set-up has already written this script, so it is removed here. The pump is still lent,
    // which leaves the missing script as the cause of the cancel.
    std::filesystem::remove(data->Root() + "ui/com/ui_colordialog.txt");
    std::uint32_t color = 0;
    EXPECT_FALSE(Platform::ChooseColor({}, color));
    ASSERT_FALSE(kernel.printed.empty());
    EXPECT_EQ(kernel.printed.back(), "Dialog script missing: UI\\Com\\ui_colordialog.txt");
    EXPECT_EQ(manager->FindWindowByName(CColorDialogWnd::kName), nullptr);

    // Starts as true, so the last check holds only if the inner request really ran and was
    // refused.
    bool nested = true;
    Then([&](CUIWindow&) {
        CCommonFileDlg inner = SkeletonDialog();
        // The inner call must return without pumping. If it ran a loop of its own, it would use up
        // the cancel click queued for the outer dialog.
        nested = inner.DoModal();
    });
    ThenClick("btn_cancel");
    CCommonFileDlg outer = SkeletonDialog();
    EXPECT_FALSE(outer.DoModal());
    EXPECT_FALSE(nested);
}

} // namespace ToolDialogTesting
