/*
 * Ties the parts of one human doll together, with the body as the hub through which they reach
 * each other. On a time message Tick advances the director, which calls back into
 * OnAnimationAdvanced; that moves the transform, refreshes the bounds and, in view, poses the gate
 * body, and only then does Tick report the new state to the proxy. Drawing is a separate path:
 * Collect appends a record, FillInstance fills it from the transform, gate and effect bodies, and
 * Fade sets its alpha from the frame clock. The two paths share the view flag, the bounds and the
 * effect bodies, which messages create on demand.
 */
#include "module/dollstage/doll/human/body.h"

#include <algorithm>
#include <utility>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human/director.h"
#include "module/dollstage/doll/human/proxy.h"
#include "module/dollstage/doll/human/transform.h"
#include "module/dollstage/doll/linked/gatebody.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"

namespace Framework::DollStage::Doll::Human {

namespace {

// A message the body takes for its doll and does nothing with.
constexpr std::uint32_t kIgnoredEffect = 0x20010035;

// The radius of the doll around the centre of its box in the cull-ring test.
constexpr float kCullRadius = 10.0f;

// The fade: a fresh doll rises from kFreshAlpha, one coming into view beyond the cull ring from
// kFarAlpha, by kRisePerSecond to opaque; a dead one or one beyond the ring sinks by
// kSinkPerSecond to kDeadAlpha.
constexpr std::uint16_t kFreshAlpha = 70;
constexpr std::uint16_t kFarAlpha = 50;
constexpr std::uint16_t kOpaque = 255;
constexpr std::uint16_t kDeadAlpha = 65;
constexpr float kRisePerSecond = 110.0f;
constexpr float kSinkPerSecond = 80.0f;

constexpr std::uint32_t kBoxColor = 0xC0B0F0F0;

// Phases shorter than this loop fraction hold the last pose throughout.
constexpr float kLeastLoop = 0.000001f;

// A mesh record with every field zero and every list empty. Each frame's record starts as a copy
// of it: value-initialising one in place zero-fills it with a slow string store.
const SMeshInstance kBlankMeshInstance{};

// Without a clock this is 0 on every call, so the difference between two calls is 0 as well.
std::uint32_t FrameTime()
{
    const Framework::System::ITime* clock = Framework::System::ITime::ms_pInstance;
    return clock != nullptr ? clock->GetGameTime() : 0;
}

// Whole alpha steps of the rate over the seconds, at most a full range.
std::uint16_t AlphaSteps(float seconds, float perSecond)
{
    const float steps = seconds * perSecond;
    // Written as a negated comparison so that a NaN gives 0 steps too, like zero and negative
    // times.
    if (!(steps > 0.0f))
        return 0;
    // The limit is tested before the cast because converting a float beyond the 16-bit range is
    // undefined. Fractions are cut off: 0.016 s at 110 per second is 1.76, which gives 1 step.
    return steps >= static_cast<float>(kOpaque) ? kOpaque : static_cast<std::uint16_t>(steps);
}

} // namespace

// All four parts must be non-null, since they are used here at once. The director reports to the
// body itself, the transform and proxy to the nested observer.
CHumanBody::CHumanBody(std::uint32_t dollId, std::uint32_t shadow, const DollCategory& category, std::uint32_t now, Parts parts)
    : m_dwDollId(dollId), m_dwShadow(shadow), m_pDirector(std::move(parts.director)), m_pTransform(std::move(parts.transform)),
      m_pProxy(std::move(parts.proxy)), m_wAlpha(kFreshAlpha), m_dwLastTickTime(now), m_pGate(std::move(parts.gate))
{
    // The axes stay those of the world: UpdateBounds rewrites only the centre and half extents, so
    // the box does not turn with the doll.
    m_OrientedBox.axes[0] = {1.0f, 0.0f, 0.0f};
    m_OrientedBox.axes[1] = {0.0f, 1.0f, 0.0f};
    m_OrientedBox.axes[2] = {0.0f, 0.0f, 1.0f};
    m_OrientedBox.color = kBoxColor;
    m_pDirector->SetObserver(this);
    m_pTransform->SetObserver(&m_Observer);
    m_pProxy->SetOwner(&m_Observer);
    m_pGate->SetParent(this);
    // Needs the transform and gate in place; it gives the cull test and the first report a valid
    // box and body height before any animation has advanced.
    UpdateBounds();
    using Framework::Article::Action::IFlyweight;
    if (IFlyweight::IContainer* table = IFlyweight::IContainer::ms_pInstance)
        m_pActionCategory = table->Find({static_cast<std::int32_t>(category.kind), category.type});
}

CHumanBody::~CHumanBody()
{
    // The resets fix the order of destruction here, whatever order the members are declared in.
    m_pDamage.reset();
    m_pGate.reset();
    m_pProxy.reset();
    m_pTransform.reset();
    m_pDirector.reset();
    m_pWave.reset();
    m_pBloodTrace.reset();
    m_pBlood.reset();
}

bool CHumanBody::Execute(const TDoll::ICommand& command)
{
    switch (command.GetType()) {
    case TDoll::kOnMouse:
        m_byMouseState = static_cast<const TDoll::COnMouseCmd&>(command).state;
        return true;
    case TDoll::kDeathEffect:
        m_bDead = 1;
        return true;
    case TDoll::kEffect: {
        // The doll's own effect instance, under the doll's id.
        const auto& effect = static_cast<const TDoll::CEffectCmd&>(command);
        // Registering comes before playing, both under the doll's id. If either interface is null
        // its half is skipped, and the command still counts as taken.
        if (IEffect::IFactory* effects = IEffect::IFactory::ms_pInstance)
            effects->Register(m_dwDollId, m_dwDollId, effect.a);
        if (IEffect::IReference* running = IEffect::IReference::ms_pInstance)
            running->Play(m_dwDollId, effect.b, 0, 0, effect.c);
        return true;
    }
    case TDoll::kCreateLinkedEffect: {
        const auto& linked = static_cast<const TDoll::CCreateLinkedEffectCmd&>(command);
        auto* effect = new Framework::DollStage::Message::Effect::ModelEffect(m_dwDollId);
        effect->m_dwValue[0] = linked.a;
        effect->m_dwValue[1] = linked.b;
        effect->m_dwValue[2] = linked.c;
        effect->m_strExtra = linked.name;
        PostMessageToKernel(effect);
        return true;
    }
    default:
        // The parts are asked in turn and the first to accept ends the search, so a command
        // reaches the gate only when the director and transform both refuse it.
        return m_pDirector->Execute(command) || m_pTransform->Execute(command) || m_pGate->Execute(command);
    }
}

bool CHumanBody::Intersect(const Linked::IntersectQuery& ray, Linked::PickResult& hit)
{
    Platform::Matrix world;
    GetWorldMatrix(world);
    Platform::Matrix inverse;
    // A world matrix without an inverse, such as one with scale 0, counts as a miss.
    if (!Platform::MatrixInverse(world, inverse))
        return false;
    // The gate tests in the doll's own space, so the ray goes in through the inverse and the hit
    // point comes back through the world matrix. For an unturned doll at x 10 with scale 2, world
    // x 14 is local x 2, and a hit at local 2 returns as 14.
    if (!m_pGate->Intersect(Linked::TransformQuery(ray, inverse), hit))
        return false;
    hit.point = Platform::Vec3TransformCoord(hit.point, world);
    return true;
}

void CHumanBody::FillInstance(SFrameDescription& frame, SMeshInstance& instance)
{
    // Leaving here also leaves m_dwLastTickTime alone, so the fade clock moves only on frames in
    // which the doll is in view.
    if (!IsInView())
        return;
    instance.isStatic = 0;
    instance.kind = m_dwShadow;
    instance.late = 0;
    instance.fadeAlpha = kOpaque;
    m_pTransform->FillInstance(instance);
    m_pGate->FillInstance(frame, instance);
    for (IEffectBody* effect : EffectBodies()) {
        if (effect != nullptr)
            effect->FillInstance(frame, instance);
    }
    frame.boxes.push_back(m_OrientedBox);
    const std::uint32_t now = FrameTime();
    // The unsigned difference stays right when the millisecond counter wraps once. Fade comes
    // after the parts have filled the record because it overrides the kind and late values set
    // above.
    Fade(static_cast<float>(now - m_dwLastTickTime) * 0.001f, instance);
    m_dwLastTickTime = now;
    // The narrowing loses nothing, as Fade keeps the alpha at 255 or less.
    instance.fadeAlpha = static_cast<std::uint8_t>(m_wAlpha);
}

void CHumanBody::Fade(float seconds, SMeshInstance& instance)
{
    if (IsBeyondCullRing() || IsDead()) {
        instance.kind = 0;
        instance.late = 1;
        // Marks the doll as fading so that, once back inside the ring, it rises from its sunken
        // alpha instead of jumping to opaque.
        m_bFading = 1;
        const std::uint16_t step = AlphaSteps(seconds, kSinkPerSecond);
        // Compares before subtracting, since the alpha is unsigned and would wrap. From 200 a step
        // of 4 gives 196; from 70 a step of 10 would pass the floor and gives 65. An alpha already
        // below the floor, such as 50, is lifted to 65.
        m_wAlpha = m_wAlpha <= kDeadAlpha || step + kDeadAlpha > m_wAlpha ? kDeadAlpha : static_cast<std::uint16_t>(m_wAlpha - step);
    } else if (IsFading()) {
        // The frame that reaches 255 is still marked late; the fade ends on the next one.
        if (m_wAlpha >= kOpaque) {
            m_bFading = 0;
            instance.late = 0;
        } else {
            // At least one step a frame, or short frames would stall the rise: 0.005 s gives 0.55,
            // which is cut to 0.
            const std::uint16_t step = std::max<std::uint16_t>(AlphaSteps(seconds, kRisePerSecond), 1);
            m_wAlpha = std::min<std::uint16_t>(static_cast<std::uint16_t>(m_wAlpha + step), kOpaque);
            instance.late = 1;
        }
    } else {
        instance.late = 0;
        m_wAlpha = kOpaque;
    }
}

void CHumanBody::CollectTrace(TraceDesc& trace, std::vector<Linked::LinkedMeshEntry>& entries) { m_pGate->CollectTrace(trace, entries); }

bool CHumanBody::GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) { return m_pGate->GetBoneMatrix(bone, out); }

