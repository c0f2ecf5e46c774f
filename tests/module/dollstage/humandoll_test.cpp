// The human doll on a main body that logs what reaches it: which messages the doll keeps for
// itself, its flags, the command batch and the split, the render unit and the creature face, and
// what attaching and detaching leave behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/human/humanimpl.h"
#include "module/dollstage/doll/linked/gatebody.h"
#include "module/dollstage/effect.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/sketch.h"
#include "module/system/message/message.h"
#include "share/collision/creature.h"

namespace HumanDollTesting {

namespace Doll = Framework::DollStage::Doll;
namespace Linked = Framework::DollStage::Doll::Linked;
using Doll::Human::HumanImpl;
using Log = std::vector<std::string>;

constexpr std::uint32_t kDoll = 0x2A;
// An id that the doll under test does not have, for messages that must miss it.
constexpr std::uint32_t kOtherDoll = 0x2B;

// A main body that logs "<call> <argument>" and answers as the test sets it.
class SpyMainBody final : public Doll::Human::IMainBody {
public:
    explicit SpyMainBody(Log& log) : m_log(log) {}

    bool Execute(const TDoll::ICommand& command) override
    {
        // Command types are logged in decimal, so a split shows as "execute 96", while message
        // types below are logged in hex.
        m_log.push_back("execute " + std::to_string(command.GetType()));
        return true;
    }
    bool Intersect(const Linked::IntersectQuery&, Linked::PickResult& hit) override
    {
        m_log.push_back("intersect");
        // The fixed answer lets a test tell that a hit came through the body: its point has y 2.
        hit.kind = 1;
        hit.point = {1.0f, 2.0f, 3.0f};
        return true;
    }
    void FillInstance(SFrameDescription&, SMeshInstance&) override {}
    void GetBounds(Math::Box& out) override { out = box; }
    void CollectTrace(Doll::TraceDesc&, std::vector<Linked::LinkedMeshEntry>&) override {}
    bool GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out) override
    {
        out = Platform::MatrixIdentity();
        // Bone 5 is the one bone this body has, so asking for any other number tests the failing
        // answer.
        return bone == 5;
    }
    std::int32_t GetDollId() const override { return kDoll; }
    Doll::IBody* GetMainBody() override { return this; }
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override
    {
        x = 0.6f;
        z = 0.8f;
    }
    void GetPosition(float& x, float& z) const override
    {
        x = 4.0f;
        z = 5.0f;
    }
    float GetHeight() const override { return 1.5f; }
    float GetHalfHeight() const override { return 0.9f; }
    std::int32_t GetKind() const override { return kind; }

    bool OnMessage(Framework::System::IMessage* message) override
    {
        char id[16];
        // Hex without prefix or leading zeros, so the type of a time message reads "message 40001"
        // in the expected logs.
        std::snprintf(id, sizeof id, "%x", message->GetType());
        m_log.push_back(std::string("message ") + id);
        return takesMessages;
    }
    void Collect(SFrameDescription& frame) override
    {
        m_log.push_back("collect");
        // Each call adds one mesh, so the mesh count of a frame tells how many times the doll let
        // Collect through to its body.
        frame.meshes.emplace_back();
    }
    void SetVisible(bool visible) override { m_log.push_back(visible ? "in view" : "out of view"); }
    bool IsBeyondCullRing() const override { return beyondRing; }
    void FindLine(Doll::BodyLines& line, const std::string& body, const std::string& part) override
    {
        m_log.push_back("line " + body + " " + part);
        // Other names are logged but leave the line empty, which is how a body without a weapon
        // line looks to the doll.
        if (body == "Weapon")
            line.lines.push_back({{0, 0, 0}, {0, 1, 0}});
    }
    Linked::IGateBody* GetGateBody() override { return gate; }

    // The tests change these fields through the fixture's body pointer after the doll is built,
    // and the next call to the body answers with the new value.
    std::int32_t kind = Doll::kBodyWhole;
    bool takesMessages = false;
    bool beyondRing = false;
    Math::Box box{{-0.5f, 0.0f, -0.5f}, {0.5f, 2.0f, 0.5f}};
    Linked::IGateBody* gate = nullptr;

private:
    // A reference to a log owned by the test, so that log must outlive the body and the doll that
    // owns it.
    Log& m_log;
};

