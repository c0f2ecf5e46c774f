#pragma once
// The hit-effect bodies of a human body: damage numbers over the doll, rings on the water around
// it, blood decals on the ground and the trails of a swinging weapon. Each is made by
// CreateEffectBody on the first message that needs it and deleted with its main body.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/human/effect/trace.h"

namespace Framework::DollStage {
struct DamageEffect;
}

namespace Framework::DollStage::Doll::Human::Effect {

// What every hit-effect body shares: it keeps its main body (not owned), answers kind 6, forwards
// the doll id, the main body and the bounds to it and answers the other queries with nothing.
class CEffectBody : public IEffectBody {
public:
    explicit CEffectBody(IMainBody& owner) : m_Owner(owner) {}

    bool Intersect(const Linked::IntersectQuery&, Linked::PickResult&) override { return false; }
    void GetBounds(Math::Box& box) override { m_Owner.GetBounds(box); }
    void CollectTrace(TraceDesc&, std::vector<Linked::LinkedMeshEntry>&) override {}
    std::int32_t GetDollId() const override { return m_Owner.GetDollId(); }
    IBody* GetMainBody() override { return m_Owner.GetMainBody(); }
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override { x = z = 0.0f; }
    void GetPosition(float& x, float& z) const override { x = z = 0.0f; }
    float GetHeight() const override { return 0.0f; }
    float GetHalfHeight() const override { return 0.0f; }
    std::int32_t GetKind() const override { return 6; }
    void Update(const EffectTick&) override {}
    void ClearTrail() override {}

    IMainBody& Owner() const { return m_Owner; }
    // The translation of the main body's world matrix.
    Platform::Vector3 OwnerPosition() const;

private:
    IMainBody& m_Owner;
};

// Rings on the water: one every 500 ms while active, each growing from 0.75 to 1.5 and fading
// out over a second.
class CWave final : public CEffectBody {
public:
    struct Ring {
        std::uint32_t lifetime = 0;  // ms
        float size = 0.0f;
        std::uint32_t age = 0;       // ms
        Platform::Vector3 position;
    };

    using CEffectBody::CEffectBody;
    // Each ring to the frame's wave list.
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    // Ages the rings; while active adds one every 500 ms at the main body's place.
    bool Tick(std::uint32_t elapsed) override;
    void SetActive(bool active) override { m_bActive = active ? 1 : 0; }

    const std::vector<Ring>& GetRings() const { return m_Rings; }

private:
    std::vector<Ring> m_Rings;
    std::uint32_t m_dwAccumulated = 0;
    std::uint8_t m_bActive = 0;
};

// Damage numbers floating over the doll, on the look of the doll factory's damage table.
class CDamage final : public CEffectBody {
public:
    struct Record {
        std::uint32_t total = 0;      // ms
        std::uint32_t remaining = 0;  // ms
        std::uint32_t amount = 0;
        float width = 0.0f, height = 0.0f;
        Platform::Vector3 position;
        std::int32_t style = 0;
        std::vector<std::int32_t> digits;  // least significant first
        std::vector<float> digitWidths;
    };

    // The damage numbers of the main body on the look (kept by its owner, who outlives the body).
    CDamage(IMainBody& owner, const DamageEffect& look) : CEffectBody(owner), m_Look(look) {}
    // A new number per record, handed over to the frame by pointer.
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    // Ages the records; an older one loses twice the time while a newer one exists.
    bool Tick(std::uint32_t elapsed) override;
    // Lays out the message's amount; amounts above 1,000,000,000 are ignored.
    void AddDamage(const Framework::DollStage::Message::Effect::Damage& message) override;

    // The style of a kind and its flag.
    static std::int32_t Style(std::uint32_t kind, std::uint32_t flag);
    const std::vector<Record>& GetRecords() const { return m_Records; }

private:
    const DamageEffect& m_Look;
    std::vector<Record> m_Records;
};

// Blood decals dropped on the ground along the doll's facing.
class CBlood final : public CEffectBody {
public:
    struct Decal {
        std::uint32_t lifetime = 0;  // ms
        std::uint32_t age = 0;       // ms
        std::uint8_t level = 0;
        float size = 0.0f;
        float rotation = 0.0f;
        Platform::Vector3 position;
    };