bool CHumanBody::GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out) { return m_pGate->GetBoneMatrixDirect(bone, out); }

// Must run again whenever the doll moves, because the cull test, the drawn box and the body height
// all read its results.
void CHumanBody::UpdateBounds()
{
    Math::Box local;
    m_pGate->GetBounds(local);
    Platform::Matrix world;
    GetWorldMatrix(world);
    m_Box = Math::TransformedBounds(local, world);
    m_OrientedBox.center = (m_Box.low + m_Box.high) * 0.5f;
    m_OrientedBox.halfExtents = (m_Box.high - m_Box.low) * 0.5f;
    // The height of the box top above the doll's standing height, not the box's full extent: a top
    // at 12 over a height of 10 gives 2.
    m_fBodyHeight = m_Box.high.y - m_pTransform->GetHeight();
}

void CHumanBody::GetWorldMatrix(Platform::Matrix& out) const { m_pTransform->GetWorldMatrix(out); }

void CHumanBody::GetDirection(float& x, float& z) const { m_pTransform->GetDirection(x, z); }

void CHumanBody::GetPosition(float& x, float& z) const { m_pTransform->GetPosition(x, z); }

float CHumanBody::GetHeight() const { return m_pTransform->GetHeight(); }

bool CHumanBody::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() == CTimeMsg::kType) {
        Tick(static_cast<const CTimeMsg*>(message)->m_dwElapsed);
        // Not taken, so that the other dolls get the tick as well.
        return false;
    }
    // The delivery test guards the cast. From here on the message is known to be for this doll.
    if (!message->IsDelivery() || static_cast<const Framework::System::Message::IDelivery*>(message)->GetTarget() != m_dwDollId)
        return false;
    switch (message->GetType()) {
    case kIgnoredEffect:
        return true;
    case CBloodTraceEffectMsg::kType:
        TakeTrail(*static_cast<const CBloodTraceEffectMsg*>(message));
        return true;
    case CBloodEffectMsg::kType: {
        const auto* blood = static_cast<const CBloodEffectMsg*>(message);
        // Made now so that it exists when the next Tick hands over the settings stored below. A
        // second blood message before that tick replaces the first.
        EffectBody(m_pBlood, EffectBodyKind::Blood);
        m_byBloodA = blood->m_bySeverity;
        m_byBloodB = blood->m_byBloodKind;
        m_bBloodPending = 1;
        return true;
    }
    case CClearTraceMsg::kType:
        if (m_pBloodTrace != nullptr)
            m_pBloodTrace->ClearTrail();
        return true;
    case Framework::DollStage::Message::Effect::Damage::kType:
        if (IEffectBody* damage = EffectBody(m_pDamage, EffectBodyKind::Damage))
            damage->AddDamage(*static_cast<const Framework::DollStage::Message::Effect::Damage*>(message));
        return true;
    case Framework::DollStage::Message::Effect::Water::kType: {
        const bool inWater = static_cast<const Framework::DollStage::Message::Effect::Water*>(message)->m_byInWater != 0;
        // Leaving the water uses only a body that already exists; none is made just to be switched
        // off.
        IEffectBody* wave = inWater ? EffectBody(m_pWave, EffectBodyKind::Wave) : m_pWave.get();
        if (wave != nullptr)
            wave->SetActive(inWater);
        return true;
    }
    default:
        return false;
    }
}