class HumanDoll : public testing::Test {
protected:
    HumanDoll()
    {
        // The display and class values all differ, so a value read from the wrong field of the
        // message would show in the first test.
        CCreateHumanDollMsg create(kDoll);
        create.m_byIntersectable = 1;
        create.m_dwClassWord = 3;
        create.m_byDisplayA = 2; // monster type
        create.m_byDisplayB = 5; // split effect kind
        auto made = std::make_unique<SpyMainBody>(log);
        // The pointer is taken before the move, since the doll owns the body afterwards. It stays
        // usable for as long as the doll lives.
        body = made.get();
        doll = std::make_unique<HumanImpl>(std::move(made), create);
    }

    // A batch of commands of the types (a split for 96, a mouse command for 112, else a stop).
    bool SendBatch(std::uint32_t target, const std::vector<std::uint32_t>& types)
    {
        // The batch owns its commands and ends with this call, so each use of the helper sends
        // fresh ones. The result is the doll's own answer to the batch.
        CDollCommandMsg batch(target);
        for (std::uint32_t type : types) {
            if (type == TDoll::kSplit)
                batch.Add(std::make_unique<TDoll::CSplitCmd>());
            else if (type == TDoll::kOnMouse)
                batch.Add(std::make_unique<TDoll::COnMouseCmd>(1));
            else
                batch.Add(std::make_unique<TDoll::CStopAnimationCmd>());
        }
        return doll->OnMessage(&batch);
    }

    Framework::System::Message::Allocator messages;
    // The doll is declared after the log and so is destroyed before it, which keeps the log alive
    // for anything the body still writes during the doll's destruction.
    Log log;
    SpyMainBody* body = nullptr;
    std::unique_ptr<HumanImpl> doll;
};

TEST_F(HumanDoll, TakesTheCreateMessagesValues)
{
    EXPECT_EQ(doll->GetId(), kDoll);
    EXPECT_EQ(doll->GetUserValue(), 3u);
    EXPECT_EQ(doll->GetMonsterType(), 2);
    EXPECT_EQ(doll->GetSplitEffectKind(), 5);
    EXPECT_TRUE(doll->IsIntersectable());
    // The create message is given no visibility and no cull mark here: a new doll starts visible
    // and not culled.
    EXPECT_TRUE(doll->IsVisible());
    EXPECT_FALSE(doll->IsCulled());
    EXPECT_EQ(doll->GetClass(), Framework::DollStage::DollClass::Human);
}

TEST_F(HumanDoll, HiddenDollNeitherDrawsNorPicksButStillRuns)
{
    Framework::DollStage::Message::Human::Visible hide(kDoll, false);
    EXPECT_TRUE(doll->OnMessage(&hide));
    EXPECT_FALSE(doll->IsVisible());
    // From here on the log must hold just what reaches the body while the doll is hidden.
    log.clear();

    SFrameDescription frame;
    // Collect and Pick must both stop in the doll. Had either gone on to the body, "collect" or
    // "intersect" would turn up in the log comparison below.
    doll->Collect(0, frame);
    Framework::Collision::Hit hit;
    EXPECT_FALSE(doll->Pick({}, hit));
    EXPECT_TRUE(frame.meshes.empty());

    CTimeMsg tick(16, 100, 100);
    // The doll hands the tick on and returns the body's answer, which is false because
    // takesMessages is unset.
    EXPECT_FALSE(doll->OnMessage(&tick));
    EXPECT_TRUE(SendBatch(kDoll, {TDoll::kStopAnimation}));
    EXPECT_EQ(log, (Log{"message 40001", "execute 4"})); // animates and moves (and reports) on the body

    Framework::DollStage::Message::Human::Visible show(kDoll, true);
    EXPECT_TRUE(doll->OnMessage(&show));
    // The same frame was empty after the hidden Collect, so the one mesh in it now comes from this
    // call.
    doll->Collect(0, frame);
    EXPECT_EQ(frame.meshes.size(), 1u);
}

