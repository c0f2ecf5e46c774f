#pragma once
// The window handlers of the connection flow: the login message window, the loading window, the
// credit window and the queue window. Each builds its window from its layout file and keeps what
// it shows; until the window builder exists the windows are not drawn, and the handlers keep their
// state for whoever reads it.

#include <cstdint>
#include <string>

#include "module/ui/uihandler.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UIHandler::Handler {

// What every window handler has: its window (null while no layout can be built), its id and
// whether it is shown.
class Base : public Framework::UI::IUIHandler {
public:
    // Builds the window of the layout and binds itself as its handler; hidden.
    Base(std::uint32_t id, const std::string& layout);
    // Destroys the window.
    ~Base() override;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // The window id.
    std::uint32_t GetId() const { return m_dwId; }
    std::int32_t GetID() const override { return static_cast<std::int32_t>(m_dwId); }
    const std::string& GetLayout() const { return m_strLayout; }
    // Keeps the flag and sets the visibility of the window's root composite.
    void Show(bool show) override;
    bool IsShown() const { return m_bShown; }
    Framework::UI::IWindow* GetWindow() const override { return m_pWindow; }
    // Moves the window's top-left corner to (x, y), keeping its size; the place is kept also
    // without a window.
    void MoveTo(std::int32_t x, std::int32_t y);
    std::int32_t GetX() const { return m_nX; }
    std::int32_t GetY() const { return m_nY; }

private:
    std::uint32_t m_dwId;
    std::string m_strLayout;
    Framework::UI::IWindow* m_pWindow;  // owned
    bool m_bShown = false;
    std::int32_t m_nX = 0;
    std::int32_t m_nY = 0;
};

} // namespace Framework::UIHandler::Handler

namespace Framework::UIHandler::Handler::Login {

// The login message window (id 23): one line of text for the connection flow's progress and
// errors. It takes no message.
class MessageWnd final : public Base {
public:
    MessageWnd() : Base(23, "UI/Game2/ui_loginmessage.txt") {}
    // Writes the text into the label "lbl_message", which takes the keyboard focus.
    void SetMessage(const std::string& text) { m_strMessage = text; }
    const std::string& GetMessage() const { return m_strMessage; }

private:
    std::string m_strMessage;
};

} // namespace Framework::UIHandler::Handler::Login

namespace Framework::UIHandler::Handler::Loading {

// The loading window (id 25): the map's picture and a progress bar while a map preloads.
class LoadingWnd final : public Base {
public:
    LoadingWnd() : Base(25, "UI/Game2/ui_loadwnd.txt") {}
    // Hiding it after a map image was set opens the map title window (id 31).
    void Show(bool show) override;
    // Takes no message.
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // The number of steps.
    void SetTotal(std::uint32_t total) { m_dwTotal = total; }
    // The bar at done / total (nothing while the total is 0); the bar end shows at done = total.
    void SetProgress(std::uint32_t done);
    // The map's picture; the map title window learns the map index.
    void SetMapImage(std::uint16_t mapIndex);

    std::uint32_t GetTotal() const { return m_dwTotal; }
    std::uint32_t GetPercent() const { return m_dwPercent; }
    bool IsBarEndShown() const { return m_bBarEnd; }
    // The map whose title the map title window shows, and whether it is open.
    std::uint16_t GetTitleMap() const { return m_wTitleMap; }
    bool IsTitleOpen() const { return m_bTitleOpen; }

private:
    std::uint32_t m_dwTotal = 0;
    std::uint32_t m_dwPercent = 0;
    bool m_bBarEnd = false;
    bool m_bMapImage = false;
    std::uint16_t m_wTitleMap = 0;
    bool m_bTitleOpen = false;
};

} // namespace Framework::UIHandler::Handler::Loading

namespace Framework::UIHandler::Handler::Credit {

// The credit window (id 30), shown from its construction until it is destroyed.
class CreditWnd final : public Base {
public:
    explicit CreditWnd(const std::string& layout) : Base(30, layout) { Show(true); }
};

} // namespace Framework::UIHandler::Handler::Credit

namespace Framework::UIHandler::Handler::Common {

// The queue window (id 37): one text, with buttons that cancel the wait.
class TestManageWnd final : public Base {
public:
    TestManageWnd() : Base(37, "UI/Game2/ui_testManagewnd.txt") {}
    // Writes the text into the label "lbl_text".
    void SetText(const std::string& text) { m_strText = text; }
    const std::string& GetText() const { return m_strText; }
    // A click on "btn_exit" or "btn_cancel": posts the hide message of the queue window.
    void OnButton(const std::string& name);

private:
    std::string m_strText;
};

} // namespace Framework::UIHandler::Handler::Common
