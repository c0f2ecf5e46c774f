/*
 * Turns button clicks into game-master commands and keeps two displays current: the unit counts in
 * the tool window and a short stack of notices that times out. Clicks arrive in OnEvent, which
 * reads its arguments from the edits at that moment and passes them to the game-master provider.
 * Time messages drive both OnMessage methods, which return false so that the tick is not consumed
 * here. AddLine starts the notice time and the ticks end it, with m_bActive, m_dwElapsed and
 * m_Lines as their shared state.
 */
#include "module/uihandler/handler/gmtool/gmtoolwnd.h"

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/minimap.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::GMTool {

namespace {

// The edits "btn_exit" and "btn_clear" empty.
constexpr const char* kClearedEdits[] = {"edit_text1", "edit_text2", "edit_text3", "edit_count",
                                         "edit_kickmin", "edit_exit", "edit_exitmin"};

// A control that is not found reads as an empty text, so callers need no check of their own.
std::string EditText(const Framework::UI::IUIHandler& handler, const std::string& name)
{
    const auto* edit = FindControl<Framework::UI::Control::Edit>(handler, name);
    return edit != nullptr ? edit->GetText() : std::string();
}

void ClearEdit(const Framework::UI::IUIHandler& handler, const std::string& name)
{
    if (auto* edit = FindControl<Framework::UI::Control::Edit>(handler, name))
        edit->Clear();
}

// The edit's number as the C library reads it, kept within the int range.
std::uint32_t EditNumber(const Framework::UI::IUIHandler& handler, const std::string& name)
{
    return static_cast<std::uint32_t>(Util::ToIntClamped(EditText(handler, name)));
}

void SetLabel(const Framework::UI::IUIHandler& handler, const std::string& name, const std::string& text)
{
    if (auto* label = FindControl<Framework::UI::Control::Label>(handler, name))
        label->SetText(text);
}

} // namespace

bool GMToolWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CTimeMsg::kType)
        return false;
    // The handler is looked up again on each tick, so one that appears later is picked up; until
    // then both counts show as 0.
    const GameHandler::IMinimap::IUIHandler* map = GameHandler::IMinimap::IUIHandler::ms_pInstance;
    const int players = map != nullptr ? map->GetPCUnitCount() : 0;
    const int monsters = map != nullptr ? map->GetMonsterUnitCount() : 0;
    SetLabel(*this, "lbl_userinfo", Util::Format("PC_Count : %d \tMonster : %d", players, monsters));
    return false;
}

bool GMToolWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    // The provider may be null. Branches above the null test check it themselves or do not need
    // it, while those below call through it unchecked. A new command that only sends belongs
    // below, with its name added to the list the null branch returns.
    GameHandler::IGameMaster* master = GameHandler::IGameMaster::ms_pInstance;
    if (name == "btn_send") {
        // Each edit goes out as its own notice, in this order, and keeps its text afterwards.
        for (const char* edit : {"edit_text1", "edit_text2", "edit_text3"}) {
            if (master != nullptr)
                master->Notice(EditText(*this, edit));
        }
    } else if (name == "btn_view" || name == "btn_exit") {
        const bool view = name == "btn_view";
        // The panel and "btn_view" get opposite states, so the button that opens the panel is
        // hidden while the panel is open.
        ShowComposite(*this, "pan_bg", view);
        ShowComposite(*this, "btn_view", !view);
        if (!view) {
            for (const char* edit : kClearedEdits)
                ClearEdit(*this, edit);
        }
    } else if (name == "btn_clear") {
        for (const char* edit : kClearedEdits)
            ClearEdit(*this, edit);
    } else if (name == "btn_setpos" || name == "btn_return") {
        const std::string player = EditText(*this, "edit_posname");
        if (master != nullptr && name == "btn_setpos")
            master->Summon(player);
        else if (master != nullptr)
            master->Return(player);
        // "edit_posname" is not in kClearedEdits; it is emptied here instead, even when there was
        // no provider to take the name.
        ClearEdit(*this, "edit_posname");
    } else if (master == nullptr) {
        // The remaining buttons only send; without the provider they are taken and do nothing.
        return name == "btn_userinfo" || name == "btn_regencycle" || name == "btn_playercount" ||
               name == "btn_resetmaxplayer" || name == "btn_resetmaxpc" || name == "btn_finishgame";
    } else if (name == "btn_userinfo") {
        master->Distribute();
    } else if (name == "btn_regencycle") {
        master->Regen(EditNumber(*this, "edit_count"));
    } else if (name == "btn_playercount") {
        master->PlayerCount();
    } else if (name == "btn_resetmaxplayer") {
        master->SetMaxPlayer(EditNumber(*this, "edit_count"));
    } else if (name == "btn_resetmaxpc") {
        master->SetMaxPC(EditNumber(*this, "edit_count"));
    } else if (name == "btn_finishgame") {
        master->Finish(static_cast<std::uint8_t>(EditNumber(*this, "edit_kickmin")), Util::IsTrue(EditText(*this, "edit_exit")),
                       static_cast<std::uint8_t>(EditNumber(*this, "edit_exitmin")));
    } else {
        return false;
    }
    return true;
}

bool GMMessage::OnMessage(Framework::System::IMessage* message)
{
    if (!m_bActive || message == nullptr || message->GetType() != CTimeMsg::kType)
        return false;
    m_dwElapsed += static_cast<const CTimeMsg*>(message)->m_dwElapsed;
    // The time must exceed the limit, not just reach it: ticks of 16000 ms add up to 16000, 32000
    // and 48000, and the third one hides the labels.
    if (m_dwElapsed <= kTimeout)
        return false;
    for (std::size_t i = 0; i < kLabelCount; ++i)
        ShowComposite(*this, Util::Format("lbl_text%zu", i), false);
    m_bActive = false;
    m_dwElapsed = 0;
    m_Lines.clear();
    return false;
}

void GMMessage::AddLine(const std::string& text)
{
    m_bActive = true;
    m_dwElapsed = 0;
    m_Lines.push_back(text);
    // All held lines are written again, not just the new one: with two lines held, a third fills
    // "lbl_text0" to "lbl_text2".
    for (std::size_t i = 0; i < m_Lines.size() && i < kLabelCount; ++i) {
        const std::string label = Util::Format("lbl_text%zu", i);
        ShowComposite(*this, label, true);
        SetLabel(*this, label, m_Lines[i]);
    }
    // Only the list is emptied; the labels stay visible. A fifth line then replaces the text of
    // "lbl_text0" while the other three remain until the timeout in OnMessage.
    if (m_Lines.size() >= kLabelCount)
        m_Lines.clear();
}

} // namespace Framework::UIHandler::Handler::GMTool
