#pragma once
// Pieces that the textured effect units and their panel counterparts share: the run a scene
// control gives a unit inside a pass, the look its key-framed parameters give at a moment of the
// run, the texture or texture pack it draws with and its frames, and the fading tail of a sprite.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/effect/keyvariable.h"
#include "module/dollstage/framedescription.h"
#include "module/system/math/value_animator.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager {
class IResource;
}
namespace Framework::DollStage::Doll {
class CAnimateSystem;
}
namespace Framework::ResManager::Resource::Units {
struct EffectControl;
struct EffectUnitRecord;
class Map;
class TexturePack;
}

namespace Framework::DollStage::Effect::Unit {

// The key time of a run's end (key times run 0 to 999), and radians per degree of the rotation keys.
inline constexpr float kKeyTimeSpan = 999.0f;
inline constexpr float kRadiansPerDegree = 0.0174533f;

// The texture resource of the name requested from the repository (one reference for the
// caller, given back through the repository); null for an empty name or without a repository.
Framework::ResManager::IResource* RequestTexture(const std::string& name);

// The run of a unit inside a pass: when it begins (drawn at random below the control's start
// with randomstart), how long it runs and when the control's lifetime ends, all in ms of the pass.
struct RunTimes {
    std::uint32_t delay = 0;
    std::uint32_t duration = 0;
    std::uint32_t end = 0;
};

// The run the control's lifetime (thousandths of the pass) gives inside a pass of lifetime
// seconds: delay and end truncated to ms, duration from the one to the other (0 when the end is
// not after the start); the random start moves the delay only.
RunTimes RunOf(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime);
// The same run without the random start.
RunTimes FixedRunOf(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime);

// What is left of a run of total ms whose unit is started at the time with the delay: the whole
// run before the delay, less the time since the delay after it, 0 once nothing is left.
std::uint32_t RemainingAt(std::uint32_t total, std::uint32_t delay, std::uint32_t time);

// The update of a unit that counts its run down: finished (false) once nothing remains; else the
// clock advances by dt, and the unit waits (true) before the delay or takes the step; then true
// unless finished.
template <typename Step>
bool UpdateRun(std::uint32_t remaining, std::uint32_t& time, std::uint32_t delay, std::uint8_t& finished,
               std::uint32_t dt, Step step)
{
    if (remaining == 0) {
        finished = 1;
        return false;
    }
    time += dt;
    if (time < delay)
        return true;
    step();
    return finished == 0;
}

// Appends the map's zones (none without a map) under the square of half side half around the
// centre on the ground.
void VisitSquare(const Framework::ResManager::Resource::Units::Map* map, const Platform::Vector3& centre, float half,
                 std::vector<std::uint32_t>& zones);

// One moment of a run: the key time (0 to 999) and the ms since the run began.
struct RunMoment {
    std::int32_t keyTime = 0;
    std::int32_t elapsed = 0;
};

// Takes dt off what remains (not below 0) and answers the moment reached: progress p = 1 -
// remaining / total in [0, 1] (1 for a run of no length), key time = truncate(p x 999).
RunMoment StepRun(std::uint32_t& remaining, std::uint32_t total, std::uint32_t dt);

// Whether the key-framed parameter has keys; one without is absent.
template <typename T>
bool HasKeys(const KeyVariable<T>& variable)
{
    return !variable.GetSpans().empty();
}

// What the control's key-framed parameters say at a moment; a parameter without keys is absent.
struct KeyedLook {
    std::uint32_t colour = 0xFFFFFFFF; // the color key (or white) with the alpha key (or 1)
    bool hasRotation = false;
    float rotation = 0.0f; // radians
    bool hasScale = false;
    Platform::Vector3 scale{1.0f, 1.0f, 1.0f};
    bool hasPosition = false;
    Platform::Vector3 position;
};
KeyedLook LookAt(const Framework::ResManager::Resource::Units::EffectControl& control, const RunMoment& moment);

// The skeleton animation of a scene control whose bone a unit rides: the bone (0: none), the
// animation's start and length in ms and whether it loops.
class BoneRide {
public:
    BoneRide();
    // Frees the animate system.
    ~BoneRide();
    BoneRide(const BoneRide&) = delete;
    BoneRide& operator=(const BoneRide&) = delete;

    // Takes the control's settings; with both a skeleton and an animation name, loads them.
    void Take(const Framework::ResManager::Resource::Units::EffectControl& control);
    // With a bone: the animation sampled at the unit's time (the start before it, else the time
    // since the delay, looped over the length; a length of 0 is the run's) and the transform
    // moved onto the bone's matrix.
    void Apply(Platform::Matrix& transform, std::uint32_t time, std::uint32_t delay, std::uint32_t run);

private:
    std::int32_t m_nBone = 0;
    std::int32_t m_nStart = 0;
    std::int32_t m_nLength = 0;
    bool m_bLoop = false;
    std::unique_ptr<Framework::DollStage::Doll::CAnimateSystem> m_pAnimate;
};

// The texture a unit draws with: the texture of `texturefile`, else the pack of `texturepack`,
// requested from the repository and given back when the holder goes. A pack cycles its frames
// over `texanimtime` ms in the mode of `textureloop` once it has loaded.
class UnitTexture {
public:
    UnitTexture() = default;
    ~UnitTexture();
    UnitTexture(const UnitTexture&) = delete;
    UnitTexture& operator=(const UnitTexture&) = delete;

