// The skill handler the game model calls: the use check, the begin of a use with its CQ_Use, the
// cast with its CQ_Cast, the hit with its CQ_Fire at the fire time, and the cast's cancel.

#include <algorithm>
#include <cstdint>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/skill/observer.h"
#include "module/gamehandler/skill/provider.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/network/packet.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/support/itarget.h"
#include "share/packet/bytes.h"
#include "share/packet/catalogue.h"
#include "share/packet/position.h"

namespace Framework::GameHandler::Skill {

namespace {

using Learned = Framework::Article::ISkill;
namespace Local = Inven::Local;
namespace Model2 = Framework::ModelCenter::Model2;

// Follows the local player's skill from the use check to the hit reported to the server. CheckUse
// tests the current skill, Use stores the target in the shared skill data and sends CQ_Use,
// SendUse with an action record sends CQ_Cast, and SendHit stores a hit that waits for its time.
// Two members keep that order: m_byFireDone is 0 while a hit waits, and m_byCastState is 1 after
// CQ_Cast and 2 after CQ_Fire, so a hit needs a cast before it and goes out once per cast. Time
// messages drive the waiting hit.
constexpr std::uint32_t kUseLength = 36;
constexpr std::uint32_t kCastLength = 28;
constexpr std::uint32_t kFireLength = 32;
constexpr std::int32_t kRefusedEffect = 22;

GameHandler::ISkill::IReference* Data() { return GameHandler::ISkill::IReference::ms_pInstance; }

bool HasGameUser() { return Model2::IGameUser::ms_pInstance != nullptr; }

// The length counts the whole packet, so the part before the payload is taken off for
// Request::Begin. The time is written into the header afterwards because it is the caller's
// choice: CQ_Fire carries the time of the hit, not the moment of sending.
Network::PacketBuffer* Begin(std::uint32_t opcode, std::uint32_t length, std::uint32_t time)
{
    Network::PacketBuffer* request = Request::Begin(opcode, length - Request::kPayloadAt);
    Network::PutU32(*request, Network::PacketHeader::kTimeAt, time);
    return request;
}

// The code is an entry of text group 60: CheckUse passes 20 to 23, the cancel 15 to 18.
void Notice(std::uint16_t code) { ShowNotice(Local::Text(60, code)); }

std::string RowName(const Learned* skill)
{
    const Learned::IFlyweight* row = skill != nullptr ? skill->GetFlyweight() : nullptr;
    return row != nullptr && row->Get() != nullptr ? std::string(row->Get()->strName.c_str()) : std::string();
}

// The player's actor as a wire position facing along the direction.
Packet::WirePosition PlayerPlace(const float (&direction)[2])
{
    // Without an actor the caller gets a default position and still sends its packet. The yaw
    // comes from the direction passed in, not from the actor's own facing.
    Model2::IActor* self = Model2::IGameUser::ms_pInstance != nullptr ? Model2::IGameUser::ms_pInstance->GetActor() : nullptr;
    if (self == nullptr)
        return {};
    const Platform::Vector2 at = self->GetPosition();
    return Packet::EncodePosition(at.x, at.y, Math::YawFromDirection({direction[0], direction[1]}));
}

// Writes the four position bytes and leaves the direction to the caller, because CQ_Cast sends the
// whole direction word while CQ_Use sends its low byte.
void PutWire(Network::PacketBuffer& request, std::uint32_t at, const Packet::WirePosition& place)
{
    Network::PutU16(request, at, place.wX);
    Network::PutU16(request, at + 2, place.wY);
}

// The fire record's time of the hit.
std::uint32_t FireTime(const GameHandler::ISkill::FireRecord& fire) { return Packet::GetU32(fire.data() + 4); }

} // namespace

Handler::~Handler()
{
    Unregister();
    Observer::Provider::DetachIfAny();
}

const Learned::IFlyweight* Handler::FindSkill(std::uint16_t number)
{
    Learned::IFlyweight::IContainer* rows = Learned::IFlyweight::IContainer::GetInstance();
    return rows != nullptr ? rows->Find(number) : nullptr;
}

// CAST and ACTION both count as casting. Missing skill data reads as state 0, which is also what
// GetState answers when nothing is selected.
bool Handler::IsCasting() const
{
    const std::uint32_t state = Data() != nullptr ? Data()->GetState() : 0;
    return state == Learned::CAST || state == Learned::ACTION;
}

void Handler::Reset()
{
    // 1 means no hit is waiting, so OnTick leaves the old fire record alone; cast state 0 makes
    // SendFire refuse until the next CQ_Cast.
    m_byFireDone = 1;
    m_byCastState = 0;
    if (auto* data = dynamic_cast<Reference*>(Data()))
        data->Forget();
}

void Handler::AttachObserver() { Observer::Provider::AttachIfNone(); }

Learned* Handler::FindLearnedSkill(std::uint16_t index) const
{
    Learned::ITree* list = Data() != nullptr ? Data()->GetSkillList() : nullptr;
    return list != nullptr ? list->Find(index) : nullptr;
}

// Tests the current quick-slot skill, but the idle test looks at the selected skill, so a cast in
// progress answers kNoSkill before any rule is checked.
std::uint32_t Handler::CheckUse()
{
    Learned* current = Data() != nullptr ? Data()->GetCurrentSkill() : nullptr;
    if (current == nullptr || !Data()->IsIdle())
        return kNoSkill;
    const std::uint32_t now = Model2::Actor::ServerNow();
    Framework::Creature::IPC* pc = Local::Player();
    // The action and the states are brought up to the same time that the check below uses, so it
    // does not judge by what they were at their last update.
    if (auto* actions = pc != nullptr ? pc->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr) {
        if (Framework::Article::IAction* action = actions->GetAction())
            action->Update(now);
    }
    if (auto* state = pc != nullptr ? pc->GetArticleOf<Framework::Article::IState::IManager>() : nullptr)
        state->UpdateState(now);
    Learned::IUseFacade* use = Learned::IUseFacade::GetInstance();
    const std::uint32_t code = use != nullptr ? use->CheckUse(pc, current, now) : static_cast<std::uint32_t>(Learned::IUseFacade::USE_NO_PC);
    // These four refusals are reported here; any other code goes back to the caller without a
    // notice.
    switch (code) {
    case Learned::IUseFacade::USE_MP:
        Notice(20);
        Local::PlayEffect(kRefusedEffect, 3);
        break;
    case Learned::IUseFacade::USE_HP: Notice(21); break;
    case Learned::IUseFacade::USE_ITEM: Notice(22); break;
    case Learned::IUseFacade::USE_STYLE:
        Notice(23);
        Local::PlayEffect(kRefusedEffect, 5);
        break;
    default: break;
    }
    return code;
}

// The answer points into m_Selected, which the next call overwrites, so a caller that needs it for
// longer must copy it. It describes the current skill, which becomes the selected one only in Use.
const GameHandler::ISkill::IHandler::Selected* Handler::GetSelected() const
{
    const Learned* current = Data() != nullptr ? Data()->GetCurrentSkill() : nullptr;
    const Learned::IFlyweight* row = current != nullptr ? current->GetFlyweight() : nullptr;
    if (row == nullptr || row->Get() == nullptr)
        return nullptr;
    m_Selected.number = row->Get()->wIndex;
    m_Selected.range = static_cast<float>(row->Get()->wDistance);
    // Keeps the actor and point bits and drops the rest: a table value of 6 (binary 110) becomes
    // 2, a ground point only, and 4 becomes 0, the caster himself.
    m_Selected.targets = static_cast<std::uint8_t>(row->Get()->dwTarget & (Selected::kActorTarget | Selected::kPointTarget));
    return &m_Selected;
}

void Handler::Use(const UseRequest& request)
{
    GameHandler::ISkill::IReference* data = Data();
    if (data == nullptr)
        return;
    GameHandler::ISkill::UseRecord record;
    record.kind = request.targetKind;
    record.creature = request.target;
    record.detail = request.argument;
    std::copy(std::begin(request.point), std::end(request.point), record.target);
    std::copy(std::begin(request.direction), std::end(request.direction), record.direction);
    // The order matters: SendUse reads the selected index and level, the target and the use record
    // back from the skill data, so the selection and the target must be set before it runs.
    data->ResetSelectedSkill();
    data->SetTarget(record);
    const std::uint32_t now = Model2::Actor::ServerNow();
    SendUse(now);
    Learned* selected = data->GetSelectedSkill();
    if (selected != nullptr) {
        Framework::Support::ITarget* target = data->GetTarget();
        Framework::Support::ITarget::IFactory* targets = Framework::Support::ITarget::IFactory::ms_pInstance;
        // The reference owns the target, so the skill is handed a counted reference of its own;
        // with no target it gets null.
        selected->Use(now, target != nullptr && targets != nullptr ? targets->AddRef(target) : nullptr);
    }
    if (Learned::ITree* list = data->GetSkillList())
        list->UpdateAll(now);
    if (selected != nullptr)
        ShowNotice(Local::Text(60, 24) + RowName(selected) + "]");
}

bool Handler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || !HasGameUser())
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        const std::uint32_t now = static_cast<const CTimeMsg*>(message)->m_dwServerTime;
        // The waiting hit is tested before the skills are updated, because CheckFire sends only
        // while the selected skill is in ACTION and the update may move it on. The time message is
        // not taken, so others can still see it.
        OnTick(now);
        if (Learned::ITree* list = Data() != nullptr ? Data()->GetSkillList() : nullptr)
            list->UpdateAll(now);
        return false;
    }
    if (message->GetType() != Message::Skill::Cancel::kType)
        return false;
    const auto& cancel = *static_cast<const Message::Skill::Cancel*>(message);
    // The cancel is taken even when nothing is being cast; it just has no effect then.
    if (IsCasting()) {
        if (Learned::ITree* list = Data()->GetSkillList())
            list->CancelAll(cancel.m_dwTime);
        const std::uint8_t reason = static_cast<std::uint8_t>(cancel.m_dwReason);
        // Reasons 0 to 3 have the notices 15 to 18, so reason 2 shows text 17. A higher reason
        // cancels without a notice.
        if (reason <= 3)
            Notice(static_cast<std::uint16_t>(15 + reason));
    }
    return true;
}

