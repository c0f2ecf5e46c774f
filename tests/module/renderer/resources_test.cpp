// Texture adapters made from texture resources (formats, cubes, files that cannot be read, the
// console line, the queries, the resource's listener and the purge) and the static map geometry
// kept per group of zones, over files of a temporary installation and the recording device.

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "dds_file.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/property.h"
#include "renderer_fixture.h"

namespace ResourceTesting {

using namespace Platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using Framework::ResManager::IResource;

// A 2 x 2 uncompressed 24-bit TGA file of one colour.
std::string Tga24(std::uint32_t color)
{
    // Starts from a zeroed 18-byte TGA header and sets the fields the format needs: type 2 for
    // uncompressed true colour, the low bytes of width and height, 24 bits a texel, and 0x20 in
    // the descriptor for a first row at the top.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (int i = 0; i < 4; ++i) {
        // TGA stores a texel as blue, green, red, so the colour goes out low byte first and its
        // top byte is dropped: 0x00336699 becomes 99 66 33. Four texels make the file 18 + 12 = 30
        // bytes long.
        for (int shift = 0; shift < 24; shift += 8)
            bytes += static_cast<char>(color >> shift);
    }
    return bytes;
}

// Sixteen equal texels fill a 4 x 4 image. The alpha of 0x80 lies between clear and opaque.
const std::vector<std::uint32_t> kTexels(16, 0x80FF8000u);

// Keeps the references that Load takes, so that a test can end early at a failed ASSERT and
// TearDown still gives them back.
class TextureAdapterTest : public ResourceRendererTest {
protected:
    void TearDown() override
    {
        // The references go back before the base TearDown, which destroys the render core, then
        // the data files and the kernel.
        for (IResource* texture : held)
            IResource::IRepository::ms_pInstance->Release(texture);
        held.clear();
        ResourceRendererTest::TearDown();
    }

    // Loads the texture resource of a file (the adapter is made as it loads).
    IResource* Load(const std::string& name)
    {
        IResource* texture = Framework::ResManager::LoadTexture(name);
        // A null result is not kept, so the release loops need no check of their own.
        if (texture != nullptr)
            held.push_back(texture);
        return texture;
    }

    // Reads through core, so MakeCore has to come first.
    CResourceAdapter& Adapters() { return *core->GetResourceAdapter(); }

    std::vector<IResource*> held;
};

TEST_F(TextureAdapterTest, TheFormatFollowsTheTextureDepthTheNameAndWhatTheDeviceCanHave)
{
    Write("Texture/a.dds", Writers::DdsOf(D3DFMT_DXT5, 4, 4, kTexels));
    Write("Texture/b.tga", Tga24(0x00336699u));
    struct Case {
        const char* what;
        std::uint32_t depth;
        std::vector<D3DFORMAT> unavailable;
        const char* file;
        std::vector<std::string> made;  // the texture creations, as logged
    };
    // The logged numbers follow the arguments of CreateTexture: width, height, levels, usage,
    // format, pool. Format 894720068 is the code of DXT5; 21, 22, 23, 24 and 26 are A8R8G8B8,
    // X8R8G8B8, R5G6B5, X1R5G5B5 and A4R4G4B4. A 4 x 4 image has 3 levels (4, 2, 1) and a 2 x 2
    // image has 2. A DDS file's own format is tried first and leaves a failed call, while R5G6B5
    // is passed over without one.
    const Case cases[] = {
        {"32-bit, a DDS file: its own format", 32, {}, "a.dds", {"CreateTexture 4 4 3 0 894720068 1 = texture"}},
        {"32-bit, a DDS file the device cannot have: A8R8G8B8", 32, {D3DFMT_DXT5}, "a.dds",
         {"CreateTexture 4 4 3 0 894720068 1 failed", "CreateTexture 4 4 3 0 21 1 = texture"}},
        {"32-bit, another file: X8R8G8B8", 32, {}, "b.tga", {"CreateTexture 2 2 2 0 22 1 = texture"}},
        {"16-bit, a DDS file the device cannot have: A4R4G4B4", 16, {D3DFMT_DXT5}, "a.dds",
         {"CreateTexture 4 4 3 0 894720068 1 failed", "CreateTexture 4 4 3 0 26 1 = texture"}},
        {"16-bit, another file: R5G6B5 where it is usable", 16, {}, "b.tga", {"CreateTexture 2 2 2 0 23 1 = texture"}},
        {"16-bit, another file: X1R5G5B5 where it is not", 16, {D3DFMT_R5G6B5}, "b.tga",
         {"CreateTexture 2 2 2 0 24 1 = texture"}},
    };
    for (const Case& c : cases) {
        // The set is replaced whole, so no format stays unavailable from the case before, and it
        // is in place before the core first sees the device.
        Render().unavailableFormats = {c.unavailable.begin(), c.unavailable.end()};
        DeviceSettings settings = Settings();
        settings.textureDepth = c.depth;
        MakeCore(settings);
        // Drops what was logged while the core was made, so that textures of its own cannot count
        // as the file's.
        Render().calls.clear();
        ASSERT_NE(Load(c.file), nullptr) << c.what;
        std::vector<std::string> made;
        for (std::string call : Render().CallsStartingWith("CreateTexture")) {
            // A successful call ends in a running number that depends on earlier creations;
            // without it the text can be compared. A failed call ends in a letter and stays as it
            // is. The cast keeps isdigit defined for negative chars.
            while (std::isdigit(static_cast<unsigned char>(call.back())))  // the texture's number
                call.pop_back();
            made.push_back(call);
        }
        EXPECT_EQ(made, c.made) << c.what;
        for (IResource* texture : held)
            IResource::IRepository::ms_pInstance->Release(texture);
        // Emptied at once, or TearDown would release the same references again.
        held.clear();
        // Takes the resource out of the repository as well. Otherwise the next case with a.dds
        // could get the loaded resource back and create no texture under its own settings.
        IResource::IRepository::ms_pInstance->Remove({c.file, Framework::ResManager::ResourceType::Texture});
        core.reset();
    }
}