    // Requests the record's texture (or pack; neither: the unit draws nothing); one frame.
    void Request(const Framework::ResManager::Resource::Units::EffectUnitRecord& record);
    // Whether the texture has loaded; remembered once true. A pack that has loaded gives the
    // frame count its texture count and, with more than one frame, starts the frame animator.
    bool IsReady();
    // The frame after dt more ms, truncated, at most the last frame.
    std::uint32_t StepFrame(std::uint32_t dt);
    // The texture to draw at the frame: the single texture, or the pack's texture of the frame.
    TextureKey Get(std::uint32_t frame) const;
    std::uint32_t GetFrameCount() const { return m_dwFrameCount; }

private:
    Framework::ResManager::IResource* m_pTexture = nullptr;
    Framework::ResManager::Resource::Units::TexturePack* m_pPack = nullptr;
    std::int32_t m_nLoopMode = 0;
    std::int32_t m_nAnimTime = 0;
    std::uint32_t m_dwFrameCount = 1;
    bool m_bReady = false;
    ValueAnimator m_Frames;
};

// The tail settings of `tailstep`: how many copies, one each interval ms while the sprite moved
// at least the distance, each fading over the lifetime ms, shrinking with it when set.
struct TailSettings {
    std::int32_t count = 0;
    std::int32_t interval = 0;
    float distance = 0.0f;
    std::int32_t lifetime = 0;
    bool shrink = false;
};
TailSettings TailOf(const Framework::ResManager::Resource::Units::EffectUnitRecord& record);

// The fading copies a sprite leaves behind, oldest first.
class UnitTail {
public:
    struct Entry {
        std::uint32_t total = 0;
        std::uint32_t remaining = 0;
        std::uint32_t colour = 0;
        float rotation = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        Platform::Vector3 position;
    };

    void Clear() { m_Entries.clear(); }
    // Ages every copy by dt (one with less than dt left goes), then, while fewer copies than the
    // count exist, leaves a copy of the head when the interval has gathered and the head moved
    // at least the distance from the last copy.
    void Step(const TailSettings& settings, std::uint32_t dt, const Entry& head);
    // Appends a record per copy from the newest to the oldest, made from the head's record (its
    // texture and kinds) with the copy's place, size, colour and rotation: faded by f = its
    // remaining / total (alpha times f; width and height times f when shrinking) and pulled to at
    // most the distance from the point before it (the head first), where it then stays.
    template <typename Record>
    void Draw(const TailSettings& settings, const Platform::Vector3& head, Record record, std::vector<Record>& out)
    {
        Platform::Vector3 previous = head;
        for (auto entry = m_Entries.rbegin(); entry != m_Entries.rend(); ++entry) {
            const Entry faded = Fade(settings, previous, *entry);
            previous = entry->position;
            record.x = faded.position.x;
            record.y = faded.position.y;
            record.z = faded.position.z;
            record.width = faded.width;
            record.height = faded.height;
            record.color = faded.colour;
            record.angle = faded.rotation;
            out.push_back(record);
        }
    }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    // The copy as drawn; its pulled position is kept.
    static Entry Fade(const TailSettings& settings, const Platform::Vector3& previous, Entry& entry);

    std::vector<Entry> m_Entries;
    std::uint32_t m_dwGathered = 0;
    Platform::Vector3 m_LastPosition;
};

// What a sprite shows: the kinds its description gives it and what the keys make of its colour,
// rotation and size, with its tail.
struct SpriteLook {
    std::uint32_t billboard = 0;
    std::uint32_t blend = 0;
    std::uint32_t backprint = 0;
    std::uint32_t colour = 0xFF000000u;
    float rotation = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    TailSettings tail;

    // The record's billboard type, blend type, backprint and tail; colour 0xFF000000, rotation 0,
    // width and height 1.
    void Take(const Framework::ResManager::Resource::Units::EffectUnitRecord& record);
    // The keys' colour; width = size x scale x and height = size x scale z (the size without the
    // key); the rotation of the key when it has one.
    void Apply(const KeyedLook& look, float size);
    // The record of the sprite at the position with the texture.
    void Fill(SSpriteInstance& record, const Platform::Vector3& position, TextureKey texture) const;
    // The tail's copy of the sprite at the position.
    UnitTail::Entry Copy(const Platform::Vector3& position) const;
};

} // namespace Framework::DollStage::Effect::Unit
