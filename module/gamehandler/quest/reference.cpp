/*
 * Combines the static quest table with the player's book into a list of titles and their steps.
 * QuestTreeInfo reads the table once, in its constructor, and afterwards answers which title a
 * quest belongs to and which steps lie before and after it. Reference::Rebuild walks the book,
 * asks the tree about each quest held and makes one Provider per title. The tree and the character
 * therefore have to exist before a rebuild can list anything. Entries live until the next rebuild,
 * so pointers to them must not be kept across it.
 */
#include <algorithm>
#include <cassert>
#include <cstring>

#include "module/gamehandler/quest/provider.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::GameHandler::Quest {

namespace {

using Framework::Article::Quest::Stock;

// Looked up at each call, so a change of character needs no update here. Null without a character,
// without its quest article or without a book.
Framework::Article::IQuest::IBook* Book()
{
    const Framework::Creature::IPC* pc = Framework::ModelCenter::Model2::LocalPC();
    auto* quests = pc != nullptr ? pc->GetArticleOf<Framework::Article::IQuest::IManager>() : nullptr;
    return quests != nullptr ? quests->GetBook() : nullptr;
}

// A null result serves the callers as the answer "not in progress"; it also covers a missing book.
const Framework::Article::IQuest::IMemento::QuestMementoRecord* InProgress(std::uint16_t quest)
{
    Framework::Article::IQuest::IBook* book = Book();
    const Framework::Article::IQuest* held = book != nullptr ? book->Find(quest) : nullptr;
    return held != nullptr ? held->GetMemento()->GetRecord() : nullptr;
}

// The quest fills the upper 16 bits and the code the lower 16: quest 5 with code 3 gives
// 0x00050003. The mask keeps a larger code from running into the quest's half, so 0x12345 counts
// as 0x2345.
std::uint32_t Key(std::uint16_t quest, std::uint32_t code) { return (static_cast<std::uint32_t>(quest) << 16) | (code & 0xFFFF); }

} // namespace

const IQuest::SubQuestInfo& Provider::GetStep(std::uint32_t index) const
{
    // The caller keeps the index below GetStepCount(); a reference leaves no way to answer "none".
    assert(index < m_Steps.size() && "i_index < vecSubQuestList.size()");
    return m_Steps[index];
}

bool Provider::HasStep(std::uint16_t quest) const
{
    return std::any_of(m_Steps.begin(), m_Steps.end(), [quest](const SubQuestInfo& step) { return step.wQuest == quest; });
}

IQuest::SubQuestInfo* Provider::FindStep(std::uint16_t quest)
{
    const auto found = std::find_if(m_Steps.begin(), m_Steps.end(), [quest](const SubQuestInfo& step) { return step.wQuest == quest; });
    // The pointer leads into the vector, so an AddStep may invalidate it.
    return found != m_Steps.end() ? &*found : nullptr;
}

QuestTreeInfo::QuestTreeInfo()
{
    // Registered before the table is looked for, so a missing table still leaves a usable, empty
    // tree.
    Register(this);
    auto* table = Framework::Article::Quest::IFlyweight::IReference::ms_pInstance;
    if (table == nullptr)
        return;
    // The table's row order carries meaning: a title has to precede its steps, and the steps keep
    // this order, which GetPrevQuests and GetNextQuests rely on.
    for (const auto* row = table->First(); row != nullptr; row = table->Next()) {
        const Stock& stock = *row->Get();
        // A row whose group is its own number is a title: group 10 with quest 10 makes node 10,
        // and group 10 with quest 11 then becomes a step of it. A repeated title row replaces the
        // title's data and keeps the steps gathered so far.
        if (stock.wGroup == stock.wQuest) {
            m_Titles[stock.wQuest].title = stock;
            continue;
        }
        const auto title = m_Titles.find(stock.wGroup);
        if (title == m_Titles.end()) {
            Util::FormatDebug("Quest %d: no title %d before it; left out of the quest tree", stock.wQuest, stock.wGroup);
            continue;
        }
        title->second.steps.push_back(stock);
    }
}

