// The mesh list of a linked body: loading, removing and replacing meshes by descriptor, what a
// missing file leaves, its box, the parts it finds, and the mesh statuses of the gate body it
// shows.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "linked_doubles.h"
#include "module/dollstage/doll/linked/body.h"
#include "module/dollstage/doll/linked/factory.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/kinematic.h"
#include "module/dollstage/doll/linked/mesh.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"

namespace MeshListTesting {

using Framework::ResManager::IResource;
using LinkedDoubles::FakeGate;
namespace Linked = Framework::DollStage::Doll::Linked;
using Platform::Vector3;

// Each test starts from an empty list whose hits are tested by box. The helpers read the list from
// three sides: its entries, the holder counts in the resource pool, and the parts it hands out
// when collected.
class MeshListTest : public LinkedDoubles::LinkedDataTest {
protected:
    void SetUp() override
    {
        LinkedDataTest::SetUp();
        list = std::make_unique<Linked::Mesh::CMesh>(std::make_unique<Linked::Intersect::CAABB>());
    }

    void TearDown() override
    {
        // The list goes before the base fixture is torn down, the reverse of SetUp, because its
        // entries hold pooled units that have to be given back first.
        list.reset();
        LinkedDataTest::TearDown();
    }

    // The mesh file names of the entries, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Linked::LinkedMeshEntry& entry : list->GetEntries())
            names.push_back(entry.mesh->GetStock().strName);
        return names;
    }

    // The holders of the pooled unit of the name and type; 0 when it is not pooled.
    static std::int32_t Holders(const std::string& name, Framework::ResManager::ResourceType type)
    {
        // The pool is searched by the normalised name together with the type, so a mesh and a
        // texture pack never answer for each other. The lookup adds no holder: two entries of one
        // mesh read as 2.
        IResource* unit = IResource::IResourcePool::ms_pInstance->Find({Framework::ResManager::NormalizeName(name), type});
        return unit != nullptr ? unit->GetStock().nRefCount : 0;
    }

    // The part names a dummy part that some mesh of the list must have before the status can cover
    // the list.
    static std::shared_ptr<Linked::MeshStatus> Status(std::uint8_t id, std::uint32_t color, const std::string& part = "")
    {
        auto status = std::make_shared<Linked::MeshStatus>();
        status->id = id;
        status->color = color;
        status->part = part;
        return status;
    }

    // The colours of the overlays of the parts collected now (0: no overlay).
    std::vector<std::uint32_t> Overlays()
    {
        // Collecting is more than a read. A changed active status of the gate reaches the entries
        // here, so a test that sets gate.top has to call this before the cover is put on or
        // lifted.
        SMeshBody body;
        list->Collect(body);
        std::vector<std::uint32_t> colors;
        for (const SMeshPart& part : body.parts)
            colors.push_back(part.hasOverlay != 0 ? part.overlay.color : 0u);
        return colors;
    }

    std::unique_ptr<Linked::Mesh::CMesh> list;
};

// The same mesh may be listed twice. Each entry is a holder of its own, so the holder count
// follows the number of entries through adding, removing and clearing.
TEST_F(MeshListTest, MeshCommandsAddRemoveAndReplaceByDescriptor)
{
    list->AddMeshes({Part("blade"), Part("shield"), Part("blade")});
    EXPECT_THAT(Names(), testing::ElementsAre("blade.msh", "shield.msh", "blade.msh"));
    EXPECT_EQ(Holders("blade.msh", Framework::ResManager::ResourceType::Mesh), 2);

    // A removal takes the first entry of the mesh's name only; a name the list lacks changes nothing.
    list->RemoveMeshes({Part("Blade"), Part("twin")});
    // "Blade" matches blade.msh although the case differs. Of blade, shield, blade the leading one
    // goes, which leaves shield, blade and one holder.
    EXPECT_THAT(Names(), testing::ElementsAre("shield.msh", "blade.msh"));
    EXPECT_EQ(Holders("blade.msh", Framework::ResManager::ResourceType::Mesh), 1);

    list->Clear();
    EXPECT_THAT(Names(), testing::IsEmpty());
    EXPECT_EQ(Holders("blade.msh", Framework::ResManager::ResourceType::Mesh), 0);
    // An entry holds its texture pack as well as its mesh, so both counts must be back at 0 after
    // a clear.
    EXPECT_EQ(Holders("blade.tpack", Framework::ResManager::ResourceType::TexturePack), 0);
}

