#pragma once
// The game masters' windows: the tool window (id 33), whose buttons and edits send the game-master
// commands and which shows the player and monster counts the minimap collects, and the message
// window, which shows the last game-master notices for 40 seconds. The tool window's requests go
// through the game-master provider; without one its buttons send nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::GMTool {

class GMToolWnd final : public Base {
public:
    static constexpr std::int32_t kId = 33;

    GMToolWnd() : Base(kId, "UI/Game2/GMTool/ui_gmtoolwnd.txt") {}
    // On each tick "lbl_userinfo" shows "PC_Count : %d \tMonster : %d" with the minimap's
    // counters; never takes a message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Takes the clicks of its buttons (see the table in the .cpp): notices, summon and return by
    // "edit_posname", the counters' reset, regen, player count, the limits by "edit_count" and the
    // game's end by "edit_kickmin", "edit_exit" and "edit_exitmin"; "btn_view", "btn_exit" and
    // "btn_clear" show, hide and clear the edits.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
};

class GMMessage final : public Base {
public:
    // The time a notice stays, in milliseconds.
    static constexpr std::uint32_t kTimeout = 40000;
    // The labels "lbl_text0" to "lbl_text3".
    static constexpr std::size_t kLabelCount = 4;

    GMMessage() : Base(GMToolWnd::kId, "UI/Game2/GMTool/ui_gmmessagewnd.txt") {}
    // On each tick while active, counts the elapsed time; past kTimeout the four labels are hidden,
    // the window turns inactive and forgets its lines. Never takes a message.
    bool OnMessage(Framework::System::IMessage* message) override;
    bool OnEvent(std::int32_t, const std::string&, std::int32_t, std::int32_t) override { return false; }
    // A notice: the window turns active and its time starts again. The held lines, oldest first,
    // fill the labels from "lbl_text0"; once four are held the list is emptied, so that the next
    // line starts again at "lbl_text0".
    void AddLine(const std::string& text);

    bool IsActive() const { return m_bActive; }
    const std::vector<std::string>& GetLines() const { return m_Lines; }

private:
    bool m_bActive = false;
    std::uint32_t m_dwElapsed = 0;
    std::vector<std::string> m_Lines;
};

} // namespace Framework::UIHandler::Handler::GMTool
