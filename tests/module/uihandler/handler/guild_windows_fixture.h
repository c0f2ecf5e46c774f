/*
 * Stands in for the game's guild logic so that guild windows can be tested without a server. The
 * fake registers itself when the fixture is built, and windows then read the record and member
 * list that the test has set. Commands from the windows change no guild data; they are written
 * down as short strings in order, and a test compares those. The fixture's lookup helpers read a
 * window's controls by name and give a fixed fallback for a missing one, while its string helpers
 * build layout entries.
 */
#pragma once
// The guild windows over the window-handler fixture: a recording guild UI handler holding a guild
// of ten grades and a member list the test sets, the text table that names its texts, and layouts
// holding only the controls the windows name.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/guild.h"
#include "module/ui/control/button.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/uihandler/handler/wndtools.h"
#include "numbered_text.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {

// Grade i is named "Grade<i>" with grade number i and the rights the test gives; the calls the
// windows make are written into `calls`.
class FakeGuild final : public Framework::GameHandler::IGuild::IUIHandler {
public:
    using IGuild = Framework::GameHandler::IGuild;

    FakeGuild()
    {
        // Registered for as long as the fixture lives, and the destructor undoes it, so the next
        // test can register its own fake.
        Register(this);
        record.strName = "Knights";
        record.dwLevel = 3;
        record.dwAdventure = 12;
        record.strNotice = "Hello";
        for (std::uint32_t i = 0; i < IGuild::kGradeCount; ++i) {
            record.stGrades[i].byIndex = static_cast<std::uint8_t>(i);
            const std::string name = "Grade" + std::to_string(i);
            // The copy writes no terminating zero, so szName must already be zeroed behind the six
            // characters of a name such as "Grade3".
            name.copy(record.stGrades[i].szName, name.size());
        }
    }
    ~FakeGuild() override { Unregister(); }

    // Members "M0", "M1", ... of class i mod 4, grade i mod 10, connected.
    void SetMembers(std::uint32_t count)
    {
        // Replaces the whole list, which invalidates pointers FindSelf returned earlier. The
        // selected index is kept. As an example, M11 gets class 3 and grade 1.
        members.clear();
        for (std::uint32_t i = 0; i < count; ++i)
            members.push_back({"M" + std::to_string(i), static_cast<std::uint8_t>(i % 4), static_cast<std::uint8_t>(i % 10), 1});
    }

    // Stays true even after Hide, as Show and Hide are only recorded.
    bool IsShown() const override { return true; }
    void Show() override { calls.push_back("show guild"); }
    void Hide() override { calls.push_back("hide guild"); }
    void SortMembers(std::uint32_t kind) override { calls.push_back("sort " + std::to_string(kind)); }
    // Returns a copy, so a window that keeps it does not see later changes to the record until it
    // asks again.
    IGuild::GuildRecord GetRecord() const override { return record; }
    std::uint32_t MemberCount() const override { return static_cast<std::uint32_t>(members.size()); }
    // An index past the end throws, so a window that reads beyond the list fails its test.
    IGuild::GuildMemberRecord GetMember(std::uint32_t index) const override { return members.at(index); }
    // Hands out a pointer into the list from a const method, which is why members is mutable. The
    // result is null until a test sets self to the name of a member.
    IGuild::GuildMemberRecord* FindSelf() const override
    {
        for (auto& member : members)
            if (member.strName == self)
                return &member;
        return nullptr;
    }
    // The one command that also keeps state, so GetSelectedMember can answer with it. The index is
    // not checked against the list.
    void SetSelectedMember(std::uint32_t index) override
    {
        selected = index;
        calls.push_back("select " + std::to_string(index));
    }
    std::uint32_t GetSelectedMember() const override { return selected; }
    void HideNameInput() override { calls.push_back("hide name"); }
    void HideMarkSelect() override { calls.push_back("hide select"); }
    void HideMarkConfirm() override { calls.push_back("hide confirm"); }
    void ShowMarkConfirm(std::uint32_t background, std::uint32_t mark) override
    {
        calls.push_back("confirm " + std::to_string(background) + " " + std::to_string(mark));
    }
    void CreateGuild(const std::string& name) override { calls.push_back("create " + name); }
    void LeaveGuild() override { calls.push_back("leave"); }
    void KickMember(const std::string& name) override { calls.push_back("kick " + name); }
    void DelegateMaster(const std::string& name) override { calls.push_back("delegate " + name); }
    void ChangeNotice(const std::string& text) override { calls.push_back("notice " + text); }
    // Records the mark before the background, the reverse of ShowMarkConfirm, so expected strings
    // must follow the order of each method.
    void ChangeMark(std::uint16_t mark, std::uint16_t background) override
    {
        calls.push_back("mark " + std::to_string(mark) + " " + std::to_string(background));
    }
    // Rights are written as two hex digits: grade 1 named "A" with rights 0x0A gives "grade 1 A
    // 0A".
    void ChangeGradeNameAndRights(std::uint8_t grade, const std::string& name, std::uint32_t rights) override
    {
        calls.push_back(Util::Format("grade %u %s %02X", grade, name.c_str(), rights));
    }
    void GiveGrade(std::uint8_t grade, const std::string& name) override
    {
        calls.push_back("give " + std::to_string(grade) + " " + name);
    }

    IGuild::GuildRecord record;
    mutable std::vector<IGuild::GuildMemberRecord> members;
    std::string self;
    std::uint32_t selected = 0;
    std::vector<std::string> calls;
};

// Base of the guild window tests. The guild and texts are members, so both are ready before a
// derived constructor runs.
class GuildWindowsTest : public WindowHandlersTest {
protected:
    template <typename Control>
    Control* Find(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        return Framework::UIHandler::Handler::FindControl<Control>(handler, name);
    }
    // A control missing from the layout counts as hidden, so a false result alone does not show
    // that it exists.
    static bool Visible(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = Framework::UIHandler::Handler::FindComposite(handler, name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    std::string LabelText(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        auto* label = Find<Framework::UI::Control::Label>(handler, name);
        return label != nullptr ? label->GetTitle().text : "<none>";
    }
    // The fallback 0 has no alpha, so it cannot be mistaken for the opaque colours the tests
    // compare with.
    std::uint32_t LabelColor(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        auto* label = Find<Framework::UI::Control::Label>(handler, name);
        return label != nullptr ? label->GetTitle().color : 0;
    }
    bool Checked(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        auto* button = Find<Framework::UI::Control::Button>(handler, name);
        return button != nullptr && button->IsChecked();
    }
    std::int32_t ImageIndex(const Framework::UI::IUIHandler& handler, const std::string& name)
    {
        auto* panel = Find<Framework::UI::Control::Panel>(handler, name);
        return panel != nullptr ? panel->GetImage().index : -1;
    }
    // The fixed height of 16 enters the positions of stacked pop-up buttons, so changing it shifts
    // the numbers expected there.
    static std::string Button(const std::string& name, std::int32_t x = 0, std::int32_t y = 0)
    {
        return Util::Format("<button> id %s rect %d %d 40 16 </button>", name.c_str(), x, y);
    }
    static std::string Label(const std::string& name) { return "<label> id " + name + " rect 0 0 40 16 </label>"; }
    static std::string Panel(const std::string& name) { return "<panel> id " + name + " rect 0 0 24 24 </panel>"; }

    FakeGuild guild;
    NumberedText texts;
};

} // namespace WindowHandlers
