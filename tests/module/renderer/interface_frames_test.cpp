// Frames of panels, planes, items, sprites, damage numbers and name labels drawn by the render
// core on the recording device, read back from the device's log.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dds_file.h"
#include "mesh_file.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/script/lua.h"
#include "module/renderer/rendercontext/screenquad.h"
#include "module/renderer/rendercontext/texturenumberrenderer.h"
#include "module/renderer/rendercore/camerastate.h"
#include "renderer_fixture.h"

namespace InterfaceFrameTesting {

using namespace Platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::Mesh;
using Framework::ResManager::Resource::Units::TexturePack;

bool IsDraw(const std::string& call)
{
    // The space at the end of each name keeps "DrawPrimitive " from matching "DrawPrimitiveUP".
    // DrawText is not among them, so texts add no entry to what AtDraws returns.
    return call.rfind("DrawIndexedPrimitive ", 0) == 0 || call.rfind("DrawPrimitive ", 0) == 0 ||
           call.rfind("DrawPrimitiveUP ", 0) == 0 || call.rfind("DrawIndexedPrimitiveUP ", 0) == 0;
}

// For every draw of the log, the last value set before it by calls that begin with the prefix
// (e.g. "SetRenderState 20 "), or "-" when none was.
std::vector<std::string> AtDraws(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> values;
    // The value stays until it is set again, as device state does. For the prefix "SetRenderState
    // 20 ", the calls draw, "SetRenderState 20 2", draw, draw give "-", "2", "2".
    std::string value = "-";
    for (const std::string& call : calls) {
        if (call.rfind(prefix, 0) == 0)
            value = call.substr(prefix.size());
        else if (IsDraw(call))
            values.push_back(value);
    }
    return values;
}

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix)
{
    // Keeps the matching calls whole and in log order. The prefix needs a trailing space wherever
    // one call's name begins another's.
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    }
    return out;
}

// A mesh file of render subsets only: each with its vertex count (positions spread over a unit
// square), one triangle-list group over its first three vertices and its texture index.
std::string ItemMeshFile(const std::vector<std::pair<std::uint32_t, std::int32_t>>& subsets)
{
    std::vector<Writers::MeshPart> parts;
    for (const auto& [vertices, texture] : subsets) {
        Writers::MeshPart& part = parts.emplace_back();
        for (std::uint32_t v = 0; v < vertices; ++v) {
            // The corners repeat every four vertices: 0 to 3 lie at (-10, -10), (10, -10), (-10,
            // 10) and (10, 10), and vertex 4 is at the first corner again.
            const float x = static_cast<float>(v % 2) * 20.0f - 10.0f;
            const float y = static_cast<float>(v / 2 % 2) * 20.0f - 10.0f;
            part.vertices.push_back({{x, y, 0.0f}});
        }
        // Uses vertices 0 to 2, so a subset needs at least three. Further vertices add no
        // triangles.
        part.triangles = {0, 1, 2};
        part.texture = texture;
    }
    return Writers::MeshOf(parts);
}

class InterfaceFrameTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        // The Lua state is there before any core is made, and TearDown releases it only after the
        // core.
        lua.reset(CLuaImpl::Create());
        WriteEffects();
        // One texel for each of the 4 x 4 pixels. a.dds, opaque.dds and cut.dds are written from
        // the same texels, so when a test sees them drawn differently, the format makes the
        // difference.
        const std::vector<std::uint32_t> texels(16, 0xFF808080u);
        Write("Texture/a.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, texels));
        Write("Texture/b.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, std::vector<std::uint32_t>(16, 0xFF404040u)));
        Write("Texture/glow#.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, texels));
        Write("Texture/opaque.dds", Writers::DdsOf(D3DFMT_X8R8G8B8, 4, 4, texels));
        Write("Texture/cut.dds", Writers::DdsOf(D3DFMT_DXT1, 4, 4, texels));
        Write("Texture/ui/default/damage.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, texels));
        // The first font has a shadow and the second has none. The plane text test relies on this.
        Write("Lua/fontdescription.lua", "font_description = { { height = 12, shadow = true }, { height = 12 } }\n");
    }

    void TearDown() override
    {
        // A test without an item leaves the pointer null, and deleting null does nothing. The
        // loaded resources go back through the repository instead, which has to happen before the
        // base class takes its environment down.
        delete item;
        for (IResource* resource : held)
            IResource::IRepository::ms_pInstance->Release(resource);
        held.clear();
        core.reset();
        lua.reset();
        ResourceRendererTest::TearDown();
    }

    void Start()
    {
        // Kept out of SetUp so that a test can write more files first. Clearing the log drops the
        // calls made while the core was created.
        MakeCore(Settings());
        Render().calls.clear();
    }

    TextureKey Texture(const std::string& name)
    {
        IResource* texture = Framework::ResManager::LoadTexture(name);
        EXPECT_NE(texture, nullptr) << name;
        // Each call adds an entry, even for a name loaded before, so TearDown releases as often as
        // the test loaded.
        held.push_back(texture);
        return texture;
    }

    // The calls of one frame.
    std::vector<std::string> Draw(const SFrameDescription& frame)
    {
        Render().calls.clear();
        core->Update(frame);
        core->Render();
        // Copied before the log is cleared. Only the calls are emptied: the device's lastVertices
        // still holds the last draw's data, and several tests read it after this returns.
        std::vector<std::string> calls = Render().calls;
        Render().calls.clear();
        return calls;
    }

    // The command is a temporary that lives until OnMessage has returned.
    void Console(const std::string& line) { core->OnMessage(Command(line).get()); }

    // The item mesh of the subsets, with its texture pack.
    void MakeItem(const std::vector<std::pair<std::uint32_t, std::int32_t>>& subsets, const std::string& pack)
    {
        const std::string bytes = ItemMeshFile(subsets);
        std::unique_ptr<Framework::DriverKernel::IData> meshData = Framework::DriverKernel::Data::Loader::CreateData(
            Framework::DriverKernel::DataTypeId::Mesh, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ASSERT_NE(meshData, nullptr);
        // The mesh is made directly and not through the repository, so the fixture owns it and
        // TearDown deletes it.
        item = new Mesh("item.msh");
        ASSERT_TRUE(item->Load(meshData));
        Write("TexturePack/item.tpack", pack);
        IResource* loaded = Framework::ResManager::LoadTexturePack("item.tpack");
        ASSERT_NE(loaded, nullptr);
        held.push_back(loaded);
        // A second pointer to the pack already in held. It must not be released on its own.
        textures = static_cast<TexturePack*>(loaded);
    }

    // A visible panel of 30 x 30 pixels at (10, 20), with the clip's right and bottom edges at
    // 800, far outside it. The source rectangle ends at 4, the full size of the test textures.
    static SPanelInstance Panel(std::uint32_t order, TextureKey texture)
    {
        SPanelInstance panel;
        panel.left = 10;
        panel.top = 20;
        panel.right = 40;
        panel.bottom = 50;
        panel.clipRight = panel.clipBottom = 800;
        panel.order = order;
        panel.visible = 1;
        panel.color = 0xFFFFFFFFu;
        panel.texture = texture;
        panel.sourceRight = panel.sourceBottom = 4;
        return panel;
    }

    std::unique_ptr<CLuaImpl> lua;
    // One entry for each successful load, given back to the repository in TearDown.
    std::vector<IResource*> held;
    Mesh* item = nullptr;
    TexturePack* textures = nullptr;
};

TEST_F(InterfaceFrameTest, PanelsDrawInAscendingKeysEqualKeysInFrameOrderAndTextsAreCutAtThePanel)
{
    Start();
    // The panels keep pointers to these lines, so the lines have to outlive the Draw call.
    PanelTextLine first{"first", 0, 0, 0, 0xFFFFFFFFu};
    PanelTextLine second{"second", 0, 0, 0, 0xFFFFFFFFu};
    // With its offset of (2, 3) in a panel at (10, 20), this line starts at (12, 23). Its right
    // edge is 12 + 30 = 42, however long the text is.
    PanelTextLine third{"third, a line far wider than its panel", 2, 3, 0, 0xFF00FF00u};
    SFrameDescription frame;
    // The keys 5, 1, 5 draw the second panel first, then the first and the third in their frame
    // order. The texts are named after that expected order.
    frame.panels = {Panel(5, Texture("a.dds")), Panel(1, Texture("glow#.dds")), Panel(5, nullptr)};
    frame.panels[0].texts = {&second};
    frame.panels[1].texts = {&first};
    frame.panels[2].texts = {&third};
    const std::vector<std::string> calls = Draw(frame);
    const std::vector<std::string> texts = Only(calls, "DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0], HasSubstr("\"first\""));
    EXPECT_THAT(texts[1], HasSubstr("\"second\""));
    // Cut at the panel's 30 x 30 pixels from the line's own offset.
    EXPECT_THAT(texts[2], HasSubstr("\"third, a line far wider than its panel\" 12 23 42 "));
    // The texture named with '#' is added; the others blend.
    EXPECT_THAT(AtDraws(calls, "SetRenderState 20 "), ElementsAre("2", "6", "6"));
    // Primitive type 5 is Direct3D's triangle strip. The panel without a texture is drawn as well,
    // so there are three draws.
    EXPECT_THAT(Only(calls, "DrawIndexedPrimitive "), ElementsAre(StartsWith("DrawIndexedPrimitive 5 "),
                                                                 StartsWith("DrawIndexedPrimitive 5 "),
                                                                 StartsWith("DrawIndexedPrimitive 5 ")));
}

TEST_F(InterfaceFrameTest, APanelWithSpritesClearsTheDepthAloneAndLeavesPointFilteringForTheRest)
{
    Start();
    SFrameDescription frame;
    frame.panels = {Panel(1, Texture("a.dds")), Panel(2, Texture("b.dds")), Panel(3, Texture("a.dds"))};
    SPanelEffectElement sprite;
    sprite.texture = Texture("a.dds");
    sprite.width = sprite.height = 10.0f;
    sprite.blend = 1;
    sprite.areaRight = sprite.areaBottom = 20;
    // The sprite sits in the middle panel, so that there is a panel drawn before it and one after
    // it.
    frame.panels[1].sprites = {sprite};
    const std::vector<std::string> calls = Draw(frame);
    // Flag 2 is Direct3D's depth buffer alone, cleared to 1. The colours of the panels drawn so
    // far stay.
    EXPECT_THAT(Only(calls, "Clear "), Contains("Clear 2 0 1 0"));
    // Minification filter at each draw: the first panel linear, the sprite linear, then point.
    const std::vector<std::string> filters = AtDraws(calls, "SetSamplerState 0 6 ");
    // The draws are the first panel, the second panel, its sprite and the third panel. A filter
    // value of 1 is point filtering, and the last draw has it although its panel is like the
    // first.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_NE(filters[0], "1");
    EXPECT_NE(filters[2], "1");
    EXPECT_EQ(filters[3], "1");
    EXPECT_THAT(Only(calls, "SetTechnique "), ElementsAre(testing::EndsWith(" Billboard")));
}

TEST_F(InterfaceFrameTest, TheExtentCacheEmptiesOnTheNextNewTextAfterThreeHundredAndOne)
{
    Start();
    TextExtentCache cache;
    CDxMgr& dxMgr = *core->GetDxMgr();
    // The fonts repeat every 14 steps, but each text is new, so all 301 pairs are different.
    for (int i = 0; i < 301; ++i)
        cache.Get(dxMgr, i % 14, "text " + std::to_string(i));
    // The limit is checked before a pair is added. The 301st pair finds 300 held, which is still
    // allowed, and so 301 can be held at once.
    EXPECT_EQ(cache.GetCount(), 301u);
    cache.Get(dxMgr, 0, "text 0");  // held: no clear
    EXPECT_EQ(cache.GetCount(), 301u);
    cache.Get(dxMgr, 20, "text 301");  // the 302nd pair: cleared first (font 20 is font 0)
    EXPECT_EQ(cache.GetCount(), 1u);
    // Font 20 was stored as font 0, so this asks for the same pair and finds it. Had the cache
    // kept the number 20, the count would now be 2.
    const auto [width, height] = cache.Get(dxMgr, 0, "text 301");
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_GT(width, 0u);
    EXPECT_GT(height, 0u);
}

TEST_F(InterfaceFrameTest, PlaneTextOfAShadowFontGetsItsCopiesAndNegativeSizesSetNoLimit)
{
    Start();
    SFrameDescription frame;
    SPlaneInstance plane;
    plane.x = 100;
    plane.y = 50;
    // A size of -1 sets no limit, so the text's right edge comes from its own measured width.
    plane.width = -1;
    plane.height = -1;
    // The line starts at 100 + 4 = 104 and 50 + 5 = 55. Its two copies are offset from there, to
    // (106, 56) and (105, 55).
    plane.texts = {{"dark words", 4, 5, 0, 0xFF202020u}};
    frame.interfacePlanes = {plane};
    // A copy of the plane with a line in font 1, which has no shadow, so it gives a single
    // DrawText.
    SPlaneInstance overlay = plane;
    overlay.texts = {{"over", 0, 0, 1, 0xFFFFFFFFu}};
    frame.overlayPlanes = {overlay};
    std::vector<std::string> texts = Only(Draw(frame), "DrawText");
    // The width is measured on the same device, so the expected right edges hold whatever the
    // font's metrics are.
    int width = 0, height = 0;
    core->GetDxMgr()->MeasureText(0, "dark words", width, height);
    // Three draws for the dark line and one for the overlay. The copies come first, so that the
    // text itself lies on top of them, and the overlay planes follow the interface ones.
    ASSERT_EQ(texts.size(), 4u);
    const std::string right = std::to_string(104 + width);
    EXPECT_THAT(texts[0], HasSubstr("\" 106 56 " + std::to_string(106 + width) + " "));
    EXPECT_THAT(texts[0], HasSubstr(" ffc0c0c0 "));
    EXPECT_THAT(texts[1], HasSubstr("\" 105 55 " + std::to_string(105 + width) + " "));
    EXPECT_THAT(texts[1], HasSubstr(" ff909090 "));
    EXPECT_THAT(texts[2], HasSubstr("\" 104 55 " + right + " "));
    EXPECT_THAT(texts[2], HasSubstr(" ff202020 "));
    EXPECT_THAT(texts[3], HasSubstr("\"over\""));

    // The overlay planes are drawn whatever the interface switch says; the interface ones are not.
    Console("rc_rendergui 0");
    // The same frame again: the four texts shrink to the overlay's one.
    texts = Only(Draw(frame), "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("\"over\""));
}

TEST_F(InterfaceFrameTest, TheShadowMapShowsAsAQuadAtTheTopLeft)
{
    Start();
    Console("rc_shadowtexture 1");
    SFrameDescription frame;
    const std::vector<std::string> calls = Draw(frame);
    EXPECT_THAT(calls, Contains("DrawPrimitiveUP 5 2 28"));
    // A strip of two triangles has four vertices, here of 28 bytes each.
    ASSERT_EQ(Render().lastVertices.size(), 4u * 28u);
    float corner[2];
    // The fourth vertex starts at byte 3 * 28 = 84, and its first two floats are x and y. The
    // expected 255.5 is 256 less the half pixel by which Direct3D 9 shifts screen positions
    // against texels.
    std::memcpy(corner, Render().lastVertices.data() + 3 * 28, sizeof(corner));
    EXPECT_FLOAT_EQ(corner[0], 255.5f);
    EXPECT_FLOAT_EQ(corner[1], 255.5f);
    Console("rc_shadowtexture 0");
    EXPECT_THAT(Draw(frame), Not(Contains("DrawPrimitiveUP 5 2 28")));
}

TEST_F(InterfaceFrameTest, ItemPartsWithoutFullAlphaDrawFirstAndATranslucentItemIsBlended)
{
    Write("Texture/mask.dds", Writers::DdsOf(D3DFMT_A8R8G8B8, 4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFFu)));
    Start();
    // Parts: the cut-out texture, the blended one, the opaque one with a mask, none.
    MakeItem({{3, 0}, {4, 1}, {5, 2}, {6, -1}}, "0 cut.dds\n1 a.dds\n2 opaque.dds\ns2 mask.dds\n");
    SPanelItemInstance instance;
    instance.color = 0xFFFFFFFFu;
    instance.left = 0;
    instance.right = 40;
    instance.top = 0;
    instance.bottom = 40;
    instance.mesh = item;
    instance.textures = textures;
    // The edge is a second pass over the parts, which doubles the draws from four to eight.
    instance.edge = 1;
    instance.edgeColor = 0xFFFF0000u;
    SFrameDescription frame;
    SPlaneInstance plane;
    // The instance is copied into the plane and the plane into the frame. Later changes must
    // therefore go through frame.interfacePlanes, as changing the local variable would have no
    // effect.
    plane.items = {instance};
    frame.interfacePlanes = {plane};
    Console("rc_specularmap 1");
    std::vector<std::string> calls = Draw(frame);
    // One draw per part and pass: four parts, then their four edges.
    EXPECT_EQ(Only(calls, "DrawIndexedPrimitive ").size(), 8u);
    // The techniques in order: cut-out, opaque with its mask, untextured, blended; then the edges.
    EXPECT_THAT(Only(calls, "SetTechnique effect"),
                ElementsAre(HasSubstr("ItemMeshRender"), HasSubstr("ItemMeshSpecular"), HasSubstr("ItemMeshRender"),
                            HasSubstr("ItemMeshRender"), HasSubstr("EdgeItem"), HasSubstr("EdgeItem"),
                            HasSubstr("EdgeItem"), HasSubstr("EdgeItem")));
    // The cut-out part tests alpha above 240; the edges add.
    const std::vector<std::string> reference = AtDraws(calls, "SetRenderState 24 ");
    // State 24 is the alpha reference, and the front entry is the cut-out part because that part
    // is drawn first.
    EXPECT_EQ(reference.front(), "240");
    EXPECT_THAT(AtDraws(calls, "SetRenderState 20 ").back(), "2");

    // Half transparent: every part blends, the cut-out one too.
    frame.interfacePlanes[0].items[0].color = 0x80FFFFFFu;
    // Without the edge pass, only the parts themselves are drawn from here on.
    frame.interfacePlanes[0].items[0].edge = 0;
    calls = Draw(frame);
    // The cut-out part gives up its reference of 240 for 1. With the item's alpha at 0x80, about
    // half, a test against 240 would reject its pixels.
    EXPECT_THAT(AtDraws(calls, "SetRenderState 24 ").front(), "1");
    Console("rc_specularmap 0");
    calls = Draw(frame);
    // With the switch off, the part that has a mask goes back to the plain technique.
    EXPECT_THAT(Only(calls, "SetTechnique effect"), testing::Each(HasSubstr("ItemMeshRender")));
}

