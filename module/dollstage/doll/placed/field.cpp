/*
 * Implements two dolls that each show one SimpleObject. Field requests its object in the
 * background, draws nothing until mesh and texture pack have loaded, and then moves its alpha by
 * clock time between hidden, see-through and opaque. Editor loads its object at once, draws it at
 * full alpha, and lets messages switch its visibility and animation. Both are built through
 * Create, which returns null when no object can be had, and both take their values again on a time
 * message before the animation steps.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/simpleobject.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/time/time.h"

namespace Framework::DollStage::Doll {

namespace Placed {

namespace {

using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::SimpleObject;

// The fade: alpha steps per millisecond, the longest pause counted, the see-through alpha, the
// margin past the cull radius from which an object fades out.
constexpr float kFadeStepsPerMs = 0.255f;
// Limits one step to 1000 x 0.255 = 255, a whole fade, which also keeps it within the 16-bit step
// in Fade.
constexpr std::uint32_t kLongestFadePause = 1000;
constexpr std::int16_t kSeeThroughAlpha = 40;
constexpr std::int16_t kOpaqueAlpha = 255;
constexpr float kFadeOutMargin = 5.0f;
// Math::Random gives 0 to 32767, so a draw over this span stays below 1.
constexpr float kRandomDraws = 32768.0f;

// The SimpleObject of the name, requested (loads in the background) or loaded now; null when
// none can be had.
SimpleObject* TakeObject(const std::string& name, bool now)
{
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr || name.empty())
        return nullptr;
    const Framework::ResManager::ResourceKey key{name, ResourceType::SimpleObject};
    IResource* unit = now ? repository->Load(key) : repository->Request(key);
    auto* object = dynamic_cast<SimpleObject*>(unit);
    // The cast also gives null for a resource of another type. That one was still handed out by
    // the repository, so it goes back here instead of staying held.
    if (object == nullptr && unit != nullptr)
        repository->Release(unit);
    return object;
}

bool HasLoaded(const IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

// Without a clock the time stays at 0, so the pause in Fade is 0 and the alpha doesn't move.
std::uint32_t FrameClock()
{
    const Framework::System::ITime* clock = Framework::System::ITime::ms_pInstance;
    return clock != nullptr ? clock->GetGameTime() : 0;
}

} // namespace

} // namespace Placed

// ---- Field ----

std::unique_ptr<Field> Field::Create(const CCreateEditorDollMsg& message)
{
    // The request may return before the object's data has loaded, which is why Collect checks the
    // mesh and the texture pack again.
    Framework::ResManager::Resource::Units::SimpleObject* object = Placed::TakeObject(message.m_strObjectName, false);
    if (object == nullptr)
        return nullptr;
    std::unique_ptr<Field> field(new Field(message, object));
    field->TakeValues();
    return field;
}

// The fade clock starts at construction, so the first pause is counted from there and not from
// time 0.
Field::Field(const CCreateEditorDollMsg& message, Framework::ResManager::Resource::Units::SimpleObject* object)
    : CObjectDoll(message, std::make_unique<Linked::Intersect::CDefault>(0, 1), object), m_dwLastFade(Placed::FrameClock())
{
}

// Picks a random point within the given length: a draw of 16384 with length 4 gives 2.0.
float Field::StartTime(float length) const
{
    return static_cast<float>(Math::Random()) / Placed::kRandomDraws * length;
}

bool Field::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != CTimeMsg::kType)
        return false;
    TakeValues();
    // A culled doll still takes its values, but its animation stands still until it is visible
    // again.
    if (!IsCulled())
        StepAnimation(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    return false;
}

void Field::Collect(std::uint32_t /*ownerId*/, SFrameDescription& frame)
{
    if (IsCulled())
        return;
    if (!m_bReady) {
        // TakeValues comes first, as the mesh and the texture pack are read after it. Once all
        // three checks pass, m_bReady spares later frames from repeating them.
        if (!TakeValues() || !Placed::HasLoaded(GetMesh()) || !Placed::HasLoaded(GetTexturePack()))
            return;
        m_bReady = true;
    }
    SMeshInstance& instance = AppendInstance(frame, GetAnimateSystem() == nullptr);
    Fade(instance);
    frame.boxes.push_back(GetOrientedBox());
}

