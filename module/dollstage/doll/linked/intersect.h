#pragma once
// The intersection strategies of the mesh lists: by bounding boxes (CAABB), by every triangle with
// a separate ground (CEditorMesh), and by the meshes' "picking" and "ground" skin parts, each
// switched on or off (CDefault).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/linked.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Doll::Linked::Intersect {

// A triangle list copied out of a mesh, with its box (the box of its points, or its part's box).
struct TriangleSoup {
    Math::Vector3 low;
    Math::Vector3 high;
    std::vector<Math::Vector3> points;
    std::vector<std::uint16_t> indices;

    // The nearest hit of the ray: the box first, then every triangle (indices three at a time, a
    // trailing one or two ignored) by the one-sided ray/triangle test. False, point untouched, when
    // nothing is hit.
    bool Hit(const Math::Ray& ray, Math::Vector3& point) const;
};

// Picks by the meshes' "picking" skin part (or, without one, their bounding box) and grounds by
// their "ground" skin part; no hit while any mesh is still loading.
class CDefault final : public IIntersect {
public:
    // Picking and ground each switched on (1) or off (0).
    CDefault(std::uint8_t picking, std::uint8_t ground);
    ~CDefault() override;
    CDefault(const CDefault&) = delete;
    CDefault& operator=(const CDefault&) = delete;

    // Holds a reference on the mesh until Clear.
    void AddMesh(Mesh* mesh) override;
    void Clear() override;
    bool Intersect(const IntersectQuery& query, PickResult& hit) override;
    bool HasGround() override;

private:
    // A loaded mesh with its "picking" and "ground" parts copied out (null without them).
    struct Ready {
        Mesh* mesh = nullptr;
        std::unique_ptr<TriangleSoup> picking;
        std::unique_ptr<TriangleSoup> ground;
    };

    void MakeReady(Mesh* mesh);
    // Moves the meshes that finished loading to the ready list; true when none is still loading.
    bool Settle();
    static bool PickingTest(const Ready& ready, const Math::Ray& ray, PickResult& hit);
    static bool GroundTest(const Ready& ready, const Math::Ray& ray, PickResult& hit);

    std::uint8_t m_bPicking;
    std::uint8_t m_bGround;
    std::string m_strPickingPart = kPickingPart;
    std::string m_strGroundPart = kGroundPart;
    std::vector<Ready> m_Ready;
    std::vector<Mesh*> m_Pending;
};

// Picks on every triangle of the meshes and grounds on their "ground" skin parts, for the editor's
// objects. Copies what it needs of a mesh when it is added.
class CEditorMesh final : public IIntersect {
public:
    void AddMesh(Mesh* mesh) override;
    void Clear() override;
    bool Intersect(const IntersectQuery& query, PickResult& hit) override;
    bool HasGround() override;

private:
    std::string m_strGroundPart = kGroundPart;
    std::vector<std::unique_ptr<TriangleSoup>> m_Picking;
    std::vector<std::unique_ptr<TriangleSoup>> m_Ground;
};

// Picks on the meshes' bounding boxes: the first box the ray hits, in the order added, whatever
// the query's flags. No hit while any mesh is still loading; no ground.
class CAABB final : public IIntersect {
public:
    ~CAABB() override;

    // Holds a reference on a mesh that is still loading until its box is taken or Clear.
    void AddMesh(Mesh* mesh) override;
    void Clear() override;
    bool Intersect(const IntersectQuery& query, PickResult& hit) override;
    bool HasGround() override { return false; }

    // The boxes kept, in order, and the box around them; for tests and tools.
    const std::vector<Math::Box>& GetBoxes() const { return m_Boxes; }
    const Math::Box& GetBounds() const { return m_Bounds; }

private:
    // Keeps the box unless a kept one holds it, dropping the kept boxes it holds.
    void AddBox(const Math::Box& box);

    Math::Box m_Bounds{};
    std::vector<Math::Box> m_Boxes;
    std::vector<Mesh*> m_Pending;
};

} // namespace Framework::DollStage::Doll::Linked::Intersect
