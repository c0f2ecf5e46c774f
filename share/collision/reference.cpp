/*
 * Finds what a ray hits among the registered creatures, panels and objects, and answers ground
 * height and kind from the solid objects near a position. Creatures and objects give the nearest
 * hit, panels the one on the highest layer. Objects are also filed in zones of 16 x 16 cells, so a
 * ground question looks at one zone instead of the whole registry. Add fills the id map and the
 * zones, and Remove undoes this from the zone list kept in the entry.
 */
#include <algorithm>

#include "platform/math/math3d.h"
#include "share/collision/creature.h"
#include "share/collision/object.h"
#include "share/collision/panel.h"
#include "share/packet/truncate.h"

namespace Framework::Collision {

namespace {

// The hit nearest the ray origin over the elements of an id-ordered map; an earlier element keeps
// a tie.
template <typename Map, typename ElementOf>
bool PickNearest(const Map& elements, ElementOf elementOf, const Ray& ray, Hit& hit)
{
    // Each element fills its own candidate, so the caller's hit changes only on a real hit. With
    // distances 7, 4 and 4 in id order the second element wins, as the third is not strictly
    // nearer.
    bool any = false;
    float nearest = 0.0f;
    for (const auto& entry : elements) {
        Hit candidate;
        if (!elementOf(entry.second)->Pick(ray, candidate))
            continue;
        const float distance = HitDistance(ray, candidate);
        if (!any || distance < nearest) {
            any = true;
            nearest = distance;
            hit = candidate;
        }
    }
    return any;
}

// The zone coordinate of a world coordinate: sixteenths truncated, negative taken as 0.
std::int32_t ZoneCoordinate(float v) { return std::max(0, Packet::TruncateToInt32(v * 0.0625f)); }

} // namespace

// ---- creatures ----

bool Creature::Reference::Provider::Pick(const Ray& ray, Hit& hit)
{
    return PickNearest(m_Elements, [](ICreature* creature) { return creature; }, ray, hit);
}

// ---- panels ----

bool Panel::Reference::Provider::Pick(const Ray& ray, Hit& hit)
{
    // The flag, not the start value of top, admits the first panel hit, so a panel on layer -1 can
    // win. Among equal layers the panel met first stays.
    bool any = false;
    std::int32_t top = 0;
    for (const auto& [id, panel] : m_Elements) {
        Hit candidate;
        if (!panel->Pick(ray, candidate))
            continue;
        const std::int32_t layer = panel->GetLayer();
        if (!any || layer > top) {
            any = true;
            top = layer;
            hit = candidate;
        }
    }
    return any;
}

// ---- objects ----

Object::Reference::Provider::Provider() { Register(this); }
Object::Reference::Provider::~Provider() { Unregister(); }

bool Object::Reference::Provider::Add(IObject* object)
{
    if (object == nullptr)
        return false;
    const std::uint32_t id = object->GetOwnerId();
    if (m_Objects.contains(id))
        return false;
    // Rectangle and solidity are read once, here: an object that changes later keeps its old zones
    // until it is removed and added again.
    IObject::Bounds b;
    object->GetCellRect(b);
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::max(b.x1, 0), std::max(b.y1, 0)};
    // The last zone a side reaches, one past: an empty side reaches none.
    const auto zoneEnd = [](std::int32_t lo, std::int32_t hi) {
        // Cells 5 to 33 give (32 >> 4) + 1 = 3, so zones 0, 1 and 2; with hi = 32 the end is 2, as
        // the side stops before cell 32.
        return hi - lo <= 0 ? lo >> 4 : ((hi - 1) >> 4) + 1;
    };
    const std::int32_t zx0 = b.x0 >> 4, zy0 = b.y0 >> 4;
    const std::int32_t zx1 = std::min(zoneEnd(b.x0, b.x1), zx0 + kMaxZoneSpan);
    const std::int32_t zy1 = std::min(zoneEnd(b.y0, b.y1), zy0 + kMaxZoneSpan);

