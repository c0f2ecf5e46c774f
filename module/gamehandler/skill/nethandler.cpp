// The skill packets: learning and raising, the quick-slot answers, the costs of a use, the
// server's stop of a cast, the reset window's values and the reset's answer.

#include <cstdint>
#include <string>

#include "module/controller/message/packetmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven/player.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/packettable.h"
#include "module/gamehandler/request.h"
#include "module/gamehandler/skill/provider.h"
#include "module/gamehandler/wait.h"
#include "module/modelcenter/model2/actor/command/queue.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicprocess/perform/character.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace Framework::GameHandler::Skill {

namespace {

using Learned = Framework::Article::ISkill;
using Framework::ModelCenter::Model2::Event::PacketView;
namespace Local = Inven::Local;
namespace Model2 = Framework::ModelCenter::Model2;

// Turns the server's skill packets into changes of the local player's skills, slots and money, and
// sends the reset and level-up requests. OnMessage first tries the console word, then looks the
// packet up in kPackets and passes it to Handle, which picks the function for its kind. Those
// functions change the player's data first and refresh the windows after, so that the windows show
// the new values. A false answer leaves the message untaken.
constexpr const char* kResetWord = "show_resetskill";

enum class Kind { Learn, LevelUp, SetSlot, ClearSlot, Consume, ForceStop, ResetInfo, Reset };
struct Entry {
    std::uint32_t opcode;
    // One past the last byte the packet's function reads. SN_Learn reads a word at 16, so 18;
    // SN_ResetInfo reads a byte at 24, so 25. Reading a further field means raising this value
    // too.
    std::uint32_t end;
    Kind kind;
};
constexpr Entry kPackets[] = {
    {SKILLPACKETS::SN_Learn, 18, Kind::Learn},         {SKILLPACKETS::SA_LevelUp, 20, Kind::LevelUp},
    {SKILLPACKETS::SA_SetSlot, 17, Kind::SetSlot},     {SKILLPACKETS::SA_ClearSlot, 17, Kind::ClearSlot},
    {SKILLPACKETS::SN_Consume, 18, Kind::Consume},     {SKILLPACKETS::SN_FORCESTOP, 17, Kind::ForceStop},
    {SKILLPACKETS::SN_ResetInfo, 25, Kind::ResetInfo}, {SKILLPACKETS::SA_Reset, 21, Kind::Reset},
};

// The cast is needed because FindLearnedSkill belongs to the concrete Handler and not to the
// interface; null when there is no such handler.
Handler* SkillHandler() { return dynamic_cast<Handler*>(GameHandler::ISkill::IHandler::ms_pInstance); }
Model2::IGameUser* GameUser() { return Model2::IGameUser::ms_pInstance; }

void RefreshWindows()
{
    if (GameHandler::ISkill::IUIHandler::ms_pInstance != nullptr)
        GameHandler::ISkill::IUIHandler::ms_pInstance->RefreshAll();
}

// Looks the name up in the skill table rather than among the learned skills, so it does not depend
// on what the player has learned. An unknown index gives an empty name.
std::string IndexName(std::uint16_t index)
{
    Learned::IFlyweight::IContainer* rows = Learned::IFlyweight::IContainer::GetInstance();
    const Learned::IFlyweight* row = rows != nullptr ? rows->Find(index) : nullptr;
    return row != nullptr && row->Get() != nullptr ? std::string(row->Get()->strName.c_str()) : std::string();
}

void ReleaseSlotWait()
{
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Release(E_TYPE::SKILL_SLOT);
}

// The pending quick-slot request set to the learned skill of its index (or emptied).
void ApplyPendingSlot(bool clear)
{
    const IMainToolBar::IUIHandler* bar = IMainToolBar::IUIHandler::ms_pInstance;
    Framework::Creature::IPC* pc = Local::Player();
    auto* skills = pc != nullptr ? pc->GetArticleOf<Learned::IManager>() : nullptr;
    if (bar == nullptr || skills == nullptr || skills->GetQuickSlot() == nullptr)
        return;
    // The answer packet is read for its result alone; page, position and skill come from the
    // request the toolbar still holds, so that must be intact when the answer arrives.
    const IMainToolBar::PendingSlot pending = bar->GetPendingSlot();
    // A null skill empties the slot, which is what clearing does; a player without a skill tree
    // ends up the same way.
    Learned* skill = clear || skills->GetTree() == nullptr ? nullptr : skills->GetTree()->Find(pending.skill);
    skills->GetQuickSlot()->Set({static_cast<std::uint8_t>(pending.page), static_cast<std::uint8_t>(pending.position)}, skill);
    Local::UpdateToolbar();
}

bool OnLearn(const PacketView& view)
{
    Framework::Creature::IPC* pc = Local::Player();
    if (GameUser() == nullptr)
        return false;
    // The index sits above a four-bit field: 0x1253 gives index 0x125.
    const std::uint16_t index = static_cast<std::uint16_t>((view.U16(16) >> 4) & 0xFFF);
    if (Learned::IUseFacade* use = Learned::IUseFacade::GetInstance())
        use->Learn(pc, index);
    PostMessageToKernel(new ::Model::Message::Effect::SkillLevelup(GameUser()->GetId()));
    RefreshWindows();
    ShowNotice(Local::Text(60, 25) + IndexName(index) + "]");
    return true;
}

// The result byte comes first, and any value but 0 is a refusal that changes nothing. The index at
// 18 is a whole word here, not shifted as in SN_Learn.
bool OnLevelUp(const PacketView& view)
{
    if (GameUser() == nullptr)
        return false;
    if (view.U8(16) != 0) {
        ShowNotice("Level을 올릴 수 없습니다");
        return true;
    }
    const std::uint16_t index = view.U16(18);
    if (Learned::IUseFacade* use = Learned::IUseFacade::GetInstance())
        use->LevelUp(Local::Player(), index);
    RefreshWindows();
    ShowNotice(Local::Text(60, 26) + IndexName(index) + "]");
    return true;
}

// The costs are paid on the client when the server says so, at the current server time. A skill
// the player has not learned is passed over.
void OnConsume(const PacketView& view)
{
    Handler* handler = SkillHandler();
    Learned* skill = handler != nullptr ? handler->FindLearnedSkill(static_cast<std::uint16_t>(view.U16(16) >> 4)) : nullptr;
    Learned::IUseFacade* use = Learned::IUseFacade::GetInstance();
    if (skill != nullptr && use != nullptr)
        use->PayCosts(skill, Model2::Actor::ServerNow());
}

void OnForceStop(const PacketView& view)
{
    Util::NullLog("======== Receive SN_FORCESTOP");
    const GameHandler::ISkill::IHandler* handler = GameHandler::ISkill::IHandler::ms_pInstance;
    // With no cast in progress there is nothing to stop, so the player is not forced into a stand.
    if (handler == nullptr || !handler->IsCasting()) {
        Util::NullLog("======== SN_FORCESTOP [ 스킬 이미 최기화 상태!!! ]");
        return;
    }
    // The actor is checked before anything is posted, so the cast is not cancelled without the
    // stand that follows it.
    Model2::IActor* self = GameUser() != nullptr ? GameUser()->GetActor() : nullptr;
    if (self == nullptr) {
        Util::NullLog("======== SN_FORCESTOP [ 게임유저 오류!!! ]");
        return;
    }
    const std::uint32_t now = Model2::Actor::ServerNow();
    const GameHandler::ISkill::IReference* data = GameHandler::ISkill::IReference::ms_pInstance;
    // Byte 19 of the fire record is the weapon style of the last stored hit, handed on to the
    // stand.
    const std::uint8_t argument = data != nullptr ? data->GetFireRecord()[19] : 0;
    const Packet::ActionRecord stand = Model2::Actor::Queue::MakeStand(now, self->GetPosition(), self->GetDirection(), argument);
    // The cancel goes first and carries the server's reason, which the skill handler turns into a
    // notice. The same stand then goes out as the user's interrupt and as the actor's action,
    // stamped with the cancel's time.
    PostMessageToKernel(new Message::Skill::Cancel(view.U8(16), now));
    PostMessageToKernel(new ::Model::Message::User::Interrupt(stand));
    PostMessageToKernel(new ::Model::Message::Actor::Action(GameUser()->GetId(), stand));
}

bool OnResetInfo(const PacketView& view)
{
    Framework::Creature::IPC* pc = Local::Player();
    auto* level = pc != nullptr ? pc->GetArticleOf<Framework::Article::ILevel::IManager>() : nullptr;
    auto* skills = pc != nullptr ? pc->GetArticleOf<Learned::IManager>() : nullptr;
    if (level == nullptr || level->GetValue() == nullptr || skills == nullptr || skills->GetPointPool() == nullptr)
        return false;
    const std::uint32_t at = level->GetValue()->GetLevel();
    const std::uint32_t free = skills->GetPointPool()->GetSkillPoints();
    // The first two values are worked out from the player's own data: level 50 with 4 free points
    // gives 49 and 45. The other two come from the packet.
    PostMessageToKernel(new Message::Skill::ResetShowUI(at - 1, at - free - 1, view.U8(24), view.U32(20)));
    return true;
}

void OnReset(const PacketView& view)
{
    switch (view.U8(20)) {
    case 0: {
        Local::ChatLine(IChat::kSystemLine, "스킬이 초기화 되었습니다");
        if (Framework::Creature::IPC* pc = Local::Player()) {
            Framework::Perform::ResetSkill(*pc);
            // The packet carries the new amount of money, so it is set and not subtracted.
            Framework::Perform::SetMoney(*pc, view.U32(16));
        }
        // Refreshed after the reset, because toolbar and windows read the skills that ResetSkill
        // has just changed.
        Local::UpdateToolbar();
        RefreshWindows();
        Local::NotifyAll();
        break;
    }
    case 1: Local::ChatLine(IChat::kSystemLine, "더 이상 초기화 할 수 없습니다"); break;
    case 2: Local::ChatLine(IChat::kSystemLine, "초기화 할 스킬이 없습니다"); break;
    case 3: Local::ChatLine(IChat::kSystemLine, "딜이 부족합니다"); break;
    // Any code other than 0 to 3 gets the general refusal; like 1 to 3 it changes no data.
    default: Local::ChatLine(IChat::kSystemLine, "초기화 할 수 없습니다"); break;
    }
}

bool Handle(const Entry& entry, const PacketView& view)
{
    // The slot answers release their wait even when they are too short to read.
    if (entry.kind == Kind::SetSlot || entry.kind == Kind::ClearSlot)
        ReleaseSlotWait();
    // A packet too short for its table entry is taken and dropped, since its fields cannot be
    // read.
    if (!view)
        return true;
    switch (entry.kind) {
    case Kind::Learn: return OnLearn(view);
    case Kind::LevelUp: return OnLevelUp(view);
    case Kind::SetSlot:
        if (view.U8(16) != 0)
            ShowNotice(Local::Text(60, 27));
        else
            ApplyPendingSlot(false);
        return true;
    case Kind::ClearSlot:
        // Here 1 alone is a refusal, while SetSlot refuses on any value but 0.
        if (view.U8(16) == 1)
            ShowNotice(Local::Text(60, 28));
        else
            ApplyPendingSlot(true);
        return true;
    case Kind::Consume: OnConsume(view); return true;
    case Kind::ForceStop: OnForceStop(view); return true;
    case Kind::ResetInfo: return OnResetInfo(view);
    case Kind::Reset: OnReset(view); return true;
    }
    // Not reached while each Kind has a case above.
    return true;
}

} // namespace

