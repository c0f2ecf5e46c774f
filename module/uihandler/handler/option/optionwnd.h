#pragma once
// The options window (id 40): three pages (screen, sound, game) over a private copy of the option
// record. Most changes take effect at once (renderer switches by console lines, volumes by
// messages, the display mode through the view center); "btn_ok" keeps the copy as the current
// options and writes the option file; cancelling brings the saved options back. The window manager
// makes it on the option window's show message; the window posts the hide itself when it closes.

#include <cstdint>
#include <string>

#include "module/driverkernel/table/optiontable.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Option {

class OptionWnd final : public Base {
public:
    static constexpr std::int32_t kId = 40;
    // The chat line of a click on the window-mode check: switching to window mode is not supported.
    static constexpr const char* kNoWindowMode = "현재 윈도우 모드로 변경은 지원되지 않습니다.";

    // Builds "UI/Game2/Option/ui_optionwnd.txt", loads the current options into the controls and
    // shows the screen page.
    OptionWnd();

    // Closes the window and takes the saved options back (the display mode stays); true.
    bool OnClose() override;
    // The buttons, check panels, radio panels, the display combo box and the three slide bars.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // The window's copy of the option record.
    const Framework::DriverKernel::Table::OptionRecord& GetOptions() const { return m_Options; }

private:
    void LoadOptions();
    // The local player's input mode, the mini help, the renderer's switches, the trace and the
    // gamma, then the effect and background volumes.
    void ApplyOptions();
    void ShowPage(const std::string& page);
    // Flips the named control's check mark; the new state, 1 or 0.
    std::uint8_t ToggleCheck(const std::string& name);
    void SetCheck(const std::string& name, bool checked);
    // Moves the group's marker onto the panel of the number; the number read as an integer.
    std::int32_t SelectRadio(const std::string& group, const std::string& number);
    // SelectRadio of the trace's and of the control type's group.
    std::int32_t SelectTrace(const std::string& number) { return SelectRadio("pan_trace_", number); }
    std::int32_t SelectControl(const std::string& number) { return SelectRadio("pan_control_", number); }
    void FillDisplayModes();
    // Posts the display change of the copy and keeps the copy as the current options.
    void SetDisplay();
    void ShowMiniHelp();
    void Cancel();
    void SelectDisplay();

    Framework::DriverKernel::Table::OptionRecord m_Options;
};

} // namespace Framework::UIHandler::Handler::Option
