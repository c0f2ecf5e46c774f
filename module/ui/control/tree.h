#pragma once
// The quest tree of the quest window: a one-level tree of quest groups, each a title line with an
// expand button and, below an expanded group, one line per quest. The lines are buttons made at
// run time inside the tree, laid out line by line as many as fit, scrolled by the tree's "_scroll"
// child; one line is checked as the selection.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class Button;
class VScroll;

// One quest line: its text, id and title state (8 sub, 9 unknown, 10 finish, 11 complete).
struct QuestEntry {
    std::string text;
    std::uint32_t questId = 0;
    std::uint8_t titleState = kTitleSub;
};

// One group: its text, id, whether its quests are shown, and its quests.
struct QuestGroupEntry {
    std::string text;
    std::uint32_t groupId = 0;
    bool expanded = false;
    std::vector<QuestEntry> quests;
};

class TreeCtrl final : public PictureControl {
public:
    // The pixels above the first line (and, twice, the height the lines may not use).
    static constexpr std::int32_t kTopMargin = 25;

    TreeCtrl() = default;
    // Drops the lines and closes the tree when it is created.
    ~TreeCtrl() override;

    // Takes the mouse events addressed to it of the left and middle buttons and the cursor, and
    // the drop of a left drag, without effect.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    // The scroll bar's value change lays the lines out again; a line's click selects it (a title
    // raises 8 with the group id and expands the group, a quest raises 9 with its id); an expand
    // button's click flips its group. True for those.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kTreeCtrl; }
    // Creates as every control and pushes the state.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // Takes the tree block; the picture of state 0 becomes the background; the visible lines are
    // (height - 50) / node height (0 for a node height of 0 or less); pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Finds the "_scroll" child (a VScroll). Run after the children were read.
    void FindScroll();
    // Shows the groups (kept by pointer until the next SetItems; the tree flips their expanded
    // flags): removes every child but "_scroll", makes the lines (groups only when flat), checks
    // the selected line and lays them out. Lines of id 0 or an empty text are not made.
    void SetItems(std::vector<QuestGroupEntry>* groups, bool flat);
    // Places the lines from the scroll bar's value and sets its maximum to the lines that do not fit.
    void Layout();
    // Removes every child but "_scroll".
    void ClearItems();

    std::int32_t GetVisibleLines() const { return m_nVisibleLines; }
    std::int32_t GetHiddenLines() const { return m_nHiddenLines; }
    std::int32_t GetLinesCreated() const { return m_nLinesCreated; }

private:
    // The composite of the line name, and its button.
    IComposite* Line(const char* format, std::uint32_t id) const;
    Button* LineButton(const char* format, std::uint32_t id) const;
    void CreateLine(const char* format, std::uint32_t id, const std::string& text, std::int32_t titleState);
    void CreateExpandButton(const std::string& name, std::int32_t x, std::int32_t y);
    // Shows the composite at y with the height, or hides it.
    static void Place(IComposite* composite, bool visible, std::int32_t y, std::int32_t height);
    QuestGroupEntry* FindGroup(std::uint32_t groupId) const;
    // Tells the quest handler the group's expanded flag.
    static void TellExpanded(std::uint32_t groupId, bool expanded);

    std::int32_t m_nLinesCreated = 0;
    std::int32_t m_nVisibleLines = 0;
    std::int32_t m_nHiddenLines = 0;
    bool m_bFlat = false;
    std::vector<IComposite*> m_Lines;
    std::vector<QuestGroupEntry>* m_pGroups = nullptr;
    VScroll* m_pScroll = nullptr;
    ControlProperty::Tree m_Tree;
};

} // namespace Framework::UI::Control
