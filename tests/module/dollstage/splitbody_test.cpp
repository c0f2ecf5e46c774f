// The split body of a creature cut apart on death: the frozen copy of the old body, the pieces the
// script names flying, bouncing, breaking and resting, the effects they leave, and the doll that
// stays whole when the split cannot be made.

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <functional>
#include <lua.hpp>
#include <map>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "effect_doubles.h"
#include "mesh_file.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human/humanimpl.h"
#include "module/dollstage/doll/human/splitbody.h"
#include "module/dollstage/doll/luascript.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/script/lua.h"
#include "module/system/message/message.h"
#include "share/collision/facade.h"
#include "stage_data_fixture.h"

namespace SplitBodyTesting {

namespace Human = Framework::DollStage::Doll::Human;
namespace Split = Framework::DollStage::Doll::Human::Split;
using Framework::DollStage::Message::Effect::Register;
using Human::SplitBodyPiece;
using Platform::Vector3;
using testing::ElementsAre;
using testing::HasSubstr;

// OldBody answers with this id, the split context carries it, and RegisteredEffects checks that
// the posted messages name it, so changing it here changes all three together.
constexpr std::uint32_t kDoll = 31;
constexpr float kNear = 1e-4f;

// The whole body before the split: it draws the parts the test sets (each with the pose), logs the
// commands, ticks and collects it gets, and stands at the origin.
class OldBody final : public Human::IMainBody {
public:
    // The log belongs to the fixture, so its lines outlast this body and a second OldBody made by
    // a test writes on after them.
    explicit OldBody(std::vector<std::string>& log) : m_log(log) {}

    bool Execute(const TDoll::ICommand& command) override
    {
        // A mesh command is spelled out as its body, its mode and a mesh/pack pair per part;
        // another command leaves its type number. Since the answer is true for both, a false that
        // a test gets back through the split body is the split body's own decision.
        if (command.GetType() == TDoll::kMesh) {
            const auto& mesh = static_cast<const TDoll::CMeshCommand&>(command);
            std::string line = "mesh " + mesh.body + " " + std::to_string(mesh.mode);
            for (const MeshPartDesc& part : mesh.parts)
                line += " " + part.mesh + "/" + part.texturePack;
            m_log.push_back(line);
        } else {
            m_log.push_back("command " + std::to_string(command.GetType()));
        }
        return true;
    }
    bool Intersect(const Framework::DollStage::Doll::Linked::IntersectQuery&, Framework::DollStage::Doll::Linked::PickResult&) override
    {
        return false;
    }
    void FillInstance(SFrameDescription&, SMeshInstance& instance) override
    {
        // Kind and late are set to 1 here so that a test can see the frozen copy clear them to 0.
        // The number of bodies follows the parts field, which is how a test brings about an empty
        // or an overfull instance.
        instance.position = position;
        instance.kind = 1;
        instance.late = 1;
        for (int i = 0; i < parts; ++i)
            instance.bodies.push_back(SMeshBody{pose, Platform::MatrixIdentity(), 3, {SMeshPart{}}});
    }
    void GetBounds(Math::Box& box) override { box = {{-1, 0, -1}, {1, 2, 1}}; }
    void CollectTrace(Framework::DollStage::Doll::TraceDesc&, std::vector<Framework::DollStage::Doll::Linked::LinkedMeshEntry>&) override {}
    std::int32_t GetDollId() const override { return kDoll; }
    IBody* GetMainBody() override { return this; }
    bool GetLocalBoneMatrix(std::uint32_t, Platform::Matrix&) override { return false; }
    void GetDirection(float& x, float& z) const override { x = 0.0f, z = 1.0f; }
    void GetPosition(float& x, float& z) const override { x = position.x, z = position.z; }
    float GetHeight() const override { return position.y; }
    float GetHalfHeight() const override { return 1.0f; }
    std::int32_t GetKind() const override { return Framework::DollStage::Doll::kBodyWhole; }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        if (message->GetType() == CTimeMsg::kType)
            m_log.push_back("tick " + std::to_string(static_cast<const CTimeMsg*>(message)->m_dwElapsed));
        return false;
    }
    // Adds one empty mesh, which makes the mesh count of a frame tell who drew: 1 is the frozen
    // copy alone, 2 is the frozen copy and the old body.
    void Collect(SFrameDescription& frame) override
    {
        m_log.push_back("collect");
        frame.meshes.emplace_back();
    }
    void SetVisible(bool) override {}
    bool IsBeyondCullRing() const override { return false; }
    void FindLine(Framework::DollStage::Doll::BodyLines&, const std::string&, const std::string&) override {}
    Framework::DollStage::Doll::Linked::IGateBody* GetGateBody() override { return nullptr; }

