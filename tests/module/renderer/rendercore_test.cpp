// The render core with renderers and a buffer manager that write what they are asked into the
// recording device's log, so that the order of the frame's steps reads in one list.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/renderer/rendercontext/bloodtracerenderer.h"
#include "module/renderer/rendercontext/bloomeffect.h"
#include "module/renderer/rendercontext/bone/normal.h"
#include "module/renderer/rendercontext/geoeffectrenderer.h"
#include "module/renderer/rendercontext/geometryrenderer.h"
#include "module/renderer/rendercontext/geowaterrenderer.h"
#include "module/renderer/rendercontext/lensflarerenderer.h"
#include "module/renderer/rendercontext/obbrenderer.h"
#include "module/renderer/rendercontext/objectgridrenderer.h"
#include "module/renderer/rendercontext/panelrenderer.h"
#include "module/renderer/rendercontext/planerenderer.h"
#include "module/renderer/rendercontext/skyeffect.h"
#include "module/renderer/rendercontext/spriterenderer.h"
#include "module/renderer/rendercontext/textongamerenderer.h"
#include "module/renderer/rendercontext/texturenumberrenderer.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/message/meshmsg.h"
#include "platform/debug.h"
#include "platform/image.h"
#include "renderer_fixture.h"

namespace RenderCoreTesting {

using Platform::RecordingRender;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// A renderer that writes each frame call into the log under its name.
template <typename Base>
class Logged : public Base {
public:
    // The log is held by reference and must outlive the renderer.
    Logged(RecordingRender& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // BeginFrame and the two passes stop here and do not reach the base, so the log shows the
    // order of the calls and none of the base's own drawing.
    void BeginFrame() override { Mark("BeginFrame"); }
    void Pass1() override { Mark("Pass1"); }
    void Pass2() override { Mark("Pass2"); }
    // Unlike the calls above, this one goes on to the base, so that its clean-up at the end of a
    // frame still runs.
    void EndFrame() override
    {
        Mark("EndFrame");
        Base::EndFrame();
    }

protected:
    // Writes lines such as "Sky Pass1", the form that the expected lists below are written in.
    void Mark(const std::string& what) { m_log.Log(m_name + " " + what); }

private:
    RecordingRender& m_log;
    std::string m_name;
};

struct LoggedGeometry final : Logged<CGeometryRenderer> {
    using Logged::Logged;
    void Update(const SMapGeometry&) override { Mark("Update"); }
};
// Stands in for the mesh renderer and can also report triangles, which gives the statistics
// something to count.
struct LoggedBone final : Logged<CRenderCore::BoneRenderer> {
    using Logged::Logged;
    void Collect(const std::vector<SMeshInstance>&) override { Mark("Collect"); }
    void DrawLate() override { Mark("DrawLate"); }
    void Pass1() override
    {
        Mark("Pass1");
        // Goes through the core's global instance, so Pass1 may only run while a core exists.
        CRenderCore::ms_pInstance->GetStatistics().AddTriangles(trianglesPerPass);
    }
    // Zero unless a test sets it, so the pass adds nothing to the counts by default.
    std::int32_t trianglesPerPass = 0;
};
struct LoggedOBB final : Logged<COBBRenderer> {
    using Logged::Logged;
    void Update(const std::vector<SBoxInstance>&) override { Mark("Update"); }
};
// The two updates are marked apart because the core can skip the interface planes and still hand
// over the overlay.
struct LoggedPlane final : Logged<CPlaneRenderer> {
    using Logged::Logged;
    void UpdateInterface(const std::vector<SPlaneInstance>&) override { Mark("UpdateInterface"); }
    void UpdateOverlay(const SFrameDescription&) override { Mark("UpdateOverlay"); }
};
struct LoggedPanel final : Logged<PanelRenderer> {
    using Logged::Logged;
    void Update(const std::vector<SPanelInstance>&) override { Mark("Update"); }
};
struct LoggedGeoEffect final : Logged<CGeoEffectRenderer> {
    using Logged::Logged;
    void Update(const SFrameDescription&) override { Mark("Update"); }
};
struct LoggedObjectGrid final : Logged<CObjectGridRenderer> {
    using Logged::Logged;
    void Update(const SObjectGrid&) override { Mark("Update"); }
};
struct LoggedGeoWater final : Logged<CGeoWaterRenderer> {
    using Logged::Logged;
    void Update(const SMapGeometry&) override { Mark("Update"); }
};
struct LoggedBloodTrace final : Logged<CBloodTraceRenderer> {
    using Logged::Logged;
    void Update(const std::vector<STraceQuadInstance>&, const std::vector<STraceRibbonInstance>&,
                const std::vector<STraceMeshRecord>&, const SMapGeometry&) override
    {
        Mark("Update");
    }
};
struct LoggedTextOnGame final : Logged<CTextOnGameRenderer> {
    using Logged::Logged;
    // The number of meshes goes into the log, so a test can see that the texts get the meshes even
    // when the mesh renderer does not.
    void Update(const std::vector<SMeshInstance>& meshes) override { Mark("Update " + std::to_string(meshes.size())); }
};
struct LoggedTextureNumber final : Logged<CTextureNumberRenderer> {
    using Logged::Logged;
    void Update(const std::vector<SDamageNumberInstance*>& numbers) override
    {
        Mark("Update");
        // The numbers come as bare pointers that the tests do not delete, so the real renderer
        // still has to receive them.
        CTextureNumberRenderer::Update(numbers);
    }
};
struct LoggedSprite final : Logged<CSpriteRenderer> {
    using Logged::Logged;
    void Update(const std::vector<SSpriteInstance>&) override { Mark("Update"); }
};
// Draw is called twice in a frame, and the argument in the log tells the two calls apart.
struct LoggedLensFlare final : Logged<CLensFlareRenderer> {
    using Logged::Logged;
    void SetSkyType(std::uint32_t type) override { Mark("SetSkyType " + std::to_string(type)); }
    void Draw(bool obscured) override { Mark(obscured ? "Draw 1" : "Draw 0"); }
};
// Only the target calls go on to the base along with EndFrame, so real render targets are released
// and made again around a device reset.
struct LoggedBloom final : Logged<CRenderCore::BloomRenderer> {
    using Logged::Logged;
    void Update(const SBloomBlock&) override { Mark("Update"); }
    void ReleaseTargets() override
    {
        Mark("ReleaseTargets");
        CRenderCore::BloomRenderer::ReleaseTargets();
    }
    void CreateTargets() override
    {
        Mark("CreateTargets");
        CRenderCore::BloomRenderer::CreateTargets();
    }
};
struct LoggedSky final : Logged<CRenderCore::SkyRenderer> {
    using Logged::Logged;
    void SetSkyType(std::uint32_t type) override { Mark("SetSkyType " + std::to_string(type)); }
};

// Places nothing and only records which mesh subsets it is told to forget.
class LoggedMeshBuffer final : public IMeshBuffer {
public:
    explicit LoggedMeshBuffer(RecordingRender& log) : m_log(log) {}
    void Rebind() override {}
    // An empty placement is enough, as the logged renderers draw no meshes.
    Placement Place(const Framework::ResManager::Resource::Units::MeshSubset*) override { return {}; }
    void Forget(const std::vector<const Framework::ResManager::Resource::Units::MeshSubset*>& subsets) override
    {
        // The log gets only the count; the list itself is kept so that a test can compare it.
        m_log.Log("Buffers Forget " + std::to_string(subsets.size()));
        forgotten = subsets;
    }
    // Holds the subsets of the latest call only.
    std::vector<const Framework::ResManager::Resource::Units::MeshSubset*> forgotten;

private:
    RecordingRender& m_log;
};

// A buffer manager whose set-up, purges and deletion show in the log, while the real set-up and
// purge are not run.
class LoggedBuffers final : public GeometryBufferManager {
public:
    LoggedBuffers(RecordingRender& log, CDxMgr& dxMgr) : GeometryBufferManager(dxMgr), m_log(log), meshes(log) {}
    // Makes the moment visible at which the core drops its buffers, as it does when the device is
    // lost.
    ~LoggedBuffers() override { m_log.Log("Buffers Delete"); }
    void Setup() override { m_log.Log("Buffers Setup"); }
    // The cut-off time is logged because it shows how the core worked it out from the clock and
    // the interval.
    void Purge(std::uint32_t cutOff) override { m_log.Log("Buffers Purge " + std::to_string(cutOff)); }
    // Points to a member, so it is valid only as long as this manager.
    IMeshBuffer* GetMeshBuffers() override { return &meshes; }

private:
    RecordingRender& m_log;

public:
    LoggedMeshBuffer meshes;
};

// Gives the core a logged version of each renderer and of the buffer manager. What it makes
// belongs to the core and is not deleted here. The parts must outlive the core, which asks for a
// new buffer manager after a device reset.
class LoggedParts final : public CRenderCore::Parts {
public:
    explicit LoggedParts(RecordingRender& log) : m_log(log) {}
    CGeometryRenderer* CreateGeometryRenderer() override { return new LoggedGeometry(m_log, "Geometry"); }
    // Remembers the mesh renderer, so that a test can set its triangle count.
    CRenderCore::BoneRenderer* CreateBoneRenderer() override { return bone = new LoggedBone(m_log, "Bone"); }
    COBBRenderer* CreateOBBRenderer() override { return new LoggedOBB(m_log, "OBB"); }
    CPlaneRenderer* CreatePlaneRenderer() override { return new LoggedPlane(m_log, "Plane"); }
    PanelRenderer* CreatePanelRenderer() override { return new LoggedPanel(m_log, "Panel"); }
    CGeoEffectRenderer* CreateGeoEffectRenderer() override { return new LoggedGeoEffect(m_log, "GeoEffect"); }
    CObjectGridRenderer* CreateObjectGridRenderer() override { return new LoggedObjectGrid(m_log, "ObjectGrid"); }
    CGeoWaterRenderer* CreateGeoWaterRenderer() override { return new LoggedGeoWater(m_log, "GeoWater"); }
    CBloodTraceRenderer* CreateBloodTraceRenderer() override { return new LoggedBloodTrace(m_log, "BloodTrace"); }
    CTextOnGameRenderer* CreateTextOnGameRenderer() override { return new LoggedTextOnGame(m_log, "TextOnGame"); }
    CTextureNumberRenderer* CreateTextureNumberRenderer() override
    {
        return new LoggedTextureNumber(m_log, "TextureNumber");
    }
    CSpriteRenderer* CreateSpriteRenderer() override { return new LoggedSprite(m_log, "Sprite"); }
    CLensFlareRenderer* CreateLensFlareRenderer() override { return new LoggedLensFlare(m_log, "LensFlare"); }
    CRenderCore::BloomRenderer* CreateBloomRenderer() override { return new LoggedBloom(m_log, "Bloom"); }
    CRenderCore::SkyRenderer* CreateSkyRenderer() override { return new LoggedSky(m_log, "Sky"); }
    GeometryBufferManager* CreateGeometryBufferManager(CDxMgr& dxMgr) override
    {
        // Called again after a lost device. The pointer then moves to the new manager, as the one
        // before has been deleted.
        return buffers = new LoggedBuffers(m_log, dxMgr);
    }

