#pragma once
// The base of the window handlers: a handler that builds its window from its layout file when it
// is made and destroys it with itself.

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
    // Builds the window of the layout and binds itself as its handler; the window shows as its
    // layout says until Show, and the shown flag starts clear.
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
