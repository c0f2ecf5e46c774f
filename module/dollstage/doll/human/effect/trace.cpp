/*
 * Turns samples of a swinging weapon's two lines into short-lived elements and writes them into
 * the frame as quads, sprites, mesh copies or ribbons. In each unit AddLine1 and AddLine2 feed
 * samples in, Tick ages and drops elements, and Collect writes those still alive. Collect waits
 * for the textures or mesh to load but Tick does not, so elements can expire undrawn. Apart from
 * the slash, the units measure a new sample against the last one kept for that line and ignore it
 * while the point has hardly moved.
 */
#include "module/dollstage/doll/human/effect/trace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/math/math_util.h"
#include "module/system/time/time.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Doll::Human::Effect::Trace {

namespace {

using TraceMesh = Framework::ResManager::Resource::Units::Mesh;
using TracePack = Framework::ResManager::Resource::Units::TexturePack;

// Doubles as the mark for "no earlier sample": resetting a last pair to {} makes the next sample
// start a new run.
constexpr Platform::Vector3 kTraceOrigin{};

// Trace units age their elements by the tick; an element lives while its age is at most its
// lifetime.
template <typename T>
void AgeTraceElements(std::vector<T>& elements, std::uint32_t elapsed)
{
    // Age goes up before the test, so an element with a lifetime of 250 is still there at age 250
    // and gone at 251.
    for (T& element : elements)
        element.age += elapsed;
    std::erase_if(elements, [](const T& element) { return element.lifetime < element.age; });
}

// 0.8 at age 0, falling along a quarter sine, never below the floor.
float TraceFade(std::uint32_t age, std::uint32_t lifetime, float floor)
{
    // Expired elements are erased first, so t stays within 0 to 1. With a floor of 0.2 the curve
    // meets the floor at t of about 0.41, which for a 450 ms segment is after some 184 ms; it then
    // holds that value to the end.
    const float t = static_cast<float>(age) / static_cast<float>(lifetime);
    return std::max(0.8f - std::sin(std::numbers::pi_v<float> * 0.5f * t), floor);
}

// Null counts as not loaded, so callers can pass a line's mesh or pack without testing it first.
bool TraceUnitLoaded(const Framework::ResManager::IResource* unit) { return unit != nullptr && unit->GetStock().bLoaded != 0; }

std::uint32_t TraceNow()
{
    // Without a clock each reading is 0; callers use differences of readings, which then stay 0 as
    // well.
    const Framework::System::ITime* clock = Framework::System::ITime::ms_pInstance;
    return clock != nullptr ? clock->GetServerTime() : 0;
}

// The line's index into a pair of per-line fields (line 2 is the second, any other the first).
std::size_t TraceLineIndex(int line) { return line == 2 ? 1 : 0; }

} // namespace

// ---- Held pack ----

HeldPack::HeldPack(const char* name) : m_pPack(Framework::ResManager::RequestTexturePack(name)) {}

// The class cannot be copied, so the one request is matched by one return.
HeldPack::~HeldPack() { Framework::ResManager::Resource::Units::Helper::GiveBack(m_pPack); }

bool HeldPack::IsReady() const { return TraceUnitLoaded(m_pPack); }

TextureKey HeldPack::Texture(std::uint32_t slot) const
{
    const auto* pack = dynamic_cast<const TracePack*>(m_pPack);
    return pack != nullptr && IsReady() ? pack->GetTexture(slot) : nullptr;
}

// ---- Weapon trail ----

