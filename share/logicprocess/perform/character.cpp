/*
 * Applies level-ups, respawns, skill resets, statuses and quest changes to a creature by looking
 * up the article concerned and calling it. A missing article ends or skips the step, and some
 * lookups report it while others print a debug line or stay silent. Adding, removing or clearing
 * statuses changes the status buffer first and then calls RefreshStatusIcons, which rebuilds the
 * icon list from it. Running quests are reached through BookOf and finished ones through DiaryOf,
 * and the two are changed separately.
 */
#include "share/logicprocess/perform/character.h"

#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/iquest.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/iconfig.h"
#include "share/logicprocess/perform/articles.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Framework::Perform {

namespace {

namespace Article = Framework::Article;
using Article::IQuest;
using Article::IStatus;

const char* const kNoBuffer = "this Creature has no Status-Buffer ArticleManager.\n";

IQuest::IBook* BookOf(const Framework::ICreature& creature)
{
    auto* quests = Detail::Need<IQuest::IManager>(creature);
    return quests != nullptr ? quests->GetBook() : nullptr;
}

IQuest::IDiary* DiaryOf(const Framework::ICreature& creature)
{
    auto* quests = Detail::Need<IQuest::IManager>(creature);
    return quests != nullptr ? quests->GetDiary() : nullptr;
}

// The memento of the book's quest of the index; null when the book lacks it.
IQuest::IMemento* ProgressOf(const Framework::ICreature& creature, std::uint16_t quest)
{
    IQuest::IBook* book = BookOf(creature);
    IQuest* held = book != nullptr ? book->Find(quest) : nullptr;
    return held != nullptr ? held->GetMemento() : nullptr;
}

} // namespace

// Grants what the levels bring but sets no level itself. With 2 levels and byStatPointPerLevel at
// 5, 10 stat points and 2 skill points are added.
void LevelUp(Framework::ICreature& creature, std::uint16_t levels)
{
    const Framework::Support::ConfigRecord constants = Framework::Support::Constants();
    if (auto* stats = creature.GetArticleOf<Article::IStat::IManager>())
        stats->AddStatPoints(static_cast<std::uint16_t>(levels * constants.byStatPointPerLevel));
    else
        System::DebugOutput("[[[ WARNING ]]] Skip StatManager ... LEVELUP\n");
    if (auto* skills = creature.GetArticleOf<Article::ISkill::IManager>())
        skills->GetPointPool()->AddSkillPoints(levels);
    else
        System::DebugOutput("[[[ WARNING ]]] Skip SkillManager ... LEVELUP\n");

    auto* states = Detail::Need<Article::IState::IManager>(creature);
    auto* points = Detail::Need<Article::IPoint::IManager>(creature);
    if (states == nullptr || points == nullptr)
        return;
    // The state is recomputed for the time it was last updated. This has to precede the reading of
    // the maxima below, or the refill could use values from before the level-up.
    const std::uint32_t last = states->GetLastUpdate();
    states->UpdateState(last);
    const Article::StateRecord& state = *states->GetState(last)->GetRecord();
    Article::IPoint* point = points->GetValue();
    point->SetHP(state.fMaxHP);
    point->SetMP(state.fMaxMP);
    point->SetShield(state.fMaxShield);
}

