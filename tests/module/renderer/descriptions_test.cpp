// The fonts of "fontdescription.lua", the cursors of "mouse_shape.lua" with their animation, the
// system cursor and the gamma units, over loose data files, the Lua state and the recording device.

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/gamma.h"
#include "module/renderer/rendercontext/bloomeffect.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resmanager.h"
#include "module/script/lua.h"
#include "renderer_fixture.h"

namespace DescriptionTesting {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A 2 x 2 uncompressed 32-bit TGA file of one colour.
std::string SolidTga(std::uint32_t color)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < 4; ++i) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(color >> shift);
    }
    return bytes;
}

class DescriptionTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        lua.reset(CLuaImpl::Create());
    }

    void TearDown() override
    {
        core.reset();
        lua.reset();
        ResourceRendererTest::TearDown();
    }

    void Make()
    {
        core = std::make_unique<CRenderCore>();
        ASSERT_TRUE(core->Initialize(Settings()));
        manager = core->GetDxMgr();
    }

    std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> calls = backend->Render().CallsStartingWith(prefix);
        backend->Render().calls.clear();
        return calls;
    }

    // One update of the cursor at a game time.
    std::vector<std::string> UpdateAt(std::uint32_t time, const std::string& name)
    {
        clock->Set(time);
        manager->UpdateCursor(10, 20, name);
        return Calls("SetCursor");
    }

    std::unique_ptr<CLuaImpl> lua;
    CDxMgr* manager = nullptr;
};

TEST_F(DescriptionTest, WithoutADescriptionEveryFontTakesTheDefaults)
{
    Make();
    for (int font = 0; font < CDxMgr::kFontCount; ++font) {
        const FontDescription& description = manager->GetFontDescription(font);
        EXPECT_EQ(description.height, 13);
        EXPECT_EQ(description.width, 0);
        EXPECT_EQ(description.weight, 700);
        EXPECT_EQ(description.faceName, "Web UlleungDo nw10");
        EXPECT_EQ(manager->GetFontShadow(font), 0);
        EXPECT_NE(manager->GetFont(font), nullptr);
    }
    EXPECT_EQ(backend->Render().CallsStartingWith("CreateFont 13 0 700 Web UlleungDo nw10 = font").size(), 14u);
}