// Accepts a title or a step. The map is filled in the constructor and not changed afterwards, so
// the node stays valid as long as the tree.
const QuestTreeInfo::Node* QuestTreeInfo::NodeOf(std::uint16_t quest) const
{
    for (const auto& [index, node] : m_Titles) {
        if (index == quest)
            return &node;
        if (std::any_of(node.steps.begin(), node.steps.end(), [quest](const Stock& step) { return step.wQuest == quest; }))
            return &node;
    }
    return nullptr;
}

// Asks the table and not the tree, so a step that was left out of the tree still has its row
// found.
const Stock* QuestTreeInfo::Row(std::uint16_t quest) const
{
    auto* table = Framework::Article::Quest::IFlyweight::IReference::ms_pInstance;
    const auto* row = table != nullptr ? table->Find(quest) : nullptr;
    return row != nullptr ? row->Get() : nullptr;
}

// A title is its own parent. 0 stands for a quest the tree does not know.
std::uint16_t QuestTreeInfo::GetParent(std::uint16_t quest) const
{
    const Node* node = NodeOf(quest);
    if (node == nullptr) {
        Util::FormatDebug("GetParent Failed %d (no such parent)", quest);
        return 0;
    }
    return node->title.wQuest;
}

std::uint16_t QuestTreeInfo::GetCurrentQuest(std::uint16_t title) const
{
    const auto found = m_Titles.find(title);
    if (found == m_Titles.end()) {
        Util::FormatDebug("GetCurrentQuest Failed. ID: %d", title);
        return 0;
    }
    // The first step in table order that the book holds wins, even if several are in progress. The
    // title's own number is not tried.
    for (const Stock& step : found->second.steps) {
        if (InProgress(step.wQuest) != nullptr)
            return step.wQuest;
    }
    Util::FormatDebug("포기할때 진행중인 스킬을 찾지 못했음");
    return 0;
}

// With steps 11, 12 and 13 under title 10, quest 12 gives {11} and quest 11 gives an empty list.
std::vector<std::uint16_t> QuestTreeInfo::GetPrevQuests(std::uint16_t quest) const
{
    std::vector<std::uint16_t> before;
    if (const Node* node = NodeOf(quest)) {
        for (const Stock& step : node->steps) {
            if (step.wQuest == quest)
                return before;
            before.push_back(step.wQuest);
        }
    }
    // Reached for an unknown quest and for a title, which is not among its own steps. What was
    // gathered on the way is dropped, since none of it precedes the quest.
    return {};
}

std::vector<std::uint16_t> QuestTreeInfo::GetNextQuests(std::uint16_t quest) const
{
    std::vector<std::uint16_t> after;
    if (const Node* node = NodeOf(quest)) {
        bool seen = false;
        for (const Stock& step : node->steps) {
            if (seen)
                after.push_back(step.wQuest);
            // Set after the push, so the quest itself stays out: of steps 11, 12 and 13, quest 12
            // gives {13}. A title never sets it and gets an empty list.
            seen = seen || step.wQuest == quest;
        }
    }
    return after;
}

// The three text keys differ in the row's field used as code. Without a row the code is 0 and the
// quest still fills the upper half.
std::uint32_t QuestTreeInfo::GetTextKey2(std::uint16_t quest) const
{
    const Stock* row = Row(quest);
    return Key(quest, row != nullptr ? row->wValue[0] : 0);
}

std::uint32_t QuestTreeInfo::GetTextKey3(std::uint16_t quest) const
{
    const Stock* row = Row(quest);
    return Key(quest, row != nullptr ? row->wValue[1] : 0);
}

std::uint32_t QuestTreeInfo::GetTextKey4(std::uint16_t quest) const
{
    const Stock* row = Row(quest);
    // Key keeps just the low 16 bits of this value.
    return Key(quest, row != nullptr ? row->dwValue : 0);
}

