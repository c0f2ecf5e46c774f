/*
 * Keeps what the local player has selected, marks it in the scene and feeds the target window. A
 * selection message goes from the packet handler to the reference, which offers it to the ground
 * state and the creature state and then takes its kind. Time messages take the same path and make
 * the creature state read its creature again, clearing the target when that fails. The creature
 * state shows, hides and redraws the window through the window logic, which in turn reads names
 * and hit points back from the reference.
 */
#include "module/gamehandler/target/provider.h"

#include <cstring>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/pcdialog.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/iservant.h"

namespace Framework::GameHandler::Target {

namespace {

namespace TM = Framework::GameHandler::Message::Target;
using Framework::ModelCenter::Model2::IActor;
using EffectRecord = Framework::ResManager::Resource::Units::EffectModelRecord;

// The effect model entries of the selection effect and of the ground indicator.
constexpr std::uint32_t kSelectionEffect = 61;
constexpr std::uint32_t kGroundEffect = 62;
// The ID factory's kinds of the two ids.
constexpr std::uint32_t kEffectIdKind = 0;
constexpr std::uint32_t kDollIdKind = 2;
// A ground point this close to the origin gets no indicator.
constexpr float kOrigin = 0.000001f;
// Players and NPCs get this as both current and maximum points, so their ratio is 100 / 100 = 1
// until death sets the current points to 0.
constexpr float kFullBar = 100.0f;

IIDFactory* Ids() { return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetIDFactory() : nullptr; }

const EffectRecord* FindEffect(std::uint32_t entry)
{
    using Framework::DriverKernel::Table::IEffectModel;
    return IEffectModel::ms_pInstance != nullptr ? IEffectModel::ms_pInstance->Find(entry) : nullptr;
}

ITarget::IUIHandler* Window() { return ITarget::IUIHandler::ms_pInstance; }

// Stops at the end of the field, so a name that fills it without a terminating zero is not read
// past: four bytes "ABCD" with a room of 4 give "ABCD".
std::string Bounded(const char* text, std::size_t room) { return std::string(text, ::strnlen(text, room)); }

// The current and maximum hit points of a monster or servant at the time; false without them.
bool ReadPoints(const Framework::ICreature& creature, std::uint32_t now, Info& info)
{
    auto* states = creature.GetArticleOf<Framework::Article::IState::IManager>();
    Framework::Article::IState* state = states != nullptr ? states->GetState(now) : nullptr;
    const Framework::Article::StateRecord* record = state != nullptr ? state->GetRecord() : nullptr;
    if (record == nullptr)
        return false;
    info.fHitPoints = record->fHP;
    info.fMaxHitPoints = record->fMaxHP;
    return true;
}

// Serves monsters and servants, whose rows both carry a name and a level. The checks and the
// points come first, so a failed read leaves the info as it was.
template <typename Row>
bool ReadFighter(const Row* row, const Framework::ICreature& creature, std::uint32_t now, Info& info)
{
    if (row == nullptr || row->Get() == nullptr || !ReadPoints(creature, now, info))
        return false;
    info.strName = row->Get()->szName.c_str();
    info.dwLevel = row->Get()->wLevel;
    return true;
}

// The name of a player character: the own character's or another player's record.
bool ReadPlayer(Framework::ICreature& creature, std::uint32_t now, Info& info)
{
    if (auto* own = dynamic_cast<Framework::Creature::IPC*>(&creature)) {
        if (own->GetInfo() == nullptr)
            return false;
        info.strName = Bounded(own->GetInfo()->szName, sizeof own->GetInfo()->szName);
    } else if (auto* other = dynamic_cast<Framework::Creature::IMiniPC*>(&creature)) {
        const Framework::Creature::IMiniPC::MiniPCRecord* record = other->GetRecord(now);
        if (record == nullptr)
            return false;
        info.strName = Bounded(record->szName, sizeof record->szName);
    } else {
        return false;
    }
    // No hit points are read for player characters, so the bar stands full; the level is not
    // written here either.
    info.fHitPoints = kFullBar;
    info.fMaxHitPoints = kFullBar;
    return true;
}

bool IsDead(const Framework::ICreature& creature, std::uint32_t now)
{
    auto* actions = creature.GetArticleOf<Framework::Article::IAction::IManager>();
    Framework::Article::IAction* action = actions != nullptr ? actions->GetAction() : nullptr;
    if (action == nullptr)
        return false;
    // The action is brought up to the current time before its type is read. A creature without an
    // action counts as alive.
    action->Update(now);
    return action->GetType() == Packet::ActionType::DEAD;
}

// The selected creature: its information refreshed on every tick, and its selection effect.
class CreatureState final : public Reference::IState {
public:
    ~CreatureState() override { Clear(); }

