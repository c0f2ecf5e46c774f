// The status window's handler: its show and hide, the player's statuses as the window lists them,
// the statuses' end at death, the poll of the controlled creatures' statuses and the local expiry
// of the player's statuses on the tick.

#include <cstdint>
#include <optional>
#include <string>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/status/provider.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/catalogue.h"
#include "share/sequence/iactor.h"

namespace Framework::GameHandler::Status {

namespace {

using Framework::Article::IStatus;
namespace Model2 = Framework::ModelCenter::Model2;

constexpr std::uint32_t kMonsterStatusPayload = 4;

// Null both without a player and without a status buffer, so callers test one pointer for the two
// cases.
IStatus::IBuffer* MyStatuses()
{
    Framework::Creature::IPC* pc = Inven::Local::Player();
    return pc != nullptr ? pc->GetArticleOf<IStatus::IBuffer>() : nullptr;
}

const Framework::Article::Status::Stock* RowOf(const Framework::Article::IStatus& status)
{
    const Framework::Article::Status::IFlyweight* row = status.GetFlyweight();
    return row != nullptr ? row->Get() : nullptr;
}

// The number of the status's row, with its name copied out; 0 without a status or a row.
std::uint8_t NumberOf(const Framework::Article::IStatus* status, std::string& name)
{
    const Framework::Article::Status::Stock* row = status != nullptr ? RowOf(*status) : nullptr;
    if (row == nullptr)
        return 0;
    // The name is written only when a row exists; with a result of 0 the caller's string keeps its
    // old content.
    name = row->strName.c_str();
    return row->byIcon;
}

// The number and name of the status the walk gave, or of the first after it with a row; a status
// without a row is reported and passed by, so that it ends no list.
std::uint8_t ListedNumber(IStatus::IBuffer& statuses, Framework::Article::IStatus* status, std::string& name)
{
    // Moves the buffer's own walk forward, so the following GetNextMyStatus continues after the
    // status returned here, not after the ones skipped.
    while (status != nullptr && RowOf(*status) == nullptr) {
        Inven::Local::Report(Util::Format("The player's status %u has no row.", static_cast<unsigned>(status->GetMemento()->GetCode())));
        status = statuses.Next();
    }
    return NumberOf(status, name);
}

} // namespace

Framework::ICreature* CreatureOf(Framework::ModelCenter::Model2::IActor& actor)
{
    Model2::Actor::IActorInfo* info = actor.GetInfo();
    return info != nullptr ? info->GetLogicCreature() : nullptr;
}

// Queues both steps at once, each with its delay from now. If step 1 lasts 500, step 2 is queued
// with a delay of 500; if step 1 has no event, the delay is still 0 and step 2 starts at once.
void PlayBegin(std::uint8_t number, std::uint32_t actor)
{
    CEventEffect* events = CEventEffect::ms_pInstance;
    if (events == nullptr)
        return;
    std::uint32_t after = 0;
    for (std::uint32_t step = 1; step <= 2; ++step) {
        const EventKey key{kEffectKind, number, 0, step, actor};
        if (const std::optional<std::uint32_t> duration = events->FindDuration(key)) {
            events->QueueEvent(key, after);
            // Grows only for a step that was found, so a missing step leaves no gap.
            after += *duration;
        }
    }
}

void PlayEnd(std::uint8_t number, std::uint32_t actor) { PlayEventEffect(kEffectKind, number, 0, kEndStep, actor); }

void ShowAndRefresh()
{
    if (GameHandler::IStatus::IUIHandler* handler = GameHandler::IStatus::IUIHandler::ms_pInstance)
        handler->ShowAndRefresh();
}

UIHandler::UIHandler() : m_Words({{"show_statuswnd", 0, ""}, {"hide_statuswnd", 0, ""}, {"update_status", 0, ""}}) { Register(this); }

UIHandler::~UIHandler() { Unregister(); }

bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        OnTick(static_cast<const CTimeMsg*>(message)->m_dwServerTime);
        // The tick is reported as not taken, so that it can travel on to the other handlers.
        return false;
    }
    const CConsoleCommandMsg* command = m_Words.Match(message);
    if (command == nullptr)
        return false;
    // Three words are registered, so what is left after the two window words is update_status.
    if (command->word == "show_statuswnd")
        ShowAndRefresh();
    else if (command->word == "hide_statuswnd")
        Hide();
    else
        RequestMyStatus();
    return true;
}

// Show comes first so that a hidden window gets its ShowUI before the refresh. When it is already
// open, Show does nothing and only RefreshAll is posted.
void UIHandler::ShowAndRefresh()
{
    Show();
    PostMessageToKernel(new Message::Status::RefreshAll());
}

// The flag allows one ShowUI per opening, which lets ShowAndRefresh call this on every status
// change.
void UIHandler::Show()
{
    if (m_bShown)
        return;
    PostMessageToKernel(new Message::Status::ShowUI());
    m_bShown = true;
}

void UIHandler::Hide()
{
    if (!m_bShown)
        return;
    PostMessageToKernel(new Message::Status::HideUI());
    m_bShown = false;
}

// Uses First on the same buffer that the status list is walked with, so it should not be called
// between GetFirstMyStatus and GetNextMyStatus.
bool UIHandler::HasMyStatus()
{
    IStatus::IBuffer* statuses = MyStatuses();
    return statuses != nullptr && statuses->First() != nullptr;
}