const Learned::IFlyweight* Handler::GetHeldSkill() const
{
    return GameHandler::ISkill::IUIHandler::ms_pInstance != nullptr ? GameHandler::ISkill::IUIHandler::ms_pInstance->GetHeldSkill() : nullptr;
}

std::uint8_t Handler::GetLearnedLevel(std::uint16_t number) const
{
    const Learned* skill = FindLearnedSkill(number);
    return skill != nullptr ? skill->GetLevel() : 0;
}

// A hit that is already due goes out first. Handing the stored record back to SetUseRecord is not
// idle: it takes a creature's point from its actor again and recomputes the direction from where
// the player stands now.
void Handler::BeginUse(std::uint32_t time)
{
    OnTick(time);
    if (Data() != nullptr)
        Data()->SetUseRecord(Data()->GetUseRecord());
}

void Handler::GetAim(float (&direction)[2]) const
{
    const GameHandler::ISkill::UseRecord none;
    const GameHandler::ISkill::UseRecord& use = Data() != nullptr ? Data()->GetUseRecord() : none;
    direction[0] = use.direction[0];
    direction[1] = use.direction[1];
}

// Reads the point that BeginUse last refreshed; without skill data it is 0, 0.
void Handler::GetTargetPoint(float (&point)[2]) const
{
    const GameHandler::ISkill::UseRecord none;
    const GameHandler::ISkill::UseRecord& use = Data() != nullptr ? Data()->GetUseRecord() : none;
    point[0] = use.target[0];
    point[1] = use.target[1];
}

