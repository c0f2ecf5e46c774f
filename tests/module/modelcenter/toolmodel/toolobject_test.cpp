// The map editor's objects and effects: creation, the edit operations, their dolls, the object and
// effect files and "reverseheight".

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "maptool_fixture.h"
#include "module/dollstage/message/dollcommand.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/math/math_util.h"
#include "share/collision/facade.h"

namespace {

namespace Data = Framework::DriverKernel::Data;
namespace Collision = Framework::Collision;

// The ground height the effects stand on.
class ToolObjectGround final : public Collision::IFacade {
public:
    // Registers itself as the collision facade for as long as it lives. As a member of the fixture
    // it exists before SetUp and until after TearDown, so the editor finds it throughout a test.
    ToolObjectGround() { Register(this); }
    ~ToolObjectGround() override { Unregister(); }
    bool HitTest(const Collision::Ray&) override { return false; }
    bool Pick(const Collision::Ray&, Collision::Hit&) override { return false; }
    bool PickGround(const Collision::Ray&, Collision::Hit&) override { return false; }
    // One height answers for every position, so a test sets the field just before placing an
    // effect. The other queries report nothing found.
    float GetHeight(const Collision::GroundPosition&) override { return height; }
    bool GetGroundKind(const Collision::GroundPosition&, std::uint32_t&) override { return false; }
    float GetRadius(std::uint32_t) override { return 0.0f; }
    bool FindPath(const Collision::Cell&, const Collision::Cell&, std::vector<Collision::GroundPosition>&) override
    {
        return false;
    }
    Collision::MoveResult MoveBy(Collision::MoveState&, float&) override { return Collision::MoveResult::NONE; }
    Collision::WalkResult WalkPoints(std::span<const Collision::GroundPosition>, Collision::WalkState&) override
    {
        return {};
    }
    float height = 0.0f;
};

// Takes x, z and then y, because the record keeps the ground position as a pair and the height
// apart. Height and scale are floats stored as raw bits in integer fields, so they are bit-cast,
// not converted. The orientation is a turn of 60 degrees about the y axis, which lets the file
// round trip catch a lost rotation.
Data::MapObjectRecord ObjectRecord(float x, float z, float y, float scale, const std::string& name)
{
    Data::MapObjectRecord record;
    record.position = {x, z};
    record.orientation = {0.0f, 0.5f, 0.0f, 0.8660254f};
    record.firstValue = std::bit_cast<std::uint32_t>(y);
    record.secondValue = std::bit_cast<std::uint32_t>(scale);
    record.name = name;
    return record;
}

// The effect number is the first of four values, and three more follow in lastValues; together
// they become the entry's seven parameters. The last three mix a float's bits, a small integer and
// all bits set, so a conversion on the way in or out would change them.
Data::MapEffectRecord EffectRecord(float x, float z, std::uint32_t effect)
{
    Data::MapEffectRecord record;
    record.position = {x, z};
    record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    record.firstValue = std::bit_cast<std::uint32_t>(1.25f);
    record.secondValue = std::bit_cast<std::uint32_t>(2.0f);
    record.values = {effect, 2, 3, 4};
    record.lastValues = {std::bit_cast<std::uint32_t>(0.5f), 6, 0xFFFFFFFFu};
    return record;
}

class ToolObjectTest : public MaptoolTest {
protected:
    void SetUp() override
    {
        MaptoolTest::SetUp();
        // Object and effect files are looked up under these folders, so a bare name such as
        // "in.mol" resolves to MapObject/in.mol, and "in.mel" to Keepout/in.mel.
        kernel.GetPropertyManager()->SetValue("path_mapobject", "MapObject\\");
        kernel.GetPropertyManager()->SetValue("path_mapkeepout", "Keepout\\");
        // If the map cannot be created the set-up stops here, and the test body does not run.
        ASSERT_TRUE(Create("objects.map", 16, 16));
        // Puts the editor into placing, so that a click on the terrain creates an entry. A test
        // that chooses another menu entry must come back to this one before it places again.
        Menu(23);
    }
    CToolObjectMgr& Objects() { return maptool->GetToolObjects(); }
    // Kind 3 holds the objects and kind 1 the effects. The result refers to the live list, so
    // values needed after a delete or a load have to be copied first.
    const std::vector<ToolObjectEntry>& Entries(std::int32_t kind) { return Objects().FindContainer(kind)->GetEntries(); }
    // Only effects carry a number; objects leave it at 0 and are named by folder and file.
    void Pick(const std::string& kind, const std::string& folder, const std::string& file, std::int32_t effect = 0)
    {
        CObjPackNameMsg pick(kind, folder, file, effect);
        Offer(pick);
    }
    // Places the picked pack entry at (x, z) with a click on the terrain.
    void Place(float x, float z) { Mouse(1, 0, 0, x, z); }
    template <typename File>
    void WriteSide(const std::string& path, const File& file)
    {
        // The 64 KB buffer is larger than what is written, so only the bytes up to the current
        // position go to the file.
        Data::Buffer buffer(1u << 16);
        file.Save(buffer);
        data->Write(path, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }
    std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps the bytes as they are for the comparisons. A file that cannot be
        // opened reads as an empty string.
        std::ifstream in(data->Root() + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The create-doll messages of the class (they share one message id).
    template <typename Message>
    std::vector<const Message*> Created() const
    {
        std::vector<const Message*> found;
        for (const auto& message : kernel.posted) {
            // Because the id is shared, the class is told apart by a cast. The returned pointers
            // refer to messages that the kernel's posted list still holds.
            if (const auto* created = dynamic_cast<const Message*>(message.get()))
                found.push_back(created);
        }
        return found;
    }
    bool Exists(const std::string& name, Framework::ResManager::ResourceType type)
    {
        // Asks the resource repository and not the disk, so it tells whether a load or save left
        // its resource registered.
        return Framework::ResManager::IResource::IRepository::ms_pInstance->Exists({name, type});
    }

    ToolObjectGround ground;
};

TEST_F(ToolObjectTest, CreationNeedsItsKindWordAndThePackEditFlagClear)
{
    Pick("Object", "Tree", "oak.sobj");
    Place(3.5f, 4.5f);
    ASSERT_EQ(Entries(3).size(), 1u);
    EXPECT_TRUE(Entries(1).empty());
    const ToolObjectEntry& object = Entries(3)[0];
    EXPECT_EQ(object.name, "Tree\\oak.sobj");
    EXPECT_EQ(object.position.x, 3.5f);
    EXPECT_EQ(object.position.y, 0.0f);
    EXPECT_EQ(object.position.z, 4.5f);
    const auto editors = Created<CCreateEditorDollMsg>();
    ASSERT_EQ(editors.size(), 1u);
    // The message must carry the same doll id as the entry, since later clicks and commands reach
    // the entry through that id.
    EXPECT_EQ(editors[0]->GetDollId(), object.dollId);
    EXPECT_EQ(editors[0]->m_nDollType, CCreateEditorDollMsg::kEditorDoll);
    EXPECT_EQ(editors[0]->m_strObjectName, "Tree\\oak.sobj");
    EXPECT_EQ(editors[0]->m_fScale, 1.0f);
    EXPECT_EQ(editors[0]->m_Rotation.w, 1.0f);

    // The pack edit flag stops creation; an unknown kind word creates nothing.
    CPackEditMsg editing(true);
    Offer(editing);
    Place(5.0f, 5.0f);
    // The flag is cleared again before the unknown kind is tried, so that the refusal can come
    // only from the word "Rock".
    CPackEditMsg done(false);
    Offer(done);
    Pick("Rock", "Tree", "oak.sobj");
    Place(5.0f, 5.0f);
    EXPECT_EQ(Entries(3).size(), 1u);
    EXPECT_TRUE(Entries(1).empty());

    // An effect stands at the ground height with the command's parameters (1 the effect number,
    // 2 set to 1).
    ground.height = 3.25f;
    Pick("Effect", "Fire", "", 77);
    Place(6.0f, 7.0f);
    ASSERT_EQ(Entries(1).size(), 1u);
    EXPECT_EQ(Entries(3).size(), 1u);
    const ToolObjectEntry& effect = Entries(1)[0];
    EXPECT_EQ(effect.position.y, 3.25f);
    // The first parameter is the picked effect number; the others are the values a new effect
    // starts with. The create message takes its lifetime from the third and its fly time from the
    // fourth.
    EXPECT_EQ(effect.parameters, (std::array<std::int32_t, 7>{77, 1, 10000000, 1000, 0, 0, 0}));
    const auto effects = Created<Framework::DollStage::Message::Effect::Create>();
    ASSERT_EQ(effects.size(), 1u);
    const auto* create = effects[0];
    EXPECT_EQ(create->GetDollId(), effect.dollId);
    EXPECT_EQ(create->m_dwFirst, 0u);
    EXPECT_EQ(create->m_fPosition[1], 3.25f);
    EXPECT_EQ(create->m_dwSecond, std::bit_cast<std::uint32_t>(1.0f));
    EXPECT_EQ(create->m_dwEffect, 77u);
    EXPECT_EQ(create->m_nLifetime, 10000000);
    EXPECT_EQ(create->m_nFlyTime, 1000);

    // A click on the effect selects it: its parameters go to the windows, and 'I' replays it.
    Mouse(1, 0, 0, 6.0f, 7.0f, effect.dollId);
    const auto infos = kernel.PostedOf<CEffectInfoMsg>();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->m_dwDollId, effect.dollId);
    EXPECT_EQ(infos[0]->m_Parameters[0], 77);
    // False marks a message sent by the editor to the windows. The same message with true travels
    // the other way, as further down.
    EXPECT_FALSE(infos[0]->m_bFromWindow);
    Key(73);
    const auto plays = kernel.PostedOf<Framework::DollStage::Message::Effect::RegisterPlay>();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]->m_dwEffectId, 77u);
    EXPECT_EQ(plays[0]->m_dwDoll, 40u);
    EXPECT_EQ(plays[0]->m_dwScene, 1u);
    EXPECT_EQ(plays[0]->m_dwLifetime, 10000000u);

