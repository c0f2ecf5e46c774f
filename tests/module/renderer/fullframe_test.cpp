// One frame through the render core's whole pass order on the recording device.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "full_frame.h"
#include "renderer_fixture.h"

namespace FullFrameTesting {

// Holds one core and one scene for the test. The effects are written before the core is made, and
// the scene is loaded only once the core exists.
class FullFrameTest : public ResourceRendererTest {
protected:
    void SetUp() override
    {
        ResourceRendererTest::SetUp();
        WriteEffects();
        scene = std::make_unique<TestFiles::FullFrame>(*data);
        DeviceSettings settings = Settings();
        settings.width = 320;
        settings.height = 240;
        MakeCore(settings);
        // Switched on before the frame, so that the shadow pass is part of the expected draws.
        core->GetDxMgr()->GetSwitches().shadow = 1;
        ASSERT_TRUE(scene->Load());
    }

    void TearDown() override
    {
        // The core goes first, while the scene it has drawn from still exists.
        core.reset();
        scene.reset();
        ResourceRendererTest::TearDown();
    }

    std::unique_ptr<TestFiles::FullFrame> scene;
};

TEST_F(FullFrameTest, AFrameOfEveryKindOfElementMakesItsDrawsAndNoMore)
{
    core->Update(scene->Frame());
    // Update has taken the frame by now, so the log will hold only what Render does.
    Render().calls.clear();
    // The device's counter keeps running from frame to frame, so only the difference belongs to
    // this frame.
    const std::uint64_t before = core->GetDxMgr()->GetDevice()->GetDrawCount();
    core->Render();
    EXPECT_EQ(core->GetDxMgr()->GetDevice()->GetDrawCount() - before, TestFiles::FullFrame::kDrawCount)
        << "the device counts what it drew";
    std::map<std::string, int> kinds;
    int draws = 0;
    for (const std::string& call : Render().calls) {
        // DrawText matches this prefix too, so the three texts are part of kDrawCount. The kind is
        // the call's first word: "DrawPrimitiveUP 5 2 28" counts as "DrawPrimitiveUP".
        if (call.rfind("Draw", 0) == 0) {
            ++draws;
            ++kinds[call.substr(0, call.find(' '))];
        }
    }
    std::string summary;
    for (const auto& [kind, count] : kinds)
        summary += kind + " " + std::to_string(count) + "; ";
    EXPECT_EQ(draws, static_cast<int>(TestFiles::FullFrame::kDrawCount)) << summary;
    EXPECT_EQ(Render().CallsStartingWith("DrawText").size(), 3u);
    EXPECT_EQ(Render().CallsStartingWith("Present").size(), 1u);
}

} // namespace FullFrameTesting