// Starts the walk over the player's statuses. The position is kept in the buffer, not in this
// handler, so one walk has to finish before another begins.
std::uint8_t UIHandler::GetFirstMyStatus(std::string& name)
{
    IStatus::IBuffer* statuses = MyStatuses();
    return statuses != nullptr ? ListedNumber(*statuses, statuses->First(), name) : 0;
}

// Valid only after GetFirstMyStatus; call it until it returns 0.
std::uint8_t UIHandler::GetNextMyStatus(std::string& name)
{
    IStatus::IBuffer* statuses = MyStatuses();
    return statuses != nullptr ? ListedNumber(*statuses, statuses->Next(), name) : 0;
}

// The end effects are played before the statuses are cleared, because the walk and the icon
// numbers need them still in the buffer. A status without a row has number 0 and plays nothing,
// but is cleared with the rest.
void UIHandler::ClearMyStatus()
{
    Framework::Creature::IPC* pc = Inven::Local::Player();
    IStatus::IBuffer* statuses = pc != nullptr ? pc->GetArticleOf<IStatus::IBuffer>() : nullptr;
    if (statuses == nullptr)
        return;
    std::string name;
    for (Framework::Article::IStatus* status = statuses->First(); status != nullptr; status = statuses->Next()) {
        if (const std::uint8_t number = NumberOf(status, name))
            PlayEnd(number, 0);
    }
    Framework::Perform::ClearStatus(*pc);
}

void UIHandler::ClearCreatureStatus(std::uint32_t actor)
{
    Model2::IActor::IRepository* actors = Model2::IActor::IRepository::ms_pInstance;
    Model2::IActor* found = actors != nullptr ? actors->Find(actor) : nullptr;
    if (found == nullptr) {
        Util::NullLog("InitMonsterStatus. Can't find actor");
        return;
    }
    Framework::ICreature* creature = CreatureOf(*found);
    IStatus::IList* icons = creature != nullptr ? creature->GetArticleOf<IStatus::IList>() : nullptr;
    // With no icons there is neither an effect to end nor a list to empty.
    if (icons == nullptr || icons->Count() == 0)
        return;
    // Number 0 marks the end of the icon list, so it cannot serve as an icon. The list is emptied
    // only after the walk over it.
    for (std::uint8_t number = icons->First(); number != 0; number = icons->Next())
        PlayEnd(number, actor);
    icons->Clear();
}

void UIHandler::RequestMyStatus() { Request::Send(Request::Begin(STATUSPACKETS::CN_RequestMyStatus, 0)); }

// The poll waits for its period, while the expiry runs on every tick. Across the wrap, a last poll
// at 4294967000 and a time of 704 differ by 296 + 704 = 1000, so the poll is due. The repository
// is tested here because PollCreatures uses it without a test of its own.
void UIHandler::OnTick(std::uint32_t serverTime)
{
    // The unsigned 32-bit difference keeps the period across the clock's wrap.
    if (serverTime - m_dwLastPoll >= kPollPeriod && Model2::IActor::IRepository::ms_pInstance != nullptr)
        PollCreatures(serverTime);
    Framework::Creature::IPC* pc = Inven::Local::Player();
    IStatus::IBuffer* statuses = pc != nullptr ? pc->GetArticleOf<IStatus::IBuffer>() : nullptr;
    if (statuses == nullptr || statuses->First() == nullptr)
        return;
    bool removed = false;
    // Several statuses can expire in one tick, so the search is repeated until it finds none.
    while (Framework::Article::IStatus* expired = statuses->FindExpired(serverTime)) {
        // The code is read before the removal, which may end the status object; afterwards the
        // pointer is only compared, not followed.
        const std::uint16_t code = expired->GetMemento()->GetCode();
        Framework::Perform::RemoveStatus(*pc, code);
        // A status the buffer does not give up would be found again for ever.
        if (statuses->Find(code) == expired)
            break;
        removed = true;
    }
    // One request follows the whole loop, however many statuses expired, and none is sent when
    // nothing was removed.
    if (removed)
        RequestMyStatus();
}

// Walks the controlled creatures and sends one request for each that has status icons. The caller
// must have checked that the actor repository exists.
void UIHandler::PollCreatures(std::uint32_t now)
{
    auto* trees = Framework::Sequence::IActor::ITree::IContainer::ms_pInstance;
    Framework::Sequence::IActor::ITree* controlled = trees != nullptr ? trees->GetControlled() : nullptr;
    Model2::IActor::IRepository* actors = Model2::IActor::IRepository::ms_pInstance;
    for (auto* node = controlled != nullptr ? controlled->First() : nullptr; node != nullptr; node = controlled->Next(node)) {
        const std::uint32_t id = node->m_pData->m_Key;
        Model2::IActor* actor = actors->Find(id);
        // A controlled creature may have no actor at the moment; it is skipped and the walk goes
        // on.
        if (actor == nullptr)
            continue;
        // An actor without its logic creature is passed by; the others are still polled.
        Framework::ICreature* creature = CreatureOf(*actor);
        IStatus::IList* icons = creature != nullptr ? creature->GetArticleOf<IStatus::IList>() : nullptr;
        if (icons == nullptr || icons->Count() == 0)
            continue;
        // Each request carries a single creature's id, so three creatures with icons mean three
        // packets.
        Network::PacketBuffer* request = Request::Begin(STATUSPACKETS::CQ_MonsterStatus, kMonsterStatusPayload);
        Network::PutU32(*request, Request::kPayloadAt, id);
        Request::Send(request);
    }
    // Set even when no request went out, so an empty pass also waits the full period before the
    // next one.
    m_dwLastPoll = now;
}

} // namespace Framework::GameHandler::Status
