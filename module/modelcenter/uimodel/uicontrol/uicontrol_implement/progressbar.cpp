/*
 * Draws a horizontal bar whose width follows a value's share of a range. Script lines and console
 * commands share one key handler, which stores the geometry or the image and then redraws. Range
 * and value changes pass through one clamp, so the drawing code can work straight from the stored
 * fields. A new value changes the picture at the next refresh, which the caller has to trigger,
 * for example through Apply.
 */
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/progressbar.h"

#include <algorithm>

#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/system/console/commandmsg.h"
#include "module/system/message/message.h"
#include "module/tools/uimanager.h"

void CUIProgressBar::ParseScriptLine(const std::vector<std::string>& tokens)
{
    if (tokens.empty())
        return;
    ApplyBarKey(tokens);
    CUIControl::ParseScriptLine(tokens);
}

bool CUIProgressBar::OnOwnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != CConsoleCommandMsg::kType)
        return false;
    const auto* command = static_cast<const CConsoleCommandMsg*>(message);
    // The command word becomes token 0 and its arguments follow, the layout of a script line, so
    // one handler serves both sources.
    std::vector<std::string> tokens{command->word};
    tokens.insert(tokens.end(), command->args.begin(), command->args.end());
    ApplyBarKey(tokens);
    return false;
}

bool CUIProgressBar::ApplyBarKey(const std::vector<std::string>& tokens)
{
    // The first token is read unchecked, so a caller must pass at least one.
    const std::string& key = tokens[0];
    if (key == "cprogress_draw" && tokens.size() >= 5) {
        m_nBarX = ScriptNumber(tokens, 1);
        m_nBarY = ScriptNumber(tokens, 2);
        m_nFullWidth = ScriptNumber(tokens, 3);
        m_nHeight = ScriptNumber(tokens, 4);
        Refresh();
    } else if (key == "cprogress_image" && tokens.size() >= 6) {
        m_BarImage.texture = tokens[1];
        m_BarImage.left = ScriptNumber(tokens, 2);
        m_BarImage.top = ScriptNumber(tokens, 3);
        m_BarImage.width = ScriptNumber(tokens, 4);
        m_BarImage.height = ScriptNumber(tokens, 5);
        Refresh();
    } else if (key == "cprogress_imagediv" && tokens.size() >= 3) {
        IUICommand* commands = IUIManager::ms_pInstance != nullptr ? IUIManager::ms_pInstance->GetCommand() : nullptr;
        m_BarImage.divisionKind = commands != nullptr ? commands->DrawDivIndex(tokens[1]) : 0;
        m_BarImage.divisionCount = ScriptNumber(tokens, 2);
        Refresh();
    } else {
        return false;
    }
    return true;
}

void CUIProgressBar::Refresh()
{
    double ratio = 1.0;
    // Both differences are taken in double, so a very wide range cannot overflow 32 bits. With the
    // range 0 to 100, value 25 and full width 200 the ratio is 0.25 and the bar is 50 wide.
    if (m_nMaximum > m_nMinimum)
        ratio = (static_cast<double>(m_nValue) - m_nMinimum) / (static_cast<double>(m_nMaximum) - m_nMinimum);
    SetDrawPoint({m_nBarX, m_nBarY});
    SetDrawSize({static_cast<std::int32_t>(m_nFullWidth * ratio), m_nHeight});
    SetImage(m_BarImage);
}

std::int32_t CUIProgressBar::Clamped(std::int32_t value) const
{
    // std::clamp needs a low bound that is not above the high one, so an empty or reversed range
    // bypasses it and gives the minimum.
    return m_nMaximum > m_nMinimum ? std::clamp(value, m_nMinimum, m_nMaximum) : m_nMinimum;
}

void CUIProgressBar::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    m_nMinimum = minimum;
    m_nMaximum = maximum;
    m_nValue = Clamped(m_nValue);
    Refresh();
}

void CUIProgressBar::SetValue(std::int32_t value) { m_nValue = Clamped(value); }
