/*
 * Turns a list of quest groups into a column of button children and keeps their places, selection
 * and expanded flags in step with scrolling and clicks. SetItems removes the old lines, makes new
 * ones through CreateLine and ends in Layout, which decides what is visible. Clicks come back
 * through OnChildEvent, which reads the id out of the child's name, updates the flags and lays out
 * again. The groups are borrowed by pointer, so the caller's vector must stay alive while shown.
 * FindScroll and ApplyProperty belong before SetItems, because the line sizes, images and scroll
 * position come from them.
 */
#include "module/ui/control/tree.h"

#include <algorithm>
#include <cstdlib>

#include "module/gamehandler/quest.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/button.h"
#include "module/ui/control/child.h"
#include "module/ui/control/scroll.h"

namespace Framework::UI::Control {

namespace {

// The id is written in hexadecimal before the first '_' and OnChildEvent parses it back in base
// 16, so both ends must change together. The different suffixes keep a group and a quest with the
// same id apart.
constexpr const char* kTitleLine = "%x_qtitle";
constexpr const char* kExpandButton = "%x_qbtn";
constexpr const char* kQuestLine = "%x_quest";
// The title state of a group's line in flat mode, read as a tree-mode title.
constexpr std::int32_t kFlatTitle = 6;
constexpr const char* kUnknownText = "?........";
constexpr std::int32_t kLineLayer = 100;
constexpr std::int32_t kExpandX = 5;

Framework::GameHandler::IQuest::IUIHandler* QuestHandler()
{
    return Framework::GameHandler::IQuest::IUIHandler::ms_pInstance;
}

// The tree's title of the state, or a plain one.
TitleInfo TitleOf(const TitleStateMap& titles, std::int32_t state)
{
    const auto found = titles.find(state);
    return found != titles.end() ? found->second : TitleInfo{};
}

} // namespace

TreeCtrl::~TreeCtrl()
{
    // m_Lines holds borrowed pointers to child composites, so it is emptied before the close.
    m_Lines.clear();
    if (m_bCreated)
        TreeCtrl::Close();
}

bool TreeCtrl::OnMessage(Framework::System::IMessage* message) { return TakesPassiveMouse(message, m_pComposite); }

void TreeCtrl::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

bool TreeCtrl::Create(const std::string& name, const DrawOptions& options)
{
    if (!IControl::Create(name, options))
        return false;
    // Reached after the base creation succeeded; a failed one returns with nothing pushed.
    Update(m_State);
    return true;
}

void TreeCtrl::ApplyProperty(const ControlProperty& property)
{
    m_Tree = property.tree;
    // Without a picture for this state the earlier m_Image stays in place.
    const auto background = m_Tree.images.find(kImageNone);
    if (background != m_Tree.images.end())
        m_Image = background->second;
    const std::int32_t height = WrapSubtract(m_State.rect.bottom, m_State.rect.top);
    // The margin is taken off twice, above and below. A height of 250 with a node height of 20
    // gives (250 - 50) / 20 = 10 lines; a control lower than the two margins gives 0, not a
    // negative count.
    m_nVisibleLines =
        m_Tree.nodeHeight > 0 ? std::max(0, WrapSubtract(height, 2 * kTopMargin) / m_Tree.nodeHeight) : 0;
    Update(m_State);
}

void TreeCtrl::FindScroll()
{
    IComposite* scroll = FindChildOfType(m_pComposite, m_strName + "_scroll", kVScroll);
    // The static_cast relies on the type passed to the search. m_pScroll stays null when there is
    // no such child, and Layout then starts at row 0.
    m_pScroll = scroll != nullptr ? static_cast<VScroll*>(scroll->GetControl()) : nullptr;
}

TreeCtrl::IComposite* TreeCtrl::Line(const char* format, std::uint32_t id) const
{
    return m_pComposite != nullptr ? m_pComposite->FindByName(Util::Format(format, id)) : nullptr;
}

Button* TreeCtrl::LineButton(const char* format, std::uint32_t id) const
{
    IComposite* line = Line(format, id);
    return line != nullptr ? dynamic_cast<Button*>(line->GetControl()) : nullptr;
}

void TreeCtrl::SetItems(std::vector<QuestGroupEntry>* groups, bool flat)
{
    m_bFlat = flat;
    // Clears the children of the previous list before the new pointer is stored. ClearItems does
    // not reset the line counter, so that is done here; otherwise the new lines would start below
    // the old count.
    ClearItems();
    m_nLinesCreated = 0;
    m_pGroups = groups;
    if (groups == nullptr) {
        Layout();
        return;
    }
    for (const QuestGroupEntry& group : *groups) {
        CreateLine(kTitleLine, group.groupId, group.text, flat ? kFlatTitle : kTitleHead);
        if (flat)
            continue;
        for (const QuestEntry& quest : group.quests)
            CreateLine(kQuestLine, quest.questId, quest.text, quest.titleState);
    }
    Button* selected = nullptr;
    if (flat) {
        const auto first = std::find_if(groups->begin(), groups->end(),
                                        [](const QuestGroupEntry& group) { return group.groupId != 0; });
        // If this group has an empty text its line was not made, LineButton returns null and
        // nothing is checked; later groups are not tried.
        if (first != groups->end())
            selected = LineButton(kTitleLine, first->groupId);
    } else if (auto* handler = QuestHandler()) {
        bool flag = false;
        std::int32_t questId = -1;
        handler->GetSelection(flag, questId);
        // -1 stands for no selection. A selected quest without a line in this list also gives null
        // and leaves the tree unchecked.
        if (questId != -1)
            selected = LineButton(kQuestLine, static_cast<std::uint32_t>(questId));
    }
    if (selected != nullptr)
        selected->SetCheck(true);
    Layout();
}

void TreeCtrl::CreateLine(const char* format, std::uint32_t id, const std::string& text, std::int32_t titleState)
{
    if (id == 0 || text.empty())
        return;
    const std::string name = Util::Format(format, id);
    ControlProperty property;
    property.button.type = Button::kPlain;
    property.button.multiline = false;
    property.button.sound = 0;
    property.button.images.emplace(kImageNone, ImageInfo{0xFFFFFFu, 0, 0});
    const auto checked = m_Tree.images.find(kImageCheck);
    if (checked != m_Tree.images.end())
        property.button.images.emplace(kImageCheck, checked->second);
    // A flat line borrows the look of a group title but keeps its own state value, which matters
    // for the expand button below.
    TitleInfo title = TitleOf(m_Tree.titles, titleState == kFlatTitle ? kTitleHead : titleState);
    // The placeholder hides the real text, while the id stays in the name, so clicks still report
    // the right quest. The test for an empty text above looked at the real text, so an unknown
    // quest without one gets no line.
    title.text = titleState == kTitleUnknown ? kUnknownText : text;
    property.button.titles.emplace(kTitleNone, title);
    const TitleInfo over = TitleOf(m_Tree.titles, kTitleOver);
    property.button.titles.emplace(kTitleOver, over);
    // The checked line shares the title of the hovered one.
    property.button.titles.emplace(kTitleCheck, over);

    // For a node height of 20 the third line (two made so far) starts at 2 * 20 + 25 = 65.
    const std::int32_t y = WrapAdd(WrapMultiply(m_nLinesCreated, m_Tree.nodeHeight), kTopMargin);
    // kFlatTitle does not match here, so flat lines get no expand button.
    if (titleState == kTitleHead)
        CreateExpandButton(Util::Format(kExpandButton, id), kExpandX, y);

    ControlDesc desc;
    desc.visible = true;
    desc.enabled = true;
    desc.layer = kLineLayer;
    // Left and right keep these values for the line's life; Layout replaces top and bottom
    // whenever it shows the line.
    desc.rect = {m_Tree.offset, y, m_Tree.nodeWidth, WrapMultiply(WrapAdd(m_nLinesCreated, 1), m_Tree.nodeHeight)};
    desc.name = name;
    const Child line = CreateChild(m_pComposite, kButton, desc, &title, &property);
    if (line.composite == nullptr)
        return;
    m_Lines.push_back(line.composite);
    // Counts lines that were really made, so a skipped entry leaves no gap in the starting
    // positions.
    ++m_nLinesCreated;
}

void TreeCtrl::CreateExpandButton(const std::string& name, std::int32_t x, std::int32_t y)
{
    ControlProperty property;
    // Plus is the unchecked picture and minus the checked one, so Layout can show the group's
    // state with SetCheck alone.
    const auto plus = m_Tree.images.find(kImagePlus);
    if (plus != m_Tree.images.end())
        property.button.images.emplace(kImageNone, plus->second);
    const auto minus = m_Tree.images.find(kImageMinus);
    if (minus != m_Tree.images.end())
        property.button.images.emplace(kImageCheck, minus->second);
    ControlDesc desc;
    desc.visible = true;
    desc.enabled = true;
    desc.layer = kLineLayer;
    desc.rect = {x, y, WrapAdd(x, m_Tree.buttonSize), WrapAdd(y, m_Tree.buttonSize)};
    desc.name = name;
    CreateChild(m_pComposite, kButton, desc, nullptr, &property);
}

void TreeCtrl::Place(IComposite* composite, bool visible, std::int32_t y, std::int32_t height)
{
    // Lets Layout pass an expand button that does not exist, as in flat mode.
    if (composite == nullptr)
        return;
    ControlDesc desc = composite->GetDesc();
    desc.visible = visible;
    // A hidden composite keeps its old rectangle; it gets a new one when it is next shown.
    if (visible) {
        desc.rect.top = y;
        desc.rect.bottom = WrapAdd(y, height);
    }
    composite->SetDesc(desc);
}

void TreeCtrl::Layout()
{
    const std::int32_t top = m_pScroll != nullptr ? m_pScroll->GetPos() : 0;
    // Two counters run through the list: index numbers the rows that could be scrolled to, line
    // numbers the rows placed so far. A row is shown when its index has reached top and line is
    // still below the visible count.
    std::int32_t line = 0;
    std::int32_t index = 0;
    // Two pixels less than the node height leave a gap between neighbouring lines.
    const std::int32_t lineHeight = WrapSubtract(m_Tree.nodeHeight, 2);
    // Captures line by reference, so title and expand button must both be placed before line is
    // raised, or they would end up on different rows.
    const auto lineY = [&]() { return WrapAdd(WrapMultiply(line, m_Tree.nodeHeight), kTopMargin); };
    if (m_pGroups != nullptr) {
        for (const QuestGroupEntry& group : *m_pGroups) {
            // A group whose title line was not made takes no line of its own; its quests are laid
            // out all the same.
            if (IComposite* title = group.groupId != 0 ? Line(kTitleLine, group.groupId) : nullptr) {
                IComposite* expand = m_bFlat ? nullptr : Line(kExpandButton, group.groupId);
                if (expand != nullptr) {
                    if (auto* button = dynamic_cast<Button*>(expand->GetControl()))
                        button->SetCheck(group.expanded);
                }
                const bool shown = index >= top && line < m_nVisibleLines;
                Place(title, shown, lineY(), lineHeight);
                Place(expand, shown, lineY(), m_Tree.buttonSize);
                if (shown)
                    ++line;
                ++index;
            }
            if (m_bFlat)
                continue;
            for (const QuestEntry& quest : group.quests) {
                IComposite* entry = quest.questId != 0 ? Line(kQuestLine, quest.questId) : nullptr;
                if (entry == nullptr)
                    continue;
                // A quest line counts like a title: it is shown when its own count is at or past
                // the top, so that the last line can be scrolled into view.
                bool placed = false;
                // Quests of a collapsed group do not raise index and so take no scroll range, but
                // they still go through Place to be hidden.
                if (group.expanded) {
                    placed = index >= top && line < m_nVisibleLines;
                    ++index;
                }
                Place(entry, placed, lineY(), lineHeight);
                if (placed)
                    ++line;
            }
        }
    }
    // An expanded group with three quests followed by a collapsed group makes index 1 + 3 + 1 = 5.
    // With four visible lines one is hidden, and scrolling to 1 drops the first title and brings
    // in the second.
    const std::int32_t hidden = index > m_nVisibleLines ? index - m_nVisibleLines : 0;
    if (hidden != m_nHiddenLines) {
        if (m_pScroll != nullptr)
            m_pScroll->SetMax(hidden);
        m_nHiddenLines = hidden;
    }
}

void TreeCtrl::ClearItems()
{
    m_Lines.clear();
    if (m_pComposite == nullptr)
        return;
    const std::string scroll = m_strName + "_scroll";
    // Iterates over a copy, because destroying children may change the composite's own list. The
    // scroll bar is spared since m_pScroll still points at its control.
    const std::vector<IComposite*> children = m_pComposite->GetChildren();
    bool removed = false;
    for (IComposite* child : children) {
        if (child == nullptr || child->GetName() == scroll)
            continue;
        DestroyChild(child);
        removed = true;
    }
    if (removed)
        m_pComposite->Refresh();
}

QuestGroupEntry* TreeCtrl::FindGroup(std::uint32_t groupId) const
{
    if (m_pGroups == nullptr)
        return nullptr;
    const auto found = std::find_if(m_pGroups->begin(), m_pGroups->end(),
                                    [groupId](const QuestGroupEntry& group) { return group.groupId == groupId; });
    return found != m_pGroups->end() ? &*found : nullptr;
}

void TreeCtrl::TellExpanded(std::uint32_t groupId, bool expanded)
{
    auto* handler = QuestHandler();
    if (auto* title = handler != nullptr ? handler->FindTitle(static_cast<std::uint16_t>(groupId)) : nullptr)
        title->SetExpanded(expanded);
}

bool TreeCtrl::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    static_cast<void>(parameter);
    if (type == kVScroll) {
        if (subtype != 6 || name != m_strName + "_scroll")
            return false;
        Layout();
        return true;
    }
    if (type != kButton || subtype != 1)
        return false;
    const std::size_t split = name.find('_');
    if (split == std::string::npos)
        return false;
    // "1a_qbtn" splits at 2 and gives id 26 and part "qbtn".
    const auto id = static_cast<std::uint32_t>(std::strtoul(name.substr(0, split).c_str(), nullptr, 16));
    const std::string part = name.substr(split + 1);
    if (part == "qbtn") {
        QuestGroupEntry* group = FindGroup(id);
        auto* handler = QuestHandler();
        auto* known = handler != nullptr ? handler->FindTitle(static_cast<std::uint16_t>(id)) : nullptr;
        // The flag flips only when both the list and the quest handler know the group, which keeps
        // the two in agreement. Otherwise the click is taken without effect.
        if (group != nullptr && known != nullptr) {
            group->expanded = !group->expanded;
            known->SetExpanded(group->expanded);
            Layout();
        }
        return true;
    }
    if (part != "qtitle" && part != "quest")
        return false;
    // Checks the clicked line and unchecks the others, so one selection remains across titles and
    // quests.
    for (IComposite* line : m_Lines) {
        auto* button = dynamic_cast<Button*>(line->GetControl());
        if (button == nullptr)
            continue;
        if (line->GetName() == name)
            button->SetCheck(true);
        else if (button->IsChecked())
            button->SetCheck(false);
    }
    if (part == "quest") {
        // Nothing of the tree is touched after this event, so its result can be ignored.
        Raise(9, static_cast<std::int32_t>(id));
        return true;
    }
    // A false result means the handler destroyed the control, so no member may be used afterwards.
    if (!Raise(8, static_cast<std::int32_t>(id)))
        return true;
    // Looked up after the event, so a list replaced by the handler is the one searched. A title
    // click expands and does not collapse; that is left to the expand button.
    if (QuestGroupEntry* group = FindGroup(id)) {
        group->expanded = true;
        TellExpanded(id, true);
    }
    Layout();
    return true;
}

} // namespace Framework::UI::Control
