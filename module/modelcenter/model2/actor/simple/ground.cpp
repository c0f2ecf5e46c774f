/*
 * Puts money and items on the ground as labelled dolls and takes them away again. The information
 * object holds the pooled logic object and shows the label, the state holds the place, and
 * CGroundActor owns both. RefreshDoll reads the two together and posts one creation message to the
 * kernel; the destructor posts the matching removal under the actor's id. An item also compares
 * the server time of the ticks with its creation time and reports its expiry once.
 */
#include "module/modelcenter/model2/actor/simple/ground.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/creature/iitem.h"
#include "share/logicobject/creature/imoney.h"

namespace Framework::ModelCenter::Model2::Actor {

namespace {

// The name is found through the record's index in the item table. A missing item, record, table or
// row gives an empty string, so the label is still made, only without text.
std::string ItemName(const Framework::Creature::IItem* item)
{
    const Framework::Article::ItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
    Framework::Article::Item::IFlyweight::IContainer* table = Framework::Article::Item::IFlyweight::IContainer::ms_pInstance;
    if (record == nullptr || table == nullptr)
        return {};
    const Framework::Article::Item::IFlyweight* row = table->Find(record->wIndex);
    return row != nullptr ? row->Get()->stStock.strName.c_str() : std::string();
}

} // namespace

namespace Info {

// The base is built before m_pMoney is set, so the label text has to come from the parameter. It
// is formatted this one time; null money shows the amount 0.
CMoneyInfo::CMoneyInfo(std::uint32_t id, Framework::Creature::IMoney* money)
        : CLabelledInfo(id, Framework::GameHandler::Message::Chat::BUBBLE_GROUND, kWhite, Util::FormatThousands(money != nullptr ? money->GetAmount() : 0)), m_pMoney(money)
{
}

CMoneyInfo::~CMoneyInfo()
{
    // This body runs before the base destructor, so the logic object goes back to the pool first
    // and the label's removal is posted after it.
    if (m_pMoney != nullptr && Framework::Creature::IMoney::IFactory::ms_pInstance != nullptr)
        Framework::Creature::IMoney::IFactory::ms_pInstance->Release(1, m_pMoney);
}

Framework::ICreature* CMoneyInfo::GetLogicCreature() const { return m_pMoney; }

std::uint32_t CMoneyInfo::GetAmount() const { return m_pMoney != nullptr ? m_pMoney->GetAmount() : 0; }

CItemInfo::CItemInfo(std::uint32_t id, Framework::Creature::IItem* item) : CLabelledInfo(id, Framework::GameHandler::Message::Chat::BUBBLE_GROUND, kWhite, ItemName(item)), m_pItem(item) {}

CItemInfo::~CItemInfo()
{
    if (m_pItem != nullptr && Framework::Creature::IItem::IFactory::ms_pInstance != nullptr)
        Framework::Creature::IItem::IFactory::ms_pInstance->Release(1, m_pItem);
}

Framework::ICreature* CItemInfo::GetLogicCreature() const { return m_pItem; }

std::uint16_t CItemInfo::GetItemIndex() const
{
    const Framework::Article::ItemRecord* record = m_pItem != nullptr ? m_pItem->GetRecord() : nullptr;
    return record != nullptr ? record->wIndex : 0;
}

} // namespace Info

CGroundActor::CGroundActor(Info::CLabelledInfo* info, State::CGroundState* state) : m_pInfo(info), m_pState(state) {}

CGroundActor::~CGroundActor()
{
    // The id is read from the information, which still exists here: the owned members are
    // destroyed after this body.
    const std::uint32_t id = m_pInfo->GetId();
    if (IEffect::IReference* effects = IEffect::IReference::ms_pInstance)
        effects->RemoveDoll(id);
    PostMessageToKernel(new CDestroyDollMsg(id));
}

IActorState* CGroundActor::GetState() { return m_pState.get(); }

Platform::Vector2 CGroundActor::GetPosition() { return m_pState->GetPosition(); }

Platform::Vector2 CGroundActor::GetDirection() { return m_pState->GetDirection(); }

float CGroundActor::GetHeight() { return m_pState->GetHeight(); }

float CGroundActor::GetLabelHeight() { return m_pState->GetLabelHeight(); }

void CGroundActor::PostFieldItemDoll(std::uint16_t item, std::uint32_t amount, bool money)
{
    auto* create = new CCreateFieldItemDollMsg(m_pInfo->GetId());
    const Platform::Vector2 position = m_pState->GetPosition();
    create->m_fPosition[0] = position.x;
    create->m_fPosition[1] = position.y;
    // Money passes item 0 with its amount, an item passes its index with amount 0. The flag tells
    // the two apart, since an item without a record also has index 0.
    create->m_wItem = item;
    create->m_dwAmount = amount;
    create->m_byMoney = money ? 1 : 0;
    PostMessageToKernel(create);
}

// m_pMoneyInfo points to the object the base already owns, kept under its own type to reach
// GetAmount. It must not be deleted here.
CMoney::CMoney(Info::CMoneyInfo* info, State::CMoneyState* state)
    : CGroundActor(info, state), m_pMoneyInfo(info), m_pDoll(std::make_unique<RemoteDoll::CRemoteDoll>())
{
}

CMoney::~CMoney() = default;

void CMoney::RefreshDoll() { PostFieldItemDoll(0, m_pMoneyInfo->GetAmount(), true); }

// Gives 150000 to 209999 ms, so items dropped together do not all expire on the same tick.
std::int32_t CItem::RandomLifetime() { return 150000 + ::System::RandomBelow(60000); }

CItem::CItem(Info::CItemInfo* info, State::CItemState* state, std::uint32_t created, std::int32_t lifetime)
    : CGroundActor(info, state), m_pItemInfo(info), m_dwCreated(created), m_nLifetime(lifetime)
{
}

void CItem::RefreshDoll() { PostFieldItemDoll(m_pItemInfo->GetItemIndex(), 0, false); }

bool CItem::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CTimeMsg::kType || m_bExpiryReported)
        return false;
    // The unsigned difference stays right when the clock wraps: created at 4294967290 and read at
    // 10, the age is 16.
    const std::uint32_t age = static_cast<const CTimeMsg*>(message)->m_dwServerTime - m_dwCreated;
    // An age equal to the lifetime still waits: with 150000, an age of 150000 returns and 150001
    // reports. A negative lifetime is tested before the cast, which would turn it into a huge
    // limit, and so reports on the next tick.
    if (m_nLifetime >= 0 && age <= static_cast<std::uint32_t>(m_nLifetime))
        return false;
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kExpiryOpcode, 20);
    Network::PutU32(*packet, 16, m_pItemInfo->GetId());
    CSenderSelector::SendThroughInstance(packet);
    // Makes later ticks return at the top. The actor is not removed here; it stays until something
    // else destroys it.
    m_bExpiryReported = true;
    return false;
}

} // namespace Framework::ModelCenter::Model2::Actor
