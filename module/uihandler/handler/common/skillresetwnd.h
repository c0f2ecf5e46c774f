#pragma once
// The skill reset window (id 44): asks the player to confirm a reset of all skills. The window
// manager opens it on the skill handler's reset offer and hands it the offer's four numbers.

#include <array>
#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class SkillResetWnd final : public Base {
public:
    static constexpr std::int32_t kId = 44;

    SkillResetWnd() : Base(kId, "UI/Game2/MsgBox/ui_skillreset.txt") {}
    // Keeps the offer's four numbers, in the message's order (the skill points, the points already
    // spent, the count and the amount), and shows the question (text type 0, category 60, code
    // 29) with "<SKILLPOINT>" as "value1 ( value2 )", "<COUNT>" and "<BUYVALUE>" in "textbox",
    // scrolled to its last line.
    void SetValues(std::uint32_t value1, std::uint32_t value2, std::uint32_t value3, std::uint32_t value4);
    const std::array<std::uint32_t, 4>& GetValues() const { return m_dwValues; }

    // A button click closes the window (the reset window's hide); "btn_yes" then asks the server
    // for the reset. Taken; every other event is not.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    std::array<std::uint32_t, 4> m_dwValues{};
};

} // namespace Framework::UIHandler::Handler::Common
