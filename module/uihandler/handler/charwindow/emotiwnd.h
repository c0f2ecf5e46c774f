#pragma once
// The emotion page of the character window (id 24): twelve emotion buttons "emo_10" to "emo_21"
// whose number the player's character plays, and the page buttons it shares with the skill and
// state pages. The window manager makes it on the emotion window's show message.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::CharWindow {

class EmotiWnd final : public Base {
public:
    static constexpr std::int32_t kId = 24;

    // Builds "UI/Game2/CharWindow/ui_emotionwnd.txt", checks "btn_action" and gives each emotion
    // button its tool-tip (text type 0, category 50, codes 1 to 12) in font 3.
    EmotiWnd();

    // While neither the state page nor the skill page is open and the emotion window is: hides
    // it and answers true; otherwise false.
    bool OnClose() override;
    // Button clicks: the page buttons and "btn_exit" (taken). An emotion button's press or click
    // plays the number after "emo_" once per click: the left button raises a click at its press
    // and again at its release, and the second is taken without playing.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    // The emotion button whose press has played and whose release is still to come; "" for none.
    std::string m_strPressed;
};

} // namespace Framework::UIHandler::Handler::CharWindow