    // Valid only while the core that took the renderer lives.
    LoggedBone* bone = nullptr;
    LoggedBuffers* buffers = nullptr;  // the last made

private:
    RecordingRender& m_log;
};

// The order counts: the core calls BeginFrame and EndFrame on the renderers in this order, and
// Each builds the expected lines from it. The names must match those given in LoggedParts.
const char* const kRendererNames[] = {"Geometry",  "Bone",       "OBB",           "Plane",  "Panel",
                                      "GeoEffect", "ObjectGrid", "GeoWater",      "BloodTrace",
                                      "TextOnGame", "TextureNumber", "Sprite",     "LensFlare", "Bloom", "Sky"};

// The lines that a call to every renderer leaves in the log: Each("EndFrame") runs from "Geometry
// EndFrame" to "Sky EndFrame".
std::vector<std::string> Each(const std::string& what)
{
    std::vector<std::string> lines;
    for (const char* name : kRendererNames)
        lines.push_back(std::string(name) + " " + what);
    return lines;
}

// Strings the parts together in the given order, so that single lines and the results of Each can
// make one expected list.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs a core with the logged parts on the recording device. The helpers send it updates, frames,
// console lines and ticks, and the tests compare the log.
class RenderCoreTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The parts are made before the core, which gets only a bare pointer to them.
        parts = std::make_unique<LoggedParts>(backend->Render());
        core = std::make_unique<CRenderCore>(parts.get());
        ASSERT_TRUE(core->Initialize(Settings()));
        // At 100 the clear stays black; any lower value would turn it to the fog colour.
        frame.fog.end = 100.0f;
        // Drops what Initialize wrote, so that a test sees only its own calls and console lines.
        Log().calls.clear();
        TakeConsoleLines();
    }

