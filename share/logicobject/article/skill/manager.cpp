/*
 * Keeps a creature's learned skills, its skill points and its quick slots, and works out the
 * options its passive skills give. The list maps an index to a skill pointer; the tree wraps the
 * list, links each skill to itself and gives removed skills back through the create facade. The
 * quick slots hold bare pointers to the same skills, so a skill has to leave them before it is
 * released. Walks with First and Next share the list's single cursor, so they must not be nested.
 */
#include "share/logicobject/article/skill/manager.h"

#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::Skill {

namespace {

// Gives the skill back through the create facade.
void ReleaseSkill(ISkill* skill)
{
    // Without a facade instance the skill is left as it is.
    if (auto* facade = ISkill::ICreateFacade::ms_pInstance)
        facade->Release(skill);
}

// How often UpdateAll updates one skill at most.
constexpr int kUpdatesPerTick = 4;

} // namespace

namespace List {

Provider::~Provider() { m_Tree.ClearAndRelease(); }

bool Provider::Add(ISkill* skill)
{
    if (skill == nullptr)
        return false;
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = skill->GetIndex();
    pair->m_Value = skill;
    // A non-null result means the index is taken. Only the new pair is given back; the skill stays
    // with the caller.
    if (m_Tree.Insert(pair) != nullptr) {
        m_Pairs.Release(1, pair);
        return false;
    }
    return true;
}

bool Provider::Remove(std::uint16_t index)
{
    Table::Pair probe;
    probe.m_Key = index;
    auto* found = m_Tree.Find(&probe);
    if (found == nullptr)
        return false;
    // A cursor on the erased node would dangle. Once it is null, Next answers null and a walk
    // under way ends there.
    if (found == m_pCursor)
        m_pCursor = nullptr;
    // Only the entry goes; the skill itself is still alive, and Tree::Provider::Remove releases it
    // afterwards.
    m_Tree.EraseAndRelease(found);
    return true;
}

ISkill* Provider::Find(std::uint16_t index) const
{
    Table::Pair probe;
    probe.m_Key = index;
    const auto* found = m_Tree.Find(&probe);
    return found != nullptr ? found->m_pData->m_Value : nullptr;
}

void Provider::Clear()
{
    // The skills are released while the nodes still lead to them; clearing the tree first would
    // lose the pointers.
    for (auto* n = m_Tree.First(); n != nullptr; n = m_Tree.Next(n))
        ReleaseSkill(n->m_pData->m_Value);
    m_pCursor = nullptr;
    m_Tree.ClearAndRelease();
}

ISkill* Provider::First()
{
    m_pCursor = m_Tree.First();
    return m_pCursor != nullptr ? m_pCursor->m_pData->m_Value : nullptr;
}

ISkill* Provider::Next()
{
    if (m_pCursor != nullptr)
        m_pCursor = m_Tree.Next(m_pCursor);
    return m_pCursor != nullptr ? m_pCursor->m_pData->m_Value : nullptr;
}

std::uint32_t Provider::CopyTo(ISkill** out, std::uint32_t room) const
{
    std::uint32_t copied = 0;
    m_Tree.Walk([out, room, &copied](const Table::Tree::node* node) {
        // The room is tested before the write, so with a room of 0 the output is not touched and
        // may be null.
        if (copied == room)
            return false;
        out[copied++] = node->m_pData->m_Value;
        return true;
    });
    return copied;
}

} // namespace List

namespace Tree {

Provider::~Provider() { m_List.Clear(); }

void Provider::Clear()
{
    // The mementos let go of their targets while the skills still exist, since m_List.Clear
    // releases them.
    for (ISkill* skill = m_List.First(); skill != nullptr; skill = m_List.Next()) {
        if (ISkill::IMemento* memento = skill->GetMemento())
            memento->ReleaseTarget();
    }
    m_List.Clear();
}

Framework::ICreature* Provider::GetOwner() const
{
    // An owner set through SetOwner wins; the article's owner is asked only while none is set.
    if (m_pOwner == nullptr && m_pArticle != nullptr)
        return m_pArticle->GetOwner();
    return m_pOwner;
}

bool Provider::Add(ISkill* skill)
{
    // The list refuses a null skill or an index already held, so SetTree runs only for a skill
    // that went in.
    if (!m_List.Add(skill))
        return false;
    skill->SetTree(this);
    return true;
}

bool Provider::Remove(std::uint16_t index)
{
    ISkill* skill = m_List.Find(index);
    if (skill == nullptr)
        return false;
    skill->SetTree(nullptr);
    m_List.Remove(index);
    // The quick slots are reached through the owner's skill article. They must forget the skill
    // before ReleaseSkill, or they would keep a pointer to a released object.
    const Framework::ICreature* owner = GetOwner();
    if (ISkill::IManager* article = owner != nullptr ? owner->GetArticleOf<ISkill::IManager>() : nullptr)
        article->GetQuickSlot()->Forget(skill);
    ReleaseSkill(skill);
    return true;
}

bool Provider::UpdateAll(std::uint32_t time)
{
    for (ISkill* skill = m_List.First(); skill != nullptr; skill = m_List.Next()) {
        // One Update moves a skill over one stage boundary at most, so a skill several stages
        // behind is updated again with the same time until it answers false. After four rounds the
        // rest waits for the next call.
        for (int n = 0; n < kUpdatesPerTick && skill->Update(time); ++n) {
        }
    }
    return true;
}

bool Provider::CancelAll(std::uint32_t time)
{
    // Stages that ended by this time are finished first, so Cancel meets each skill in its
    // up-to-date state.
    UpdateAll(time);
    for (ISkill* skill = m_List.First(); skill != nullptr; skill = m_List.Next())
        skill->Cancel(time);
    return true;
}

} // namespace Tree

