// Linked bodies: the construct and its factory, the create, destroy and mesh commands through a
// tree of bodies, hits with their ties, the body records in the frame, boxes through the link
// bone, weapon and trace lines, bone matrices, and the gate body whose statuses the meshes show.

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linked_doubles.h"
#include "module/dollstage/doll/linked/body.h"
#include "module/dollstage/doll/linked/construct.h"
#include "module/dollstage/doll/linked/gatebody.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/mesh.h"
#include "module/resmanager/resource/units/mesh.h"

namespace LinkedBodyTesting {

namespace Doll = Framework::DollStage::Doll;
namespace Linked = Framework::DollStage::Doll::Linked;
using LinkedDoubles::FakeGate;
using LinkedDoubles::FakeKinematic;
using Platform::Matrix;
using Platform::Vector3;

constexpr std::uint32_t kHand = 7;

TDoll::CCreateLinkedBodyCmd Create(const std::string& body, const std::string& parent, std::int32_t bone = 0,
                                   std::uint32_t kind = 0)
{
    TDoll::CCreateLinkedBodyCmd command;
    command.body = body;
    command.bone = parent;
    command.boneIndex = bone;
    command.word = kind;
    return command;
}

TDoll::CDestroyLinkedBodyCmd Destroy(const std::string& body)
{
    TDoll::CDestroyLinkedBodyCmd command;
    command.body = body;
    return command;
}

TDoll::CMeshCommand Meshes(const std::string& body, std::uint32_t mode, std::vector<MeshPartDesc> parts)
{
    TDoll::CMeshCommand command;
    command.body = body;
    command.mode = mode;
    command.parts = std::move(parts);
    return command;
}

Linked::IntersectQuery Down(float x, float z)
{
    Linked::IntersectQuery ray;
    ray.kind = Linked::kTestPicking | Linked::kTestGround;
    ray.origin = {x, 10, z};
    ray.direction = {0, -1, 0};
    return ray;
}

class LinkedBodyTest : public LinkedDoubles::LinkedDataTest {
protected:
    void SetUp() override
    {
        LinkedDataTest::SetUp();
        construct = std::make_unique<Linked::Construct>();
    }

    void TearDown() override
    {
        root.reset();
        construct.reset();
        LinkedDataTest::TearDown();
    }

    // A body of the name over a skeleton of the bones and a mesh list of the strategy kind, under
    // the gate.
    Linked::CLinkedBody& MakeRoot(const std::string& name, Linked::BoneMatrixMap bones = {}, std::int32_t kind = 0)
    {
        auto kinematic = std::make_unique<FakeKinematic>(std::move(bones));
        skeleton = kinematic.get();
        Linked::Factory::CFactory factory;
        root = std::make_unique<Linked::CLinkedBody>(name, std::move(kinematic), factory.CreateMeshList(kind));
        root->SetParent(&gate);
        return *root;
    }

    // The child of the name anywhere below the root, or null.
    static Linked::CLinkedBody* Find(Linked::CLinkedBody& body, const std::string& name)
    {
        for (const auto& child : body.GetChildren()) {
            auto* linked = static_cast<Linked::CLinkedBody*>(child.get());
            if (linked->GetName() == name)
                return linked;
            if (Linked::CLinkedBody* below = Find(*linked, name))
                return below;
        }
        return nullptr;
    }

    std::optional<Linked::PickResult> Pick(const Linked::IntersectQuery& ray)
    {
        Linked::PickResult hit;
        hit.id = 9;
        if (!root->Intersect(ray, hit))
            return std::nullopt;
        return hit;
    }