    // How many bodies FillInstance appends: 0 makes the split fail, and with 2 the frozen copy
    // keeps the first.
    int parts = 1;
    std::map<std::uint32_t, Platform::Matrix> pose;
    Vector3 position{0.0f, 0.0f, 0.0f};

private:
    std::vector<std::string>& m_log;
};

// The effect reference: it logs "pos <id> <scene> <loop> <start> <life>" and
// "fly <id> <scene> <start> <life> <fly>" with the positions.
class PlayedEffects final : public EffectDoubles::QuietEffectReference<Framework::DollStage::IEffect::IReference> {
public:
    // The object is the registered effect reference for exactly as long as it lives, so the
    // fixture's member catches the plays of a whole test.
    PlayedEffects() { Framework::Common::Singleton<IReference>::Register(this); }
    ~PlayedEffects() override { Framework::Common::Singleton<IReference>::Unregister(); }

    void PlayPos(std::uint32_t id, std::uint32_t scene, const Vector3& position, const Vector3& direction, std::uint32_t loop,
                 std::uint32_t start, std::uint32_t lifetime) override
    {
        log.push_back("pos " + std::to_string(id) + " " + std::to_string(scene) + " " + std::to_string(loop) + " " +
                      std::to_string(start) + " " + std::to_string(lifetime));
        // Pushed in step with the log, so index i in the three vectors is the same play. That
        // holds until a test clears the log alone; from then on the indexes no longer match.
        positions.push_back(position);
        directions.push_back(direction);
    }
    void PlayPosToPos(std::uint32_t id, std::uint32_t scene, const Vector3& from, const Vector3& to, std::uint32_t start,
                      std::uint32_t lifetime, std::uint32_t flyTime) override
    {
        log.push_back("fly " + std::to_string(id) + " " + std::to_string(scene) + " " + std::to_string(start) + " " +
                      std::to_string(lifetime) + " " + std::to_string(flyTime));
        positions.push_back(from);
        directions.push_back(to);
    }

    std::vector<std::string> log;
    std::vector<Vector3> positions;
    std::vector<Vector3> directions;  // the direction, or the end of a flight
};

// The ground at a height the test sets, everywhere.
class GroundStub final : public Framework::Collision::IFacade {
public:
    // Registered from construction to destruction, so the stub has to exist before the flight that
    // is meant to land on it.
    explicit GroundStub(float height) : m_fHeight(height) { Register(this); }
    ~GroundStub() override { Unregister(); }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    bool PickGround(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    // The one query that carries information, whatever position is asked; the others report no
    // hit, no kind and no path.
    float GetHeight(const Framework::Collision::GroundPosition&) override { return m_fHeight; }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t&) override { return false; }
    float GetRadius(std::uint32_t) override { return 0.0f; }
    bool FindPath(const Framework::Collision::Cell&, const Framework::Collision::Cell&, std::vector<Framework::Collision::GroundPosition>&) override
    {
        return false;
    }
    Framework::Collision::MoveResult MoveBy(Framework::Collision::MoveState&, float&) override { return Framework::Collision::MoveResult::NONE; }
    Framework::Collision::WalkResult WalkPoints(std::span<const Framework::Collision::GroundPosition>, Framework::Collision::WalkState&) override
    {
        return {};
    }

private:
    float m_fHeight;
};

// The doll factory with the split script the test loaded.
class ScriptFactory final : public Framework::DollStage::IDoll::IFactory {
public:
    ScriptFactory() { Register(this); }
    ~ScriptFactory() override { Unregister(); }
    Framework::DollStage::IDoll* Create(const ICreateDollMsg*) override { return nullptr; }
    Framework::DollStage::Doll::IStrategy* GetStrategy(std::uint32_t) const override { return nullptr; }
    Framework::ResManager::Resource::Units::LuaScript* GetSplitScript() const override { return script; }
    bool ReloadSplit() override { return false; }
    const Framework::DollStage::DamageEffect& GetDamageTable() const override { return m_damage; }
    void RefreshDamage() override {}

    // Null until a test sets it. The factory does not give the script back, so that remains with
    // the test that loaded it.
    Framework::ResManager::Resource::Units::LuaScript* script = nullptr;

private:
    Framework::DollStage::DamageEffect m_damage;
};

