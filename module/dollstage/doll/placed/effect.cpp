/*
 * Plays an effect placed on the map by posting messages to the kernel, and draws a labelled marker
 * for it that can be picked. The constructor copies the create message and posts a registration;
 * Attach enters the doll into the sketch book and the creature reference, and Detach takes it out
 * again. IsInside does more than test visibility, since its distance checks also start and stop
 * the effect. IsInside, Collect and Pick each read the display mode afresh, so a change of mode
 * works without rebuilding the doll.
 */
#include <cstdio>
#include <string>

#include "module/dollstage/doll/placed.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/effect/unit/parts.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Doll {

namespace {

namespace EffectMsg = Framework::DollStage::Message::Effect;

// The display modes of the effect dolls' markers.
constexpr std::int32_t kHideMarkers = 1;
constexpr std::int32_t kOnlyCategory3 = 2;
constexpr std::int32_t kAllButCategory3 = 3;
// The ring inside which an effect plays in display mode 2.
constexpr float kShownPlayRing = 970.0f;
// The kind of a creature hit.
constexpr std::uint32_t kCreatureHit = 1;

// Without a kernel the markers count as hidden, so Collect draws nothing and Pick hits nothing,
// while IsInside still takes its ordinary path and plays the effect.
std::int32_t DisplayMode()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetPropertyManager()->GetDisplayFlags().effectMode : kHideMarkers;
}

// "<effect name> T:<lifetime>" for an effect of the scene table, else "<low> <high> T:<lifetime> ?".
std::string LabelOf(std::uint32_t effect, std::int32_t lifetime)
{
    using Framework::DriverKernel::Table::IEffectScene;
    IEffectScene* scenes = IEffectScene::ms_pInstance;
    const auto* found = scenes != nullptr ? scenes->Find(effect) : nullptr;
    char text[64];
    if (found != nullptr)
        return found->name + " T:" + std::to_string(lifetime);
    // The key packs two 16-bit halves, and the low one is printed first: 0x00030005 with lifetime
    // 1000 gives "5 3 T:1000 ?". Each half has at most five digits, so the text fits the 64 bytes.
    std::snprintf(text, sizeof(text), "%d %d T:%d ?", static_cast<int>(effect & 0xFFFF), static_cast<int>(effect >> 16),
                  static_cast<int>(lifetime));
    return text;
}

} // namespace

Effect::Effect(const EffectMsg::Create& message)
    : m_dwId(message.GetDollId()),
      m_Position{message.m_fPosition[0], message.m_fPosition[1], message.m_fPosition[2]},
      m_Rotation(message.m_Rotation),
      m_dwEffect(message.m_dwEffect),
      m_dwScene(static_cast<std::uint32_t>(message.m_nScene)),
      m_dwLifetime(static_cast<std::uint32_t>(message.m_nLifetime)),
      m_dwFlyTime(static_cast<std::uint32_t>(message.m_nFlyTime)),
      m_Offset{message.m_fOffset[0], message.m_fOffset[1], message.m_fOffset[2]}
{
    m_pMarker = DollStage::Effect::Unit::RequestTexture("mapeffect.dds");
    if (const IEnvironment* environment = IEnvironment::ms_pInstance)
        m_fMarginBase = environment->GetMapListValue(6);
    m_Tag.color = 0xFFFFFFFFu;
    m_Tag.title = "EFFECT";
    m_Tag.name = LabelOf(m_dwEffect, message.m_nLifetime);
    // The upper half of the effect key is the category: 0x00090002 >> 16 is 9. A key can set at
    // most one of these two flags.
    m_bCategory3 = (m_dwEffect >> 16) == 3;
    m_bCategory9 = (m_dwEffect >> 16) == 9;
    auto* registration = new EffectMsg::Register();
    registration->m_dwEffectId = m_dwEffect;
    registration->m_dwDoll = m_dwId;
    registration->m_dwId = m_dwId;
    PostMessageToKernel(registration);
}