    FakeGate gate;
    FakeKinematic* skeleton = nullptr;
    std::unique_ptr<Linked::Construct> construct;
    std::unique_ptr<Linked::CLinkedBody> root;
};

TEST_F(LinkedBodyTest, TheConstructMakesABodyForEveryIntersectionKindItKnows)
{
    ASSERT_EQ(Linked::ILinkedBody::IConstruct::ms_pInstance, construct.get());
    for (std::uint32_t kind : {0u, 1u, 2u, 3u, 4u}) {
        std::unique_ptr<Linked::ILinkedBody> body = construct->Create(Create("RWeapon", "MainBody", 12, kind));
        ASSERT_NE(body, nullptr) << kind;
        EXPECT_EQ(body->GetName(), "RWeapon");
        EXPECT_EQ(body->GetLinkBone(), 12);
        EXPECT_EQ(body->GetKind(), Doll::kBodyLinked);
        EXPECT_EQ(body->GetDollId(), -1);
        EXPECT_EQ(body->GetMainBody(), body.get());
    }
    EXPECT_EQ(construct->Create(Create("RWeapon", "MainBody", 12, 5)), nullptr);
    construct.reset();
    EXPECT_EQ(Linked::ILinkedBody::IConstruct::ms_pInstance, nullptr);
}

TEST_F(LinkedBodyTest, CreateAndDestroyCommandsFindTheirBodyAnywhereInTheTree)
{
    Linked::CLinkedBody& main = MakeRoot("MainBody");
    EXPECT_TRUE(main.Execute(Create("RWeapon", "MainBody", 3)));
    EXPECT_TRUE(main.Execute(Create("Gem", "RWeapon")));
    EXPECT_TRUE(main.Execute(Create("Shield", "MainBody")));
    // No body of that name, or a kind without a strategy: nothing is made and the command is left.
    EXPECT_FALSE(main.Execute(Create("Ghost", "Nowhere")));
    EXPECT_FALSE(main.Execute(Create("Broken", "MainBody", 0, 9)));

    ASSERT_EQ(main.GetChildren().size(), 2u);
    Linked::CLinkedBody* gem = Find(main, "Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetDollId(), 40);
    EXPECT_EQ(gem->GetMainBody(), &gate);
    EXPECT_EQ(Find(main, "Ghost"), nullptr);
    EXPECT_EQ(Find(main, "Broken"), nullptr);

    // A name that is no direct child reaches the bodies below; an unknown or empty name is left.
    EXPECT_TRUE(main.Execute(Destroy("Gem")));
    EXPECT_EQ(Find(main, "Gem"), nullptr);
    EXPECT_NE(Find(main, "RWeapon"), nullptr);
    EXPECT_FALSE(main.Execute(Destroy("Gem")));
    EXPECT_FALSE(main.Execute(Destroy("")));
    EXPECT_TRUE(main.Execute(Destroy("RWeapon")));
    ASSERT_EQ(main.GetChildren().size(), 1u);
    EXPECT_EQ(main.GetChildren()[0]->GetName(), "Shield");
}

TEST_F(LinkedBodyTest, MeshCommandsChangeTheNamedBodyAndRecomputeTheDollsBounds)
{
    Linked::CLinkedBody& main = MakeRoot("MainBody");
    ASSERT_TRUE(main.Execute(Create("RWeapon", "MainBody")));
    auto& weapon = static_cast<Linked::Mesh::CMesh&>(Find(main, "RWeapon")->GetMeshList());
    auto& own = static_cast<Linked::Mesh::CMesh&>(main.GetMeshList());

    const auto names = [](const Linked::Mesh::CMesh& list) {
        std::vector<std::string> listed;
        for (const Linked::LinkedMeshEntry& entry : list.GetEntries())
            listed.push_back(entry.mesh->GetStock().strName);
        return listed;
    };
    EXPECT_TRUE(main.Execute(Meshes("RWeapon", TDoll::CMeshCommand::kAdd, {Part("blade"), Part("twin")})));
    EXPECT_TRUE(main.Execute(Meshes("RWeapon", TDoll::CMeshCommand::kRemove, {Part("blade")})));
    EXPECT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kAdd, {Part("shield")})));
    EXPECT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kReplace, {Part("bare"), Part("blade")})));
    EXPECT_FALSE(main.Execute(Meshes("LWeapon", TDoll::CMeshCommand::kAdd, {Part("blade")})));
    EXPECT_THAT(names(weapon), testing::ElementsAre("twin.msh"));
    EXPECT_THAT(names(own), testing::ElementsAre("bare.msh", "blade.msh"));
    EXPECT_EQ(gate.boundsUpdates, 4);
    // The meshes of a body under the gate show the gate's statuses.
    EXPECT_EQ(weapon.GetOwner(), &gate);
}

