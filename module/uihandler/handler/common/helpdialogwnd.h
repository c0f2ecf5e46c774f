#pragma once
// The help window (id 21): three tabs of up to 20 topic buttons each, a title picture, one page of
// the chosen topic in a text box, page arrows and a page counter. The topics' pages come from the
// help feature (found by the topic button's caption) and the text table. The window manager makes
// it on the help feature's show message.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class HelpDialogWnd final : public Base {
public:
    static constexpr std::int32_t kId = 21;
    static constexpr std::uint16_t kTabs = 3;
    static constexpr std::uint16_t kTopics = 20;

    // Builds "UI/Game2/ui_infownd.txt" and shows the first topic of the first tab.
    HelpDialogWnd();

    void Show(bool) override {}
    // While the help feature reports its window open: hides it and answers true; otherwise false.
    bool OnClose() override;
    // Button clicks: a tab, a topic (the current one changes nothing), the page arrows (clamped)
    // are taken; "btn_close" hides the help window and is not taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint16_t GetTab() const { return m_wTab; }
    std::uint16_t GetTopic() const { return m_wTopic; }
    std::uint16_t GetPage() const { return m_wPage; }
    std::uint16_t GetPageCount() const { return m_wPageCount; }

private:
    // Pushes the tab and topic buttons of (tab, topic), then shows the page of the current topic
    // name; a name the help feature does not know changes no text.
    void ShowTopic(std::uint16_t tab, std::uint16_t topic, std::uint16_t page);
    // The caption of the topic button (tab 1 to 3, number 1 to 20); "" without one.
    std::string Caption(std::uint16_t tab, std::uint16_t number) const;

    std::uint16_t m_wTab = 0;
    std::uint16_t m_wTopic = 0;
    std::uint16_t m_wPage = 0;
    std::uint16_t m_wPageCount = 0;
    std::string m_strTopic;
};

} // namespace Framework::UIHandler::Handler::Common
