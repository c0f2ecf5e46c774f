/*
 * Runs one question box from opening to a single answer. Open builds the window and SetText finds
 * out which kind of layout it is; after that a button, Enter in the edit field, a close request or
 * the end of the progress time leads to Answer, which posts the result. The open and answered
 * flags are never reset, so an object serves one box and a new question needs a new object.
 */
#include "module/uihandler/handler/common/msgboxwnd.h"

#include <algorithm>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/system/util/util.h"
#include "module/dollstage/message/inputmsg.h"  // the panel header uses the mouse record
#include "module/ui/control/edit.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

void SetBoxOpen(bool open)
{
    if (auto* modal = Framework::GameHandler::IModal::IReference::ms_pInstance)
        modal->SetBoxOpen(open);
}

} // namespace

MsgBoxWnd::~MsgBoxWnd()
{
    // A box that failed to build has no window and never set the box-open flag, so there is
    // nothing to undo.
    if (!m_bOpen)
        return;
    Framework::UI::Window::Factory::Destroy(m_pWindow);
    SetBoxOpen(false);
}

void MsgBoxWnd::Open(const Framework::GameHandler::Message::MsgBox::ShowUI* message)
{
    if (m_bOpen || message == nullptr)
        return;
    // The layout first: without its window the box could never be answered, so it answers "no"
    // at once, sets no flag and the window manager closes it again.
    m_pWindow = Framework::UI::Window::Factory::Build(kLayoutFolder + message->m_strLayout);
    if (m_pWindow == nullptr) {
        Util::NullLog("MsgBoxWnd: no box layout " + message->m_strLayout);
        // A failed box stays unopened, so Open may be called again; this flag keeps it from
        // posting a second answer.
        if (!m_bAnswered) {
            auto* hide = new Framework::GameHandler::Message::MsgBox::HideUI();
            // Code and owner are read from the message, since the members are filled only for a
            // box that was built.
            hide->m_wCode = message->m_wCode;
            hide->m_nOwner = message->m_nOwner;
            hide->m_nResult = 0;
            m_bAnswered = true;
            PostMessageToKernel(hide);
        }
        return;
    }
    m_pWindow->SetHandler(this);
    // Must be set before SetText below, which does nothing while the box is not open.
    m_bOpen = true;
    m_bStarted = false;
    m_fFraction = 0;
    m_dwEnd = 0;
    m_pProgress = nullptr;
    SetBoxOpen(true);
    m_wCode = message->m_wCode;
    m_nOwner = message->m_nOwner;
    m_dwDuration = message->m_dwTime;
    SetText(message->m_strText);
}

// A negative type accepts a control of any type.
Framework::UI::IControl* MsgBoxWnd::Control(const std::string& name, std::int32_t type) const
{
    Framework::UI::IControl::IComposite* composite = m_pWindow != nullptr ? m_pWindow->FindByName(name) : nullptr;
    Framework::UI::IControl* control = composite != nullptr ? composite->GetControl() : nullptr;
    return control != nullptr && (type < 0 || control->GetType() == type) ? control : nullptr;
}

void MsgBoxWnd::SetText(const std::string& text)
{
    if (!m_bOpen)
        return;
    // The first match decides the kind, so a layout with both an edit field and a text panel
    // counts as an edit box.
    if (Control("edit_text", -1) != nullptr)
        m_nKind = 2;
    else if (Control("pan_text", -1) != nullptr)
        m_nKind = 1;
    else if (Control("textbox", -1) != nullptr)
        m_nKind = 3;
    else
        m_nKind = 0;
    if (auto* bar = dynamic_cast<Framework::UI::Control::ProcessBar*>(Control("processbar", -1))) {
        bar->SetPercent(0);
        m_pProgress = bar;
    }
    if (m_nKind == 1) {
        if (auto* panel = dynamic_cast<Framework::UI::Control::Panel*>(Control("pan_text", Framework::UI::IControl::kPanel)))
            panel->SetText(text);
    } else if (m_nKind == 3) {
        if (auto* box = dynamic_cast<Framework::UI::Control::TextBox*>(Control("textbox", Framework::UI::IControl::kTextBox))) {
            m_strText = text;
            box->SetText(text, false);
        }
    }
}

// Only a layout with a progress bar can run out of time. The first tick merely sets the end, so
// the time spent opening the box is not counted. With a duration of 5000 and a first tick at 1000
// the end is 6000; a tick at 3500 shows 50 percent, 6000 shows 100, and 6001 returns true.
bool MsgBoxWnd::Step(std::uint32_t now)
{
    if (m_pProgress == nullptr)
        return false;
    if (!m_bStarted) {
        m_bStarted = true;
        m_dwEnd = now + m_dwDuration;
        return false;
    }
    // Past the end, read as a signed difference so that a clock passing 2^32 does not end it early.
    if (static_cast<std::int32_t>(now - m_dwEnd) > 0)
        return true;
    // Avoids a division by zero when a tick repeats the starting time; any later tick has already
    // ended the box above.
    if (m_dwDuration == 0)
        return false;
    // If the clock falls behind the first tick, more than the whole duration would be left and the
    // subtraction below would wrap. The limit holds the bar at 0 instead.
    const std::uint32_t left = std::min(m_dwEnd - now, m_dwDuration);
    m_fFraction = static_cast<float>(m_dwDuration - left) / static_cast<float>(m_dwDuration);
    // The cast holds because SetText stores nothing but a ProcessBar in m_pProgress.
    static_cast<Framework::UI::Control::ProcessBar*>(m_pProgress)->SetPercent(m_fFraction * 100.0f);
    return false;
}

bool MsgBoxWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CTimeMsg::kType && m_bOpen) {
        // Running out of time counts as yes, whereas closing the window counts as no.
        if (Step(static_cast<const CTimeMsg*>(message)->m_dwServerTime))
            Answer(1);
    }
    return false;
}

bool MsgBoxWnd::OnClose()
{
    if (m_pWindow == nullptr)
        return false;
    Answer(0);
    return true;
}

bool MsgBoxWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type == Framework::UI::IControl::kButton && subtype == 1) {
        if (name == "btn_yes") {
            Answer(1);
            return true;
        }
        if (name == "btn_no") {
            Answer(0);
            return true;
        }
        return false;
    }
    if (type == Framework::UI::IControl::kEdit && subtype == 4 && name == "edit_text")
        PressYes();
    return false;
}

void MsgBoxWnd::PressYes()
{
    // Enter does nothing in a layout without a yes button.
    if (Control("btn_yes", -1) != nullptr)
        Answer(1);
}

void MsgBoxWnd::Answer(std::int32_t result)
{
    if (!m_bOpen || m_bAnswered)
        return;
    auto* hide = new Framework::GameHandler::Message::MsgBox::HideUI();
    if (auto* edit = dynamic_cast<Framework::UI::Control::Edit*>(Control("edit_text", Framework::UI::IControl::kEdit))) {
        if (Framework::UI::IControl::IComposite* composite = edit->GetComposite())
            composite->KillFocus();
        // An edit box sends back what was typed, while a text box sends back the text it was
        // opened with.
        if (m_nKind == 2)
            hide->m_strText = edit->GetText();
    }
    if (m_nKind == 3)
        hide->m_strText = m_strText;
    hide->m_wCode = m_wCode;
    hide->m_nOwner = m_nOwner;
    hide->m_nResult = result;
    // The box lives on until it is destroyed, so this stops later clicks and ticks from answering
    // again.
    m_bAnswered = true;
    PostMessageToKernel(hide);
}

} // namespace Framework::UIHandler::Handler::Common
