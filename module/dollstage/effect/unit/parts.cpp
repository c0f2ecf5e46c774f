/*
 * Turns a scene control and a unit record into what a textured effect unit needs from frame to
 * frame: the timing of its run, its keyed look, its ride on a bone, its texture frame and its
 * fading tail. FixedRunOf or RunOf sets the run, StepRun counts the remaining time down into a
 * RunMoment, and LookAt samples the control's keys at that moment. SpriteLook takes the result,
 * fills the draw record and makes the head copy that UnitTail ages and fades.
 */
#include "module/dollstage/effect/unit/parts.h"

#include <algorithm>

#include "module/dollstage/doll/animate.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::Helper::GiveBack;
using Framework::ResManager::Resource::Units::Helper::TakeSubResource;


// Milliseconds of the fraction (in thousandths) of a pass of lifetime seconds, truncated.
std::uint32_t PassMilliseconds(float lifetime, std::int32_t thousandths)
{
    // Seconds times thousandths is already milliseconds, as the two factors of 1000 cancel: 2 s at
    // 250 gives 500.
    const float ms = lifetime * static_cast<float>(thousandths);
    // A negative or NaN product gives 0. The cap is the largest float below 2^32, since converting
    // a float outside the target's range is undefined.
    return ms > 0.0f ? static_cast<std::uint32_t>(std::min(ms, 4294967040.0f)) : 0u;
}

// Null counts as not loaded, so IsReady can test both of its pointers without knowing which was
// requested.
bool IsLoadedUnit(const IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

} // namespace

Framework::ResManager::IResource* RequestTexture(const std::string& name)
{
    return name.empty() ? nullptr : TakeSubResource({name, ResourceType::Texture}, false);
}

RunTimes FixedRunOf(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime)
{
    RunTimes run;
    run.delay = PassMilliseconds(lifetime, control.lifetime1);
    run.end = PassMilliseconds(lifetime, control.lifetime2);
    // A lifetime of 2 s with bounds 250 and 750 gives delay 500, end 1500 and duration 1000; the
    // test keeps reversed bounds from wrapping.
    run.duration = run.end > run.delay ? run.end - run.delay : 0u;
    return run;
}

RunTimes RunOf(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime)
{
    RunTimes run = FixedRunOf(control, lifetime);
    // The draw is made in seconds and scaled back to ms. In the 2 s example a delay drawn as 200
    // still goes with duration 1000 and end 1500.
    if (control.randomStart)
        run.delay = static_cast<std::uint32_t>(Math::RandomRange(0.0f, static_cast<float>(run.delay) * 0.001f) * 1000.0f);
    return run;
}

std::uint32_t RemainingAt(std::uint32_t total, std::uint32_t delay, std::uint32_t time)
{
    if (time < delay)
        return total;
    // With total 1000 and delay 500, time 800 leaves 700, and 1500 or later leaves 0.
    const std::uint32_t ran = time - delay;
    return ran < total ? total - ran : 0u;
}

void VisitSquare(const Framework::ResManager::Resource::Units::Map* map, const Platform::Vector3& centre, float half,
                 std::vector<std::uint32_t>& zones)
{
    // The ground plane is x and z: a half side of 3 around x 10, z 20 spans (7, 17) to (13, 23).
    if (map != nullptr)
        map->VisitZones({centre.x - half, centre.z - half}, {centre.x + half, centre.z + half}, zones);
}

RunMoment StepRun(std::uint32_t& remaining, std::uint32_t total, std::uint32_t dt)
{
    remaining = remaining > dt ? remaining - dt : 0u;
    // A run of no length counts as complete, which also avoids dividing by zero.
    float progress = 1.0f;
    if (total != 0)
        progress = std::clamp(1.0f - static_cast<float>(remaining) / static_cast<float>(total), 0.0f, 1.0f);
    RunMoment moment;
    // With total 1000, 750 remaining and dt 250, progress is 0.5, the key time 499 (499.5
    // truncated) and elapsed 500.
    moment.keyTime = static_cast<std::int32_t>(progress * kKeyTimeSpan);
    moment.elapsed = static_cast<std::int32_t>(total > remaining ? total - remaining : 0u);
    return moment;
}

KeyedLook LookAt(const Framework::ResManager::Resource::Units::EffectControl& control, const RunMoment& moment)
{
    KeyedLook look;
    const Platform::Vector3 colour = HasKeys(control.color) ? control.color.Get(moment.keyTime, moment.elapsed)
                                                            : Platform::Vector3{1.0f, 1.0f, 1.0f};
    const float alpha = HasKeys(control.alpha) ? control.alpha.Get(moment.keyTime, moment.elapsed) : 1.0f;
    look.colour = Math::PackColor(colour.x, colour.y, colour.z, alpha);
    // The single = stores whether the key exists and tests it at once; without keys the default
    // value stays and the flag tells the caller to ignore it.
    if ((look.hasRotation = HasKeys(control.rotation)))
        look.rotation = control.rotation.Get(moment.keyTime, moment.elapsed) * kRadiansPerDegree;
    if ((look.hasScale = HasKeys(control.scale)))
        look.scale = control.scale.Get(moment.keyTime, moment.elapsed);
    if ((look.hasPosition = HasKeys(control.position)))
        look.position = control.position.Get(moment.keyTime, moment.elapsed);
    return look;
}

