/*
 * Keeps the short-lived hit effects around one main body and writes them into the frame as waves,
 * numbers, decals and weapon trails. Rings, numbers and decals take their place from the main body
 * once, when made, and stay there while the doll moves on; Tick ages and removes them, and
 * FillInstance turns the rest into frame records. The weapon trails work differently: each update
 * turns the weapon's lines into world points and passes them to four units, which can read shared
 * values back through their owner.
 */
#include "module/dollstage/doll/human/effect/bodies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "module/dollstage/doll.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/system/math/math_util.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Doll::Human::Effect {

namespace {

// The widths of the digits 0 to 9 in damage-number pixels.
constexpr std::array<float, 10> kDigitWidths{14, 10, 15, 14, 14, 16, 14, 14, 13, 14};
// Damage numbers are laid out in pixels and drawn at this many units per pixel.
constexpr float kDamageUnit = 0.012f;
constexpr std::uint32_t kLargestDamage = 1000000000;

constexpr std::uint32_t kRingInterval = 500;  // ms
constexpr std::uint32_t kRingLifetime = 1000; // ms
constexpr float kRingSize = 1.5f;

constexpr std::uint8_t kMostBlood = 5;
constexpr float kLargestBloodDecal = 2.0f;

// The fraction of its life an element has lived.
float LivedFraction(std::uint32_t age, std::uint32_t lifetime)
{
    return lifetime != 0 ? static_cast<float>(age) / static_cast<float>(lifetime) : 1.0f;
}

} // namespace

// ---- Shared ----

Platform::Vector3 CEffectBody::OwnerPosition() const
{
    // Row 3 holds the translation, so points are row vectors and a matrix product applies its left
    // factor first.
    Platform::Matrix world;
    m_Owner.GetWorldMatrix(world);
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

// ---- Wave ----

bool CWave::Tick(std::uint32_t elapsed)
{
    for (Ring& ring : m_Rings)
        ring.age += elapsed;
    std::erase_if(m_Rings, [](const Ring& ring) { return ring.age > ring.lifetime; });
    if (m_bActive != 0) {
        m_dwAccumulated += elapsed;
        if (m_dwAccumulated >= kRingInterval) {
            // The ring is added after the ageing above, so it starts at age 0. At most one comes
            // from each tick: a first step of 700 ms makes one ring and the 200 ms left over are
            // dropped.
            m_Rings.push_back({kRingLifetime, kRingSize, 0, OwnerPosition()});
            m_dwAccumulated = 0;
        }
    }
    return true;
}

void CWave::FillInstance(SFrameDescription& frame, SMeshInstance&)
{
    for (const Ring& ring : m_Rings) {
        // At age 500 of 1000 the fraction is 0.5: the size is 1.5 * 1.5 * 0.5 = 1.125, and the
        // last value, which falls from 1 to 0, is 0.5.
        const float f = LivedFraction(ring.age, ring.lifetime);
        frame.mapGeometry.waves.push_back({ring.position.x, ring.position.y, ring.position.z, (f + 1.0f) * ring.size * 0.5f, 1.0f - f});
    }
}

// ---- Damage ----

std::int32_t CDamage::Style(std::uint32_t kind, std::uint32_t flag)
{
    // Styles are a numbering of their own: kinds 7 and 8 fall to the default style 3, while styles
    // 7 and 8 both come from kind 4.
    switch (kind) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return flag != 0 ? 3 : 9;
    case 4: return flag != 0 ? 7 : 8;
    case 5: return 4;
    case 6: return 6;
    default: return 3;
    }
}