TEST_F(InterfaceFrameTest, SpritesOfOneTextureAndBlendAreOneDrawAddedBeforeBlendedAndGoBackToThePool)
{
    Start();
    SFrameDescription frame;
    SSpriteInstance sprite;
    sprite.texture = Texture("a.dds");
    sprite.width = sprite.height = 2.0f;
    sprite.blend = 1;
    sprite.facing = 1;
    SSpriteInstance other = sprite;
    other.x = 5.0f;
    SSpriteInstance added = sprite;
    added.blend = 0;
    added.facing = 2;
    added.texture = Texture("b.dds");
    // The added sprite comes last in the frame but is drawn first. The other two share texture and
    // blend mode, so they can go into one draw although their positions differ.
    frame.sprites = {sprite, other, added};
    Console("rc_renderinfo 1");
    const std::vector<std::string> calls = Draw(frame);
    const std::vector<std::string> draws = Only(calls, "DrawIndexedPrimitive ");
    // The last number of a draw is its triangle count, two for each quad.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_THAT(draws[0], testing::EndsWith(" 2"));  // one quad added
    EXPECT_THAT(draws[1], testing::EndsWith(" 4"));  // two quads blended in one draw
    EXPECT_THAT(AtDraws(calls, "SetRenderState 20 "), ElementsAre("2", "6"));
    EXPECT_EQ(kernel->GetSystemInformation()->GetEntries().at("[R]Sprite count"), "6");
}

