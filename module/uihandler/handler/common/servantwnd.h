#pragma once
// The servant window (id 36): the summoned servant's portrait, name, hit points and current
// command, with a pop-up list of the five commands. The window manager makes it on the servant's
// show message.

#include <cstdint>
#include <string>

#include "module/ui/control.h"
#include "module/uihandler/handler/controlcheck.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class ServantWnd final : public Base {
public:
    static constexpr std::int32_t kId = 36;
    // The commands, in order: attack, free, call, stop, destroy.
    static constexpr std::uint32_t kCommands = 5;
    static constexpr const char* kButtons[kCommands] = {"btn_attack", "btn_free", "btn_call", "btn_stop", "btn_destroy"};

    // Builds "UI/Game2/ui_servantwnd.txt", gives the command buttons their tool-tips (text type 0,
    // category 400, codes 1, 2, 4, 5, 6), selects the free command and shows the servant's name,
    // portrait and hit points. A required control the layout lacks is reported once with its check
    // text and its step left out.
    ServantWnd();

    void Show(bool) override {}
    // The tick reads the hit points again (not taken); the servant's command selection shows the
    // command and gives it to the servant (taken; a number past the five commands is ignored).
    bool OnMessage(Framework::System::IMessage* message) override;
    // A click on "pan_curcommand" opens the command list; a click on a command button selects it.
    // Both taken; nothing else is.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    // The command's text.
    static std::string CommandText(std::uint32_t command);
    // The named composite's control of the class; reported once (with the check text) when missing.
    template <typename Control>
    Control* Require(const std::string& name, const char* check)
    {
        return m_Check.Need<Control>(*this, name, check);
    }
    Framework::UI::IControl::IComposite* RequireComposite(const std::string& name)
    {
        return m_Check.NeedComposite(*this, name, "pComposite != NULL");
    }

    // Gives the command buttons their tool-tips.
    void SetupButtons();
    // "lbl_name" shows the servant's name.
    void RefreshName();
    // "pan_servant" shows the servant's portrait.
    void RefreshPortrait();
    void SelectCommand(std::uint32_t command);
    void OpenCommandList();
    void RefreshHp();

    float m_fHp = 0.0f;
    float m_fMaxHp = 0.0f;
    bool m_bHpRead = false;
    ControlCheck m_Check;
};

} // namespace Framework::UIHandler::Handler::Common