void CDamage::AddDamage(const Framework::DollStage::Message::Effect::Damage& message)
{
    if (message.m_dwValue > kLargestDamage)
        return;
    Record record;
    record.amount = message.m_dwValue;
    switch (message.m_dwKind) {
    case 0: record.width = 44.0f; record.height = 23.0f; break;
    case 1: record.width = 56.0f; record.height = 23.0f; break;
    case 5: record.width = 66.0f; record.height = 23.0f; break;
    default: {
        // The loop runs at least once, so an amount of 0 still shows one digit. An amount of 120
        // gives the digits 0, 2, 1 and a width of 14 + 15 + 10 = 39.
        std::uint32_t rest = message.m_dwValue;
        do {
            const std::uint32_t digit = rest % 10;
            record.digits.push_back(static_cast<std::int32_t>(digit));
            record.digitWidths.push_back(kDigitWidths[digit]);
            record.width += kDigitWidths[digit];
            rest /= 10;
        } while (rest != 0);
        record.height = 19.0f;
    }
    }
    record.style = Style(message.m_dwKind, message.m_byStyle);
    Owner().GetPosition(record.position.x, record.position.z);
    record.position.y = Owner().GetHeight() + 2.0f * Owner().GetHalfHeight();
    record.total = record.remaining = message.m_dwKind == 7 || message.m_dwKind == 8 ? m_Look.longDuration : m_Look.duration;
    m_Records.push_back(std::move(record));
}

