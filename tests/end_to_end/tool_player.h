#pragma once
// What the tools' end-to-end tests share: the program's own main loop on the SDL back end over a
// copy of the installed root, the player opening a tool from the start menu, clicking the tool
// windows' controls where the tool UI manager places them and walking the tools' file dialog.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "end_to_end.h"

class CUIControl;
class CFileDialogWnd;

namespace EndToEnd {

class ToolPlayerTest : public PlayerTest {
protected:
    // Lays out a copy of the installed root (what the tools save there changes nothing another
    // test reads) and installs the player over it; skips the test when no root is installed.
    void SetUp() override;
    // Removes the copy.
    void TearDown() override;


    // The tool window's control of the name, when it shows.
    static CUIControl* ToolControl(const std::string& window, const std::string& name);
    // The file dialog, when it stands as the modal window.
    static CFileDialogWnd* FileDialog();
    // Queues a click in the middle of the tool control's rectangle.
    void ClickOnTool(const CUIControl* control);
    // Whether the file dialog stands in the folder with one line of the text in the list
    // ("lst_folder" or "lst_file").
    static bool Lists(const std::string& folder, const std::string& list, const std::string& text);
    // The click on the line of the file dialog's list that shows the text; a failure when no such
    // line shows.
    void ClickOnLine(const std::string& list, const std::string& text);
    // The steps through the file dialog: down the folders below the one it opens in, the file's
    // line, then OK once the name stands in the name edit.
    void ThenChoose(const std::string& what, const std::string& opensIn, const std::vector<std::string>& folders, const std::string& file);
    // The steps from the start menu's button into the tool's scene, where the player clicks the
    // window's control.
    void ThenOpen(const std::string& button, const std::string& scene, const std::string& window, const std::string& control);
    // The steps out: once the edit is done (ready, then done), the leave message, which has no
    // sender in the program; the window's close once the login shows.
    void ThenLeave(const std::string& what, std::function<bool()> ready, std::function<void()> done = {});
    // Runs the program through the steps: it ends with status 0 at the window's close, by itself,
    // and nothing it wrote tells of a missing or broken file, a broken tool window or a failed
    // check, but for the expected texts, each shown as often as it is listed.
    void Play(const std::vector<std::string>& expected = {});

    std::string m_Root;
};

} // namespace EndToEnd
