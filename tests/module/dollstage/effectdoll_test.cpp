// The effect doll: made by the doll factory from a placed effect, it registers its instance, plays
// while the camera's ring holds it (bound, or flying in from its offset) and stops when it leaves,
// and shows its marker and tag and answers picks as the effect display mode says.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "share/collision/creature.h"
#include "effect_stage.h"
#include "placed_doubles.h"

namespace EffectDollTesting {

namespace Doll = Framework::DollStage::Doll;
namespace EffectMsg = Framework::DollStage::Message::Effect;

constexpr std::uint32_t kDoll = 0x2000A;
// The upper sixteen bits of an effect id hold its category and the lower sixteen its number:
// 0x00090002 is category 9, number 2, and an effect without a scene entry is labelled "2 9" from
// the two halves.
constexpr std::uint32_t kMarked = 0x00030007;   // category 3
constexpr std::uint32_t kFar = 0x00090002;      // category 9

class EffectDollTest : public PlacedDoubles::PlacedTest {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, because the kernel and the sketch
        // book that the helpers and the dolls work with are its members.
        PlacedTest::SetUp();
        creatures = std::make_unique<Framework::Collision::Creature::Reference::Provider>();
        factory = std::make_unique<Doll::Factory::Provider>();
    }
    void TearDown() override
    {
        factory.reset();
        creatures.reset();
        PlacedTest::TearDown();
    }

    // A zero offset gives an effect bound to its doll, any other offset one that flies in from
    // position plus offset. Scene, lifetime and fly time are fixed here, and the tests below
    // expect these very numbers in labels and messages.
    static std::unique_ptr<EffectMsg::Create> PlacedEffect(std::uint32_t effect, Platform::Vector3 offset,
                                                           std::uint32_t id)
    {
        auto create = std::make_unique<EffectMsg::Create>(id);
        create->m_fPosition[0] = 10.0f;
        create->m_fPosition[1] = 2.0f;
        create->m_fPosition[2] = 20.0f;
        create->m_dwEffect = effect;
        create->m_nScene = 4;
        create->m_nLifetime = 3000;
        create->m_nFlyTime = 500;
        create->m_fOffset[0] = offset.x;
        create->m_fOffset[1] = offset.y;
        create->m_fOffset[2] = offset.z;
        return create;
    }
    std::unique_ptr<Doll::Effect> Make(std::uint32_t effect, Platform::Vector3 offset = {}, std::uint32_t id = kDoll)
    {
        // The message is a temporary that dies at the end of this statement, so whatever the doll
        // needs from it must be taken over during Create.
        IDollPtr made(factory->Create(PlacedEffect(effect, offset, id).get()));
        auto* doll = dynamic_cast<Doll::Effect*>(made.get());
        EXPECT_NE(doll, nullptr);
        // Ownership moves from the interface pointer to the concrete one; without the release both
        // would delete the same doll.
        made.release();
        return std::unique_ptr<Doll::Effect>(doll);
    }
    // The mode can be switched while dolls are attached: the next Drawn or Pick already follows
    // it, so no doll has to be made again.
    void SetMode(std::int32_t mode) { kernel->GetPropertyManager()->GetDisplayFlags().effectMode = mode; }
    // The sprites the book collects after culling.
    std::size_t Drawn()
    {
        // This pass also starts and stops the effects, so a test that moves the camera or changes
        // the mode must call Drawn before it looks at IsPlaying or Posted, even when the count
        // does not matter.
        book->Cull({}, {});
        SFrameDescription frame;
        book->Collect(frame);
        return frame.sprites.size();
    }
    // The names of the effect messages posted since the last call.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> names;
        for (const auto& message : kernel->posted) {
            switch (message->GetType()) {
            case EffectMsg::Register::kType: names.push_back("Register"); break;
            case EffectMsg::Unregister::kType: names.push_back("Unregister"); break;
            case EffectMsg::Play::kType: names.push_back("Play"); break;
            case EffectMsg::PlayPosToDoll::kType: names.push_back("PlayPosToDoll"); break;
            case EffectMsg::Stop::kType: names.push_back("Stop"); break;
            default: break;
            }
        }
        // The whole list is emptied, including messages of other types that were not named.
        // PostedOf must therefore be read before the next call of Posted.
        kernel->posted.clear();
        return names;
    }

    using IDollPtr = std::unique_ptr<Framework::DollStage::IDoll>;
    // The tests move the play ring by setting lookAt; the change shows at the next Drawn.
    PlacedDoubles::RingCamera camera;
    std::unique_ptr<Framework::Collision::Creature::Reference::Provider> creatures;
    std::unique_ptr<Doll::Factory::Provider> factory;
};

TEST_F(EffectDollTest, RegistersItsInstanceAndLabelsItself)
{
    EffectStage::SceneTable scenes;
    // The entry is filed under scene 4, the scene PlacedEffect sets. kFar gets no entry, which is
    // why its label falls back to the numbers and ends in a question mark.
    scenes.Put(kMarked, 4, {}, {}).name = "torch";
    auto doll = Make(kMarked);
    const auto registered = kernel->PostedOf<EffectMsg::Register>();
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0]->m_dwEffectId, kMarked);
    EXPECT_EQ(registered[0]->m_dwDoll, kDoll);
    // The instance is registered under the doll's own id, so a play or stop message can name it
    // without a second number.
    EXPECT_EQ(registered[0]->m_dwId, kDoll);
    EXPECT_EQ(doll->GetLabel(), "torch T:3000");
    EXPECT_EQ(doll->GetClass(), Framework::DollStage::DollClass::Effect);
    EXPECT_EQ(doll->GetPosition3D(), (Platform::Vector3{10.0f, 2.0f, 20.0f}));
    EXPECT_FALSE(doll->IsPlaying());

    auto unknown = Make(kFar);
    EXPECT_EQ(unknown->GetLabel(), "2 9 T:3000 ?");
}

