/*
 * Shows one page of help text at a time and moves between tabs, topics and pages on button clicks.
 * Each move goes through ShowTopic, which resets the buttons, marks the chosen ones and then looks
 * the page up by m_strTopic, the caption of the chosen topic button. Code that changes the topic
 * must therefore set m_strTopic first; the arrows leave it alone and change just the page. Control
 * names count tabs and topics from 1, while the members count them from 0.
 */
#include "module/uihandler/handler/common/helpdialogwnd.h"

#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/helpdialog.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

constexpr std::int32_t kHelpTexts = 4;

Framework::GameHandler::IHelpDialog::IUIHandler* Help() { return Framework::GameHandler::IHelpDialog::IUIHandler::ms_pInstance; }

std::string TopicName(std::uint16_t tab, std::uint16_t number) { return Util::Format("btn_sub_%u_%u", tab, number); }

} // namespace

HelpDialogWnd::HelpDialogWnd() : Base(kId, "UI/Game2/ui_infownd.txt")
{
    m_strTopic = Caption(1, 1);
    ShowTopic(0, 0, 0);
}

std::string HelpDialogWnd::Caption(std::uint16_t tab, std::uint16_t number) const
{
    auto* button = FindControl<Framework::UI::Control::Button>(*this, TopicName(tab, number));
    return button != nullptr ? button->GetTitle().text : std::string();
}

void HelpDialogWnd::ShowTopic(std::uint16_t tab, std::uint16_t topic, std::uint16_t page)
{
    const auto push = [this](const std::string& name, bool pushed) {
        if (auto* button = FindControl<Framework::UI::Control::Button>(*this, name))
            button->SetCheck(pushed);
    };
    // The earlier choice is not consulted: all 3 tabs, their panels and up to 60 topic buttons are
    // released, so exactly one tab and one topic can be marked below. A name without a button is
    // skipped.
    for (std::uint16_t t = 1; t <= kTabs; ++t) {
        push(Util::Format("btn_tab%u", t), false);
        ShowComposite(*this, Util::Format("pan_tab%u", t), false);
        for (std::uint16_t n = 1; n <= kTopics; ++n)
            push(TopicName(t, n), false);
    }
    m_wTab = tab;
    m_wTopic = topic;
    m_wPage = page;
    // Tab 1 with topic 4 marks "btn_tab2" and "btn_sub_2_5" and shows "pan_tab2".
    push(Util::Format("btn_tab%u", tab + 1u), true);
    ShowComposite(*this, Util::Format("pan_tab%u", tab + 1u), true);
    push(TopicName(static_cast<std::uint16_t>(tab + 1), static_cast<std::uint16_t>(topic + 1)), true);

    std::uint32_t packed = 0;
    std::uint16_t picture = 0;
    // The new tab, topic and page are already stored here; an unknown caption leaves m_wPageCount
    // at its earlier value.
    if (Help() == nullptr || !Help()->Find(m_strTopic, packed, picture))
        return;
    // The low 16 bits are the text category: 0x00030007 gives 7.
    const auto category = static_cast<std::uint16_t>(packed & 0xFFFF);
    auto* texts = Framework::DriverKernel::Table::IStringRep::ms_pInstance;
    m_wPageCount = texts != nullptr ? texts->GetCount(kHelpTexts, category) : 0;
    if (auto* textbox = FindControl<Framework::UI::Control::TextBox>(*this, "textbox"))
        textbox->SetText(Help()->GetText(category, static_cast<std::uint16_t>(page + 1)), false);
    if (auto* title = FindControl<Framework::UI::Control::Panel>(*this, "pan_title")) {
        Framework::UI::ImageInfo image = title->GetImage();
        image.index = picture;
        title->SetImage(image);
    }
    // Both arrows stay enabled on the first and last page too; OnEvent does the clamping.
    for (const char* arrow : {"btn_leftArrow", "btn_rightArrow"}) {
        if (Framework::UI::IControl::IComposite* button = FindComposite(*this, arrow))
            button->SetEnable(m_wPageCount != 0);
    }
    if (auto* counter = FindControl<Framework::UI::Control::Label>(*this, "lbl_pageNum"))
        counter->SetText(Util::Format("%d / %d", page + 1, static_cast<int>(m_wPageCount)));
}

bool HelpDialogWnd::OnClose()
{
    if (Help() == nullptr || !Help()->IsShown())
        return false;
    Help()->Hide();
    return true;
}

bool HelpDialogWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    for (std::uint16_t tab = 1; tab <= kTabs; ++tab) {
        if (name == Util::Format("btn_tab%u", tab)) {
            m_strTopic = Caption(tab, 1);
            ShowTopic(static_cast<std::uint16_t>(tab - 1), 0, 0);
            return true;
        }
        for (std::uint16_t number = 1; number <= kTopics; ++number) {
            if (name != TopicName(tab, number))
                continue;
            // Clicking the topic already shown must not throw the reader back to its first page.
            if (tab - 1 != m_wTab || number - 1 != m_wTopic) {
                m_strTopic = Caption(tab, number);
                ShowTopic(static_cast<std::uint16_t>(tab - 1), static_cast<std::uint16_t>(number - 1), 0);
            }
            return true;
        }
    }
    if (name == "btn_leftArrow" || name == "btn_rightArrow") {
        std::uint16_t page = m_wPage;
        if (name == "btn_leftArrow" && page > 0)
            --page;
        else if (name == "btn_rightArrow" && page + 1 < m_wPageCount)
            ++page;
        // With 3 pages, the right arrow on page 2 fails 3 < 3, so the same page is drawn again.
        ShowTopic(m_wTab, m_wTopic, page);
        return true;
    }
    if (name == "btn_close" && Help() != nullptr)
        Help()->Hide();
    return false;
}

} // namespace Framework::UIHandler::Handler::Common
