#pragma once
// The local player's actor as the game model sees it: a wrapper around the player's PC actor that
// forwards nearly everything to it and, once per tick, compares where the doll really is with where
// the server must think it is (extrapolated from the last position, facing and speed sent). When
// they drift apart beyond the thresholds it sends a fresh MOVE or STAND action packet; it reports
// every change of map sector. The console word "sync" changes the thresholds.

#include <cstdint>
#include <memory>

#include "module/modelcenter/model2/actor/iactor.h"
#include "share/packet/catalogue.h"

class CConsoleCommandMsg;
class CNotifyDollEventMsg;

namespace Framework::ModelCenter::Model2::Actor {

class CNetworkDecorator final : public IActor {
public:
    static constexpr std::uint32_t kSectorOpcode = ACTIONPACKETS::CN_Sector;

    // What the drift tests allow.
    struct Thresholds {
        float positionMinimum = 0.5f;
        float positionMaximum = 2.0f;
        float speedMinimum = 0.5f;
        float speedMaximum = 1.0f;
        float direction = 0.8f;
    };

    // Owns the inner actor; standing, thresholds at their defaults. Registers "sync" with five
    // arguments while the connection model's privilege allows developer words.
    explicit CNetworkDecorator(IActor* inner);
    // Deletes the inner actor and unregisters "sync" when it registered it.
    ~CNetworkDecorator() override;
    CNetworkDecorator(const CNetworkDecorator&) = delete;
    CNetworkDecorator& operator=(const CNetworkDecorator&) = delete;

    // The inner actor takes the record; a STAND or MOVE then becomes the last report sent (now,
    // the record's place and facing, its speed) and the doll's report.
    void OnAction(const Packet::ActionRecord& record) override;
    void SetAI(IAI* ai) override { m_pInner->SetAI(ai); }
    int GetKind() const override { return m_pInner->GetKind(); }
    IActorState* GetState() override { return m_pInner->GetState(); }
    IActorInfo* GetInfo() override { return m_pInner->GetInfo(); }
    // None: the local player takes no orders from the AI.
    IAI* GetAI() override { return nullptr; }
    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return m_pInner->GetRemoteDoll(); }
    void RefreshDoll() override { m_pInner->RefreshDoll(); }
    // The doll's end of its last animation stands the player (unless he is dead); the inner actor
    // answers the message; then the tick synchronises, "sync" sets the thresholds (taken), the
    // doll's report, the walk to a point and a new action of this actor set what is compared.
    bool OnMessage(Framework::System::IMessage* message) override;
    Platform::Vector2 GetPosition() override { return m_pInner->GetPosition(); }
    Platform::Vector2 GetDirection() override { return m_pInner->GetDirection(); }
    float GetHeight() override { return m_pInner->GetHeight(); }
    float GetLabelHeight() override { return m_pInner->GetLabelHeight(); }
    bool IsAlive() override { return true; }
    int GetActionType() override { return m_pInner->GetActionType(); }
    void SetControlled(bool) override {}

    const Thresholds& GetThresholds() const { return m_Thresholds; }
    IActor& GetInner() { return *m_pInner; }

private:
    enum Mode : std::int32_t { kStanding = 0, kMoving = 1, kOther = 2 };

    std::uint32_t GetId();
    void OnDollEvent(const CNotifyDollEventMsg& event);
    bool OnSync(const CConsoleCommandMsg& command);
    // The reports of one tick at the server time.
    void Synchronise(std::uint32_t now);
    // Whether the doll at the position, facing and speed has drifted from what was last sent.
    bool NeedsSync(const Platform::Vector2& position, const Platform::Vector2& facing, float speed) const;
    // The record goes to the server; it becomes what was last sent.
    void Send(const Packet::ActionRecord& record, std::uint32_t now, float speed);
    void SetMode(Mode mode, float speed);

    float m_fSpeed = 0.0f;
    std::unique_ptr<IActor> m_pInner;
    // What the server was last told.
    std::uint32_t m_dwLastTime = 0;
    Platform::Vector2 m_LastPosition;
    Platform::Vector2 m_LastFacing;
    float m_fLastSpeed = 0.0f;
    // What the doll last reported.
    Platform::Vector2 m_DollVelocity;
    Platform::Vector2 m_DollFacing;
    Platform::Vector2 m_DollPosition;
    std::uint16_t m_wSector = 0;
    Mode m_nMode = kStanding;
    Thresholds m_Thresholds;
    bool m_bSyncWord = false;
};

} // namespace Framework::ModelCenter::Model2::Actor
