// The view center with the program's renderer on the recording device back end, and the gamma
// provider it makes.

#include <memory>
#include <string>
#include <vector>

#include "framework/common/factory/smallfactory.h"
#include "module/controller/message/timemsg.h"
#include "module/renderer/envtexture/envtexture.h"
#include "module/renderer/gamma.h"
#include "module/renderer/message/displaymsg.h"
#include "module/renderer/rendercontext/bone/bonedata.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/viewcenter.h"
#include "renderer_fixture.h"

namespace ViewCenterTesting {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The first test goes through this list twice, once to find each word registered and once to find
// it gone.
const char* const kViewWords[] = {"test_nullexception", "test_stackwalk", "test_timerate", "test_window",
                                  "release_res",        "sleep",          "resolution"};

class ViewCenterTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        center.reset(CreateViewCenter());
        // Throws away whatever was printed while the view center was made, so that a test sees
        // only the lines it caused.
        TakeConsoleLines();
    }

    void TearDown() override
    {
        // The view center goes before the base fixture takes down the kernel and the window that
        // it works with.
        center.reset();
        RendererTest::TearDown();
    }

    // Whether the view center took the console line.
    bool Run(const std::string& line)
    {
        // False can mean two things: the line made no command, or a command was made and the view
        // center did not take it.
        std::unique_ptr<CConsoleCommandMsg> command = Command(line);
        return command != nullptr && center->OnMessage(command.get());
    }

    std::string Info(const std::string& key) const
    {
        const auto& entries = kernel->GetSystemInformation()->GetEntries();
        const auto it = entries.find(key);
        // A missing key reads as "(none)", so it cannot be mistaken for an entry with an empty
        // text.
        return it != entries.end() ? it->second : "(none)";
    }

    std::unique_ptr<IViewCenter> center;
};

TEST_F(ViewCenterTest, ItMakesTheGammaTheRendererAndItsWordsAndTakesThemDownAgain)
{
    EXPECT_NE(Framework::Renderer::IGamma::ms_pInstance, nullptr);
    EXPECT_NE(IRenderer::ms_pInstance, nullptr);
    ASSERT_NE(CRenderCore::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Renderer::IEnvTexture::ms_pInstance, nullptr);
    using Framework::System::SmallFactory;
    namespace Bone = Renderer::RenderCore::RenderContext::Bone;
    EXPECT_NE(SmallFactory<Bone::SBoneMeshData>::ms_pInstance, nullptr);
    EXPECT_TRUE(backend->Render().deviceAlive);
    for (const char* word : kViewWords)
        EXPECT_NE(Registered(word), nullptr) << word;
    EXPECT_EQ(Registered("resolution")->minimum, 4);
    EXPECT_EQ(Registered("test_window")->maximum, 0);

    center.reset();
    EXPECT_EQ(Framework::Renderer::IGamma::ms_pInstance, nullptr);
    EXPECT_EQ(IRenderer::ms_pInstance, nullptr);
    EXPECT_EQ(CRenderCore::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Renderer::IEnvTexture::ms_pInstance, nullptr);
    EXPECT_EQ(SmallFactory<Bone::SBoneMeshData>::ms_pInstance, nullptr);
    EXPECT_EQ(SmallFactory<Bone::SBoneAnimParameter>::ms_pInstance, nullptr);
    EXPECT_EQ(SmallFactory<Bone::StatusMeshData>::ms_pInstance, nullptr);
    EXPECT_FALSE(backend->Render().deviceAlive);
    // Counts what the device back end still holds. Any buffer, texture or effect left behind by
    // the teardown would show here.
    EXPECT_EQ(backend->Render().liveResources, 0);
    for (const char* word : kViewWords)
        EXPECT_EQ(Registered(word), nullptr) << word;
    // The teardown has to be silent as well: no complaint may reach the console.
    EXPECT_THAT(TakeConsoleLines(), IsEmpty());
}