NetHandler::NetHandler() : m_Words({{kResetWord, 0, ""}}) { Register(this); }

NetHandler::~NetHandler() { Unregister(); }

bool NetHandler::OnMessage(Framework::System::IMessage* message)
{
    if (m_Words.Match(message) != nullptr) {
        // The console word opens the same window as SN_ResetInfo, with zeros in place of the four
        // values.
        PostMessageToKernel(new Message::Skill::ResetShowUI(0, 0, 0, 0));
        return true;
    }
    bool taken = false;
    const bool known = Common::TakePacket(kPackets, message, [&](const Entry& entry, const PacketView& view) { taken = Handle(entry, view); });
    // A listed packet is taken only if Handle took it; SN_Learn without a game user, for example,
    // stays untaken.
    return known && taken;
}

void NetHandler::SendReset() { Request::Send(Request::Begin(SKILLPACKETS::CQ_Reset, 0, Request::Stamp::None)); }

// Nothing is raised here; the skill changes when SA_LevelUp arrives and OnLevelUp applies it. The
// index goes out as a plain word in the first two of the four payload bytes.
void NetHandler::SendLevelUp(std::uint16_t index)
{
    Network::PacketBuffer* request = Request::Begin(SKILLPACKETS::CQ_LevelUp, 4, Request::Stamp::None);
    Network::PutU16(*request, Request::kPayloadAt, index);
    Request::Send(request);
}

} // namespace Framework::GameHandler::Skill