TEST_F(HumanDoll, MessagesKeptOrPassedOn)
{
    // One message with the answer expected from the doll and the exact log expected from the body.
    // The text names the case when a check fails.
    struct Case {
        const char* what;
        std::unique_ptr<Framework::System::IMessage> message;
        bool taken;
        Log reaches;
    };
    // The cases own their messages through unique_ptr and cannot be copied, so they are pushed one
    // by one instead of being listed in an initializer list, which would copy them.
    std::vector<Case> cases;
    cases.push_back({"collision for this doll", std::make_unique<CActiveCollisionMsg>(kDoll, true), true, {}});
    // Collision and death messages for another doll are refused without asking the body, unlike
    // the visibility, pick flag and batch messages below, which go on to it.
    cases.push_back({"collision for another doll", std::make_unique<CActiveCollisionMsg>(kOtherDoll, true), false, {}});
    cases.push_back({"death for another doll", std::make_unique<CDeathEffectMsg>(kOtherDoll, 0), false, {}});
    // The doll takes its own death message and turns it into a command, so the body sees command
    // 97 and no message.
    cases.push_back({"death for this doll", std::make_unique<CDeathEffectMsg>(kDoll, 0), true, {"execute 97"}});
    // Not addressed to this doll, so it is passed on and the body's false becomes the answer.
    cases.push_back({"visibility for another doll", std::make_unique<Framework::DollStage::Message::Human::Visible>(kOtherDoll, false),
                     false, {"message 60060010"}});
    cases.push_back({"pick flag for another doll", std::make_unique<CChangeIntersectableMsg>(kOtherDoll, false), false,
                     {"message 20010002"}});
    cases.push_back({"batch for another doll", std::make_unique<CDollCommandMsg>(kOtherDoll), false, {"message 20010010"}});
    // The water message carries this doll's id and still goes to the body: the doll does not
    // handle it itself.
    cases.push_back({"water", std::make_unique<Framework::DollStage::Message::Effect::Water>(kDoll, false), false,
                     {"message 60010031"}});
    for (Case& c : cases) {
        log.clear();
        EXPECT_EQ(doll->OnMessage(c.message.get()), c.taken) << c.what;
        EXPECT_EQ(log, c.reaches) << c.what;
    }
    // The visibility and pick flag messages above both carried false for another doll, so neither
    // flag of this one may have changed.
    EXPECT_TRUE(doll->IsVisible());
    EXPECT_TRUE(doll->IsIntersectable());

    body->takesMessages = true; // the body's answer is the doll's
    Framework::DollStage::Message::Effect::Water water(kDoll, false);
    EXPECT_TRUE(doll->OnMessage(&water));
}

TEST_F(HumanDoll, PickFlagChangesAlsoWhileCulled)
{
    // The flag message has to be taken while the doll is culled. If it were dropped, the doll
    // would return to view with its old flag and be pickable.
    doll->SetCulled(true);
    CChangeIntersectableMsg off(kDoll, false);
    EXPECT_TRUE(doll->OnMessage(&off));
    EXPECT_FALSE(doll->IsIntersectable());
    // Culling alone also prevents a pick, so the mark is cleared first to make the flag the sole
    // reason for the refusal below.
    doll->SetCulled(false);

    Framework::Collision::Hit hit;
    EXPECT_FALSE(doll->Pick({}, hit)); // comes back into view unpickable
    CChangeIntersectableMsg on(kDoll, true);
    EXPECT_TRUE(doll->OnMessage(&on));
    EXPECT_TRUE(doll->Pick({}, hit));
    // The spy fills in the kind and the point but no id, so the id in the hit is put there by the
    // doll.
    EXPECT_EQ(hit.id, kDoll);
    EXPECT_EQ(hit.point.y, 2.0f);

    // The pick flag is on again here, so the refusal comes from the cull mark, and the empty log
    // shows that the body was not even asked.
    doll->SetCulled(true);
    log.clear();
    EXPECT_FALSE(doll->Pick({}, hit)); // culled dolls are never picked
    EXPECT_TRUE(log.empty());
}

