#pragma once
// The waiting window (id 37): the connection flow's queue text while the server holds the player
// before entering, with buttons that cancel the wait. Its owner, the wait-enter command, makes,
// shows, moves and deletes it directly.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class TestManageWnd final : public Base {
public:
    static constexpr std::int32_t kId = 37;

    TestManageWnd() : Base(kId, "UI/Game2/ui_testManagewnd.txt") {}
    // Keeps the text and writes it into the label "lbl_text" when the layout has one.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_strText; }
    // A click on "btn_exit" or "btn_cancel" posts the waiting window's hide message and is taken;
    // the window stays until its owner deletes it.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    std::string m_strText;
};

} // namespace Framework::UIHandler::Handler::Common