TEST_F(DescriptionTest, EntriesCarryOverWhatTheyDoNotGive)
{
    // Entry 2: no height (reads 0), a width, a weight of the wrong type (reads 0), a face name
    // whose 31st and 32nd bytes are one character; entry 4 gives no face name; from entry 5 on,
    // the entries are missing and repeat entry 4.
    const std::string longName = "Thirty letters of a face name!\xC3\xA9 and more";
    Write("Lua/fontdescription.lua",
          "font_description = {\n"
          "  { height = 20, width = 0, weight = 400, shadow = true, facename = 'DejaVu Sans' },\n"
          "  { width = 7, weight = '700', facename = '" + longName + "' },\n"
          "  { height = 15, weight = 700, shadow = 1, facename = 'DejaVu Serif' },\n"
          "  { height = 11, weight = 400, shadow = true },\n"
          "}\n");
    Make();
    struct Expected {
        std::int32_t height, width, weight;
        std::string face;
        std::uint8_t shadow;
    };
    const Expected expected[] = {
        {20, 0, 400, "DejaVu Sans", 1},
        {0, 7, 0, "Thirty letters of a face name!", 0},
        {15, 0, 700, "DejaVu Serif", 0},  // a shadow that is no boolean reads as missing
        {11, 0, 400, "DejaVu Serif", 1},
    };
    for (int font = 0; font < CDxMgr::kFontCount; ++font) {
        SCOPED_TRACE(font);
        const Expected& want = expected[std::min(font, 3)];
        const FontDescription& description = manager->GetFontDescription(font);
        EXPECT_EQ(description.height, want.height);
        EXPECT_EQ(description.width, want.width);
        EXPECT_EQ(description.weight, want.weight);
        EXPECT_EQ(description.faceName, want.face);
        EXPECT_EQ(manager->GetFontShadow(font), want.shadow);
    }
    // The description's globals stay in its own environment.
    lua_State* state = lua->GetState();
    lua_getglobal(state, "font_description");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_pop(state, 1);
    EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(DescriptionTest, AScriptThatNeverEndsIsStoppedAndTheDefaultsServe)
{
    Write("Lua/fontdescription.lua", "font_description = { { height = 30 } }\nwhile true do end\n");
    Write("Lua/mouse_shape.lua", "print('reaching out')\n");  // no functions in a description's environment
    TakeConsoleLines();
    Make();
    EXPECT_EQ(manager->GetFontDescription(0).height, 13);
    const std::vector<std::string> lines = TakeConsoleLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_THAT(lines, testing::Contains(StartsWith("fontdescription.lua: ")));
    EXPECT_THAT(lines, testing::Contains(StartsWith("mouse_shape.lua: ")));
    EXPECT_TRUE(manager->GetCursors().empty());
}

TEST_F(DescriptionTest, TextIsMeasuredInTheFontsCellHeightAndStrayNumbersUseFontZero)
{
    Write("Lua/fontdescription.lua", "font_description = { { height = 13 }, { height = 24, facename = 'x' } }\n");
    Make();
    TakeConsoleLines();
    int width = -1, height = -1;
    manager->MeasureText(1, "", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 24);
    for (const char* text : {"a", "Wide text here", "gjpq"}) {
        manager->MeasureText(0, text, width, height);
        EXPECT_EQ(height, 13) << text;
    }
    EXPECT_GT(manager->TextWidth(0, "Wide text here"), manager->TextWidth(0, "a"));
    EXPECT_EQ(manager->TextHeight(1, "a"), 24);
    // The kernel measures UI text through the same fonts.
    kernel->MeasureText(1, "a", width, height);
    EXPECT_EQ(height, 24);

    // -1 is the stage's "default"; any other stray number is reported, once.
    EXPECT_EQ(manager->TextHeight(-1, "a"), 13);
    EXPECT_THAT(TakeConsoleLines(), IsEmpty());
    EXPECT_EQ(manager->TextHeight(14, "a"), 13);
    EXPECT_EQ(manager->TextHeight(-7, "a"), 13);
    EXPECT_EQ(manager->GetFont(99), manager->GetFont(0));
    EXPECT_THAT(TakeConsoleLines(), ElementsAre("Font 14 does not exist; font 0 is used"));
}

class CursorTest : public DescriptionTest {
protected:
    void SetUp() override
    {
        DescriptionTest::SetUp();
        Write("Texture/arrow.tga", SolidTga(0xFFFF0000u));
        for (const char* name : {"b0.tga", "b1.tga", "b2.tga", "b3.tga"})
            Write(std::string("Texture/") + name, SolidTga(0xFF00FF00u));
        Write("TexturePack/busy.txt", "0 b0.tga\n1 b1.tga\n2 b2.tga\n3 b3.tga\n");
        Write("TexturePack/two.txt", "0 b0.tga\n1 b1.tga\n");
        Write("Lua/mouse_shape.lua",
              "mouse_shape = {\n"
              "  { name = 'arrow', texture = 'arrow.tga' },\n"
              "  { name = 'busy', texture = '', texturepack = 'busy.txt' },\n"
              "  { name = 'two', texturepack = 'two.txt' },\n"
              "  { name = 'lost', texture = 'nowhere.tga' },\n"
              "  { name = 'nopack', texturepack = 'nowhere.txt' },\n"
              "  'the end',\n"
              "  { name = 'unread', texture = 'arrow.tga' },\n"
              "}\n");
        Make();
    }
};

TEST_F(CursorTest, TheTableHoldsEveryShapeWithItsFrames)
{
    const auto& cursors = manager->GetCursors();
    ASSERT_EQ(cursors.size(), 5u);
    EXPECT_EQ(cursors.at("arrow").frames.size(), 1u);
    EXPECT_EQ(cursors.at("busy").frames.size(), 3u);  // a pack of four gives three frames
    EXPECT_EQ(cursors.at("two").frames.size(), 2u);
    EXPECT_TRUE(cursors.at("lost").frames.empty());
    EXPECT_TRUE(cursors.at("nopack").frames.empty());
    EXPECT_EQ(cursors.count("unread"), 0u);
    // Each frame is a 32 x 32 A8R8G8B8 texture of one level from its file.
    EXPECT_EQ(backend->Render().CallsStartingWith("CreateTexture 32 32 1 0 21 1").size(), 6u);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(cursors.at("arrow").frames[0]->GetSurfaceLevel(0)->ReadPixels(Rect{0, 0, 32, 32}, pixels));
    EXPECT_EQ(pixels.front(), 0xFFFF0000u);
    EXPECT_EQ(pixels.back(), 0xFFFF0000u);
}

TEST_F(CursorTest, ThreeFramesSwingBackAndForthOneStepPerTwoHundredMilliseconds)
{
    Calls("");
    // The first update steps; later ones step only more than 200 ms after the last step.
    const std::uint32_t times[] = {1000, 1100, 1201, 1401, 1602, 1803, 2004, 2205, 2406, 2607};
    std::vector<std::int32_t> frames;
    std::vector<std::size_t> shown;
    for (std::uint32_t time : times) {
        shown.push_back(UpdateAt(time, "busy").size());
        frames.push_back(manager->GetCursorFrame());
    }
    EXPECT_THAT(frames, ElementsAre(1, 1, 2, 2, 2, 1, 0, 0, 1, 2));
    // The device gets a surface only when the frame changed.
    EXPECT_THAT(shown, ElementsAre(1u, 0u, 1u, 0u, 0u, 1u, 1u, 0u, 1u, 1u));

    // Another name keeps the index, clamped: a single frame shows frame 0 and the index stays;
    // two frames clamp the index to 1 and turn.
    EXPECT_THAT(UpdateAt(2608, "arrow"), ElementsAre("SetCursorProperties 0 0 texture5.0"));
    EXPECT_EQ(manager->GetCursorFrame(), 2);
    EXPECT_THAT(UpdateAt(2609, "two"), ElementsAre("SetCursorProperties 0 0 texture10.0"));
    EXPECT_EQ(manager->GetCursorFrame(), 1);
    EXPECT_THAT(UpdateAt(2610, "two"), IsEmpty());
    // Shapes without frames, and unknown names, are never shown.
    EXPECT_THAT(UpdateAt(5000, "lost"), IsEmpty());
    EXPECT_THAT(UpdateAt(5001, "unknown"), IsEmpty());
    EXPECT_EQ(manager->GetCursorFrame(), 1);
}

TEST_F(CursorTest, AResetReloadsTheTableAndForgetsTheCursorShown)
{
    Calls("");
    EXPECT_THAT(UpdateAt(1000, "arrow"), ElementsAre("SetCursorProperties 0 0 texture5.0"));
    EXPECT_THAT(UpdateAt(1001, "arrow"), IsEmpty());
    core->GetGeometryBufferManager()->ReleaseAll();  // as the render core does before a reset
    core->GetBloom()->ReleaseTargets();
    ASSERT_TRUE(manager->ResetDevice());
    EXPECT_EQ(manager->GetCursors().size(), 5u);
    Calls("");
    const std::vector<std::string> shown = UpdateAt(1002, "arrow");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], "SetCursorProperties 0 0 texture5.0");  // a new texture of the reloaded table

    // Everything goes with the manager.
    core.reset();
    EXPECT_EQ(backend->Render().liveResources, 0);
}

