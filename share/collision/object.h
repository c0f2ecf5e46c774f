#pragma once
// The placed objects of the stage: the face an object doll shows, and the registry that files
// those faces by id and by zone of 16 x 16 world units for height and ground-kind questions.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/common/singleton.h"
#include "share/collision/records.h"

namespace Framework::Collision {

// The collision face of an object doll; the doll registers it for its own lifetime.
class IObject {
public:
    // The world rectangle an object covers: from (x0, y0) up to, not including, (x1, y1).
    struct Bounds {
        std::int32_t x0 = 0;
        std::int32_t y0 = 0;
        std::int32_t x1 = 0;
        std::int32_t y1 = 0;
    };

    virtual ~IObject() = default;
    // The id the object is registered under (its doll's id).
    virtual std::uint32_t GetOwnerId() = 0;
    // Whether the object takes part in height and ground-kind answers.
    virtual bool IsSolid() = 0;
    // The rectangle of cells the object covers.
    virtual void GetCellRect(Bounds& bounds) = 0;
    // Brings the object up to date with the stage.
    virtual void Refresh() = 0;
    // 1 when the object stands between the camera and what it looks at (it turns see-through).
    virtual void SetSeeThrough(std::uint8_t occluding) = 0;
    // Fills hit and answers true when the ray hits the object.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The height of the object's ground at the position; false where it has none.
    virtual bool GetGroundHeight(const GroundPosition& position, float& height) = 0;
    // The height and the material of the object's ground at the position; false where it has none.
    virtual bool GetGroundMaterial(const GroundPosition& position, float& height, std::uint32_t& material) = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Object {

class IReference : public Framework::Common::Single<IReference> {
public:
    virtual ~IReference() = default;
    // Registers the object (not owned) under its GetOwnerId and files it in every zone its bounds
    // (negative values taken as 0) cover, at most kMaxZoneSpan zones along each side from its
    // low corner; false, storing nothing, when the id is taken.
    virtual bool Add(IObject* object) = 0;
    // Forgets the object with the id and deletes the zones it leaves empty; false when none is
    // registered.
    virtual bool Remove(std::uint32_t id) = 0;
    // The object with the id, or null.
    virtual IObject* Find(std::uint32_t id) = 0;
    // The hit nearest the ray origin over all objects (the lower id on a tie); false, hit
    // untouched, when none is hit.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // Tells every object whether the ray hits it no farther than limit from the ray origin.
    virtual void UpdateOcclusion(const Ray& ray, float limit) = 0;
    // The greatest height the solid objects of the position's zone answer; false when none does.
    virtual bool GetHeight(const GroundPosition& position, float& height) = 0;
    // The kind the first solid object of the position's zone answers (lowest id first); false,
    // kind untouched, when none does.
    virtual bool GetGroundKind(const GroundPosition& position, std::uint32_t& kind) = 0;
    // Refreshes every object.
    virtual void RefreshAll() = 0;
};

} // namespace Framework::Collision::Object

namespace Framework::Collision::Object::Reference {

// A zone of 16 x 16 world units: the objects touching it and the solid ones among them, by id.
struct Zone {
    std::pair<std::int32_t, std::int32_t> key;
    std::map<std::uint32_t, IObject*> all;
    std::map<std::uint32_t, IObject*> solid;
};

// The registry the collision facade owns; the instance while it lives.
class Provider final : public IReference {
public:
    // A zone's side in world units.
    static constexpr std::int32_t kZoneSide = 16;
    // The most zones an object is filed in along one side (4096 world units): bounds grown without
    // end by a bad mesh or scale would otherwise file it in millions of zones.
    static constexpr std::int32_t kMaxZoneSpan = 256;

    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(IObject* object) override;
    bool Remove(std::uint32_t id) override;
    IObject* Find(std::uint32_t id) override;
    bool Pick(const Ray& ray, Hit& hit) override;
    void UpdateOcclusion(const Ray& ray, float limit) override;
    bool GetHeight(const GroundPosition& position, float& height) override;
    bool GetGroundKind(const GroundPosition& position, std::uint32_t& kind) override;
    void RefreshAll() override;

    // The zone at the key (x, y), or null; for tests and tools.
    const Zone* FindZone(std::int32_t x, std::int32_t y) const;

private:
    using ZoneKey = std::pair<std::int32_t, std::int32_t>;
    struct Entry {
        IObject* object = nullptr;
        std::vector<ZoneKey> zones;
    };

    Zone* ZoneAt(const GroundPosition& position);

    std::map<std::uint32_t, Entry> m_Objects;
    std::map<ZoneKey, std::unique_ptr<Zone>> m_Zones;
};

} // namespace Framework::Collision::Object::Reference