    void Select(const ITarget::Selection& selection) override
    {
        // Selecting the same creature again changes nothing, so its effect does not restart. A
        // ground or empty selection also leaves the creature held here in place.
        if (selection.dwKind != ITarget::kCreature || selection.dwActor == m_Info.dwActor)
            return;
        // Has to come before the new actor id is stored: it needs the old effect id and then
        // resets the whole info. Going from creature A to B therefore ends A's effect and hides
        // the window, then starts B's effect and shows the window again.
        Clear();
        m_Info.dwActor = selection.dwActor;
        // The result is not needed here: the effect and the window appear either way, and the next
        // tick clears the target if the creature still cannot be read.
        Refresh();
        RegisterEffect();
        if (Window() != nullptr)
            Window()->Show();
    }
    bool OnTick(std::uint32_t /*elapsed*/) override
    {
        const bool read = Refresh();
        if (!read)
            Clear();
        else if (Window() != nullptr)
            Window()->RefreshContents();
        return read;
    }
    std::uint32_t GetKind() const override { return ITarget::kCreature; }
    const Info& GetInfo() const override { return m_Info; }

private:
    // Looks the creature up again from its actor id at each call and keeps no pointer to it, since
    // it may be gone by the next tick. Returns false when the actor, its creature or the data for
    // its kind is missing, or when the kind is not one of the four handled; OnTick then drops the
    // target.
    bool Refresh()
    {
        const std::uint32_t now = Clock::ServerTime();
        IActor* actor = IActor::IRepository::FindRegistered(m_Info.dwActor);
        Framework::ICreature* creature = actor != nullptr && actor->GetInfo() != nullptr ? actor->GetInfo()->GetLogicCreature() : nullptr;
        if (creature == nullptr)
            return false;
        m_Info.nActorKind = actor->GetKind();
        bool read = false;
        switch (m_Info.nActorKind) {
        case Framework::ModelCenter::Model2::AT_PC:
            read = ReadPlayer(*creature, now, m_Info);
            break;
        case Framework::ModelCenter::Model2::AT_MONSTER: {
            auto* monster = dynamic_cast<Framework::Creature::IMonster*>(creature);
            // The cast checks that the creature really is of the type its actor kind claims; a
            // mismatch counts as a failed read.
            read = monster != nullptr && ReadFighter(monster->GetRow(), *creature, now, m_Info);
            break;
        }
        case Framework::ModelCenter::Model2::AT_SERVANT: {
            auto* servant = dynamic_cast<Framework::Creature::IServant*>(creature);
            read = servant != nullptr && ReadFighter(servant->GetRow(), *creature, now, m_Info);
            break;
        }
        case Framework::ModelCenter::Model2::AT_NPC: {
            auto* npc = dynamic_cast<Framework::Creature::INPC*>(creature);
            const auto* row = npc != nullptr ? npc->GetRow() : nullptr;
            read = row != nullptr && row->Get() != nullptr;
            if (read) {
                m_Info.strName = row->Get()->szName.c_str();
                m_Info.fHitPoints = kFullBar;
                m_Info.fMaxHitPoints = kFullBar;
            }
            break;
        }
        default:
            break;
        }
        if (!read)
            return false;
        // Must follow the reads above, which would overwrite the zero. A dead player goes from 100
        // / 100 to 0 / 100, an empty bar.
        if (IsDead(*creature, now))
            m_Info.fHitPoints = 0.0f;
        return true;
    }
    // Plays the selection effect on the target's doll. Without the table entry, the ID factory or
    // a free id (0), the target stays selected with no effect.
    void RegisterEffect()
    {
        const EffectRecord* effect = FindEffect(kSelectionEffect);
        IIDFactory* ids = Ids();
        if (effect == nullptr || ids == nullptr)
            return;
        const std::uint32_t id = ids->Generate(kEffectIdKind, __FILE__, __LINE__);
        if (id == 0)
            return;
        auto* play = new Framework::DollStage::Message::Effect::RegisterPlay;
        play->m_dwEffectId = effect->effectKey;
        play->m_dwDoll = m_Info.dwActor;
        play->m_dwId = id;
        play->m_dwScene = static_cast<std::uint32_t>(effect->sceneId);
        play->m_dwLifetime = static_cast<std::uint32_t>(effect->playTime);
        play->m_dwLoop = static_cast<std::uint32_t>(effect->playLoop);
        PostMessageToKernel(play);
        // Stored once the message is posted, so that Clear removes and releases exactly the effect
        // that was registered.
        m_Info.dwEffect = id;
    }
    void Clear()
    {
        if (m_Info.dwEffect != 0) {
            auto* remove = new Framework::DollStage::Message::Effect::Unregister;
            remove->m_dwId = m_Info.dwEffect;
            PostMessageToKernel(remove);
            if (IIDFactory* ids = Ids())
                ids->Release(kEffectIdKind, m_Info.dwEffect);
        }
        if (Window() != nullptr)
            Window()->Hide();
        // Reset last, because the removal message and the release above still need the effect id.
        m_Info = Info{};
    }

