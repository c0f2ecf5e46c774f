#pragma once
// The tool-tip window (id 11): the floating box with the tool-tip text of the control under the
// mouse. The window manager makes a fresh one for every text and destroys it when the mouse
// leaves.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class ToolTipWnd final : public Base {
public:
    static constexpr std::int32_t kId = 11;

    ToolTipWnd() : Base(kId, "UI/Game2/ui_tooltip.txt") {}
    // Keeps the text and hands it, markup and all, to the "textbox" text box when the layout has
    // one. The frame is not laid out around it yet.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_strText; }

private:
    std::string m_strText;
};

} // namespace Framework::UIHandler::Handler::Common
