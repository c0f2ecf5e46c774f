#pragma once
// The guild mark confirmation window (id 51): asks to confirm a new guild mark. The window
// manager opens it and hands it the mark's background and icon.

#include <cstdint>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Guild {

class MarkConfirmWnd final : public Base {
public:
    static constexpr std::int32_t kId = 51;

    MarkConfirmWnd() : Base(kId, "UI/Game2/Guild/ui_markconfirmwnd.txt") {}
    // Keeps the background and icon indices of the mark to confirm.
    void SetMark(std::uint32_t background, std::uint32_t icon)
    {
        m_dwBackground = background;
        m_dwIcon = icon;
    }
    std::uint32_t GetBackground() const { return m_dwBackground; }
    std::uint32_t GetIcon() const { return m_dwIcon; }

private:
    std::uint32_t m_dwBackground = 0;
    std::uint32_t m_dwIcon = 0;
};

} // namespace Framework::UIHandler::Handler::Guild