    // The window's parameters 2 to 7 reach the picked effect.
    CEffectInfoMsg fromWindow(effect.dollId, {9, 8, 7, 6, 5, 4, 3}, true);
    EXPECT_TRUE(Offer(fromWindow));
    EXPECT_EQ(Entries(1)[0].parameters, (std::array<std::int32_t, 7>{77, 8, 7, 6, 5, 4, 3}));
}

TEST_F(ToolObjectTest, DeleteKeepsTheOthersInOrderAndGivesTheIdBack)
{
    Pick("Object", "Tree", "oak.sobj");
    for (const float x : {1.0f, 2.0f, 3.0f})
        Place(x, 1.0f);
    ASSERT_EQ(Entries(3).size(), 3u);
    // The ids are copied out because the delete shifts the entries within the list.
    const std::uint32_t first = Entries(3)[0].dollId;
    const std::uint32_t second = Entries(3)[1].dollId;
    const std::uint32_t third = Entries(3)[2].dollId;
    // From here on a click on a doll deletes it instead of selecting it.
    Menu(30);
    EXPECT_TRUE(Mouse(1, 0, 0, 1.0f, 1.0f, first));
    ASSERT_EQ(Entries(3).size(), 2u);
    EXPECT_EQ(Entries(3)[0].dollId, second);
    EXPECT_EQ(Entries(3)[1].dollId, third);
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().back()->GetDollId(), first);
    // Ends the id factory's frame before the next placement, so that the released id can be handed
    // out again.
    kernel.GetIDFactory()->EndFrame();
    Menu(23);
    Place(4.0f, 1.0f);
    EXPECT_EQ(Entries(3).back().dollId, first) << "the id was given back";

    // Deleting all empties the containers.
    Objects().Execute(9);
    // Operation 9 clears the list without needing a picked doll.
    EXPECT_TRUE(Entries(3).empty());
}