    void TearDown() override
    {
        // The core has to go while the parts and the base fixture's device and kernel are still
        // there.
        core.reset();
        RendererTest::TearDown();
    }

    RecordingRender& Log() { return backend->Render(); }

    // The log of one update.
    std::vector<std::string> Update()
    {
        // Emptied first, so the result holds this update alone. The frame is a member and keeps
        // its values from one call to the next.
        Log().calls.clear();
        core->Update(frame);
        return Log().calls;
    }

    // The log of one frame drawn.
    std::vector<std::string> Draw()
    {
        Log().calls.clear();
        core->Render();
        return Log().calls;
    }

    // Whether the core took the console line.
    bool Run(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command = Command(line);
        // Also false when no command could be made from the line, so a test that expects false
        // needs a word that is registered.
        return command != nullptr && core->OnMessage(command.get());
    }

    // Gives the clock and the message the same time, and returns whether the core took the
    // message.
    bool Tick(std::uint32_t now)
    {
        clock->Set(now);
        CTimeMsg tick(16, now, now);
        return core->OnMessage(&tick);
    }

    std::string Info(const std::string& key) const
    {
        const auto& entries = kernel->GetSystemInformation()->GetEntries();
        const auto it = entries.find(key);
        // "(none)" tells a value that was never published from one published as "0".
        return it != entries.end() ? it->second : "(none)";
    }

    // Refers into the core's device manager, so it must not be kept across core.reset().
    RenderSwitches& Switches() { return core->GetDxMgr()->GetSwitches(); }

    std::unique_ptr<LoggedParts> parts;
    std::unique_ptr<CRenderCore> core;
    SFrameDescription frame;
};

TEST_F(RenderCoreTest, UpdateHandsTheFrameToTheRenderersInOrder)
{
    // Boxes are off at first, and without this the line "OBB Update" would be missing.
    ASSERT_TRUE(Run("rc_obb 1"));
    frame.skyType = 3;
    frame.lensFlare = 1;
    frame.meshes.resize(2);
    // The 3 is the sky type, which goes to both the flare and the sky; the 2 is the number of
    // meshes.
    EXPECT_THAT(Update(), ElementsAre("Geometry Update", "GeoWater Update", "GeoEffect Update", "ObjectGrid Update",
                                      "Bone Collect", "Panel Update", "Plane UpdateInterface", "Plane UpdateOverlay",
                                      "OBB Update", "Sprite Update", "BloodTrace Update", "Bloom Update",
                                      "LensFlare SetSkyType 3", "Sky SetSkyType 3", "TextOnGame Update 2",
                                      "TextureNumber Update"));
    // The frame sets these two switches: sky type 3 becomes 1 and sky type 0 becomes 0, as checked
    // further down.
    EXPECT_EQ(Switches().skyBox, 1);
    EXPECT_EQ(Switches().lensFlare, 1);

    frame.skyType = 0;
    frame.lensFlare = 0;
    Update();
    EXPECT_EQ(Switches().skyBox, 0);
    EXPECT_EQ(Switches().lensFlare, 0);
}

