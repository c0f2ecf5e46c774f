#pragma once
// Money and items lying on the ground: actors without AI or commands, drawn by a field-item doll
// and labelled with their amount or item name. Money takes no message; an item reports once to
// the server that its lifetime on the ground is over.

#include <cstdint>
#include <memory>
#include <string>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/simple/labelledinfo.h"
#include "share/packet/catalogue.h"

namespace Framework::Creature {
class IMoney;
class IItem;
} // namespace Framework::Creature

namespace Framework::ModelCenter::Model2::Actor {

namespace State {
class CGroundState;
class CMoneyState;
class CItemState;
}

namespace Info {

// Money: kind 4, labelled in white with its amount ("1,234,567"). The destructor gives the logic
// object back to the money pool.
class CMoneyInfo final : public CLabelledInfo {
public:
    CMoneyInfo(std::uint32_t id, Framework::Creature::IMoney* money);
    ~CMoneyInfo() override;
    CMoneyInfo(const CMoneyInfo&) = delete;
    CMoneyInfo& operator=(const CMoneyInfo&) = delete;

    int GetKind() const override { return AT_MONEY; }
    Framework::ICreature* GetLogicCreature() const override;
    std::uint32_t GetAmount() const;

private:
    Framework::Creature::IMoney* m_pMoney;
};

// An item: kind 3, labelled in white with its item table row's name (empty without a row). The
// destructor gives the logic object back to the item pool.
class CItemInfo final : public CLabelledInfo {
public:
    CItemInfo(std::uint32_t id, Framework::Creature::IItem* item);
    ~CItemInfo() override;
    CItemInfo(const CItemInfo&) = delete;
    CItemInfo& operator=(const CItemInfo&) = delete;

    int GetKind() const override { return AT_ITEM; }
    Framework::ICreature* GetLogicCreature() const override;
    // The record's item index; 0 without a record.
    std::uint16_t GetItemIndex() const;

private:
    Framework::Creature::IItem* m_pItem;
};

} // namespace Info

// What money and items share: their state and information (owned), the field-item doll posted by
// RefreshDoll, and on destruction the removal of the actor's model effects and its doll.
class CGroundActor : public IActor {
public:
    int GetKind() const override { return m_pInfo->GetKind(); }
    IActorState* GetState() override;
    IActorInfo* GetInfo() override { return m_pInfo.get(); }
    Platform::Vector2 GetPosition() override;
    Platform::Vector2 GetDirection() override;
    float GetHeight() override;
    float GetLabelHeight() override;
    int GetActionType() override { return 1; }

protected:
    CGroundActor(Info::CLabelledInfo* info, State::CGroundState* state);
    ~CGroundActor() override;

    // Posts the field-item doll at the state's position with the item index or the amount.
    void PostFieldItemDoll(std::uint16_t item, std::uint32_t amount, bool money);

private:
    std::unique_ptr<Info::CLabelledInfo> m_pInfo;
    std::unique_ptr<State::CGroundState> m_pState;
};

class CMoney final : public CGroundActor {
public:
    // Takes the information and the state; makes a remote doll that is never created.
    CMoney(Info::CMoneyInfo* info, State::CMoneyState* state);
    ~CMoney() override;

    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return m_pDoll.get(); }
    void RefreshDoll() override;
    bool OnMessage(Framework::System::IMessage*) override { return false; }

private:
    Info::CMoneyInfo* m_pMoneyInfo;
    std::unique_ptr<RemoteDoll::CRemoteDoll> m_pDoll;
};

class CItem final : public CGroundActor {
public:
    // The expiry report.
    static constexpr std::uint32_t kExpiryOpcode = ACTORPACKETS::CN_ItemExpired;

    // A lifetime on the ground: 150000 ms and a random part below 60000 ms.
    static std::int32_t RandomLifetime();

    // Takes the information and the state; the item lies on the ground from `created` (server
    // time) for `lifetime` ms.
    CItem(Info::CItemInfo* info, State::CItemState* state, std::uint32_t created, std::int32_t lifetime);

    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override;
    // On the tick, the first one more than the lifetime after the creation time sends the expiry
    // report (20 bytes, the actor id at 16), once. Takes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    Info::CItemInfo* m_pItemInfo;
    std::uint32_t m_dwCreated;
    std::int32_t m_nLifetime;
    bool m_bExpiryReported = false;
};

} // namespace Framework::ModelCenter::Model2::Actor