TEST_F(ViewCenterTest, AFrameEveryOneAndAHalfSecondsIsTwoThirdsOfAFramePerSecond)
{
    // The statistics are kept once per process: start well past any time other tests used.
    static std::uint32_t base = 2000000000u;
    // Each run within the process moves on by 100000 ms, far more than the 3000 it uses, so the
    // statistics do not see time go backwards when the test is repeated.
    base += 100000u;
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        // The frames fall at 0, 1500 and 3000 ms after the base. One frame in 1.5 seconds is 1000
        // / 1500 = 0.666667 frames per second.
        clock->Set(base + frame * 1500);
        center->RenderFrame();
    }
    EXPECT_EQ(Info("FPS"), "0.666667");
    EXPECT_EQ(Info("DelayFPS"), "0.666667");
    // Every frame of the renderer was drawn and presented.
    EXPECT_EQ(backend->Render().CallsStartingWith("Present").size(), 3u);
}

TEST_F(ViewCenterTest, SleepBlocksEveryTickUntilSetToZeroAndTheTickGoesOn)
{
    CTimeMsg tick(16, 0, 0);
    const std::uint32_t start = Platform::Milliseconds();
    EXPECT_TRUE(Run("sleep 50"));
    // False means the tick was not used up: the view center waits and then lets the message go on
    // to others.
    EXPECT_FALSE(center->OnMessage(&tick));
    EXPECT_EQ(Platform::Milliseconds() - start, 50u);
    EXPECT_TRUE(Run("sleep 0"));
    EXPECT_FALSE(center->OnMessage(&tick));
    // Still 50 in total, so the second tick added no wait.
    EXPECT_EQ(Platform::Milliseconds() - start, 50u);
    // A negative time counts as no wait. Taken as an unsigned number it would be a pause of weeks.
    EXPECT_TRUE(Run("sleep -5"));
    EXPECT_FALSE(center->OnMessage(&tick));
    EXPECT_EQ(Platform::Milliseconds() - start, 50u);
}

TEST_F(ViewCenterTest, AResolutionChangeRebuildsTheRendererInTheRecentredWindow)
{
    backend->Render().calls.clear();
    EXPECT_TRUE(Run("resolution 1024 768 16 1"));  // depth and mode are the option record's
    // Windowed: the client area is the new size, centred on the 1280 x 1024 screen.
    Platform::Rect outer, client;
    ASSERT_TRUE(Platform::GetWindowRect(window, outer));
    ASSERT_TRUE(Platform::GetClientRect(window, client));
    // (1280 - 1024) / 2 = 128 is where the client area begins, and the window starts 4 further
    // left for its border. Vertically (1024 - 768) / 2 is 128 too, less 4 for the border and 19
    // for the caption.
    EXPECT_EQ(outer.left, 128 - 4);
    EXPECT_EQ(outer.top, 128 - 4 - 19);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    EXPECT_EQ(static_cast<std::uint32_t>(Platform::GetWindowLong(window, Platform::GWL_STYLE)), kWindowStyle);
    // Exactly one release and one creation: the device is made anew once, not once for every step
    // of the change.
    EXPECT_THAT(backend->Render().CallsStartingWith("ReleaseDevice"), ElementsAre("ReleaseDevice"));
    const std::vector<std::string> made = backend->Render().CallsStartingWith("CreateDevice");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0].find(" 1024 768 22 80 1"), std::string::npos) << made[0];
    EXPECT_NE(Framework::Renderer::IGamma::ms_pInstance, nullptr);
    EXPECT_NE(IRenderer::ms_pInstance, nullptr);

    // Full screen: a window without frame, and the back buffer of the option record whatever size
    // was asked.
    options->record.mode = 1;
    backend->Render().calls.clear();
    Framework::ViewCenter::Message::Display::UpdateDisplay display(1280, 1024, 32, 1);
    EXPECT_TRUE(center->OnMessage(&display));
    EXPECT_EQ(static_cast<std::uint32_t>(Platform::GetWindowLong(window, Platform::GWL_STYLE)),
              Platform::WS_POPUP | Platform::WS_VISIBLE | Platform::WS_SYSMENU);
    const std::vector<std::string> fullScreen = backend->Render().CallsStartingWith("CreateDevice");
    ASSERT_EQ(fullScreen.size(), 1u);
    // The message asked for 1280 x 1024, yet the back buffer is the 800 x 600 of the record. The
    // last number is 0 here and 1 in the windowed case.
    EXPECT_NE(fullScreen[0].find(" 800 600 23 71 0"), std::string::npos) << fullScreen[0];
}