TEST_F(InterfaceFrameTest, DamageNumbersAreOneDrawPerPassAndNoneWhenTheyDoNotFitTheBuffer)
{
    Start();
    SFrameDescription frame;
    for (int i = 0; i < 2; ++i) {
        // Allocated here but deleted by the renderer at the end of the frame, so the test must not
        // delete or use a record after Draw.
        auto* number = new SDamageNumberInstance;
        number->kind = 6;
        number->z = 10.0f + static_cast<float>(i);
        number->digits = {1, 2};
        number->digitWidths = {1.0f, 1.0f};
        frame.damageNumbers.push_back(number);
    }
    auto* word = new SDamageNumberInstance;
    // A record of kind 0 with no digits still takes one quad. With the two numbers of two digits
    // each that makes 2 * 2 + 1 = 5.
    word->kind = 0;
    frame.damageNumbers.push_back(word);
    std::vector<std::string> calls = Draw(frame);
    EXPECT_THAT(Only(calls, "DrawPrimitive "), ElementsAre(testing::EndsWith(" 10")));  // 5 quads of 2 triangles

    // More vertices than the whole shared buffer holds: nothing drawn, every record deleted.
    frame.damageNumbers.clear();
    // The records of the first frame are already deleted, so the list was emptied before it was
    // filled again.
    auto* huge = new SDamageNumberInstance;
    huge->kind = 6;
    // At one quad a digit this asks for 30000 triangles in a single draw.
    huge->digits.assign(15000, 1);
    frame.damageNumbers.push_back(huge);
    calls = Draw(frame);
    EXPECT_THAT(Only(calls, "DrawPrimitive "), IsEmpty());
}

