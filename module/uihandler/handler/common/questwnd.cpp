/*
 * Fills a quest tree and a journal text box from the quest UI handler and the quest tree data. A
 * rebuild clears m_Steps and m_Groups, reads them again and hands the groups to the tree control;
 * step texts are then looked up in m_Steps, so they exist only for steps the last rebuild
 * recorded. Tab clicks and the refresh message pick one of the two rebuilds, while a pick in the
 * tree runs through Choose. m_nSelected can hold a title's or a step's number, which is why the
 * give-up path checks it against m_Groups before it acts.
 */
#include "module/uihandler/handler/common/questwnd.h"

#include "module/gamehandler/guild.h"
#include "module/gamehandler/guild/provider.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation/player.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/common/itemwnd.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IQuest;
using Framework::UI::Control::QuestEntry;
using Framework::UI::Control::QuestGroupEntry;

// The tree's events: a title or a step chosen.
constexpr std::int32_t kTitleChosen = 8;
constexpr std::int32_t kStepChosen = 9;

// What stands for the player's texts while there is no local player.
const char* const kSampleName = "모험가";
const char* const kSampleClass = "전사";
const char* const kSampleLevel = "10";
const char* const kSampleGuild = "모험가 길드";

IQuest::IUIHandler* QuestUI() { return IQuest::IUIHandler::ms_pInstance; }
const IQuest::IQuestTreeInfo* Tree() { return IQuest::IQuestTreeInfo::ms_pInstance; }

// The text-table text (type 1) of a text key (quest << 16 | code); empty for code 0.
std::string KeyText(std::uint32_t key)
{
    // The low half is the text code, the high half the category: 0x00070003 asks for code 3 of
    // quest 7, while 0x00070000 returns empty without a lookup.
    if ((key & 0xFFFF) == 0)
        return {};
    return GameText(1, static_cast<std::uint16_t>(key >> 16), static_cast<std::uint16_t>(key & 0xFFFF));
}

// Without the quest tree the title is empty, so a rebuild still lists the entry, only with no text
// of its own.
std::string TitleText(std::uint16_t quest) { return Tree() != nullptr ? KeyText(Tree()->GetTextKey2(quest)) : std::string(); }

// The tree's picture state of a step state.
std::uint8_t StepImage(std::uint32_t state)
{
    switch (state) {
    case IQuest::kPassed:
        return Framework::UI::kTitleComplete;
    case IQuest::kMarked:
        return Framework::UI::kTitleFinish;
    case IQuest::kAhead:
        return Framework::UI::kTitleUnknown;
    // Any state besides the three above gets the plain step picture.
    default:
        return Framework::UI::kTitleSub;
    }
}

// The tags for the player: "<NAME>", "<CLASS>", "<LEVEL>" and "<GUILDNAME>" with the local
// player's name, class text, level and guild name (names escaped for the markup), or the sample
// texts without a local player.
void PlayerTags(std::vector<std::string>& from, std::vector<std::string>& to)
{
    // The two lists run in parallel: the tag at one position is replaced by the text at the same
    // position. Both branches below must therefore append exactly four texts, in this order, after
    // whatever pairs the caller has already put in.
    from.insert(from.end(), {"<NAME>", "<CLASS>", "<LEVEL>", "<GUILDNAME>"});
    const Framework::Creature::IPC* pc = Framework::GameHandler::Operation::Player::Character();
    if (pc == nullptr) {
        to.insert(to.end(), {kSampleName, kSampleClass, kSampleLevel, kSampleGuild});
        return;
    }
    const auto* guild = Framework::GameHandler::IGuild::IUIHandler::ms_pInstance;
    // A player in no guild gets an empty name here, so the guild tag drops out of the text instead
    // of showing the sample guild.
    const std::string guildName = guild != nullptr && guild->IsJoined() ? guild->GetRecord().strName : std::string();
    using Framework::ModelCenter::Model2::Actor::Info::EscapeName;
    // The class texts start at code 40 of category 130, so class number 2 reads code 42.
    to.insert(to.end(), {EscapeName(Framework::GameHandler::Guild::OwnName(*pc)),
                         GameText(0, 130, static_cast<std::uint16_t>(40 + Framework::GameHandler::Operation::Player::Class())),
                         Util::Format("%d", Framework::GameHandler::Operation::Player::Level()), EscapeName(guildName)});
}

} // namespace

QuestWnd::QuestWnd() : Base(kId, "UI/Game2/ui_quest.txt")
{
    // m_byTab already holds the in-progress tab from its initializer, so the checked button and
    // the list built next agree.
    ShowTabs();
    RebuildInProgress();
}