TEST_F(HumanDoll, BatchRunsInOrderAndSplitsOnce)
{
    // Splits are held back until the other commands have run, and several in one batch count as
    // one: 112, 96, 4, 96 reaches the body as 112, 4, 96.
    EXPECT_TRUE(SendBatch(kDoll, {TDoll::kOnMouse, TDoll::kSplit, TDoll::kStopAnimation, TDoll::kSplit}));
    EXPECT_EQ(log, (Log{"execute 112", "execute 4", "execute 96"}));
    EXPECT_TRUE(doll->IsSplitDone());
    EXPECT_EQ(&doll->GetMainBody(), body); // the doll stays whole

    log.clear();
    // The limit of one split holds within a batch. A later batch runs its split again, although
    // IsSplitDone is already true.
    EXPECT_TRUE(SendBatch(kDoll, {TDoll::kSplit}));
    EXPECT_EQ(log, (Log{"execute 96"}));
}

TEST_F(HumanDoll, CullMarkChangesTellTheBody)
{
    // The doll starts unculled, so this call changes nothing and is not reported. Of the four
    // calls, the second and the fourth change the mark, which gives two log entries.
    doll->SetCulled(false);
    doll->SetCulled(true);
    doll->SetCulled(true);
    doll->SetCulled(false);
    EXPECT_EQ(log, (Log{"out of view", "in view"}));
}

TEST_F(HumanDoll, BeyondTheCullRingIsOutsideEvenInTheFrustum)
{
    // Planes (0, 0, 0, 1): every point lies in front of all six.
    Framework::DollStage::Sketch::Frustum everywhere;
    for (Math::Plane& plane : everywhere)
        plane = {0.0f, 0.0f, 0.0f, 1.0f};
    // The plane x >= 10 as the near plane: the body's box lies wholly behind it.
    Framework::DollStage::Sketch::Frustum farAway = everywhere;
    // The box reaches x 0.5 at most, and 1 * 0.5 - 10 = -9.5 is still negative, so no corner lies
    // in front of this plane.
    farAway[0] = {1.0f, 0.0f, 0.0f, -10.0f};
    const Framework::DollStage::Sketch::CornerRays corners{};

    EXPECT_TRUE(doll->IsInside(everywhere, corners));
    EXPECT_FALSE(doll->IsInside(farAway, corners));
    // The frustum is the one that accepted the doll above, so the ring alone must now decide.
    body->beyondRing = true;
    EXPECT_FALSE(doll->IsInside(everywhere, corners));
}

TEST_F(HumanDoll, QueriesComeFromTheBody)
{
    EXPECT_EQ(doll->GetPosition(), (Platform::Vector2{4.0f, 5.0f}));
    // The 3D position takes y from the body's height, 1.5, and z from the second value of its
    // ground position.
    EXPECT_EQ(doll->GetPosition3D().y, 1.5f);
    EXPECT_EQ(doll->GetPosition3D().z, 5.0f);
    // Size and radius both come from the body's half height, 0.9, and not from its box, which is 2
    // high and 1 wide.
    EXPECT_EQ(doll->GetSize(), 0.9f);
    EXPECT_EQ(doll->GetRadius(), 0.9f);
    float x = 0.0f, z = 0.0f;
    doll->GetDirection(x, z);
    EXPECT_EQ(x, 0.6f);
    Platform::Matrix bone;
    EXPECT_TRUE(doll->GetBoneMatrix(5, bone));
    EXPECT_FALSE(doll->GetBoneMatrix(6, bone));

    Doll::BodyLines line;
    EXPECT_TRUE(doll->GetWeaponLine(line, "Weapon"));
    // The same line object is used again, so the weapon line found just before must not make this
    // lookup succeed.
    EXPECT_FALSE(doll->GetWeaponLine(line, "Shield"));
    EXPECT_EQ(log, (Log{"line Weapon weaponline", "line Shield weaponline"}));
}

