/*
 * Decides whether a creature may use, learn or raise a skill, carries out learning, raising and
 * payment, and answers stage questions about skills and action records. A check returns the first
 * reason that fails, so the order of its tests decides which reason the caller sees. Learn and
 * LevelUp repeat their check and lean on it for the pointers they follow afterwards. Questions
 * about a record go through StageOf, which first makes sure its fields fit the row. CheckUse takes
 * nothing; the costs are taken in PayCosts, which reads health and mana afresh.
 */
#include "share/logicobject/article/skill/usefacade/provider.h"

#include <vector>

#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/ilist.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/mediator/imediator.h"

namespace Framework::Article::Skill::UseFacade {

namespace {

using Row = ISkill::IFlyweight;
using Level = Row::Element::Level;
using Belt = IItem::IList::IPlace::E_TYPE;

// ItemsFor and GiveUp share this list, so an item counted on the belt can also be found there for
// removal. Its order decides which place is used up first.
constexpr std::uint8_t kBelt[] = {Belt::BELT_0, Belt::BELT_1, Belt::BELT_2};

bool IsPC(const Framework::ICreature* creature)
{
    return creature != nullptr && creature->GetCreatureKind() == Framework::CreatureKind::PC;
}

// Whether the row's class mask has the bit of the creature's class (a creature without a class
// article has none).
bool ClassAllowed(const Row& row, const Framework::ICreature& creature)
{
    const IClass::IManager* article = creature.GetArticleOf<IClass::IManager>();
    return article != nullptr && (row.Get()->dwClassMask & Row::ClassBit(article->GetValue()->GetClass())) != 0;
}

std::uint32_t CharacterLevel(const Framework::ICreature& creature)
{
    const ILevel::IManager* article = creature.GetArticleOf<ILevel::IManager>();
    // Without a level article the level is 0, which fails a requirement of 1 or more.
    return article != nullptr ? article->GetValue()->GetLevel() : 0;
}

ISkill::IManager* SkillsOf(const Framework::ICreature* creature)
{
    return creature != nullptr ? creature->GetArticleOf<ISkill::IManager>() : nullptr;
}

const Row* RowOf(std::uint16_t index)
{
    auto* rows = Row::IContainer::ms_pInstance;
    // Null stands both for a missing container and for an unknown index.
    return rows != nullptr ? rows->Find(index) : nullptr;
}

// Whether the tree holds every prerequisite of the level (pairs naming skill 0 do not count) at
// its level or higher.
bool RequirementsMet(const Level& level, ISkill::ITree& tree)
{
    for (std::uint32_t i = 0; i < level.vRequires.GetCount(); ++i) {
        const Level::RequireSkill& need = level.vRequires[i];
        if (need.wIndex == 0)
            continue;
        const ISkill* skill = tree.Find(need.wIndex);
        // An unknown skill fails like one that is too low: a need of skill 12 at level 3 is not
        // met by skill 12 at level 2. A level without prerequisites passes.
        if (skill == nullptr || skill->GetLevel() < need.byLevel)
            return false;
    }
    return true;
}

// The pieces one item gives toward a need: its stack for a stackable item, else 1.
std::uint32_t PiecesOf(const IItem& item)
{
    const ItemRecord& record = *item.GetRecord();
    return record.bStackable != 0 ? record.byStackCount : 1;
}

// The items of the index that serve a need, in the order they count: the bag's in place order,
// then belt places 15 to 17, until the need is met.
std::vector<IItem*> ItemsFor(const Framework::ICreature& creature, std::uint32_t index, std::uint32_t need)
{
    // The items are collected before any is used, because Consume takes items out of the bag and
    // would disturb a walk over it. For a need of 5, bag stacks of 3 and 4 are both taken, 7
    // pieces in total, and the belt adds nothing. The total can also fall short, so callers have
    // to count it.
    std::vector<IItem*> items;
    std::uint32_t count = 0;
    if (IItem::IBag* bag = creature.GetArticleOf<IItem::IBag>()) {
        // The bag keeps its own position for First and Next, so this must not be called in the
        // middle of another walk over the same bag.
        for (IItem* item = bag->First(); item != nullptr && count < need; item = bag->Next()) {
            if (item->GetIndex() == index) {
                items.push_back(item);
                count += PiecesOf(*item);
            }
        }
    }
    if (const IItem::ISuit* suit = creature.GetArticleOf<IItem::ISuit>()) {
        for (std::uint8_t place : kBelt) {
            IItem* item = suit->GetItem(place);
            if (count < need && item != nullptr && item->GetIndex() == index) {
                items.push_back(item);
                count += PiecesOf(*item);
            }
        }
    }
    return items;
}

std::uint32_t CountPieces(const std::vector<IItem*>& items)
{
    std::uint32_t count = 0;
    for (const IItem* item : items)
        count += PiecesOf(*item);
    return count;
}

// Takes the item out of the bag or the belt and gives it back to the item pool.
void GiveUp(Framework::ICreature& creature, IItem* item)
{
    IItem::IBag* bag = creature.GetArticleOf<IItem::IBag>();
    IItem::IPackage::Place place;
    // The bag is asked first; an item it does not hold is looked for on the belt. After GiveBack
    // the item pointer must not be used again.
    if (bag != nullptr && bag->FindItemPlace(item, place)) {
        Item::GiveBack(bag->PopItem(place));
        return;
    }
    if (IItem::ISuit* suit = creature.GetArticleOf<IItem::ISuit>()) {
        for (std::uint8_t belt : kBelt) {
            if (suit->GetItem(belt) == item) {
                Item::GiveBack(suit->Pop(belt));
                return;
            }
        }
    }
}

// Uses up to need pieces of the items, in their order.
void Consume(Framework::ICreature& creature, const std::vector<IItem*>& items, std::uint32_t need)
{
    for (IItem* item : items) {
        if (need == 0)
            return;
        const std::uint32_t pieces = PiecesOf(*item);
        // A stack larger than the rest is reduced and ends the work. One of exactly the needed
        // size goes on to GiveUp, so no stack of 0 remains. For a need of 5 and stacks of 3 and 4,
        // the first is given up, leaving a need of 2, and the second keeps 2.
        if (item->GetRecord()->bStackable != 0 && pieces > need) {
            item->SetStackCount(static_cast<std::uint8_t>(pieces - need));
            return;
        }
        need -= pieces < need ? pieces : need;
        GiveUp(creature, item);
    }
}

// The derived state of the creature at its last update, without advancing it.
const StateRecord* CurrentState(const Framework::ICreature& creature)
{
    IState::IManager* state = creature.GetArticleOf<IState::IManager>();
    // Asking for the time of the last update keeps a mere check from moving the state forward.
    return state != nullptr ? state->GetState(state->GetLastUpdate())->GetRecord() : nullptr;
}

// The row and the state of a SKILL record when the record lies inside the row: a row for its
// skill index, a stage 0 to 3, a level of the row and a combo step below kCombos.
struct Stage {
    const Row* pRow = nullptr;
    const ISkill::IState* pState = nullptr;
};

Stage StageOf(const Packet::ActionRecord& record)
{
    using Record = Packet::ActionRecord;
    const Row* row = RowOf(record.U16<Record::kSkillIndexAt>());
    const auto* states = ISkill::IState::IFactory::ms_pInstance;
    const ISkill::IState* state = states != nullptr ? states->Get(record.U32<Record::kSkillStageAt>()) : nullptr;
    // Either both pointers are set or both stay null, so callers can test pState alone. The level
    // test comes before the combo test, and neither runs without a row.
    if (row == nullptr || state == nullptr || row->GetLevel(record.U8<Record::kSkillLevelAt>()) == nullptr ||
        record.U8<Record::kSkillComboAt>() >= Row::kCombos)
        return {};
    return {row, state};
}

} // namespace

// Reports the first obstacle and changes neither points nor items. Creature and skill are tested
// for null before anything is read from them.
std::uint32_t Provider::CheckUse(Framework::ICreature* creature, const ISkill* skill, std::uint32_t time)
{
    if (creature == nullptr)
        return USE_NO_PC;
    if (skill == nullptr || skill->GetFlyweight() == nullptr || skill->GetMemento() == nullptr)
        return USE_NO_SKILL;
    if (!IsPC(creature))
        return USE_NO_PC;
    const Row& row = *skill->GetFlyweight();
    if (!ClassAllowed(row, *creature))
        return USE_CLASS;
    if (creature->GetArticleOf<IItem::ISuit>() == nullptr)
        return USE_NO_PC;
    IStyle::IManager* style = creature->GetArticleOf<IStyle::IManager>();
    // A creature without a style article passes null, and the row decides whether that is allowed.
    if (!row.AllowsStyle(style != nullptr ? style->GetValue() : nullptr))
        return USE_STYLE;
    if (!row.AllowsClass(creature))
        return USE_CLASS;
    // This refuses a cooling skill as well as one in its cast or action.
    if (skill->GetStateCode() != ISkill::IDLE)
        return USE_BUSY;
    const StateRecord* state = CurrentState(*creature);
    // The fraction is cut off, so 9.8 mana counts as 9 and does not cover a cost of 10. Without a
    // state both values are 0, and just skills without such costs get past the tests below.
    const auto hp = state != nullptr ? static_cast<std::int64_t>(state->fHP) : 0;
    const auto mp = state != nullptr ? static_cast<std::int64_t>(state->fMP) : 0;
    const Level* level = row.GetLevel(skill->GetLevel());
    if (level == nullptr || level->byPCLevel > CharacterLevel(*creature))
        return USE_LEVEL;
    if ((row.Get()->dwType & (Row::TYPE_ACTION | Row::TYPE_CAST)) == 0)
        return USE_KIND;
    if (level->wMP > mp)
        return USE_MP;
    if (level->wHP > hp)
        return USE_HP;
    // ItemsFor stops once it has enough, so the sum may exceed the need but is below it just when
    // pieces are missing.
    if (level->byItemCount > 0 && CountPieces(ItemsFor(*creature, level->dwItemCode, level->byItemCount)) < level->byItemCount)
        return USE_ITEM;
    const IAction::IManager* action = creature->GetArticleOf<IAction::IManager>();
    if (action == nullptr)
        return USE_ACTION;
    // A local record describes the skill as an action at this time, with the argument of the
    // current action, and the action article judges whether it could follow.
    Packet::ActionRecord record;
    Packet::ActionRecord::InitSkill(record, time, action->GetAction()->GetActionRecord().GetArgument());
    return action->GetAction()->CanChangeTo(record) ? USE_OK : USE_ACTION;
}

std::uint32_t Provider::CheckLearn(Framework::ICreature* creature, std::uint16_t index)
{
    ISkill::IManager* skills = SkillsOf(creature);
    if (skills == nullptr)
        return LEARN_NO_SKILL;
    ISkill::ITree& tree = *skills->GetTree();
    // Tested before the row, class and level, so a known skill gives LEARN_KNOWN even when those
    // would now fail. IsLearnable depends on this.
    if (!tree.Lacks(index))
        return LEARN_KNOWN;
    const Row* row = RowOf(index);
    if (row == nullptr)
        return LEARN_NO_SKILL;
    if (!IsPC(creature) || !ClassAllowed(*row, *creature))
        return LEARN_CLASS;
    // Level 1 is what Learn creates, so its demands and its cost apply.
    const Level* first = row->GetLevel(1);
    if (first == nullptr)
        return LEARN_NO_SKILL;
    if (first->byPCLevel > CharacterLevel(*creature))
        return LEARN_LEVEL;
    if (!RequirementsMet(*first, tree))
        return LEARN_REQUIRE;
    // Points equal to the cost are enough: 3 points pay for a cost of 3.
    if (skills->GetPointPool()->GetSkillPoints() < first->bySPCost)
        return LEARN_POINTS;
    return LEARN_OK;
}

std::uint32_t Provider::CheckLevelUp(Framework::ICreature* creature, std::uint16_t index)
{
    ISkill::IManager* skills = SkillsOf(creature);
    const ISkill* skill = skills != nullptr ? skills->GetTree()->Find(index) : nullptr;
    if (skill == nullptr || skill->GetFlyweight() == nullptr)
        return LEVELUP_NO_SKILL;
    // The row has no entry beyond its top level, so null here means the skill cannot rise further.
    // Demands and cost are those of the level to be reached: a skill at 2 is tested against level
    // 3.
    const Level* next = skill->GetFlyweight()->GetLevel(skill->GetLevel() + 1u);
    if (next == nullptr)
        return LEVELUP_TOP;
    if (next->byPCLevel > CharacterLevel(*creature))
        return LEVELUP_LEVEL;
    if (!RequirementsMet(*next, *skills->GetTree()))
        return LEVELUP_REQUIRE;
    if (skills->GetPointPool()->GetSkillPoints() < next->bySPCost)
        return LEVELUP_POINTS;
    return LEVELUP_OK;
}

bool Provider::IsLearnable(Framework::ICreature* creature, std::uint16_t index)
{
    // Already knowing the skill counts as a yes, so this answers whether the skill suits the
    // creature, not whether Learn would succeed now.
    const std::uint32_t result = CheckLearn(creature, index);
    return result == LEARN_OK || result == LEARN_KNOWN;
}

bool Provider::Learn(Framework::ICreature* creature, std::uint16_t index)
{
    auto* facade = ISkill::ICreateFacade::ms_pInstance;
    if (facade == nullptr || CheckLearn(creature, index) != LEARN_OK)
        return false;
    // The skill is created before points are spent, so a failed creation costs nothing.
    ISkill* skill = facade->Create(ISkill::Word(index, 1));
    if (skill == nullptr)
        return false;
    ISkill::IManager& skills = *SkillsOf(creature);
    // CheckLearn has already shown that the skill article, level 1 and enough points are there, so
    // these calls need no further tests.
    skills.GetPointPool()->SpendSkillPoints(skill->GetFlyweight()->GetLevel(1)->bySPCost);
    // The tree takes over the skill here and will release it. CheckLearn made sure the index was
    // not in it yet.
    skills.GetTree()->Add(skill);
    // Told last, so a listener that reads the article finds both the new skill and the reduced
    // points.
    Framework::Mediator::Tell(creature, &Framework::IMediator::OnSkillsChanged);
    return true;
}

bool Provider::LevelUp(Framework::ICreature* creature, std::uint16_t index)
{
    if (CheckLevelUp(creature, index) != LEVELUP_OK)
        return false;
    ISkill::IManager& skills = *SkillsOf(creature);
    ISkill& skill = *skills.GetTree()->Find(index);
    // Taken before SetLevel, so the price and the new level refer to the same step.
    const auto next = static_cast<std::uint8_t>(skill.GetLevel() + 1);
    skills.GetPointPool()->SpendSkillPoints(skill.GetFlyweight()->GetLevel(next)->bySPCost);
    // The level changes inside the existing memento, so pointers to the skill, such as those in
    // quick slots, stay valid.
    skill.GetMemento()->SetLevel(next);
    Framework::Mediator::Tell(creature, &Framework::IMediator::OnSkillsChanged);
    return true;
}

bool Provider::IsFree(const ISkill* skill) const
{
    // True during cooling too, since just the cast and action states are busy.
    return skill != nullptr && skill->GetState() != nullptr && !skill->GetState()->IsBusy();
}

bool Provider::IsStageBusy(const Packet::ActionRecord& record)
{
    const Stage stage = StageOf(record);
    // A record that does not fit its row counts as not busy.
    return stage.pState != nullptr && stage.pState->IsBusy();
}

const ISkill::IState::Timing* Provider::GetStageTiming(const Packet::ActionRecord& record)
{
    const Stage stage = StageOf(record);
    return stage.pState != nullptr ? stage.pState->GetTiming(*stage.pRow, record) : nullptr;
}

bool Provider::IsStageActing(const Packet::ActionRecord& record)
{
    const Stage stage = StageOf(record);
    return stage.pState != nullptr && stage.pState->IsActing();
}

const ISkill::IState::Combo* Provider::GetStageStep(const Packet::ActionRecord& record)
{
    const Stage stage = StageOf(record);
    return stage.pState != nullptr ? stage.pState->GetStep(*stage.pRow, record) : nullptr;
}

std::uint32_t Provider::GetStageDuration(const ISkill* skill) const
{
    // The memento is tested as well, because the action and cooling states read it without a test.
    if (skill == nullptr || skill->GetState() == nullptr || skill->GetMemento() == nullptr)
        return 0;
    return skill->GetState()->GetStageDuration(*skill);
}

float Provider::GetProgress(const ISkill* skill) const
{
    // Also 0 for a null skill, which keeps the division and the reads below from being reached.
    const std::uint32_t duration = GetStageDuration(skill);
    if (duration == 0)
        return 0.0f;
    const ISkill::IMemento::Values& values = skill->GetMemento()->GetValues();
    // The signed difference lets a last update before the stage start come out negative and be
    // clamped to 0 instead of wrapping to a huge number. A start of 1000, a last update of 1250
    // and a duration of 500 give 0.5. The value moves with updates, not with the clock.
    const float progress = static_cast<float>(static_cast<std::int32_t>(values.dwLastUpdate - values.dwStageStart)) /
                           static_cast<float>(duration);
    return progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress;
}

bool Provider::PayCosts(ISkill* skill, std::uint32_t time)
{
    const ISkill::ITree* tree = skill != nullptr ? skill->GetTree() : nullptr;
    Framework::ICreature* owner = tree != nullptr ? tree->GetOwner() : nullptr;
    // A level can be found just when the owner and the row exist, so the one test of level below
    // covers skill, tree, owner and row.
    const Level* level = owner != nullptr && skill->GetFlyweight() != nullptr ? skill->GetFlyweight()->GetLevel(skill->GetLevel()) : nullptr;
    IState::IManager* state = owner != nullptr ? owner->GetArticleOf<IState::IManager>() : nullptr;
    IPoint::IManager* points = owner != nullptr ? owner->GetArticleOf<IPoint::IManager>() : nullptr;
    if (level == nullptr || state == nullptr || points == nullptr)
        return false;
    const StateRecord& record = *state->GetState(time)->GetRecord();
    // Tested before subtracting, so no negative rest is turned into an unsigned value.
    if (static_cast<float>(level->wHP) > record.fHP || static_cast<float>(level->wMP) > record.fMP)
        return false;
    // The fraction is dropped: 100.7 health less a cost of 30 leaves 70.
    const auto hp = static_cast<std::uint16_t>(static_cast<std::int32_t>(record.fHP - level->wHP));
    const auto mp = static_cast<std::uint16_t>(static_cast<std::int32_t>(record.fMP - level->wMP));
    // A payment that leaves no whole point of health is refused: 30.5 less 30 is cut to 0. This
    // happens before either value is set, so nothing is half paid.
    if (hp == 0)
        return false;
    points->GetValue()->SetHP(hp);
    points->GetValue()->SetMP(mp);
    // The number of pieces is tested in CheckUse, not here; the items are gathered anew because
    // the bag may have changed since.
    if (level->byItemCount > 0)
        Consume(*owner, ItemsFor(*owner, level->dwItemCode, level->byItemCount), level->byItemCount);
    return true;
}

} // namespace Framework::Article::Skill::UseFacade