TEST_F(LinkedBodyTest, AHitIsReplacedOnlyByAStrictlyNearerOne)
{
    // "ground.msh" under strategy 3 answers a ground hit (kind 2) at y 0; the box strategy answers a
    // pick (kind 1) on the top of the mesh's box.
    struct Case {
        std::int32_t ownKind, childKind;
        const char* ownMesh;
        const char* childMesh;
        std::uint32_t winner;
        float y;
    };
    const Case cases[] = {
        {3, 0, "ground", "ground", 2, 0},  // a tie keeps the body's own hit
        {0, 3, "ground", "ground", 1, 0},
        {3, 0, "ground", "shield", 1, 3},  // the child's box reaches higher
        {0, 3, "shield", "ground", 1, 3},  // a farther hit below does not replace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownKind << " " << c.ownMesh << " / " << c.childKind << " " << c.childMesh);
        Linked::CLinkedBody& main = MakeRoot("MainBody", {}, c.ownKind);
        ASSERT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kAdd, {Part(c.ownMesh)})));
        ASSERT_TRUE(main.Execute(Create("Child", "MainBody", 0, static_cast<std::uint32_t>(c.childKind))));
        ASSERT_TRUE(main.Execute(Meshes("Child", TDoll::CMeshCommand::kAdd, {Part(c.childMesh)})));
        const auto hit = Pick(Down(0.25f, 0.25f));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->kind, c.winner);
        EXPECT_EQ(hit->id, 9u);
        EXPECT_FLOAT_EQ(hit->point.y, c.y);
    }
    EXPECT_FALSE(Pick(Down(5, 5)).has_value());
}

TEST_F(LinkedBodyTest, RaysAndBoxesGoThroughTheLinkBone)
{
    // The weapon hangs at the hand, turned an eighth about y and moved 10 units along x.
    Linked::CLinkedBody& main = MakeRoot("MainBody", {{kHand, Platform::MatrixRotationY(Math::kPi / 4) * Platform::MatrixTranslation(10, 0, 0)}});
    ASSERT_TRUE(main.Execute(Create("RWeapon", "MainBody", kHand)));
    ASSERT_TRUE(main.Execute(Meshes("RWeapon", TDoll::CMeshCommand::kAdd, {Part("shield")})));
    ASSERT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kAdd, {Part("bare")})));

    // (10.5, 0.5) lies over the middle of the turned shield's box (-1, 0, 0)-(1, 3, 1);
    // (9, -0.5) lies beside it.
    const auto hit = Pick(Down(10.5f, 0.5f));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.x, 10.5f, 1e-5f);
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 0.5f, 1e-5f);
    EXPECT_FALSE(Pick(Down(9.0f, -0.5f)).has_value());

    // All eight corners of the turned box count, joined with the bare mesh's box of -0.5 to 0.5.
    const float half = std::sqrt(0.5f);
    Math::Box box;
    main.GetBounds(box);
    EXPECT_NEAR(box.low.x, -0.5f, 1e-5f);
    EXPECT_NEAR(box.low.y, -0.5f, 1e-5f);
    EXPECT_NEAR(box.low.z, -half, 1e-5f);
    EXPECT_NEAR(box.high.x, 10 + 2 * half, 1e-5f);
    EXPECT_NEAR(box.high.y, 3.0f, 1e-5f);
    EXPECT_NEAR(box.high.z, 2 * half, 1e-5f);
}

TEST_F(LinkedBodyTest, EveryBodyWritesOneRecordAfterThoseOfTheBodiesBelow)
{
    const Matrix hand = Platform::MatrixTranslation(0, 1, 0);
    Linked::CLinkedBody& main = MakeRoot("MainBody", {{kHand, hand}});
    ASSERT_TRUE(main.Execute(Create("RWeapon", "MainBody", kHand)));
    ASSERT_TRUE(main.Execute(Meshes("RWeapon", TDoll::CMeshCommand::kAdd, {Part("blade"), Part("twin")})));
    ASSERT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kAdd, {Part("shield")})));
    main.SetRenderValue(1);

    SFrameDescription frame;
    SMeshInstance instance;
    main.FillInstance(frame, instance);
    ASSERT_EQ(instance.bodies.size(), 2u);
    const SMeshBody& weapon = instance.bodies[0];
    EXPECT_EQ(weapon.matrix, hand);
    EXPECT_TRUE(weapon.bonePose.empty());  // the weapon has no skeleton of its own
    EXPECT_EQ(weapon.shadowMode, 3u);
    EXPECT_EQ(weapon.parts.size(), 2u);
    const SMeshBody& own = instance.bodies[1];
    EXPECT_EQ(own.matrix, Platform::MatrixIdentity());
    EXPECT_EQ(own.bonePose.size(), 1u);
    EXPECT_EQ(own.shadowMode, 1u);
    EXPECT_EQ(own.parts.size(), 1u);

    // The next frame shows the skeleton as it is then: the weapon hangs where the hand moved to.
    const Matrix raised = Platform::MatrixTranslation(0, 2, 0);
    skeleton->bones[kHand] = raised;
    SMeshInstance next;
    main.FillInstance(frame, next);
    ASSERT_EQ(next.bodies.size(), 2u);
    EXPECT_EQ(next.bodies[0].matrix, raised);
    EXPECT_EQ(next.bodies[1].bonePose.at(kHand), raised);
}

