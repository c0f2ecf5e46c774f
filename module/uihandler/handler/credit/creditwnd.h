#pragma once
// The credit window (id 30): the picture the connection flow's logo command shows while the logo
// fades. It takes nothing; its owner makes and deletes it.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Credit {

class CreditWnd final : public Base {
public:
    static constexpr std::int32_t kId = 30;
    static constexpr const char* kLayout = "UI/Game2/ui_creditwnd.txt";

    // Built from the layout its creator names; shown as built.
    explicit CreditWnd(const std::string& layout = kLayout) : Base(kId, layout) {}
    // Does nothing: the window stays as its layout shows it.
    void Show(bool) override {}
};

} // namespace Framework::UIHandler::Handler::Credit