std::string QuestWnd::JournalText(std::int32_t step) const
{
    // The range test has to come before the cast to 16 bits: 65537 would otherwise turn into 1 and
    // bring up the text of another step.
    if (step < 0 || step > 0xFFFF || Tree() == nullptr)
        return {};
    const auto found = m_Steps.find(static_cast<std::uint16_t>(step));
    if (found == m_Steps.end() || found->second.state == IQuest::kAhead)
        return {};
    // The count tags go in first and their texts are pushed in array order, so "<COUNT0>" meets
    // counts[0]. PlayerTags must follow the loop, or its texts would pair with the count tags.
    std::vector<std::string> from = {"<COUNT0>", "<COUNT1>", "<COUNT2>", "<COUNT3>"};
    std::vector<std::string> to;
    for (std::uint8_t count : found->second.counts)
        to.push_back(Util::Format("%d", count));
    PlayerTags(from, to);
    return Util::ReplaceEach(KeyText(Tree()->GetTextKey3(static_cast<std::uint16_t>(step))), from, to);
}

std::string QuestWnd::FinishedText(std::int32_t quest)
{
    if (quest < 0 || quest > 0xFFFF || Tree() == nullptr)
        return {};
    const std::string text = KeyText(Tree()->GetTextKey4(static_cast<std::uint16_t>(quest)));
    // A quest with no finished text ends here, before the player's data is read.
    if (text.empty())
        return {};
    std::vector<std::string> from;
    std::vector<std::string> to;
    PlayerTags(from, to);
    return Util::ReplaceEach(text, from, to);
}

void QuestWnd::ShowTabs()
{
    // The buttons are numbered from 1 like the tabs, and all of them are set on each call, so the
    // one left earlier loses its check. A button the layout lacks is passed over.
    for (std::uint8_t i = 1; i <= kTabCount; ++i)
        if (auto* tab = FindControl<Framework::UI::Control::Button>(*this, Util::Format("tab_quest_%d", i)))
            tab->SetCheck(i == m_byTab);
}

void QuestWnd::SetJournal(const std::string& text)
{
    if (auto* textbox = FindControl<Framework::UI::Control::TextBox>(*this, "textbox"))
        textbox->SetText(text, false);
}

void QuestWnd::ShowCancel(bool show)
{
    // Showing and enabling are separate: in the in-progress list with nothing chosen the button is
    // visible but disabled. Callers set m_nSelected and fill m_Groups first, because TitleChosen
    // reads both.
    ShowComposite(*this, "btn_cancel", show);
    if (Framework::UI::IControl::IComposite* button = FindComposite(*this, "btn_cancel"))
        button->SetEnable(show && TitleChosen());
}

bool QuestWnd::TitleChosen() const
{
    // The finished list keeps its entries in m_Groups too; without this test a finished quest
    // could pass for one that can be given up.
    if (m_byTab == kFinishedTab)
        return false;
    for (const Framework::UI::Control::QuestGroupEntry& title : m_Groups) {
        if (static_cast<std::int32_t>(title.groupId) == m_nSelected)
            return true;
    }
    return false;
}

void QuestWnd::SetTreeItems(bool flat)
{
    if (auto* tree = FindControl<Framework::UI::Control::TreeCtrl>(*this, "quest_tree"))
        tree->SetItems(&m_Groups, flat);
}

void QuestWnd::RebuildInProgress()
{
    // Both caches are emptied first, so a quest or step that is gone can no longer supply a
    // journal text or pass TitleChosen.
    m_Steps.clear();
    m_Groups.clear();
    IQuest::IUIHandler* quests = QuestUI();
    // A missing handler counts as zero quests and leads to an empty tree.
    const std::uint32_t count = quests != nullptr ? quests->GetCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const IQuest* quest = quests->GetAt(i);
        if (quest == nullptr)
            continue;
        QuestGroupEntry title{TitleText(quest->GetIndex()), quest->GetIndex(), quest->GetOpen() != 0, {}};
        for (std::uint32_t j = 0; j < quest->GetStepCount(); ++j) {
            const IQuest::SubQuestInfo& step = quest->GetStep(j);
            std::string text = TitleText(step.wQuest);
            if (step.dwState == IQuest::kMarked)
                text += GameText(0, 0x1e, 0x1c);
            title.quests.push_back(QuestEntry{text, step.wQuest, StepImage(step.dwState)});
            // The record is made on first sight. Should two quests list the same step number, they
            // share one record and the later one's state and counts stay.
            Step& record = m_Steps[step.wQuest];
            record.state = step.dwState;
            for (std::uint32_t c = 0; c < IQuest::kCounters; ++c)
                record.counts[c] = step.byCounter[c];
        }
        m_Groups.push_back(std::move(title));
    }
    SetTreeItems(false);
    // These values stand when there is no handler: no step, and -1 for nothing chosen.
    bool stepChosen = false;
    std::int32_t selected = -1;
    if (quests != nullptr)
        quests->GetSelection(stepChosen, selected);
    // The handler's selection replaces the window's own, so a choice passed on by Choose can come
    // back after a rebuild. It must be set before ShowCancel, which tests it.
    m_nSelected = selected;
    // JournalText reads m_Steps, so this has to come after the loop that fills it. A chosen title
    // shows an empty journal.
    SetJournal(stepChosen && selected != -1 ? JournalText(selected) : std::string());
    ShowCancel(!stepChosen);
}

