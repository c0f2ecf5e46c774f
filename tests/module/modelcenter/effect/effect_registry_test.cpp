// The model-side effect registry: the effect objects' stage messages, the reference's instances
// per doll and its removals, and the handler's plays.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/dollstage/message/effectmsg.h"
#include "module/modelcenter/effect/handler.h"
#include "module/modelcenter/effect/reference.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

namespace StageEffectMsg = Framework::DollStage::Message::Effect;
namespace ModelEffect = Framework::ModelCenter::Effect;
using ::testing::ElementsAre;

// Every play in this suite goes to this doll or to the one numbered one higher, which stands for a
// second doll.
constexpr std::uint32_t kEffectDoll = 0x501;
// The tests also use this value plus 1 as a second effect of the same doll, and plus 7 as an
// effect that was never played.
constexpr std::uint32_t kEffectKey = 0x640009;

// Each test drives the handler or the reference and then reads two results: the messages the
// kernel recorded, turned to text, and the instances the reference holds. The handler is not given
// the reference here, yet its plays show up in it, so the two must live side by side in the
// fixture.
class EffectRegistryTest : public ::testing::Test {
protected:
    // The posted messages as "name numbers...", in order.
    std::vector<std::string> Posted() const
    {
        // A snapshot of all that was posted since the last kernel.posted.clear(). Tests clear the
        // list after their set-up steps so that the later comparison holds only the messages of
        // the step in question.
        std::vector<std::string> out;
        for (const auto& message : kernel.posted)
            out.push_back(Describe(*message));
        return out;
    }
    // Every number brings its own leading space, so the result joins directly onto a name or
    // another list: {7, 12} gives " 7 12".
    static std::string Numbers(std::initializer_list<std::uint32_t> numbers)
    {
        std::string text;
        for (const std::uint32_t n : numbers)
            text += " " + std::to_string(n);
        return text;
    }
    // The cast drops fractions, so 1.5 and 1 read alike; the positions in these tests are whole
    // numbers for that reason.
    static std::string Vector(const Platform::Vector3& v)
    {
        return " " + std::to_string(static_cast<int>(v.x)) + " " + std::to_string(static_cast<int>(v.y)) + " " +
               std::to_string(static_cast<int>(v.z));
    }
    // The type tag chooses the cast. As static_cast checks nothing at run time, each case must
    // cast to the very message whose kType it names. Numbers are printed in the order of the
    // initializer list, and the expected strings below depend on that order.
    static std::string Describe(const Framework::System::IMessage& message)
    {
        switch (message.GetType()) {
        case StageEffectMsg::Register::kType: {
            const auto& m = static_cast<const StageEffectMsg::Register&>(message);
            return "Register" + Numbers({m.m_dwEffectId, m.m_dwDoll, m.m_dwId});
        }
        // The line's text follows the three numbers, after a space of its own.
        case StageEffectMsg::RegisterLine::kType: {
            const auto& m = static_cast<const StageEffectMsg::RegisterLine&>(message);
            return "RegisterLine" + Numbers({m.m_dwEffectId, m.m_dwDoll, m.m_dwId}) + " " + m.m_strLine;
        }
        case StageEffectMsg::Unregister::kType:
            return "Unregister" + Numbers({static_cast<const StageEffectMsg::Unregister&>(message).m_dwId});
        case StageEffectMsg::Stop::kType: return "Stop" + Numbers({static_cast<const StageEffectMsg::Stop&>(message).m_dwId});
        // These three messages share the field names that Owner reads, so one template describes
        // them all.
        case StageEffectMsg::Play::kType: return Owner("Play", static_cast<const StageEffectMsg::Play&>(message));
        case StageEffectMsg::PlayActor::kType: return Owner("PlayActor", static_cast<const StageEffectMsg::PlayActor&>(message));
        case StageEffectMsg::PlayStand::kType: return Owner("PlayStand", static_cast<const StageEffectMsg::PlayStand&>(message));
        // The end doll comes right after the start position, then start, fly time and lifetime.
        case StageEffectMsg::PlayPosToDoll::kType: {
            const auto& m = static_cast<const StageEffectMsg::PlayPosToDoll&>(message);
            return "PosToDoll" + Numbers({m.m_dwId, m.m_dwScene}) + Vector(m.m_StartPos) +
                   Numbers({m.m_dwEndDoll, m.m_dwStart, m.m_dwFlyTime, m.m_dwLifetime});
        }
        case StageEffectMsg::PlayPosToPos::kType: {
            const auto& m = static_cast<const StageEffectMsg::PlayPosToPos&>(message);
            return "PosToPos" + Numbers({m.m_dwId, m.m_dwScene}) + Vector(m.m_StartPos) + Vector(m.m_EndPos) +
                   Numbers({m.m_dwStart, m.m_dwFlyTime, m.m_dwLifetime});
        }
        // A message of another type still takes a place in the list, so an unexpected post makes
        // an ElementsAre comparison fail instead of going unseen.
        default: return "other";
        }
    }
    // Accepts whichever message type has these five fields; a type lacking one of them fails to
    // compile.
    template <typename Message>
    static std::string Owner(const char* name, const Message& m)
    {
        // The fields in their order in the message.
        return name + Numbers({m.m_dwId, m.m_dwScene, m.m_dwLifetime, m.m_dwLoop, m.m_dwStart});
    }