TEST_F(ViewCenterTest, AMovedWindowIsReadAgainOnlyForTheMoveMessage)
{
    CDxMgr& manager = *CRenderCore::ms_pInstance->GetDxMgr();
    const Platform::Rect before = manager.GetWindowRect();
    // SWP_NOSIZE makes the two zeros for width and height count for nothing; only the position
    // changes.
    ASSERT_TRUE(Platform::SetWindowPos(window, 0, 300, 200, 0, 0, Platform::SWP_NOSIZE));
    EXPECT_FALSE(IRenderer::ms_pInstance->OnWindowEvent(Platform::WM_SIZE, 0, 0));
    // The window has already moved, but the manager still answers with the stored rectangle. It is
    // a copy and goes stale until the move message comes.
    EXPECT_EQ(manager.GetWindowRect().left, before.left);
    EXPECT_TRUE(IRenderer::ms_pInstance->OnWindowEvent(Platform::WM_MOVE, 0, 0));
    EXPECT_EQ(manager.GetWindowRect().left, 300);
    EXPECT_EQ(manager.GetWindowRect().top, 200);
    EXPECT_EQ(manager.GetClientRect().right, 800);
}

TEST_F(ViewCenterTest, ASizeOfNothingIsRefusedAndTheRendererStays)
{
    backend->Render().calls.clear();
    // The word is taken although the size is refused. True says who handled the line, not that it
    // succeeded.
    EXPECT_TRUE(Run("resolution 0 600 32 0"));
    // The size is checked before anything is released; a check after that would leave the program
    // without a device.
    EXPECT_THAT(backend->Render().calls, IsEmpty());
    EXPECT_THAT(TakeConsoleLines(), Contains("resolution: 0 x 600 is no window size"));
}

TEST_F(ViewCenterTest, ItsTestWordsReachTheirTargetsAndOtherWordsGoToTheStage)
{
    EXPECT_TRUE(Run("test_stackwalk"));
    EXPECT_THAT(diagnostics, Contains("Test"));
    EXPECT_TRUE(Run("test_nullexception"));
    EXPECT_THAT(traps, Contains("test_nullexception"));
    EXPECT_TRUE(Run("test_window"));
    EXPECT_TRUE(Run("test_window"));
    EXPECT_TRUE(Run("release_res Texture/a.dds"));
    EXPECT_TRUE(Run("test_timerate 2"));
    // The command replaces the program's clock object with one of another type, and the cast gives
    // null for any other clock.
    EXPECT_NE(dynamic_cast<Framework::System::Time::Debug*>(Framework::System::ITime::ms_pInstance), nullptr);

    // The stage offers what the view center does not take to the renderer.
    EXPECT_TRUE(Run("rc_obb 1"));
    EXPECT_EQ(CRenderCore::ms_pInstance->GetDxMgr()->GetSwitches().boxes, 1);
    EXPECT_FALSE(Run("rc_edge 0"));
}

// The gamma provider without a unit: it listens for the window's end once however often the
// device is made, and stops listening when it goes.
class GammaTest : public RendererTest {};

TEST_F(GammaTest, TheProviderListensOnceAndStopsListeningWhenItGoes)
{
    // The constructor puts the object into ms_pInstance by itself. The test owns it and deletes it
    // below, which has to clear that pointer again.
    auto* provider = new Framework::Renderer::Gamma::Provider();
    EXPECT_EQ(Framework::Renderer::IGamma::ms_pInstance, provider);
    EXPECT_FALSE(provider->Restore());  // no unit: nothing to give back
    provider->Begin(true, 1.0f);
    // A second Begin stands for a device made again. It must not add a second listener, as the end
    // of the provider would then leave one behind.
    provider->Begin(false, 1.5f);
    provider->Apply(0.5f);
    // The same call gave false before Begin. Now there is something to give back, and it reports
    // true.
    EXPECT_TRUE(provider->Restore());
    EXPECT_EQ(kernel->WndProc(window, Platform::WM_MOVE, 0, 0), 0);
    delete provider;
    EXPECT_EQ(Framework::Renderer::IGamma::ms_pInstance, nullptr);
    // A listener left behind would be called here, after its end.
    kernel->WndProc(window, Platform::WM_MOVE, 0, 0);
}

} // namespace ViewCenterTesting