// A piece entry of the script.
std::string Entry(const std::string& letters, int direction, const std::string& property, int turn = 0, const std::string& extra = "")
{
    // Length 4, height 1 and speed 4 are fixed so that the tests can state what a landing makes of
    // them, such as an arc length of 2 after the first one. Changing them here moves those
    // expected values.
    return "{ meshname = '" + letters + "', direction = " + std::to_string(direction) +
           ", length = 4, height = 1, rotate_axis = 'x+', rotate_speed = " + std::to_string(turn) +
           ", rotate_point = 'bottom', speed = 4, property = '" + property + "' " + extra + " }";
}

// A script answering the entries.
std::string ScriptOf(const std::vector<std::string>& entries)
{
    // The function ignores its arguments and returns a constant table. Two entries give {
    // split_count = 2, [1] = ..., [2] = ... }, and an empty list gives { split_count = 0 }, which
    // is still a valid split.
    std::string text = "function SplitMesh(dir, kind, a, finish, b, weapon, monster)\n  return { split_count = " +
                       std::to_string(entries.size());
    // Lua tables count from 1, hence the key i + 1 for entry i.
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += ", [" + std::to_string(i + 1) + "] = " + entries[i];
    return text + " }\nend\n";
}

// Piece files "orc_<letter>.mesh" of a body "orc.mesh": each an EXBOX of a unit cube standing on
// y = 0 on the bones "Bip01" and "Bip02", with the texture packs "orc_<letter>.tpack".
class SplitBodyTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        lua.reset(CLuaImpl::Create());
        // Letters a, b and c get complete files. The other two are incomplete on purpose: x has
        // its box under another name, and z has no texture pack.
        for (char letter : std::string("abcxz")) {
            const std::string name = std::string("orc_") + letter;
            // Two opposite corners are enough to span the box. The two numbers after each corner
            // are indexes into the bone list that follows, so both corners hang on Bip01 and
            // Bip02.
            Writers::MeshExtra box{"EXBOX", {{{-0.5f, 0, -0.5f}, 0, 1}, {{0.5f, 1, 0.5f}, 0, 1}}, {"Bip01", "Bip02"}};
            if (letter == 'x')
                box.name = "NOBOX";
            data->Write("Mesh/" + name + ".mesh", Writers::MeshOf({}, {}, {}, {box}));
            if (letter != 'z')
                data->Write("TexturePack/" + name + ".tpack", "");
        }
        // Poses are keyed by the id of the bone's name, so the ids are looked up from the same
        // names that the mesh files carry; other keys would leave the boxes unposed.
        first = static_cast<std::uint32_t>(Framework::ResManager::IResource::IBoneID::IdOf("Bip01"));
        second = static_cast<std::uint32_t>(Framework::ResManager::IResource::IBoneID::IdOf("Bip02"));
        auto made = std::make_unique<OldBody>(log);
        // The raw pointer keeps the old body reachable after a split has moved it inside the split
        // body. A test that puts a fresh OldBody into body must not use old afterwards, because it
        // still points at the first one.
        old = made.get();
        old->pose = {{first, Platform::MatrixIdentity()}, {second, Platform::MatrixIdentity()}};
        body = std::move(made);
    }

    void TearDown() override
    {
        // The body goes first because a split body gives its effect ids back as it dies, and that
        // needs the kernel's id factory and the effect reference still in place. Left to the
        // member order, effects would be destroyed before body.
        body.reset();
        lua.reset();
        StageDataTest::TearDown();
    }

    // Splits the body by the script with the effect kind; whether it split.
    bool SplitBy(const std::string& script, std::uint8_t effectKind = 5)
    {
        TDoll::CSplitCmd command;
        command.name1 = "orc.mesh";
        command.name2 = "orc.tpack";
        // The command keeps the facing as the raw bits of two floats, so they are bit-cast; a
        // plain conversion of -1.0f to an unsigned number would be undefined.
        command.pair[0] = std::bit_cast<std::uint32_t>(0.0f);
        command.pair[1] = std::bit_cast<std::uint32_t>(-1.0f);  // facing -z: no turn
        command.last = 1025;
        // The context holds the address of the script text, which therefore has to live until
        // SplitBody returns. The caller's temporary string does.
        Human::SplitContext context{kDoll, effectKind, 1, lua->GetState(), &script};
        // On success body is replaced by the split body, which takes over the old one; on failure
        // the pointer stays as it was.
        return Human::SplitBody(body, command, context);
    }

    // Valid only after a split that succeeded. Before that body holds an OldBody, and the cast
    // would be undefined behaviour.
    Human::CSplitHumanBody& Split() { return static_cast<Human::CSplitHumanBody&>(*body); }

    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        // A tick is passed on and not consumed, so the split body must answer false here.
        EXPECT_FALSE(body->OnMessage(&tick));
    }

    SFrameDescription Collect()
    {
        SFrameDescription frame;
        body->Collect(frame);
        return frame;
    }

    // The effect ids of the Register messages posted, in order.
    std::vector<std::uint32_t> RegisteredEffects() const
    {
        std::vector<std::uint32_t> registered;
        // Reads all that the kernel has recorded so far, not just the latest messages. A test that
        // splits more than once has to clear the posted list between passes.
        for (const Register* message : kernel->PostedOf<Register>()) {
            EXPECT_EQ(message->m_dwDoll, kDoll);
            registered.push_back(message->m_dwEffectId);
        }
        return registered;
    }

    // The instance ids of kind 0 not given back.
    std::size_t OutstandingIds() const
    {
        const auto* ids = static_cast<const CIDFactory*>(kernel->GetIDFactory());
        return ids->Storage(0)->m_mapGenerated.size();
    }

    // Ticks 10 ms at a time until the piece's landings reach the count or it stops flying; the
    // pieces after each tick.
    void FlyUntil(const std::function<bool()>& done)
    {
        // The condition is checked before each tick, so one that already holds costs no time. The
        // limit is 2000 steps of 10 ms, or 20 seconds of flight. When it runs out, the assertion
        // fails the test but leaves only this helper, and the caller carries on.
        for (int step = 0; step < 2000 && !done(); ++step)
            Tick(10);
        ASSERT_TRUE(done());
    }

    Framework::System::Message::Allocator messages;
    std::unique_ptr<CLuaImpl> lua;
    std::vector<std::string> log;
    OldBody* old = nullptr;
    std::unique_ptr<Human::IMainBody> body;
    PlayedEffects effects;
    std::uint32_t first = 0, second = 0;
};