    // Members are built in this order and destroyed in reverse, so the pool and the kernel are
    // there before the reference and handler and outlive them.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    ModelEffect::Reference reference;
    ModelEffect::Handler handler;
};

// The first play has to register the effect before it can play it; the second finds instance 0 and
// goes straight to its play message.
TEST_F(EffectRegistryTest, PlayingTwiceRegistersOnceAndPlaysTwiceWithOneId)
{
    handler.Play(kEffectDoll, kEffectKey, 1, 2, 3, 4);
    // Ids are handed out at run time, so the test reads the id back from instance 0. This can only
    // come after the first play, which creates the instance.
    const std::uint32_t id = reference.GetEffect(kEffectDoll, kEffectKey, 0)->GetRegistrationId();
    handler.Play(kEffectDoll, kEffectKey, 5, 6, 7, 8);
    // play (p1..p4) posts {reg, p1, p2, p4, p3}.
    EXPECT_THAT(Posted(), ElementsAre("Register" + Numbers({kEffectKey, kEffectDoll, id}), "Play" + Numbers({id, 1, 2, 4, 3}),
                                      "Play" + Numbers({id, 5, 6, 8, 7})));
    // byPlaying is a state and not a count: two plays leave it at 1.
    EXPECT_EQ(reference.GetEffectPack(kEffectDoll, kEffectKey, 0)->byPlaying, 1);
    EXPECT_EQ(reference.GetEffectPack(kEffectDoll, kEffectKey, 1), nullptr);
}

// Each call has a zero either as its effect or as its first value, the number that follows the
// effect. One zero is enough, whatever the other numbers are.
TEST_F(EffectRegistryTest, AnEffectOrFirstValueOfZeroPlaysNothing)
{
    const Platform::Vector3 at{1, 2, 3};
    handler.Play(kEffectDoll, 0, 1, 2, 3, 4);
    handler.Play(kEffectDoll, kEffectKey, 0, 2, 3, 4);
    handler.PlayActor(kEffectDoll, kEffectKey, 0, 2, 3, 4);
    handler.PlayStandAt(1, kEffectDoll, kEffectKey, 0, 2, 3, 4);
    handler.PlayLine(kEffectDoll, kEffectKey, 0, 2, "line");
    handler.PlayLine(kEffectDoll, 0, 1, 2, "line");
    handler.PlayPosToDollAt(0, kEffectDoll, kEffectKey, 0, at, 1, 2, 3, 4);
    // Here the effect is the zero and the first value is 1, the reverse of the call above.
    handler.PlayPosToPosAt(0, kEffectDoll, 0, 1, at, at, 1, 2, 3);
    EXPECT_TRUE(kernel.posted.empty());
    // Not even an entry for the doll is left behind, so a refused play registers nothing.
    EXPECT_EQ(reference.GetDollCount(), 0u);
}

// Instances of one effect on one doll are numbered without gaps. Asking for number 3 while only 0
// exists makes number 1.
TEST_F(EffectRegistryTest, AnInstanceBeyondTheLastMakesTheNextOneAndPlaysIt)
{
    handler.PlayStandAt(0, kEffectDoll, kEffectKey, 1, 2, 3, 4);
    handler.PlayStandAt(3, kEffectDoll, kEffectKey, 5, 6, 7, 8);
    const std::uint32_t first = reference.GetEffect(kEffectDoll, kEffectKey, 0)->GetRegistrationId();
    // An ASSERT, because the next line follows this pointer and a null one would crash the run.
    ASSERT_NE(reference.GetEffect(kEffectDoll, kEffectKey, 1), nullptr) << "the second instance";
    const std::uint32_t second = reference.GetEffect(kEffectDoll, kEffectKey, 1)->GetRegistrationId();
    EXPECT_EQ(reference.GetEffect(kEffectDoll, kEffectKey, 2), nullptr);
    EXPECT_NE(first, second);
    // Each instance has its own registration, so a Register stands before the first play of both.
    // The last two numbers swap on the way: 3, 4 is sent as 4, 3.
    EXPECT_THAT(Posted(), ElementsAre("Register" + Numbers({kEffectKey, kEffectDoll, first}), "PlayStand" + Numbers({first, 1, 2, 4, 3}),
                                      "Register" + Numbers({kEffectKey, kEffectDoll, second}),
                                      "PlayStand" + Numbers({second, 5, 6, 8, 7})));
    // The second instance is now found by its number.
    kernel.posted.clear();
    // No Register this time: instance 1 exists, and the play reuses its id.
    handler.PlayStandAt(1, kEffectDoll, kEffectKey, 9, 9, 9, 9);
    EXPECT_THAT(Posted(), ElementsAre("PlayStand" + Numbers({second, 9, 9, 9, 9})));
}