// Destroys the effect by id first, then leaves the registries through Detach, and gives the marker
// texture back last.
Effect::~Effect()
{
    if (DollStage::IEffect::IHandler* handler = DollStage::IEffect::IHandler::ms_pInstance)
        handler->Destroy(m_dwId);
    Detach();
    Framework::ResManager::Resource::Units::Helper::GiveBack(m_pMarker);
}

void Effect::Attach()
{
    // The two flags make Attach repeatable: a registry already joined is skipped, and one whose
    // singleton was missing is tried again on the next call.
    if (Sketch::CSketchBook* book = Sketch::CSketchBook::ms_pInstance; book != nullptr && !m_bUnitRegistered) {
        book->Register(m_dwId, this, Sketch::kGroupEffectDolls);
        m_bUnitRegistered = true;
    }
    // The result of Add becomes the flag, so after a false result Detach skips the removal and the
    // next Attach tries again.
    if (auto* creatures = Framework::Collision::Creature::IReference::ms_pInstance; creatures != nullptr && !m_bCreatureRegistered)
        m_bCreatureRegistered = creatures->Add(this);
}

void Effect::Detach()
{
    // Lets the destructor call Detach after an explicit one without posting a second Unregister.
    if (!m_bUnitRegistered && !m_bCreatureRegistered)
        return;
    auto* unregistration = new EffectMsg::Unregister();
    unregistration->m_dwId = m_dwId;
    PostMessageToKernel(unregistration);
    if (auto* creatures = Framework::Collision::Creature::IReference::ms_pInstance; creatures != nullptr && m_bCreatureRegistered)
        creatures->Remove(m_dwId);
    // Cleared even when the singleton has gone, so that a later Attach can register anew.
    m_bCreatureRegistered = false;
    if (Sketch::CSketchBook* book = Sketch::CSketchBook::ms_pInstance; book != nullptr && m_bUnitRegistered)
        book->Unregister(m_dwId, Sketch::kGroupEffectDolls);
    m_bUnitRegistered = false;
}

// Turns the doll about its own origin first and then moves it; the reverse order would swing the
// position around the world origin.
void Effect::GetWorldMatrix(Platform::Matrix& world) const
{
    world = Platform::MatrixRotationQuaternion(m_Rotation) * Platform::MatrixTranslation(m_Position.x, m_Position.y, m_Position.z);
}

// Turns the local +z axis and keeps only x and z. The pair isn't normalised again, so a tilted
// doll gives a vector shorter than 1.
void Effect::GetDirection(float& x, float& z) const
{
    const Platform::Vector3 turned = Platform::Vec3TransformNormal({0.0f, 0.0f, 1.0f}, Platform::MatrixRotationQuaternion(m_Rotation));
    x = turned.x;
    z = turned.z;
}

// Only category 9 passes the value read from the map list to the camera's distance test; other
// effects pass 0.
float Effect::GetCullMargin() const { return m_bCategory9 && !m_bCategory3 ? m_fMarginBase : 0.0f; }

// m_bPlaying keeps the repeated calls from IsInside down to one play message, until StopEffect
// clears it.
void Effect::StartEffect()
{
    if (m_bPlaying)
        return;
    // With an offset the effect flies from the offset point to the doll itself: position (10, 2,
    // 10) and offset (0, 5, 0) start it at (10, 7, 10). Without one it plays in place and the fly
    // time goes unused.
    if (Platform::Vec3Length(m_Offset) > 0.0f) {
        auto* play = new EffectMsg::PlayPosToDoll();
        play->m_dwId = m_dwId;
        play->m_dwScene = m_dwScene;
        play->m_StartPos = m_Position + m_Offset;
        play->m_dwEndDoll = m_dwId;
        play->m_dwStart = 0;
        play->m_dwFlyTime = m_dwFlyTime;
        play->m_dwLifetime = m_dwLifetime;
        PostMessageToKernel(play);
    } else {
        auto* play = new EffectMsg::Play();
        play->m_dwId = m_dwId;
        play->m_dwScene = m_dwScene;
        play->m_dwLifetime = m_dwLifetime;
        play->m_dwLoop = 0;
        play->m_dwStart = 0;
        PostMessageToKernel(play);
    }
    m_bPlaying = true;
}