void Respawn(Framework::ICreature& creature, std::uint32_t time)
{
    const Framework::Support::ConfigRecord constants = Framework::Support::Constants();
    if (auto* points = Detail::Need<Article::IPoint::IManager>(creature)) {
        Article::IPoint* point = points->GetValue();
        const Article::PointRecord& maxima = *point->GetPoints();
        // The ratios are per cent, hence the 0.01: a ratio of 30 with a maximum of 200 HP gives
        // 60. The shield is not set here.
        point->SetHP(static_cast<float>(constants.byRespawnHPRatio) * maxima.fMaxHP * 0.01f);
        point->SetMP(static_cast<float>(constants.byRespawnMPRatio) * maxima.fMaxMP * 0.01f);
    }
    // The return place is reached through IPC, so for any other creature the function reports and
    // stops here, with HP and MP already changed.
    auto* pc = dynamic_cast<Framework::Creature::IPC*>(&creature);
    if (pc == nullptr) {
        Framework::Common::ReportCheck(__FILE__, __LINE__);
        return;
    }
    const Framework::Creature::InfoRecord& r = pc->GetInfo()->stRecord;
    // The first argument packs two values, the map index from bit 0 and X from bit 16: map 3 and X
    // 100 give 3 + 100 * 65536 = 6553603.
    pc->SetLocation(static_cast<std::uint32_t>(r.RETURN_MAPINDEX) | static_cast<std::uint32_t>(r.RETURNPOS_X) << 16,
                    r.RETURNPOS_Y, r.RETURN_DIRECTION);
    auto* actions = Detail::Need<Article::IAction::IManager>(creature);
    if (actions == nullptr)
        return;
    Article::IAction* action = actions->GetAction();
    // Read before SetAction replaces the current action. The REVIVE keeps this facing, while
    // SetLocation above takes RETURN_DIRECTION.
    const std::uint8_t direction = action->GetActionRecord().U8<Packet::ActionRecord::kDirectionAt>();
    Packet::ActionRecord revive;
    revive.SetTime(time);
    revive.SetPosition(Packet::EncodeCellPosition(r.RETURNPOS_X, r.RETURNPOS_Y, direction));
    revive.SetType(Packet::ActionType::REVIVE);
    revive.SetU8<Packet::ActionRecord::kTimedFlagAt>(1);
    revive.SetU32<Packet::ActionRecord::kTimedEndAt>(time + constants.dwReviveTick);
    action->SetAction(revive);
}

void ResetSkill(Framework::ICreature& creature)
{
    auto* levels = Detail::Need<Article::ILevel::IManager>(creature);
    auto* skills = Detail::Need<Article::ISkill::IManager>(creature);
    // Both articles are needed before anything is cleared, so a creature lacking one keeps its
    // skills and slots.
    if (levels == nullptr || skills == nullptr)
        return;
    const std::uint16_t level = levels->GetValue()->GetLevel();
    skills->GetTree()->Clear();
    skills->GetQuickSlot()->Clear();
    Article::ISkill::IPointPool* pool = skills->GetPointPool();
    // The test keeps level 0 at 0 points, where 0 - 1 would become 65535 in 16 bits. Level 10
    // gives 9.
    pool->SetSkillPoints(level > 0 ? static_cast<std::uint16_t>(level - 1) : 0);
    pool->CountReset();
}

bool AddStatus(Framework::ICreature& creature, const std::uint8_t* record)
{
    auto* buffer = creature.GetArticleOf<IStatus::IBuffer>();
    if (buffer == nullptr) {
        System::DebugOutput(kNoBuffer);
        return false;
    }
    // A local memento decodes the record just for its code, so a code without a row is turned down
    // before a status is taken from the pool.
    Article::Status::Memento::Provider memento;
    memento.Init(record);
    auto* rows = Article::Status::IFlyweight::IContainer::ms_pInstance;
    const Article::Status::IFlyweight* row = rows != nullptr ? rows->Find(memento.GetCode()) : nullptr;
    Article::Status::IFactory* pool = Article::Status::IFactory::ms_pInstance;
    if (row == nullptr || pool == nullptr) {
        System::DebugOutput(Util::Format("NULL STATUS Flyweight ... index %d\n", memento.GetCode()).c_str());
        return false;
    }
    // The record is read again into the new status's own memento, and the row is attached before
    // the buffer gets it, since RefreshStatusIcons reads the icon through that row.
    IStatus* status = pool->Create(1, nullptr);
    status->GetMemento()->Init(record);
    status->SetFlyweight(row);
    // A status the buffer refuses goes back to the pool, with the same first argument as in
    // Create, and the icons are not rebuilt.
    if (!buffer->Add(status)) {
        pool->Release(1, status);
        return false;
    }
    RefreshStatusIcons(creature);
    return true;
}