TEST_F(SplitBodyTest, NoPiecesShowTheFrozenBodyAndOnlyTheMainEffect)
{
    // Three different coordinates, so that an exchanged axis would show in the positions checked
    // below.
    old->position = {2.0f, 0.5f, 3.0f};
    ASSERT_TRUE(SplitBy(ScriptOf({})));
    ASSERT_EQ(body->GetKind(), Framework::DollStage::Doll::kBodySplit);
    // The id is a base for the kind of piece plus the effect kind, here 5. The main piece has the
    // base 0x60050.
    EXPECT_THAT(RegisteredEffects(), ElementsAre(0x60050u + 5));

    const SFrameDescription frame = Collect();
    ASSERT_EQ(frame.meshes.size(), 1u) << "the old body is not drawn";
    const SMeshInstance& drawn = frame.meshes[0];
    EXPECT_EQ(drawn.kind, 0u) << "no shadow";
    EXPECT_EQ(drawn.late, 0) << "no blending";
    ASSERT_EQ(drawn.bodies.size(), 1u);
    EXPECT_EQ(drawn.bodies[0].parts.size(), 1u);
    ASSERT_EQ(effects.log.size(), 1u);
    // Only the end is compared because the id in front comes from the id factory. The rest reads
    // scene 1, loop 1, start 0, life 5000.
    EXPECT_THAT(effects.log[0], testing::EndsWith(" 1 1 0 5000"));
    // The main piece sits at the body; its effect 0.6 along the body's z axis, facing back.
    EXPECT_NEAR(effects.positions[0].x, 2.0f, kNear);
    EXPECT_NEAR(effects.positions[0].y, 0.5f, kNear);
    EXPECT_NEAR(effects.positions[0].z, 3.6f, kNear);
    EXPECT_NEAR(effects.directions[0].z, -1.0f, kNear);
    // A second frame must not start the effect again, although the split body is collected once
    // per frame.
    Collect();
    EXPECT_EQ(effects.log.size(), 1u) << "played once";

    float x = 0, z = 0;
    body->GetPosition(x, z);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(body->GetHeight(), 0.5f);
    // The old body answers 1.0 here, so 0.5 shows that the split body gives its own half height,
    // while the height itself still matches the old position.
    EXPECT_EQ(body->GetHalfHeight(), 0.5f);
    EXPECT_EQ(body->GetGateBody(), nullptr);
}

