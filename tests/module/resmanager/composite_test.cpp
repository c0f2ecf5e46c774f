// The texture pack and the simple object: units that hold other units, taken at once or through
// the request queue.

#include <memory>
#include <string>
#include <vector>

#include "composite_fixture.h"
#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/simpleobject.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace {

using namespace Framework::ResManager;
using namespace Framework::ResManager::Resource::Units;
using Framework::DriverKernel::IData;
using Framework::DriverKernel::Data::Text2;

// Builds the text in memory, so that a unit can be loaded without a file. It is returned as an
// owning IData pointer because Load() takes that pointer by reference and empties it when it
// accepts the data.
std::unique_ptr<IData> TextOf(const std::vector<std::string>& lines)
{
    auto text = std::make_unique<Text2>();
    for (const std::string& line : lines)
        text->AddLine(line);
    return text;
}

// A mesh file with nothing but zeros after its version. The object tests only need a mesh that
// loads and reports its type.
const std::string kEmptyMesh = Sample().U32(0x20031117).Raw(std::string(108, '\0')).Words({0, 0, 0, 0}).Bytes();

class TexturePackTest : public CompositeTest {
protected:
    void SetUp() override
    {
        CompositeTest::SetUp();
        // There is no tex/b.dds, and the plain names exist beside the prefixed ones, so the name
        // of a loaded texture tells whether the prefix was applied.
        for (const char* name : {"tex/a.dds", "tex/c.dds", "tex/m.dds", "a.dds", "b.dds", "m.dds"})
            WriteData("Texture", name, "image");
    }
};

TEST_F(TexturePackTest, SlotsAndPrefixComeFromTwoTokenLines)
{
    // Only lines of exactly two tokens count, so "1 b.dds extra" and "x" are skipped. "0x1 c.dds"
    // fills no slot either: slot 0 keeps a.dds and there is no slot 1. Slot 5000 is refused with a
    // diagnostic.
    WriteData("TPack", "p.tpack",
              Lines({"texpath tex", "0 a.dds", "s2 m.dds", "1 b.dds extra", "0x1 c.dds", "5000 z.dds", "x"}));
    auto* pack = static_cast<TexturePack*>(LoadTexturePack("P.tpack"));
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->GetStock().bLoaded);
    ASSERT_EQ(pack->GetTextureCount(), 1u);
    ASSERT_NE(pack->GetTexture(0), nullptr);
    EXPECT_EQ(pack->GetTexture(0)->GetStock().strName, "tex/a.dds");
    EXPECT_EQ(pack->GetTexture(1), nullptr);
    // The list reaches up to the highest slot used, so "s2" alone makes three masks, of which 0
    // and 1 are null. Callers must expect null inside the count. The textures are not lengthened
    // to match.
    ASSERT_EQ(pack->GetMaskCount(), 3u);
    EXPECT_EQ(pack->GetMask(0), nullptr);
    EXPECT_EQ(pack->GetMask(1), nullptr);
    ASSERT_NE(pack->GetMask(2), nullptr);
    EXPECT_EQ(pack->GetMask(2)->GetStock().strName, "tex/m.dds");
    // The gaps at masks 0 and 1 are reported but do not fail the load. The diagnostic has the name
    // in lower case although the pack was asked for as P.tpack.
    EXPECT_THAT(diagnostics, testing::Contains("TPack에 마스크 텍스쳐가 세팅 되어 있지 않음 p.tpack"));
    EXPECT_THAT(diagnostics, testing::Contains("TPack slot number out of range : 5000 p.tpack"));

    // Unload gives every texture back.
    IResource* texture = pack->GetTexture(0);
    // The pack holds the only reference. The texture can still be looked at after Unload() because
    // the repository keeps a unit whose count has dropped to 0.
    EXPECT_EQ(texture->GetStock().nRefCount, 1);
    pack->Unload();
    EXPECT_EQ(texture->GetStock().nRefCount, 0);
    EXPECT_EQ(pack->GetTextureCount(), 0u);
    EXPECT_EQ(pack->GetMaskCount(), 0u);
    EXPECT_TRUE(pack->GetStock().bReleased);
    // Unload() empties the pack but leaves the reference that the load gave to the caller, which
    // is returned here.
    Repository().Release(pack);
}

TEST_F(TexturePackTest, LoneSAndWrittenSeparatorsAndEmptySlots)
{
    // An "s" without a number means mask 0. The prefix gets a separator only where it lacks one:
    // "tex" and "tex/" both lead to tex/m.dds.
    WriteData("TPack", "q.tpack", Lines({"texpath tex/", "s m.dds", "2 c.dds"}));
    auto* pack = static_cast<TexturePack*>(LoadTexturePack("q.tpack"));
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->GetTextureCount(), 3u);
    EXPECT_EQ(pack->GetTexture(0), nullptr);
    EXPECT_EQ(pack->GetTexture(2)->GetStock().strName, "tex/c.dds");  // "tex/" kept as written
    // Only mask 0 is named, yet there are three: the mask list is made at least as long as the
    // texture list, which slot 2 stretched to three.
    EXPECT_EQ(pack->GetMaskCount(), 3u);
    ASSERT_NE(pack->GetMask(0), nullptr);
    EXPECT_EQ(pack->GetMask(0)->GetStock().strName, "tex/m.dds");
    EXPECT_THAT(diagnostics, testing::Contains("TPack에 텍스쳐가 세팅 되어 있지 않음 q.tpack"));
    Repository().Release(pack);
}