// Only stores the settings; the trail body receives them in the next Tick in which the doll is in
// view.
void CHumanBody::TakeTrail(const CBloodTraceEffectMsg& message)
{
    m_Trail.enabled = message.m_byOn;
    if (m_Trail.enabled != 0)
        EffectBody(m_pBloodTrace, EffectBodyKind::BloodTrace);
    m_Trail.phase = 1;
    if (m_Trail.enabled == 0) {
        m_Trail.valueA = 0.5f;
        m_Trail.valueB = 1.0f;
        m_Trail.mode = 0;
        m_Trail.byteA = m_Trail.byteB = 0;
        return;
    }
    m_Trail.valueA = message.m_fLength;
    // A blood kind of 255 means the message carries a skill trail. Phase 2 marks one that follows
    // another: skill 3 after an off message gives phase 1, and skill 5 after that gives phase 2.
    // Any other kind stains the trail and keeps its skill and scale.
    if (message.m_byBloodKind == 255) {
        if (m_Trail.byteB != 0)
            m_Trail.phase = 2;
        m_Trail.byteB = message.m_bySkill;
        m_Trail.valueB = message.m_fScale;
        m_Trail.mode = 1;
    } else {
        m_Trail.byteA = message.m_byBloodKind;
        m_Trail.mode = 2;
    }
}