TEST_F(LinkedBodyTest, TracedWeaponsGiveTheirLinesAndBonesAndTurnRightIntoDouble)
{
    using Lines = std::vector<std::vector<Vector3>>;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> weapons;  // body and mesh, under MainBody
        std::string kindBefore, kind;
        Lines lines;
    };
    const Lines blade{{{0, 0.2f, 0}, {0, 0.9f, 0}}, {{0, 0.2f, 0}, {0, 0.9f, 0}}};
    const Lines twin{{{1, 0, 0}, {2, 0, 0}}, {{3, 0, 0}, {5, 0, 0}}};
    Lines both = blade;
    both.insert(both.end(), twin.begin(), twin.end());
    const Case cases[] = {
        {"one weapon, one line", {{"RWeapon", "blade"}}, "", "right", blade},
        {"two lines", {{"RWeapon", "twin"}}, "none", "right", twin},
        {"two weapons", {{"RWeapon", "blade"}, {"LWeapon", "twin"}}, "", "double", both},
        {"a weapon already traced", {{"RWeapon", "blade"}}, "right", "double", blade},
        {"no trace line", {{"RWeapon", "shield"}}, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Linked::CLinkedBody& main = MakeRoot("MainBody");
        ASSERT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kAdd, {Part("twin")})));
        std::int32_t bone = 20;
        for (const auto& [body, mesh] : c.weapons) {
            ASSERT_TRUE(main.Execute(Create(body, "MainBody", bone++)));
            ASSERT_TRUE(main.Execute(Meshes(body, TDoll::CMeshCommand::kAdd, {Part(mesh)})));
        }
        Doll::TraceDesc trace;
        trace.kind = c.kindBefore;
        std::vector<Linked::LinkedMeshEntry> entries;
        main.CollectTrace(trace, entries);
        // The main body carries the weapons and gives no line of its own.
        EXPECT_EQ(trace.kind, c.kind);
        EXPECT_EQ(trace.lines, c.lines);
        EXPECT_EQ(trace.bones.size(), c.lines.size() / 2);
        EXPECT_EQ(entries.size(), c.lines.size() / 2);
        for (std::size_t i = 0; i < trace.bones.size(); ++i)
            EXPECT_EQ(trace.bones[i], 20u + i);
    }
}

TEST_F(LinkedBodyTest, WeaponLinesComeFromTheNamedBodyWithoutBodiesBelow)
{
    Linked::CLinkedBody& main = MakeRoot("MainBody");
    ASSERT_TRUE(main.Execute(Meshes("MainBody", TDoll::CMeshCommand::kAdd, {Part("blade")})));
    ASSERT_TRUE(main.Execute(Create("RWeapon", "MainBody", 21)));
    ASSERT_TRUE(main.Execute(Meshes("RWeapon", TDoll::CMeshCommand::kAdd, {Part("shield"), Part("blade")})));

    Doll::BodyLines line;
    main.FindLine(line, "RWeapon", Linked::kWeaponLinePart);
    main.FindLine(line, "RWeapon", Linked::kTraceLine2Part);
    main.FindLine(line, "LWeapon", Linked::kWeaponLinePart);
    main.FindLine(line, "MainBody", Linked::kWeaponLinePart);  // it carries a body
    EXPECT_EQ(line.lines, (std::vector<std::vector<Vector3>>{{{0, 0, 0}, {0, 1, 0}}}));
    EXPECT_THAT(line.bones, testing::ElementsAre(21u));
}