// Constructor and destructor are defined here because the header only forward-declares
// CAnimateSystem, and unique_ptr needs the complete type to delete it.
BoneRide::BoneRide() = default;

BoneRide::~BoneRide() = default;

void BoneRide::Take(const Framework::ResManager::Resource::Units::EffectControl& control)
{
    m_nBone = control.boneAnimationBoneId;
    m_nStart = control.boneAnimationValues[0];
    m_nLength = control.boneAnimationValues[1];
    m_bLoop = control.boneAnimationValues[2] != 0;
    // With either name empty nothing is loaded, and an animate system from an earlier call stays
    // as it was.
    if (!control.boneAnimationText1.empty() && !control.boneAnimationText2.empty()) {
        if (m_pAnimate == nullptr)
            m_pAnimate = std::make_unique<Framework::DollStage::Doll::CAnimateSystem>();
        m_pAnimate->LoadSkeleton(control.boneAnimationText1);
        m_pAnimate->Stop();
        m_pAnimate->SetAnimation(control.boneAnimationText2);
    }
}

void BoneRide::Apply(Platform::Matrix& transform, std::uint32_t time, std::uint32_t delay, std::uint32_t run)
{
    if (m_nBone == 0 || m_pAnimate == nullptr)
        return;
    // The time into the animation; a length of 0 is the run's.
    const std::int64_t length = m_nLength != 0 ? m_nLength : static_cast<std::int64_t>(run);
    // The 64-bit signed arithmetic keeps the subtraction of the unsigned clocks from wrapping.
    std::int64_t e = time < static_cast<std::int64_t>(m_nStart)
                         ? m_nStart
                         : static_cast<std::int64_t>(time) - static_cast<std::int64_t>(delay);
    // With start 0, length 400, delay 300 and time 1300, e is 1000, wraps to 200 and gives phase
    // 0.5.
    if (m_bLoop && length > 0)
        e %= length;
    // Without looping the phase holds at 1 once the length has passed; a length of 0 in both the
    // control and the run also gives 1.
    const float phase = length > 0 ? std::min(static_cast<float>(e - m_nStart) / static_cast<float>(length), 1.0f) : 1.0f;
    m_pAnimate->Update(phase, 1.0f);
    Platform::Matrix bone;
    // If the bone's matrix cannot be had, the transform stays unchanged.
    if (m_pAnimate->GetBoneMatrix(static_cast<std::uint32_t>(m_nBone), bone))
        transform = bone * transform;
}

UnitTexture::~UnitTexture()
{
    GiveBack(m_pTexture);
    IResource* pack = m_pPack;
    GiveBack(pack);
}

void UnitTexture::Request(const Framework::ResManager::Resource::Units::EffectUnitRecord& record)
{
    m_nLoopMode = record.textureLoop;
    m_nAnimTime = record.texAnimTime;
    m_dwFrameCount = 1;
    // A texture file takes precedence: the pack is requested only when no file is named.
    if (!record.textureFile.empty()) {
        m_pTexture = RequestTexture(record.textureFile);
    } else if (!record.texturePack.empty()) {
        IResource* pack = TakeSubResource({record.texturePack, ResourceType::TexturePack}, false);
        // A resource of another type cannot serve as a pack, so its reference is given back at
        // once and m_pPack stays null.
        m_pPack = dynamic_cast<Framework::ResManager::Resource::Units::TexturePack*>(pack);
        if (m_pPack == nullptr)
            GiveBack(pack);
    }
}

bool UnitTexture::IsReady()
{
    if (m_bReady)
        return true;
    if (IsLoadedUnit(m_pTexture)) {
        m_bReady = true;
    } else if (IsLoadedUnit(m_pPack)) {
        // Setting the flag here means the count is read and the animator started once, not
        // restarted by later calls.
        m_bReady = true;
        m_dwFrameCount = m_pPack->GetTextureCount();
        if (m_dwFrameCount > 1)
            m_Frames.Start(m_nLoopMode, 0.0f, static_cast<float>(m_dwFrameCount), m_nAnimTime);
    }
    return m_bReady;
}

std::uint32_t UnitTexture::StepFrame(std::uint32_t dt)
{
    // The cap keeps a huge dt from turning negative in the signed conversion.
    const float value = m_Frames.Step(static_cast<std::int32_t>(std::min<std::uint32_t>(dt, 0x7fffffff)));
    const std::uint32_t last = m_dwFrameCount > 0 ? m_dwFrameCount - 1 : 0u;
    // The animator's range ends at the frame count itself, one past the last index: with 4 frames,
    // 2.7 gives frame 2 and 4.0 is held to 3.
    return value > 0.0f ? std::min(static_cast<std::uint32_t>(std::min(value, 4294967040.0f)), last) : 0u;
}