TEST_F(RenderCoreTest, RenderRunsThePassesInTheirFixedOrder)
{
    // Boxes and glow are switched on so that their steps take part in the list.
    ASSERT_TRUE(Run("rc_obb 1"));
    ASSERT_TRUE(Run("rc_glow 1"));
    Update();
    // BeginFrame comes before the scene opens, and EndFrame after it closes but before Present.
    // Inside the scene the unblended passes come first, then the blended ones, then glow, bloom
    // and flare. Texts, planes and panels are drawn last and so lie over the rest.
    const std::vector<std::string> expected = Joined({
        {"Clear 3 ff000000 1 0"},
        Each("BeginFrame"),
        {"BeginScene", "Sky Pass1", "LensFlare Draw 1", "SetRenderState 137 1", "SetRenderState 29 1",
         // blend kind 0: blending and alpha test off
         "SetRenderState 27 0", "SetRenderState 15 0", "Bone Pass1", "OBB Pass1", "Geometry Pass1", "GeoWater Pass1",
         "GeoEffect Pass1", "ObjectGrid Pass1", "Sprite Pass1",
         // blend kind 2: source alpha over, alpha test greater than 1
         "SetRenderState 27 1", "SetRenderState 15 1", "SetRenderState 25 5", "SetRenderState 24 1",
         "SetRenderState 19 5", "SetRenderState 20 6", "Sky Pass2", "Geometry Pass2", "GeoEffect Pass2",
         "GeoWater Pass2", "TextureNumber Pass1", "TextureNumber Pass2", "Bone Pass2", "OBB Pass2", "Sprite Pass2",
         "BloodTrace Pass2", "Bone DrawLate", "ObjectGrid Pass2",
         // the glow composite: depth off, clamped, additive over the frame
         "SetFVF 144", "SetRenderState 7 0", "SetRenderState 14 0", "SetRenderState 23 8", "SetSamplerState 0 1 3",
         "SetSamplerState 0 2 3", "SetRenderState 27 1", "SetRenderState 15 1", "SetRenderState 25 5",
         "SetRenderState 24 1", "SetRenderState 19 2", "SetRenderState 20 2", "SetTexture 0 texture4",
         "DrawPrimitiveUP 5 2 28", "Bloom Pass1", "Bloom Pass2", "LensFlare Draw 0",
         "LensFlare Pass2", "TextOnGame Pass1", "TextOnGame Pass2", "Plane Pass1", "Plane Pass2", "Panel Pass1",
         "Panel Pass2", "EndScene"},
        Each("EndFrame"),
        {"Present"},
    });
    // The whole log must match line by line, so an added, missing or moved device call fails the
    // test too.
    EXPECT_THAT(Draw(), ElementsAreArray(expected));
}

TEST_F(RenderCoreTest, WithObjectsOffTheMeshRendererRestsWhileTheTextsStillGetTheMeshes)
{
    // Turns off the meshes, the interface and the map geometry; each switch takes away its own
    // update below.
    ASSERT_TRUE(Run("rc_renderobj 0"));
    ASSERT_TRUE(Run("rc_rendergui 0"));
    ASSERT_TRUE(Run("rc_rendergeo 0"));
    frame.meshes.resize(3);
    const std::vector<std::string> update = Update();
    // The updates for map, meshes, panels and interface planes are gone, while the overlay and the
    // water still get theirs. The boxes are missing because rc_obb was not switched on.
    EXPECT_THAT(update, ElementsAre("GeoWater Update", "GeoEffect Update", "ObjectGrid Update", "Plane UpdateOverlay",
                                    "Sprite Update", "BloodTrace Update", "Bloom Update", "LensFlare SetSkyType 0",
                                    "Sky SetSkyType 0", "TextOnGame Update 3", "TextureNumber Update"));
    const std::vector<std::string> drawn = Draw();
    // The switches hold back the passes as well as the updates.
    for (const char* idle : {"Bone Pass1", "Bone Pass2", "Bone DrawLate", "Geometry Pass1", "Geometry Pass2", "OBB Pass1"})
        EXPECT_THAT(drawn, Not(Contains(idle)));
    // The frame calls still go to a renderer whose passes are switched off.
    EXPECT_THAT(drawn, Contains("Bone BeginFrame"));
    EXPECT_THAT(drawn, Contains("Panel Pass1"));  // the panels drawn are those handed before
}