void QuestWnd::RebuildFinished()
{
    m_Steps.clear();
    m_Groups.clear();
    IQuest::IUIHandler* quests = QuestUI();
    // Quest number 0 stands for none, so a missing handler and an empty finished list take the
    // same path.
    std::uint16_t quest = quests != nullptr ? quests->FirstDoneQuest() : 0;
    if (quest == 0) {
        SetTreeItems(true);
        SetJournal(std::string());
        return;
    }
    // 0 marks that no entry has been taken yet; it can't clash with a real one, as the loop only
    // visits numbers other than 0.
    m_nSelected = 0;
    // The handler needs no further null test: without it the number would be 0 and the method
    // would have returned above.
    for (; quest != 0; quest = quests->NextDoneQuest()) {
        const std::uint16_t group = Tree() != nullptr ? Tree()->GetParent(quest) : 0;
        const std::string text = TitleText(group);
        // Entries are merged by title text, not by parent number, so two parents with equal texts
        // share one entry. The search keeps the titles in the order they were first met.
        auto same = m_Groups.begin();
        while (same != m_Groups.end() && same->text != text)
            ++same;
        if (same != m_Groups.end()) {
            // The entry takes the number of the latest quest met, and the selection moves with it
            // so that it still names an entry. Quests 5, 9 and 12 under titles A, B and A give A
            // the number 5, then 12, and the selection goes from 5 to 12.
            if (m_nSelected == static_cast<std::int32_t>(same->groupId))
                m_nSelected = quest;
            same->groupId = quest;
        } else {
            m_Groups.push_back(QuestGroupEntry{text, quest, false, {}});
            if (m_nSelected == 0)
                m_nSelected = quest;
        }
    }
    SetTreeItems(true);
    SetJournal(m_nSelected != -1 ? FinishedText(m_nSelected) : std::string());
    ShowCancel(false);
}

void QuestWnd::Choose(std::int32_t subtype, std::int32_t id)
{
    // A pick among the finished quests only changes the text; it returns before the selection is
    // stored or sent to the handler, whose selection belongs to the list in progress.
    if (m_byTab == kFinishedTab) {
        SetJournal(FinishedText(id));
        return;
    }
    const bool step = subtype == kStepChosen;
    SetJournal(step ? JournalText(id) : std::string());
    // Stored before ShowCancel, which enables the button by comparing this number with the titles.
    m_nSelected = id;
    ShowCancel(!step);
    // RebuildInProgress takes its selection from the handler, so the pick has to be handed over
    // here.
    if (IQuest::IUIHandler* quests = QuestUI())
        quests->SetSelection(step, id);
}

bool QuestWnd::OnTab(std::uint8_t tab)
{
    if (tab == m_byTab)
        return true;
    // Set before ShowTabs and the rebuilds, since the check marks and TitleChosen both depend on
    // the current tab.
    m_byTab = tab;
    ShowTabs();
    if (tab == kInProgressTab)
        RebuildInProgress();
    else if (tab == kFinishedTab)
        RebuildFinished();
    return false;
}

bool QuestWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != Framework::GameHandler::Message::Quest::RefreshAll::kType)
        return false;
    if (m_byTab == kFinishedTab)
        RebuildFinished();
    else
        RebuildInProgress();
    return true;
}

bool QuestWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string&)
{
    if (owner != kId)
        return false;
    IQuest::IUIHandler* quests = QuestUI();
    // The low byte of 0x0401 is the question's code 1, the high byte the group 4, which OnEvent
    // passes when it opens the box. TitleChosen is asked again because a refresh may have rebuilt
    // the list while the box was open.
    if (subCode == (kGiveUpBox & 0xFF) && result == 1 && quests != nullptr && TitleChosen())
        quests->CancelQuest(static_cast<std::uint16_t>(m_nSelected));
    return true;
}

bool QuestWnd::OnClose()
{
    IQuest::IUIHandler* quests = QuestUI();
    if (quests == nullptr || !quests->IsShown())
        return false;
    quests->Hide();
    return true;
}

bool QuestWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    // Other tree events fall through to the button test below and are left untaken.
    if (type == Framework::UI::IControl::kTreeCtrl && name == "quest_tree" &&
        (subtype == kTitleChosen || subtype == kStepChosen)) {
        Choose(subtype, parameter);
        return true;
    }
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    IQuest::IUIHandler* quests = QuestUI();
    if (name == "btn_exit") {
        if (quests != nullptr)
            quests->Hide();
        return true;
    }
    if (name == "btn_cancel") {
        // Only a quest of the list: the box asks before it is given up.
        if (TitleChosen())
            OpenMessageBox(kGiveUpLayout, static_cast<std::uint8_t>(kGiveUpBox >> 8), static_cast<std::uint8_t>(kGiveUpBox & 0xFF), kId);
        return true;
    }
    for (std::uint8_t tab = 1; tab <= kTabCount; ++tab)
        if (name == Util::Format("tab_quest_%d", tab))
            return OnTab(tab);
    return false;
}

} // namespace Framework::UIHandler::Handler::Common