namespace PointPool {

bool Provider::AddSkillPoints(std::uint16_t points)
{
    m_wPoints = static_cast<std::uint16_t>(m_wPoints + points);
    return true;
}

bool Provider::SpendSkillPoints(std::uint16_t points)
{
    // Tested before the subtraction, which would wrap in 16 bits: spending 5 of 3 points answers
    // false and leaves 3.
    if (m_wPoints < points)
        return false;
    m_wPoints = static_cast<std::uint16_t>(m_wPoints - points);
    return true;
}

std::uint8_t Provider::CountReset()
{
    // The count stops at kMostResets, and further calls return that same value.
    if (m_byResets < kMostResets)
        ++m_byResets;
    return m_byResets;
}

} // namespace PointPool

namespace QuickSlot {

namespace {

bool Inside(const ISkill::IQuickSlot::Place& place)
{
    return place.byBar < ISkill::IQuickSlot::kBars && place.bySlot < ISkill::IQuickSlot::kSlots;
}

} // namespace

ISkill* Provider::Find(const Place& place) const
{
    Table::Pair probe;
    probe.m_Key = place;
    const auto* found = m_Tree.Find(&probe);
    return found != nullptr ? found->m_pData->m_Value : nullptr;
}

bool Provider::Set(const Place& place, ISkill* skill)
{
    if (!Inside(place))
        return false;
    Table::Pair probe;
    probe.m_Key = place;
    // The old entry is erased first, so the insert below cannot meet a duplicate key. With a null
    // skill the call simply empties the place.
    if (auto* found = m_Tree.Find(&probe))
        m_Tree.EraseAndRelease(found);
    if (skill == nullptr)
        return true;
    auto* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = place;
    pair->m_Value = skill;
    m_Tree.Insert(pair);
    return true;
}

bool Provider::SetCurrentBar(std::uint8_t bar)
{
    m_byBar = bar;
    return true;
}

bool Provider::SetCurrentSlot(std::uint8_t slot)
{
    m_bySlot = slot;
    return true;
}

// Set lets one skill stand in several places, so the walk goes on after a match. EraseAndRelease
// returns the node to continue with, as the erased one can't be stepped from.
void Provider::Forget(const ISkill* skill)
{
    auto* n = m_Tree.First();
    while (n != nullptr)
        n = n->m_pData->m_Value == skill ? m_Tree.EraseAndRelease(n) : m_Tree.Next(n);
}

std::uint32_t Provider::CopyTo(Filled* out, std::uint32_t room) const
{
    std::uint32_t copied = 0;
    m_Tree.Walk([out, room, &copied](const Table::Tree::node* node) {
        if (copied == room)
            return false;
        out[copied++] = {node->m_pData->m_Key, node->m_pData->m_Value};
        return true;
    });
    return copied;
}

} // namespace QuickSlot

void Manager::Close()
{
    // This releases the skills the quick slots point to, so the slots are emptied right after it.
    m_Tree.Clear();
    m_QuickSlot.Clear();
    m_Points.SetSkillPoints(0);
}

bool Manager::BindOwner()
{
    // The tree keeps this pointer and prefers it to asking the article, so a changed owner has to
    // be bound again.
    m_Tree.SetOwner(GetOwner());
    return true;
}

void Manager::GetPassiveOptions(OptionTotals& totals)
{
    // The reset comes before the early return, so a missing owner or one that is not a player
    // character doesn't leave old values behind.
    totals = OptionTotals();
    const Framework::ICreature* owner = m_Tree.GetOwner();
    if (owner == nullptr || owner->GetCreatureKind() != Framework::CreatureKind::PC)
        return;
    const ILevel::IManager* levels = owner->GetArticleOf<ILevel::IManager>();
    // Without a level article the level counts as 0, and only skill levels with a byPCLevel of 0
    // pass the test below.
    const std::uint32_t characterLevel = levels != nullptr ? levels->GetValue()->GetLevel() : 0;
    IStyle::IManager* styles = owner->GetArticleOf<IStyle::IManager>();
    const IStyle* style = styles != nullptr ? styles->GetValue() : nullptr;
    constexpr std::uint32_t kActive = ISkill::IFlyweight::TYPE_ACTION | ISkill::IFlyweight::TYPE_CAST;
    for (ISkill* skill = m_Tree.First(); skill != nullptr; skill = m_Tree.Next()) {
        const ISkill::IFlyweight* row = skill->GetFlyweight();
        const auto* level = row != nullptr ? row->GetLevel(skill->GetLevel()) : nullptr;
        // The mask is 16 | 32 = 48. A type of 1 or 2 passes, while 17 (passive and action) is
        // skipped.
        if (level == nullptr || (row->Get()->dwType & kActive) != 0)
            continue;
        // Only mastery skills depend on the weapon; without a style AllowsStyle answers false and
        // they give nothing.
        if (row->IsMastery() && !row->AllowsStyle(style))
            continue;
        if (level->byPCLevel > characterLevel)
            continue;
        for (std::uint32_t i = 0; i < level->vOptions.GetCount(); ++i) {
            // Code 0 and codes from kCount on are passed over, which keeps the index inside
            // nTotal.
            const auto& option = level->vOptions[i];
            if (option.dwCode >= 1 && option.dwCode < OptionTotals::kCount)
                totals.nTotal[option.dwCode] = option.nValue;
        }
    }
}

} // namespace Framework::Article::Skill
