#pragma once
// The developer console window: an output pane that mirrors the last lines of the kernel's console
// display, a command line with a history and word completion, and Ctrl with the grave-accent key
// to show and hide it. The window ("UI/Console/UI_Main.txt", window id 54) is built once here;
// the model center's open console owns one and adds the face of its open-console list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/systemmodel/isystemmodel.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"

namespace Framework::UI::Control {
class Edit;
class TextBox;
}

namespace Framework::Model::System {

class ConsoleWindow;

// The keys of the console window while it has the keyboard focus: Tab completes, Up and Down step
// through the history, Ctrl with the grave-accent key toggles. Those key-downs are taken.
class FocusReceiver final : public Framework::UI::IWindow::IFocusReceiver {
public:
    explicit FocusReceiver(ConsoleWindow* console) : m_pConsole(console) {}
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    ConsoleWindow* m_pConsole;
};

// Ctrl with the grave-accent key, whichever window has the focus: toggles and is taken.
class Shortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    explicit Shortcut(ConsoleWindow* console) : m_pConsole(console) {}
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    ConsoleWindow* m_pConsole;
};

// The console window and its logic. It is the window's handler; the window, the focus receiver,
// the shortcut and the history are its own.
class ConsoleWindow final : public Framework::UI::IUIHandler {
public:
    static constexpr std::int32_t kWindowId = 54;
    static constexpr const char* kLayout = "UI/Console/UI_Main.txt";
    // One output line per this many pixels of the output pane's height.
    static constexpr std::int32_t kLineHeight = 16;
    // The virtual keys it reads.
    static constexpr std::uint32_t kKeyTab = 9;
    static constexpr std::uint32_t kKeyControl = 17;
    static constexpr std::uint32_t kKeyUp = 38;
    static constexpr std::uint32_t kKeyDown = 40;
    static constexpr std::uint32_t kKeyToggle = 192;

    // Makes the focus receiver, builds the window from the layout (none when the layout cannot be
    // built; everything below then does nothing), binds itself and the focus receiver to it, looks
    // up "text_out" and "edit_command" (either may be missing) and adds the shortcut to the window
    // handler.
    ConsoleWindow();
    // Destroys the window through the window factory, removes and deletes the shortcut, deletes
    // the focus receiver.
    ~ConsoleWindow() override;
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    std::int32_t GetID() const override { return kWindowId; }
    // The window; null when the layout could not be built.
    Framework::UI::IWindow* GetWindow() const override { return m_pWindow; }

    // Enter in "edit_command" (edit type 2, subtype 4): the line is taken out of the edit, run by
    // the kernel's console and added to the history; true. Any other event: false.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Sets the output pane's text to the last (pane height / 16) display lines, aligned to the
    // bottom with empty lines above; nothing without the pane. A backslash of a line is escaped
    // before the lines are joined, so that it shows as printed instead of breaking the line.
    void Refresh();
    // Appends the line unless it equals the newest entry; the cursor goes past the newest entry.
    void AddHistory(const std::string& line);
    // One entry back (towards the oldest) or forward; the edit then shows the entry, or nothing
    // once past the newest. Nothing with an empty history, back at the oldest or forward past the
    // newest.
    void HistoryBack();
    void HistoryForward();
    // Completes the edit's text against the registered console words: one match gives the word
    // and a blank; several print "? " and each word on the console display and leave their longest
    // common prefix; none changes nothing.
    void Complete();
    // Shows the hidden window or hides the shown one; shown, the command line gets the keyboard
    // focus (Focus::Force with the edit's composite id is posted).
    void Toggle();

    // The history, oldest first, and the cursor (its size means past the newest entry).
    const std::vector<std::string>& GetHistory() const { return m_vecHistory; }
    std::size_t GetHistoryCursor() const { return m_nHistoryCursor; }

private:
    Framework::UI::Control::Edit* Edit() const;
    Framework::UI::Control::TextBox* Output() const;
    void SetEditText(const std::string& text) const;

    Framework::UI::IWindow* m_pWindow = nullptr;  // owned, destroyed through the window factory
    Framework::UI::IControl::IComposite* m_pEdit = nullptr;
    Framework::UI::IControl::IComposite* m_pOutput = nullptr;
    std::vector<std::string> m_vecHistory;
    std::size_t m_nHistoryCursor = 0;
    std::unique_ptr<FocusReceiver> m_pFocusReceiver;
    std::unique_ptr<Shortcut> m_pShortcut;
};

// The console the model center opens on the first open request, in its open-console list until
// its teardown; it is hidden and shown, never closed.
class OpenConsole final : public Framework::Model::ISystem {
public:
    OpenConsole() = default;
    OpenConsole(const OpenConsole&) = delete;
    OpenConsole& operator=(const OpenConsole&) = delete;

    // The tick refreshes the output pane (not taken); a further open request prints "Console
    // Already Opened" on the console display and is taken; nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;

    ConsoleWindow& GetConsole() { return m_Console; }

private:
    ConsoleWindow m_Console;
};

} // namespace Framework::Model::System
