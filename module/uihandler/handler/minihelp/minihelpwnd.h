#pragma once
// The mini help (id 39): one line of help that fades in, stays, fades out and waits, then the next
// tip; the tips, their texts and timings come from the mini-help feature. The window manager makes
// it on the mini help's show message.

#include <cstdint>
#include <string>

#include "module/gamehandler/minihelp.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::MiniHelp {

class MiniHelpWnd final : public Base {
public:
    static constexpr std::int32_t kId = 39;
    // The phases of a tip's cycle.
    enum Phase : std::uint8_t { kWaiting = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3, kHidden = 4 };

    // Builds "UI/Game2/MiniHelp/ui_minihelpwnd.txt" and takes the feature's current tip, with
    // "lbl_help" hidden.
    MiniHelpWnd();

    // The tick steps the cycle by its elapsed milliseconds; nothing is taken.
    bool OnMessage(Framework::System::IMessage* message) override;

    // Steps the cycle by the milliseconds: past the cycle's end the next tip starts hidden;
    // otherwise the tip waits its delay, then fades in, shows and fades out in "lbl_help" (its
    // text colour's alpha over white), each phase showing its first moment when it begins.
    void Step(std::uint32_t elapsed);

    Phase GetPhase() const { return m_byPhase; }
    std::uint32_t GetCycleLength() const { return m_dwCycleLength; }

private:
    // The tip's text into "lbl_help", two lines high when it holds a backslash.
    void SetTip();
    void TakeTip(const Framework::GameHandler::IMiniHelp::MiniHelpTip& tip);
    // "lbl_help" visible with the alpha (0 to 1) over white.
    void ShowAlpha(float alpha);

    Framework::GameHandler::IMiniHelp::MiniHelpTip m_Tip{};
    std::uint32_t m_dwCycleLength = 0;
    std::uint32_t m_dwCycleTime = 0;
    Phase m_byPhase = kWaiting;
    std::uint32_t m_dwPhaseTime = 0;
};

} // namespace Framework::UIHandler::Handler::MiniHelp