TEST_F(ToolObjectTest, DragsMoveLiftScaleAndRotateThePickedEntry)
{
    Pick("Object", "Tree", "oak.sobj");
    Place(8.0f, 8.0f);
    const std::uint32_t doll = Entries(3)[0].dollId;
    // The entry is picked by setting the field directly, so the drags below need no mouse
    // messages.
    Objects().m_dwPickedDoll = doll;
    // Sets the previous and the current mouse position, runs one operation and returns a copy of
    // the entry. Successive calls build on each other: each starts from the state the one before
    // it left.
    const auto drag = [this](std::int32_t operation, std::int32_t lastX, std::int32_t lastY, std::int32_t x,
                             std::int32_t y) {
        Objects().m_nLastX = lastX;
        Objects().m_nLastY = lastY;
        Objects().m_nCurrentX = x;
        Objects().m_nCurrentY = y;
        Objects().Execute(operation);
        return Entries(3)[0];
    };

    // Ground plane: along the camera's yaw + 1.57 for x steps, its yaw for y steps, x distance x 0.001.
    environment.camera.horizontalAngle = 0.5f;
    // A distance of 100 times 0.001 moves the entry 0.1 per pixel.
    environment.camera.distance = 100.0f;
    const Platform::Vector2 a = Math::DirectionFromYaw(0.5f);
    const Platform::Vector2 b = Math::DirectionFromYaw(0.5f + 1.57f);
    // The mouse goes from (10, 10) to (0, 30). The x step is last minus current, so 10, and the y
    // step is current minus last, so 20. The entry moves 1 unit along b and 2 units along a.
    ToolObjectEntry moved = drag(4, 10, 10, 0, 30);
    EXPECT_NEAR(moved.position.x, 8.0f + b.x * 10.0f * 0.1f + a.x * 20.0f * 0.1f, 1e-5f);
    EXPECT_NEAR(moved.position.z, 8.0f + b.y * 10.0f * 0.1f + a.y * 20.0f * 0.1f, 1e-5f);
    // Height and scale: the drag's length, negative when the mouse went down.
    EXPECT_FLOAT_EQ(drag(5, 0, 10, 0, 0).position.y, 0.1f);
    EXPECT_FLOAT_EQ(drag(5, 0, 0, 0, 30).position.y, 0.1f - 0.3f);
    // Scaling counts 0.001 per pixel: 100 pixels down take 0.1 off the starting scale of 1.
    EXPECT_FLOAT_EQ(drag(6, 0, 0, 0, 100).scale, 0.9f);
    EXPECT_EQ(Created<CCreateEditorDollMsg>().back()->m_fScale, Entries(3)[0].scale) << "re-shown";

    // Rotation with snapping: a step of at most 0.01 turns nothing, a larger one exactly pi/18 with
    // its sign about the axis.
    Objects().SetSnap(true);
    // Axis 2 is the y axis, as the expected quaternions below show.
    Objects().m_nAxis = 2;
    const Platform::Quaternion before = Entries(3)[0].rotation;
    // One pixel makes 0.01, which is still within the limit, so the rotation has to stay exactly
    // equal.
    EXPECT_EQ(drag(7, 1, 0, 0, 0).rotation, before);
    // Three pixels down make -0.03, which is past the limit, so the entry turns by a full -10
    // degrees. The size of the drag beyond the limit does not matter, only its sign.
    const Platform::Quaternion turned = drag(7, 0, 0, 0, 3).rotation;
    const Platform::Quaternion expected =
        before * Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, -std::numbers::pi_v<float> / 18.0f);
    // The entry started unrotated and turns only about y, so x and z stay 0 and comparing y and w
    // is enough.
    EXPECT_NEAR(turned.y, expected.y, 1e-6f);
    EXPECT_NEAR(turned.w, expected.w, 1e-6f);
    // Without snapping the angle is the drag's sum x 0.01.
    Objects().SetSnap(false);
    const Platform::Quaternion free = drag(7, 0, 0, 0, 1).rotation;
    const Platform::Quaternion freeExpected =
        turned * Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, -0.01f);
    EXPECT_NEAR(free.y, freeExpected.y, 1e-6f);
    // An axis that names none turns nothing.
    Objects().m_nAxis = 0;
    // The drag is far longer than those that turned the entry before, so only the missing axis can
    // keep it still.
    EXPECT_EQ(drag(7, 0, 0, 50, 50).rotation, free);

    // Show and hide: objects answer false, effects true.
    ToolObjectCommand command;
    command.m_nOperation = 8;
    command.m_bVisible = false;
    // This runs the container directly, because the answer checked here is its own. The effect
    // container is empty, so the last command posted still belongs to the object.
    EXPECT_FALSE(Objects().FindContainer(3)->Execute(command));
    EXPECT_TRUE(Objects().FindContainer(1)->Execute(command));
    const auto commands = kernel.PostedOf<CDollCommandMsg>();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back()->GetDollId(), doll);
    // Hiding is sent to the doll as a stop of its animation, and the menu entry for showing starts
    // it again.
    EXPECT_EQ(commands.back()->GetCommands()[0]->GetType(), TDoll::kStopAnimation);
    Menu(33);
    EXPECT_EQ(kernel.PostedOf<CDollCommandMsg>().back()->GetCommands()[0]->GetType(), TDoll::kAnimation);
}