void Effect::StopEffect()
{
    if (!m_bPlaying)
        return;
    auto* stop = new EffectMsg::Stop();
    stop->m_dwId = m_dwId;
    PostMessageToKernel(stop);
    m_bPlaying = false;
}

// Decides by distance alone and ignores the frustum and the corner rays. Without a camera the
// ordinary path keeps the doll inside and playing, while mode 2 reports it as outside.
bool Effect::IsInside(const Sketch::Frustum&, const Sketch::CornerRays&)
{
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    const float margin = GetCullMargin();
    if (DisplayMode() == kOnlyCategory3) {
        if (camera == nullptr || camera->IsBeyondCullDistance(margin, m_Position))
            return false;
        // Visibility and playback are separate in this mode: the doll counts as inside either way,
        // and this second distance only decides whether its effect plays.
        if (!camera->IsBeyondCullDistance(kShownPlayRing, m_Position))
            StartEffect();
        else
            StopEffect();
        return true;
    }
    if (camera != nullptr && camera->IsBeyondCullDistance(margin, m_Position)) {
        StopEffect();
        return false;
    }
    StartEffect();
    return true;
}

void Effect::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    DollStage::Effect::Unit::VisitSquare(map, m_Position, 1.0f, nodes);
}

void Effect::Collect(std::uint32_t, SFrameDescription& frame)
{
    if (m_bCulled)
        return;
    const std::int32_t mode = DisplayMode();
    // Mode 2 skips a category 5 effect and mode 3 skips a category 3 one; a mode other than 1, 2
    // or 3 shows every category.
    if (mode == kHideMarkers || (mode == kOnlyCategory3 && !m_bCategory3) || (mode == kAllButCategory3 && m_bCategory3))
        return;
    // This mesh instance gets no bodies; it is there to carry the label, while the marker itself
    // is a sprite.
    SMeshInstance& instance = frame.meshes.emplace_back();
    m_Tag.offset = {m_Position.x, m_Position.y + 1.0f, m_Position.z};
    instance.label.push_back(m_Tag);
    SSpriteInstance& marker = frame.sprites.emplace_back();
    marker.x = m_Position.x;
    marker.y = m_Position.y;
    marker.z = m_Position.z;
    marker.texture = m_pMarker;
    marker.width = marker.height = 1.0f;
    marker.color = 0xFFFFFFFFu;
    marker.angle = 0.0f;
    marker.facing = 2;
    marker.blend = 1;
    marker.lift = 0;
}

bool Effect::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    if (DisplayMode() == kHideMarkers)
        return false;
    // The sphere test measures along the ray's line both ways: a sphere wholly behind the ray's
    // origin is no hit.
    const Platform::Vector3 toCentre = m_Position - ray.origin;
    // A centre 3 units behind the origin is rejected, as 3 > 1. At 0.5 units behind, the origin
    // lies within the sphere of radius 1, so the test goes on.
    if (Platform::Vec3Dot(toCentre, ray.direction) < 0.0f && Platform::Vec3Length(toCentre) > 1.0f)
        return false;
    const float t = Math::RaySphere({ray.origin, ray.direction}, m_Position, 1.0f);
    // A negative t means a miss. Otherwise it scales the direction: origin (0, 0, 0), direction
    // (0, 0, 1) and t = 4 give the hit point (0, 0, 4).
    if (t < 0.0f)
        return false;
    hit.kind = kCreatureHit;
    hit.id = m_dwId;
    hit.point = ray.origin + ray.direction * t;
    return true;
}

} // namespace Framework::DollStage::Doll