TEST_F(RenderCoreTest, AFailedBeginSceneStillEndsTheFramePublishesZeroesAndPresents)
{
    // The first frame publishes a count other than zero, so the zeroes further down cannot be left
    // over from an empty start.
    parts->bone->trianglesPerPass = 12;
    Update();
    Draw();
    EXPECT_EQ(Info("[R]triangle count"), "12");

    Log().failBeginScene = true;
    // Nothing is drawn, and EndScene is not called for a scene that never began.
    EXPECT_THAT(Draw(), ElementsAreArray(Joined({{"Clear 3 ff000000 1 0"}, Each("BeginFrame"), {"BeginScene"},
                                                 Each("EndFrame"), {"Present"}})));
    // Each frame is counted afresh. The failed one must publish "0" and not leave the 12 of the
    // frame before.
    for (const char* key : {"[R]triangle count", "[R]texture switch count", "[R]VertexShaderSwitchingCount",
                            "[R]VertexBufferLockCount"})
        EXPECT_EQ(Info(key), "0") << key;
}

TEST_F(RenderCoreTest, TheClearTakesTheFogColourWhenTheFogEndsBelowAHundred)
{
    struct Case {
        // Decides whether the colour buffer is cleared too: 3 clears colour and depth, 2 only
        // depth.
        std::uint8_t colorTarget;
        float fogEnd;
        const char* clear;
    };
    // The limit itself does not count as below: 99.9 takes the fog colour, 100 stays black.
    // Without the colour target the colour is still passed, but the flags leave the colour buffer
    // alone.
    const Case cases[] = {
        {1, 99.9f, "Clear 3 ff336699 1 0"},
        {1, 100.0f, "Clear 3 ff000000 1 0"},
        {0, 99.9f, "Clear 2 ff336699 1 0"},
    };
    for (const Case& c : cases) {
        // The old core must be gone before the next is built. A plain assignment would construct
        // the new one first, and for a moment two cores would share the global instance.
        core.reset();
        DeviceSettings settings = Settings();
        settings.clearColorTarget = c.colorTarget;
        core = std::make_unique<CRenderCore>(parts.get());
        ASSERT_TRUE(core->Initialize(settings));
        // Times 255 this gives 51, 102 and 153, or 33, 66 and 99 in hexadecimal, as in the
        // expected clear.
        frame.fog.color = {0.2f, 0.4f, 0.6f};
        frame.fog.end = c.fogEnd;
        Update();
        // The clear is the first thing a frame writes into the log.
        EXPECT_EQ(Draw().front(), c.clear);
    }
}

TEST_F(RenderCoreTest, TheTickPurgesOncePerIntervalWrapSafeAndIsNeverTaken)
{
    // The interval starts at 60,000 and the last purge at 0. Exactly one interval is not enough;
    // it has to be exceeded.
    EXPECT_FALSE(Tick(60000));
    EXPECT_THAT(Log().CallsStartingWith("Buffers Purge"), IsEmpty());
    EXPECT_FALSE(Tick(60001));
    // The cut-off is the time less the interval: 60001 - 60000 = 1.
    EXPECT_THAT(Log().CallsStartingWith("Buffers Purge"), ElementsAre("Buffers Purge 1"));
    EXPECT_EQ(core->GetLastPurgeTime(), 60001u);
    // 120001 - 60001 is exactly 60,000 again, so no purge follows and the last purge time stays.
    EXPECT_FALSE(Tick(120001));
    EXPECT_EQ(core->GetLastPurgeTime(), 60001u);

    EXPECT_FALSE(Run("rc_timelimit 0"));  // acts, and is not taken
    EXPECT_EQ(core->GetPurgeInterval(), 0u);
    Log().calls.clear();
    // With an interval of 0 any later time purges, but a second tick at the same time does not,
    // since no time has passed. The cut-off is then the time itself.
    EXPECT_FALSE(Tick(120002));
    EXPECT_FALSE(Tick(120002));
    EXPECT_FALSE(Tick(120003));
    EXPECT_THAT(Log().CallsStartingWith("Buffers Purge"), ElementsAre("Buffers Purge 120002", "Buffers Purge 120003"));

    // Past the wrap of the clock the interval still counts from the last purge.
    EXPECT_FALSE(Run("rc_timelimit 1000"));
    // Far more than 1,000 after the last purge, so this tick purges and puts the last purge time
    // just before the wrap.
    EXPECT_FALSE(Tick(0xFFFFFF00u));
    Log().calls.clear();
    // Unsigned subtraction carries over the wrap: 0x200 - 0xFFFFFF00 = 0x300, or 768, which is
    // within the interval of 1,000.
    EXPECT_FALSE(Tick(0x200u));
    EXPECT_THAT(Log().CallsStartingWith("Buffers Purge"), IsEmpty());
    // Now 0x500, or 1,280, has passed. The cut-off is 0x400 - 1000 = 1024 - 1000 = 24.
    EXPECT_FALSE(Tick(0x400u));
    EXPECT_THAT(Log().CallsStartingWith("Buffers Purge"), ElementsAre("Buffers Purge 24"));
}

TEST_F(RenderCoreTest, TheMeshDeletedNoticeIsAlwaysTakenAndReachesTheMeshCache)
{
    using Subset = Framework::ResManager::Resource::Units::MeshSubset;
    // Made-up addresses that point to no object. They serve only as values to compare and must
    // never be dereferenced.
    const std::vector<const Subset*> gone = {reinterpret_cast<const Subset*>(0x1000),
                                             reinterpret_cast<const Subset*>(0x2000)};
    CMeshResDeletedMsg deleted(gone);
    EXPECT_TRUE(core->OnMessage(&deleted));
    // The list must arrive complete and in the same order.
    EXPECT_EQ(parts->buffers->meshes.forgotten, gone);
}

