#pragma once
// The trace units of a swinging weapon: the weapon trail (a ribbon of quads swept by the weapon
// line), the blood trail (strips that follow the blood line and are let go as fading smears), the
// mesh trail (ghost copies of the weapon mesh) and the slash (a camera-facing sprite at the start
// of a swing). Each ages its own elements and writes them into the frame when the doll is drawn.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "module/dollstage/doll/linked.h"
#include "module/dollstage/effect/keyvariable.h"
#include "module/dollstage/framedescription.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Doll::Human::Effect {

// What the trace units read of the body that owns them. Lines are 1 and 2.
class ITraceOwner {
public:
    virtual ~ITraceOwner() = default;
    virtual void SetLineOn(int line, bool on) = 0;
    virtual bool IsLineOn(int line) const = 0;
    // The last position of point a of the line's weapon line.
    virtual Platform::Vector3 GetLastPosition(int line) const = 0;
    virtual const Platform::Matrix& GetLineMatrix(int line) const = 0;
    virtual Platform::Vector3 GetBodyPosition() const = 0;
    // The main body's facing on the ground (x, z).
    virtual Platform::Vector2 GetFacing() const = 0;
    virtual std::uint8_t GetTrailByte() const = 0;
    virtual std::uint8_t GetBloodLevel() const = 0;
    virtual float GetValueA() const = 0;
    virtual float GetValueB() const = 0;
};

// One trace unit; points are in world space.
class ITraceUnit {
public:
    virtual ~ITraceUnit() = default;
    // Ages the elements by the milliseconds; true.
    virtual bool Tick(std::uint32_t elapsed) = 0;
    // Appends the unit's records to the frame.
    virtual void Collect(SFrameDescription& frame, SMeshInstance& instance) = 0;
    // A sample of line 1 or 2: its two points and the weapon's mesh entry.
    virtual void AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) = 0;
    virtual void AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) = 0;
    // Drops what the unit draws; the base keeps everything.
    virtual void Clear() {}
};

} // namespace Framework::DollStage::Doll::Human::Effect

namespace Framework::DollStage::Doll::Human::Effect::Trace {

// A texture pack requested by name and given back at destruction.
class HeldPack {
public:
    explicit HeldPack(const char* name);
    ~HeldPack();
    HeldPack(const HeldPack&) = delete;
    HeldPack& operator=(const HeldPack&) = delete;
    // Whether the pack has loaded.
    bool IsReady() const;
    // The pack's texture of the slot; null before loading or for an empty slot.
    TextureKey Texture(std::uint32_t slot) const;

private:
    Framework::ResManager::IResource* m_pPack = nullptr;
};

// The weapon trail.
class CTraceUnit final : public ITraceUnit {
public:
    struct Segment {
        std::uint32_t lifetime = 0;  // ms
        std::uint32_t age = 0;       // ms
        Platform::Vector3 oldOuter, oldInner, newOuter, newInner;
    };

    explicit CTraceUnit(ITraceOwner& owner) : m_Owner(owner), m_Pack("effect/hit/eff_swordtrace.tpack") {}
    bool Tick(std::uint32_t elapsed) override;
    void Collect(SFrameDescription& frame, SMeshInstance& instance) override;
    void AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    void AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    // Sweeps the ribbon from the last outer and inner points to the new pair; updates them.
    void AddSegment(const Platform::Vector3& a, const Platform::Vector3& b, Platform::Vector3& outer, Platform::Vector3& inner);

    const std::vector<Segment>& GetSegments() const { return m_Segments; }
    // The last outer and inner points of the line.
    const std::array<Platform::Vector3, 2>& GetLast(int line) const { return m_Last[line == 2 ? 1 : 0]; }

private:
    ITraceOwner& m_Owner;
    std::vector<Segment> m_Segments;
    HeldPack m_Pack;
    std::array<std::array<Platform::Vector3, 2>, 2> m_Last{};
};

// The slash sprite of a new swing.
class CSlashUnit final : public ITraceUnit {
public:
    struct Entry {
        std::uint32_t lifetime = 250;  // ms
        std::uint32_t age = 0;         // ms
        float size = 0.0f;
        float angle = 0.0f;  // radians
        Platform::Vector3 position;
    };