TEST_F(TextureAdapterTest, ACubeNameMakesACubeAndAFileThatCannotBeReadGivesOneTexel)
{
    const std::array<std::uint32_t, 6> faces = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                                0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    // Edge 8 with 4 levels is a full chain: 8, 4, 2, 1.
    Write("Texture/Water/SkyCube=.dds", Writers::DdsCube(D3DFMT_A8R8G8B8, 8, faces, 4));
    // The text begins with the four bytes that mark a DDS file, but its 24 bytes are too short for
    // a header. The file is thus recognised by its start and fails later.
    Write("Texture/broken.dds", "DDS but nothing after it");
    MakeCore(Settings());
    // Discards the lines printed while the core was made; the check further down expects exactly
    // the two texture lines.
    TakeConsoleLines();
    const CTextureAdapter* cube = Adapters().Get(Load("Water/SkyCube=.dds"));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->GetTexture(), nullptr);
    EXPECT_EQ(cube->GetTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(cube->GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(cube->GetWidth(), 8u);
    EXPECT_EQ(cube->GetImageInfo().resourceType, D3DRTYPE_CUBETEXTURE);
    // Edge 8, 4 levels, usage 0, format 21 (A8R8G8B8), pool 1. The match is on the start because
    // the cube's number follows.
    EXPECT_THAT(Render().CallsStartingWith("CreateCubeTexture"), ElementsAre(StartsWith("CreateCubeTexture 8 4 0 21 1 = cube")));

    const CTextureAdapter* broken = Adapters().Get(Load("broken.dds"));
    // An unreadable file still gets an adapter. Callers receive a valid pointer and have to expect
    // a null texture behind it, with a size of 1 x 1.
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetTexture(), nullptr);
    EXPECT_EQ(broken->GetWidth(), 1u);
    EXPECT_EQ(broken->GetHeight(), 1u);
    const ImageInfo& info = broken->GetImageInfo();
    EXPECT_EQ((std::array<std::uint32_t, 7>{info.width, info.height, info.depth, info.mipLevels, info.format,
                                            info.resourceType, info.imageFileFormat}),
              (std::array<std::uint32_t, 7>{1, 1, 16, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_DDS}));
    // The names appear in lower case although the file was asked for as Water/SkyCube=.dds. The
    // cube's size is that of one face at its top level, 8 x 8 x 4 = 256, without the other faces
    // or the smaller levels. The broken file counts as one texel of 4 bytes.
    EXPECT_THAT(TakeConsoleLines(),
                ElementsAre("Texture water/skycube=.dds created. w: 8 h: 8. size: 256 bytes. miplevel: 4",
                            "Texture broken.dds created. w: 1 h: 1. size: 4 bytes. miplevel: 1"));
    // Binding it binds no texture.
    Render().calls.clear();
    core->GetDxMgr()->SetTexture(0, held.back());
    EXPECT_THAT(Render().CallsStartingWith("SetTexture"), ElementsAre("SetTexture 0 null"));
    // Its file is named as damaged, once.
    Adapters().OnTextureReleased(held.back());
    // Asks for the adapter again after its release. The count below must still be 1, so a second
    // request may not report the same file again.
    Adapters().Get(held.back());
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Talmire: " + root + "Texture/broken.dds is damaged: it is no image this program reads."),
              1);
}