TEST_F(SplitBodyTest, TheFrozenCopyKeepsItsBonesWhileTheOldBodyGoesOn)
{
    old->pose[first] = Platform::MatrixTranslation(0, 1, 0);
    ASSERT_TRUE(SplitBy(ScriptOf({})));
    // The old body is still alive inside the split body, and its pose changes after the copy was
    // taken. The frozen bone must keep the height 1 from the moment of the split and not take on
    // 5.
    old->pose[first] = Platform::MatrixTranslation(5, 5, 5);
    log.clear();
    Tick(40);
    EXPECT_THAT(log, ElementsAre("tick 40")) << "the old body keeps animating and fading";
    const SMeshInstance drawn = Collect().meshes.at(0);
    // Row 3 of the matrix holds the translation, so this element is the bone's y.
    EXPECT_EQ(drawn.bodies[0].bonePose.at(first).m[3][1], 1.0f);

    log.clear();
    // The death command reaches the old body and also marks the split body dead. The stop command
    // is refused by the split body itself, as the log shows no trace of it.
    EXPECT_TRUE(body->Execute(TDoll::CDeathEffectCmd()));
    EXPECT_FALSE(body->Execute(TDoll::CStopAnimationCmd()));
    EXPECT_THAT(log, ElementsAre("command 97"));
    EXPECT_TRUE(Split().IsDead());
}

TEST_F(SplitBodyTest, DirectionZeroEntriesLeaveTheOldBodyOnlyTheirMeshes)
{
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("ab", 0, "preserve"), Entry("c", 0, "preserve")})));
    // First comes a mesh command of mode 2 without parts, then one of mode 0 per entry. A letter
    // goes between the body's name and its ending, so "ab" on orc.mesh gives orc_a.mesh and
    // orc_b.mesh, each with its pack.
    EXPECT_THAT(log, ElementsAre("mesh MainBody 2", "mesh MainBody 0 orc_a.mesh/orc_a.tpack orc_b.mesh/orc_b.tpack",
                                 "mesh MainBody 0 orc_c.mesh/orc_c.tpack"));
    // The one piece is the main piece at index 0, which exists in any split; entries that fly
    // follow it.
    EXPECT_EQ(Split().GetPieces().size(), 1u) << "no flying piece";
    log.clear();
    EXPECT_EQ(Collect().meshes.size(), 2u);
    EXPECT_THAT(log, ElementsAre("collect")) << "the old body draws what it kept";
}

TEST_F(SplitBodyTest, EntriesThatCannotBeBuiltAreSkippedOrLeftWithoutTheirFiles)
{
    // "x" has no EXBOX, "z" no texture pack, "q" no files at all.
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("ax", 1, "preserve"), Entry("z", 2, "preserve"), Entry("q", 3, "preserve"), Entry("", 4, "preserve")})));
    const auto& pieces = Split().GetPieces();
    // One main piece and four entries. An entry keeps its place even when none of its files load,
    // so pieces[i] is still entry i.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[1]->meshes.size(), 2u);
    // Letter a alone would reach from -0.5 to 0.5. The result is 0 to 1, so the missing box of x
    // replaces the whole box and is not merged with that of a.
    EXPECT_EQ(pieces[1]->flight.box.high.x, 1.0f) << "a mesh without EXBOX gives the unit box";
    EXPECT_EQ(pieces[1]->flight.box.low.x, 0.0f);
    EXPECT_EQ(pieces[2]->meshes.size(), 0u) << "a letter counts only with both files";
    EXPECT_EQ(pieces[2]->texturePacks.size(), 0u);
    EXPECT_EQ(pieces[3]->flight.box.high.y, 1.0f);
    EXPECT_THAT(diagnostics, testing::Contains(HasSubstr("Can't find EXBOX in")));
    EXPECT_THAT(diagnostics, testing::Contains("Texture Pack Missing orc_z.tpack"));
    EXPECT_THAT(diagnostics, testing::Contains("No Splite Mesh orc_q.mesh"));
    EXPECT_THAT(diagnostics, testing::Contains("split mesh missing"));
    // The main effect, then one start effect for each of the four entries, including those left
    // without a mesh.
    EXPECT_THAT(RegisteredEffects(), ElementsAre(0x60050u + 5, 0x60032u + 5, 0x60032u + 5, 0x60032u + 5, 0x60032u + 5));
}

