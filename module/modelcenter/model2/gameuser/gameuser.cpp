/*
 * Turns messages, ticks and interface requests into commands for the local player, and applies the
 * server's notices to the character. Init builds the director with its controller, the input modes
 * and the data holder, then enters the player's actor. OnMessage offers a message to the current
 * input mode first and handles what the mode leaves; ticks also turn a held direction key into
 * movement. Commands pass through Execute to the director's controller. The character, id and
 * pending hit live in the data holder, so their getters answer null or 0 until Init has made it.
 */
#include "module/modelcenter/model2/gameuser/gameuser.h"

#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/status.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/factory/iactorfactory.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/command/actioncontroller.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "module/tools/uimanager.h"
#include "platform/debug.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/status/iflyweight.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/itradepc.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::GameUser {

namespace {

// The player's console words; the developer ones are registered only with the privilege for them.
struct PlayerWord {
    const char* word;
    // The number of arguments given to the command filter: 3 for testskill, 0 for userrevive.
    int count;
    const char* usage;
    // True for a word that needs the privilege. Constructor and destructor both test this flag, so
    // that they register and unregister the same words.
    bool developer;
};
constexpr PlayerWord kPlayerWords[] = {
    {"levelup", 1, "levelup [added level point]", true},
    {"testeffect", 1, "inputeffect[filename]", false},
    {"userrevive", 0, "", true},
    {"userrespawn", 0, "", true},
    {"testskill", 3, "testskill [style] [action] [effect]", true},
    {"changelogicmode", 1, "changelogicmode [mode]", true},
};

IDriverKernel* PlayerKernel() { return IDriverKernel::ms_pInstance; }

// Null without a kernel, so a player can be built and destroyed when there is no console.
ICommandFilter* PlayerCommands() { return PlayerKernel() != nullptr ? PlayerKernel()->GetCommandFilter() : nullptr; }

void PlayerLog(int level, const std::string& text)
{
    if (PlayerKernel() != nullptr && PlayerKernel()->GetLogManager() != nullptr)
        PlayerKernel()->GetLogManager()->Log(level, text);
}

// The text of the text table (type 0), empty without one.
std::string SystemText(std::uint32_t id)
{
    return Framework::DriverKernel::Table::FindText(0, id);
}

// Without a chat handler the line is dropped; it is not kept for later.
void SystemLine(const std::string& text)
{
    if (Framework::GameHandler::IChat::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IChat::IUIHandler::ms_pInstance->AddLine(Framework::GameHandler::IChat::kSystemLine, text);
}

// Accepts a null creature, which lets callers pass GetPC() or an actor's creature unchecked.
Framework::Article::IAction* ActionOf(const Framework::ICreature* creature)
{
    auto* actions = creature != nullptr ? creature->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    return actions != nullptr ? actions->GetAction() : nullptr;
}

bool CarriesCursorItem(const Framework::Creature::IPC* pc)
{
    return pc != nullptr && Framework::Article::Item::HeldItem(pc->GetArticleOf<Framework::Article::IItem::ICursor>()) != nullptr;
}

// What the player's own actor is made from: the character's name, look, style and action.
Framework::Creature::IMiniPC::MiniPCRecord MiniRecord(const Framework::Creature::IPC& pc, std::uint8_t style,
                                                const Packet::ActionRecord& action)
{
    Framework::Creature::IMiniPC::MiniPCRecord record;
    if (const Framework::Creature::Info* info = pc.GetInfo()) {
        // A name without its zero within the room is taken as empty; the record starts zeroed.
        const std::size_t length = strnlen(info->szName, sizeof info->szName);
        // A longer name is cut to one byte less than the target's size, so the last byte of the
        // zeroed record still ends the string.
        if (length < sizeof info->szName)
            std::memcpy(record.szName, info->szName, std::min(length, sizeof record.szName - 1));
    }
    auto* shapes = pc.GetArticleOf<Framework::Article::IShape::IManager>();
    const Framework::Article::IShape* shape = shapes != nullptr ? shapes->GetValue() : nullptr;
    if (const Framework::Article::ShapeRecord* look = shape != nullptr ? shape->GetShape() : nullptr) {
        // Copies from the very start of the shape record, so the appearance bytes must stay its
        // first member. The class is copied separately.
        std::memcpy(record.stLook.byShape, look, sizeof record.stLook.byShape);
        record.stLook.byClass = look->byClass;
    }
    record.byStyle = style;
    // The size is the target's, so the action record must hold at least that many bytes.
    std::memcpy(record.byAction, action.byData, sizeof record.byAction);
    return record;
}

} // namespace

void ShowSystemText(std::uint32_t text) { SystemLine(SystemText(text)); }

bool InPlay() { return Framework::GameHandler::CurrentGameState() == Framework::GameHandler::IGameState::kPlay; }

// Registers the console words and the instance only. Director, modes and data holder stay null
// until Init, which is why the methods below check for them.
CGameUser::CGameUser()
{
    if (ICommandFilter* commands = PlayerCommands()) {
        const ::Model::IConnect* connect = ::Model::IConnect::ms_pInstance;
        // Remembered because the destructor must unregister exactly the words registered here,
        // even if the connection has gone or its answer has changed by then.
        m_bDeveloperWords = connect != nullptr && connect->HasDeveloperWords();
        for (const PlayerWord& word : kPlayerWords) {
            if (!word.developer || m_bDeveloperWords)
                commands->Register(word.word, word.count, word.usage);
        }
    }
    Register(this);
}

// Takes things down in dependency order. The data holder outlives ReleasePC and ReleaseTradePC,
// which both work through it, and the instance is unregistered last, so code reached during the
// teardown can still find the player.
CGameUser::~CGameUser()
{
    m_pFlushTimer.reset();
    // The raw pointer is cleared before the modes it points into are destroyed; OnMessage and
    // UseQuickSlot then skip the mode instead of using a dead one.
    m_pMode = nullptr;
    for (auto& [number, mode] : m_Modes)
        mode.reset();
    m_Modes.clear();
    if (C3DCamera* camera = EnvironmentCamera())
        camera->ReleaseOwner();
    if (C3DLight* light = EnvironmentLight())
        light->ReleaseOwner();
    if (ICommandFilter* commands = PlayerCommands()) {
        for (const PlayerWord& word : kPlayerWords) {
            if (!word.developer || m_bDeveloperWords)
                commands->Unregister(word.word);
        }
    }
    ReleasePC();
    // Must come before the holder is reset, because the holder's own destructor does not give the
    // trade partner back to its pool.
    if (m_pDataHolder != nullptr)
        m_pDataHolder->ReleaseTradePC();
    m_pDirector.reset();
    m_pDataHolder.reset();
    Unregister();
}

// Needs the constructor's work done and the connection's character ready. Without a character it
// still sets up the director, the modes and the holder, but stops before the camera, the actor and
// the effects.
void CGameUser::Init()
{
    m_pDirector = std::make_unique<UserDirector::Mediator>(this);
    m_pDirector->SetPacketSender(new CPacketSender());
    // The pointer is not kept here: later calls get the controller from the director through
    // GetController.
    new CActionController(m_pDirector.get());
    if (Framework::GameHandler::ISkill::IHandler::ms_pInstance != nullptr) {
        Framework::GameHandler::ISkill::IHandler::ms_pInstance->Reset();
        Framework::GameHandler::ISkill::IHandler::ms_pInstance->AttachObserver();
    }
    // Starting from the current server time puts the first flush a full period after entering.
    m_pFlushTimer = std::make_unique<FlushTimer>(Actor::ServerNow());
    m_Modes.emplace(IEventHandler::kNone, std::make_unique<EventHandler::None>());
    m_Modes.emplace(IEventHandler::kActive, std::make_unique<EventHandler::Active>(this, m_pDirector.get()));
    m_Modes.emplace(IEventHandler::kPassive, std::make_unique<EventHandler::Passive>(this, m_pDirector.get()));
    using Framework::DriverKernel::Table::IOptionTable;
    // Control type 1 is used when there is no option table. SelectMode is called directly because
    // there is no earlier mode to leave.
    SelectMode(IOptionTable::ms_pInstance != nullptr ? IOptionTable::ms_pInstance->GetCurrent().controltype : 1);

    // The holder is made after the first mode's Enter has run, so anything Enter asks of this
    // object sees no character and id 0.
    m_pDataHolder = std::make_unique<DataHolder::DataHolderImpl>();
    Framework::Creature::IPC* pc =
        ::Model::IConnect::ms_pInstance != nullptr ? ::Model::IConnect::ms_pInstance->GetCharacter() : nullptr;
    m_pDataHolder->SetPC(pc);
    if (Framework::Creature::ITradePC::IFactory* trades = Framework::Creature::ITradePC::IFactory::ms_pInstance)
        m_pDataHolder->SetTradePC(trades->Create(1, nullptr));
    if (pc != nullptr) {
        m_pDataHolder->SetId(pc->GetObjectId());
        pc->SetObjectId(m_pDataHolder->GetId());
    }
    const std::uint32_t id = m_pDataHolder->GetId();
    PlayerLog(0, Util::Format("INIT USER %X", id));
    if (pc == nullptr)
        return;

    // The camera looks over the player's shoulder: it faces where he faces.
    if (const Framework::Article::IAction* action = ActionOf(pc)) {
        // Works on a copy of the action record, so turning the direction for the camera leaves the
        // character's own action as it was.
        Packet::ActionRecord record = action->GetActionRecord();
        // The direction is one byte, so adding 128 wraps round: 200 + 128 = 328 is stored as 72.
        // The sum is done as int and the cast cuts it back.
        record.SetU8<Packet::ActionRecord::kDirectionAt>(
            static_cast<std::uint8_t>(record.U8<Packet::ActionRecord::kDirectionAt>() + 128));
        const Packet::Position place = Packet::DecodePosition(record.GetPosition());
        if (C3DCamera* camera = EnvironmentCamera()) {
            camera->SetOwner(id);
            camera->SetHorizontalAngle(place.fDirection);
        }
        if (C3DLight* light = EnvironmentLight())
            light->SetOwner(id);
    }
    EnterActor();
    PlayStatusEffects(*pc);
}

// Plays the effects of the statuses the character already has when he enters. A status without a
// table row is skipped.
void CGameUser::PlayStatusEffects(const Framework::Creature::IPC& pc)
{
    auto* statuses = pc.GetArticleOf<Framework::Article::IStatus::IBuffer>();
    if (statuses == nullptr) {
        Platform::Diagnostic("pBufferList != NULL");
        return;
    }
    // Next takes no argument, so the buffer itself keeps the place in the walk; nothing inside the
    // loop may start another walk over it.
    for (Framework::Article::IStatus* status = statuses->First(); status != nullptr; status = statuses->Next()) {
        if (const Framework::Article::Status::IFlyweight* row = status->GetFlyweight())
            PlayEventEffect(19, row->Get()->byIcon, 0, 2, 0);
    }
}

// Makes the player's visible actor from a small copy of the character and files it under the
// player's id. The needed services are checked before anything is created, so an early return
// there leaves nothing to undo.
void CGameUser::EnterActor()
{
    Framework::Creature::IPC* pc = m_pDataHolder->GetPC();
    const std::uint32_t id = m_pDataHolder->GetId();
    const Framework::Article::IAction* action = ActionOf(pc);
    IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
    Framework::Creature::IMiniPC::IFactory* minis = Framework::Creature::IMiniPC::IFactory::ms_pInstance;
    if (action == nullptr || actors == nullptr || minis == nullptr || IActorFactory::ms_pInstance == nullptr)
        return;
    if (actors->Find(id) != nullptr) {
        // An actor holds the id already: the player's own one is not made.
        PlayerLog(2, Util::Format("New Enter : PC( %08X )", id));
        return;
    }
    const Packet::ActionRecord record = action->GetActionRecord();
    Framework::Creature::IMiniPC* mini = minis->Create(1, nullptr);
    if (mini == nullptr)
        return;
    mini->SetObjectId(id);
    mini->Open(::Model::IConnect::ms_pInstance != nullptr ? ::Model::IConnect::ms_pInstance->GetMapId() : 0,
               MiniRecord(*pc, m_pDataHolder->GetStyle(), record));
    // A character who is already dead on entering gets the same notice as one who dies later;
    // FlushTimer answers it with the death window.
    if (record.GetType() == Packet::ActionType::DEAD)
        Actor::PC::Post(new CUserPCDeadMsg(id));
    IActor* actor = IActorFactory::ms_pInstance->CreatePC(id, mini);
    // The repository refused the actor, so it is still owned here and has to be deleted.
    if (actor != nullptr && !actors->Add(id, actor)) {
        PlayerLog(2, Util::Format("New Enter : PC( %08X )", id));
        delete actor;
    }
}

// Falls back to the first entry of the map when the number is unknown, and does nothing if there
// are no modes. It does not leave the old mode; SetInputMode does that first.
void CGameUser::SelectMode(std::int32_t number)
{
    auto found = m_Modes.find(number);
    if (found == m_Modes.end())
        found = m_Modes.begin();
    if (found == m_Modes.end())
        return;
    // A borrowed pointer: the map owns the mode, so entries must not be removed while one is
    // current.
    m_pMode = found->second.get();
    m_pMode->Enter();
}

// Leaves the old mode before entering the new one, even when both are the same. The number is cut
// to a byte: -1 becomes 255 and 256 becomes 0 before the lookup.
void CGameUser::SetInputMode(std::int32_t mode)
{
    if (m_pMode != nullptr)
        m_pMode->Leave();
    SelectMode(static_cast<std::uint8_t>(mode));
}

void CGameUser::UseQuickSlot(std::uint32_t slot)
{
    if (m_pMode != nullptr)
        m_pMode->UseQuickSlot(slot);
}

// Finds the number by comparing pointers, so after a fallback it reports the mode really in use,
// not the one asked for. It gives -1 while no mode is selected.
std::int32_t CGameUser::GetModeNumber() const
{
    for (const auto& [number, mode] : m_Modes) {
        if (mode.get() == m_pMode)
            return number;
    }
    return -1;
}

bool CGameUser::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // A message the mode takes goes no further. If a mode took a tick, neither OnTick nor the
    // flush timer would run for it.
    if (m_pMode != nullptr && m_pMode->OnMessage(message))
        return true;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        OnTick(*static_cast<const CTimeMsg*>(message));
        if (m_pFlushTimer != nullptr)
            m_pFlushTimer->OnMessage(message);
        // Reported as not taken although it was used, just as FlushTimer does with ticks.
        return false;
    case CConsoleCommandMsg::kType:
        return OnWord(*static_cast<const CConsoleCommandMsg*>(message));
    case CUpdateUserPCPointMsg::kType:
        OnPoints(*static_cast<const CUpdateUserPCPointMsg*>(message));
        return true;
    case ::Model::Message::User::ExpUp::kType:
        OnExperience(static_cast<const ::Model::Message::User::ExpUp*>(message)->m_dwGain);
        return true;
    case ::Model::Message::User::LevelUp::kType:
        OnLevel(static_cast<const ::Model::Message::User::LevelUp*>(message)->m_byAmount);
        return true;
    case ::Model::Message::User::Move::kType:
        // Only stores the key; OnTick does the moving, so the key keeps acting until another Move
        // message replaces it.
        m_nDirectionKey = static_cast<const ::Model::Message::User::Move*>(message)->m_nKeys;
        return true;
    case ::Model::Message::User::Interrupt::kType:
        OnInterrupt(*static_cast<const ::Model::Message::User::Interrupt*>(message));
        return true;
    case ::Model::Message::User::Follow::kType:
        // Followed even while dead or outside play.
        Execute(Command::FollowTarget::Create(m_pDirector.get(), static_cast<const ::Model::Message::User::Follow*>(message)->m_dwActor));
        return true;
    default:
        // The timer sees whatever has no case above, which is how the player's death notice
        // reaches it. Before Init there is no timer and the message is not taken.
        return m_pFlushTimer != nullptr && m_pFlushTimer->OnMessage(message);
    }
}