    Info m_Info;
};

// The selected ground point and its indicator doll.
class GroundState final : public Reference::IState {
public:
    ~GroundState() override { RemoveIndicator(); }

    void Select(const ITarget::Selection& selection) override
    {
        // Runs for each selection, whatever its kind, so choosing a creature also takes the ground
        // indicator away.
        RemoveIndicator();
        if (selection.dwKind != ITarget::kGround)
            return;
        auto* ground = Framework::Collision::IFacade::GetInstance();
        const float height = ground != nullptr ? ground->GetHeight({selection.fX, selection.fY}) : 0.0f;
        // The selection's second coordinate becomes the third axis and the ground height the
        // middle one: point (3, 4) at height 2 is stored as {3, 2, 4}. Without the collision
        // facade the height is 0.
        m_Info.fPosition[0] = selection.fX;
        m_Info.fPosition[1] = height;
        m_Info.fPosition[2] = selection.fY;
        // A squared distance, so the limit of 0.000001 means 0.001 units from the origin. The
        // height counts too: (0, 0) at height 0 gives 0 and no indicator, while (0, 0) at height 2
        // gives 4 and gets one.
        const float squared = selection.fX * selection.fX + height * height + selection.fY * selection.fY;
        if (squared > kOrigin)
            PlaceIndicator();
    }
    bool OnTick(std::uint32_t /*elapsed*/) override { return false; }
    std::uint32_t GetKind() const override { return ITarget::kGround; }
    const Info& GetInfo() const override { return m_Info; }

private:
    void PlaceIndicator()
    {
        const EffectRecord* effect = FindEffect(kGroundEffect);
        IIDFactory* ids = Ids();
        if (effect == nullptr || ids == nullptr)
            return;
        const std::uint32_t id = ids->Generate(kDollIdKind, __FILE__, __LINE__);
        if (id == 0)
            return;
        auto* create = new Framework::DollStage::Message::Effect::Create(id);
        create->m_dwEffect = effect->effectKey;
        create->m_nScene = effect->sceneId;
        create->m_nLifetime = effect->playTime;
        for (int axis = 0; axis < 3; ++axis)
            create->m_fPosition[axis] = m_Info.fPosition[axis];
        PostMessageToKernel(create);
        // Holds a doll id here, not an effect id as in the creature state. RemoveIndicator must
        // therefore destroy a doll and release the id under kDollIdKind, the kind it was generated
        // with.
        m_Info.dwEffect = id;
    }
    void RemoveIndicator()
    {
        if (m_Info.dwEffect != 0) {
            PostMessageToKernel(new CDestroyDollMsg(m_Info.dwEffect));
            if (IIDFactory* ids = Ids())
                ids->Release(kDollIdKind, m_Info.dwEffect);
        }
        m_Info.dwEffect = 0;
        for (float& axis : m_Info.fPosition)
            axis = 0.0f;
    }

