/*
 * Takes one help tip at a time through delay, fade in, show and fade out, driven by the elapsed
 * time of the tick messages. Two clocks run in Step: the cycle time decides when the next tip is
 * taken, and the phase time restarts with each phase and sets the alpha. TakeTip loads text and
 * timings and hides the label, which stays hidden until ShowAlpha is first called after the delay.
 */
#include "module/uihandler/handler/minihelp/minihelpwnd.h"

#include <utility>

#include "module/controller/message/timemsg.h"
#include "module/ui/control.h"
#include "module/ui/control/label.h"
#include "module/ui/uihandler.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::MiniHelp {

namespace {

// The places of a tip's values.
enum TipValue : std::size_t { kCategory, kCode, kFadeIn, kShow, kFadeOut, kDelay };

constexpr std::int32_t kOneLine = 17;
constexpr std::int32_t kTwoLines = 38;

Framework::GameHandler::IMiniHelp::IUIHandler* Tips() { return Framework::GameHandler::IMiniHelp::IUIHandler::ms_pInstance; }

// The composite "lbl_help" when its control is a label, with that label; both null otherwise.
std::pair<Framework::UI::IControl::IComposite*, Framework::UI::Control::Label*> HelpLabel(const Framework::UI::IUIHandler& window)
{
    Framework::UI::IControl::IComposite* composite = FindComposite(window, "lbl_help");
    auto* label = composite != nullptr ? dynamic_cast<Framework::UI::Control::Label*>(composite->GetControl()) : nullptr;
    if (label == nullptr)
        return {};
    return {composite, label};
}

} // namespace

MiniHelpWnd::MiniHelpWnd() : Base(kId, "UI/Game2/MiniHelp/ui_minihelpwnd.txt")
{
    if (Tips() != nullptr)
        TakeTip(Tips()->GetCurrent());
    else
        ShowComposite(*this, "lbl_help", false);
}

// Leaves cycle time and phase alone; Step resets them around its call, and a new window has them
// at their starting values.
void MiniHelpWnd::TakeTip(const Framework::GameHandler::IMiniHelp::MiniHelpTip& tip)
{
    m_Tip = tip;
    // The cycle covers all four times: 500 fade in, 3000 show, 500 fade out and 2000 delay make
    // 6000.
    m_dwCycleLength = std::uint32_t{tip[kFadeIn]} + tip[kShow] + tip[kFadeOut] + tip[kDelay];
    SetTip();
    ShowComposite(*this, "lbl_help", false);
}

void MiniHelpWnd::SetTip()
{
    const std::string text = Tips() != nullptr ? Tips()->GetText(m_Tip[kCategory], m_Tip[kCode]) : std::string();
    const auto [composite, label] = HelpLabel(*this);
    if (label == nullptr)
        return;
    Framework::UI::ControlDesc desc = composite->GetDesc();
    // Any number of backslashes gives the two-line height: with top 100 the bottom is 138, without
    // a backslash 117.
    desc.rect.bottom = desc.rect.top + (text.find('\\') != std::string::npos ? kTwoLines : kOneLine);
    composite->SetDesc(desc);
    label->SetText(text);
}

void MiniHelpWnd::ShowAlpha(float alpha)
{
    const auto [composite, label] = HelpLabel(*this);
    if (label == nullptr)
        return;
    composite->SetVisible(true);
    // Alpha must lie within 0 to 1 to fit the top byte; 0.5 gives 127, the colour 0x7FFFFFFF.
    const auto byte = static_cast<std::uint32_t>(alpha * 255.0f);
    label->SetTextColor((byte << 24) | 0xFFFFFFu);
}

void MiniHelpWnd::Step(std::uint32_t elapsed)
{
    if (Tips() == nullptr)
        return;
    m_dwCycleTime += elapsed;
    // The time past the end is dropped, not carried into the next tip. The phase time needs no
    // reset here, as waiting ignores it and the fade in starts it at 0.
    if (m_dwCycleTime > m_dwCycleLength) {
        m_dwCycleTime = 0;
        TakeTip(Tips()->GetNext());
        m_byPhase = kWaiting;
        return;
    }
    // A tip without a cycle never shows.
    if (m_dwCycleLength == 0)
        return;
    // Called only while the phase time is below the length, so the length is never 0 and the
    // result stays under 1.
    const auto fraction = [this](std::uint16_t length) {
        return static_cast<float>(m_dwPhaseTime) / static_cast<float>(length);
    };
    // A step changes phase at most once, however long it is, and the time left over from a phase
    // is dropped.
    switch (m_byPhase) {
    case kWaiting:
        // Waiting is measured on the cycle time, so a delay of 0 starts the fade in on the first
        // step that gets here.
        if (m_dwCycleTime >= m_Tip[kDelay]) {
            m_byPhase = kFadingIn;
            m_dwPhaseTime = 0;
            ShowAlpha(0.0f);
        }
        break;
    case kFadingIn:
        m_dwPhaseTime += elapsed;
        if (m_dwPhaseTime < m_Tip[kFadeIn]) {
            ShowAlpha(fraction(m_Tip[kFadeIn]));
            break;
        }
        m_byPhase = kShown;
        m_dwPhaseTime = 0;
        ShowAlpha(1.0f);
        break;
    case kShown:
        m_dwPhaseTime += elapsed;
        if (m_dwPhaseTime < m_Tip[kShow]) {
            ShowAlpha(1.0f);
            break;
        }
        m_byPhase = kFadingOut;
        m_dwPhaseTime = 0;
        ShowAlpha(1.0f);
        break;
    case kFadingOut:
        m_dwPhaseTime += elapsed;
        if (m_dwPhaseTime < m_Tip[kFadeOut]) {
            // Counts down from full: 250 of 1000 gives 0.75.
            ShowAlpha(1.0f - fraction(m_Tip[kFadeOut]));
            break;
        }
        m_byPhase = kHidden;
        m_dwPhaseTime = 0;
        ShowAlpha(0.0f);
        break;
    case kHidden: ShowAlpha(0.0f); break;
    }
}

bool MiniHelpWnd::OnMessage(Framework::System::IMessage* message)
{
    // The type is tested first because the static cast checks nothing itself.
    if (message->GetType() == CTimeMsg::kType)
        Step(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    return false;
}

} // namespace Framework::UIHandler::Handler::MiniHelp