void CTraceUnit::AddSegment(const Platform::Vector3& a, const Platform::Vector3& b, Platform::Vector3& outer, Platform::Vector3& inner)
{
    float length = Platform::Vec3Length(b - a);
    Platform::Vector3 tip = a;
    const float valueB = m_Owner.GetValueB();
    // Above 1 the value stretches the blade from b through a: a blade of length 2 with value 1.5
    // gets its tip 3 units from b.
    if (valueB > 1.0f) {
        tip = b + Platform::Vec3Normalize(a - b) * (length * valueB);
        length *= valueB;
    }
    if (outer == kTraceOrigin) {
        outer = tip;
        inner = b;
    }
    const float moved = Platform::Vec3Length(a - outer);
    // Returns without storing the new pair, so slow movement adds up until it passes 0.05. Written
    // as a negated test so that NaN returns here too and never reaches the stored points.
    if (!(moved > 0.05f))
        return;
    // A jump of 4 units or more adds no quads, but the pair below is still updated, so the trail
    // breaks there instead of stretching across the gap.
    if (moved < 4.0f) {
        const std::uint32_t lifetime = m_Owner.GetTrailByte() == 1 ? 450 : 650;
        // Rounds the distance to whole steps: a move of 2.3 gives 2 steps at s = 1/3 and 2/3, and
        // the closing quad makes 3. A move under 0.5 gives the closing quad alone.
        const int steps = static_cast<int>(moved + 0.5f);
        Platform::Vector3 lastOuter = outer;
        Platform::Vector3 lastInner = inner;
        for (int i = 1; i <= steps; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(steps + 1);
            const Platform::Vector3 nextInner = inner + (b - inner) * s;
            // The straight blend between the two tips would shorten the blade in mid-swing, so the
            // point is pushed back out to full length from the inner point. The outer edge thus
            // follows an arc.
            const Platform::Vector3 nextOuter = nextInner + Platform::Vec3Normalize(outer + (tip - outer) * s - nextInner) * length;
            m_Segments.push_back({lifetime, 0, lastOuter, lastInner, nextOuter, nextInner});
            lastOuter = nextOuter;
            lastInner = nextInner;
        }
        // Ends exactly on the new pair, from which the next sweep starts, so neighbouring sweeps
        // share an edge.
        m_Segments.push_back({lifetime, 0, lastOuter, lastInner, tip, b});
    }
    outer = tip;
    inner = b;
}

void CTraceUnit::AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry&)
{
    // Each line keeps its own last pair; sharing one would draw quads between the two weapon
    // lines.
    AddSegment(a, b, m_Last[0][0], m_Last[0][1]);
}

void CTraceUnit::AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry&)
{
    AddSegment(a, b, m_Last[1][0], m_Last[1][1]);
}

bool CTraceUnit::Tick(std::uint32_t elapsed)
{
    const bool had = !m_Segments.empty();
    AgeTraceElements(m_Segments, elapsed);
    // Resets only when the last segment has just expired. A start pair that has no segment yet
    // must survive, or the second sample would have nothing to sweep from. The segments of both
    // lines share one list, so both pairs are reset together.
    if (had && m_Segments.empty())
        m_Last = {};
    return true;
}

void CTraceUnit::Collect(SFrameDescription& frame, SMeshInstance&)
{
    if (m_Segments.empty() || !m_Pack.IsReady())
        return;
    // Read at draw time, so a changed byte alters the texture and blend of segments already in the
    // air; their lifetime was fixed when they were added.
    const std::uint8_t trail = m_Owner.GetTrailByte();
    const TextureKey texture = m_Pack.Texture(trail);
    for (const Segment& segment : m_Segments) {
        STraceQuadInstance& record = frame.traceQuads.emplace_back();
        record.corners[0] = segment.oldOuter;
        record.corners[1] = segment.oldInner;
        record.corners[2] = segment.newOuter;
        record.corners[3] = segment.newInner;
        record.texture = texture;
        record.alpha = TraceFade(segment.age, segment.lifetime, 0.2f);
        record.blend = trail == 0 ? 1 : 0;
    }
}

// ---- Slash ----

void CSlashUnit::AddSlash(const Platform::Vector3& a, int line)
{
    // A ground vector: its y is the world z, hence the order in the position below.
    const Platform::Vector2 facing = m_Owner.GetFacing();
    const float height = std::max(m_Owner.GetValueA(), 1.2f);
    Entry entry;
    entry.position = m_Owner.GetBodyPosition() + Platform::Vector3{facing.x, height, facing.y};
    // Relies on the owner still holding the previous position of point a; if a were stored there
    // first, the difference would be zero and give no direction.
    const Platform::Vector3 moved = Platform::Vec3Normalize(a - m_Owner.GetLastPosition(line));
    entry.angle = Math::YawFromDirection({moved.x, moved.z});
    // The least height of 1.2 gives a size of 3, and from 2.4 upward the size stays at 6.
    entry.size = std::min(height * 2.5f, 6.0f);
    m_Entries.push_back(entry);
}

void CSlashUnit::AddLine1(const Platform::Vector3& a, const Platform::Vector3&, const Linked::LinkedMeshEntry&) { AddSlash(a, 1); }

void CSlashUnit::AddLine2(const Platform::Vector3& a, const Platform::Vector3&, const Linked::LinkedMeshEntry&) { AddSlash(a, 2); }

bool CSlashUnit::Tick(std::uint32_t elapsed)
{
    AgeTraceElements(m_Entries, elapsed);
    return true;
}