TEST_F(InterfaceFrameTest, LabelsDrawInAscendingKeysOnTheirBoxesInFontThree)
{
    Start();
    SFrameDescription frame;
    frame.camera.eye = {0.0f, 0.0f, -10.0f};
    frame.camera.lookAt = {0.0f, 0.0f, 0.0f};
    frame.camera.up = {0.0f, 1.0f, 0.0f};
    frame.camera.fieldOfView = 1.0f;
    frame.camera.nearPlane = 1.0f;
    frame.camera.farPlane = 100.0f;
    SMeshInstance near;
    near.label = {{0xFFFFFF00u, {0.0f, 0.0f, 0.0f}, "", "near"}};
    // A copy of the near mesh whose label is replaced. Seen from the eye at z -10, the labels are
    // 10 and 30 away.
    SMeshInstance far = near;
    far.label = {{0xFFFFFF00u, {0.0f, 0.0f, 20.0f}, "Lord", "far"}};
    // The far mesh comes first in the frame, so drawing the near label first shows that the key
    // decides and not the frame order.
    frame.meshes = {far, near};
    const std::vector<std::string> calls = Draw(frame);
    const std::vector<std::string> texts = Only(calls, "DrawText");
    // One line for the near label and two for the far one, whose title is a line of its own in
    // brackets.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0], HasSubstr("\"near\""));
    EXPECT_THAT(texts[1], HasSubstr("\"far\""));  // lines from the last up
    EXPECT_THAT(texts[2], HasSubstr("\"[Lord]\""));
    EXPECT_THAT(texts[0], StartsWith("DrawText font4 "));  // the fourth font made: number 3
    // One box for each label, so the far label's two lines share theirs.
    EXPECT_THAT(Only(calls, "DrawPrimitiveUP"), ElementsAre("DrawPrimitiveUP 5 2 28", "DrawPrimitiveUP 5 2 28"));
    std::uint32_t color = 0;
    // The colour follows the 16 bytes of the vertex's position. 0x7F000000 is black at about half
    // alpha.
    std::memcpy(&color, Render().lastVertices.data() + 16, 4);
    EXPECT_EQ(color, 0x7F000000u);
}