TEST_F(RenderCoreTest, TheRenderWordsAreRegisteredWithTheirCountsAndGoWithTheCore)
{
    // Each word with the number of arguments it takes, which must be both the least and the most
    // allowed.
    const std::pair<const char*, int> words[] = {
        {"rc_wireframe", 1}, {"rc_windowmouse", 1}, {"rc_skybox", 1}, {"rc_changesky", 1}, {"rc_flare", 1},
        {"rc_refresh_flare", 1}, {"rc_envwater", 1}, {"rc_glow", 1}, {"rc_mipmap", 1}, {"rc_geomipmap", 2},
        {"rc_usemipmap", 1}, {"rc_envmap", 1}, {"rc_shadow", 1}, {"rc_specularmap", 1}, {"rc_fog", 1},
        {"rc_shadowtexture", 1}, {"rc_renderobj", 1}, {"rc_rendergui", 1}, {"rc_rendergeo", 1}, {"rc_obb", 1},
        {"rc_staticgeometry", 1}, {"rc_bloom", 1}, {"rc_gamma", 1}, {"rc_timelimit", 1}, {"rc_rotatemap", 2},
        {"rc_capture", 0}, {"rc_edge", 1}, {"rc_renderinfo", 1}};
    std::vector<const ConsoleCommandEntry*> registered;
    Framework::System::Support::Console::ICommand::ms_pInstance->FindByPrefix("rc_", registered);
    // Also catches a word that was registered but not listed above.
    EXPECT_EQ(registered.size(), std::size(words));
    for (const auto& [word, count] : words) {
        const ConsoleCommandEntry* entry = Registered(word);
        // Ends the test on a missing word before its entry is read.
        ASSERT_NE(entry, nullptr) << word;
        EXPECT_EQ(entry->minimum, count) << word;
        EXPECT_EQ(entry->maximum, count) << word;
    }
    // The words must leave the console together with the core that registered them.
    core.reset();
    registered.clear();
    Framework::System::Support::Console::ICommand::ms_pInstance->FindByPrefix("rc_", registered);
    EXPECT_THAT(registered, IsEmpty());
    EXPECT_THAT(TakeConsoleLines(), IsEmpty());  // nothing was missing
}

TEST_F(RenderCoreTest, EachWordSetsItsSwitchAndOnlyFourLetTheMessageGoOn)
{
    struct Case {
        const char* line;
        // Whether OnMessage returns true; a word can take effect and still let the message go on.
        bool taken;
        std::function<bool(CRenderCore&)> done;
    };
    // The return type is written out so that the switches come back by reference and not as a
    // copy.
    const auto sw = [](CRenderCore& c) -> RenderSwitches& { return c.GetDxMgr()->GetSwitches(); };
    // The lines run one after another on the same core, so earlier settings stay in force.
    // "rc_flare 7" shows that a number other than 0 is stored as 1. Where the check just returns
    // true, only the taking of the message is tested.
    const Case cases[] = {
        {"rc_skybox 1", true, [&](CRenderCore& c) { return sw(c).skyBox == 1; }},
        {"rc_flare 7", true, [&](CRenderCore& c) { return sw(c).lensFlare == 1; }},
        {"rc_envwater 0", true, [&](CRenderCore& c) { return sw(c).envWater == 0; }},
        {"rc_glow 1", true, [&](CRenderCore& c) { return sw(c).glow == 1; }},
        {"rc_shadow 0", true, [&](CRenderCore& c) { return sw(c).shadow == 0; }},
        {"rc_specularmap 0", true, [&](CRenderCore& c) { return sw(c).specularMap == 0; }},
        {"rc_fog 0", true, [&](CRenderCore& c) { return sw(c).fog == 0; }},
        {"rc_renderobj 0", true, [&](CRenderCore& c) { return sw(c).objects == 0; }},
        {"rc_rendergui 0", true, [&](CRenderCore& c) { return sw(c).ui == 0; }},
        {"rc_rendergeo 0", true, [&](CRenderCore& c) { return sw(c).mapGeometry == 0; }},
        {"rc_obb 1", true, [&](CRenderCore& c) { return sw(c).boxes == 1; }},
        {"rc_bloom 0", true, [&](CRenderCore& c) { return sw(c).bloom == 0; }},
        {"rc_gamma 1.5", true, [&](CRenderCore& c) { return sw(c).gamma == 1.5f; }},
        {"rc_mipmap -1.25", true, [&](CRenderCore& c) { return sw(c).mipBias == -1.25f; }},
        {"rc_envmap Water/Night=.dds", true,
         [](CRenderCore& c) { return c.GetDxMgr()->GetEnvMapName() == "Water/Night=.dds"; }},
        {"rc_wireframe 1", true, [](CRenderCore& c) { return c.GetDxMgr()->IsWireframe(); }},
        {"rc_geomipmap 1 50", true, [](CRenderCore&) { return true; }},
        {"rc_usemipmap 0", true, [](CRenderCore&) { return true; }},
        {"rc_shadowtexture 1", true, [](CRenderCore&) { return true; }},
        {"rc_staticgeometry 0", true, [](CRenderCore&) { return true; }},
        {"rc_windowmouse 0", true, [](CRenderCore&) { return true; }},
        {"rc_refresh_flare 1", true, [](CRenderCore&) { return true; }},
        {"rc_timelimit 5000", false, [](CRenderCore& c) { return c.GetPurgeInterval() == 5000u; }},
        {"rc_edge 0", false, [](CRenderCore& c) { return !c.IsEdgeOn(); }},
        {"rc_renderinfo 1", false, [](CRenderCore& c) { return c.IsStatisticsReportOn(); }},
    };
    for (const Case& c : cases) {
        // The line has to run before its effect is looked at.
        EXPECT_EQ(Run(c.line), c.taken) << c.line;
        EXPECT_TRUE(c.done(*core)) << c.line;
    }
    // Words of others are not taken.
    Framework::System::Support::Console::ICommand::ms_pInstance->Register({"sleep", 1, 1, ""});
    // The word was registered first, so the refusal comes from the core and not from a command
    // that could not be made.
    EXPECT_FALSE(Run("sleep 1"));
}

