#pragma once
// The guild member information window (id 49), a child of the guild window: one member's name,
// class, grade, peerage and level. The window manager opens it and hands it the five texts.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Guild {

class MemberInfoWnd final : public Base {
public:
    static constexpr std::int32_t kId = 49;
    // The labels that show the five texts, in the message's order.
    static constexpr const char* kLabels[5] = {"lbl_memberName", "lbl_class", "lbl_grade", "lbl_peerage", "lbl_level"};

    MemberInfoWnd() : Base(kId, "UI/Game2/Guild/ui_memberInfownd.txt") {}
    // Gives each text to its label, the member's name and grade name escaped for markup; a label
    // the layout lacks is passed over.
    void SetTexts(const std::string (&texts)[5]);
    // Asks the guild window to close it; taken.
    bool OnClose() override;
    // A click on "btn_exit" asks the guild window to close it (taken); nothing else is taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
};

} // namespace Framework::UIHandler::Handler::Guild
