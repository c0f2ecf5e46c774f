#pragma once
// The main body of a whole human doll.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/human.h"
#include "module/dollstage/framedescription.h"
#include "share/logicobject/article/action/iflyweight.h"

class CBloodTraceEffectMsg;

namespace Framework::DollStage::Doll::Human {

class CHumanBody final : public IMainBody, public IDirectorObserver {
public:
    // The parts a human body is made of; the body owns them from its construction.
    struct Parts {
        std::unique_ptr<IAnimDirector> director;
        std::unique_ptr<ITransform> transform;
        std::unique_ptr<IHumanProxy> proxy;
        std::unique_ptr<Linked::IGateBody> gate;
    };

    // The body of the doll on its parts, which it makes its own observer, owner and parent. It
    // draws the parts' shadows as the shadow value says, starts fading in at the time (frame-clock
    // ms), takes its bounds, and finds the action row of the category for the hold fractions.
    CHumanBody(std::uint32_t dollId, std::uint32_t shadow, const DollCategory& category, std::uint32_t now, Parts parts);
    // Deletes the damage body, the gate body, the proxy, the transform, the director and the other
    // hit-effect bodies, in that order.
    ~CHumanBody() override;
    CHumanBody(const CHumanBody&) = delete;
    CHumanBody& operator=(const CHumanBody&) = delete;

    // Its own commands (mouse state, death fade, effects), then the director's, the transform's and
    // the gate body's.
    bool Execute(const TDoll::ICommand& command) override;
    // The ray in the doll's local space against the gate body; the hit point in world space.
    bool Intersect(const Linked::IntersectQuery& ray, Linked::PickResult& hit) override;
    // While in view: shadow, alpha and blending by the fade, the transform, the linked bodies' parts
    // and the hit effects into the instance, and the oriented box into the frame.
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    // The world box.
    void GetBounds(Math::Box& box) override { box = m_Box; }
    void CollectTrace(TraceDesc& trace, std::vector<Linked::LinkedMeshEntry>& entries) override;
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override;
    bool GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out) override;
    std::int32_t GetDollId() const override { return static_cast<std::int32_t>(m_dwDollId); }
    // The world box of the gate body's bounds moved by the world matrix, its oriented box and the
    // body height.
    void UpdateBounds() override;
    IBody* GetMainBody() override { return this; }
    void GetWorldMatrix(Platform::Matrix& out) const override;
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override;
    void GetPosition(float& x, float& z) const override;
    float GetHeight() const override;
    float GetHalfHeight() const override { return m_fBodyHeight * 0.5f; }
    std::int32_t GetKind() const override { return kBodyWhole; }

    bool OnMessage(Framework::System::IMessage* message) override;
    void Collect(SFrameDescription& frame) override;
    void SetVisible(bool visible) override;
    bool IsBeyondCullRing() const override;
    void FindLine(BodyLines& line, const std::string& body, const std::string& part) override;
    Linked::IGateBody* GetGateBody() override { return m_pGate.get(); }

    void OnAnimationStarted(const TDoll::AnimationKey& key, float phase) override;
    void OnMoveAnimationStarted(const TDoll::AnimationKey& key, float first, float second) override;
    void OnAnimationAdvanced(float from, float to, float seconds) override;
    void OnAnimationEnded() override;

    // The fade: the alpha (65 to 255) and whether it is changing.
    std::uint32_t GetAlpha() const { return m_wAlpha; }
    bool IsFading() const { return m_bFading != 0; }
    bool IsInView() const { return m_bInView != 0; }
    bool IsDead() const { return m_bDead != 0; }
    float GetBodyHeight() const { return m_fBodyHeight; }
    float GetHoldFraction() const { return m_fHoldFraction; }
    const TDoll::AnimationKey& GetAnimationKey() const { return m_Key; }
    const SBoxInstance& GetOrientedBox() const { return m_OrientedBox; }

    // The trail settings as the trace messages left them.
    struct Trail {
        std::uint32_t mode = 0;  // 0 off, 1 running, 2 restart
        std::uint8_t enabled = 0;
        float valueA = 0.0f;
        float valueB = 0.0f;
        std::uint8_t phase = 2;
        std::uint8_t byteB = 0;
        std::uint8_t byteA = 0;
    };
    const Trail& GetTrail() const { return m_Trail; }

private:
    // The faces the transform and the proxy see; both name the doll.
    class Observer final : public ITransformObserver, public IHumanProxyOwner {
    public:
        explicit Observer(CHumanBody& body) : m_Body(body) {}
        std::uint32_t GetDollId() const override { return m_Body.m_dwDollId; }
        // Movement events 0 to 2 go to the game model as events 1 to 3; any other is dropped.
        void OnMovementEvent(std::uint32_t kind) override;

    private:
        CHumanBody& m_Body;
    };

    void Tick(std::uint32_t elapsed);
    void TakeTrail(const CBloodTraceEffectMsg& message);
    // The alpha step of a frame dt seconds after the last; writes shadow, blending and alpha.
    void Fade(float seconds, SMeshInstance& instance);
    // The hold fraction of the key's action entry; 0 without one.
    float HoldFractionOf(const TDoll::AnimationKey& key) const;
    // The hit-effect body of the kind, made on first use (it may stay null).
    IEffectBody* EffectBody(std::unique_ptr<IEffectBody>& body, EffectBodyKind kind);
    // The hit-effect bodies: damage, wave, blood trace and blood, null where not made.
    std::array<IEffectBody*, 4> EffectBodies() const;

    Observer m_Observer{*this};
    std::uint32_t m_dwDollId;
    Math::Box m_Box;
    SBoxInstance m_OrientedBox;
    std::uint32_t m_dwShadow;
    std::unique_ptr<IAnimDirector> m_pDirector;
    std::unique_ptr<ITransform> m_pTransform;
    std::unique_ptr<IHumanProxy> m_pProxy;
    float m_fBodyHeight = 1.0f;
    std::uint16_t m_wAlpha = 255;
    std::uint32_t m_dwLastTickTime;
    std::uint8_t m_bFading = 1;
    std::uint8_t m_bInView = 0;
    std::unique_ptr<Linked::IGateBody> m_pGate;
    std::uint8_t m_byMouseState = 0;
    std::unique_ptr<IEffectBody> m_pDamage;
    std::unique_ptr<IEffectBody> m_pWave;
    std::unique_ptr<IEffectBody> m_pBloodTrace;
    std::unique_ptr<IEffectBody> m_pBlood;
    Trail m_Trail;
    std::uint8_t m_bBloodPending = 0;
    std::uint8_t m_byBloodA = 0;
    std::uint8_t m_byBloodB = 0;
    std::uint8_t m_bDead = 0;
    TDoll::AnimationKey m_Key;
    float m_fHoldFraction = 0.0f;
    const Framework::Article::Action::IFlyweight* m_pActionCategory = nullptr;
};

} // namespace Framework::DollStage::Doll::Human