// Sends CQ_Cast, whereas the overload without a record sends CQ_Use.
void Handler::SendUse(std::uint32_t time, const Packet::ActionRecord& record)
{
    const std::uint32_t w5 = record.U32<12>();
    const std::uint32_t w6 = record.U32<16>();
    const Packet::WirePosition place = record.GetPosition();
    Network::PacketBuffer* request = Begin(SKILLPACKETS::CQ_Cast, kCastLength, time);
    // Packs the low twelve bits of the word above its bits 16 to 19. With w5 = 0x07030125 the
    // packet word is 0x1253 and byte 18 becomes 0x07.
    Network::PutU16(*request, 16, static_cast<std::uint16_t>((w5 << 4) | ((w5 >> 16) & 0xF)));
    request->bytes[18] = static_cast<std::uint8_t>(w5 >> 24);
    request->bytes[19] = static_cast<std::uint8_t>(w6 >> 24);
    PutWire(*request, 20, place);
    Network::PutU16(*request, 24, place.wDirection);
    Request::Send(request);
    // Opens the way for one CQ_Fire; SendFire refuses in any other state.
    m_byCastState = 1;
}

// Lays the hit out at the byte offsets SendFire copies from, so the two must change together. The
// attacker and the mode stay in the record and are not part of CQ_Fire.
void Handler::SendHit(std::uint32_t time, const SkillHit& hit)
{
    GameHandler::ISkill::FireRecord fire{};
    Packet::PutU32(fire.data(), hit.attacker);
    Packet::PutU32(fire.data() + 4, hit.hitTime);
    Packet::PutU16(fire.data() + 8, hit.skill);
    fire[10] = hit.value;
    Packet::PutU32(fire.data() + 12, hit.mode);
    fire[16] = hit.second;
    fire[17] = hit.rowA;
    fire[18] = hit.rowB;
    fire[19] = hit.style;
    Packet::PutU16(fire.data() + 20, static_cast<std::uint16_t>(hit.weaponKind));
    Packet::PutU16(fire.data() + 22, hit.position.wX);
    Packet::PutU16(fire.data() + 24, hit.position.wY);
    Packet::PutU16(fire.data() + 26, hit.position.wDirection);
    Fire(time, fire);
}

