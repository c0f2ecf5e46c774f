#pragma once
// The windows of the character screens: the character selection (17), the character creation
// (16) and the start map choice that completes a creation (20). They hold no game logic: each
// turns its button clicks into one message for the scene that runs the screen.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_charselectwnd.txt".
class CharSelectWnd final : public Base {
public:
    static constexpr std::int32_t kId = 17;

    CharSelectWnd() : Base(kId, "UI/Game2/ui_charselectwnd.txt") {}
    // Button clicks post CSelectCharMsg: "btn_create_char" (0, 0), "btn_logout" (1, 0),
    // "btn_connect" (2, 0), "btn_delete_char" (3, 0), "character_list_btn_N" (4, N) for N 0 to 5.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
    // Its own boxes' results (owner 17) are taken; the deletion box (sub-code 1) answered 1 with
    // the confirmation word (text (30, 27), never empty) typed confirms the pending deletion.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
};

// Built from "UI/Game2/ui_classselectwnd.txt".
class CharCreateWnd final : public Base {
public:
    static constexpr std::int32_t kId = 16;

    CharCreateWnd() : Base(kId, "UI/Game2/ui_classselectwnd.txt") {}
    // A press of "btn_turn_left" or "btn_turn_right" posts CCreateCharMsg 2 or 3 and starts the
    // turning; clicks: "btn_ok" opens the start map window (20), "btn_back" posts 0,
    // "btn_list_1" to "btn_list_4" post 4 to 7, "btn_list_5" and "btn_list_6" are taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
    // A tick posts CCreateCharMsg (13, elapsed); after every message, a turning button no longer
    // held posts (12, 0) once. Takes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;
    // 0 none, 1 the left button held, 2 the right one.
    std::uint8_t GetTurning() const { return m_byTurning; }

private:
    std::uint8_t m_byTurning = 0;
};

// Built from "UI/Game2/ui_charstartwnd.txt".
class CharStartWnd final : public Base {
public:
    static constexpr std::int32_t kId = 20;

    CharStartWnd() : Base(kId, "UI/Game2/ui_charstartwnd.txt") {}
    // "btn_briken" and "btn_loa" post CCreateCharMsg 10 or 11, the start map window's close, then
    // CCreateCharMsg 1; "btn_exit" posts the close only.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
};

} // namespace Framework::UIHandler::Handler::Common