TEST_F(CursorTest, TheSystemCursorIsHiddenOnceAndGivenBack)
{
    EXPECT_TRUE(backend->CursorVisible());
    manager->ShowWindowsCursor(false);
    EXPECT_FALSE(backend->CursorVisible());
    manager->ShowWindowsCursor(false);  // the hidden cursor is not saved over the one it hid
    manager->ShowWindowsCursor(true);
    EXPECT_TRUE(backend->CursorVisible());
    manager->ShowWindowsCursor(true);
    EXPECT_TRUE(backend->CursorVisible());
}

// The program's effect files are there, so that the only boxes are the gamma's.
class GammaUnitTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        WriteEffects();
    }
    void TearDown() override
    {
        core.reset();
        provider.reset();
        ResourceRendererTest::TearDown();
    }

    void Make(bool windowed, float gamma)
    {
        options->record.gamma = gamma;
        provider = std::make_unique<Framework::Renderer::Gamma::Provider>();
        core = std::make_unique<CRenderCore>();
        DeviceSettings settings = Settings();
        settings.windowed = windowed ? 1 : 0;
        ASSERT_TRUE(core->Initialize(settings));
    }

    const MemoryBackend::NativeWindow& Native() { return backend->Windows().at(window); }

    std::unique_ptr<Framework::Renderer::Gamma::Provider> provider;
};