// Both plays name instance 0, so the second uses the registration made by the first. All numbers
// differ, so that a swapped pair of fields shows up.
TEST_F(EffectRegistryTest, ThePositionPlaysFillTheStageMessagesInTheirOrder)
{
    // Of 11, 12, 13, 14 the end doll is 11, the fly time 12, the start 13 and the lifetime 14.
    handler.PlayPosToDollAt(0, kEffectDoll, kEffectKey, 7, {1, 2, 3}, 11, 12, 13, 14);
    // Of 21, 22, 23 the fly time is 21, the start 22 and the lifetime 23.
    handler.PlayPosToPosAt(0, kEffectDoll, kEffectKey, 8, {1, 2, 3}, {4, 5, 6}, 21, 22, 23);
    const std::uint32_t id = reference.GetEffect(kEffectDoll, kEffectKey, 0)->GetRegistrationId();
    // PosToDoll {reg, doll, x, y, z, q1, q3, q2, q4}; PosToPos {reg, r0, from, to, q2, q1, q3}.
    EXPECT_THAT(Posted(), ElementsAre("Register" + Numbers({kEffectKey, kEffectDoll, id}),
                                      "PosToDoll" + Numbers({id, 7, 1, 2, 3, 11, 13, 12, 14}),
                                      "PosToPos" + Numbers({id, 8, 1, 2, 3, 4, 5, 6, 22, 21, 23})));
}

// A plain effect is reused when played again, but two lines with the same effect and the same text
// get two registrations.
TEST_F(EffectRegistryTest, LinesAreAlwaysNewAndGoWithRemoveLines)
{
    handler.Play(kEffectDoll, kEffectKey, 1, 0, 0, 0);
    handler.PlayLine(kEffectDoll, kEffectKey, 3, 4, "weapon");
    handler.PlayLine(kEffectDoll, kEffectKey, 3, 4, "weapon");
    ASSERT_EQ(kernel.PostedOf<StageEffectMsg::RegisterLine>().size(), 2u);
    // The lines' ids are taken from the recorded messages, in the order of the two calls.
    const std::uint32_t line1 = kernel.PostedOf<StageEffectMsg::RegisterLine>()[0]->m_dwId;
    const std::uint32_t line2 = kernel.PostedOf<StageEffectMsg::RegisterLine>()[1]->m_dwId;
    EXPECT_NE(line1, line2);
    // byLine marks the pack as a line, which sets it apart from the plain effect of the same key
    // when lines are removed.
    EXPECT_EQ(reference.GetEffectPackByID(kEffectDoll, line1)->byLine, 1);
    // Posts 0 and 1 belong to the plain effect and post 2 registers the first line, so index 3 is
    // that line's play. PlayLine takes only two values; loop and start go out as 0.
    EXPECT_EQ(Describe(*kernel.posted[3]), "Play" + Numbers({line1, 3, 4, 0, 0}));
    kernel.posted.clear();
    reference.RemoveLines(kEffectDoll);
    EXPECT_THAT(Posted(), ElementsAre("Unregister" + Numbers({line1}), "Unregister" + Numbers({line2})));
    EXPECT_NE(reference.GetEffect(kEffectDoll, kEffectKey, 0), nullptr) << "the plain effect stays";
    EXPECT_EQ(reference.GetEffect(kEffectDoll, kEffectKey, 1), nullptr);
}

