#pragma once
// The guild mark confirmation window (id 51): asks to confirm a new guild mark. The window
// manager opens it and hands it the mark's background and icon.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Guild {

class MarkConfirmWnd final : public Base {
public:
    static constexpr std::int32_t kId = 51;

    MarkConfirmWnd() : Base(kId, "UI/Game2/Guild/ui_markconfirmwnd.txt") {}
    // Keeps the background and icon indices of the mark to confirm and shows them on
    // "pan_markBg" and "pan_markIcon" (each panel keeps its colour and picture, the index is new).
    void SetMark(std::uint32_t background, std::uint32_t icon);
    std::uint32_t GetBackground() const { return m_dwBackground; }
    std::uint32_t GetIcon() const { return m_dwIcon; }
    // Closes through the guild handler's mark-confirm hide; taken.
    bool OnClose() override;
    // Clicks: "btn_yes" asks the guild handler to change the mark to (icon, background), then
    // hides; "btn_no" and "btn_exit" hide. Those are taken, nothing else.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    std::uint32_t m_dwBackground = 0;
    std::uint32_t m_dwIcon = 0;
};

} // namespace Framework::UIHandler::Handler::Guild
