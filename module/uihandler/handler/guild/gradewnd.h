#pragma once
// The small guild windows: the guild name input (45), and the guild window's children for the
// notice (47), a member's grade (48) and the grades with their rights (52). Each asks the guild UI
// handler to do the work; the children close by asking the guild window to close them.

#include <array>
#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Guild {

// The name of a guild to found.
class NameInputWnd final : public Base {
public:
    static constexpr std::int32_t kId = 45;

    // Builds "UI/Game2/Guild/ui_nameInputWnd.txt" and gives "edit_text" the keyboard focus.
    NameInputWnd();
    // The creation's answer (taken): success 1 closes the window, else "edit_text" gets the focus
    // again.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The guild handler's name-input hide; taken.
    bool OnClose() override;
    // Taken without action for owner 45.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // "btn_yes" clicked or Enter in "edit_text": the name without any white space goes to the
    // guild handler's creation; a name of white space only empties the field and focuses it. Any
    // other button click closes. Taken for those.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    void FocusEdit();
    void Submit();
};

// The guild notice, edited and registered.
class GuildNoticeWnd final : public Base {
public:
    static constexpr std::int32_t kId = 47;

    // Builds "UI/Game2/Guild/ui_noticewnd.txt"; "textbox" shows the guild's notice.
    GuildNoticeWnd();
    // Asks the guild window to close it; taken.
    bool OnClose() override;
    // Button clicks: "btn_exit" closes (taken); "btn_deleteAll" empties the text (not taken);
    // "btn_regist" sends the text as the new notice and closes (taken).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
};

// The grade of the guild window's selected member.
class ChangeGradeWnd final : public Base {
public:
    static constexpr std::int32_t kId = 48;

    // Builds "UI/Game2/Guild/ui_chgGradewnd.txt": the member's name, and "combo_grade" offering
    // grade entries 1 to 9 (data the grade number, key the position, text the name) with the
    // member's own grade selected when it is not the master's.
    ChangeGradeWnd();
    // Asks the guild window to close it; taken.
    bool OnClose() override;
    // Taken without action for owner 48.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // A pick in "combo_grade" chooses its data as the grade (taken); "btn_ok" closes and asks the
    // guild handler to give the chosen grade (0 until one is picked) to the member; "btn_exit"
    // closes. Taken for those.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    std::uint8_t GetChosenGrade() const { return m_byGrade; }

private:
    std::string MemberName() const;

    std::uint8_t m_byGrade = 0;
};

// The ten grades: names and rights, edited one entry at a time and sent by "btn_apply".
class GradeManageWnd final : public Base {
public:
    static constexpr std::int32_t kId = 52;

    struct Entry {
        std::uint8_t byGrade = 0;
        std::uint32_t dwRights = 0;
        std::string strName;
    };

    // Builds "UI/Game2/Guild/ui_gradewnd.txt" and loads the grades.
    GradeManageWnd();
    // The guild's GradeRefreshAll loads the grades again; taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Asks the guild window to close it; taken.
    bool OnClose() override;
    // Button clicks: "btn_exit" closes; "btn_apply" sends the selected entry's grade, the typed
    // name and the entry's rights; "btn_list_N" selects entry N; "btn_check_N" toggles the right of
    // box N in the selected entry (never in entry 0). Taken for those.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    const Entry& GetEntry(std::uint32_t index) const { return m_Entries[index]; }
    std::uint32_t GetSelected() const { return m_dwSelected; }

private:
    void Load();
    void ShowList();
    void ShowName();
    void ShowChecks();
    void CheckList(std::uint32_t index, bool check);

    std::array<Entry, 10> m_Entries{};
    std::uint32_t m_dwSelected = 0;
};

} // namespace Framework::UIHandler::Handler::Guild
