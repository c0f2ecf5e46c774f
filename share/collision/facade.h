#pragma once
// World queries: ray picks against panels, creatures, objects and the map; ground height; cells.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/common/singleton.h"
#include "share/collision/records.h"

namespace Framework::Collision {

class IFacade : public Framework::Common::Single<IFacade> {
public:
    virtual ~IFacade() = default;
    // True when the ray hits a creature, the map or an object.
    virtual bool HitTest(const Ray& ray) = 0;
    // The nearest thing the ray hits (a panel wins outright); false, with hit untouched, when it
    // hits nothing.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The nearer of the map's and the objects' hits; false, with hit untouched, when neither hits.
    virtual bool PickGround(const Ray& ray, Hit& hit) = 0;
    // The height of the ground at the position: the greater of the map's and the objects' heights
    // where both answer, the one that answers, else 0.
    virtual float GetHeight(const GroundPosition& position) = 0;
    // The kind of ground at the position (3 where water lies above it); false, with kind
    // untouched, outside the map.
    virtual bool GetGroundKind(const GroundPosition& position, std::uint32_t& kind) = 0;
    // The radius of the registered creature, 0 for an id that is not registered.
    virtual float GetRadius(std::uint32_t creatureId) = 0;
    // Appends the points of a path from one cell to another, the start left out; false, with the
    // list untouched, when there is none.
    virtual bool FindPath(const Cell& from, const Cell& to, std::vector<GroundPosition>& points) = 0;
    // Moves the state toward its target by up to `distance` world units over movable cells and
    // takes what was walked off `distance`.
    virtual MoveResult MoveBy(MoveState& state, float& distance) = 0;
    // Walks the offsets one after the other over movable cells.
    virtual WalkResult WalkPoints(std::span<const GroundPosition> offsets, WalkState& state) = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision {
class ICreature;
class IPanel;
template <typename Element>
class IReference;
} // namespace Framework::Collision
namespace Framework::Collision::Object {
class IReference;
}

namespace Framework::Collision::Facade {

// The facade: owns the creature, panel and object registries (each also its own interface's
// instance), asks the collision map (the Collision::IMap instance, while one is registered) and the
// path finder (the Navigator::IPathFinder instance).
class Provider : public IFacade {
public:
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool HitTest(const Ray& ray) override;
    bool Pick(const Ray& ray, Hit& hit) override;
    bool PickGround(const Ray& ray, Hit& hit) override;
    float GetHeight(const GroundPosition& position) override;
    bool GetGroundKind(const GroundPosition& position, std::uint32_t& kind) override;
    float GetRadius(std::uint32_t creatureId) override;
    bool FindPath(const Cell& from, const Cell& to, std::vector<GroundPosition>& points) override;
    MoveResult MoveBy(MoveState& state, float& distance) override;
    WalkResult WalkPoints(std::span<const GroundPosition> offsets, WalkState& state) override;

private:
    std::unique_ptr<IReference<ICreature>> m_pCreatures;
    std::unique_ptr<IReference<IPanel>> m_pPanels;
    std::unique_ptr<Object::IReference> m_pObjects;
};

} // namespace Framework::Collision::Facade