bool CDamage::Tick(std::uint32_t elapsed)
{
    for (std::size_t i = 0; i < m_Records.size();) {
        Record& record = m_Records[i];
        // Removal is tested before the subtraction, so the unsigned time can't wrap. The index
        // stays put after it because the next record moves into its place.
        if (record.remaining <= elapsed) {
            m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Of two numbers with 100 ms left, a 16 ms tick leaves the older 68 and the newer 84. The
        // second subtraction is skipped if it would use up the time left.
        record.remaining -= elapsed;
        // An older number fades twice as fast while a newer one is shown.
        if (m_Records.size() > 1 && i + 1 < m_Records.size() && record.remaining > elapsed)
            record.remaining -= elapsed;
        ++i;
    }
    return true;
}

void CDamage::FillInstance(SFrameDescription& frame, SMeshInstance&)
{
    if (m_Records.empty())
        return;
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    for (const Record& record : m_Records) {
        // LivedFraction is given the time left here, hence the 1 minus. With 750 of 1000 ms left
        // the key is 249 (0.25 * 999, cut down) and the elapsed time is 250.
        const float lived = 1.0f - LivedFraction(record.remaining, record.total);
        const auto key = static_cast<std::int32_t>(std::clamp(lived, 0.0f, 1.0f) * 999.0f);
        const auto elapsed = static_cast<std::int32_t>(record.total - record.remaining);
        const float alpha = m_Look.alpha.Get(key, elapsed);
        const float scale = m_Look.scale.Get(key, elapsed);
        const float rise = m_Look.height.Get(key, elapsed);
        const float move = m_Look.move.Get(key, elapsed);
        auto number = std::make_unique<SDamageNumberInstance>();
        number->kind = record.style;
        number->color = Math::PackColor(1.0f, 1.0f, 1.0f, alpha);
        Platform::Vector3 position = record.position + Platform::Vector3{0.0f, rise, 0.0f};
        if (camera != nullptr)
            position += Platform::Vec3Normalize(position - camera->GetEye()) * move;
        number->x = position.x;
        number->y = position.y;
        number->z = position.z;
        number->digits = record.digits;
        number->digitWidths.reserve(record.digitWidths.size());
        for (const float width : record.digitWidths)
            number->digitWidths.push_back(width * scale * kDamageUnit);
        const float s = record.style == 7 || record.style == 8 ? scale * m_Look.secondScale : scale;
        number->width = record.width * kDamageUnit * s;
        number->height = record.height * kDamageUnit * s;
        frame.damageNumbers.push_back(number.release());
    }
}

// ---- Blood ----

void CBlood::Update(const EffectTick& tick)
{
    if (tick.mode == 0 || tick.byteA == 0)
        return;
    const std::uint8_t level = std::min(tick.byteA, kMostBlood);
    const float halfHeight = tick.valueA;
    if (const Framework::System::ITime* clock = Framework::System::ITime::ms_pInstance)
        m_dwLastTime = clock->GetGameTime();
    const Platform::Vector3 centre = OwnerPosition();
    Platform::Vector2 facing;
    Owner().GetDirection(facing.x, facing.y);
    const Platform::Vector3 reach = Platform::Vector3{facing.x, 0.0f, facing.y} * halfHeight;
    const Platform::Vector3 front = centre + reach;
    const Platform::Vector3 back = centre - reach;
    Decal decal;
    // Each axis is drawn by itself, so the decal lies in the rectangle between front and back, not
    // just on the facing line; y is the same at both ends.
    decal.position = {Math::RandomRange(front.x, back.x), Math::RandomRange(front.y, back.y), Math::RandomRange(front.z, back.z)};
    decal.lifetime = static_cast<std::uint32_t>(Math::RandomRange(9.0f, 15.0f) * 1000.0f);
    // A value A of 1 draws from 0.6 to 2; at 1.5 the range is 0.85 to 3, and draws above 2 are cut
    // to 2.
    decal.size = std::min(Math::RandomRange((halfHeight + 0.2f) * 0.5f, halfHeight * 2.0f), kLargestBloodDecal);
    // A draw of 0 would turn by an endless angle; it lies unturned instead.
    const auto n = static_cast<std::uint8_t>(static_cast<int>(Math::RandomRange(0.0f, 72.0f)));
    decal.rotation = n != 0 ? 1.5707964f / (static_cast<float>(n) * 18.0f) : 0.0f;
    decal.level = level;
    m_Decals.push_back(decal);
}

bool CBlood::Tick(std::uint32_t elapsed)
{
    // Decals age whether or not the pack is ready, so one may run out before it is ever drawn.
    for (Decal& decal : m_Decals)
        decal.age += elapsed;
    std::erase_if(m_Decals, [](const Decal& decal) { return decal.age > decal.lifetime; });
    return true;
}

void CBlood::FillInstance(SFrameDescription& frame, SMeshInstance&)
{
    if (!m_Pack.IsReady())
        return;
    for (const Decal& decal : m_Decals) {
        const float t = LivedFraction(decal.age, decal.lifetime);
        SDecalInstance& record = frame.decals.emplace_back();
        record.x = decal.position.x;
        record.z = decal.position.z;
        record.radius = decal.size + 0.4f * t;
        record.texture = m_Pack.Texture(decal.level);
        record.angle = decal.rotation;
        // The sine makes the fade quick at first: halfway through its life a decal has an alpha of
        // about 0.29, while its radius has grown by 0.2.
        record.color = Math::PackColor(1.0f, 1.0f, 1.0f, 1.0f - std::sin(std::numbers::pi_v<float> * 0.5f * t));
        record.blend = 1;
    }
}

// ---- Blood trace ----

CBloodTrace::CBloodTrace(IMainBody& owner) : CEffectBody(owner)
{
    // The indexes matter: Update clears the blood trail as unit 1, and AddLine feeds each unit by
    // its index, some of them on a condition.
    m_Units[0] = std::make_unique<Trace::CTraceUnit>(*this);
    m_Units[1] = std::make_unique<Trace::CBloodTraceUnit>(*this);
    m_Units[2] = std::make_unique<Trace::CMeshUnit>(*this);
    m_Units[3] = std::make_unique<Trace::CSlashUnit>(*this);
    m_LineMatrix = {Platform::MatrixIdentity(), Platform::MatrixIdentity()};
}

CBloodTrace::~CBloodTrace() = default;

Platform::Vector2 CBloodTrace::GetFacing() const
{
    Platform::Vector2 facing;
    Owner().GetDirection(facing.x, facing.y);
    return facing;
}

bool CBloodTrace::Tick(std::uint32_t elapsed)
{
    for (const auto& unit : m_Units)
        unit->Tick(elapsed);
    return true;
}

void CBloodTrace::FillInstance(SFrameDescription& frame, SMeshInstance& instance)
{
    for (const auto& unit : m_Units)
        unit->Collect(frame, instance);
}

void CBloodTrace::ClearTrail()
{
    // The blood level and value A outlive this call; they are held for a whole swing, and only an
    // update in mode 2 takes new ones.
    m_bSlashPending = {};
    m_bLineOn = {};
    for (const auto& unit : m_Units)
        unit->Clear();
}

void CBloodTrace::Update(const EffectTick& tick)
{
    m_byTrail = tick.byteB;
    m_byTrailLevel = 2;
    m_fValueB = tick.valueB;
    if (tick.mode == 2) {
        // A new swing.
        m_byBloodLevel = std::min(tick.byteA, kMostBlood);
        m_fValueA = tick.valueA;
        m_bSlashPending = {1, 1};
        m_bLineOn = {1, 1};
    } else if (tick.mode == 0) {
        // With the trail off only the blood unit is cleared and no lines are sampled; the other
        // units are not told and are still ticked.
        m_Units[1]->Clear();
        return;
    }
    TraceDesc trace;
    std::vector<Linked::LinkedMeshEntry> entries;
    Owner().CollectTrace(trace, entries);
    if (trace.kind.empty())
        return;
    const auto lines = static_cast<unsigned>(trace.lines.size());
    SetLineMatrix(1, trace.bones.empty() ? 0 : trace.bones[0]);
    if (lines < 2)
        Util::FormatDebug("%u LineCount", lines);
    else if (!entries.empty())
        AddLine1(trace.lines[0], trace.lines[1], entries[0]);
    if (trace.kind == "double") {
        // Lines come in pairs, weapon then blood, with one mesh entry to each pair, so the second
        // pair needs four lines and two entries.
        if (entries.size() >= 2 && lines >= 4) {
            SetLineMatrix(2, trace.bones.size() > 1 ? trace.bones[1] : 0);
            AddLine2(trace.lines[2], trace.lines[3], entries[1]);
        } else {
            Util::FormatDebug("%u MeshParts Count, %u LineCount", static_cast<unsigned>(entries.size()), lines);
        }
    }
}

void CBloodTrace::SetLineMatrix(int line, std::uint32_t bone)
{
    Platform::Matrix boneMatrix = Platform::MatrixIdentity();
    if (!Owner().GetBoneMatrix(bone, boneMatrix))
        boneMatrix = Platform::MatrixIdentity();
    Platform::Matrix world;
    Owner().GetWorldMatrix(world);
    m_LineMatrix[LineIndex(line)] = boneMatrix * world;
}

void CBloodTrace::AddLine1(const std::vector<Math::Vector3>& weapon, const std::vector<Math::Vector3>& blood, const Linked::LinkedMeshEntry& entry)
{
    AddLine(1, weapon, blood, entry);
}

void CBloodTrace::AddLine2(const std::vector<Math::Vector3>& weapon, const std::vector<Math::Vector3>& blood, const Linked::LinkedMeshEntry& entry)
{
    AddLine(2, weapon, blood, entry);
}

void CBloodTrace::AddLine(int line, const std::vector<Math::Vector3>& weapon, const std::vector<Math::Vector3>& blood,
                          const Linked::LinkedMeshEntry& entry)
{
    // A line of fewer than two points traces nothing.
    if (weapon.size() < 2)
        return;
    const Platform::Matrix& matrix = m_LineMatrix[LineIndex(line)];
    const Platform::Vector3 a = Platform::Vec3TransformCoord(weapon[0], matrix);
    const Platform::Vector3 b = Platform::Vec3TransformCoord(weapon[1], matrix);
    const auto sample = [&](ITraceUnit& unit, const Platform::Vector3& p, const Platform::Vector3& q) {
        if (line == 2)
            unit.AddLine2(p, q, entry);
        else
            unit.AddLine1(p, q, entry);
    };
    sample(*m_Units[0], a, b);
    // Update sets the level to 2, which just passes this test; a lower value there would end the
    // mesh trail.
    if (m_byTrailLevel >= 2)
        sample(*m_Units[2], a, b);
    // The flag lets each line give the slash unit one sample per swing; a weapon line that is too
    // short returns earlier and leaves it pending.
    if (m_bSlashPending[LineIndex(line)] != 0) {
        sample(*m_Units[3], a, b);
        m_bSlashPending[LineIndex(line)] = 0;
    }
    if (m_byBloodLevel != 0 && blood.size() >= 2)
        sample(*m_Units[1], Platform::Vec3TransformCoord(blood[0], matrix), Platform::Vec3TransformCoord(blood[1], matrix));
    // Stored last, so a unit that calls GetLastPosition while it is being sampled gets the point
    // of the sample before.
    m_LastA[LineIndex(line)] = a;
}

} // namespace Framework::DollStage::Doll::Human::Effect