TEST_F(HumanDoll, MeshStatusesReachTheGateBodyOnlyWhileWhole)
{
    Linked::CGateBody gate;
    body->gate = &gate;
    auto status = std::make_shared<Linked::MeshStatus>();
    // The status goes through the doll into the gate body's table under 120 and, being the sole
    // entry, is also the top one.
    doll->AddMeshStatus(120, status);
    std::uint8_t top = 0;
    EXPECT_EQ(gate.GetTopStatus(top), status);
    EXPECT_EQ(top, 120);
    doll->RemoveMeshStatus(120);
    EXPECT_FALSE(gate.HasTopStatus());

    // With a split main body the doll must leave the gate body alone, so the table stays empty.
    body->kind = Doll::kBodySplit;
    doll->AddMeshStatus(7, status);
    EXPECT_TRUE(gate.IsStatusTableEmpty());
    // The status is added while whole and removed while split. The removal must have no effect, so
    // the status is still found under 7.
    body->kind = Doll::kBodyWhole;
    doll->AddMeshStatus(7, status);
    body->kind = Doll::kBodySplit;
    doll->RemoveMeshStatus(7);
    EXPECT_EQ(gate.FindStatus(7), status);
}

// An effect handler that ends the instances: each ending instance leaves its doll's set.
class EndingEffects final : public Framework::DollStage::IEffect::IHandler {
public:
    // Registering in the constructor makes this the handler for the lifetime of the object, so it
    // must exist while the doll detaches.
    EndingEffects() { Register(this); }
    ~EndingEffects() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Destroy(std::uint32_t id) override
    {
        ended.push_back(id);
        // This runs inside the doll's own Detach, so the set of effects shrinks while the doll is
        // ending them, and the doll must cope with that.
        if (owner != nullptr)
            owner->RemoveEffect(id);
    }

    Framework::DollStage::IDoll* owner = nullptr;
    std::vector<std::uint32_t> ended;
};

TEST_F(HumanDoll, AttachAndDetachLeaveNothingBehind)
{
    Framework::DollStage::Sketch::CSketchBook sketches;
    Framework::Collision::Creature::Reference::Provider creatures;
    EndingEffects effects;
    effects.owner = doll.get();

    doll->Attach();
    // Attach tells the body it is in view even though the cull mark has not changed, whereas
    // SetCulled(false) on an unculled doll says nothing.
    EXPECT_EQ(log, (Log{"in view"}));
    EXPECT_EQ(creatures.Find(kDoll), doll.get());
    SFrameDescription frame;
    sketches.Cull({}, {});
    sketches.Collect(frame);
    EXPECT_EQ(frame.meshes.size(), 1u);

    // A tick registers the unit again.
    sketches.Unregister(kDoll, Framework::DollStage::Sketch::kGroupHumans);
    CTimeMsg tick(16, 100, 100);
    doll->OnMessage(&tick);
    SFrameDescription again;
    sketches.Collect(again);
    EXPECT_EQ(again.meshes.size(), 1u);

    doll->AddEffect(7);
    doll->AddEffect(9);
    doll->Detach();
    EXPECT_EQ(creatures.Find(kDoll), nullptr);
    // Both effects are ended once each, 7 before 9, and the doll's set is empty afterwards.
    EXPECT_EQ(effects.ended, (std::vector<std::uint32_t>{7, 9}));
    EXPECT_TRUE(doll->GetEffects().empty());
    SFrameDescription after;
    sketches.Collect(after);
    EXPECT_TRUE(after.meshes.empty());

    // The sketch book, the creature registry and the effect handler are still alive here, so a
    // repeated clean-up would show as further ended ids.
    doll.reset(); // detaches again harmlessly
    EXPECT_EQ(effects.ended.size(), 2u);
}

TEST_F(HumanDoll, CreatureIdTakenByAnotherIsLeftAlone)
{
    Framework::Collision::Creature::Reference::Provider creatures;
    CCreateHumanDollMsg create(kDoll);
    // A second doll with the same id and its own body, attached first so that it holds the entry.
    HumanImpl first(std::make_unique<SpyMainBody>(log), create);
    first.Attach();
    doll->Attach(); // the id is taken: not registered
    doll->Detach();
    // Detach may remove the creature entry only if it is the doll's own. Removing by id alone
    // would drop the first doll here.
    EXPECT_EQ(creatures.Find(kDoll), &first);
}

} // namespace HumanDollTesting