TEST_F(SplitBodyTest, ShortBodyNamesNamePieceFilesForNoEntry)
{
    TDoll::CSplitCmd command;
    // Four characters are too few to hold a name in front of the ".mesh" ending, so no piece file
    // can be named. The direction 0 entry then sends no mesh command and the other makes no piece,
    // yet the split succeeds.
    command.name1 = "mesh";
    command.name2 = "orc.tpack";
    const std::string script = ScriptOf({Entry("a", 0, "preserve"), Entry("a", 1, "preserve")});
    Human::SplitContext context{kDoll, 5, 1, lua->GetState(), &script};
    ASSERT_TRUE(Human::SplitBody(body, command, context));
    EXPECT_EQ(Split().GetPieces().size(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(SplitBodyTest, TheBoxIsTheExboxInThePoseOfDeath)
{
    // Each vertex is moved by both of its bones; an index beyond the bone list leaves it unmoved.
    data->Write("Mesh/orc_b.mesh",
                Writers::MeshOf({}, {}, {},
                                  {{"EXBOX", {{{-0.5f, 0, -0.5f}, 0, 1}, {{0.5f, 1, 0.5f}, 0, 1}, {{3, 3, 3}, 5, 5}}, {"Bip01", "Bip02"}}}));
    // With equal ids the pose map below would keep one entry, and the box could not show the work
    // of two bones.
    ASSERT_NE(first, second);
    old->pose = {{first, Platform::MatrixTranslation(0, 1, 0)}, {second, Platform::MatrixTranslation(2, 0, 0)}};
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("b", 3, "preserve")})));
    // Bip01 lifts by 1 and Bip02 shifts x by 2. The corner (-0.5, 0, -0.5) gives (-0.5, 1, -0.5)
    // and (1.5, 0, -0.5); the corner (0.5, 1, 0.5) gives (0.5, 2, 0.5) and (2.5, 1, 0.5). With the
    // unmoved (3, 3, 3) the box runs from (-0.5, 0, -0.5) to (3, 3, 3).
    const Math::Box& box = Split().GetPieces().at(1)->flight.box;
    EXPECT_EQ(box.low, (Vector3{-0.5f, 0.0f, -0.5f}));
    EXPECT_EQ(box.high, (Vector3{3.0f, 3.0f, 3.0f}));
    // The middle of the box in x and z, (-0.5 + 3) / 2 = 1.25, at its lowest y.
    EXPECT_EQ(Split().GetPieces().at(1)->flight.turnPoint, (Vector3{1.25f, 0.0f, 1.25f})) << "bottom of the box";
}

TEST_F(SplitBodyTest, APreservedPieceBouncesOnceThenRestsWithItsLandingEffect)
{
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("a", 3, "preserve")})));
    Collect();
    ASSERT_EQ(effects.log.size(), 2u);
    // This is a flight: scene 1, start 0, life 400 and fly time 400, so the effect lasts just as
    // long as it travels.
    EXPECT_THAT(effects.log[1], testing::EndsWith(" 1 0 400 400")) << "the start flies from the body's middle";
    EXPECT_NEAR(effects.positions[1].y, 0.6f, kNear);

    SplitBodyPiece* piece = nullptr;
    // Pieces are held by pointer, so this address stays good when the list grows by a remnant
    // during the flight.
    piece = Split().GetPieces().at(1).get();
    FlyUntil([&] { return piece->flight.landings == 1; });
    // The entry had height 1 and length 4; the bounce goes on with 0.3 of the height and half of
    // the length.
    EXPECT_NEAR(piece->flight.arcHeight, 0.3f, kNear);
    EXPECT_NEAR(piece->flight.arcLength, 2.0f, kNear);
    EXPECT_TRUE(piece->flight.flying);
    ASSERT_EQ(Split().GetPieces().size(), 3u) << "a remnant is left";
    EXPECT_FALSE(Split().GetPieces()[2]->flight.flying);
    EXPECT_TRUE(Split().GetPieces()[2]->meshes.empty());

    FlyUntil([&] { return !piece->flight.flying; });
    // The touch that ends the flight is not counted as a landing, so the count stays at 1.
    EXPECT_EQ(piece->flight.landings, 1u);
    EXPECT_TRUE(piece->flight.visible);
    EXPECT_THAT(RegisteredEffects(), ElementsAre(0x60050u + 5, 0x60032u + 5, 0x60046u + 5, 0x6003Cu + 5));
    // From here the log shows new plays alone. Two effects start, and neither the main nor the
    // start effect is repeated.
    effects.log.clear();
    Collect();
    EXPECT_THAT(effects.log, ElementsAre(testing::EndsWith(" 1 1 0 4000"), testing::EndsWith(" 1 1 0 4000")));

    // Once dead, the landed piece fades out white.
    body->Execute(TDoll::CDeathEffectCmd());
    Tick(2500);
    const SFrameDescription frame = Collect();
    const std::vector<SMeshPart>& parts = frame.meshes.at(0).bodies.at(0).parts;
    // The first part is the frozen body's own, the second the mesh of the landed piece, drawn with
    // its own matrix. After 2500 ms its alpha is 0x7F of 0xFF, about half, with the colour
    // channels at full white.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].color, 0x7FFFFFFFu);
    EXPECT_EQ(parts[1].hasMatrix, 1);
}


