#pragma once
// The guild window (id 46): the guild's name, numbers, mark and notice, nine rows of members over
// a scroll bar with four sortable columns, a member pop-up and two function pop-ups, and the
// parent of four child windows (notice 47, change grade 48, member information 49, grade
// management 52) of which at most one is open. Every request goes to the guild UI handler.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Guild {

class GuildWnd final : public Base {
public:
    static constexpr std::int32_t kId = 46;
    static constexpr std::int32_t kRows = 9;
    // The open pop-up and the open child.
    enum Popup : std::uint8_t { kNoPopup = 0, kMemberPopup = 1, kManagePopup = 2, kFunctionPopup = 3 };
    enum ChildWnd : std::uint8_t { kNoChild = 0, kNotice = 1, kChangeGrade = 2, kMemberInfo = 3, kGradeManage = 4 };

    // Builds "UI/Game2/Guild/ui_guildwnd.txt" and refreshes everything.
    GuildWnd();
    // Closes the open child, so that no child outlives the window it asks to close it; destroys
    // the window.
    ~GuildWnd() override;
    // The tick keeps the open child's window at this window's layer + 1000 (not taken); the
    // guild's RefreshAll refreshes everything and RequestCloseChild closes the open child (both
    // taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    // Closes the open child, then hides the guild window through the guild handler; taken.
    bool OnClose() override;
    // Boxes of owner 46 answered 1: sub-code 2 leaves the guild, 3 kicks the selected member, 4
    // hands the mastership to the selected member when the typed text is the confirmation text.
    // Other answers of owner 46 are taken without action; other owners are not taken.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // The scroll bar, the row buttons, the column headers and the pop-up buttons; every event is
    // swallowed while a child window is open.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint32_t GetSortKind() const { return m_dwSortKind; }
    std::uint8_t GetPopup() const { return m_byPopup; }
    std::uint8_t GetChild() const { return m_byChild; }
    std::uint32_t GetSelected() const { return m_dwSelected; }

private:
    void RefreshAll();
    void RedrawRows();
    std::int32_t FirstShown() const;
    void PaintRow(std::int32_t row, std::uint32_t color);
    std::uint32_t RowColor(std::uint32_t member) const;
    void ClickColumn(const std::string& column);
    void OpenMemberPopup(std::int32_t x, std::int32_t y);
    void OpenPopup(std::uint8_t popup);
    void ClosePopup();
    void OpenChild(std::uint8_t child);
    void CloseChild();
    void KeepChildOnTop();
    void AskBox(const char* layout, const std::string& text, std::uint32_t subCode);
    std::string SelectedName() const;
    bool OnClick(const std::string& name);

    std::uint32_t m_dwCount = 0;
    std::uint32_t m_dwSelected = 0;
    std::uint32_t m_dwSortKind = 0;
    std::uint8_t m_byPopup = kNoPopup;
    std::uint8_t m_byChild = kNoChild;
    std::uint32_t m_dwRights = 0;
};

} // namespace Framework::UIHandler::Handler::Guild
