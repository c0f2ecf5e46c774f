#pragma once
// The help dialog's and the mini help's UI handlers as the registry makes them; each loads its table
// file when made and registers its three console words.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/observer.h"

namespace Framework::GameHandler::Help {

// The table files.
inline constexpr const char* kHelpFile = "helpermapping.csv";
inline constexpr const char* kMiniHelpFile = "minihelp.csv";

// The cells of each line of the file from the first line given (split at every ',', empty cells
// kept, nothing trimmed), with its line number; a line with fewer cells than asked is logged
// "Invalid Line : (<n>) <text>" and left out. A missing file is reported once and gives none.
struct Line {
    std::uint32_t dwNumber;
    std::vector<std::string> cells;
};
std::vector<Line> ReadTable(const std::string& file, std::size_t first, std::size_t cells);
// The same over lines already read.
std::vector<Line> SplitLines(const std::vector<std::string>& lines, std::size_t first, std::size_t cells);
// A cell as a decimal number: leading blanks skipped, up to the first non-digit.
std::uint32_t Number(const std::string& cell);

// What both help windows share: the shown flag, the show and hide messages and the three console
// words (show, hide, reload the text table).
class Window {
public:
    using Post = void (*)();
    // Registers the three words (show, hide, refresh); show and hide post their messages.
    Window(const char* show, const char* hide, const char* refresh, Post showMessage, Post hideMessage);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the three words: show, hide, or the text table's reload.
    bool OnMessage(Framework::System::IMessage* message);
    // Posts the show message unless shown.
    void Show();
    // Posts the hide message.
    void Hide();
    bool IsShown() const { return m_bShown; }

private:
    Common::ConsoleWords m_Words;
    const char* m_szShow;
    const char* m_szHide;
    Post m_pShow;
    Post m_pHide;
    bool m_bShown = false;
};

} // namespace Framework::GameHandler::Help

namespace Framework::GameHandler::HelpDialog {

class UIHandler final : public IHelpDialog::IUIHandler, public Common::IObserver {
public:
    // Loads the help mapping file.
    UIHandler();
    // Takes the mapping lines as read from the file (every line is data).
    explicit UIHandler(const std::vector<std::string>& lines);
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // Takes "show_helpwnd", "hide_helpwnd" and "refresh_string".
    bool OnMessage(Framework::System::IMessage* message) override { return m_Window.OnMessage(message); }
    bool IsShown() const override { return m_Window.IsShown(); }
    void Show() override { m_Window.Show(); }
    void Hide() override { m_Window.Hide(); }
    bool Find(const std::string& name, std::uint32_t& packed, std::uint16_t& code) const override;
    const std::map<std::uint16_t, std::string>* GetCategory(std::uint16_t category) const override;
    std::string GetText(std::uint16_t category, std::uint16_t code) const override;
    void Notify() override {}

private:
    void Fill(const std::vector<Help::Line>& lines);

    Help::Window m_Window;
    std::map<std::string, std::uint32_t> m_Mapping;
};

} // namespace Framework::GameHandler::HelpDialog

namespace Framework::GameHandler::MiniHelp {

class UIHandler final : public IMiniHelp::IUIHandler, public Common::IObserver {
public:
    // Loads the tip file.
    UIHandler();
    // Takes the tip lines as read from the file (the first line is a header).
    explicit UIHandler(const std::vector<std::string>& lines);
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    // Takes "show_minihelpwnd", "hide_minihelpwnd" and "refresh_ministring".
    bool OnMessage(Framework::System::IMessage* message) override { return m_Window.OnMessage(message); }
    void Show() override { m_Window.Show(); }
    void Hide() override { m_Window.Hide(); }
    bool IsShown() const override { return m_Window.IsShown(); }
    IMiniHelp::MiniHelpTip GetCurrent() override;
    IMiniHelp::MiniHelpTip GetFirst() override;
    IMiniHelp::MiniHelpTip GetNext() override;
    std::string GetText(std::uint16_t category, std::uint16_t code) const override;
    void Notify() override {}

private:
    void Fill(const std::vector<Help::Line>& lines);

    Help::Window m_Window;
    std::map<std::uint16_t, IMiniHelp::MiniHelpTip> m_Tips;
    std::map<std::uint16_t, IMiniHelp::MiniHelpTip>::const_iterator m_Cursor;
};

} // namespace Framework::GameHandler::MiniHelp