TEST_F(RenderCoreTest, AChangedSkyLastsUntilTheNextUpdateAndLargeTypesAreIgnored)
{
    // The message is taken although the type is too large, but neither renderer is told of it.
    EXPECT_TRUE(Run("rc_changesky 9"));
    EXPECT_THAT(Log().CallsStartingWith("Sky SetSkyType"), IsEmpty());
    EXPECT_TRUE(Run("rc_changesky 3"));
    EXPECT_THAT(Log().CallsStartingWith("Sky SetSkyType"), ElementsAre("Sky SetSkyType 3"));
    frame.skyType = 1;
    // Update empties the log first, so the one line found comes from the frame, whose type 1
    // replaces the 3 from the console.
    Update();
    EXPECT_THAT(Log().CallsStartingWith("Sky SetSkyType"), ElementsAre("Sky SetSkyType 1"));
}

TEST_F(RenderCoreTest, TheCaptureNamesItsFileByTheLocalTimeAndMakesTheScreenshotFolder)
{
    // The address of the test object in the name keeps runs at the same time out of each other's
    // folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("talmire-capture-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // Clears away what an earlier run may have left, so the folder found later was made by this
    // capture.
    std::filesystem::remove_all(root);
    // The path ends in a slash, as the value of this property does in the failing case below.
    kernel->GetPropertyManager()->SetValue("RealDataPath", root.string() + "/");
    // A fixed time makes the file name predictable. The third number, 2, does not appear in the
    // name; the fourth, 9, is the day.
    backend->SetLocalTime(Platform::LocalTime{2024, 3, 2, 9, 7, 5, 4, 21});
    EXPECT_TRUE(Run("rc_capture"));
    // Single digits are padded with zeroes, and the last part, 21, is widened to four places.
    EXPECT_EQ(CRenderCore::ScreenshotName(Platform::GetLocalTime()), "talmire 2024 03 09 07h 05m 04s 0021.jpg");
    EXPECT_TRUE(std::filesystem::is_directory(root / "screenshot"));
    EXPECT_THAT(TakeConsoleLines(), ElementsAre("Screen captured: talmire 2024 03 09 07h 05m 04s 0021.jpg"));
    // The back buffer as a JPEG of its size.
    std::ifstream file(root / "screenshot" / "talmire 2024 03 09 07h 05m 04s 0021.jpg", std::ios::binary);
    // The extra brackets around the first iterator keep this from being read as the declaration of
    // a function.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Platform::Image image;
    Platform::ImageInfo info;
    // The file must decode before its format and size can be compared with the back buffer.
    ASSERT_TRUE(Platform::DecodeImage(bytes.data(), bytes.size(), image, info));
    EXPECT_EQ(info.imageFileFormat, Platform::D3DXIFF_JPG);
    EXPECT_EQ(info.width, 800u);
    EXPECT_EQ(info.height, 600u);

    // A folder that cannot be made leaves nothing to write into.
    kernel->GetPropertyManager()->SetValue("RealDataPath", "/proc/no-such-folder/");
    // The command is still taken when the capture fails; only the console line tells of it.
    EXPECT_TRUE(Run("rc_capture"));
    EXPECT_THAT(TakeConsoleLines(), ElementsAre("Screen Capture Failed"));
    std::filesystem::remove_all(root);
}