TEST_F(TexturePackTest, RequestedPackWaitsUntilItsTexturesHaveLoaded)
{
    TexturePack pack("p.tpack");
    // With bSync at 0 the pack asks for its textures through the queue instead of loading them at
    // once. Load() then returns true while bLoaded stays false: the data was accepted, but the
    // pack is not ready.
    pack.GetStock().bSync = 0;
    std::unique_ptr<IData> text = TextOf({"0 a.dds", "s0 m.dds"});
    ASSERT_TRUE(pack.Load(text));
    EXPECT_FALSE(pack.GetStock().bLoaded);
    ASSERT_NE(pack.GetTexture(0), nullptr);
    EXPECT_FALSE(pack.GetTexture(0)->GetStock().bLoaded);  // requested, not read yet

    // A waiting pack is loaded again with its text. It already has its slots, so the empty text
    // does not clear them; the call only checks whether the textures have arrived. The text is
    // taken even when the answer is not yet.
    std::unique_ptr<IData> again = TextOf({});
    ASSERT_TRUE(pack.Load(again));
    EXPECT_EQ(again, nullptr);
    EXPECT_FALSE(pack.GetStock().bLoaded);

    Queue().Process();
    EXPECT_TRUE(pack.GetTexture(0)->GetStock().bLoaded);
    EXPECT_TRUE(pack.GetMask(0)->GetStock().bLoaded);
    // The earlier text was consumed, so a new one is needed for the call that finds both textures
    // loaded.
    again = TextOf({});
    ASSERT_TRUE(pack.Load(again));
    EXPECT_TRUE(pack.GetStock().bLoaded);
}

TEST_F(TexturePackTest, RequestedPackLoadsOnALaterTickThanItsTextures)
{
    WriteData("TPack", "p.tpack", Lines({"0 a.dds", "1 b.dds"}));
    IResource* pack = RequestTexturePack("p.tpack");
    ASSERT_NE(pack, nullptr);
    Queue().Process();  // the pack requests a and b, which load after it in the same tick
    EXPECT_FALSE(pack->GetStock().bLoaded);
    // The textures are in the repository after the first tick, but the pack had its turn before
    // they were read. It is tried again on the next tick and finds them ready.
    EXPECT_TRUE(Repository().Exists({"a.dds", ResourceType::Texture}));
    Queue().Process();
    EXPECT_TRUE(pack->GetStock().bLoaded);
    Repository().Release(pack);
}

TEST_F(TexturePackTest, OtherDataIsRefused)
{
    std::unique_ptr<IData> data = std::make_unique<Framework::DriverKernel::Data::Binary>();
    TexturePack pack("p.tpack");
    EXPECT_FALSE(pack.Load(data));
    // Refused data stays with the caller, while accepted data leaves a null pointer. That is why
    // the same pointer can be offered to the object as well.
    EXPECT_NE(data, nullptr);
    SimpleObject object("o.sobj");
    EXPECT_FALSE(object.Load(data));
    EXPECT_NE(data, nullptr);
}

class SimpleObjectTest : public CompositeTest {
protected:
    void SetUp() override
    {
        CompositeTest::SetUp();
        WriteData("Texture", "a.dds", "image");
    }
};

TEST_F(SimpleObjectTest, MeshAloneNamesItsTexturePack)
{
    WriteData("Mesh", "house.msh", kEmptyMesh);
    WriteData("TPack", "house.tpack", Lines({"0 a.dds"}));
    WriteData("Object", "house.sobj", Lines({"mesh house.msh"}));
    auto* object = static_cast<SimpleObject*>(Repository().Load({"house.sobj", ResourceType::SimpleObject}));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->GetStock().bLoaded);
    // Without a texpack line the name is taken from the mesh: house.msh gives house.tpack.
    EXPECT_EQ(object->GetTexturePackName(), "house.tpack");
    ASSERT_NE(object->GetMesh(), nullptr);
    EXPECT_EQ(object->GetMesh()->GetType(), ResourceType::Mesh);
    ASSERT_NE(object->GetTexturePack(), nullptr);
    EXPECT_EQ(object->GetTexturePack()->GetStock().strName, "house.tpack");
    EXPECT_EQ(object->GetBone(), nullptr);
    EXPECT_EQ(object->GetBoneAnimation(), nullptr);
    EXPECT_FLOAT_EQ(object->GetAnimationSpeed(), 1.0f);
    EXPECT_EQ(object->GetShadow(), 0);
    Repository().Release(object);
}