bool Handler::Fire(std::uint32_t time, const GameHandler::ISkill::FireRecord& record)
{
    // An earlier hit still waiting gets its last chance here, since the new record overwrites it;
    // if it is not yet due it is dropped.
    if (m_byFireDone == 0)
        CheckFire(time);
    m_byFireDone = 0;
    if (Data() != nullptr)
        Data()->SetFireRecord(record);
    // A hit due at once is sent here with m_byFireDone still 0. The next tick finds it due again,
    // but cast state 2 stops a second packet and the tick then marks it done.
    return CheckFire(time);
}

void Handler::OnTick(std::uint32_t time)
{
    if (m_byFireDone == 0)
        m_byFireDone = CheckFire(time) ? 1 : 0;
}

// Answers whether the hit's time has come, not whether a packet went out: a due hit whose skill
// has left ACTION counts as done and is dropped. With fire time 0xFFFFFFF0 and now 0x10 the
// difference is 32, so it is due; with 5000 and 4980 it is -20, so it waits.
bool Handler::CheckFire(std::uint32_t time)
{
    if (Data() == nullptr)
        return false;
    // Due when now - fire time, as a signed 32-bit difference, is not negative: the clock may wrap.
    if (static_cast<std::int32_t>(time - FireTime(Data()->GetFireRecord())) < 0)
        return false;
    if (Data()->GetState() == Learned::ACTION)
        SendFire();
    return true;
}

void Handler::SendUse(std::uint32_t time)
{
    GameHandler::ISkill::IReference* data = Data();
    if (data == nullptr)
        return;
    const GameHandler::ISkill::UseRecord& use = data->GetUseRecord();
    // The direction is the one the skill data holds after SetTarget, not the one in the caller's
    // request.
    const Packet::WirePosition place = PlayerPlace(use.direction);
    Network::PacketBuffer* request = Begin(SKILLPACKETS::CQ_Use, kUseLength, time);
    Network::PutU16(*request, 16, Learned::Word(data->GetSelectedIndex(), data->GetSelectedLevel()));
    if (const Framework::Support::ITarget* target = data->GetTarget()) {
        // The player's position starts at byte 26, so the target record has bytes 18 to 25, eight
        // at most.
        if (const Framework::Support::ITarget::Record* bytes = target->Data())
            std::copy(bytes->begin(), bytes->end(), request->bytes + 18);
    }
    PutWire(*request, 26, place);
    Network::PutU16(*request, 30, static_cast<std::uint16_t>(place.wDirection & 0xFF));
    request->bytes[32] = static_cast<std::uint8_t>(use.detail);
    Request::Send(request);
}

void Handler::SendFire()
{
    // The cast state lets one hit through per CQ_Cast, however often CheckFire finds it due.
    if (m_byCastState != 1 || Data() == nullptr)
        return;
    const GameHandler::ISkill::FireRecord fire = Data()->GetFireRecord();
    Network::PacketBuffer* request = Begin(SKILLPACKETS::CQ_Fire, kFireLength, FireTime(fire));
    const std::uint16_t index = Packet::GetU16(fire.data() + 8);
    // The index takes the upper twelve bits and the level's low four bits the rest: index 0x125
    // with level byte 0x13 gives 0x1253.
    Network::PutU16(*request, 16, static_cast<std::uint16_t>((index << 4) | (fire[10] & 0xF)));
    std::copy(fire.begin() + 16, fire.begin() + 22, request->bytes + 18);
    // The position and its direction word land at bytes 24 to 29, right behind the six detail
    // bytes.
    std::copy(fire.begin() + 22, fire.begin() + 28, request->bytes + 24);
    Request::Send(request);
    m_byCastState = 2;
}

} // namespace Framework::GameHandler::Skill