TEST_F(SplitBodyTest, AReactingPieceOfThreeLettersBreaksIntoThreeAtItsFirstLanding)
{
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("abc", 3, "reaction")})));
    FlyUntil([&] { return Split().GetPieces().size() > 2; });
    const auto& pieces = Split().GetPieces();
    // One main piece plus two for each of three letters. Remnants stand at 1, 3 and 5, and the
    // letter's piece directly after each, which is why the loop steps by two.
    ASSERT_EQ(pieces.size(), 7u) << "the main piece, then a remnant and a piece per letter";
    std::string letters;
    for (std::size_t i = 1; i < pieces.size(); i += 2) {
        EXPECT_TRUE(pieces[i]->meshes.empty()) << "remnant";
        EXPECT_FALSE(pieces[i]->flight.flying);
        const SplitBodyPiece& part = *pieces[i + 1];
        letters += part.flight.letters;
        // The parts start with the landing that broke them already counted, and with half the
        // entry's length 4 and speed 4.
        EXPECT_EQ(part.flight.landings, 1u);
        EXPECT_EQ(part.meshes.size(), 1u);
        EXPECT_NEAR(part.flight.arcLength, 2.0f, kNear);
        EXPECT_NEAR(part.flight.speed, 2.0f, kNear);
    }
    EXPECT_EQ(letters, "abc");
    SplitBodyPiece* a = pieces[2].get();
    FlyUntil([&] { return a->flight.landings == 2; });
    EXPECT_TRUE(a->flight.flying) << "it bounces at its next landing";
    FlyUntil([&] { return !a->flight.flying; });
    // Two landings are counted and the third touch ends the flight uncounted, as with an unbroken
    // piece.
    EXPECT_EQ(a->flight.landings, 2u) << "and rests at the one after";
    EXPECT_TRUE(a->flight.visible);
}

TEST_F(SplitBodyTest, AHalfTurnRestsAtExactlyHalfATurn)
{
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("a", 3, "other", 180)})));
    SplitBodyPiece* piece = Split().GetPieces().at(1).get();
    FlyUntil([&] { return !piece->flight.flying; });
    EXPECT_FALSE(piece->flight.visible) << "a single letter of another property vanishes after two bounces";

    body.reset();
    body = std::make_unique<OldBody>(log);
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("a", 3, "preserve", 180)})));
    // The earlier pointer led into the split body that was just destroyed, so the piece is looked
    // up again.
    piece = Split().GetPieces().at(1).get();
    FlyUntil([&] { return !piece->flight.flying; });
    // The flight advances in steps of 10 ms, which need not end on a half turn. This comparison
    // allows only rounding error, so the angle has to be set to the exact value at rest.
    EXPECT_FLOAT_EQ(piece->flight.angle, std::numbers::pi_v<float>);
}

TEST_F(SplitBodyTest, EffectKindsWithoutEffectsTakeNoIds)
{
    for (std::uint8_t kind : {0, 7}) {
        // Each pass needs an empty message list and a whole body, since the pass before left a
        // split one. The effect log is not cleared because it has to stay empty throughout.
        kernel->posted.clear();
        body = std::make_unique<OldBody>(log);
        ASSERT_TRUE(SplitBy(ScriptOf({Entry("a", 3, "preserve")}), kind));
        Collect();
        EXPECT_TRUE(RegisteredEffects().empty()) << int(kind);
        EXPECT_TRUE(effects.log.empty()) << int(kind);
        EXPECT_EQ(OutstandingIds(), 0u) << int(kind);
    }
}

// A piece lands once its box has sunk 30% of its height into the ground under it.
TEST_F(SplitBodyTest, PiecesLandOnTheGroundUnderThem)
{
    // Two heights show that the landing follows the ground and not y = 0. The box is 1 high, so
    // the sinking is 0.3: ground 0 expects a start between -0.4 and -0.3, ground -0.5 one between
    // -0.9 and -0.8. The 0.1 leaves room for the last tick to overshoot.
    for (const float ground : {0.0f, -0.5f}) {
        GroundStub stub(ground);
        body = std::make_unique<OldBody>(log);
        ASSERT_TRUE(SplitBy(ScriptOf({Entry("a", 3, "preserve")})));
        SplitBodyPiece* piece = Split().GetPieces().at(1).get();
        FlyUntil([&] { return piece->flight.landings == 1; });
        // The bounce starts where it landed: just below 0.3 under the ground.
        EXPECT_LT(piece->flight.arcStart.y, ground - 0.3f) << ground;
        EXPECT_GT(piece->flight.arcStart.y, ground - 0.4f) << ground;
    }
}