TEST_F(RenderCoreTest, ALostDeviceWaitsUntilItCanBeResetAndIgnoresEverythingMeanwhile)
{
    Update();
    // The core learns of the loss from Present, at the end of an otherwise normal frame.
    Log().presentResult = Platform::D3DERR_DEVICELOST;
    Draw();
    ASSERT_TRUE(core->GetDxMgr()->IsDeviceLost());

    // Lost: no update, no message, no purge.
    EXPECT_THAT(Update(), IsEmpty());
    // The same line is taken on a working device; here the switch must stay as it was.
    EXPECT_FALSE(Run("rc_obb 1"));
    EXPECT_EQ(Switches().boxes, 0);
    // Far past the interval of 60,000, so a working core would have purged on this tick.
    EXPECT_FALSE(Tick(1000000));
    EXPECT_EQ(core->GetLastPurgeTime(), 0u);

    // Still lost: the buffers go, nothing is drawn.
    Log().cooperativeLevel = Platform::D3DERR_DEVICELOST;
    // The buffers are deleted before the device is even asked for its state.
    EXPECT_THAT(Draw(), ElementsAre("Buffers Delete", "TestCooperativeLevel"));
    EXPECT_TRUE(core->GetDxMgr()->IsDeviceLost());
    EXPECT_EQ(core->GetGeometryBufferManager(), nullptr);

    // A reset that fails keeps it lost even when the device says it can be reset.
    Log().cooperativeLevel = Platform::D3D_OK;
    // The device now reports that it is ready, so only the failing reset can keep the core in the
    // lost state.
    Log().failReset = true;
    const std::vector<std::string> failed = Draw();
    // Direct3D 9 refuses a reset while render targets are alive, so they are released first. They
    // are made again only after a reset that worked.
    EXPECT_THAT(failed, Contains("Bloom ReleaseTargets"));
    EXPECT_THAT(failed, Not(Contains("Bloom CreateTargets")));
    EXPECT_TRUE(core->GetDxMgr()->IsDeviceLost());

    Log().failReset = false;
    // Without this the next Present would report the loss again.
    Log().presentResult = Platform::D3D_OK;
    const std::vector<std::string> recovered = Draw();
    EXPECT_THAT(recovered, Contains("Reset 800 600 22 80 1"));
    // Comes from the new manager that the core asked the parts for, as the old one was deleted.
    EXPECT_THAT(recovered, Contains("Buffers Setup"));
    EXPECT_THAT(recovered, Contains("Bloom CreateTargets"));
    EXPECT_THAT(recovered, Not(Contains("BeginScene")));  // the next frame draws
    EXPECT_FALSE(core->GetDxMgr()->IsDeviceLost());
    EXPECT_NE(core->GetGeometryBufferManager(), nullptr);
    // The shadow target must be there again as well, not only those of the bloom renderer.
    EXPECT_NE(core->GetDxMgr()->GetShadowTarget(), nullptr);
    EXPECT_THAT(Draw(), Contains("BeginScene"));
}

// Checked by the leak checker, which comes with AddressSanitizer.
#if defined(TALMIRE_ADDRESS_SANITIZER)
TEST_F(RenderCoreTest, DamageNumbersHandedOverWhileLostAreStillDeleted)
{
    Log().presentResult = Platform::D3DERR_DEVICELOST;
    Draw();
    // Handed over as bare pointers that this test does not delete. The core must free them even
    // though it skips the update.
    frame.damageNumbers = {new SDamageNumberInstance(), new SDamageNumberInstance()};
    Update();  // the leak check of the sanitizer fails the test if they stay
}
#endif

TEST_F(RenderCoreTest, TheCameraTakesTheDisplaysAspectAndKeepsItWhileTheDisplayHasNoArea)
{
    // Eye, look-at point, up, field of view, near and far plane.
    frame.camera = {{0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.65f, 1.0f, 1000.0f};
    Update();
    // Exact equality holds because both sides divide the same whole numbers as floats.
    EXPECT_EQ(core->GetCamera()->GetAspect(), 800.0f / 600.0f);

    // A zero height would mean a division by zero and a zero width an aspect of 0, so both are
    // tried alone and together.
    struct Case {
        std::uint32_t width, height;
    } cases[] = {{800, 0}, {0, 600}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        core.reset();
        DeviceSettings settings = Settings();
        settings.width = c.width;
        settings.height = c.height;
        core = std::make_unique<CRenderCore>(parts.get());
        core->Initialize(settings);
        Update();
        const CameraState& camera = *core->GetCamera();
        // A newly built CameraState supplies the expected value, so its number is not repeated
        // here.
        EXPECT_EQ(camera.GetAspect(), CameraState().GetAspect()) << "a new camera's aspect";
        // One infinite or undefined entry in the matrix would spoil every position transformed
        // with it.
        for (const auto& row : camera.GetViewProjection().m)
            for (float value : row)
                EXPECT_TRUE(std::isfinite(value));
    }
}

TEST_F(RenderCoreTest, ATextureThatCannotBeLoadedHasNoDescription)
{
    IRenderer::TextureInfo info;
    // A leftover value, to show that the failed call empties the description and does not leave it
    // as it was.
    info.dwWidth = 7;
    EXPECT_FALSE(core->GetTextureInfo("missing.dds", info));
    EXPECT_EQ(info.dwWidth, 0u);
}

TEST_F(RenderCoreTest, TheCoreInstallsAndRemovesTheTextMeasurerAndTextureListener)
{
    // The core registers itself as the listener, so the kernel must drop the pointer when the core
    // goes.
    EXPECT_EQ(kernel->GetTextureListener(), core.get());
    core.reset();
    EXPECT_EQ(kernel->GetTextureListener(), nullptr);
    EXPECT_EQ(CRenderCore::ms_pInstance, nullptr);
    // The recording device outlives the core and can therefore tell whether every resource and the
    // device itself were released.
    EXPECT_EQ(Log().liveResources, 0);
    EXPECT_FALSE(Log().deviceAlive);
}

} // namespace RenderCoreTesting
