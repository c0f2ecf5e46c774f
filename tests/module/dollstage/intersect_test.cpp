// The intersection strategies of the mesh lists: which test each kind runs for which query flags,
// the "picking" part against the bounding box, meshes still loading, box order and containment,
// and the editor's ground against its picking.

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera_double.h"
#include "mesh_file.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/mesh.h"
#include "stage_data_fixture.h"

namespace IntersectTesting {

namespace Linked = Framework::DollStage::Doll::Linked;
using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::Mesh;
using Linked::IntersectQuery;
using Linked::PickResult;
using Platform::Vector3;
using Writers::MeshPart;
using Writers::MeshSkin;

// A quad upright in the plane z = 0 over x, y in [-1, 1], its front toward -z.
MeshSkin PickingQuad() { return {"picking", {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3}}; }
// A quad lying in the plane y = 0 over x, z in [-1, 1], its front upward.
MeshSkin GroundQuad() { return {"ground", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}}; }

// A render part of no triangles whose box runs from low to high.
MeshPart BoxPart(const Vector3& low, const Vector3& high) { return {{{low}, {high}}, {}}; }

IntersectQuery Query(std::uint32_t flags, const Vector3& origin, const Vector3& direction)
{
    IntersectQuery query;
    query.kind = flags;
    query.origin = origin;
    query.direction = direction;
    return query;
}

// From the front of the picking quad, straight at it.
const IntersectQuery kAtPicking = Query(1, {0.5f, 0.5f, -10}, {0, 0, 1});
// From above the ground quad, straight down.
const IntersectQuery kAtGround = Query(2, {0.5f, 5, 0.5f}, {0, -1, 0});

class IntersectTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        // A box of -2 to 2 around both quads.
        data->Write("Mesh/marker.msh", Writers::MeshOf({BoxPart({-2, -2, -2}, {2, 2, 2})}, {PickingQuad(), GroundQuad()}));
        data->Write("Mesh/plain.msh", Writers::MeshOf({BoxPart({-1, 0, -1}, {1, 2, 1})}));
        data->Write("Mesh/far.msh", Writers::MeshOf({BoxPart({-1, -1, 5}, {1, 1, 6})}));
        data->Write("Mesh/near.msh", Writers::MeshOf({BoxPart({-1, -1, 0}, {1, 1, 1})}));
        data->Write("Mesh/wide.msh", Writers::MeshOf({BoxPart({-3, -3, -1}, {3, 3, 7})}));
        // The ground quad drawn and as ground.
        MeshPart floor{{{{-1, 0, -1}}, {{1, 0, -1}}, {{1, 0, 1}}, {{-1, 0, 1}}}, {0, 2, 1, 0, 3, 2}};
        data->Write("Mesh/floor.msh", Writers::MeshOf({floor}, {GroundQuad()}));
    }

    void TearDown() override
    {
        for (IResource* mesh : held)
            IResource::IRepository::ms_pInstance->Release(mesh);
        StageDataTest::TearDown();
    }

    // The loaded mesh of the name; the test holds it until the end.
    Mesh* Load(const std::string& name)
    {
        auto* mesh = dynamic_cast<Mesh*>(Framework::ResManager::LoadMesh(name));
        EXPECT_NE(mesh, nullptr) << name;
        held.push_back(mesh);
        return mesh;
    }
    // The mesh of the name requested and still loading.
    Mesh* Request(const std::string& name)
    {
        auto* mesh = dynamic_cast<Mesh*>(Framework::ResManager::RequestMesh(name));
        EXPECT_NE(mesh, nullptr) << name;
        held.push_back(mesh);
        return mesh;
    }

    static std::optional<PickResult> Run(Linked::IIntersect& strategy, const IntersectQuery& query)
    {
        PickResult hit;
        hit.id = 77;
        if (!strategy.Intersect(query, hit))
            return std::nullopt;
        EXPECT_EQ(hit.id, 77u) << "the owner fills the id";
        return hit;
    }

    std::vector<IResource*> held;
};

TEST_F(IntersectTest, DefaultRunsTheTestsItsSwitchesAndTheQueryFlagsAllow)
{
    struct Case {
        std::uint8_t picking, ground;
        IntersectQuery query;
        std::uint32_t kind;  // 0: no hit
        Vector3 point;
    };
    const Case cases[] = {
        {1, 0, kAtPicking, 1, {0.5f, 0.5f, 0}},
        {0, 0, kAtPicking, 0, {}},
        {0, 1, kAtPicking, 0, {}},
        {0, 0, Query(4, kAtPicking.origin, kAtPicking.direction), 1, {0.5f, 0.5f, 0}},
        {0, 1, kAtGround, 2, {0.5f, 0, 0.5f}},
        {1, 0, kAtGround, 0, {}},
        {1, 1, Query(3, kAtGround.origin, kAtGround.direction), 2, {0.5f, 0, 0.5f}},
        // The back of the picking quad is never hit.
        {1, 0, Query(1, {0.5f, 0.5f, 10}, {0, 0, -1}), 0, {}},
        // Inside the box but beside the part: the part alone counts.
        {1, 0, Query(1, {1.5f, 1.5f, -10}, {0, 0, 1}), 0, {}},
    };
    Mesh* marker = Load("marker.msh");
    for (const Case& c : cases) {
        Linked::Intersect::CDefault strategy(c.picking, c.ground);
        strategy.AddMesh(marker);
        const auto hit = Run(strategy, c.query);
        SCOPED_TRACE(testing::Message() << int{c.picking} << int{c.ground} << " flags " << c.query.kind);
        ASSERT_EQ(hit.has_value(), c.kind != 0);
        if (hit) {
            EXPECT_EQ(hit->kind, c.kind);
            EXPECT_FLOAT_EQ(hit->point.x, c.point.x);
            EXPECT_FLOAT_EQ(hit->point.y, c.point.y);
            EXPECT_FLOAT_EQ(hit->point.z, c.point.z);
        }
    }
}