TEST_F(SplitBodyTest, TheIdsGoBackWhenTheBodyGoes)
{
    ASSERT_TRUE(SplitBy(ScriptOf({Entry("a", 3, "preserve"), Entry("b", 1, "other")})));
    // One id each for the main piece and the two start effects; nothing has landed yet, so no
    // landing effect holds one.
    EXPECT_EQ(OutstandingIds(), 3u);
    body.reset();
    EXPECT_EQ(OutstandingIds(), 0u);
}

// Each row: a script that cannot split the doll and what the console says.
TEST_F(SplitBodyTest, AFailedScriptLeavesTheDollWhole)
{
    struct Row {
        const char* script;
        const char* printed;
    };
    // In order: an error raised while running, a result that is no table, a count that is no
    // number, a call that does not return, a SplitMesh that is no function, and text that does not
    // compile. The endless loop ends only because the split cuts the call off; without that the
    // test would hang.
    const Row rows[] = {
        {"function SplitMesh() error('no pieces today') end", "no pieces today"},
        {"function SplitMesh() return 3 end", "lua_istable"},
        {"function SplitMesh() return { split_count = 'x' } end", "lua_isnumber"},
        {"function SplitMesh() while true do end end", "split"},
        {"SplitMesh = 4", "lua_isfunction"},
        {"this is not lua", "res == 0"},
    };
    for (const Row& row : rows) {
        // Cleared per row, so that a message from an earlier row cannot satisfy a later one.
        kernel->printed.clear();
        Human::IMainBody* before = body.get();
        EXPECT_FALSE(SplitBy(row.script)) << row.script;
        EXPECT_EQ(body.get(), before) << row.script;
        EXPECT_THAT(kernel->printed, testing::Contains(HasSubstr(row.printed))) << row.script;
        EXPECT_EQ(OutstandingIds(), 0u) << row.script;
    }
}

TEST_F(SplitBodyTest, AnOldBodyThatDrawsNoPartCannotSplit)
{
    old->parts = 0;
    Human::IMainBody* before = body.get();
    EXPECT_FALSE(SplitBy(ScriptOf({})));
    EXPECT_EQ(body.get(), before);
    EXPECT_THAT(diagnostics, testing::Contains("-- SplitException BoneObject Empty --"));

    // The failed split left the old body in place, so old is still valid and the same body can be
    // tried again. With two parts the split goes through and the surplus is merely reported.
    old->parts = 2;
    ASSERT_TRUE(SplitBy(ScriptOf({})));
    EXPECT_EQ(Split().GetFrozenInstance().bodies.size(), 1u) << "only the first part remains";
    EXPECT_THAT(diagnostics, testing::Contains("-- Split Exception --"));
}

// The doll runs the factory's script in the program's Lua state on its first split command and
// swaps its main body; a later split command goes to the split body.
TEST_F(SplitBodyTest, TheDollSwapsItsMainBodyOnItsFirstSplit)
{
    data->Write("Lua/split_mesh.lua", ScriptOf({Entry("a", 2, "preserve")}));
    ScriptFactory factory;
    factory.script = LoadLuaScriptResource("split_mesh.lua");
    ASSERT_NE(factory.script, nullptr);
    {
        // The inner block makes the doll die before the script is given back and while the factory
        // is still registered. Display value 2 becomes the effect kind, hence the + 2 in the ids
        // below.
        CCreateHumanDollMsg create(kDoll);
        create.m_byDisplayB = 2;
        // The doll takes the body over, which leaves the fixture's pointer empty, so Split(),
        // Tick() and Collect() cannot be used in this test.
        Human::HumanImpl doll(std::move(body), create);
        CDollCommandMsg batch(kDoll);
        auto split = std::make_unique<TDoll::CSplitCmd>();
        split->name1 = "orc.mesh";
        split->name2 = "orc.tpack";
        batch.Add(std::move(split));
        // The second command carries no names. Two pieces and two effect ids at the end show that
        // it did not cause a second split.
        batch.Add(std::make_unique<TDoll::CSplitCmd>());
        EXPECT_TRUE(doll.OnMessage(&batch));
        EXPECT_TRUE(doll.IsSplitDone());
        EXPECT_EQ(doll.GetMainBody().GetKind(), Framework::DollStage::Doll::kBodySplit);
        EXPECT_EQ(static_cast<Human::CSplitHumanBody&>(doll.GetMainBody()).GetPieces().size(), 2u);
        EXPECT_THAT(RegisteredEffects(), ElementsAre(0x60050u + 2, 0x60032u + 2));
    }
    Framework::ResManager::IResource* script = factory.script;
    Framework::ResManager::Resource::Units::Helper::GiveBack(script);
}

} // namespace SplitBodyTesting