void CSlashUnit::Collect(SFrameDescription& frame, SMeshInstance&)
{
    if (m_Entries.empty() || !m_Pack.IsReady())
        return;
    // Size and colour do not depend on age, so a slash shows unchanged until Tick erases it.
    for (const Entry& entry : m_Entries) {
        SSpriteInstance& record = frame.sprites.emplace_back();
        record.x = entry.position.x;
        record.y = entry.position.y;
        record.z = entry.position.z;
        record.texture = m_Pack.Texture(0);
        record.width = 0.2f;
        record.height = entry.size;
        record.color = 0xFFFFFFFFu;
        record.angle = entry.angle;
        record.facing = 2;
        record.blend = 0;
        record.lift = 0;
    }
}

// ---- Mesh trail ----

CMeshUnit::~CMeshUnit()
{
    for (Line& line : m_Lines)
        Release(line);
}

void CMeshUnit::Release(Line& line)
{
    // Gives back the resources only. The pack name and ghosts stay, and a caller that wants them
    // gone must clear them, as Clear does.
    Framework::ResManager::Resource::Units::Helper::GiveBack(line.mesh);
    Framework::ResManager::Resource::Units::Helper::GiveBack(line.pack);
}

void CMeshUnit::AddLine1(const Platform::Vector3& a, const Platform::Vector3&, const Linked::LinkedMeshEntry& entry)
{
    Sample(1, 0.15f, a, entry);
}

void CMeshUnit::AddLine2(const Platform::Vector3& a, const Platform::Vector3&, const Linked::LinkedMeshEntry& entry)
{
    Sample(2, 0.1f, a, entry);
}

void CMeshUnit::Sample(int index, float spacing, const Platform::Vector3& a, const Linked::LinkedMeshEntry& entry)
{
    Line& line = m_Lines[TraceLineIndex(index)];
    // The last sample is not moved here, so short steps add up to the spacing.
    if (Platform::Vec3Length(a - line.lastSample) < spacing)
        return;
    line.lastSample = a;
    const std::string packName = entry.texturePack != nullptr ? entry.texturePack->GetStock().strName : std::string();
    if (packName != line.packName) {
        // Only a new pack name loads the weapon's mesh and pack again.
        Release(line);
        // The line requests its own mesh and pack by name, so drawing ghosts later does not depend
        // on the entry passed in now.
        if (entry.mesh != nullptr)
            line.mesh = Framework::ResManager::RequestMesh(entry.mesh->GetStock().strName);
        if (line.mesh == nullptr)
            return;
        line.pack = Framework::ResManager::RequestTexturePack(packName);
        if (line.pack == nullptr)
            return;
        // Stored only once both requests have returned a resource; after a failure the name still
        // differs and the next accepted sample tries again.
        line.packName = packName;
        line.flag = entry.twoSided;
        line.part = entry.part;
        line.scale = entry.scale;
    }
    AddGhost(index);
}

void CMeshUnit::AddGhost(int index)
{
    // The matrix is copied, so the ghost stays where the weapon was while the weapon moves on.
    m_Lines[TraceLineIndex(index)].ghosts.push_back({600, 0, m_Owner.GetLineMatrix(index)});
}

bool CMeshUnit::Tick(std::uint32_t elapsed)
{
    for (Line& line : m_Lines)
        AgeTraceElements(line.ghosts, elapsed);
    return true;
}

void CMeshUnit::Collect(SFrameDescription& frame, SMeshInstance&)
{
    CollectLine(1, frame);
    CollectLine(2, frame);
}

void CMeshUnit::CollectLine(int index, SFrameDescription& frame) const
{
    const Line& line = m_Lines[TraceLineIndex(index)];
    // Both resources must be loaded before anything is written; a line that never got a mesh stops
    // here too.
    if (line.ghosts.empty() || !TraceUnitLoaded(line.mesh) || !TraceUnitLoaded(line.pack))
        return;
    const auto* pack = dynamic_cast<const TracePack*>(line.pack);
    // One record serves the whole line: the ghosts share mesh, textures, part and scale, and
    // differ only in alpha and matrix.
    STraceMeshRecord& record = frame.traceMeshes.emplace_back();
    record.mesh = dynamic_cast<TraceMesh*>(line.mesh);
    if (pack != nullptr) {
        record.textures.reserve(pack->GetTextureCount());
        // Empty slots are pushed as well, so an index into the list stays equal to the pack's
        // slot.
        for (std::uint32_t slot = 0; slot < pack->GetTextureCount(); ++slot)
            record.textures.push_back(pack->GetTexture(slot));
    }
    record.twoSided = line.flag;
    record.color = 0xFFFFFFFFu;
    record.part = line.part;
    record.scale = line.scale;
    const float valueB = m_Owner.GetValueB();
    record.copies.reserve(line.ghosts.size());
    for (const Ghost& ghost : line.ghosts)
        record.copies.push_back({valueB, TraceFade(ghost.age, ghost.lifetime, 0.1f), ghost.matrix});
}