TEST_F(GammaUnitTest, TheRampRisesWithTheGammaWithinItsRange)
{
    struct Case {
        float gamma;
        std::uint16_t first, middle, last;
    };
    const Case cases[] = {
        {1.0f, 256, 32768, 65280}, {2.0f, 512, 65280, 65280}, {5.0f, 512, 65280, 65280},
        {0.5f, 0, 8192, 32512},    {0.0f, 0, 0, 6144},        {0.1f, 0, 0, 6144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamma);
        GammaRamp ramp;
        Framework::Renderer::Gamma::ComputeRamp(c.gamma, ramp);
        EXPECT_EQ(ramp.red[0], c.first);
        EXPECT_EQ(ramp.green[128], c.middle);
        EXPECT_EQ(ramp.blue[255], c.last);
    }
    EXPECT_EQ(Framework::Renderer::Gamma::Clamp(5.0f), 2.0f);
    EXPECT_EQ(Framework::Renderer::Gamma::Clamp(0.0f), 0.1f);
    EXPECT_EQ(Framework::Renderer::Gamma::Clamp(std::nanf("")), 0.1f);
}

TEST_F(GammaUnitTest, AWindowGivesItsSavedRampBackExactlyOnce)
{
    struct Case {
        const char* name;
        int way;  // 0 WM_DESTROY, 1 the provider's end, 2 the crash filter's restore
    };
    for (const Case& c : {Case{"window's end", 0}, Case{"provider's end", 1}, Case{"crash filter", 2}}) {
        SCOPED_TRACE(c.name);
        const GammaRamp desktop = Native().gamma;
        const int before = Native().gammaChanges;
        Make(true, 2.0f);
        EXPECT_EQ(Native().gamma.red[0], 512);
        EXPECT_EQ(Native().gammaChanges, before + 1);
        core->OnMessage(Command("rc_gamma 1").get());
        EXPECT_EQ(Native().gamma.red[0], 256);  // "rc_gamma" applies
        EXPECT_EQ(Native().gammaChanges, before + 2);
        if (c.way == 0)
            EXPECT_EQ(kernel->WndProc(window, WM_DESTROY, 0, 0), 0);  // never taken
        else if (c.way == 1)
            provider.reset();
        else
            EXPECT_TRUE(Framework::Renderer::Gamma::RestoreGammaRamp());
        EXPECT_EQ(Native().gammaChanges, before + 3);
        EXPECT_EQ(Native().gamma.red[255], desktop.red[255]);
        // Whatever comes later gives nothing back again.
        kernel->WndProc(window, WM_DESTROY, 0, 0);
        Framework::Renderer::Gamma::RestoreGammaRamp();
        core.reset();
        provider.reset();
        EXPECT_EQ(Native().gammaChanges, before + 3);
    }
    EXPECT_FALSE(Framework::Renderer::Gamma::RestoreGammaRamp());  // no provider, no unit
}

TEST_F(GammaUnitTest, FullScreenSetsTheDevicesRampAndADisplayWithoutRampIsLeftAlone)
{
    Make(false, 1.0f);
    EXPECT_THAT(backend->Render().CallsStartingWith("SetGammaRamp"), ElementsAre("SetGammaRamp 0 0 256 65280"));
    core->OnMessage(Command("rc_gamma 5").get());
    EXPECT_THAT(backend->Render().CallsStartingWith("SetGammaRamp"),
                ElementsAre("SetGammaRamp 0 0 256 65280", "SetGammaRamp 0 0 512 65280"));
    EXPECT_TRUE(Framework::Renderer::Gamma::RestoreGammaRamp());
    EXPECT_EQ(Native().gammaChanges, 0);
    core.reset();
    provider.reset();

    backend->SetGammaSupported(false);
    Make(true, 1.5f);
    core->OnMessage(Command("rc_gamma 1").get());
    EXPECT_TRUE(Framework::Renderer::Gamma::RestoreGammaRamp());
    EXPECT_EQ(Native().gammaChanges, 0);
    EXPECT_THAT(boxes, IsEmpty());
}

} // namespace DescriptionTesting