void CGameUser::OnTick(const CTimeMsg& tick)
{
    // The pending hit, the controller and the status display are updated even while the player is
    // dead or out of play; only the movement below is held back.
    UpdatePendingHit(tick.m_dwServerTime);
    if (IActionController* controller = GetController())
        controller->Update(tick.m_dwServerTime);
    if (Framework::GameHandler::IStatus::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IStatus::IUIHandler::ms_pInstance->OnTick(tick.m_dwServerTime);
    // The direction keys move the player through his commands: the stop key is used up, a held
    // move key moves him again every tick.
    if (IsDead() || !InPlay())
        return;
    // A key stored while the player was dead or out of play has not been cleared, so it acts on
    // the first tick that gets this far.
    if (m_nDirectionKey == kStopKey) {
        Execute(Command::Stand::Create(m_pDirector.get()));
        m_nDirectionKey = kNoKey;
        return;
    }
    // The key's angle from the camera's, in quarter turns (codes 0 to 8; 4 stops, above none).
    constexpr float kKeyQuarters[] = {1.5f, 2.0f, 2.5f, 1.0f, 0.0f, 3.0f, 0.5f, 0.0f, 3.5f};
    // Keeps the index inside the nine entries of the table; codes outside it mean no movement.
    if (m_nDirectionKey < 0 || m_nDirectionKey > 8)
        return;
    const float cameraAngle = EnvironmentCamera() != nullptr ? EnvironmentCamera()->GetHorizontalAngle() : 0.0f;
    // With the camera at 0.5 and key 5, the table gives 3 quarter turns: 0.5 + 1.571 * 3 = about
    // 5.21 radians.
    const float angle = cameraAngle + std::numbers::pi_v<float> / 2.0f * kKeyQuarters[m_nDirectionKey];
    Execute(Command::MoveDir::Create(m_pDirector.get(), Math::DirectionFromYaw(angle)));
}

// Null before Init and after the director is gone; Stop and Execute rely on this check.
IActionController* CGameUser::GetController() const
{
    return m_pDirector != nullptr ? m_pDirector->GetActionController() : nullptr;
}

void CGameUser::Stop()
{
    if (IActionController* controller = GetController())
        controller->Stop();
}

// Takes over the command: the controller receives it, or it is deleted here when there is none.
// Callers must not touch it afterwards.
void CGameUser::Execute(ICommand* command)
{
    if (IActionController* controller = GetController())
        controller->Execute(command);
    else
        delete command;
}

// Acts only with the developer privilege, so a word without it is reported as not taken even if
// its text matches.
bool CGameUser::OnWord(const CConsoleCommandMsg& command)
{
    if (!m_bDeveloperWords || m_pDirector == nullptr)
        return false;
    CPacketSender* sender = m_pDirector->GetPacketSender();
    if (command.word == "userrevive") {
        sender->SendRevive(0);
    } else if (command.word == "userrespawn") {
        sender->SendRespawn(0);
    } else if (command.word == "levelup") {
        // The argument is cut to one byte, so "levelup 300" sends 44.
        sender->SendLevelUp(Actor::ServerNow(), static_cast<std::uint8_t>(Util::ToInt(command.GetArg(0))));
    } else if (command.word == "changelogicmode") {
        const auto mode = static_cast<std::uint8_t>(Util::ToInt(command.GetArg(0)));
        // The toolbar and the server are given the same byte, so the display matches the mode
        // requested.
        Actor::PC::Post(new Framework::GameHandler::Message::MainToolBar::ChangeMode(mode));
        sender->SendLogicMode(mode);
    } else {
        return false;
    }
    return true;
}

void CGameUser::OnPoints(const CUpdateUserPCPointMsg& points)
{
    Framework::Creature::IPC* pc = GetPC();
    auto* article = pc != nullptr ? pc->GetArticleOf<Framework::Article::IPoint::IManager>() : nullptr;
    if (article == nullptr)
        return;
    // Regeneration is brought up to the present before the notice's values are written, so that
    // the server's values have the last word.
    article->Regenerate(Actor::ServerNow());
    // The player reads the notice's three words as HP, MP (both signed) and the reason.
    const auto hp = static_cast<std::int32_t>(points.m_dwValue);
    const auto mp = static_cast<std::int32_t>(points.m_dwMaximum);
    const auto reason = static_cast<std::uint32_t>(points.m_nKind);
    Util::FormatDebug("Update HPMP : %f %f", static_cast<double>(hp), static_cast<double>(mp));
    if (Framework::Article::IPoint* values = article->GetValue()) {
        values->SetHP(static_cast<float>(hp));
        values->SetMP(static_cast<float>(mp));
    }
    // Only reasons 1 and 2 print a line; the points are set whatever the reason.
    if (reason == 1)
        ShowSystemText(kTextHpRestored);
    else if (reason == 2)
        ShowSystemText(kTextMpRestored);
}

void CGameUser::OnExperience(std::uint32_t gain)
{
    // The line is shown even if there is no character to receive the experience. A gain of 250
    // adds "250 Exp]" to the table's text.
    SystemLine(SystemText(kTextExp) + Util::Format("%u", gain) + " Exp]");
    Framework::Creature::IPC* pc = GetPC();
    auto* level = pc != nullptr ? pc->GetArticleOf<Framework::Article::ILevel::IManager>() : nullptr;
    // AddExp reports how many levels the gain brought, and LevelUp ignores 0, so an ordinary gain
    // shows the experience line alone.
    if (level != nullptr)
        LevelUp(level->AddExp(gain));
}

void CGameUser::OnLevel(std::uint8_t amount)
{
    Framework::Creature::IPC* pc = GetPC();
    auto* level = pc != nullptr ? pc->GetArticleOf<Framework::Article::ILevel::IManager>() : nullptr;
    Framework::Article::ILevel* value = level != nullptr ? level->GetValue() : nullptr;
    if (value != nullptr)
        LevelUp(value->RaiseLevel(amount));
}

// Shared end of OnExperience and OnLevel. Both call it only after finding the level article
// through the character, so GetPC() cannot be null at the dereference; a new caller must ensure
// the same.
void CGameUser::LevelUp(std::uint16_t levels)
{
    if (levels == 0)
        return;
    ShowSystemText(kTextLevelUp);
    Framework::Perform::LevelUp(*GetPC(), levels);
}

void CGameUser::OnInterrupt(const ::Model::Message::User::Interrupt& interrupt)
{
    if (Framework::Article::IAction* action = ActionOf(GetPC())) {
        Packet::ActionRecord record;
        // Copies the smaller of the message's length and the record's size, so a long record
        // cannot write past the end.
        std::memcpy(record.byData, interrupt.m_Record.byData, std::min<std::size_t>(interrupt.m_Record.GetLength(), sizeof record.byData));
        // The time is shifted on the local copy before SetAction, so the character never holds the
        // record with its unshifted time.
        action->ShiftTime(record, Actor::ServerNow());
        action->SetAction(record);
    }
    // The hit belonged to what the player was doing before the interruption, so it is dropped even
    // if there was no action to replace.
    if (m_pDataHolder != nullptr)
        m_pDataHolder->ClearPendingHit();
}

Framework::Creature::IPC* CGameUser::GetPC() const { return m_pDataHolder != nullptr ? m_pDataHolder->GetPC() : nullptr; }

// Looks the actor up by id on every call instead of keeping a pointer, so an actor that has left
// the repository gives null.
IActor* CGameUser::GetActor() const
{
    return m_pDataHolder != nullptr && IActor::IRepository::ms_pInstance != nullptr
               ? IActor::IRepository::ms_pInstance->Find(m_pDataHolder->GetId())
               : nullptr;
}

// Asks the creature behind the actor, not the character in the data holder. Without an actor or an
// action the player counts as alive.
bool CGameUser::IsDead() const
{
    IActor* actor = GetActor();
    Actor::IActorInfo* info = actor != nullptr ? actor->GetInfo() : nullptr;
    Framework::Article::IAction* action = ActionOf(info != nullptr ? info->GetLogicCreature() : nullptr);
    if (action == nullptr)
        return false;
    // The type is read after bringing the action up to the server time; otherwise an outdated
    // action could decide the answer. The method is const, yet it does advance the action.
    action->Update(Actor::ServerNow());
    return action->GetType() == Packet::ActionType::DEAD;
}

// False tells the caller that no item was dropped, for instance because the cursor carries none.
bool CGameUser::TryDropCursorItem(const Platform::Vector2& point)
{
    if (!CarriesCursorItem(GetPC()))
        return false;
    return IGameUser::ms_pInstance != nullptr && IGameUser::ms_pInstance->DropCursorItem(point);
}

bool CGameUser::DropCursorItem(const Platform::Vector2& point)
{
    if (!CarriesCursorItem(GetPC()))
        return false;
    IActor* actor = GetActor();
    const Platform::Vector2 position = actor != nullptr ? actor->GetPosition() : Platform::Vector2{};
    Platform::Vector2 way = point - position;
    // A point on the player himself drops the item where he faces.
    if (Platform::Vec2Length(way) <= 0.000001f)
        way = actor != nullptr ? actor->GetDirection() : Platform::Vector2{0.0f, 1.0f};
    // Only the direction to the point counts, not its distance. For a player at (10, 10) and a
    // point at (20, 10), the angle is 0 give or take 0.3 and the distance 1 to 2, so x falls
    // between about 10.96 and 12 and y within about 0.59 of 10.
    const float angle = Math::Atan2(way.y, way.x) + Math::RandomRange(-0.3f, 0.3f);
    const float distance = Math::RandomRange(1.0f, 2.0f);
    const Platform::Vector2 drop{position.x + distance * Math::Cos(angle), position.y + distance * Math::Sin(angle)};
    if (Framework::GameHandler::IInven::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IInven::IUIHandler::ms_pInstance->CQDrop_Item(drop.x, drop.y);
    // Ends the drag on the cursor once the drop has been requested. It is posted even when there
    // is no inventory handler.
    Actor::PC::Post(new CForceDragCancelMsgInDS());
    return true;
}

void CGameUser::Emotion(std::uint32_t number)
{
    // The check is made when the request arrives; a refused request is not queued. PickItem,
    // TalkNPC and MoveToPosition use the same rule.
    if (IsDead() || !InPlay())
        return;
    // The effect is started before the command is handed over, so it does not depend on what the
    // controller does with the command.
    PlayEventEffect(23, m_pDataHolder != nullptr ? m_pDataHolder->GetShapeKind() : 0, number, 0, 0);
    Execute(Command::CEmotimotion::Create(m_pDirector.get(), number));
}

void CGameUser::PickItem(std::uint32_t actor)
{
    if (IsDead() || !InPlay())
        return;
    Execute(Command::CPickItem::Create(m_pDirector.get(), actor));
}

void CGameUser::TalkNPC(std::uint32_t actor)
{
    if (IsDead() || !InPlay())
        return;
    Execute(Command::TalkNPC::Create(m_pDirector.get(), actor));
}

const Framework::Article::ISkill::IFlyweight* CGameUser::GetHeldSkill() const
{
    using Framework::GameHandler::ISkill;
    return ISkill::IHandler::ms_pInstance != nullptr ? ISkill::IHandler::ms_pInstance->GetHeldSkill() : nullptr;
}

void CGameUser::MoveToPosition(const Platform::Vector2& point, std::uint8_t passOn)
{
    if (IsDead() || !InPlay())
        return;
    Execute(Command::CMovePosition::Create(m_pDirector.get(), point, 1, passOn));
}

PendingHit* CGameUser::GetPendingHit() const { return m_pDataHolder != nullptr ? m_pDataHolder->GetPendingHit() : nullptr; }

// The caller gives up the hit in either case: the holder takes it and deletes the one before, or
// it is deleted here when there is no holder.
void CGameUser::SetPendingHit(PendingHit* hit)
{
    if (m_pDataHolder != nullptr)
        m_pDataHolder->SetPendingHit(hit);
    else
        delete hit;
}

Framework::Creature::ITradePC* CGameUser::GetTradePC() const
{
    return m_pDataHolder != nullptr ? m_pDataHolder->GetTradePC() : nullptr;
}

std::uint32_t CGameUser::GetId() const { return m_pDataHolder != nullptr ? m_pDataHolder->GetId() : 0; }

// Forgets the character without deleting it, since the connection owns it. The early return makes
// a second call harmless and also proves that the holder exists for the next line.
void CGameUser::ReleasePC()
{
    if (GetPC() == nullptr)
        return;
    m_pDataHolder->SetPC(nullptr);
    if (IUIManager::ms_pInstance != nullptr)
        IUIManager::ms_pInstance->RemoveWindow("messagewnd");
}

} // namespace Framework::ModelCenter::Model2::GameUser