void CMeshUnit::Clear()
{
    for (Line& line : m_Lines) {
        Release(line);
        // Forgetting the name makes the next accepted sample request the resources again even for
        // the same weapon.
        line.packName.clear();
        line.ghosts.clear();
    }
}

// ---- Blood trail ----

CBloodTraceUnit::CBloodTraceUnit(ITraceOwner& owner) : m_Owner(owner), m_Pack("effect/hit/eff_bloodtrace.tpack")
{
    // m_First drives alpha and m_Second the width. The keys end at 999 because Collect scales a
    // smear's progress to that range.
    m_First.SetKeys(false, 1000, {{0, 1.0f}, {800, 0.6f}, {999, 0.0f}});
    m_Second.SetKeys(false, 1000, {{0, -0.3f}, {200, 0.0f}, {999, -0.6f}});
}

void CBloodTraceUnit::AddLine1(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry&) { Sample(1, a, b); }

void CBloodTraceUnit::AddLine2(const Platform::Vector3& a, const Platform::Vector3& b, const Linked::LinkedMeshEntry&) { Sample(2, a, b); }

void CBloodTraceUnit::Sample(int line, const Platform::Vector3& a, const Platform::Vector3& b)
{
    std::array<Platform::Vector3, 2>& last = m_Last[Index(line)];
    // The first sample of a run only sets the start: AddPoints then measures a distance of 0 and
    // returns.
    if (last[0] == kTraceOrigin) {
        last = {a, b};
        m_Working[Index(line)].points.clear();
        m_Working[Index(line)].bend = 0.0f;
    }
    AddPoints(a, b, line);
    // Noted even if the point did not move, so a weapon held still while being sampled does not
    // run into the timeout in Tick.
    m_dwLastSample = TraceNow();
}

void CBloodTraceUnit::AddPoints(const Platform::Vector3& a, const Platform::Vector3& b, int line)
{
    std::array<Platform::Vector3, 2>& last = m_Last[Index(line)];
    Smear& strip = m_Working[Index(line)];
    const Platform::Vector3 lastA = last[0];
    const Platform::Vector3 lastB = last[1];
    const float d = Platform::Vec3Length(a - lastA);
    // As in the weapon trail, small moves and NaN leave the last pair alone.
    if (!(d > 0.02f))
        return;
    const Platform::Vector3 u1 = Platform::Vec3Normalize(lastA - lastB);
    const Platform::Vector3 u2 = Platform::Vec3Normalize(a - b);
    const float length = Platform::Vec3Length(b - a);
    // A blade without a finite length leaves no trace.
    if (!std::isfinite(length))
        return;
    const std::uint32_t now = TraceNow();

    // Tested before the new sample is added, so the smears hold the strip as it stood and this
    // sample opens the next strip.
    if (m_Owner.IsLineOn(line) && strip.bend >= 1.5f) {
        // Two smears: the second starts 200 ms into the same run and is wider.
        strip.total = strip.remaining = SmearLife(length);
        strip.scale = length * 1.6f;
        strip.texture = m_Owner.GetBloodLevel();
        m_Smears.push_back(strip);
        // Cannot go below 70, as SmearLife gives at least 270. A blade of length 1 has a total of
        // 420, so the second smear starts with 220 left.
        strip.remaining = strip.total - 200;
        strip.scale = length * 2.0f;
        m_Smears.push_back(strip);
        strip.points.clear();
        strip.bend = 0.0f;
        m_dwLastEmission[Index(line)] = now;
    }

    // The limit is checked before adding, so a strip of 18 points may still grow to 34: a move
    // just under 4.5 adds 7 steps and the new pair, 16 points. The next sample that gets this far
    // then empties it.
    if (strip.points.size() < 20 && d < 4.5f) {
        const float c = Platform::Vec3Dot(u2, u1);
        // Adds up how far the blade has turned: no turn adds 0, a right angle adds 1. Three turns
        // of 60 degrees add about 0.5 each and reach the 1.5 needed to let go.
        strip.bend += 1.0f - c;
        // Drops the oldest pair. Points go in and out as outer and inner together, so the count
        // stays even.
        if (strip.bend > 4.0f)
            strip.points.erase(strip.points.begin(), strip.points.begin() + std::min<std::ptrdiff_t>(2, std::ssize(strip.points)));
        if (strip.points.size() >= 2) {
            const Platform::Vector3& q = strip.points[strip.points.size() - 2];
            if (Platform::Vec3Dot(Platform::Vec3Normalize(lastA - q), Platform::Vec3Normalize(a - lastA)) <= -0.5f) {
                // The swing turned back: the strip starts again.
                strip.points.clear();
                strip.bend = c;
            }
        }
        // Must come before the new pair is pushed, to keep the strip in the order of the swing.
        Interpolate(strip.points, a, b, lastA, lastB, d, length);
        strip.points.push_back(a);
        strip.points.push_back(b);
    } else {
        strip.points.clear();
        strip.bend = 0.0f;
    }
    last = {a, b};
    // Unsigned subtraction stays right when the clock wraps. A line that is on but has let nothing
    // go for over 1000 ms is switched off here.
    if (now - m_dwLastEmission[Index(line)] > 1000)
        m_Owner.SetLineOn(line, false);
}