TEST_F(SimpleObjectTest, EveryKeyIsReadAndMalformedLinesIgnored)
{
    SimpleObject object("o.sobj");
    // An unknown mesh type leaves Tree in place, and the short "uvanim 9 9" and the bare "shadow"
    // leave the earlier values. Keys are case-sensitive, so "Mesh other.msh" does not replace
    // m.msh. Flags take any non-zero number, as "twoside 5" shows.
    std::unique_ptr<IData> text = TextOf({"mesh m.msh", "texpack t.tpack", "skeleton s.bone", "animation walk.ani",
                                          "shadow 2", "nofog 1", "meshtype tree", "meshtype stone", "transparent 3",
                                          "material 7", "twoside 5", "maxdiffuse 1", "uvanim 0.5 -1 2",
                                          "uvanim 9 9", "shadow", "Mesh other.msh", "// mesh x.msh"});
    ASSERT_TRUE(object.Load(text));
    EXPECT_EQ(object.GetMeshName(), "m.msh");
    EXPECT_EQ(object.GetTexturePackName(), "t.tpack");
    EXPECT_EQ(object.GetSkeletonName(), "s.bone");
    EXPECT_EQ(object.GetAnimationName(), "walk.ani");
    EXPECT_FLOAT_EQ(object.GetAnimationSpeed(), 1.0f);
    EXPECT_EQ(object.GetShadow(), 2);
    EXPECT_EQ(object.GetNoFog(), 1);
    EXPECT_EQ(object.GetMeshKind(), SimpleObject::Tree);
    EXPECT_EQ(object.GetTransparent(), 3);
    EXPECT_EQ(object.GetMaterial(), 7u);
    EXPECT_TRUE(object.IsTwoSided());
    EXPECT_TRUE(object.HasDiffuseLimit());
    EXPECT_EQ(object.GetUVAnimation(), (std::array<float, 3>{0.5f, -1.0f, 2.0f}));
    // None of the files exists: the units stay null and the description still loads.
    EXPECT_TRUE(object.GetStock().bLoaded);
    EXPECT_EQ(object.GetMesh(), nullptr);

    SimpleObject other("p.sobj");
    // Here the unknown type comes first and the kind stays None, so the word is ignored rather
    // than stored. With no mesh line there is no name to make a texture pack name from.
    text = TextOf({"meshtype stone", "animation run.ani 0.5"});
    ASSERT_TRUE(other.Load(text));
    EXPECT_EQ(other.GetMeshKind(), SimpleObject::None);
    EXPECT_FLOAT_EQ(other.GetAnimationSpeed(), 0.5f);
    EXPECT_TRUE(other.GetTexturePackName().empty());
}

TEST_F(SimpleObjectTest, SaveAppendsTheDescriptionInItsOrder)
{
    SimpleObject object("o.sobj");
    std::unique_ptr<IData> text =
        TextOf({"shadow 2", "animation walk.ani 1.5", "skeleton s.bone", "mesh m.msh", "nofog 1"});
    ASSERT_TRUE(object.Load(text));
    // Load() does not keep the text, and Save() writes through the text in pData, so it fails
    // until one is put there.
    EXPECT_FALSE(object.Save("out.sobj"));  // nothing kept to save into
    object.GetStock().pData = std::make_unique<Text2>();
    ASSERT_TRUE(object.Save("out.sobj"));
    // The order is fixed and does not follow the input. The derived pack name is written out as if
    // it had been given, the speed gets six decimals, and nofog is not written at all.
    EXPECT_EQ(ReadFile("Data/Object/out.sobj"),
              Lines({"mesh m.msh", "texpack m.tpack", "skeleton s.bone", "animation walk.ani 1.500000", "shadow 2"}));
}

TEST_F(SimpleObjectTest, RequestedObjectLoadsOnceItsUnitsHave)
{
    WriteData("Mesh", "house.msh", kEmptyMesh);
    WriteData("TPack", "house.tpack", Lines({"0 a.dds"}));
    WriteData("Object", "house.sobj", Lines({"mesh house.msh"}));
    auto* object = static_cast<SimpleObject*>(Repository().Request({"house.sobj", ResourceType::SimpleObject}));
    ASSERT_NE(object, nullptr);
    Queue().Process();  // the object, then its mesh and pack; the pack requests its texture
    EXPECT_FALSE(object->GetStock().bLoaded);
    ASSERT_NE(object->GetMesh(), nullptr);
    // Units requested during a tick are still handled in that tick. The mesh needs nothing more
    // and is loaded, while the pack has only just requested a.dds.
    EXPECT_TRUE(object->GetMesh()->GetStock().bLoaded);
    EXPECT_FALSE(object->GetTexturePack()->GetStock().bLoaded);
    Queue().Process();  // the object still waits for the pack; the texture loads
    Queue().Process();  // the pack has all its textures
    // In the third tick the object had its turn before the pack was complete, so it needs one
    // more. Each level of units held by units can cost a tick like this.
    Queue().Process();
    EXPECT_TRUE(object->GetTexturePack()->GetStock().bLoaded);
    EXPECT_TRUE(object->GetStock().bLoaded);

    // The pool gives everything back when it goes.
    Repository().Release(object);
}

} // namespace