// Two effects on one doll and one on its neighbour show that the removal takes the whole doll and
// nothing else.
TEST_F(EffectRegistryTest, RemovingADollUnregistersEachPackAndFreesItsIds)
{
    handler.Play(kEffectDoll, kEffectKey, 1, 0, 0, 0);
    handler.Play(kEffectDoll, kEffectKey + 1, 1, 0, 0, 0);
    handler.Play(kEffectDoll + 1, kEffectKey, 1, 0, 0, 0);
    const std::uint32_t a = reference.GetEffect(kEffectDoll, kEffectKey, 0)->GetRegistrationId();
    const std::uint32_t b = reference.GetEffect(kEffectDoll, kEffectKey + 1, 0)->GetRegistrationId();
    // The ids are read before the removal, as the instances cannot be looked up afterwards.
    kernel.posted.clear();
    reference.RemoveDoll(kEffectDoll);
    EXPECT_THAT(Posted(), ElementsAre("Unregister" + Numbers({a}), "Unregister" + Numbers({b})));
    // The one left is the neighbouring doll.
    EXPECT_EQ(reference.GetDollCount(), 1u);
    // The freed ids are given out again from the next frame on.
    kernel.GetIDFactory()->EndFrame();
    handler.Play(kEffectDoll, kEffectKey, 1, 0, 0, 0);
    handler.Play(kEffectDoll, kEffectKey + 1, 1, 0, 0, 0);
    const std::uint32_t again = reference.GetEffect(kEffectDoll, kEffectKey, 0)->GetRegistrationId();
    const std::uint32_t again2 = reference.GetEffect(kEffectDoll, kEffectKey + 1, 0)->GetRegistrationId();
    // Which of the two effects gets which freed id is left open, so either is accepted.
    EXPECT_TRUE((again == a || again == b) && (again2 == a || again2 == b));
    // Removing a doll that is not there changes nothing.
    kernel.posted.clear();
    reference.RemoveDoll(0x999);
    reference.RemoveEffect(0x999, kEffectKey);
    reference.RemoveLines(0x999);
    reference.StopAll(0x999);
    EXPECT_TRUE(kernel.posted.empty());
}

// Removal by effect key ignores the instance number: instances 0 and 1 both go, which makes two
// Unregister messages.
TEST_F(EffectRegistryTest, RemoveEffectTakesEveryInstanceOfThatEffectOnly)
{
    handler.PlayStandAt(0, kEffectDoll, kEffectKey, 1, 0, 0, 0);
    handler.PlayStandAt(1, kEffectDoll, kEffectKey, 1, 0, 0, 0);
    handler.Play(kEffectDoll, kEffectKey + 1, 1, 0, 0, 0);
    kernel.posted.clear();
    reference.RemoveEffect(kEffectDoll, kEffectKey);
    EXPECT_EQ(kernel.PostedOf<StageEffectMsg::Unregister>().size(), 2u);
    EXPECT_EQ(reference.GetEffect(kEffectDoll, kEffectKey, 0), nullptr);
    EXPECT_NE(reference.GetEffect(kEffectDoll, kEffectKey + 1, 0), nullptr);
}

// Stop works by doll and effect, StopById by registration id and doll. Both must match something
// registered, or nothing is posted.
TEST_F(EffectRegistryTest, StopsReachTheStageAndStopAllOnlyTheLoopingOnes)
{
    handler.Play(kEffectDoll, kEffectKey, 1, 0, 0, 0);
    const std::uint32_t id = reference.GetEffect(kEffectDoll, kEffectKey, 0)->GetRegistrationId();
    // RegisterAt takes the effect before the doll, unlike the handler's plays, and returns the new
    // id. Its last argument of 5 makes this instance a looping one, whereas the play above left
    // its loop at 0.
    const std::uint32_t looping = reference.RegisterAt(1, kEffectKey, kEffectDoll, 5);
    kernel.posted.clear();
    handler.Stop(kEffectDoll, kEffectKey);
    handler.StopById(looping, kEffectDoll);
    handler.Stop(kEffectDoll, kEffectKey + 7);      // none such
    handler.StopById(looping, kEffectDoll + 1);  // another doll
    EXPECT_THAT(Posted(), ElementsAre("Stop" + Numbers({id}), "Stop" + Numbers({looping})));
    EXPECT_EQ(reference.GetEffectPack(kEffectDoll, kEffectKey, 0)->byPlaying, 0);
    kernel.posted.clear();
    // Played again so that byPlaying is set once more and StopAll has something to reset.
    handler.Play(kEffectDoll, kEffectKey, 1, 0, 0, 0);
    kernel.posted.clear();
    reference.StopAll(kEffectDoll);
    // The looping instance gets its Stop even though StopById has stopped it before.
    EXPECT_THAT(Posted(), ElementsAre("Stop" + Numbers({looping})));
    // The effect that does not loop gets no message, yet its playing state is reset too.
    EXPECT_EQ(reference.GetEffectPack(kEffectDoll, kEffectKey, 0)->byPlaying, 0);
}

// Two dolls with the same effect key give two Unregister messages, and no doll entry remains.
TEST_F(EffectRegistryTest, ClearUnregistersEverything)
{
    handler.Play(kEffectDoll, kEffectKey, 1, 0, 0, 0);
    handler.Play(kEffectDoll + 1, kEffectKey, 1, 0, 0, 0);
    kernel.posted.clear();
    reference.Clear();
    EXPECT_EQ(kernel.PostedOf<StageEffectMsg::Unregister>().size(), 2u);
    EXPECT_EQ(reference.GetDollCount(), 0u);
}

} // namespace
