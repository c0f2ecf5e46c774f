// The human doll's animation director: phases of plain and move animations, loops passed over,
// the keep flag, stops and lengths too short to divide by.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "module/dollstage/doll/human/director.h"

namespace DirectorTesting {

using Framework::DollStage::Doll::Human::IDirectorObserver;
using Framework::DollStage::Doll::Human::ITransform;
using Framework::DollStage::Doll::Human::ITransformObserver;
using Framework::DollStage::Doll::Human::Anim::CHumanDirector;

// Writes what the director tells as lines: "start k0 k1 k2 phase", "advance from to seconds",
// "end".
class Recorder final : public IDirectorObserver {
public:
    void OnAnimationStarted(const TDoll::AnimationKey& key, float phase) override
    {
        // Three significant digits hide rounding in the floats, so whole sequences of calls can be
        // compared as text.
        lines.push_back(Format("start %u %u %u %.3g", key.style, key.kind, key.value, phase));
    }
    // No test expects this line, so a director that reported a move animation through this call
    // would fail the comparisons; a plain start is expected there too.
    void OnMoveAnimationStarted(const TDoll::AnimationKey&, float, float) override { lines.push_back("move start"); }
    void OnAnimationAdvanced(float from, float to, float seconds) override
    {
        lines.push_back(Format("advance %.3g %.3g %.3g", from, to, seconds));
    }
    void OnAnimationEnded() override { lines.push_back("end"); }

    // The lines told since the last call.
    std::vector<std::string> Take()
    {
        // Swapping with an empty list hands over the lines and clears the record in one go, so
        // each check sees only what happened since the last one.
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    std::vector<std::string> lines;

private:
    template <typename... Values>
    static std::string Format(const char* format, Values... values)
    {
        char line[96];
        std::snprintf(line, sizeof line, format, values...);
        return line;
    }
};

// A transform whose root motion runs from (0, 0) to the stride straight ahead, for every key.
class StrideTransform final : public ITransform {
public:
    void FillInstance(SMeshInstance&) const override {}
    void GetWorldMatrix(Platform::Matrix& world) const override { world = Platform::MatrixIdentity(); }
    void GetMoveExtents(MoveExtents& extents, const TDoll::AnimationKey& key) override
    {
        // The keys are recorded so that a test can show which animation's root motion the director
        // asked about.
        asked.push_back(key);
        extents = {0.0f, 0.0f, 0.0f, stride, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    void GetPosition(float& x, float& z) const override { x = z = 0.0f; }
    void GetDirection(float& x, float& z) const override { x = 0.0f, z = 1.0f; }
    void GetVelocity(float& x, float& z) const override { x = z = 0.0f; }
    float GetHeightOffset() const override { return 0.0f; }
    float GetHeight() const override { return 0.0f; }
    float GetScale() const override { return 1.0f; }
    bool Execute(const TDoll::ICommand&) override { return false; }
    void SetObserver(ITransformObserver*) override {}
    void SetAnimation(const TDoll::AnimationKey&) override {}
    void SetMoveAnimation(const TDoll::AnimationKey&, float) override {}
    void Advance(float, float, float) override {}

    // Together with the speed this sets the loop length: 1.5 units at 3 units a second take 0.5 s.
    float stride = 1.5f;
    std::vector<TDoll::AnimationKey> asked;
};

TDoll::CAnimationCmd Play(std::uint32_t serial, TDoll::AnimationKey key, float seconds)
{
    TDoll::CAnimationCmd command;
    command.serial = serial;
    command.key = key;
    command.seconds = seconds;
    return command;
}

TDoll::CMoveAnimationCmd Move(std::uint32_t serial, TDoll::AnimationKey key, float speed, std::uint8_t keep)
{
    // The last argument travels in the flag field: 1 asks to keep the running phase, 0 to restart.
    TDoll::CMoveAnimationCmd command;
    command.serial = serial;
    command.key = key;
    command.speed = speed;
    command.flag = keep;
    return command;
}

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { director.SetObserver(&recorder); }

    // Declared before the director, which is built with its address and asks it for extents when a
    // move animation starts.
    StrideTransform transform;
    CHumanDirector director{&transform};
    Recorder recorder;
};

TEST_F(DirectorTest, StartsIdleAndHoldsPhaseZero)
{
    EXPECT_EQ(director.GetSerial(), 0xFFFFFFFFu);
    EXPECT_EQ(director.GetKey(), (TDoll::AnimationKey{0, 19, 0}));
    // The idle start has no animation running, so the phase stays at 0 while the full 0.5 s is
    // still passed on to the observer.
    director.Advance(0.5f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"advance 0 0 0.5"}));
}

TEST_F(DirectorTest, APlainAnimationReportsItsPhasesEndsOnceAndHolds)
{
    ASSERT_TRUE(director.Execute(Play(7, {1, 6, 2}, 1.0f)));
    EXPECT_EQ(director.GetSerial(), 7u);
    // Five steps of 0.4 s run past the length of 1 s. The third has only 0.2 s to go, so it
    // reports 0.2 and then the end, and its other 0.2 s is dropped. The last two hold phase 1 with
    // their full time and tell no second end.
    for (int i = 0; i < 5; ++i)
        director.Advance(0.4f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start 1 6 2 0", "advance 0 0.4 0.4", "advance 0.4 0.8 0.4",
                                                          "advance 0.8 1 0.2", "end", "advance 1 1 0.4",
                                                          "advance 1 1 0.4"}));
}