TEST_F(ToolObjectTest, ObjectAndEffectFilesRoundTripByteForByte)
{
    // With no hook set, message boxes reach the test backend, which records them for the checks
    // below.
    Platform::SetMessageBoxHook(nullptr);
    Data::MapObject objects;
    objects.AddRecord(ObjectRecord(1.5f, 2.5f, 0.75f, 1.5f, "Tree\\oak.sobj"));
    objects.AddRecord(ObjectRecord(3.0f, 4.0f, -1.0f, 0.5f, "Rock\\big.sobj"));
    // This object lies beyond the 16 by 16 map. It is loaded and saved like the others, so
    // positions are not limited to the terrain.
    objects.AddRecord(ObjectRecord(40.0f, 2.0f, 0.0f, 1.0f, "Rock\\far.sobj"));
    WriteSide("MapObject/in.mol", objects);
    Data::MapEffect effects;
    effects.AddRecord(EffectRecord(1.0f, 1.0f, 5));
    effects.AddRecord(EffectRecord(2.0f, 3.0f, 6));
    WriteSide("Keepout/in.mel", effects);

    CPDLoadObjectMsg loadObjects("in.mol");
    EXPECT_TRUE(Offer(loadObjects));
    ASSERT_EQ(Entries(3).size(), 3u);
    EXPECT_EQ(Entries(3)[0].position.y, 0.75f);
    EXPECT_EQ(Entries(3)[0].scale, 1.5f);
    // The loaded resource is dropped from the repository after its records are copied into the
    // entries. If it stayed registered, a second load could return the old content after the file
    // had changed.
    EXPECT_FALSE(Exists("in.mol", Framework::ResManager::ResourceType::MapObject)) << "the next load reads the file";
    CPDLoadEffectMsg loadEffects("in.mel");
    EXPECT_TRUE(Offer(loadEffects));
    ASSERT_EQ(Entries(1).size(), 2u);
    // The four values come first and the three last values after them. The 0.5 stays a bit pattern
    // inside an integer, and 0xFFFFFFFF reads as -1.
    EXPECT_EQ(Entries(1)[1].parameters, (std::array<std::int32_t, 7>{6, 2, 3, 4, std::bit_cast<std::int32_t>(0.5f), 6, -1}));

    CPDSaveObjectMsg saveObjects("out.mol");
    EXPECT_TRUE(Offer(saveObjects));
    EXPECT_EQ(ReadFile("MapObject/out.mol"), ReadFile("MapObject/in.mol"));
    EXPECT_TRUE(backend->MessageBoxes().empty()) << "objects save without a box";
    CPDSaveEffectMsg saveEffects("out.mel");
    EXPECT_TRUE(Offer(saveEffects));
    EXPECT_EQ(ReadFile("Keepout/out.mel"), ReadFile("Keepout/in.mel"));
    // Four leading bytes and two records of 60: 8 for the position, 16 for the orientation, 8 for
    // the two single values, 16 for the four values and 12 for the last three. The size also rules
    // out that two empty reads compared equal.
    EXPECT_EQ(ReadFile("Keepout/out.mel").size(), 4u + 2u * 60u);
    // Both saves have run by now, so the one box belongs to the effects.
    ASSERT_EQ(backend->MessageBoxes().size(), 1u);
    EXPECT_EQ(backend->MessageBoxes()[0].text, "out.mel File Save Success.");
    // Saving registers a resource under a temporary name. It has to be gone afterwards, or the
    // next save would meet it.
    EXPECT_FALSE(Exists("___mapobjectres___", Framework::ResManager::ResourceType::MapObject));
    EXPECT_FALSE(Exists("___mapeffectres___", Framework::ResManager::ResourceType::MapEffect));

    // Save-all writes both under their current names again.
    data->Write("MapObject/out.mol", "");
    Menu(5);
    EXPECT_EQ(ReadFile("MapObject/out.mol"), ReadFile("MapObject/in.mol"));

    // A load that fails leaves the entries; a nameless record is skipped with a console line.
    CPDLoadObjectMsg missing("missing.mol");
    Offer(missing);
    EXPECT_EQ(Entries(3).size(), 3u);
    Data::MapObject nameless;
    nameless.AddRecord(ObjectRecord(1.0f, 1.0f, 0.0f, 1.0f, ""));
    nameless.AddRecord(ObjectRecord(2.0f, 1.0f, 0.0f, 1.0f, "Tree\\oak.sobj"));
    WriteSide("MapObject/nameless.mol", nameless);
    CPDLoadObjectMsg loadNameless("nameless.mol");
    Offer(loadNameless);
    // The three earlier entries are gone, so a load that succeeds replaces the list. One bad
    // record does not stop the load, and the record after it is still placed.
    ASSERT_EQ(Entries(3).size(), 1u);
    EXPECT_EQ(Entries(3)[0].position.x, 2.0f);
    EXPECT_NE(std::find(kernel.printed.begin(), kernel.printed.end(), "        [MapObject Loading] empty filename"),
              kernel.printed.end());
}