void CHumanBody::Tick(std::uint32_t elapsed)
{
    // Comes first because its callbacks move the transform and refresh the body height; the state
    // read below is therefore that of this tick.
    m_pDirector->Advance(static_cast<float>(elapsed) * 0.001f);
    DollState state;
    m_pTransform->GetPosition(state.position.x, state.position.y);
    m_pTransform->GetDirection(state.direction.x, state.direction.y);
    m_pTransform->GetVelocity(state.velocity.x, state.velocity.y);
    state.heightOffset = m_pTransform->GetHeightOffset();
    state.height = m_pTransform->GetHeight();
    state.scale = m_pTransform->GetScale();
    m_pProxy->Report(state, m_fBodyHeight);
    if (IsInView()) {
        if (m_pBloodTrace != nullptr) {
            m_pBloodTrace->Update({elapsed, m_Trail.enabled != 0 ? m_Trail.mode : 0, m_Trail.byteA, m_Trail.byteB, 0, m_Trail.phase,
                                   m_Trail.valueA, m_Trail.valueB});
        }
        // Mode 2 is handed over for one tick only, then the trail goes on in mode 1.
        if (m_Trail.mode == 2)
            m_Trail.mode = 1;
        // The blood kind travels as byteA and the severity as extra.
        if (m_pBlood != nullptr)
            m_pBlood->Update({elapsed, m_bBloodPending, m_byBloodB, 0, m_byBloodA, 0, GetHalfHeight(), 0.0f});
    } else {
        // Out of view the mode is lost, so after coming back the trail waits for another trace
        // message.
        m_Trail.mode = 0;
    }
    // Cleared in either case, so a hit taken out of view does not bleed later.
    m_bBloodPending = 0;
    // Runs out of view too, so effects keep ageing while hidden, and after the updates, so they
    // age with this tick's settings.
    for (IEffectBody* effect : EffectBodies()) {
        if (effect != nullptr)
            effect->Tick(elapsed);
    }
}

