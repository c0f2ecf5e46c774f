/*
 * Turns the text of a pattern file into a rule table that maps the current mood plus an event to
 * the next mood plus an action. Facade::Load has the table builder split the text into cells,
 * parses each cell into an enum value, fills a new Flyweight::Provider and hands it to the
 * container under the pattern id. Actors later reach the rules through Find. Both the builder and
 * the container must exist before Load is called, otherwise it does nothing.
 */
#include "share/sequence/actor/pattern/provider.h"

#include <cstring>
#include <iterator>

#include "platform/debug.h"
#include "share/sequence/itable.h"

namespace Framework::Sequence::Actor {

namespace {

template <typename T>
struct Name {
    const char* text;
    T value;
};

const Name<AIEvent> kEventNames[] = {
    {"UNDER_ATTACK", UNDER_ATTACK},
    {"DEFEAT", DEFEAT},
    {"BLOCKING", BLOCKING},
    {"BLOCKED", BLOCKED},
    {"SLIDE", SLIDE},
    {"HEALED", HEALED},
    {"DEAD", DEAD},
    {"AVOID", AVOID},
    {"REVIVE", REVIVE},
    {"SIGHT_IN", SIGHT_IN},
    {"SIGHT_OUT", SIGHT_OUT},
    {"PERSUIT_IN", PERSUIT_IN},
    {"PERSUIT_OUT", PERSUIT_OUT},
    {"MELEE_ATTACK_IN", MELEE_ATTACK_IN},
    {"MELEE_ATTACK_OUT", MELEE_ATTACK_OUT},
    {"RANGE_ATTACK_IN", RANGE_ATTACK_IN},
    {"RANGE_ATTACK_OUT", RANGE_ATTACK_OUT},
    {"MASTER_UNDER_ATTACK", MASTER_UNDER_ATTACK},
    {"MASTER_DEFEAT", MASTER_DEFEAT},
    {"MASTER_BLOCKING", MASTER_BLOCKING},
    {"MASTER_BLOCKED", MASTER_BLOCKED},
    {"MASTER_SLIDE", MASTER_SLIDE},
    {"MASTER_FOLLOW_RANGE", MASTER_FOLLOW_RANGE},
    {"MASTER_WARP_RANGE", MASTER_WARP_RANGE},
    {"COMPULSION_UNDERATTACK", COMPULSION_UNDERATTACK},
    {"COMPULSION_STOP", COMPULSION_STOP},
    {"MASTER_ASSIST", MASTER_ASSIST},
};

const Name<AIMood> kMoodNames[] = {
    {"REST", REST}, {"FEAR", FEAR}, {"UNCARING", UNCARING}, {"ANNOYED", ANNOYED}, {"RAGE", RAGE}, {"BERSERK", BERSERK},
};

const Name<AIAction> kActionNames[] = {
    {"AVOID", ACTION_AVOID},
    {"EXPLORE", ACTION_EXPLORE},
    {"PERSUIT", ACTION_PERSUIT},
    {"RANGE_ATTACK", ACTION_RANGE_ATTACK},
    {"MELEE_ATTACK", ACTION_MELEE_ATTACK},
    {"COMEBACK", ACTION_COMEBACK},
    {"CALLTEAM", ACTION_CALLTEAM},
};

// Linear scan with an exact, case-sensitive match, so "rest" or "REST " gives the unknown value,
// as does a null text.
template <typename T, std::size_t N>
T Parse(const Name<T> (&names)[N], const char* text, T unknown)
{
    if (text == nullptr)
        return unknown;
    for (const auto& name : names) {
        if (std::strcmp(name.text, text) == 0)
            return name.value;
    }
    return unknown;
}

} // namespace

AIEvent IPattern::IFacade::ParseEvent(const char* text) { return Parse(kEventNames, text, AIEVENT_UNKNOWN); }
AIMood IPattern::IFacade::ParseMood(const char* text) { return Parse(kMoodNames, text, AIMOOD_UNKNOWN); }
AIAction IPattern::IFacade::ParseAction(const char* text) { return Parse(kActionNames, text, AIACTION_UNKNOWN); }

namespace Pattern {

bool Flyweight::Provider::Insert(const IPattern::Key& key, const IPattern::Task& task)
{
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = key;
    pair->m_Value = task;
    // The tree returns the entry already holding an equal key, or null once the pair is linked in.
    // On a duplicate the first rule stays and the unused pair goes back to the pool.
    if (m_Tree.Insert(pair) != nullptr) {
        m_Pairs.Release(1, pair);
        return false;
    }
    return true;
}

// The result points into the stored pair, so it is valid only as long as this table keeps that
// pair. Null means there is no rule for the mood and event.
const IPattern::Task* Flyweight::Provider::Find(const IPattern::Key& key) const
{
    Table::Pair probe;
    probe.m_Key = key;
    const auto* found = m_Tree.Find(&probe);
    return found != nullptr ? &found->m_pData->m_Value : nullptr;
}

void Facade::Load(std::uint32_t patternId, Framework::IStorage::IReader* reader)
{
    ITable::IBuilder* builder = ITable::IBuilder::ms_pInstance;
    Flyweight::Container* container = Flyweight::Container::ms_pInstance;
    if (builder == nullptr || container == nullptr)
        return;
    const TableRequest request{reader, ',', 255, 0};
    ITable* table = builder->Build(&request);
    auto* rules = new Flyweight::Provider();
    // Row 0 is skipped as the heading. Columns are event, mood, next mood, action:
    // "DEFEAT,REST,RAGE,PERSUIT" becomes the key {REST, DEFEAT} with the task {RAGE,
    // ACTION_PERSUIT}.
    for (std::int32_t row = 1; row < table->GetRowCount(); ++row) {
        if (table->GetCell(row, 0)[0] == '\0')
            continue;
        // Unknown words do not reject a row; they are stored as unknown values. Two rows with
        // different misspelt events in the same mood therefore share one key, and the second is
        // reported as a duplicate.
        const IPattern::Key key{ParseMood(table->GetCell(row, 1)), ParseEvent(table->GetCell(row, 0))};
        const IPattern::Task task{ParseMood(table->GetCell(row, 2)), ParseAction(table->GetCell(row, 3))};
        if (!rules->Insert(key, task))
            Platform::DebugOutput("중복 AI KEY 발생\n");
    }
    builder->Release(table);
    // Ownership passes to the container, which deletes the table if the id is taken, so rules must
    // not be used after this call. Id 0 already holds the empty table and cannot be replaced here.
    container->Insert(patternId, rules);
}

} // namespace Pattern

} // namespace Framework::Sequence::Actor
