/*
 * Builds the game model and passes its messages on. The constructor fills in singletons that have
 * no instance, Init then makes the members, and the destructor takes down both groups, members
 * first. Creation goes through the virtual makers of Parts, so another set can stand in for the
 * program's own. OnMessage offers a message to one receiver after another until one answers true.
 * Before Init the member pointers are null and the chain passes over them, so only the singletons
 * see messages by then.
 */
#include "module/modelcenter/model2/modelmanager.h"

#include <algorithm>
#include <iterator>

#include "framework/common/ownership.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/model2/actor/attack/target.h"
#include "module/modelcenter/model2/actor/command/builder.h"
#include "module/modelcenter/model2/actor/factory/actorfactory.h"
#include "module/modelcenter/model2/actor/handler.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gamefield/gamefield.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/modelcenter/model2/holder/holder.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/stackcount.h"
#include "share/sequence/idirector.h"

namespace Framework::ModelCenter::Model2::ModelManager {

namespace {

using Framework::Common::DeleteAndClear;
using Framework::UIHandler::Handler::StackCount::StackCountWnd;

// The monster AI controllers' console word.
constexpr const char* kEnemyMonsterWord = "enemy_monster";

// Used by every manager constructed without parts of its own. Parts has no fields, so sharing this
// one object carries no state from one manager to the next.
CModelManager::Parts g_programManagerParts;

// Looks the kernel up afresh on each call, because it may not exist at construction or may be gone
// by destruction. A null result makes the caller skip the console word.
ICommandFilter* ManagerCommands()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

// The pointer from new is not kept: the object registers itself as the singleton instance, and the
// destructor later finds it through that instance. The other void makers work the same way.
void CModelManager::Parts::CreateActorRepository() { new Actor::Repository::Provider(); }

void CModelManager::Parts::CreateActorHandler() { new Actor::Handler::Provider(); }

void CModelManager::Parts::CreateHolderRepository() { new Holder::Repository(); }

void CModelManager::Parts::CreateHolderHandler() { new Holder::Handler(); }

void CModelManager::Parts::CreateTargetRepository() { new Actor::Attack::Target::Repository(); }

void CModelManager::Parts::CreateGameField() { new GameField::CGameField(); }

IActorFactory* CModelManager::Parts::CreateActorFactory() { return new ActorFactory::CActorFactory(); }

Actor::ICommand::IBuilder* CModelManager::Parts::CreateCommandBuilder() { return new Actor::Builder::CBuilder(); }

IGameUser* CModelManager::Parts::CreateGameUser() { return new GameUser::CGameUser(); }

StackCountWnd* CModelManager::Parts::CreateStackCountWnd(Framework::Creature::IPC* character)
{
    return new StackCountWnd(character);
}

// Copies the notice field by field into a holder record and starts the effect at the current
// server time.
void CModelManager::Parts::CreateSkillEffectHolder(const CNotifySkillEffect& notice)
{
    // Only the log line depends on the two ids; the record is filled and started either way.
    if (notice.m_wEffect != 0 && notice.m_wSkill != 0)
        Util::NullLog("============= Receve NotifySkillEffec\n");
    Holder::Record record;
    record.effect = notice.m_wEffect;
    record.skill = notice.m_wSkill;
    // The copy length comes from the notice's arrays, three position values and two direction
    // values, so the record's arrays must hold at least that many.
    std::copy(std::begin(notice.m_fPosition), std::end(notice.m_fPosition), record.position);
    std::copy(std::begin(notice.m_fDirection), std::end(notice.m_fDirection), record.direction);
    record.start = notice.m_dwStart;
    record.end = notice.m_dwEnd;
    record.target = notice.m_dwTarget;
    const Framework::System::ITime* clock = Framework::System::ITime::ms_pInstance;
    // Without a clock the effect is started with server time 0.
    Holder::Start(record, clock != nullptr ? clock->GetServerTime() : 0);
}

CModelManager::CModelManager(Parts* parts) : m_pParts(parts != nullptr ? parts : &g_programManagerParts)
{
    // Each instance is tested just before its maker runs, so an object that is already there is
    // kept and its maker is not called.
    if (IActor::IRepository::ms_pInstance == nullptr)
        m_pParts->CreateActorRepository();
    if (IActor::IHandler::ms_pInstance == nullptr)
        m_pParts->CreateActorHandler();
    if (IHolder::IRepository::ms_pInstance == nullptr)
        m_pParts->CreateHolderRepository();
    if (IHolder::IHandler::ms_pInstance == nullptr)
        m_pParts->CreateHolderHandler();
    if (Actor::Attack::ITarget::IRepository::ms_pInstance == nullptr)
        m_pParts->CreateTargetRepository();
    if (IGameField::ms_pInstance == nullptr)
        m_pParts->CreateGameField();
    if (ICommandFilter* commands = ManagerCommands())
        commands->Register(kEnemyMonsterWord, 1);
}

CModelManager::~CModelManager()
{
    // The window was given the player's character in Init, so it is deleted while the player still
    // exists.
    DeleteAndClear(m_pStackCountWnd);
    DeleteAndClear(m_pActorFactory);
    DeleteAndClear(m_pGameUser);
    DeleteAndClear(m_pCommandBuilder);
    using Framework::Common::DestroyIfPresent;
    // The singletons go after the members, so the registries and the game field are still there
    // while the members' destructors run.
    DestroyIfPresent<IActor::IRepository>();
    DestroyIfPresent<IActor::IHandler>();
    DestroyIfPresent<IHolder::IRepository>();
    DestroyIfPresent<IHolder::IHandler>();
    DestroyIfPresent<Actor::Attack::ITarget::IRepository>();
    DestroyIfPresent<IGameField>();
    if (ICommandFilter* commands = ManagerCommands())
        commands->Unregister(kEnemyMonsterWord);
}

// Call it once per manager, after construction: the member pointers are simply assigned, and the
// game field opened here is the one the constructor ensured.
void CModelManager::Init()
{
    if (IGameField::ms_pInstance != nullptr)
        IGameField::ms_pInstance->Open();
    m_pActorFactory = m_pParts->CreateActorFactory();
    m_pCommandBuilder = m_pParts->CreateCommandBuilder();
    m_pGameUser = m_pParts->CreateGameUser();
    // The player is initialised before the window below asks it for its character. Without a
    // player the window is still requested, with a null character.
    if (m_pGameUser != nullptr)
        m_pGameUser->Init();
    m_pStackCountWnd = m_pParts->CreateStackCountWnd(m_pGameUser != nullptr ? m_pGameUser->GetPC() : nullptr);
}

// Type ids decide the casts: a message is cast to a concrete class only after its type equals that
// class's kType.
bool CModelManager::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        // One server time serves both the director and the holder handler, so both work from the
        // same moment within a tick. This branch does not return, so the tick also runs through
        // the chain below.
        const std::uint32_t now = static_cast<const CTimeMsg*>(message)->m_dwServerTime;
        if (Framework::Sequence::IDirector::ms_pInstance != nullptr)
            Framework::Sequence::IDirector::ms_pInstance->Update(now);
        if (IHolder::IHandler::ms_pInstance != nullptr)
            IHolder::IHandler::ms_pInstance->Tick(now);
    } else if (message->GetType() == CNotifySkillEffect::kType) {
        m_pParts->CreateSkillEffectHolder(*static_cast<const CNotifySkillEffect*>(message));
        // Returning here keeps the notice from the field, the player, the window and the actors.
        return true;
    }
    // The order sets priority: if the player answers true, for example, the window and the actors
    // do not see the message. A receiver that is absent counts as not having taken it.
    if (IGameField::ms_pInstance != nullptr && IGameField::ms_pInstance->OnMessage(message))
        return true;
    if (m_pGameUser != nullptr && m_pGameUser->OnMessage(message))
        return true;
    if (m_pStackCountWnd != nullptr && m_pStackCountWnd->OnMessage(message))
        return true;
    // The actors come last, so their answer is the result for a message nobody else took; without
    // a handler it is false.
    return IActor::IHandler::ms_pInstance != nullptr && IActor::IHandler::ms_pInstance->OnMessage(message);
}

} // namespace Framework::ModelCenter::Model2::ModelManager