    // Requests the blood decal pack (given back with the body).
    using CEffectBody::CEffectBody;

    // Each decal to the frame's decal list once the pack has loaded.
    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    bool Tick(std::uint32_t elapsed) override;
    // With the pending flag (mode) and a level (byte A) above 0: one decal, sized by value A.
    void Update(const EffectTick& tick) override;
    void GetDirection(float& x, float& z) const override { Owner().GetDirection(x, z); }
    void GetPosition(float& x, float& z) const override { Owner().GetPosition(x, z); }

    const std::vector<Decal>& GetDecals() const { return m_Decals; }

private:
    std::uint32_t m_dwLastTime = 0;
    std::vector<Decal> m_Decals;
    Trace::HeldPack m_Pack{"effect/hit/eff_blooddecal.tpack"};
};

// The trails of a swinging weapon, drawn through its four trace units.
class CBloodTrace final : public CEffectBody, public ITraceOwner {
public:
    // Makes the weapon trail, blood trail, mesh trail and slash units in that order.
    explicit CBloodTrace(IMainBody& owner);
    ~CBloodTrace() override;
    CBloodTrace(const CBloodTrace&) = delete;
    CBloodTrace& operator=(const CBloodTrace&) = delete;

    void FillInstance(SFrameDescription& frame, SMeshInstance& instance) override;
    bool Tick(std::uint32_t elapsed) override;
    // Takes the tick's trail settings and samples the weapon lines of the main body.
    void Update(const EffectTick& tick) override;
    void ClearTrail() override;
    void GetDirection(float& x, float& z) const override { Owner().GetDirection(x, z); }
    void GetPosition(float& x, float& z) const override { Owner().GetPosition(x, z); }

    // Line n (1 or 2) from its weapon line (a, b), its blood line (c, d) and its mesh entry.
    void AddLine1(const std::vector<Math::Vector3>& weapon, const std::vector<Math::Vector3>& blood, const Linked::LinkedMeshEntry& entry);
    void AddLine2(const std::vector<Math::Vector3>& weapon, const std::vector<Math::Vector3>& blood, const Linked::LinkedMeshEntry& entry);

    // ITraceOwner.
    void SetLineOn(int line, bool on) override { m_bLineOn[LineIndex(line)] = on ? 1 : 0; }
    bool IsLineOn(int line) const override { return m_bLineOn[LineIndex(line)] != 0; }
    Platform::Vector3 GetLastPosition(int line) const override { return m_LastA[LineIndex(line)]; }
    const Platform::Matrix& GetLineMatrix(int line) const override { return m_LineMatrix[LineIndex(line)]; }
    Platform::Vector3 GetBodyPosition() const override { return OwnerPosition(); }
    Platform::Vector2 GetFacing() const override;
    std::uint8_t GetTrailByte() const override { return m_byTrail; }
    std::uint8_t GetBloodLevel() const override { return m_byBloodLevel; }
    float GetValueA() const override { return m_fValueA; }
    float GetValueB() const override { return m_fValueB; }

    bool IsSlashPending(int line) const { return m_bSlashPending[LineIndex(line)] != 0; }
    ITraceUnit& GetUnit(std::size_t index) const { return *m_Units[index]; }

private:
    static std::size_t LineIndex(int line) { return line == 2 ? 1 : 0; }
    void AddLine(int line, const std::vector<Math::Vector3>& weapon, const std::vector<Math::Vector3>& blood, const Linked::LinkedMeshEntry& entry);
    // The line matrix: the main body's matrix of the bone (identity without it) times its world.
    void SetLineMatrix(int line, std::uint32_t bone);

    std::array<std::unique_ptr<ITraceUnit>, 4> m_Units;
    std::array<Platform::Matrix, 2> m_LineMatrix;
    std::uint8_t m_byTrailLevel = 4;
    std::uint8_t m_byTrail = 0;
    std::uint8_t m_byBloodLevel = 0;
    std::array<std::uint8_t, 2> m_bSlashPending{};
    std::array<std::uint8_t, 2> m_bLineOn{};
    float m_fValueA = 0.0f;
    float m_fValueB = 0.0f;
    std::array<Platform::Vector3, 2> m_LastA{};
};

} // namespace Framework::DollStage::Doll::Human::Effect
