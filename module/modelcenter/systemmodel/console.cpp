/*
 * Connects a console window to the kernel's console. Key-downs arrive through the focus receiver
 * or the shortcut and become calls for completion, history or toggling, while Enter in the command
 * line arrives as a window event and is executed. Output flows the other way: on each time message
 * the pane's text is rebuilt from the console display. The window, its controls and the global
 * instances may each be absent, so the methods test for null before using them.
 */
#include "module/modelcenter/systemmodel/console.h"

#include "module/controller/event/input.h"
#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/message/systemmsg.h"
#include "module/system/console/console.h"
#include "module/system/util/util.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/textbox.h"
#include "module/ui/message.h"

namespace Framework::Model::System {

namespace {

constexpr const char* kOutputName = "text_out";
constexpr const char* kEditName = "edit_command";
constexpr std::int32_t kEnterSubtype = 4;
constexpr const char* kAlreadyOpened = "Console Already Opened";

bool ControlHeld()
{
    auto* input = Framework::Controller::MsgQueue::Event::IInput::ms_pInstance;
    return input != nullptr && input->IsKeyDown(ConsoleWindow::kKeyControl);
}

// The virtual key of a key-down message; false for any other message.
bool KeyDown(Framework::System::IMessage* message, std::uint32_t& key)
{
    // The type is checked before the cast, so other messages are never read as key messages.
    if (message == nullptr || message->GetType() != CKeyDownMsg::kType)
        return false;
    key = static_cast<const CKeyDownMsg*>(message)->m_dwKey;
    return true;
}

void PrintLine(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(line);
}

} // namespace

bool FocusReceiver::OnMessage(Framework::System::IMessage* message)
{
    std::uint32_t key = 0;
    if (!KeyDown(message, key))
        return false;
    switch (key) {
    case ConsoleWindow::kKeyTab:
        m_pConsole->Complete();
        return true;
    case ConsoleWindow::kKeyUp:
        m_pConsole->HistoryBack();
        return true;
    case ConsoleWindow::kKeyDown:
        m_pConsole->HistoryForward();
        return true;
    case ConsoleWindow::kKeyToggle:
        // Without Ctrl the key is not taken, so it stays available as ordinary input.
        if (!ControlHeld())
            return false;
        m_pConsole->Toggle();
        return true;
    default:
        return false;
    }
}

bool Shortcut::OnMessage(Framework::System::IMessage* message)
{
    std::uint32_t key = 0;
    if (!KeyDown(message, key) || key != ConsoleWindow::kKeyToggle || !ControlHeld())
        return false;
    m_pConsole->Toggle();
    return true;
}

// The focus receiver is made in the initializer list because the window is given a raw pointer to
// it in the body.
ConsoleWindow::ConsoleWindow() : m_pFocusReceiver(std::make_unique<FocusReceiver>(this))
{
    m_pWindow = Framework::UI::Window::Factory::Build(kLayout);
    if (m_pWindow != nullptr) {
        m_pWindow->SetHandler(this);
        m_pWindow->SetFocusReceiver(m_pFocusReceiver.get());
        m_pOutput = m_pWindow->FindByName(kOutputName);
        m_pEdit = m_pWindow->FindByName(kEditName);
    }
    // The shortcut is added even when no window was built; Toggle then finds no root and returns.
    m_pShortcut = std::make_unique<Shortcut>(this);
    if (auto* keys = Framework::UI::IWindow::IHandler::ms_pInstance)
        keys->AddShortcut(m_pShortcut.get());
}

ConsoleWindow::~ConsoleWindow()
{
    // The window goes first, while the focus receiver it points to still exists; the smart
    // pointers release their objects only after this body ends.
    Framework::UI::Window::Factory::Destroy(m_pWindow);
    // Removal must come before the shortcut is freed, or the handler would keep a pointer to a
    // deleted object.
    if (auto* keys = Framework::UI::IWindow::IHandler::ms_pInstance)
        keys->RemoveShortcut(m_pShortcut.get());
}

Framework::UI::Control::Edit* ConsoleWindow::Edit() const
{
    // The layout decides what kind of control carries the name, so the type is checked before the
    // cast and a mismatch counts as no edit.
    Framework::UI::IControl* control = m_pEdit != nullptr ? m_pEdit->GetControl() : nullptr;
    return control != nullptr && control->GetType() == Framework::UI::IControl::kEdit
               ? static_cast<Framework::UI::Control::Edit*>(control)
               : nullptr;
}

Framework::UI::Control::TextBox* ConsoleWindow::Output() const
{
    Framework::UI::IControl* control = m_pOutput != nullptr ? m_pOutput->GetControl() : nullptr;
    return control != nullptr && control->GetType() == Framework::UI::IControl::kTextBox
               ? static_cast<Framework::UI::Control::TextBox*>(control)
               : nullptr;
}

void ConsoleWindow::SetEditText(const std::string& text) const
{
    if (Framework::UI::Control::Edit* edit = Edit())
        edit->SetText(text);
}

bool ConsoleWindow::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kEdit || subtype != kEnterSubtype || name != kEditName)
        return false;
    Framework::UI::Control::Edit* edit = Edit();
    // The text is copied before the edit is cleared, since the line is still needed for execution
    // and history. An empty line takes the same path as any other.
    const std::string line = edit != nullptr ? edit->GetText() : std::string();
    SetEditText("");
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->ExecuteConsole(line);
    AddHistory(line);
    return true;
}