TextureKey UnitTexture::Get(std::uint32_t frame) const
{
    if (m_pTexture != nullptr)
        return m_pTexture;
    return m_pPack != nullptr ? m_pPack->GetTexture(frame) : nullptr;
}

TailSettings TailOf(const Framework::ResManager::Resource::Units::EffectUnitRecord& record)
{
    // The values are matched by position, so their order must follow the fields of TailSettings:
    // count, interval, distance, lifetime, shrink.
    return {record.tailStep, record.tailValue2, record.tailValue3, record.tailValue4, record.tailFlag};
}

void UnitTail::Step(const TailSettings& settings, std::uint32_t dt, const Entry& head)
{
    // Removal must come before the subtraction below, which would otherwise wrap. A copy with
    // exactly dt left stays, at 0.
    std::erase_if(m_Entries, [dt](const Entry& entry) { return entry.remaining < dt; });
    for (Entry& entry : m_Entries)
        entry.remaining -= dt;
    // While the tail is full, no time gathers towards the next copy.
    if (settings.count <= 0 || m_Entries.size() >= static_cast<std::size_t>(settings.count))
        return;
    m_dwGathered += dt;
    if (static_cast<std::int64_t>(m_dwGathered) < settings.interval)
        return;
    // The gathered time is kept here, so a slow head leaves its copy on the first step that finds
    // it far enough away.
    if (settings.distance > 0.0f && Platform::Vec3Length(head.position - m_LastPosition) < settings.distance)
        return;
    Entry copy = head;
    copy.total = copy.remaining = settings.lifetime > 0 ? static_cast<std::uint32_t>(settings.lifetime) : 0u;
    // Appending keeps the oldest first, which Draw relies on when it walks backwards from the
    // head.
    m_Entries.push_back(copy);
    m_LastPosition = head.position;
    // Any excess over the interval is dropped, so one call leaves at most one copy: at interval 50
    // and dt 16 it comes on the fourth step, at 64.
    m_dwGathered = 0;
}

UnitTail::Entry UnitTail::Fade(const TailSettings& settings, const Platform::Vector3& previous, Entry& entry)
{
    if (settings.distance > 0.0f) {
        const Platform::Vector3 away = entry.position - previous;
        // This writes to the stored entry, so the pull lasts: with distance 2, a copy 5 away moves
        // to 2 away on the same line.
        if (Platform::Vec3Length(away) > settings.distance)
            entry.position = previous + Platform::Vec3Normalize(away) * settings.distance;
    }
    // A copy of no lifetime is already gone.
    const float f = entry.total != 0 ? static_cast<float>(entry.remaining) / static_cast<float>(entry.total) : 0.0f;
    // Fading works on a duplicate, so the stored colour and size stay whole and f is not
    // compounded from draw to draw.
    Entry faded = entry;
    // Alpha is the top byte: 255 at f 0.5 becomes 127.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(entry.colour >> 24) * f);
    faded.colour = (entry.colour & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
    if (settings.shrink) {
        faded.width *= f;
        faded.height *= f;
    }
    return faded;
}

void SpriteLook::Take(const Framework::ResManager::Resource::Units::EffectUnitRecord& record)
{
    billboard = static_cast<std::uint32_t>(record.billboardType);
    blend = static_cast<std::uint32_t>(record.blendType);
    backprint = record.backPrint ? 1u : 0u;
    tail = TailOf(record);
    colour = 0xFF000000u;
    rotation = 0.0f;
    width = height = 1.0f;
}

void SpriteLook::Apply(const KeyedLook& look, float size)
{
    colour = look.colour;
    // Scale x drives the width and scale z the height; scale y is not used.
    width = look.hasScale ? size * look.scale.x : size;
    height = look.hasScale ? size * look.scale.z : size;
    // Without a rotation key the previous angle stays, while colour and size are replaced on each
    // call.
    if (look.hasRotation)
        rotation = look.rotation;
}

void SpriteLook::Fill(SSpriteInstance& record, const Platform::Vector3& position, TextureKey texture) const
{
    record.x = position.x;
    record.y = position.y;
    record.z = position.z;
    record.texture = texture;
    record.width = width;
    record.height = height;
    record.color = colour;
    record.angle = rotation;
    record.facing = billboard;
    record.blend = blend;
    record.lift = backprint;
}

UnitTail::Entry SpriteLook::Copy(const Platform::Vector3& position) const
{
    // Total and remaining stay 0 here; UnitTail::Step sets them from the tail's lifetime.
    UnitTail::Entry copy;
    copy.colour = colour;
    copy.rotation = rotation;
    copy.width = width;
    copy.height = height;
    copy.position = position;
    return copy;
}

} // namespace Framework::DollStage::Effect::Unit
