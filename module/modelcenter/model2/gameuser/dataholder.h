#pragma once
// The local player's data: the character's logic object, the trade partner's stand-in, the actor
// id and the pending hit, with the style values read from the character. A process-wide singleton
// of its own while the player lives.

#include <cstdint>
#include <memory>

#include "framework/common/singleton.h"
#include "module/modelcenter/model2/gameuser/pendinghit.h"

namespace Framework::Creature {
class IPC;
class ITradePC;
} // namespace Framework::Creature

namespace Framework::ModelCenter::Model2::GameUser {

class IDataHolder : public Framework::Common::Singleton<IDataHolder> {
public:
    virtual ~IDataHolder() = default;
    // The character (owned by the connection model), or null.
    virtual Framework::Creature::IPC* GetPC() const = 0;
    virtual void SetPC(Framework::Creature::IPC* pc) = 0;
    virtual Framework::Creature::ITradePC* GetTradePC() const = 0;
    // Takes the trade stand-in from its pool.
    virtual void SetTradePC(Framework::Creature::ITradePC* trade) = 0;
    // Clears the trade stand-in and gives it back to its pool.
    virtual void ReleaseTradePC() = 0;
    virtual void ClearPendingHit() = 0;
    virtual PendingHit* GetPendingHit() const = 0;
    // Takes the hit; the one held before is deleted.
    virtual void SetPendingHit(PendingHit* hit) = 0;
    virtual std::uint32_t GetId() const = 0;
    virtual void SetId(std::uint32_t id) = 0;
    // Whether the style is one of the bow and crossbow styles.
    static bool IsRanged(std::uint8_t style);
    // Whether the player's weapon style is a bow or crossbow style.
    virtual bool IsRangedStyle() const = 0;
    // The weapon style: the low byte of the Style article's code; 0 without one.
    virtual std::uint8_t GetStyle() const = 0;
    // The byte after the 32 appearance bytes of the Shape article (the class); 0 without one.
    virtual std::uint8_t GetShapeKind() const = 0;
    // The item row's kind value of the weapon the Shape article shows in the hand (1 right, 0
    // left); 0 without such a row or for another hand.
    virtual std::uint32_t GetHandItemKind(std::uint32_t hand) const = 0;
};

namespace DataHolder {

class DataHolderImpl final : public IDataHolder {
public:
    // Registers the instance.
    DataHolderImpl() { Register(this); }
    // Clears the instance; the pending hit goes with it.
    ~DataHolderImpl() override;
    DataHolderImpl(const DataHolderImpl&) = delete;
    DataHolderImpl& operator=(const DataHolderImpl&) = delete;

    Framework::Creature::IPC* GetPC() const override { return m_pPC; }
    void SetPC(Framework::Creature::IPC* pc) override { m_pPC = pc; }
    Framework::Creature::ITradePC* GetTradePC() const override { return m_pTradePC; }
    void SetTradePC(Framework::Creature::ITradePC* trade) override { m_pTradePC = trade; }
    void ReleaseTradePC() override;
    void ClearPendingHit() override { m_pPendingHit.reset(); }
    PendingHit* GetPendingHit() const override { return m_pPendingHit.get(); }
    void SetPendingHit(PendingHit* hit) override { m_pPendingHit.reset(hit); }
    std::uint32_t GetId() const override { return m_dwId; }
    void SetId(std::uint32_t id) override { m_dwId = id; }
    bool IsRangedStyle() const override;
    std::uint8_t GetStyle() const override;
    std::uint8_t GetShapeKind() const override;
    std::uint32_t GetHandItemKind(std::uint32_t hand) const override;

private:
    Framework::Creature::IPC* m_pPC = nullptr;
    Framework::Creature::ITradePC* m_pTradePC = nullptr;
    std::unique_ptr<PendingHit> m_pPendingHit;
    std::uint32_t m_dwId = 0;
};

} // namespace DataHolder

} // namespace Framework::ModelCenter::Model2::GameUser