TEST_F(EffectDollTest, PlaysBoundOrFlyingAndStopsOnceAsTheCameraLeavesAndComesBack)
{
    // Mode 3 shows markers for categories other than 3, so the category 9 effect counts as one
    // sprite while it is in the ring.
    SetMode(3);
    auto bound = Make(kFar);
    bound->Attach();
    // Drops the Register message, so that the next call lists just what the camera causes.
    Posted();
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    EXPECT_EQ(Drawn(), 1u);
    EXPECT_TRUE(bound->IsPlaying());
    EXPECT_EQ(Posted(), (std::vector<std::string>{"Play"}));
    EXPECT_EQ(Drawn(), 1u);
    EXPECT_TRUE(Posted().empty()) << "a playing effect is not started again";

    camera.lookAt = {5000.0f, 0.0f, 20.0f};
    // Two passes outside the ring follow each other on purpose: the list below holds a single
    // Stop, so an effect that has already stopped is not stopped again.
    EXPECT_EQ(Drawn(), 0u);
    EXPECT_EQ(Drawn(), 0u);
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    EXPECT_EQ(Drawn(), 1u);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"Stop", "Play"}));

    bound->Detach();
    // The effect was still playing, yet detaching posts Unregister alone, without a Stop before
    // it.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"Unregister"}));
    EXPECT_EQ(Drawn(), 0u) << "out of the book";
    bound.reset();

    // The offset of 3 above the placed height of 2 puts the start of the flight at y 5. The camera
    // still looks at the doll, so the first pass starts it.
    auto flying = Make(kFar, {0.0f, 3.0f, 0.0f});
    flying->Attach();
    Posted();
    EXPECT_EQ(Drawn(), 1u);
    const auto flights = kernel->PostedOf<EffectMsg::PlayPosToDoll>();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0]->m_StartPos, (Platform::Vector3{10.0f, 5.0f, 20.0f}));
    EXPECT_EQ(flights[0]->m_dwEndDoll, kDoll);
    EXPECT_EQ(flights[0]->m_dwFlyTime, 500u);
    EXPECT_EQ(flights[0]->m_dwLifetime, 3000u);
    EXPECT_EQ(flights[0]->m_dwScene, 4u);
}

TEST_F(EffectDollTest, DisplayModesChooseMarkersPicksAndPlayRing)
{
    auto marked = Make(kMarked);
    // Both dolls stand at the same place and differ in category and id, so a count of 1 below
    // tells which category the mode lets through.
    auto other = Make(kFar, {}, kDoll + 1);
    marked->Attach();
    other->Attach();
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    // The ray starts at height 10 straight above the dolls and points down. It meets the pick
    // sphere at y 3, one above the placed height of 2.
    const Framework::Collision::Ray down{0, {10.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}};
    Framework::Collision::Hit hit;

    SetMode(1);
    EXPECT_EQ(Drawn(), 0u) << "nothing drawn";
    EXPECT_TRUE(marked->IsPlaying()) << "but played";
    EXPECT_FALSE(marked->Pick(down, hit));

    SetMode(2);
    EXPECT_EQ(Drawn(), 1u) << "category 3 only";
    ASSERT_TRUE(marked->Pick(down, hit));
    EXPECT_EQ(hit.kind, 1u);
    EXPECT_EQ(hit.id, kDoll);
    EXPECT_EQ(hit.point, (Platform::Vector3{10.0f, 3.0f, 20.0f}));
    const Framework::Collision::Ray away{0, {10.0f, 10.0f, 20.0f}, {0.0f, 1.0f, 0.0f}};
    EXPECT_FALSE(marked->Pick(away, hit)) << "a sphere behind the ray is not hit";
    camera.lookAt = {10.0f, 0.0f, 60.0f}; // 40 away: inside the ring, outside 970 of it
    // The count is not needed here; the pass is run so that the doll sees the moved camera and
    // stops.
    Drawn();
    EXPECT_FALSE(marked->IsPlaying()) << "mode 2 plays within 970 of the ring only";

    SetMode(3);
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    // The one sprite belongs to the category 9 doll. The category 3 doll has no marker in this
    // mode but plays again, so marker and playing are decided apart.
    EXPECT_EQ(Drawn(), 1u) << "all but category 3";
    EXPECT_TRUE(marked->IsPlaying());
}

TEST_F(EffectDollTest, CullMarginComesFromTheEnvironmentForCategoryNine)
{
    PlacedDoubles::FixedEnvironment environment;
    // Slot 6 feeds the margin of category 9. The category 3 doll is made under the same
    // environment and still has a margin of 0.
    environment.values[6] = 25.0f;
    EXPECT_FLOAT_EQ(Make(kFar)->GetCullMargin(), 25.0f);
    EXPECT_FLOAT_EQ(Make(kMarked)->GetCullMargin(), 0.0f);
}

} // namespace EffectDollTesting