TEST_F(IntersectTest, DefaultPicksAMeshWithoutPickingPartOnItsBoxAndKeepsTheNearestHit)
{
    Linked::Intersect::CDefault strategy(1, 0);
    strategy.AddMesh(Load("marker.msh"));
    const auto onPart = Run(strategy, kAtPicking);
    ASSERT_TRUE(onPart);
    EXPECT_FLOAT_EQ(onPart->point.z, 0.0f);

    strategy.AddMesh(Load("plain.msh"));  // its box's front face lies at z = -1, nearer
    const auto onBox = Run(strategy, kAtPicking);
    ASSERT_TRUE(onBox);
    EXPECT_EQ(onBox->kind, 1u);
    EXPECT_FLOAT_EQ(onBox->point.z, -1.0f);

    Linked::Intersect::CDefault grounds(0, 1);
    EXPECT_FALSE(grounds.HasGround());
    grounds.AddMesh(Load("plain.msh"));
    EXPECT_FALSE(grounds.HasGround());
    grounds.AddMesh(Load("marker.msh"));
    EXPECT_TRUE(grounds.HasGround());
    grounds.Clear();
    EXPECT_FALSE(grounds.HasGround());
}

TEST_F(IntersectTest, DefaultAndBoxesHitNothingWhileAMeshIsStillLoading)
{
    Linked::Intersect::CDefault strategy(1, 1);
    Linked::Intersect::CAABB aabb;
    Mesh* loaded = Load("marker.msh");
    Mesh* loading = Request("plain.msh");
    ASSERT_EQ(loading->GetStock().bLoaded, 0);
    for (Linked::IIntersect* each : std::initializer_list<Linked::IIntersect*>{&strategy, &aabb}) {
        each->AddMesh(loaded);
        each->AddMesh(loading);
        EXPECT_FALSE(Run(*each, kAtPicking));
    }
    EXPECT_TRUE(strategy.HasGround()) << "the loaded marker has ground";

    Load("plain.msh");  // finishes the queued load
    EXPECT_TRUE(Run(strategy, kAtPicking));
    EXPECT_TRUE(Run(aabb, kAtPicking));
    EXPECT_EQ(aabb.GetBoxes().size(), 1u) << "the plain box lies inside the marker's";
}

TEST_F(IntersectTest, BoxesAnswerTheFirstBoxInOrderWhateverTheFlags)
{
    Linked::Intersect::CAABB aabb;
    aabb.AddMesh(Load("far.msh"));
    aabb.AddMesh(Load("near.msh"));
    for (std::uint32_t flags : {0u, 1u, 2u}) {
        const auto hit = Run(aabb, Query(flags, {0, 0, -10}, {0, 0, 1}));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->kind, 1u);
        EXPECT_FLOAT_EQ(hit->point.z, 5.0f) << "the far box came first";
    }
    EXPECT_FALSE(Run(aabb, Query(1, {0, 0, -10}, {0, 0, -1})));
    EXPECT_FALSE(aabb.HasGround());
}

TEST_F(IntersectTest, BoxesKeepNoBoxInsideAnother)
{
    Linked::Intersect::CAABB aabb;
    aabb.AddMesh(Load("near.msh"));
    aabb.AddMesh(Load("far.msh"));
    aabb.AddMesh(Load("near.msh"));  // inside the kept near box: no change
    ASSERT_EQ(aabb.GetBoxes().size(), 2u);
    EXPECT_EQ(aabb.GetBounds().low.z, 0.0f);
    EXPECT_EQ(aabb.GetBounds().high.z, 6.0f);

    aabb.AddMesh(Load("wide.msh"));  // holds both
    ASSERT_EQ(aabb.GetBoxes().size(), 1u);
    EXPECT_EQ(aabb.GetBoxes()[0].low.x, -3.0f);
    EXPECT_EQ(aabb.GetBounds().high.z, 7.0f);

    aabb.Clear();
    EXPECT_TRUE(aabb.GetBoxes().empty());
    EXPECT_FALSE(Run(aabb, kAtPicking));
}

TEST_F(IntersectTest, EditorMeshPicksEveryTriangleAndPrefersGroundAtEqualDistance)
{
    CameraDouble camera;  // looks along +z
    Linked::Intersect::CEditorMesh editor;
    EXPECT_FALSE(editor.HasGround());
    editor.AddMesh(Load("floor.msh"));
    EXPECT_TRUE(editor.HasGround());

    const auto both = Run(editor, Query(3, kAtGround.origin, kAtGround.direction));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->kind, 2u);
    EXPECT_FLOAT_EQ(both->point.y, 0.0f);

    const auto picked = Run(editor, Query(1, kAtGround.origin, kAtGround.direction));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->kind, 1u);
    EXPECT_FALSE(Run(editor, Query(1, {0.5f, -5, 0.5f}, {0, 1, 0}))) << "the floor's underside";

    // The marker's render part has no triangles; its ground quad still grounds.
    editor.AddMesh(Load("marker.msh"));
    EXPECT_TRUE(Run(editor, kAtGround));
    editor.Clear();
    EXPECT_FALSE(editor.HasGround());
    EXPECT_FALSE(Run(editor, Query(3, kAtGround.origin, kAtGround.direction)));
}

} // namespace IntersectTesting