// Moves the alpha one step towards its target and writes it to the instance. Being out of range
// goes before see-through, so an occluding object that is too far away still fades to 0.
void Field::Fade(SMeshInstance& instance)
{
    const std::uint32_t now = Placed::FrameClock();
    // The unsigned difference stays right when the clock wraps. After 5 seconds without a call the
    // pause counts as 1000 ms, so the step is 255 and the fade completes in one frame.
    const std::uint32_t pause = std::min(now - m_dwLastFade, Placed::kLongestFadePause);
    m_dwLastFade = now;
    // A 16 ms frame gives 16 x 0.255 = 4.08, cut to 4 steps.
    const auto step = static_cast<std::int16_t>(static_cast<float>(pause) * Placed::kFadeStepsPerMs);
    const auto moved = [this](int by, int low, int high) {
        m_nAlpha = static_cast<std::int16_t>(std::clamp(m_nAlpha + by, low, high));
    };
    if (IsBeyond(GetCullRadius() + Placed::kFadeOutMargin)) {
        moved(-step, 0, Placed::kOpaqueAlpha);
        instance.late = 1;
    } else if (m_bSeeThrough) {
        // Approaches 40 from either side without passing it: 38 + 4 is held at 40, and 42 - 4 is
        // held at 40 as well.
        if (m_nAlpha <= Placed::kSeeThroughAlpha)
            moved(step, 0, Placed::kSeeThroughAlpha);
        else
            moved(-step, Placed::kSeeThroughAlpha, Placed::kOpaqueAlpha);
        instance.late = 1;
    } else {
        moved(step, 0, Placed::kOpaqueAlpha);
        // Tested after the move, so the frame that reaches 255 is already no longer marked late.
        instance.late = m_nAlpha >= Placed::kOpaqueAlpha ? 0 : 1;
    }
    // The clamps keep the alpha within 0 to 255, so the narrowing loses nothing.
    instance.fadeAlpha = static_cast<std::uint8_t>(m_nAlpha);
}

void Field::SetSeeThrough(std::uint8_t occluding)
{
    // For an object whose transparent value isn't 1 the call changes nothing, neither setting nor
    // clearing the flag.
    if (GetTransparent() == 1)
        m_bSeeThrough = occluding != 0;
}

bool Field::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    float along = 0.0f;
    // The box test cheaply turns away rays that miss the whole object. Its distance is dropped,
    // since PickMesh fills in the hit.
    if (!Math::RayBox({ray.origin, ray.direction}, GetBox().low, GetBox().high, along))
        return false;
    return PickMesh(ray, hit);
}

// ---- Editor ----

std::unique_ptr<Editor> Editor::Create(const CCreateEditorDollMsg& message)
{
    Framework::ResManager::Resource::Units::SimpleObject* object = Placed::TakeObject(message.m_strObjectName, true);
    if (object == nullptr)
        return nullptr;
    std::unique_ptr<Editor> editor(new Editor(message, object));
    editor->TakeValues();
    return editor;
}

Editor::Editor(const CCreateEditorDollMsg& message, Framework::ResManager::Resource::Units::SimpleObject* object)
    : CObjectDoll(message, std::make_unique<Linked::Intersect::CEditorMesh>(), object)
{
}

// Returns true only for a command batch addressed to this doll, whatever commands it holds; time
// and visibility messages are used but still return false.
bool Editor::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CTimeMsg::kType:
        TakeValues();
        if (m_bAnimating)
            StepAnimation(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        return false;
    case CDollGroupVisibleMsg::kType:
        m_bShown = static_cast<const CDollGroupVisibleMsg*>(message)->m_byVisible != 0;
        return false;
    case CDollCommandMsg::kType: {
        const auto* batch = static_cast<const CDollCommandMsg*>(message);
        if (batch->GetDollId() != GetId())
            return false;
        // Commands apply in order, so the last one wins: an animation command followed by a stop
        // leaves the doll still. Null entries are skipped.
        for (const auto& command : batch->GetCommands()) {
            if (command == nullptr)
                continue;
            if (command->GetType() == TDoll::kAnimation)
                m_bAnimating = true;
            else if (command->GetType() == TDoll::kStopAnimation)
                m_bAnimating = false;
        }
        return true;
    }
    default:
        return false;
    }
}

void Editor::Collect(std::uint32_t /*ownerId*/, SFrameDescription& frame)
{
    // Tests only for null, without the loaded check of Field, because Create loads the object at
    // once.
    if (IsCulled() || !m_bShown || GetMesh() == nullptr || GetTexturePack() == nullptr)
        return;
    // The static mark: an object without an animation is never skinned.
    SMeshInstance& instance = AppendInstance(frame, GetAnimateSystem() == nullptr);
    instance.fadeAlpha = 255;
    frame.boxes.push_back(GetOrientedBox());
}

bool Editor::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    return m_bShown && PickMesh(ray, hit);
}

} // namespace Framework::DollStage::Doll