// One descriptor lacks its pack, the other its mesh. Both are skipped whole, and the good
// descriptor after them is still added.
TEST_F(MeshListTest, ADescriptorWithAMissingFileAddsNothingAndHoldsNothing)
{
    MeshPartDesc noPack = Part("blade");
    noPack.texturePack = "missing.tpack";
    MeshPartDesc noMesh = Part("shield");
    noMesh.mesh = "missing.msh";
    list->AddMeshes({noPack, noMesh, Part("twin")});

    EXPECT_THAT(Names(), testing::ElementsAre("twin.msh"));
    // The file that does exist must not stay held when its partner fails to load, whichever of the
    // two is missing.
    EXPECT_EQ(Holders("blade.msh", Framework::ResManager::ResourceType::Mesh), 0);
    EXPECT_EQ(Holders("shield.tpack", Framework::ResManager::ResourceType::TexturePack), 0);
}

TEST_F(MeshListTest, EntriesAndPartsCarryTheDescriptorsFlagsAndAnOpaqueColour)
{
    MeshPartDesc desc = Part("shield");
    desc.twoSided = 1;
    desc.lightingDirection = 1;
    desc.part = 3;
    desc.scale = 2.0f;
    list->AddMeshes({desc, Part("blade")});

    const Linked::LinkedMeshEntry& entry = list->GetEntries()[0];
    EXPECT_EQ(entry.part, 3);
    // A descriptor that names no part number carries -1.
    EXPECT_EQ(list->GetEntries()[1].part, -1);
    SMeshBody body;
    list->Collect(body);
    ASSERT_EQ(body.parts.size(), 2u);
    // Collected parts come in entry order and share the entry's mesh and texture pack.
    EXPECT_EQ(body.parts[0].mesh, entry.mesh);
    EXPECT_EQ(body.parts[0].texturePack, entry.texturePack);
    EXPECT_EQ(body.parts[0].twoSided, 1);
    EXPECT_EQ(body.parts[0].lightingDirection, 1);
    EXPECT_FLOAT_EQ(body.parts[0].scale, 2.0f);
    EXPECT_EQ(body.parts[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(body.parts[1].twoSided, 0);
    EXPECT_FLOAT_EQ(body.parts[1].scale, 1.0f);
    EXPECT_EQ(body.parts[1].hasOverlay, 0);
}

// An empty list gives a box of zeros. In the last case the doubled blade reaches y = 2 and the
// bare mesh only 0.5, so the joined top is 2, while the low corner of -0.5 comes from the bare
// mesh.
TEST_F(MeshListTest, BoundsJoinTheScaledSubsetBoxes)
{
    struct Case {
        std::vector<MeshPartDesc> parts;
        Vector3 low, high;
    };
    MeshPartDesc doubled = Part("blade");
    doubled.scale = 2.0f;
    const Case cases[] = {
        {{}, {0, 0, 0}, {0, 0, 0}},
        {{Part("shield")}, {-1, 0, 0}, {1, 3, 1}},
        {{Part("bare")}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {{doubled, Part("bare")}, {-0.5f, -0.5f, -0.5f}, {0.5f, 2, 0.5f}},
    };
    for (const Case& c : cases) {
        // The cases share one list, so each must start by emptying it.
        list->Clear();
        list->AddMeshes(c.parts);
        Math::Box box;
        list->GetBounds(box);
        SCOPED_TRACE(c.parts.size());
        EXPECT_EQ(box.low, c.low);
        EXPECT_EQ(box.high, c.high);
    }
}

// A search walks past meshes without the part: the blade is last of three and is still the one
// found for the weapon line.
TEST_F(MeshListTest, PartsAreFoundInTheFirstMeshThatHasThem)
{
    list->AddMeshes({Part("shield"), Part("twin"), Part("blade")});

    std::vector<Vector3> points;
    ASSERT_TRUE(list->FindLine(points, Linked::kTraceLinePart));
    EXPECT_THAT(points, testing::ElementsAre(Vector3{1, 0, 0}, Vector3{2, 0, 0}));
    EXPECT_FALSE(list->FindLine(points, "nothing"));

    Linked::LinkedMeshEntry entry;
    ASSERT_TRUE(list->FindEntry(entry, Linked::kWeaponLinePart, Linked::kDummyParts));
    EXPECT_EQ(entry.mesh->GetStock().strName, "blade.msh");
    // The kind of part counts as well as its name. The weapon line is a dummy part, so a search
    // among skin parts fails on the same list.
    EXPECT_FALSE(list->FindEntry(entry, Linked::kWeaponLinePart, Linked::kSkinParts));

    list->AddMeshes({Part("ground")});
    ASSERT_TRUE(list->FindEntry(entry, Linked::kGroundPart, Linked::kSkinParts));
    EXPECT_EQ(entry.mesh->GetStock().strName, "ground.msh");
    Linked::IMesh::SkinPart skin;
    ASSERT_TRUE(list->CopySkinPart(skin, Linked::kGroundPart));
    // Six indices make two triangles.
    EXPECT_EQ(skin.vecIndex.size(), 6u);
}

// The ray falls from y = 10 at x = 0.5, z = 0.5. The shield's box runs from (-1, 0, 0) to (1, 3,
// 1), so the ray meets its top at y = 3. Once the shield is removed or cleared the ray must miss,
// which shows that the strategy keeps no box of a mesh that has gone.
TEST_F(MeshListTest, TheStrategyIsGivenEveryMeshAgainOnEveryChange)
{
    const auto hitsDown = [this] {
        Linked::IntersectQuery ray;
        ray.kind = Linked::kTestPicking;
        ray.origin = {0.5f, 10, 0.5f};
        ray.direction = {0, -1, 0};
        Linked::PickResult hit;
        return list->Intersect(ray, hit);
    };
    EXPECT_FALSE(hitsDown());
    list->AddMeshes({Part("shield")});
    EXPECT_TRUE(hitsDown());
    list->RemoveMeshes({Part("shield")});
    EXPECT_FALSE(hitsDown());
    list->AddMeshes({Part("shield")});
    list->Clear();
    EXPECT_FALSE(hitsDown());
}

// A status number is looked up when the mesh is added, not later. The first entry was added
// without an owner and stays without an overlay after the gate becomes the owner.
TEST_F(MeshListTest, DescriptorsTakeTheirStatusFromAGateOwnerOnly)
{
    FakeGate gate;
    gate.statuses[5] = Status(5, 0xFF112233);
    MeshPartDesc graded = Part("blade");
    graded.status = 5;
    MeshPartDesc unknown = Part("shield");
    unknown.status = 6;

    list->AddMeshes({graded});  // no owner yet
    list->SetOwner(&gate);
    list->AddMeshes({graded, unknown, Part("twin")});
    // In order: added before there was an owner, status 5 found, status 6 unknown to the gate, no
    // status asked for.
    EXPECT_THAT(Overlays(), testing::ElementsAre(0u, 0xFF112233u, 0u, 0u));

    // The overlay follows the status record as the effect changes it.
    std::const_pointer_cast<Linked::MeshStatus>(gate.statuses[5])->color = 0x80FFFFFF;
    EXPECT_THAT(Overlays(), testing::ElementsAre(0u, 0x80FFFFFFu, 0u, 0u));

    // Handed to a body of another kind, the list no longer looks at the gate it had: new
    // descriptors take no status and the gate's active status covers nothing, until it is the
    // owner again.
    Linked::CLinkedBody other("Other", std::make_unique<Linked::Kinematic::CNoKinematic>(),
                              std::make_unique<Linked::Mesh::CMesh>(std::make_unique<Linked::Intersect::CAABB>()));
    gate.top = Status(120, 0xFF000120);
    gate.topId = 120;
    list->SetOwner(&other);
    list->AddMeshes({graded});
    // The fifth entry asked for status 5 but found no gate to ask, and the waiting status 120 is
    // not shown. The second entry keeps the status it already had.
    EXPECT_THAT(Overlays(), testing::ElementsAre(0u, 0x80FFFFFFu, 0u, 0u, 0u));
    list->SetOwner(&gate);
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000120u, 0xFF000120u, 0xFF000120u, 0xFF000120u, 0xFF000120u));
}

// While a status covers the list, the entries' own statuses are set aside and come back when it is
// lifted.
TEST_F(MeshListTest, TheActiveStatusCoversEveryEntryAndGoesBackWhenLifted)
{
    FakeGate gate;
    gate.statuses[5] = Status(5, 0xFF000005);
    list->SetOwner(&gate);
    MeshPartDesc graded = Part("shield");
    graded.status = 5;
    list->AddMeshes({graded, Part("twin")});

    gate.top = Status(120, 0xFF000120);
    gate.topId = 120;
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000120u, 0xFF000120u));
    // One active status replaces another directly. The overlay follows gate.top, although topId
    // still says 120.
    gate.top = Status(130, 0xFF000130);
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000130u, 0xFF000130u));

    gate.top = nullptr;
    // The shield gets its own status 5 back and the twin gets none. The change from 120 to 130
    // must not have overwritten what was set aside.
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000005u, 0u));

    // A status that needs a dummy part no mesh here has leaves the list as it is.
    gate.top = Status(140, 0xFF000140, Linked::kWeaponLinePart);
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000005u, 0u));
    list->AddMeshes({Part("blade")});
    // The blade brings the weapon line part, so the waiting status now covers all three entries,
    // not just the blade.
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000140u, 0xFF000140u, 0xFF000140u));
}