    explicit CSlashUnit(ITraceOwner& owner) : m_Owner(owner), m_Pack("effect/hit/eff_slash.tpack") {}
    bool Tick(std::uint32_t elapsed) override;
    void Collect(SFrameDescription& frame, SMeshInstance& instance) override;
    void AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    void AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    // A slash in front of the body, turned the way point a of the line moved.
    void AddSlash(const Platform::Vector3& a, int line);

    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    ITraceOwner& m_Owner;
    std::vector<Entry> m_Entries;
    HeldPack m_Pack;
};

// Ghost copies of the weapon mesh along the swing.
class CMeshUnit final : public ITraceUnit {
public:
    struct Ghost {
        std::uint32_t lifetime = 600;  // ms
        std::uint32_t age = 0;         // ms
        Platform::Matrix matrix;
    };
    struct Line {
        Framework::ResManager::IResource* mesh = nullptr;
        Framework::ResManager::IResource* pack = nullptr;
        std::uint8_t flag = 0;
        std::int32_t part = 0;
        float scale = 0.0f;
        std::string packName;
        std::vector<Ghost> ghosts;
        Platform::Vector3 lastSample;
    };

    explicit CMeshUnit(ITraceOwner& owner) : m_Owner(owner) {}
    // Gives back both lines' meshes and packs.
    ~CMeshUnit() override;
    CMeshUnit(const CMeshUnit&) = delete;
    CMeshUnit& operator=(const CMeshUnit&) = delete;

    bool Tick(std::uint32_t elapsed) override;
    void Collect(SFrameDescription& frame, SMeshInstance& instance) override;
    void AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    void AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    // Gives back the resources, forgets the pack names and drops the ghosts; the last sample
    // positions stay.
    void Clear() override;

    const Line& GetLine(int line) const { return m_Lines[line == 2 ? 1 : 0]; }

private:
    void Sample(int line, float spacing, const Platform::Vector3& a, const Linked::LinkedMeshEntry& entry);
    // Appends a fresh ghost at the line's current matrix.
    void AddGhost(int line);
    void CollectLine(int line, SFrameDescription& frame) const;
    static void Release(Line& line);

    ITraceOwner& m_Owner;
    std::array<Line, 2> m_Lines;
};

// Blood trails: strips along the blood line, let go as smears that fade.
class CBloodTraceUnit final : public ITraceUnit {
public:
    struct Smear {
        std::int32_t total = 0;      // ms
        std::int32_t remaining = 0;  // ms
        float scale = 0.0f;
        float bend = 0.0f;
        std::uint8_t texture = 0;
        std::vector<Platform::Vector3> points;
    };

    // Requests the pack and sets the width and alpha curves.
    explicit CBloodTraceUnit(ITraceOwner& owner);
    bool Tick(std::uint32_t elapsed) override;
    void Collect(SFrameDescription& frame, SMeshInstance& instance) override;
    void AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    void AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry& entry) override;
    // Drops both strips; the smears stay.
    void Clear() override;

    const std::vector<Smear>& GetSmears() const { return m_Smears; }
    const Smear& GetStrip(int line) const { return m_Working[Index(line)]; }
    const std::array<Platform::Vector3, 2>& GetLast(int line) const { return m_Last[Index(line)]; }
    // The life in ms of a smear of a blade of the length: 270 and 150 per unit of length, at most
    // the largest 32-bit value; 270 for a length that is not a positive number.
    static std::int32_t SmearLife(float length);

private:
    static std::size_t Index(int line) { return line == 2 ? 1 : 0; }
    void Sample(int line, const Platform::Vector3& a, const Platform::Vector3& b);
    void AddPoints(const Platform::Vector3& a, const Platform::Vector3& b, int line);
    static void Interpolate(std::vector<Platform::Vector3>& points, const Platform::Vector3& a, const Platform::Vector3& b,
                            const Platform::Vector3& lastA, const Platform::Vector3& lastB, float d, float length);

    ITraceOwner& m_Owner;
    HeldPack m_Pack;
    std::vector<Smear> m_Smears;
    std::array<Smear, 2> m_Working;
    Framework::DollStage::Effect::KeyVariable<float> m_First;
    Framework::DollStage::Effect::KeyVariable<float> m_Second;
    std::array<std::array<Platform::Vector3, 2>, 2> m_Last{};
    std::uint32_t m_dwLastSample = 0;
    std::array<std::uint32_t, 2> m_dwLastEmission{};
};

} // namespace Framework::DollStage::Doll::Human::Effect::Trace