void RemoveStatus(Framework::ICreature& creature, std::uint16_t code)
{
    auto* buffer = creature.GetArticleOf<IStatus::IBuffer>();
    if (buffer == nullptr) {
        System::DebugOutput(kNoBuffer);
        return;
    }
    buffer->Remove(code);
    RefreshStatusIcons(creature);
}

void ClearStatus(Framework::ICreature& creature)
{
    auto* buffer = creature.GetArticleOf<IStatus::IBuffer>();
    if (buffer == nullptr) {
        System::DebugOutput(kNoBuffer);
        return;
    }
    buffer->Clear();
    RefreshStatusIcons(creature);
}

// Touches the list alone, so an icon added here without a status behind it lasts only until the
// next RefreshStatusIcons, which clears the list.
void AddStatusIcon(Framework::ICreature& creature, std::uint8_t icon)
{
    if (auto* list = creature.GetArticleOf<IStatus::IList>())
        list->Add(icon);
}

void RemoveStatusIcon(Framework::ICreature& creature, std::uint8_t icon)
{
    if (auto* list = creature.GetArticleOf<IStatus::IList>())
        list->Remove(icon);
}

void RefreshStatusIcons(Framework::ICreature& creature)
{
    auto* list = creature.GetArticleOf<IStatus::IList>();
    auto* buffer = creature.GetArticleOf<IStatus::IBuffer>();
    // Both are checked before the clear, so a creature without a buffer keeps the icons it has.
    if (list == nullptr || buffer == nullptr)
        return;
    list->Clear();
    // The buffer itself keeps the position between First and Next, so nothing inside the loop may
    // start another walk of it.
    for (IStatus* status = buffer->First(); status != nullptr; status = buffer->Next()) {
        const Article::Status::IFlyweight* row = status->GetFlyweight();
        if (row != nullptr && row->Get()->bShowIcon == 1)
            list->Add(row->Get()->byIcon);
    }
}

void AddQuest(Framework::ICreature& creature, std::uint16_t quest)
{
    IQuest::IBook* book = BookOf(creature);
    if (book == nullptr || book->Find(quest) != nullptr)
        return;
    // The duplicate test above comes first so that no quest is taken in vain. A quest the book
    // does not accept is handed back here, as nothing else would hold it.
    if (IQuest* started = Article::Quest::Take(quest); started != nullptr && !book->Add(started))
        Article::Quest::GiveBack(started);
}

bool RemoveQuest(Framework::ICreature& creature, std::uint16_t quest)
{
    IQuest::IBook* book = BookOf(creature);
    IQuest* held = book != nullptr ? book->Find(quest) : nullptr;
    if (held == nullptr)
        return false;
    book->Remove(held);
    return true;
}

void DropQuest(Framework::ICreature& creature, std::uint16_t quest) { RemoveQuest(creature, quest); }

void SetQuestCount(Framework::ICreature& creature, std::uint16_t quest, std::uint8_t counter, std::uint8_t value)
{
    if (IQuest::IMemento* progress = ProgressOf(creature, quest))
        progress->SetCounter(counter, value);
}

void SetQuestState(Framework::ICreature& creature, std::uint16_t quest, std::uint8_t state)
{
    if (IQuest::IMemento* progress = ProgressOf(creature, quest))
        progress->SetState(state);
}

void CompleteQuest(Framework::ICreature& creature, std::uint16_t quest)
{
    // The Contains test keeps an index from being added twice. The quest's entry in the book is
    // not touched; a caller that wants it gone calls RemoveQuest as well.
    if (IQuest::IDiary* diary = DiaryOf(creature); diary != nullptr && !diary->Contains(quest))
        diary->Add(quest);
}

bool ForgetCompletedQuest(Framework::ICreature& creature, std::uint16_t quest)
{
    IQuest::IDiary* diary = DiaryOf(creature);
    if (diary == nullptr || !diary->Contains(quest))
        return false;
    diary->Remove(quest);
    return true;
}

} // namespace Framework::Perform