IQuest::Progress QuestTreeInfo::GetProgress(std::uint16_t quest) const
{
    IQuest::Progress progress;
    progress.wQuest = quest;
    const auto* record = InProgress(quest);
    if (record == nullptr) {
        Util::FormatDebug("퀘스트정보가 초기화되지 못하였습니다 -채팅창 카운트 출력오류-");
        // The caller gets the quest index with the other fields at their defaults.
        return progress;
    }
    for (std::uint32_t i = 0; i < IQuest::kCounters; ++i)
        progress.byCounter[i] = record->byCounter[i];
    progress.byState = record->byState;
    return progress;
}

IQuest* Reference::GetAt(std::uint32_t index) const
{
    assert(index < m_Quests.size() && "i_index < vecQuestList.size()");
    // Where assertions are compiled out, a bad index gives null.
    return index < m_Quests.size() ? m_Quests[index].get() : nullptr;
}

IQuest* Reference::FindTitle(std::uint16_t title) const
{
    const auto found = std::find_if(m_Quests.begin(), m_Quests.end(), [title](const auto& entry) { return entry->GetIndex() == title; });
    return found != m_Quests.end() ? found->get() : nullptr;
}

bool Reference::HasQuest(std::uint16_t quest) const
{
    return std::any_of(m_Quests.begin(), m_Quests.end(),
                       [quest](const auto& entry) { return entry->GetIndex() == quest || entry->HasStep(quest); });
}

// Starts from nothing each time: entries put in through Add vanish, and the open flags return to
// their default of 1.
void Reference::Rebuild()
{
    m_Quests.clear();
    const IQuest::IQuestTreeInfo* tree = IQuest::IQuestTreeInfo::ms_pInstance;
    Framework::Article::IQuest::IBook* book = Book();
    if (tree != nullptr && book != nullptr) {
        // Next takes no argument, so the book keeps the position of the walk. The tree calls in
        // the loop read the tree's own map and leave that position alone.
        for (Framework::Article::IQuest* held = book->First(); held != nullptr; held = book->Next()) {
            const auto& record = *held->GetMemento()->GetRecord();
            IQuest::SubQuestInfo current;
            current.wQuest = record.wQuest;
            current.dwState = record.byState != 0 ? IQuest::kMarked : IQuest::kInProgress;
            for (std::uint32_t i = 0; i < IQuest::kCounters; ++i)
                current.byCounter[i] = record.byCounter[i];
            const std::uint16_t title = tree->GetParent(record.wQuest);
            // FindStep is no part of IQuest, hence the cast, which also passes a null from
            // FindTitle through. With steps 11, 12 and 13 and a book holding 12 and then 13, the
            // first makes 11 passed, 12 current and 13 ahead; the second overwrites step 13 with
            // its own record.
            if (auto* listed = dynamic_cast<Provider*>(FindTitle(title))) {
                // A second quest in progress under the title: its step takes the state and counters.
                if (IQuest::SubQuestInfo* step = listed->FindStep(record.wQuest))
                    *step = current;
                continue;
            }
            auto entry = std::make_unique<Provider>(title);
            // Earlier steps, the current one and later steps are added in that order, which
            // restores the table's order.
            for (std::uint16_t quest : tree->GetPrevQuests(record.wQuest))
                entry->AddStep({quest, IQuest::kPassed, {}});
            entry->AddStep(current);
            for (std::uint16_t quest : tree->GetNextQuests(record.wQuest))
                entry->AddStep({quest, IQuest::kAhead, {}});
            m_Quests.push_back(std::move(entry));
        }
    }
    // Comes last so that observers find the finished list. It also runs when the list stayed
    // empty, so the window can drop old entries.
    m_Observers.NotifyAll();
}

} // namespace Framework::GameHandler::Quest