// The first collect sets aside the statuses of one entry. By the time the cover is lifted there
// are two, so the counts no longer match.
TEST_F(MeshListTest, ACountThatChangedWhileCoveredIsReportedAndNothingIsRestored)
{
    FakeGate gate;
    list->SetOwner(&gate);
    list->AddMeshes({Part("shield")});
    gate.top = Status(120, 0xFF000120);
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000120u));

    list->AddMeshes({Part("twin")});
    gate.top = nullptr;
    // The first entry keeps the covering overlay and the new one has none. The diagnostic says
    // that the numbers of render meshes and mesh statuses differ.
    EXPECT_THAT(Overlays(), testing::ElementsAre(0xFF000120u, 0u));
    EXPECT_THAT(diagnostics, testing::Contains("RenderMesh 와 MeshStatus 의 개수가 서로 다릅니다."));
}

// Both an own status and an active one are present, and a split gate suppresses the two alike.
TEST_F(MeshListTest, ASplitDollShowsNoStatuses)
{
    FakeGate gate;
    gate.statuses[5] = Status(5, 0xFF000005);
    list->SetOwner(&gate);
    MeshPartDesc graded = Part("shield");
    graded.status = 5;
    list->AddMeshes({graded});
    gate.top = Status(120, 0xFF000120);
    gate.split = true;
    EXPECT_THAT(Overlays(), testing::ElementsAre(0u));
}

// Kinds 0 to 4 give a list. The values next to that range on either side, -1 and 5, give null.
TEST_F(MeshListTest, FactoryMakesMeshListsOnlyForKnownIntersectionKinds)
{
    Linked::Factory::CFactory factory;
    for (std::int32_t kind : {0, 1, 2, 3, 4})
        EXPECT_NE(factory.CreateMeshList(kind), nullptr) << kind;
    EXPECT_EQ(factory.CreateMeshList(5), nullptr);
    EXPECT_EQ(factory.CreateMeshList(-1), nullptr);
}

} // namespace MeshListTesting
