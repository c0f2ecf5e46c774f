// The fade producer: its paper, and a fade script's line stepped to its target.

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/modelcenter/producer/fadeproducer.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs a CFadeProducer over a recording kernel and judges it by the doll messages it posts and by
// what its methods answer. The constructor makes a black paper and colours it, RunLines or
// RunScript sets a fade, and each Update moves the paper's alpha by the elapsed milliseconds.
// Update answers 0 while the fade is still moving and the fade's mode once it has ended. Messages
// pile up in kernel.posted, so a test clears it just before the step it wants to measure.
class FadeProducerTest : public PlatformTest {
protected:
    // The alphas of the colours posted since the last clear.
    std::vector<std::uint32_t> Alphas() const
    {
        // The alpha is the top byte of the colour word, so 0xCC000000 reads as 204; the low 24
        // bits must stay 0 for the paper to be black.
        std::vector<std::uint32_t> alphas;
        for (const CPaperColorMsg* color : kernel.PostedOf<CPaperColorMsg>()) {
            EXPECT_EQ(color->m_byUse, 1);
            EXPECT_EQ(color->m_dwColor & 0xFFFFFFu, 0u) << "black";
            alphas.push_back(color->m_dwColor >> 24);
        }
        return alphas;
    }

    // Members are destroyed in reverse order, so the pool outlives the kernel and the messages
    // still kept in kernel.posted.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
};

TEST_F(FadeProducerTest, ThePaperCoversTheScreenOpaqueOnTheKindsLayerAndGoesWithTheProducer)
{
    // Kind 1 gets the higher layer, while 0 and 2 share the lower one; everything else about the
    // paper is the same for the three.
    for (const std::uint32_t kind : {1u, 0u, 2u}) {
        // The producer named next at the end of the previous pass released its id and left its own
        // make and destroy messages. Ending the frame frees the id, and the clear keeps the counts
        // of one below true.
        kernel.GetIDFactory()->EndFrame();
        kernel.posted.clear();
        // Kept outside the block because it is compared with the destroy message, which is posted
        // only when the producer's destructor runs at the block's end.
        std::uint32_t id = 0;
        {
            CFadeProducer producer(800, 600, kind);
            id = producer.GetPaper();
            EXPECT_NE(id, 0u);
            const auto made = kernel.PostedOf<CPaperMakeMsg>();
            ASSERT_EQ(made.size(), 1u);
            const CPaperMakeMsg& paper = *made[0];
            EXPECT_EQ(paper.GetDollId(), id);
            EXPECT_EQ(paper.m_nLayer, kind == 1 ? 0x5fff0064 : 0x2fffff9c);
            EXPECT_EQ(std::vector<std::int32_t>({paper.m_nX, paper.m_nY, paper.m_nWidth, paper.m_nHeight}),
                      std::vector<std::int32_t>({0, 0, 800, 600}));
            EXPECT_EQ(std::vector<std::int32_t>({paper.m_nImageX, paper.m_nImageY, paper.m_nImageWidth, paper.m_nImageHeight}),
                      std::vector<std::int32_t>({0, 0, 800, 600}));
            EXPECT_EQ(paper.m_byVisible, 1);
            // One colour message comes from the constructor alone: the paper is opaque before any
            // fade line has run.
            EXPECT_THAT(Alphas(), ElementsAre(255u));
            EXPECT_EQ(kernel.PostedOf<CPaperColorMsg>()[0]->GetTarget(), id);
        }
        const auto destroyed = kernel.PostedOf<CDestroyDollMsg>();
        ASSERT_EQ(destroyed.size(), 1u);
        EXPECT_EQ(destroyed[0]->GetDollId(), id);
        // The id is free again from the next frame on.
        kernel.GetIDFactory()->EndFrame();
        CFadeProducer next(800, 600, kind);
        EXPECT_EQ(next.GetPaper(), id);
    }
}

// The number of alphas also sets the number of updates: the first belongs to the line itself, so
// six values mean five ticks.
struct FadeCase {
    const char* line;
    std::uint32_t elapsed;                 // ms a tick
    std::vector<std::uint32_t> alphas;     // posted by the line, then by each tick
    std::uint32_t mode;                    // answered by the last tick
};