TEST_F(LinkedBodyTest, BoneMatricesComeFromTheBodyOrTheFirstBodyBelowThatHasThem)
{
    const Matrix hand = Platform::MatrixTranslation(1, 0, 0);
    const Matrix tip = Platform::MatrixTranslation(0, 2, 0);
    Linked::CLinkedBody& main = MakeRoot("MainBody", {{kHand, hand}});
    auto weaponSkeleton = std::make_unique<FakeKinematic>(Linked::BoneMatrixMap{{30, tip}});
    FakeKinematic* weaponBones = weaponSkeleton.get();
    Linked::Factory::CFactory factory;
    auto weapon = std::make_unique<Linked::CLinkedBody>("RWeapon", std::move(weaponSkeleton), factory.CreateMeshList(0));
    weapon->SetLinkBone(kHand);
    weapon->SetParent(&main);
    Linked::CLinkedBody& held = *weapon;

    Matrix out;
    EXPECT_TRUE(main.GetBoneMatrix(kHand, out));
    EXPECT_EQ(out, hand);
    EXPECT_FALSE(main.GetBoneMatrix(0, out));
    EXPECT_FALSE(main.GetBoneMatrix(30, out));  // not yet below
    // The weapon's bone as its own skeleton has it, then carried by the hand.
    EXPECT_TRUE(held.GetLocalBoneMatrix(30, out));
    EXPECT_EQ(out, tip * hand);
    EXPECT_FALSE(held.GetLocalBoneMatrix(31, out));
    // The weapon hangs at the hand of a body whose world is the identity.
    held.GetWorldMatrix(out);
    EXPECT_EQ(out, hand);
    EXPECT_TRUE(held.GetBoneMatrixDirect(31, out));

    held.PlayAnimation({0, 5, 0}, 0.25f);
    held.PlayAnimationScaled({0, 6, 0}, 0.5f, 2.0f);
    held.UpdateAnimation(0.75f, 1.0f);
    ASSERT_EQ(weaponBones->played.size(), 2u);
    EXPECT_EQ(weaponBones->played[1].key, (TDoll::AnimationKey{0, 6, 0}));
    EXPECT_FLOAT_EQ(weaponBones->played[1].speed, 2.0f);
    EXPECT_THAT(weaponBones->updated, testing::ElementsAre(0.75f));
    weapon.reset();
}

TEST_F(LinkedBodyTest, MeshesShowTheStatusesOfTheNearestGateAbove)
{
    gate.top = std::make_shared<Linked::MeshStatus>();
    Linked::CLinkedBody& main = MakeRoot("MainBody");
    ASSERT_TRUE(main.Execute(Create("RWeapon", "MainBody")));
    ASSERT_TRUE(main.Execute(Create("Gem", "RWeapon")));
    EXPECT_EQ(static_cast<Linked::Mesh::CMesh&>(Find(main, "Gem")->GetMeshList()).GetOwner(), &gate);

    // Without a gate above, the top of the chain owns the meshes and no status is shown.
    std::unique_ptr<Linked::ILinkedBody> loose = construct->Create(Create("Loose", ""));
    ASSERT_TRUE(loose->Execute(Create("Below", "Loose")));
    ASSERT_TRUE(loose->Execute(Meshes("Below", TDoll::CMeshCommand::kAdd, {Part("blade")})));
    auto& below = static_cast<Linked::CLinkedBody&>(*loose);
    EXPECT_EQ(static_cast<Linked::Mesh::CMesh&>(Find(below, "Below")->GetMeshList()).GetOwner(), loose.get());
    SFrameDescription frame;
    SMeshInstance instance;
    loose->FillInstance(frame, instance);
    ASSERT_EQ(instance.bodies.size(), 2u);
    EXPECT_EQ(instance.bodies[0].parts.at(0).hasOverlay, 0);
}

TEST_F(LinkedBodyTest, AGateWithoutAMainBodyIsTheTopOfItsTree)
{
    // A mesh command asks the main body above to recompute its bounds; under a gate that belongs
    // to no doll the gate itself answers.
    Linked::CGateBody alone;
    EXPECT_EQ(alone.GetMainBody(), &alone);
    ASSERT_TRUE(alone.Execute(Create("Sword", "")));
    EXPECT_TRUE(alone.Execute(Meshes("Sword", TDoll::CMeshCommand::kAdd, {Part("blade")})));
    Math::Box box;
    alone.GetBounds(box);
    EXPECT_FLOAT_EQ(box.high.y, 1.0f);
}

} // namespace LinkedBodyTesting