    Info m_Info;
};

} // namespace

// Each state sits at the index of its target kind. Both are made before the instance is
// registered, because OnTick and SetTarget use the entries without a null check.
Reference::Reference()
{
    m_States[ITarget::kGround] = std::make_unique<GroundState>();
    m_States[ITarget::kCreature] = std::make_unique<CreatureState>();
    Register(this);
}

Reference::~Reference()
{
    // Comes first, so that nothing reaches the reference through ms_pInstance while its states are
    // torn down. The creature state's destructor still calls the window logic, if there is one, to
    // hide the window.
    Unregister();
    m_States[ITarget::kGround].reset();
    m_States[ITarget::kCreature].reset();
    m_dwKind = ITarget::kNone;
}

void Reference::OnTick(std::uint32_t elapsed)
{
    if (m_dwKind == ITarget::kNone)
        return;
    // Both states tick whichever kind is current, so a creature held from before keeps being
    // refreshed while the ground is the target.
    for (const auto& state : m_States)
        state->OnTick(elapsed);
}

void Reference::SetTarget(const ITarget::Selection& selection)
{
    // Both states see the selection and decide for themselves what to do with it. An empty
    // selection removes the ground indicator and, through the kind stored below, stops the ticks.
    for (const auto& state : m_States)
        state->Select(selection);
    m_dwKind = selection.dwKind;
}

// A monster with 30 of 120 points gives 0.25.
float Reference::GetHitPointRatio() const
{
    const Info& info = Creature();
    // A cleared target has no maximum: no bar rather than a division by zero.
    return info.fMaxHitPoints != 0.0f ? info.fHitPoints / info.fMaxHitPoints : 0.0f;
}

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    ITarget::IReference* reference = ITarget::IReference::ms_pInstance;
    if (message->GetType() == CTimeMsg::kType) {
        if (reference != nullptr)
            reference->OnTick(static_cast<CTimeMsg*>(message)->m_dwElapsed);
        // Not taken even though it was used, so that the tick goes on to the other handlers.
        return false;
    }
    if (message->GetType() != TM::RefreshTarget::kType)
        return false;
    const auto* select = static_cast<TM::RefreshTarget*>(message);
    // Filled by position: mode, zero word, actor id, then the ground point, whose z becomes the
    // selection's fY.
    if (reference != nullptr)
        reference->SetTarget({select->m_dwMode, select->m_dwZero, select->m_dwTarget, select->m_fX, select->m_fZ});
    return true;
}

void UIHandler::Show()
{
    if (m_bShown)
        return;
    m_bShown = true;
    PostMessageToKernel(new TM::ShowUI());
}

void UIHandler::Hide()
{
    // The pop-up menu is closed only when a shown window goes away; hiding twice posts one message
    // and leaves a menu opened since then alone.
    if (!m_bShown)
        return;
    m_bShown = false;
    PostMessageToKernel(new TM::HideUI());
    if (IPCDialog::IUIHandler::ms_pInstance != nullptr)
        IPCDialog::IUIHandler::ms_pInstance->Hide();
}

namespace {
// The readers below ask the reference at each call and store nothing themselves; without one they
// answer the same values as the interface's defaults.
const ITarget::IReference* Held() { return ITarget::IReference::ms_pInstance; }
} // namespace

bool UIHandler::IsTargetPlayer() const { return Held() != nullptr && Held()->GetActorKind() == Framework::ModelCenter::Model2::AT_PC; }
float UIHandler::GetHitPointRatio() const { return Held() != nullptr ? Held()->GetHitPointRatio() : 0.0f; }
void UIHandler::GetName(std::string& name) const
{
    if (Held() != nullptr)
        Held()->GetName(name);
    else
        name.clear();
}
std::uint32_t UIHandler::GetTargetId() const { return Held() != nullptr ? Held()->GetTargetId() : 0; }
std::uint16_t UIHandler::GetLevel() const { return Held() != nullptr ? Held()->GetLevel() : 0; }
void UIHandler::RefreshAll() { PostMessageToKernel(new TM::RefreshAllUI()); }
void UIHandler::RefreshContents() { PostMessageToKernel(new TM::RefreshContentsUI()); }

} // namespace Framework::GameHandler::Target
