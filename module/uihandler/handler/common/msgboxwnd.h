#pragma once
// The message box window (id 5): the one modal question box of the game. The window manager makes
// it when no box is open and opens it with a show message naming a layout under
// "UI/Game2/MsgBox/"; the box answers once (1 yes, 0 no) by posting the hide message with its code
// and owner, and the window manager destroys it then. While a box is built the modal feature's
// box-open flag is set.

#include <cstdint>
#include <string>

#include "module/ui/uihandler.h"

namespace Framework::GameHandler::Message::MsgBox {
class ShowUI;
}
namespace Framework::UI {
class IWindow;
}

namespace Framework::UIHandler::Handler::Common {

class MsgBoxWnd final : public Framework::UI::IUIHandler {
public:
    static constexpr std::int32_t kId = 5;
    // The folder of the box layouts.
    static constexpr const char* kLayoutFolder = "UI/Game2/MsgBox/";

    MsgBoxWnd() = default;
    // Destroys an open box's window and clears the box-open flag.
    ~MsgBoxWnd() override;
    MsgBoxWnd(const MsgBoxWnd&) = delete;
    MsgBoxWnd& operator=(const MsgBoxWnd&) = delete;

    // Builds nothing: the window comes with the box.
    void Create() override {}
    // Runs the progress bar on each tick while a box is open; answers 1 when its time ran out.
    // Takes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool show) override { m_bShown = show; }
    // Answers 0 when a window exists; false without one.
    bool OnClose() override;
    std::int32_t GetID() const override { return kId; }
    // "btn_yes" clicked answers 1, "btn_no" clicked 0 (both taken); Enter in "edit_text" presses
    // yes (not taken).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
    Framework::UI::IWindow* GetWindow() const override { return m_pWindow; }

    // Opens the box of the message: builds the layout's window, sets the box-open flag, keeps the
    // code, owner and time and shows the text. Nothing while a box is open or for null. A layout
    // that cannot be built is reported, sets no flag and the box answers 0 with an empty text at
    // once, so that it closes again and its owner hears "no".
    void Open(const Framework::GameHandler::Message::MsgBox::ShowUI* message);
    // Answers 1 when the layout has a "btn_yes" button.
    void PressYes();

    bool IsOpen() const { return m_bOpen; }
    bool IsShown() const { return m_bShown; }
    bool IsAnswered() const { return m_bAnswered; }
    // The box kind: 0 none, 1 text panel, 2 edit field, 3 text box.
    std::int32_t GetKind() const { return m_nKind; }

private:
    // The composite's control of the name and type, or null.
    Framework::UI::IControl* Control(const std::string& name, std::int32_t type) const;
    void SetText(const std::string& text);
    // One tick of the progress bar at the server time; true when the time ran out.
    bool Step(std::uint32_t now);
    // Posts the hide message with the result, once per box.
    void Answer(std::int32_t result);

    Framework::UI::IWindow* m_pWindow = nullptr; // owned
    bool m_bShown = false;
    bool m_bOpen = false;
    bool m_bAnswered = false;
    std::uint16_t m_wCode = 0;
    std::int32_t m_nOwner = 0;
    std::int32_t m_nKind = 0;
    std::string m_strText;         // a text box's stored text, carried back by the answer
    std::uint32_t m_dwDuration = 0;
    bool m_bStarted = false;
    std::uint32_t m_dwEnd = 0;
    float m_fFraction = 0;
    Framework::UI::IControl* m_pProgress = nullptr; // the layout's progress bar, not owned
};

} // namespace Framework::UIHandler::Handler::Common