TEST_F(FadeProducerTest, AFadeLineMovesTheAlphaInWholeStepsToItsTargetAndStops)
{
    // A line holds the word, the start alpha, the target alpha, the speed in alpha units a second
    // and an extra number. A tick moves speed times elapsed over 1000, so 510 at 100 ms gives 51
    // and 255 falls to 204, 153, 102, 51 and 0. A step that would pass the target lands on it: 200
    // plus 100 becomes 255.
    const FadeCase cases[] = {
        {"fade_in 255 0 510 0", 100, {255, 204, 153, 102, 51, 0}, CFadeProducer::kFadeIn},
        {"fade_out 0 255 1000 0", 100, {0, 100, 200, 255}, CFadeProducer::kFadeOut},
        // Alphas outside the range are brought into it, so the fade still ends.
        {"fade_in -13 -13 100 0", 100, {0, 0}, CFadeProducer::kFadeIn},
        {"fade_out 300 900 100 0", 100, {255, 255}, CFadeProducer::kFadeOut},
        // The alpha moves toward the target whatever the word, and stops on a target between.
        {"fade_in 0 100 400 0", 100, {0, 40, 80, 100}, CFadeProducer::kFadeIn},
        {"fade_out 200 20 1000 0", 100, {200, 100, 20}, CFadeProducer::kFadeOut},
        // No speed is needed where the fade starts at its target.
        {"fade_out 40 40 0 0", 100, {40, 40}, CFadeProducer::kFadeOut},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.line);
        kernel.posted.clear();
        CFadeProducer producer(800, 600, 1);
        // Drops the paper and the opaque colour posted by the constructor, so that the alphas
        // start with the one the line posts.
        kernel.posted.clear();
        // The answer counts the lines taken: the comment is skipped, and the last line has one
        // number too few.
        ASSERT_EQ(producer.RunLines({"; a comment", c.line, "fade_in 1 2 3"}), 1u);
        std::uint32_t result = 0;
        for (std::size_t tick = 1; tick < c.alphas.size(); ++tick) {
            // Checked before the update, so this looks at the previous tick's answer; the last
            // tick's answer is checked after the loop.
            EXPECT_EQ(result, 0u);
            result = producer.Update(c.elapsed);
        }
        EXPECT_EQ(result, c.mode);
        EXPECT_THAT(Alphas(), ElementsAreArray(c.alphas));
        // Once ended it answers its mode and posts nothing.
        kernel.posted.clear();
        EXPECT_EQ(producer.Update(100), c.mode);
        EXPECT_TRUE(kernel.posted.empty());
    }
}

TEST_F(FadeProducerTest, ATickTooShortForOneUnitDoesNotMove)
{
    CFadeProducer producer(800, 600, 1);
    // At 500 units a second, 1 ms is worth half a unit, which is cut to no move, and 2 ms are
    // worth exactly one, from 255 to 254.
    producer.RunLines({"fade_in 255 0 500 7"});
    EXPECT_EQ(producer.GetExtra(), 7);
    EXPECT_EQ(producer.Update(1), 0u);
    EXPECT_EQ(producer.GetAlpha(), 255);
    EXPECT_EQ(producer.Update(2), 0u);
    EXPECT_EQ(producer.GetAlpha(), 254);
}

TEST_F(FadeProducerTest, TheLastFadeLineWinsAndBrokenLinesAreIgnored)
{
    CFadeProducer producer(800, 600, 1);
    // Only the first two lines count. The others have too few numbers, an unknown word, or a speed
    // of 0 or below with a distance still to cover, and they leave the fade set before them as it
    // was.
    EXPECT_EQ(producer.RunLines({"fade_in 255 0 510 0", "fade_out 0 255 1000 0", "fade_in 10 0", "other 1 2 3 4",
                                 "fade_in 255 0 0 0", "fade_out 0 255 -40 0"}),
              2u);
    EXPECT_EQ(producer.GetMode(), CFadeProducer::kFadeOut);
    EXPECT_EQ(producer.GetAlpha(), 0);
    EXPECT_EQ(producer.Update(100), 0u);
    EXPECT_EQ(producer.GetAlpha(), 100);
}