void ConsoleWindow::Refresh()
{
    Framework::UI::Control::TextBox* output = Output();
    auto* console = Framework::System::Support::IConsole::ms_pInstance;
    if (output == nullptr || console == nullptr || console->GetDisplay() == nullptr)
        return;
    const Framework::UI::Rect& rect = m_pOutput->GetState().rect;
    // The height is computed in 64 bits so that the subtraction cannot overflow. A pane 100 pixels
    // high gives 100 / 16 = 6 lines.
    const std::int64_t shown = (static_cast<std::int64_t>(rect.bottom) - rect.top) / kLineHeight;
    const Framework::System::Support::Console::IDisplay& display = *console->GetDisplay();
    const std::int64_t last = display.GetLineCount();
    std::string text;
    for (std::int64_t line = last - shown; line < last; ++line) {
        if (line >= 0) {
            // A backslash of the line would end it: it goes as its escape. Brackets stay, since the
            // pane shows a line without markup tags as written.
            std::string printed = display.GetLine(static_cast<std::uint32_t>(line));
            Util::ReplaceAll(printed, "\\", "[:BS:]");
            text += printed;
        }
        // The separator is added for negative positions too; these are the empty lines that push
        // the text to the bottom.
        text += '\\';
    }
    output->SetText(text, false);
}

void ConsoleWindow::AddHistory(const std::string& line)
{
    // Only the newest entry is compared, so "a", "b", "a" is kept as three entries, while "a", "a"
    // is kept as one.
    if (m_vecHistory.empty() || m_vecHistory.back() != line)
        m_vecHistory.push_back(line);
    m_nHistoryCursor = m_vecHistory.size();
}

void ConsoleWindow::HistoryBack()
{
    if (m_vecHistory.empty() || m_nHistoryCursor == 0)
        return;
    // With entries "a" and "b" the cursor rests at 2; one step back shows "b" at 1, the next shows
    // "a" at 0, and a further step is stopped by the check above.
    --m_nHistoryCursor;
    SetEditText(m_vecHistory[m_nHistoryCursor]);
}

void ConsoleWindow::HistoryForward()
{
    if (m_vecHistory.empty() || m_nHistoryCursor >= m_vecHistory.size())
        return;
    ++m_nHistoryCursor;
    // Stepping past the newest entry makes the cursor equal the size, which is no valid index, so
    // the edit is emptied instead.
    SetEditText(m_nHistoryCursor < m_vecHistory.size() ? m_vecHistory[m_nHistoryCursor] : std::string());
}

void ConsoleWindow::Complete()
{
    Framework::UI::Control::Edit* edit = Edit();
    auto* words = Framework::System::Support::Console::ICommand::ms_pInstance;
    if (edit == nullptr || words == nullptr)
        return;
    std::vector<const ConsoleCommandEntry*> matches;
    words->FindByPrefix(edit->GetText(), matches);
    if (matches.empty())
        return;
    if (matches.size() == 1) {
        // The blank after the word lets arguments be typed at once.
        edit->SetText(matches.front()->name + " ");
        return;
    }
    std::string common = matches.front()->name;
    // The first match is also compared with itself, so that it gets printed like the others.
    for (const ConsoleCommandEntry* match : matches) {
        common.resize(static_cast<std::size_t>(Util::CommonPrefixLength(common, match->name) + 1));
        PrintLine("? " + match->name);
    }
    edit->SetText(common);
}

void ConsoleWindow::Toggle()
{
    Framework::UI::IControl::IComposite* root = m_pWindow != nullptr ? m_pWindow->GetComposite() : nullptr;
    if (root == nullptr)
        return;
    // The state is read from the root composite rather than kept here, so a change of visibility
    // made elsewhere is respected.
    const bool show = !root->GetDesc().visible;
    root->SetVisible(show);
    // Focus is requested only when showing, and as a posted message, so it does not take effect
    // within this call.
    if (show && m_pEdit != nullptr)
        PostMessageToKernel(new Framework::UI::Message::Focus::Force(m_pEdit->GetId()));
}

bool OpenConsole::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        m_Console.Refresh();
        // The time message is not taken, so other receivers can still get it. Refresh does not
        // look at visibility, so the pane is rebuilt while hidden as well.
        return false;
    }
    if (message->GetType() == Framework::Model::Message::System::OpenConsole::kType) {
        PrintLine(kAlreadyOpened);
        return true;
    }
    return false;
}

} // namespace Framework::Model::System