void CBloodTraceUnit::Interpolate(std::vector<Platform::Vector3>& points, const Platform::Vector3& a, const Platform::Vector3& b,
                                  const Platform::Vector3& lastA, const Platform::Vector3& lastB, float d, float length)
{
    if (d < 0.7f)
        return;
    // A move of 2 units gives 3 extra pairs, at s = 1/4, 1/2 and 3/4.
    const int steps = static_cast<int>(d * 1.5f + 0.5f);
    for (int i = 1; i <= steps; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(steps + 1);
        const Platform::Vector3 base = lastB + (b - lastB) * s;
        points.push_back(base + Platform::Vec3Normalize(lastA + (a - lastA) * s - base) * length);
        points.push_back(base);
    }
}

std::int32_t CBloodTraceUnit::SmearLife(float length)
{
    constexpr std::int32_t kBase = 270;
    const std::int32_t extra = Packet::TruncateToInt32(150.0f * length);
    if (extra <= 0)
        return kBase;
    // Compares before adding, since the sum could overflow. A length of 1.5 gives 270 + 225 = 495.
    return extra > INT32_MAX - kBase ? INT32_MAX : kBase + extra;
}

bool CBloodTraceUnit::Tick(std::uint32_t elapsed)
{
    const bool had = !m_Smears.empty();
    std::erase_if(m_Smears, [elapsed](Smear& smear) {
        // Widened so that signed and unsigned compare correctly. What passes is below remaining,
        // so the cast fits and remaining stays at least 1.
        if (static_cast<std::int64_t>(elapsed) < smear.remaining) {
            smear.remaining -= static_cast<std::int32_t>(elapsed);
            return false;
        }
        return true;
    });
    if (had && m_Smears.empty())
        m_Last = {};
    // After 5 seconds without a sample the unfinished strips are dropped, so an old one cannot be
    // let go with a later swing.
    if (TraceNow() - m_dwLastSample > 5000)
        Clear();
    return true;
}

void CBloodTraceUnit::Collect(SFrameDescription& frame, SMeshInstance&)
{
    if (m_Smears.empty() || !m_Pack.IsReady())
        return;
    for (const Smear& smear : m_Smears) {
        // Progress from 0 towards 1. With 220 of 420 ms left p is about 0.476 and the key 475. The
        // total is never 0, because SmearLife starts at 270.
        const float p = 1.0f - static_cast<float>(smear.remaining) / static_cast<float>(smear.total);
        const auto key = static_cast<std::int32_t>(p * 999.0f);
        const std::int32_t elapsed = smear.total - smear.remaining;
        STraceRibbonInstance& record = frame.traceRibbons.emplace_back();
        record.points = smear.points;
        record.texture = m_Pack.Texture(smear.texture);
        // The extension grows from nothing towards the full scale, 1.6 or 2 blade lengths, as the
        // smear ages.
        record.extension = p * smear.scale;
        record.widthScale = m_Second.Get(key, elapsed);
        record.alpha = m_First.Get(key, elapsed);
        record.blend = 1;
    }
}

void CBloodTraceUnit::Clear()
{
    // The last positions stay, so the next sample is still measured from the earlier point.
    for (Smear& strip : m_Working) {
        strip.points.clear();
        strip.bend = 0.0f;
    }
}

} // namespace Framework::DollStage::Doll::Human::Effect::Trace