TEST_F(TextureAdapterTest, ATextureTheDeviceCannotMakeIsNoFaultOfItsFile)
{
    Write("Texture/a.dds", Writers::DdsOf(D3DFMT_DXT5, 4, 4, kTexels));
    // At 32-bit depth the DDS file's own format is tried and then A8R8G8B8. With both unavailable
    // no texture can be made, although the file itself is sound.
    Render().unavailableFormats = {D3DFMT_DXT5, D3DFMT_A8R8G8B8};
    MakeCore(Settings());
    const CTextureAdapter* adapter = Adapters().Get(Load("a.dds"));
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->GetTexture(), nullptr);
    // A null texture alone does not mean a bad file: the damage message is kept for files that
    // cannot be read, and a refusal by the device must not raise it.
    EXPECT_THAT(boxes, testing::Each(testing::Not(testing::HasSubstr("is damaged"))));
}

TEST_F(TextureAdapterTest, TheLineCountsTheBytesOfTheFormatAndTheQueriesReadIt)
{
    struct Case {
        D3DFORMAT format;
        const char* name;
        std::uint32_t texelBytes;
        bool alpha, mask, additive;
    };
    // Formats with one bit of alpha (DXT1, A1R5G5B5) answer as a mask and not as alpha; those with
    // more bits answer as alpha, and R5G6B5 as neither. The additive row is the one with '#' in
    // its name.
    const Case cases[] = {
        {D3DFMT_DXT1, "dxt1.dds", 4, false, true, false},     {D3DFMT_DXT5, "dxt5.dds", 4, true, false, false},
        {D3DFMT_A8R8G8B8, "argb#.dds", 4, true, false, true}, {D3DFMT_A4R4G4B4, "a4.dds", 2, true, false, false},
        {D3DFMT_A1R5G5B5, "a1.dds", 2, false, true, false},   {D3DFMT_R5G6B5, "r5.dds", 2, false, false, false},
    };
    for (const Case& c : cases)
        Write(std::string("Texture/") + c.name, Writers::DdsOf(c.format, 4, 4, kTexels));
    MakeCore(Settings());
    for (const Case& c : cases) {
        // Empties the console for each case, so that ElementsAre sees the line of this texture
        // alone.
        TakeConsoleLines();
        const CTextureAdapter* adapter = Adapters().Get(Load(c.name));
        ASSERT_NE(adapter, nullptr) << c.name;
        EXPECT_EQ(adapter->GetFormat(), c.format) << c.name;
        // The size is texels times the table's bytes: 16 x 4 = 64 for A8R8G8B8 and 16 x 2 = 32 for
        // R5G6B5. The compressed formats are counted at 4 bytes a texel too, not by their blocks.
        EXPECT_THAT(TakeConsoleLines(), ElementsAre(std::string("Texture ") + c.name + " created. w: 4 h: 4. size: " +
                                                    std::to_string(16 * c.texelBytes) + " bytes. miplevel: 1"));
        EXPECT_EQ(adapter->HasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(adapter->HasAlphaMask(), c.mask) << c.name;
        EXPECT_EQ(adapter->IsAdditive(), c.additive) << c.name;
    }
}

TEST_F(TextureAdapterTest, TheResourceCountsAUseAndItsGoingDeletesTheAdapterWhateverTheCount)
{
    Write("Texture/a.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, kTexels));
    MakeCore(Settings());
    IResource* texture = Load("a.dds");
    CTextureAdapter* adapter = Adapters().Find(texture);
    ASSERT_NE(adapter, nullptr);
    // Nobody but the loading resource has asked for the adapter yet, so this one use is the
    // resource's own.
    EXPECT_EQ(adapter->GetUseCount(), 1);
    // Raises the count to 2, so the deletion below cannot be the result of a count that fell to
    // zero.
    adapter->AddUse();
    // Bound on a stage; when the adapter goes the stage forgets the key, so that a new adapter of
    // the same resource is bound again.
    core->GetDxMgr()->SetTexture(0, texture);
    IResource::IRepository::ms_pInstance->Release(texture);
    held.clear();
    // Removing the resource takes its adapter along, and the adapter pointer above must not be
    // used from here on.
    IResource::IRepository::ms_pInstance->Remove({"a.dds", Framework::ResManager::ResourceType::Texture});
    EXPECT_EQ(Adapters().GetCount(), 0u);
    texture = Load("a.dds");
    Render().calls.clear();
    core->GetDxMgr()->SetTexture(0, texture);
    // The log was cleared just before, so one call proves that the new adapter reached the device
    // and was not skipped as already bound.
    EXPECT_EQ(Render().CallsStartingWith("SetTexture 0 texture").size(), 1u);

    // The image description of a texture by name comes from its adapter.
    IRenderer::TextureInfo info;
    ASSERT_TRUE(core->GetTextureInfo("a.dds", info));
    EXPECT_EQ(info.dwWidth, 4u);
    EXPECT_EQ(info.dwFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.dwImageFileFormat, D3DXIFF_DDS);
    // A name without a file makes the query return false.
    EXPECT_FALSE(core->GetTextureInfo("missing.dds", info));
}

TEST_F(TextureAdapterTest, APurgeKeepsTexturesInUseOrTouchedSinceTheCutOff)
{
    for (const char* name : {"used.dds", "recent.dds", "old.dds"})
        Write(std::string("Texture/") + name, Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, kTexels));
    clock->Set(1000);
    MakeCore(Settings());
    IResource* used = Load("used.dds");
    IResource* recent = Load("recent.dds");
    IResource* old = Load("old.dds");
    // Takes away the use that the resource counted at loading. The count is then 0, and age alone
    // decides whether the adapter stays.
    Adapters().Find(recent)->RemoveUse();
    Adapters().Find(old)->RemoveUse();
    // Gives the used texture the same old time as old.dds, so that its use count is what keeps it.
    Adapters().Find(used)->Touch(1000);
    clock->Set(60500);
    // Get renews the time but adds no use, since the second purge can still remove this adapter.
    Adapters().Get(recent);  // touched at 60500
    const std::uint32_t now = 120000;
    // The argument is a point in time, not an age. With a cut-off of 60000, recent (60500) stays,
    // old (1000) goes, and used (1000) stays for its count of 1.
    Adapters().Purge(now - 60000);
    EXPECT_NE(Adapters().Find(used), nullptr);
    EXPECT_NE(Adapters().Find(recent), nullptr);
    EXPECT_EQ(Adapters().Find(old), nullptr);
    // With the cut-off at 120000 the time 60500 is too old as well, so recent goes.
    Adapters().Purge(now);
    EXPECT_NE(Adapters().Find(used), nullptr);
    EXPECT_EQ(Adapters().Find(recent), nullptr);
}

TEST_F(TextureAdapterTest, EffectTexturesComeFromTheAdaptersAndAWrongKeyIsReported)
{
    // The files have to exist before MakeCore, because the test dereferences the core's geometry
    // effect.
    WriteEffects();
    Write("Texture/a.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, kTexels));
    MakeCore(Settings());
    IResource* texture = Load("a.dds");
    CDxMgr& manager = *core->GetDxMgr();
    EffectWrapper& geometry = *core->GetEffects()->GetEffect(kEffectGeometry);
    manager.SetEffectTexture(kEffectGeometry, 55, texture);
    EXPECT_EQ(geometry.GetEffect()->GetTexture(geometry.GetHandle(55)), Adapters().Find(texture)->GetTexture());
    manager.SetEffectShadowTexture(kEffectGeometry, 56);
    EXPECT_EQ(geometry.GetEffect()->GetTexture(geometry.GetHandle(56)), manager.GetShadowTexture());

    std::vector<std::string> reports;
    // The hook captures the local vector by reference, so it is taken off again before the test
    // ends.
    SetDiagnosticHook([&](const char* text) { reports.push_back(text); });
    // A resource of another kind, standing where a texture is expected.
    Framework::ResManager::Resource::Units::Property notATexture("x.txt");
    manager.SetEffectTexture(kEffectGeometry, 55, &notATexture);
    SetDiagnosticHook(nullptr);
    EXPECT_THAT(reports, Contains("Wrong Texture Adapter"));
    // A wrong key clears the parameter; the texture set before does not stay in it.
    EXPECT_EQ(geometry.GetEffect()->GetTexture(geometry.GetHandle(55)), nullptr);
    // Sets a real texture again, so that the null of the next call has something to clear.
    manager.SetEffectTexture(kEffectGeometry, 55, texture);
    manager.SetEffectTexture(kEffectGeometry, 55, nullptr);
    EXPECT_EQ(geometry.GetEffect()->GetTexture(geometry.GetHandle(55)), nullptr);
}

// Static geometry of a map of width x height cells, written through the map format's writer.
class StaticGeometryTest : public ResourceRendererTest {
protected:
    void WriteMap(const std::string& name, std::uint32_t width, std::uint32_t height)
    {
        namespace Data = Framework::DriverKernel::Data;
        std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(width, height);
        // One pattern for all cells makes the zones batch alike. The strip's expected index size,
        // half of that of a 16-zone group in the other map, depends on this.
        for (std::uint16_t& pattern : map->GetStock().vecTexPattern)
            pattern = 0;
        Data::Buffer buffer(4 * 1024 * 1024);
        ASSERT_TRUE(map->Save(buffer));
        // Writes the part of the buffer that Save filled. The length is passed because the map
        // data may contain zero bytes, at which a plain C string would end.
        Write("Map/" + name, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }

    using Map = Framework::ResManager::Resource::Units::Map;

    // The bytes of the indices of a zone's batches.
    static std::uint64_t IndexBytes(const Map& map, std::uint32_t zone)
    {
        // Zones are 16 cells wide and numbered row by row. On a map 128 cells wide there are 8
        // across, so zone 35 is column 3, row 4.
        const std::uint32_t across = map.GetMapWidth() / 16;
        const Map::SceneNode* leaf = map.GetNode(map.GetMapStock().mapZone.at({zone % across, zone / across}));
        std::uint64_t bytes = 0;
        for (const auto& [key, batch] : leaf->mapBatch)
            bytes += batch.vecIndex.size() * 2;
        return bytes;
    }
};

TEST_F(StaticGeometryTest, ZonesShareTheirGroupsBufferUpToTheZoneCount)
{
    WriteMap("field.map", 128, 128);  // 8 x 8 zones
    WriteMap("strip.map", 128, 16);   // 8 zones
    MakeCore(Settings());
    auto* map = static_cast<Map*>(Framework::ResManager::LoadMap("field.map"));
    auto* strip = static_cast<Map*>(Framework::ResManager::LoadMap("strip.map"));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(strip, nullptr);
    GeometryBufferManager& buffers = *core->GetGeometryBufferManager();
    // The groups made below carry this time, which the purge compares with its cut-off.
    clock->Set(5000);
    TakeConsoleLines();

    GeometryBufferManager::StaticGeometry* group = buffers.GetStaticGeometry(map, 35);
    ASSERT_NE(group, nullptr);
    // Groups are runs of 16 zones: 35 and 47 both fall in 32 to 47, and 48 opens the next one.
    EXPECT_EQ(buffers.GetStaticGeometry(map, 47), group);
    GeometryBufferManager::StaticGeometry* next = buffers.GetStaticGeometry(map, 48);
    EXPECT_NE(next, group);
    std::uint64_t indexBytes = 0;
    for (std::uint32_t zone = 32; zone < 48; ++zone) {
        // Starts are counted in vertices from the group's beginning, 1024 for each zone: zone 35
        // is entry 3 and starts at 3072.
        EXPECT_EQ(group->vertexStart[zone - 32], (zone - 32) * 1024) << zone;
        // Index starts count indices, not bytes, hence the half of the running byte sum.
        EXPECT_EQ(group->indexStart[zone - 32], indexBytes / 2) << zone;
        indexBytes += IndexBytes(*map, zone);
    }
    // The strip has 8 zones, so its group ends there and entry 7 is the last.
    EXPECT_EQ(buffers.GetStaticGeometry(strip, 3)->vertexStart[7], 7u * 1024);
    // A line names the zone that was asked for and, in brackets, the zones copied. A vertex takes
    // 36 bytes: 16 x 1024 x 36 = 589824, and half of that for the strip. The second request in the
    // first group prints nothing.
    EXPECT_THAT(TakeConsoleLines(),
                ElementsAre("field.map:35(16) static geometry buffer created. vb: 589824 bytes, ib: " +
                                std::to_string(indexBytes) + " bytes",
                            "field.map:48(16) static geometry buffer created. vb: 589824 bytes, ib: " +
                                std::to_string(indexBytes) + " bytes",
                            "strip.map:3(8) static geometry buffer created. vb: 294912 bytes, ib: " +
                                std::to_string(indexBytes / 2) + " bytes"));

    // A group used again lives on; the others go at the purge.
    clock->Set(70000);
    // Zone 40 lies in the group of zone 35, whose time becomes 70000. The other two groups stay at
    // 5000, before the cut-off of 10000.
    buffers.GetStaticGeometry(map, 40);
    buffers.Purge(10000);
    // The removal lines name the group, not a zone: 48 / 16 = 3. Their order is left open.
    EXPECT_THAT(TakeConsoleLines(),
                UnorderedElementsAre("field.map:3 geometry buffer removed", "strip.map:0 geometry buffer removed"));
    EXPECT_EQ(buffers.GetStaticGeometry(map, 33), group);
    for (IResource* unit : {static_cast<IResource*>(map), static_cast<IResource*>(strip)})
        IResource::IRepository::ms_pInstance->Release(unit);
}

TEST_F(StaticGeometryTest, OnlyZonesThatAreBuiltAreCopied)
{
    namespace Data = Framework::DriverKernel::Data;
    MakeCore(Settings());
    std::unique_ptr<Framework::DriverKernel::IData> blank = Data::Helper::CreateBlankMap(128, 128);
    Map map("deferred.map");
    // 128 x 128 cells give 8 x 8 = 64 zones waiting to be built.
    ASSERT_EQ(map.LoadDeferred(blank), 64u);
    for (int i = 0; i < 20; ++i)
        map.BuildNextDeferredLeaf();
    // Counts the built zones of the first group instead of assuming the order in which the map
    // builds them.
    std::uint32_t built = 0;
    for (std::uint32_t zone = 0; zone < 16; ++zone) {
        const Map::SceneNode* leaf = map.GetNode(map.GetMapStock().mapZone.at({zone % 8, zone / 8}));
        built += leaf->vecVertex.empty() ? 0 : 1;
    }
    TakeConsoleLines();
    const GeometryBufferManager::StaticGeometry* group = core->GetGeometryBufferManager()->GetStaticGeometry(&map, 0);
    ASSERT_NE(group, nullptr);
    const std::vector<std::string> lines = TakeConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(')') + 1), "deferred.map:0(" + std::to_string(built) + ")");
    // One built zone takes 1024 x 36 = 36864 bytes; zones without vertices add nothing.
    EXPECT_NE(lines[0].find("vb: " + std::to_string(built * 36864) + " bytes"), std::string::npos) << lines[0];
    // A group of which no zone is built yet holds nothing and stops at no check.
    ASSERT_NE(core->GetGeometryBufferManager()->GetStaticGeometry(&map, 60), nullptr);
    // Zone 60 belongs to group 48 to 63, which the twenty builds above have to leave untouched for
    // this count of 0.
    EXPECT_THAT(TakeConsoleLines(), ElementsAre("deferred.map:60(0) static geometry buffer created. vb: 0 bytes, ib: 0 bytes"));
    EXPECT_THAT(traps, IsEmpty());
}

} // namespace ResourceTesting