void CHumanBody::Collect(SFrameDescription& frame)
{
    // The reference points into the vector, so nothing called while filling may add to
    // frame.meshes. A doll out of view still gets a record, blank but for the mouse state.
    SMeshInstance& instance = frame.meshes.emplace_back(kBlankMeshInstance);
    instance.specular = m_byMouseState;
    FillInstance(frame, instance);
}

void CHumanBody::SetVisible(bool visible)
{
    // Tested before the flag changes below, as only the step from hidden to visible restarts the
    // fade.
    if (visible && !IsInView() && IsBeyondCullRing()) {
        m_bFading = 1;
        m_wAlpha = kFarAlpha;
    }
    m_bInView = visible ? 1 : 0;
    m_pGate->SetActive(visible);
}

bool CHumanBody::IsBeyondCullRing() const
{
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    return camera != nullptr && camera->IsBeyondCullDistance(kCullRadius, m_OrientedBox.center);
}

void CHumanBody::FindLine(BodyLines& line, const std::string& body, const std::string& part) { m_pGate->FindLine(line, body, part); }

void CHumanBody::OnAnimationStarted(const TDoll::AnimationKey& key, float phase)
{
    m_Key = key;
    m_pTransform->SetAnimation(key);
    m_pGate->PlayAnimation(key, phase);
    // Kept for OnAnimationAdvanced, so the action table is searched once per animation rather than
    // on each advance.
    m_fHoldFraction = HoldFractionOf(key);
}

void CHumanBody::OnMoveAnimationStarted(const TDoll::AnimationKey& key, float first, float second)
{
    m_Key = key;
    m_pTransform->SetMoveAnimation(key, first);
    // The gate takes both values, the transform only the first.
    m_pGate->PlayAnimationScaled(key, first, second);
    m_fHoldFraction = HoldFractionOf(key);
}