TEST_F(ToolObjectTest, SavingWithoutANameFailsWithoutABox)
{
    Platform::SetMessageBoxHook(nullptr);
    // The file name is left empty, which is the case both containers must refuse.
    ToolObjectCommand command;
    command.m_nOperation = 17;
    for (const std::int32_t kind : {3, 1}) {
        command.m_nKind = kind;
        EXPECT_FALSE(Objects().FindContainer(kind)->Execute(command)) << kind;
    }
    // The kind is still 1 from the last turn of the loop. A name that leads out of the folder is
    // refused just as quietly.
    command.m_strFileName = "../up.mel";
    EXPECT_FALSE(Objects().FindContainer(1)->Execute(command));
    EXPECT_TRUE(backend->MessageBoxes().empty());
}

TEST_F(ToolObjectTest, ImportsPlaceTheWindowsRecordsAndReverseHeightFollowsTheSlope)
{
    Data::MapObject objects;
    objects.AddRecord(ObjectRecord(1.0f, 1.0f, 0.0f, 1.0f, "Tree\\a.sobj"));
    objects.AddRecord(ObjectRecord(5.0f, 5.0f, 0.0f, 1.0f, "Tree\\b.sobj"));
    // The nameless record is skipped on import, so three records give two entries.
    objects.AddRecord(ObjectRecord(2.0f, 9.0f, 0.0f, 1.0f, ""));
    WriteSide("MapObject/src.mol", objects);
    // importmap: every object moved by (x, y).
    EXPECT_TRUE(Console("importmap", {"3", "4", "src.mol"}));
    ASSERT_EQ(Entries(3).size(), 2u);
    // The record at (1, 1) moves by (3, 4) and lands at (4, 5).
    EXPECT_EQ(Entries(3)[0].position.x, 4.0f);
    EXPECT_EQ(Entries(3)[0].position.z, 5.0f);
    // importmapex: the closed window (0, 0)-(2, 2) with its corner at (10, 10).
    EXPECT_TRUE(Console("importmapex", {"10", "10", "src.mol", "0", "0", "2", "2"}));
    // The import adds to the two entries already there. Only the record at (1, 1) is inside the
    // window, and it lands at 10 + 1 - 0 = 11.
    ASSERT_EQ(Entries(3).size(), 3u);
    EXPECT_EQ(Entries(3)[2].position.x, 11.0f);
    EXPECT_EQ(Entries(3)[2].name, "Tree\\a.sobj");
    // Effects: importmap does nothing, importmapex takes the window.
    Data::MapEffect effects;
    effects.AddRecord(EffectRecord(1.0f, 1.0f, 5));
    WriteSide("Keepout/src.mel", effects);
    // The command still answers true for an effect file, so the empty list is what shows that
    // nothing was placed.
    EXPECT_TRUE(Console("importmap", {"3", "4", "src.mel"}));
    EXPECT_TRUE(Entries(1).empty());
    // The window starts at (1, 1), the effect's own position, and still includes it. The target is
    // then 0 + 1 - 1 = 0.
    EXPECT_TRUE(Console("importmapex", {"0", "0", "src.mel", "1", "1", "0", "0"}));
    ASSERT_EQ(Entries(1).size(), 1u);
    EXPECT_EQ(Entries(1)[0].position.x, 0.0f);

    // reverseheight: flat terrain changes nothing.
    Objects().Execute(9);
    Pick("Object", "Tree", "oak.sobj");
    Menu(23);
    // The point lies on neither diagonal of its cell, so once one corner is raised the two ways of
    // splitting the cell give different heights there.
    Place(4.25f, 4.5f);
    // The number of create messages serves as a mark: an entry that changes is shown again through
    // a new one.
    const std::size_t shown = Created<CCreateEditorDollMsg>().size();
    // False means that no entry was changed.
    EXPECT_FALSE(Console("reverseheight", {}));
    EXPECT_EQ(Created<CCreateEditorDollMsg>().size(), shown);
    EXPECT_EQ(Entries(3)[0].position.y, 0.0f);
    // On a slope the entry is lifted by the other split's height minus the drawn one's.
    SetHeight(5, 5, 4.0f);
    const auto* map = maptool->GetResMessenger().GetMap();
    const float a = map->GetHeight(4.25f, 4.5f);
    const float b = map->GetHeightAlt(4.25f, 4.5f);
    // Without this difference the expected lift would be zero, and the check below would pass even
    // if nothing happened.
    ASSERT_GE(std::fabs(a - b), 0.000001f) << "the two splits differ inside the cell";
    Console("reverseheight", {});
    // The entry stood at height 0, so its new height is the lift itself.
    EXPECT_FLOAT_EQ(Entries(3)[0].position.y, b - a);
    EXPECT_EQ(Created<CCreateEditorDollMsg>().size(), shown + 1);
}

} // namespace