TEST_F(DirectorTest, AMoveAnimationCountsLoopsPassedOverWithoutReportingThem)
{
    // Stride 1.5 at 3 units a second: loops of 0.5 s.
    ASSERT_TRUE(director.Execute(Move(3, {0, 2, 0}, 3.0f, 0)));
    EXPECT_EQ(transform.asked, (std::vector<TDoll::AnimationKey>{{0, 2, 0}}));
    EXPECT_FLOAT_EQ(director.GetLoopLength(), 0.5f);
    // 1.2 s covers two loops of 0.5 s and 0.2 s of a third. The loop in progress is told up to its
    // end, the second is counted but not told, and the third is told as phase 0 to 0.2 / 0.5 =
    // 0.4. The seconds told therefore add up to 0.7, not 1.2.
    director.Advance(1.2f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start 0 2 0 0", "advance 0 1 0.5", "advance 0 0.4 0.2"}));
    EXPECT_EQ(director.GetRepetitionsDone(), 2u);
    EXPECT_EQ(director.GetRepetitions(), CHumanDirector::kEndless);
}

TEST_F(DirectorTest, TheKeepFlagGoesOnAtTheSamePhaseUntoldAndItsAbsenceRestarts)
{
    ASSERT_TRUE(director.Execute(Move(1, {0, 2, 0}, 3.0f, 0)));  // loops of 0.5 s
    director.Advance(0.2f);                                        // phase 0.4
    recorder.Take();

    // What is kept is the phase, not the time played: 0.4 was 0.2 s into the old loop and is 0.4 s
    // into the new one. A further 0.1 s of a 1 s loop then leads to 0.5.
    ASSERT_TRUE(director.Execute(Move(2, {0, 2, 0}, 1.5f, 1)));  // loops of 1 s
    EXPECT_TRUE(recorder.Take().empty()) << "the skeleton does not restart";
    EXPECT_EQ(director.GetSerial(), 2u);
    EXPECT_FLOAT_EQ(director.GetLoopLength(), 1.0f);
    EXPECT_FLOAT_EQ(director.GetPhase(), 0.4f);
    director.Advance(0.1f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"advance 0.4 0.5 0.1"}));

    // Key and speed are the same as before, so the cleared flag alone causes the restart.
    ASSERT_TRUE(director.Execute(Move(3, {0, 2, 0}, 1.5f, 0)));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start 0 2 0 0"}));
    EXPECT_FLOAT_EQ(director.GetPhase(), 0.0f);

    // The keep flag with another key starts that key.
    ASSERT_TRUE(director.Execute(Move(4, {0, 3, 0}, 1.5f, 1)));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start 0 3 0 0"}));
}