    // An object that reaches no zone is still stored, so Find and Pick see it while ground
    // questions do not.
    Entry& entry = m_Objects[id];
    entry.object = object;
    const bool solid = object->IsSolid();
    for (std::int32_t i = zx0; i < zx1; ++i) {
        for (std::int32_t j = zy0; j < zy1; ++j) {
            std::unique_ptr<Zone>& zone = m_Zones[{i, j}];
            if (zone == nullptr) {
                zone = std::make_unique<Zone>();
                zone->key = {i, j};
            }
            zone->all[id] = object;
            if (solid)
                zone->solid[id] = object;
            entry.zones.emplace_back(i, j);
        }
    }
    return true;
}

bool Object::Reference::Provider::Remove(std::uint32_t id)
{
    const auto found = m_Objects.find(id);
    if (found == m_Objects.end())
        return false;
    for (const ZoneKey& key : found->second.zones) {
        const auto zone = m_Zones.find(key);
        if (zone == m_Zones.end())
            continue;
        zone->second->all.erase(id);
        zone->second->solid.erase(id);
        // The solid objects are in all too, so an empty all means an unused zone. Erasing it ends
        // the life of a zone that ZoneAt or FindZone handed out earlier.
        if (zone->second->all.empty())
            m_Zones.erase(zone);
    }
    m_Objects.erase(found);
    return true;
}

IObject* Object::Reference::Provider::Find(std::uint32_t id)
{
    const auto found = m_Objects.find(id);
    return found != m_Objects.end() ? found->second.object : nullptr;
}

bool Object::Reference::Provider::Pick(const Ray& ray, Hit& hit)
{
    return PickNearest(m_Objects, [](const Entry& entry) { return entry.object; }, ray, hit);
}

void Object::Reference::Provider::UpdateOcclusion(const Ray& ray, float limit)
{
    // Every object is set on each call, so one that no longer stands in the way loses its
    // see-through mark.
    for (const auto& [id, entry] : m_Objects) {
        Hit hit;
        const bool occluding = entry.object->Pick(ray, hit) && HitDistance(ray, hit) <= limit;
        entry.object->SetSeeThrough(occluding ? 1 : 0);
    }
}

Object::Reference::Zone* Object::Reference::Provider::ZoneAt(const GroundPosition& position)
{
    // World x 47.9 gives 2.99, cut to zone 2, which matches 47 >> 4 in Add.
    const auto found = m_Zones.find({ZoneCoordinate(position.x), ZoneCoordinate(position.y)});
    return found != m_Zones.end() ? found->second.get() : nullptr;
}

const Object::Reference::Zone* Object::Reference::Provider::FindZone(std::int32_t x, std::int32_t y) const
{
    const auto found = m_Zones.find({x, y});
    return found != m_Zones.end() ? found->second.get() : nullptr;
}

bool Object::Reference::Provider::GetHeight(const GroundPosition& position, float& height)
{
    const Zone* zone = ZoneAt(position);
    if (zone == nullptr)
        return false;
    bool any = false;
    for (const auto& [id, object] : zone->solid) {
        float h = 0.0f;
        // The highest ground wins; height is written only on success, so the caller's value
        // survives a false answer.
        if (object->GetGroundHeight(position, h) && (!any || h > height)) {
            height = h;
            any = true;
        }
    }
    return any;
}

bool Object::Reference::Provider::GetGroundKind(const GroundPosition& position, std::uint32_t& kind)
{
    const Zone* zone = ZoneAt(position);
    if (zone == nullptr)
        return false;
    for (const auto& [id, object] : zone->solid) {
        // A copy, so that an object that declines cannot change the caller's kind. The first
        // object that answers decides, whatever its height.
        std::uint32_t answered = kind;
        float height = 0.0f;
        if (object->GetGroundMaterial(position, height, answered)) {
            kind = answered;
            return true;
        }
    }
    return false;
}

void Object::Reference::Provider::RefreshAll()
{
    for (const auto& [id, entry] : m_Objects)
        entry.object->Refresh();
}

} // namespace Framework::Collision