TEST_F(FadeProducerTest, AScriptFileRunsAndAMissingOneChangesNothing)
{
    auto data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
    // Scripts are looked up from the installation's root, the folder above the bin that the module
    // path names.
    backend->SetModulePath(data->Root() + "bin/talmire");
    data->Write("Producer/SceneFadeIn.txt", "// the scene fades in\nfade_in 255 0 255 0\n");
    {
        CFadeProducer producer(800, 600, 0);
        // The backslash in the script's name still finds the file that was written with a forward
        // slash.
        EXPECT_TRUE(producer.RunScript("Producer\\SceneFadeIn.txt"));
        EXPECT_EQ(producer.GetMode(), CFadeProducer::kFadeIn);
        kernel.posted.clear();
        EXPECT_FALSE(producer.RunScript("Producer\\Missing.txt"));
        EXPECT_TRUE(kernel.posted.empty());
        EXPECT_EQ(producer.GetMode(), CFadeProducer::kFadeIn);
        // 255 units a second for 1000 ms cover the whole way from 255 to 0, so a single update
        // ends the fade.
        EXPECT_EQ(producer.Update(1000), CFadeProducer::kFadeIn);
    }
    data.reset();
}

TEST_F(FadeProducerTest, AFadeItsScriptDoesNotSetEndsAtOnceTheWayItWasRunAndADamagedScriptIsNamed)
{
    auto data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
    backend->SetModulePath(data->Root() + "bin/talmire");
    data->Write("Producer/Fade.txt", "fade_in 255 0 255 0\n");
    data->Write("Producer/Noise.txt", std::string("\x8F\x01 fade_ou\xFEt 0 255\r\n\xC3\x28 //", 24));
    // The message gives the full path with forward slashes, although the script is asked for with
    // a backslash.
    const std::string damaged = "Talmire: " + data->Root() + "Producer/Noise.txt is damaged: it holds no usable fade line.";
    struct Case {
        const char* script;
        CFadeProducer::FadeMode mode;
        std::vector<std::uint32_t> alphas;  // posted by the run
        std::uint32_t answer;               // by the first update
        std::vector<std::string> boxes;
    };
    // The order matters, because one producer runs all the cases: the second run of the damaged
    // script shows no box only because the first already did. Without a usable script the alpha
    // jumps to the end of the asked mode, 0 for a fade in and 255 for a fade out, and the first
    // update answers that mode.
    const Case cases[] = {
        {"Producer\\Fade.txt", CFadeProducer::kFadeOut, {255}, 0, {}},  // the script decides
        {"Producer\\Missing.txt", CFadeProducer::kFadeIn, {0}, CFadeProducer::kFadeIn, {}},
        {"Producer\\Missing.txt", CFadeProducer::kFadeOut, {255}, CFadeProducer::kFadeOut, {}},
        {"Producer\\Noise.txt", CFadeProducer::kFadeOut, {255}, CFadeProducer::kFadeOut, {damaged}},
        {"Producer\\Noise.txt", CFadeProducer::kFadeIn, {0}, CFadeProducer::kFadeIn, {}},  // named once
    };
    {
        CFadeProducer producer(800, 600, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.script) + (c.mode == CFadeProducer::kFadeIn ? " in" : " out"));
            kernel.posted.clear();
            // Emptied for each case, or the box from the fourth case would still be there in the
            // fifth, which expects none.
            boxes.clear();
            producer.RunScript(c.script, c.mode);
            EXPECT_THAT(Alphas(), ElementsAreArray(c.alphas));
            // One millisecond at the script's 255 units a second is less than one unit, so the
            // scripted fade still answers 0, while a fade that ended at once answers its mode.
            EXPECT_EQ(producer.Update(1), c.answer);
            EXPECT_EQ(boxes, c.boxes);
        }
    }
    data.reset();
}

} // namespace