TEST_F(InterfaceFrameTest, DamageNumbersGoFarthestFirstAndEqualDepthsKeepTheirFrameOrder)
{
    Start();
    SCameraBlock camera;
    camera.eye = {0.0f, 0.0f, -10.0f};
    camera.up = {0.0f, 1.0f, 0.0f};
    camera.fieldOfView = 1.0f;
    camera.nearPlane = 1.0f;
    camera.farPlane = 100.0f;
    // The depths are measured from this camera, so it has to be set before Update sorts the
    // records.
    core->GetCamera()->SetCamera(camera, 4.0f / 3.0f);
    CTextureNumberRenderer numbers;
    std::vector<SDamageNumberInstance*> records;
    // From the eye at z -10 the records are 15, 30, 15 and 11 away, so the second one goes first
    // and the last one stays last.
    for (float z : {5.0f, 20.0f, 5.0f, 1.0f}) {
        records.push_back(new SDamageNumberInstance);
        records.back()->z = z;
    }
    numbers.Update(records);
    std::vector<SDamageNumberInstance*> order;
    // The order is kept by depth and may hold one depth several times, as for records 0 and 2,
    // both at 15.
    for (const auto& [depth, record] : numbers.GetOrder())
        order.push_back(record);
    // Compares the pointers while the records still exist. EndFrame deletes them, and records is
    // left with pointers that must not be followed.
    EXPECT_THAT(order, ElementsAre(records[1], records[0], records[2], records[3]));
    numbers.EndFrame();  // every record is deleted (the sanitizer would report a leak)
    EXPECT_TRUE(numbers.GetOrder().empty());
}

} // namespace InterfaceFrameTesting