TEST_F(DirectorTest, NoStrideOrNoSpeedLoopsOverTenSeconds)
{
    // The loop length is stride divided by speed. A stride or speed of zero, or one too small to
    // divide by, would give a useless length, and a negative speed a negative one; these cases
    // fall back to the fixed loop.
    const struct {
        float stride, speed;
    } cases[] = {{0.0f, 3.0f}, {0.0000005f, 3.0f}, {1.5f, 0.0f}, {1.5f, 0.0000005f}, {1.5f, -2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stride << " at " << c.speed);
        transform.stride = c.stride;
        ASSERT_TRUE(director.Execute(Move(1, {0, 2, 0}, c.speed, 0)));
        EXPECT_FLOAT_EQ(director.GetLoopLength(), CHumanDirector::kStillLoop);
    }
}

TEST_F(DirectorTest, AStopHoldsThePhaseAndEndsAMoveAnimationUntold)
{
    ASSERT_TRUE(director.Execute(Move(1, {0, 2, 0}, 3.0f, 0)));
    director.Advance(0.1f);
    recorder.Take();
    ASSERT_TRUE(director.Execute(TDoll::CStopAnimationCmd()));
    // The count of loops done is set to the endless total, so the animation counts as finished,
    // yet the observer is told of no end.
    EXPECT_EQ(director.GetRepetitionsDone(), CHumanDirector::kEndless);
    director.Advance(5.0f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"advance 0.2 0.2 5"}));

    // A stopped plain animation holds where it stood and never ends either.
    ASSERT_TRUE(director.Execute(Play(2, {0, 1, 0}, 2.0f)));
    // 0.5 s of 2 s is phase 0.25, and the stop must freeze it there: the 5 s that follow are more
    // than enough to have reached the end.
    director.Advance(0.5f);
    ASSERT_TRUE(director.Execute(TDoll::CStopAnimationCmd()));
    director.Advance(5.0f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start 0 1 0 0", "advance 0 0.25 0.5", "advance 0.25 0.25 5"}));
}

TEST_F(DirectorTest, AnAnimationTooShortToDivideByPlaysAsEnded)
{
    for (const float length : {0.0f, 0.0000005f, -1.0f}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(director.Execute(Play(5, {0, 1, 0}, length)));
        // Drops the start line, so that just the two advances and the end between them are left to
        // check.
        recorder.Take();
        director.Advance(0.016f);
        director.Advance(0.016f);
        const std::vector<std::string> told = recorder.Take();
        ASSERT_EQ(told.size(), 3u);
        // Only the phases are compared, as the seconds of this first step depend on the length
        // given. The step jumps straight from 0 to 1 without dividing by the length; the next one
        // holds at 1 with its full time.
        EXPECT_EQ(told[0].substr(0, 12), "advance 0 1 ");
        EXPECT_EQ(told[1], "end");
        EXPECT_EQ(told[2], "advance 1 1 0.016");
    }
}

TEST_F(DirectorTest, OtherCommandsAreNotTaken)
{
    // A refused command must leave no trace: the observer hears nothing and the serial keeps its
    // starting value, so the caller can offer the command elsewhere.
    EXPECT_FALSE(director.Execute(TDoll::CSetPositionCmd()));
    EXPECT_FALSE(director.Execute(TDoll::CDirectionMoveCmd()));
    EXPECT_FALSE(director.Execute(TDoll::CSlideCmd()));
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(director.GetSerial(), 0xFFFFFFFFu);
}

TEST_F(DirectorTest, ALongStepEndsAPlainAnimationWithinIt)
{
    ASSERT_TRUE(director.Execute(Play(1, {0, 1, 0}, 0.5f)));
    director.Advance(0.3f);
    // The first step leads to 0.3 / 0.5 = 0.6 and leaves 0.2 s. The step of 10 s is cut to those
    // 0.2 s, the end follows in the same call, and the other 9.8 s are not reported.
    director.Advance(10.0f);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"start 0 1 0 0", "advance 0 0.6 0.3", "advance 0.6 1 0.2", "end"}));
}

} // namespace DirectorTesting
