#pragma once
// The skill reset window (id 44): asks the player to confirm a reset of all skills. The window
// manager opens it on the skill handler's reset offer and hands it the offer's four numbers.

#include <array>
#include <cstdint>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class SkillResetWnd final : public Base {
public:
    static constexpr std::int32_t kId = 44;

    SkillResetWnd() : Base(kId, "UI/Game2/MsgBox/ui_skillreset.txt") {}
    // Keeps the offer's four numbers, in the message's order: the skill points, the points
    // already spent, the count and the amount.
    void SetValues(std::uint32_t value1, std::uint32_t value2, std::uint32_t value3, std::uint32_t value4)
    {
        m_dwValues = {value1, value2, value3, value4};
    }
    const std::array<std::uint32_t, 4>& GetValues() const { return m_dwValues; }

private:
    std::array<std::uint32_t, 4> m_dwValues{};
};

} // namespace Framework::UIHandler::Handler::Common
