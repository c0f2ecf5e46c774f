/*
 * Builds the emotion page and turns its clicks into calls on the emotion, state and skill
 * features, which may be absent and are therefore tested for null. Opening and closing go through
 * those features rather than through the window itself. OnEvent deals with the emotion buttons
 * first, remembering in m_strPressed a press whose release is still due, and then with the
 * ordinary buttons.
 */
#include "module/uihandler/handler/charwindow/emotiwnd.h"

#include <vector>

#include "module/gamehandler/emotimotion.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/quickslot.h"
#include "module/uihandler/handler/charwindow/pages.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::CharWindow {

namespace {

// The buttons count from 10 and the text codes from 1, so "emo_10" gets code 1 and "emo_21" code
// 12.
constexpr std::int32_t kFirstEmotion = 10;
constexpr std::int32_t kEmotions = 12;
constexpr std::uint16_t kEmotionTexts = 50;

Framework::GameHandler::IEmotiMotion::IUIHandler* EmotionUI() { return Framework::GameHandler::IEmotiMotion::IUIHandler::ms_pInstance; }


} // namespace

EmotiWnd::EmotiWnd() : Base(kId, "UI/Game2/CharWindow/ui_emotionwnd.txt")
{
    if (auto* button = FindControl<Framework::UI::Control::Button>(*this, "btn_action"))
        button->SetCheck(true);
    for (std::int32_t i = 0; i < kEmotions; ++i) {
        auto* button = FindControl<Framework::UI::Control::EmotiButton>(*this, Util::Format("emo_%d", kFirstEmotion + i));
        if (button != nullptr)
            button->SetTooltip("<font=3>" + GameText(0, kEmotionTexts, static_cast<std::uint16_t>(i + 1)) + "</font>");
    }
}

bool EmotiWnd::OnClose()
{
    // The last test also proves that EmotionUI() is not null, which the calls below rely on.
    if (IsOpen(Framework::GameHandler::IPCInfo::IUIHandler::ms_pInstance) ||
        IsOpen(Framework::GameHandler::ISkill::IUIHandler::ms_pInstance) || !IsOpen(EmotionUI()))
        return false;
    EmotionUI()->Hide();
    return !EmotionUI()->IsShown();
}

bool EmotiWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type == Framework::UI::IControl::kEmotiButton) {
        // A first "emo_12" with subtype 1 plays 12 and stores the name; the same event again is
        // the release, which clears the name and plays nothing. Subtype 2 clears the name too, but
        // plays.
        const bool second = subtype == 1 && m_strPressed == name;
        m_strPressed = subtype == 1 && !second ? name : std::string();
        if (subtype != 1 && subtype != 2)
            return false;
        std::vector<std::string> fields;
        Util::Split(name, fields, "_");
        // A name without a number part is not taken, although m_strPressed has already been
        // updated by then.
        if (fields.size() < 2 || fields[0] != "emo")
            return false;
        if (!second && EmotionUI() != nullptr)
            EmotionUI()->Play(Util::ToInt(fields[1]));
        return true;
    }
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    auto* emotion = EmotionUI();
    if (name == "btn_state" || name == "btn_skill") {
        // The emotion window is hidden before the next page is shown, so the two pages do not
        // overlap.
        if (emotion != nullptr)
            emotion->Hide();
        Framework::GameHandler::IWindowToggle* next = nullptr;
        if (name == "btn_state")
            next = Framework::GameHandler::IPCInfo::IUIHandler::ms_pInstance;
        else
            next = Framework::GameHandler::ISkill::IUIHandler::ms_pInstance;
        if (next != nullptr)
            next->Show();
        return true;
    }
    if (name == "btn_action")
        return true;
    if (name == "btn_exit") {
        OnClose();
        return true;
    }
    return false;
}

} // namespace Framework::UIHandler::Handler::CharWindow