// The last part of a loop, the hold fraction, keeps the final pose, and the rest is stretched over
// the full phase range. With a hold of 0.2, phase 0.4 becomes 0.4 / 0.8 = 0.5, and 0.9 becomes
// 1.125, clamped to 1.
void CHumanBody::OnAnimationAdvanced(float from, float to, float seconds)
{
    const float moving = 1.0f - m_fHoldFraction;
    if (moving < kLeastLoop) {
        from = to = 1.0f;
    } else {
        from = std::clamp(from / moving, 0.0f, 1.0f);
        to = std::clamp(to / moving, 0.0f, 1.0f);
    }
    seconds = std::max(seconds, 0.0f);
    m_pTransform->Advance(from, to, seconds);
    // Movement and bounds go on out of view, which the cull test and the proxy rely on; only the
    // posing is left out.
    UpdateBounds();
    if (IsInView())
        m_pGate->UpdateAnimation(from, to, seconds);
}

void CHumanBody::OnAnimationEnded() { m_pProxy->NotifyEvent(m_pDirector->GetSerial(), CNotifyDollEventMsg::kAnimationEnd); }

void CHumanBody::Observer::OnMovementEvent(std::uint32_t kind)
{
    // Movement kinds are one below the proxy's event kinds, where 0 is the animation's end: 0
    // becomes 1, reached, and 1 becomes 2, blocked.
    if (kind <= 2)
        m_Body.m_pProxy->NotifyEvent(m_Body.m_pDirector->GetSerial(), kind + 1);
}

// Gives 0, no hold, when the category, the entry or a positive value is missing.
float CHumanBody::HoldFractionOf(const TDoll::AnimationKey& key) const
{
    if (m_pActionCategory == nullptr)
        return 0.0f;
    const Framework::Article::Action::IFlyweight::Action* entry = Linked::FindMotionEntry(*m_pActionCategory, key);
    return entry != nullptr && entry->fValue4 > 0.0f ? entry->fValue4 : 0.0f;
}

// Takes the owning pointer by reference so that the new body is stored in the member. After a
// failed creation it stays null, and the next call tries again.
IEffectBody* CHumanBody::EffectBody(std::unique_ptr<IEffectBody>& body, EffectBodyKind kind)
{
    if (body == nullptr)
        body = CreateEffectBody(kind, *this);
    return body.get();
}

// Slots of bodies not yet made are null, so callers must test each one. The order here is the
// order of drawing and ticking.
std::array<IEffectBody*, 4> CHumanBody::EffectBodies() const
{
    return {m_pDamage.get(), m_pWave.get(), m_pBloodTrace.get(), m_pBlood.get()};
}

std::unique_ptr<IMainBody> CreateHumanBody(const CCreateHumanDollMsg& message)
{
    const Platform::Vector2 position{message.m_fPosition[0], message.m_fPosition[1]};
    const Platform::Vector2 direction{message.m_fDirection[0], message.m_fDirection[1]};
    auto proxy = std::make_unique<Proxy::CHumanProxy>();
    DollState known;
    known.position = position;
    known.direction = direction;
    known.heightOffset = known.height = message.m_fValue;
    known.scale = message.m_fFactor;
    // The proxy starts out knowing what the message said, so that only a difference from it is
    // reported. The height set here leaves out the ground, which the transform's own height
    // includes.
    proxy->Prime(known);

    Linked::IAnimDesc::IFactory* descriptions = Linked::IAnimDesc::IFactory::ms_pInstance;
    auto transform = std::make_unique<Transfrom::CAnimTransform>(descriptions != nullptr ? descriptions->Get(message.m_Category) : nullptr);
    transform->Place(position, direction, message.m_fValue, message.m_fFactor);
    // Keeps a plain pointer to the transform, so it is made before the transform is moved into the
    // parts. The move hands over ownership only; the object stays at its address.
    auto director = std::make_unique<Anim::CHumanDirector>(transform.get());

    CHumanBody::Parts parts{std::move(director), std::move(transform), std::move(proxy), std::make_unique<Linked::CGateBody>()};
    return std::make_unique<CHumanBody>(message.GetDollId(), message.m_dwBodyCode, message.m_Category, FrameTime(), std::move(parts));
}

} // namespace Framework::DollStage::Doll::Human
