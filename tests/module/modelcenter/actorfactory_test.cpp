// The actor factory and the information of player characters, monsters and servants, seen through
// what reaches the kernel (dolls, doll commands, labels, sent packets), the recording effect events
// and the pools the logic objects go back to.

#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actor_doubles.h"
#include "effect_recorders.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/party.h"
#include "module/gamehandler/servant.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/factory/actorfactory.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/model2/actor/info/pcinfo.h"
#include "module/modelcenter/model2/actor/networkdecorator.h"
#include "module/modelcenter/model2/actor/pc/pc.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/event/eventhandler/enterqueue.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/remotedoll/remotebody/remotebody.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/support/sector/provider.h"
#include "module/resmanager/resource/boneid.h"
#include "module/resmanager/resource/units/property.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/creature/iitem.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/imoney.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/target/factory.h"

namespace ActorFactoryTests {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Actor = Framework::ModelCenter::Model2::Actor;
namespace Info = Framework::ModelCenter::Model2::Actor::Info;
namespace Chat = Framework::GameHandler::Message::Chat;
using ActorDoubles::FakeMiniPC;
using ActorDoubles::FakeMonster;
using ActorDoubles::FakeServant;
using ActorDoubles::HandingPool;
using ActorDoubles::MakeRecord;
using ActorDoubles::ScriptedAction;
using Framework::ResManager::IResource;
using Framework::ResManager::ResourceKey;
using Packet::ActionRecord;
using Packet::ActionType;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kNow = 500000;
// SetUp gives this id to the connection's character. That is how the factory tells the local
// player from others: an actor made under this id gets the decorator and a doll that is not
// picked.
constexpr std::uint32_t kLocalId = 0x999;
constexpr std::uint32_t kOtherId = 0x123;
// The key that joins two parts of a test: PropertyShelf files the text under this name, and a
// monster or servant row refers to it through szText22.
constexpr const char* kDescription = "Monster\\wolf.txt";

// The connection model as the factory and the information ask it.
class FakeConnect final : public Model::IConnect {
public:
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    const ServerSelection& GetServerSelection() const override { return m_Selection; }
    std::uint32_t GetSerialKey() const override { return 0; }
    std::uint16_t GetMapId() const override { return 7; }
    Framework::Creature::IPC* GetCharacter() const override { return character; }
    std::uint8_t GetLoginFlag() const override { return loginFlag; }
    bool IsGameMaster() const override { return false; }
    std::uint32_t GetPrivilege() const override { return privilege; }

    // SetUp points this at the fixture's local character. The fake does not own it.
    Framework::Creature::IPC* character = nullptr;
    std::uint8_t loginFlag = 1;
    // Ordinary by default. A test that wants developer words has to raise it before the factory
    // makes the player's actor, as the test of "sync" does.
    std::uint32_t privilege = kOrdinary;

private:
    ServerSelection m_Selection;
};

// A resource repository that holds property texts by name and counts what is given back.
class PropertyShelf final : public IResource::IRepository {
public:
    // Registering makes this the repository that the code under test finds, for as long as the
    // object lives. The fixture holds one, so descriptions can be put in at any point before the
    // actor that reads them is made.
    PropertyShelf() { Register(this); }
    ~PropertyShelf() override { Unregister(); }

    void Put(const std::string& name, const std::vector<std::string>& lines)
    {
        // The lines go through the real Property unit, so the tests cover its parsing as well.
        // Putting a text under a name already in use destroys the earlier unit, which is why the
        // earlier one has to be given back by then.
        auto text = std::make_unique<Framework::DriverKernel::Data::Text2>();
        for (const std::string& line : lines)
            text->AddLine(line);
        std::unique_ptr<Framework::DriverKernel::IData> data = std::move(text);
        auto unit = std::make_unique<Framework::ResManager::Resource::Units::Property>(name);
        EXPECT_TRUE(unit->Load(data));
        m_Units[name] = std::move(unit);
    }

    bool Exists(const ResourceKey& key) override { return m_Units.count(key.name) != 0; }
    IResource* Load(const ResourceKey& key) override
    {
        auto found = m_Units.find(key.name);
        // An unknown name gives null and is not counted, so a caller that gets nothing owes no
        // Release. Otherwise held would stay above zero in tests without a description.
        if (found == m_Units.end())
            return nullptr;
        ++held;
        return found->second.get();
    }
    IResource* Request(const ResourceKey& key) override { return Load(key); }
    // The count falls for a real unit only; giving back null returns -1 and leaves it alone. A
    // held of 0 after a test therefore means that loads and releases were paired.
    int Release(IResource* unit) override { return unit != nullptr ? --held : -1; }
    int Release(const ResourceKey&) override { return --held; }
    void Purge(std::uint32_t) override {}
    void RemoveByName(const std::string&) override {}
    void Remove(const ResourceKey&) override {}
    void Remove(IResource*) override {}
    void Detach(IResource*) override {}
    void CreateAction(const std::string&, const std::string&) override {}
    void CreateMap(const std::string&, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void CreateMapEffect(const std::string&) override {}
    void CreateMapObject(const std::string&) override {}
    void CreateMapKeepout(const std::string&, std::uint32_t, std::uint32_t) override {}

    // Units loaded and not given back.
    int held = 0;

private:
    std::map<std::string, std::unique_ptr<IResource>> m_Units;
};

class GroundMoney final : public Framework::Creature::IMoney {
public:
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    // The comma stores the amount first and then returns true, so opening succeeds and the test
    // can read back what the factory passed in.
    bool Open(std::uint16_t, const std::uint32_t& opened) override { return amount = opened, true; }
    std::uint32_t GetAmount() const override { return amount; }
    std::uint32_t amount = 0;
};

class GroundItem final : public Framework::Creature::IItem {
public:
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    // Copies the record in, then reports success. The test's own record may change or go away
    // afterwards without affecting what the item holds.
    bool Open(std::uint16_t, const Framework::Article::ItemRecord& opened) override { return record = opened, true; }
    const Framework::Article::ItemRecord* GetRecord() const override { return &record; }
    Framework::Article::ItemRecord record;
};

class ActorFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        clock.SetServer(kNow);
        selector.InstallSender();
        // The id has to be set before an actor is made, because the factory compares the requested
        // id with that of the connection's character.
        local.SetObjectId(kLocalId);
        connect.character = &local;
        kernel.itemShapes = &shapes;
    }

    // Files an item row.
    void AddItem(std::uint16_t index, std::uint32_t type, std::uint32_t sound = 0, std::uint8_t upgrade = 0,
                 std::uint32_t stoneEffect = 0)
    {
        Framework::Article::Item::Stock row;
        row.wIndex = index;
        row.stStock.dwType = type;
        row.stStock.dwSound = sound;
        row.stStock.dwStoneEffect = stoneEffect;
        row.stStock.stWear.byUpgrade = upgrade;
        items.Insert(row);
    }

    // The commands of every doll-command batch posted so far, in order.
    template <typename Command>
    std::vector<const Command*> Commands() const
    {
        // The pointers belong to the batches that the kernel recorded, so a test reads them before
        // it clears kernel.posted. A command's kType is compared before the cast, which is what
        // makes the static_cast valid.
        std::vector<const Command*> found;
        for (const CDollCommandMsg* batch : kernel.PostedOf<CDollCommandMsg>())
            for (const auto& command : batch->GetCommands())
                if (command->GetType() == Command::kType)
                    found.push_back(static_cast<const Command*>(command.get()));
        return found;
    }

    // The linked bodies posted so far as "body@bone" for a body hung under the main body at a
    // bone the bone registry knows; anything else as "body under parent at id".
    std::vector<std::string> LinkedBodies() const
    {
        std::vector<std::string> bodies;
        for (const TDoll::CCreateLinkedBodyCmd* link : Commands<TDoll::CCreateLinkedBodyCmd>()) {
            // The lookup is by find, so an unexpected bone or parent does not stop the test. It
            // yields a different text, and the failed comparison then shows the parent and the
            // number that were really sent.
            const auto named = boneNames.find(link->boneIndex);
            if (link->bone == Model2::RemoteDoll::CRemoteBodyMgr::kMainBody && named != boneNames.end())
                bodies.push_back(link->body + "@" + named->second);
            else
                bodies.push_back(link->body + " under " + link->bone + " at " + std::to_string(link->boneIndex));
        }
        return bodies;
    }

    std::vector<EffectCall> Events() const { return events.calls; }

    // The packets sent so far.
    std::vector<const Network::PacketBuffer*> Sent() const
    {
        std::vector<const Network::PacketBuffer*> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>())
            sent.push_back(message->m_pPacket);
        return sent;
    }

    // Members are destroyed in reverse order, so the order here matters: the pool comes first and
    // outlives the kernel with its recorded messages, and the factory, declared last, goes before
    // the services it uses.
    Framework::System::Message::Allocator pool;
    // The bone ids of the weapon bones, by id.
    Framework::ResManager::Resource::BoneID boneIds;
    // Turns the registry round, from id to name, so that the tests can name bones instead of
    // numbers. It is filled while the fixture is constructed and reads boneIds, which therefore
    // has to be declared above it.
    const std::map<std::int32_t, std::string> boneNames = [this] {
        std::map<std::int32_t, std::string> names;
        for (const char* bone : {"weaponR", "weaponR01", "weaponL", "weaponB1", "weaponB2", "weaponS1", "weaponS2"})
            names[boneIds.GetId(bone)] = bone;
        return names;
    }();
    RecordingKernel kernel;
    SetClock clock;
    CSenderSelector selector;
    FakeConnect connect;
    RecordingEventEffect events;
    RecordingEffectReference references;
    ItemShapeTable::CItemShapeTable shapes;
    Framework::Article::Item::Flyweight::Container items;
    Framework::Article::Item::Factory itemInstances;
    Framework::Creature::PC::Provider local;
    Actor::Repository::Provider actors;
    PropertyShelf descriptions;
    Model2::ActorFactory::CActorFactory factory;
};

// The create message of the doll of the id.
const CCreateHumanDollMsg* CreatedDoll(const RecordingKernel& kernel, std::uint32_t id)
{
    // Returns the first match. A test that makes a doll under the same id again has to clear
    // kernel.posted in between, or it would look at the old message.
    for (const CCreateHumanDollMsg* created : kernel.PostedOf<CCreateHumanDollMsg>())
        if (created->GetDollId() == id)
            return created;
    return nullptr;
}

TEST_F(ActorFactoryTest, OnlyTheLocalPlayersOwnDollIsNeverPicked)
{
    for (const auto& [id, pick] : {std::pair{kLocalId, 0}, std::pair{kOtherId, 1}}) {
        // The actor's information works on this object without owning it, since a fake has no pool
        // to go back to. The actor is therefore reset before the fake is deleted at the end of the
        // round.
        auto* pc = new FakeMiniPC();
        pc->record.stLook.byClass = 2;
        // The factory places the actor from its action record and not from an argument: the (100,
        // 200) given here is the position the actor reports below.
        pc->Action().record = MakeRecord(ActionType::STAND, kNow, 100.0f, 200.0f);
        std::unique_ptr<Model2::IActor> actor(factory.CreatePC(id, pc));
        ASSERT_NE(actor, nullptr);
        const CCreateHumanDollMsg* created = CreatedDoll(kernel, id);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->m_byIntersectable, pick);
        EXPECT_EQ(actor->GetRemoteDoll()->GetCategory(), (DollCategory{DollCategory::PC, 2}));
        EXPECT_EQ(actor->GetPosition().x, 100.0f);
        EXPECT_EQ(actor->GetPosition().y, 200.0f);
        EXPECT_EQ(actor->GetKind(), Model2::AT_PC);
        actor.reset();
        delete pc; // the fake is not pooled
    }
}

TEST_F(ActorFactoryTest, AMonstersAppearanceEffectComesFromItsModelDescription)
{
    Framework::Creature::Monster::Stock row;
    row.wIndex = 31;
    row.szName = "Wolf";
    row.szText22 = kDescription;
    row.byValue20 = 3; // blood kind
    row.byValue21 = 1; // display byte
    row.fLast = 2.5f;  // table value
    HandingPool<Framework::Creature::IMonster> monsters;

    // An effect is fired when the description has an effect line with a number: 17 becomes the
    // fourth value of the event. Without such a line, or with the bare word "effect", nothing is
    // fired. The third case also has no body line, so its mesh name is empty.
    const std::pair<std::vector<std::string>, std::vector<EffectCall>> cases[] = {
        {{"body wolf.msh wolf.tpack", "effect 17"}, {{"FireEvent", {25, 1, 1, 17, 0x700}}}},
        {{"body wolf.msh wolf.tpack"}, {}},
        {{"effect"}, {}},
    };
    for (const auto& [lines, fired] : cases) {
        descriptions.Put(kDescription, lines);
        events.calls.clear();
        FakeMonster monster(&row);
        monster.Action().record = MakeRecord(ActionType::STAND, kNow);
        std::unique_ptr<Model2::IActor> actor(factory.CreateMonster(0x700, &monster));
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(Events(), fired);
        // The description was loaded to read the body and the effect, and it has been given back
        // by the time the actor exists.
        EXPECT_EQ(descriptions.held, 0);
        const CCreateHumanDollMsg* created = CreatedDoll(kernel, 0x700);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->m_dwClassWord, 1u);
        // The two display bytes come from different fields of the row: A is byValue21, which is 1,
        // and B is the blood kind in byValue20, which is 3. Their distinct values would show a
        // swap.
        EXPECT_EQ(created->m_byDisplayA, 1);
        EXPECT_EQ(created->m_byDisplayB, 3);
        EXPECT_EQ(actor->GetState()->GetTableValue(), 2.5f);
        EXPECT_EQ(actor->GetInfo()->GetBloodKind(), 3);
        const auto meshes = Commands<TDoll::CMeshCommand>();
        ASSERT_EQ(meshes.size(), 1u);
        ASSERT_EQ(meshes[0]->parts.size(), 1u);
        EXPECT_EQ(meshes[0]->parts[0].mesh, lines[0].starts_with("body") ? "wolf.msh" : "");
        // Destroying the actor hands the monster to the pool, which notes it as returned. The
        // monster lives on the stack of this round, so the actor has to go first.
        actor.reset();
        EXPECT_EQ(monsters.returned.back(), &monster);
        kernel.posted.clear();
    }
}

TEST_F(ActorFactoryTest, AMonsterOrServantWithoutRowOrWithATakenIdIsNotMadeAndGoesBackToItsPool)
{
    HandingPool<Framework::Creature::IMonster> monsters;
    HandingPool<Framework::Creature::IServant> servants;
    FakeMonster rowless(nullptr);
    // The caller gives the creature away even when the factory returns null. Both rowless
    // creatures turn up in their pools, so the caller must not release them again.
    EXPECT_EQ(factory.CreateMonster(0x701, &rowless), nullptr);
    FakeServant rowlessServant(nullptr);
    EXPECT_EQ(factory.CreateServant(0x702, 0x999, &rowlessServant), nullptr);
    EXPECT_THAT(monsters.returned, ElementsAre(&rowless));
    EXPECT_THAT(servants.returned, ElementsAre(&rowlessServant));

    Framework::Creature::Monster::Stock row;
    row.wIndex = 31;
    FakeMonster first(&row);
    // The first monster has to be in the repository, because that is where the factory finds the
    // id taken. Making it without adding it would not block the second one.
    ASSERT_TRUE(actors.Add(0x703, factory.CreateMonster(0x703, &first)));
    kernel.posted.clear();
    FakeMonster second(&row);
    EXPECT_EQ(factory.CreateMonster(0x703, &second), nullptr);
    EXPECT_EQ(monsters.returned.back(), &second);
    // The id is checked before anything is shown: no doll and no name label is posted for the
    // refused monster, so there is nothing to take back.
    EXPECT_THAT(kernel.PostedOf<CCreateHumanDollMsg>(), IsEmpty());
    EXPECT_THAT(kernel.PostedOf<Chat::CreateBubble>(), IsEmpty());
    // The actor refers to the monster on this function's stack and returns it to the local pool.
    // Both are gone before the fixture's repository is destroyed, so the actor has to be removed
    // here.
    actors.Remove(0x703);
}

TEST_F(ActorFactoryTest, MoneyAndItemsPlayTheirDropSoundOnceWhenTheyLand)
{
    HandingPool<Framework::Creature::IMoney> moneyPool;
    GroundMoney money;
    // The factory asks the pool for the money object itself, unlike a monster, which is passed in.
    // Setting next decides which object it gets, so the test can look at the amount afterwards.
    moneyPool.next = &money;
    std::unique_ptr<Model2::IActor> coins(factory.CreateMoney(0x801, 0, {10.0f, 20.0f}, {0.0f, 1.0f}, 1234567));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(money.amount, 1234567u);
    EXPECT_THAT(Events(), ElementsAre(EffectCall{"FireEvent", {9, 44, 0, 0, 0x801}}));
    EXPECT_EQ(coins->GetPosition().x, 10.0f);

    AddItem(55, Framework::Article::Item::STOCK::E_CODE::SWORD, 21);
    HandingPool<Framework::Creature::IItem> itemPool;
    // Item 55 has a row with sound 21, and that number is the second value of the event. Item 56
    // has no row: it is still made and still gets its record, but it lands in silence.
    for (const auto& [index, fired] : {std::pair<std::uint16_t, bool>{55, true}, {56, false}}) {
        events.calls.clear();
        GroundItem item;
        itemPool.next = &item;
        Framework::Article::ItemRecord record;
        record.wIndex = index;
        std::unique_ptr<Model2::IActor> dropped(factory.CreateItem(0x802, {1.0f, 2.0f}, {0.0f, 1.0f}, record));
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(item.record.wIndex, index);
        if (fired)
            EXPECT_THAT(Events(), ElementsAre(EffectCall{"FireEvent", {9, 21, 0, 0, 0x802}}));
        else
            EXPECT_THAT(Events(), IsEmpty());
    }
}

// Player characters' dressing: a character with a twin sword class and coat, seen on its doll.
class PCDressTest : public ActorFactoryTest {
protected:
    static constexpr std::uint16_t kTwinSword = 100;
    static constexpr std::uint16_t kSword = 101;
    static constexpr std::uint16_t kCoat = 200;

    void SetUp() override
    {
        // The base has to run first, since it sets the clock and connects the kernel's shape
        // table. The upgrades given below decide the grades seen later: 5 for the sword, 2 for the
        // coat.
        ActorFactoryTest::SetUp();
        AddItem(kTwinSword, Framework::Article::Item::STOCK::E_CODE::TWIN_SWORD);
        AddItem(kSword, Framework::Article::Item::STOCK::E_CODE::SWORD, 0, 5);
        AddItem(kCoat, Framework::Article::Item::STOCK::E_CODE::COAT, 0, 2);
    }

    // Sets the item of the equipment place in the look.
    void Wear(std::size_t place, std::uint16_t item)
    {
        // An item number takes two bytes of the look, the low byte first, at twice the place. Item
        // 101 at place 1 sets byte 2 to 101 and byte 3 to 0.
        pc.record.stLook.byShape[place * 2] = static_cast<std::uint8_t>(item);
        pc.record.stLook.byShape[place * 2 + 1] = static_cast<std::uint8_t>(item >> 8);
    }

    // The information on a doll created for it; the kernel's record starts empty.
    Info::CPCInfo& Dress(std::uint8_t classByte, std::uint8_t style)
    {
        pc.record.stLook.byClass = classByte;
        pc.Action().record = MakeRecord(ActionType::STAND, kNow, 0.0f, 0.0f, 0, style);
        // The new information is constructed before the old one is destroyed. Tests that dress
        // twice reset info first, so that the old one's parting messages and the new one's cannot
        // mix.
        info = std::make_unique<Info::CPCInfo>(kOtherId, &pc);
        doll.CreateHuman(kOtherId, {}, {0.0f, 1.0f}, 0.0f, 1.0f, {DollCategory::PC, classByte}, 0, true, 1, 1);
        // Creating the information and the doll posts messages of its own. They are cleared here,
        // so what a test finds afterwards comes from RefreshDoll alone.
        kernel.posted.clear();
        info->RefreshDoll(&doll);
        return *info;
    }

    FakeMiniPC pc;
    Model2::RemoteDoll::CRemoteDoll doll;
    std::unique_ptr<Info::CPCInfo> info;
};

TEST_F(PCDressTest, ATwinSwordWithAnEmptyLeftHandShowsInBothHands)
{
    // One item at place 1 gives two bodies. The second is made up from the same twin sword,
    // because no item occupies the left hand.
    Wear(1, kTwinSword);
    Dress(2, 1);
    EXPECT_THAT(LinkedBodies(), ElementsAre("RWeapon@weaponR", "LWeapon@weaponL"));
}

TEST_F(PCDressTest, AClassThreeSwordHangsAtItsOwnBoneDrawnAndOnTheBackCarried)
{
    Wear(1, kSword);
    // The last argument is the weapon style: 1 holds the weapon in the hand, 0 carries it. Class 3
    // uses weaponR01 where class 2 uses weaponR for the same sword, and on the back it hangs at
    // weaponB2.
    Dress(3, 1);
    EXPECT_THAT(LinkedBodies(), ElementsAre("RWeapon@weaponR01"));
    info.reset();
    Dress(3, 0);
    EXPECT_THAT(LinkedBodies(), ElementsAre("RWeapon@weaponB2"));
}

TEST_F(PCDressTest, TheGradeEffectPlaysOnceAndAStyleChangeRedressesOnlyTheWeapons)
{
    Wear(1, kSword);
    Wear(3, kCoat);
    Dress(2, 0);
    const auto effects = Commands<TDoll::CEffectCmd>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->a, 0x7000Au);
    EXPECT_EQ(effects[0]->b, 1u);
    EXPECT_EQ(effects[0]->c, 3000u);
    const auto meshes = Commands<TDoll::CMeshCommand>();
    // The order matters to the indexes below: the armour comes as one command with five parts, the
    // sword as a second one.
    ASSERT_EQ(meshes.size(), 2u); // the armour, then the sword
    EXPECT_EQ(meshes[0]->parts.size(), 5u);
    EXPECT_EQ(meshes[0]->parts[1].part, 1); // coat upgrade 2: grade 1
    EXPECT_EQ(meshes[1]->parts[0].part, 12); // sword upgrade 5: grade 2, weapon

    // Only the weapon style changes: the weapons come again, the armour and the effect do not.
    kernel.posted.clear();
    references.calls.clear();
    // The weapon style is read from the argument of the action record, so changing it there is
    // enough. RefreshDoll compares the new state with what it dressed last and sends the part that
    // differs.
    pc.Action().record.SetArgument(1);
    info->RefreshDoll(&doll);
    EXPECT_THAT(LinkedBodies(), ElementsAre("RWeapon@weaponR"));
    EXPECT_EQ(Commands<TDoll::CMeshCommand>().size(), 1u);
    EXPECT_THAT(Commands<TDoll::CEffectCmd>(), IsEmpty());
    // Changing the weapons also clears the weapon trace and removes the effect lines of this
    // actor, once each. They belong to the weapon bodies that were just replaced.
    EXPECT_EQ(kernel.PostedOf<CClearTraceMsg>().size(), 1u);
    EXPECT_THAT(references.calls, ElementsAre(EffectCall{"RemoveLines", {kOtherId}}));

    // Nothing changes: nothing is dressed again.
    kernel.posted.clear();
    info->RefreshDoll(&doll);
    EXPECT_THAT(Commands<TDoll::CMeshCommand>(), IsEmpty());
    EXPECT_THAT(LinkedBodies(), IsEmpty());
}

TEST_F(PCDressTest, TheLabelShowsTheEscapedNameAndAShapeChangeRedressesTheDoll)
{
    // std::string::copy writes no terminating zero, so this relies on the name buffer being zero
    // behind the text. The length limits the copy and does not pad it.
    std::string("a\\b<c>").copy(pc.record.szName, 24);
    Dress(2, 0);
    kernel.posted.clear();
    // The label is posted by the constructor, so the test needs a new information object and not
    // another RefreshDoll. The messages were cleared just before, which leaves one bubble to find.
    info = std::make_unique<Info::CPCInfo>(kOtherId, &pc);
    const auto bubbles = kernel.PostedOf<Chat::CreateBubble>();
    ASSERT_EQ(bubbles.size(), 1u);
    // The three characters are replaced by marks: the backslash becomes [:BS:], < becomes [:GT:]
    // and > becomes [:LT:]. Letters stay as they are.
    EXPECT_EQ(bubbles[0]->m_strText, "a[:BS:]b[:GT:]c[:LT:]");
    EXPECT_EQ(bubbles[0]->m_dwColour, 0xFFFFFFu);

    // The message carries the id of the actor it is for. For another id the information returns
    // false and changes nothing; for its own it returns true, which tells the caller that the
    // message was taken.
    Model::Message::Actor::ChangeShape other(kLocalId);
    EXPECT_FALSE(info->OnMessage(&other, {nullptr, info.get(), &doll}));
    Model::Message::Actor::ChangeShape shape(kOtherId);
    // Byte 2 is the low byte of place 1, the right hand. The sword's number 101 fits into one
    // byte, so the high byte can stay 0.
    shape.m_byAppearance[2] = static_cast<std::uint8_t>(kSword);
    shape.m_byClass = 3;
    std::string("Renamed").copy(shape.m_szName, 31);
    kernel.posted.clear();
    EXPECT_TRUE(info->OnMessage(&shape, {nullptr, info.get(), &doll}));
    EXPECT_EQ(pc.record.stLook.byClass, 3);
    EXPECT_STREQ(pc.record.szName, "Renamed");
    // The weapon is dressed again within the message, already by the new class: the style is still
    // 0, and a class 3 sword carried hangs at weaponB2.
    EXPECT_THAT(LinkedBodies(), ElementsAre("RWeapon@weaponB2"));
}

TEST_F(PCDressTest, SocketStonesOfOneKindMakeTheWeaponGlowWithThatKind)
{
    constexpr std::uint16_t kFireStone = 300;
    constexpr std::uint16_t kIceStone = 301;
    constexpr std::uint16_t kSocketed = 102;
    AddItem(kFireStone, Framework::Article::Item::STOCK::E_CODE::SOCKET_STONE, 0, 0, 3);
    AddItem(kIceStone, Framework::Article::Item::STOCK::E_CODE::SOCKET_STONE, 0, 0, 4);
    Framework::Article::Item::Stock row;
    row.wIndex = kSocketed;
    row.stStock.dwType = Framework::Article::Item::STOCK::E_CODE::SWORD;
    row.stStock.stWear.byValue32 = 2; // two sockets
    items.Insert(row);
    Wear(1, kSocketed);
    pc.record.stLook.byShape[15] = 2; // the right hand's socket count
    const auto setStones = [this](std::uint16_t first, std::uint16_t second) {
        // The two stones lie in bytes 24 to 27 of the look, low byte first. Both bytes are needed
        // here: 300 is 0x012C, so byte 24 gets 0x2C and byte 25 gets 0x01.
        pc.record.stLook.byShape[24] = static_cast<std::uint8_t>(first);
        pc.record.stLook.byShape[25] = static_cast<std::uint8_t>(first >> 8);
        pc.record.stLook.byShape[26] = static_cast<std::uint8_t>(second);
        pc.record.stLook.byShape[27] = static_cast<std::uint8_t>(second >> 8);
    };

    const std::tuple<std::uint16_t, std::uint16_t, std::uint32_t> cases[] = {
        {kFireStone, kFireStone, 3}, {kFireStone, kIceStone, 6}};
    // Two fire stones, both with effect 3, give glow 3. A fire and an ice stone, effects 3 and 4,
    // give 6, which is neither stone's own number. The glow hangs on the linked body "RWeapon".
    for (const auto& [first, second, level] : cases) {
        setStones(first, second);
        info.reset();
        Dress(2, 1);
        const auto glows = Commands<TDoll::CCreateLinkedEffectCmd>();
        ASSERT_EQ(glows.size(), 1u);
        EXPECT_EQ(glows[0]->name, "RWeapon");
        EXPECT_EQ(glows[0]->c, level);
    }
    // The sockets are still there but empty. The glow depends on the stones and not on the socket
    // count, so no linked effect is created.
    setStones(0, 0);
    info.reset();
    Dress(2, 1);
    EXPECT_THAT(Commands<TDoll::CCreateLinkedEffectCmd>(), IsEmpty());
}

TEST_F(ActorFactoryTest, AnEnteredCharacterOpensWithItsLookNameAndId)
{
    Framework::Article::Factory::Provider articles;  // the character's articles, its action among them
    Framework::Creature::MiniPC::Factory characters;
    Model2::Event::EventHandler::EnterRecord record;
    record.dwActorId = 0x4242;
    record.byAppearance[0] = 7;
    record.byClass = 2;
    record.byValue = 9;
    record.dwValues = {100, 50, 10};
    record.strName = "Traveller";
    record.stAction = MakeRecord(ActionType::STAND, kNow, 5.0f, 6.0f);
    // Takes a character from the pool set up above and fills it from the enter record. Both
    // factories have to exist by now, because the character gets its action from the articles.
    Framework::Creature::IMiniPC* pc = Model2::ActorFactory::OpenEnteredPC(record);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->GetObjectId(), 0x4242u);
    const Framework::Creature::IMiniPC::MiniPCRecord* opened = pc->GetRecord(kNow);
    EXPECT_STREQ(opened->szName, "Traveller");
    EXPECT_EQ(opened->stLook.byShape[0], 7);
    EXPECT_EQ(opened->stLook.byClass, 2);
    EXPECT_EQ(opened->stLook.byValue, 9);
    // The first of the record's values arrives as a float in the first point field: 100 becomes
    // 100.0.
    EXPECT_EQ(opened->fPoint[0], 100.0f);

    // This character comes from a real pool, so the test does not delete it. The actor is declared
    // after the two factories and is therefore destroyed before them, while there is still a pool
    // to return the character to.
    std::unique_ptr<Model2::IActor> actor(factory.CreatePC(0x4242, pc));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetRemoteDoll()->GetCategory(), (DollCategory{DollCategory::PC, 2}));
}

TEST_F(ActorFactoryTest, AnEnteredCharacterStartsWithoutPKValuesWhateverItsPoolObjectHeld)
{
    // The enter packets carry no PK values: a character from the pool must not keep those that
    // the player who held the object before was given.
    Framework::Article::Factory::Provider articles;
    Framework::Creature::MiniPC::Factory characters;
    Model2::Event::EventHandler::EnterRecord record;
    record.dwActorId = 0x4243;
    // The first round leaves PK values behind at its end and gives the character back. The second
    // one opens a character from the same pool and would find 40, 1 and 9 if opening did not reset
    // them.
    for (int round = 0; round < 2; ++round) {
        Framework::Creature::IMiniPC* pc = Model2::ActorFactory::OpenEnteredPC(record);
        ASSERT_NE(pc, nullptr);
        const Framework::Creature::IMiniPC::PK& pk = pc->GetRecord(kNow)->stPK;
        EXPECT_EQ(pk.nPoints, 0) << round;
        EXPECT_EQ(pk.wValue, 0) << round;
        EXPECT_EQ(pk.byFlag, 0) << round;
        EXPECT_EQ(pk.byExtra, 0) << round;
        pc->SetPK(40, 1, 9);
        characters.Release(1, pc);
    }
}

// The party window as the character labels ask it.
class FakeParty final : public Framework::GameHandler::IParty::IUIHandler {
public:
    FakeParty() { Register(this); }
    ~FakeParty() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    // Compares the plain name, without the marks that a label uses for special characters.
    bool IsPartyMember(const std::string& name) const override { return members.count(name) != 0; }

    std::set<std::string> members;
};

TEST_F(PCDressTest, ALabelTurnsGreenOnTheTickAfterItsCharacterJoinsTheParty)
{
    FakeParty party;
    std::string("Mira").copy(pc.record.szName, 24);
    Dress(2, 0);
    CTimeMsg tick(0, 0, kNow);
    // A tick returns false even when it changes the label, so that others get to see it as well.
    // Here the colour is unchanged and no update is posted.
    EXPECT_FALSE(info->OnMessage(&tick, {nullptr, info.get(), &doll}));
    EXPECT_THAT(kernel.PostedOf<Chat::UpdateBubble>(), IsEmpty());

    party.members.insert("Mira");
    EXPECT_FALSE(info->OnMessage(&tick, {nullptr, info.get(), &doll}));
    // The second tick after joining finds the label already green. One update in total shows that
    // the colour is compared with the last one and not sent again on each tick.
    EXPECT_FALSE(info->OnMessage(&tick, {nullptr, info.get(), &doll}));
    const auto updates = kernel.PostedOf<Chat::UpdateBubble>();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]->m_dwColour, 0x00FF00u);
    EXPECT_EQ(updates[0]->m_dwActorId, kOtherId);
    EXPECT_EQ(updates[0]->m_strText, "Mira");
}

TEST_F(ActorFactoryTest, AServantSplitsItsModelBodyAndPlaysTheSplitKindsSound)
{
    descriptions.Put(kDescription, {"body imp.msh imp.tpack"});
    Framework::Creature::Servant::Stock row;
    row.szText22 = kDescription;
    row.byValue12 = 6;
    HandingPool<Framework::Creature::IServant> servants;
    FakeServant servant(&row);
    Info::CServantInfo info(0x903, &servant);
    Model2::RemoteDoll::CRemoteDoll doll;
    // The doll has to exist before it can be split, and its creation posts messages that are
    // cleared before the split is watched.
    doll.CreateHuman(0x903, {}, {0.0f, 1.0f}, 0.0f, 1.0f, {DollCategory::SERVANT, 12}, 1, true, 1, 0);
    kernel.posted.clear();
    info.SplitBody({0.0f, 1.0f}, 77, 4, 5, 4, &doll);
    const auto splits = Commands<TDoll::CSplitCmd>();
    ASSERT_EQ(splits.size(), 1u);
    // The names of the mesh and the texture are not passed to SplitBody. It reads them from the
    // body line of the servant's description, which it gives back afterwards.
    EXPECT_EQ(splits[0]->name1, "imp.msh");
    EXPECT_EQ(splits[0]->name2, "imp.tpack");
    EXPECT_THAT(Events(), ElementsAre(EffectCall{"FireEvent", {7, 6, 1, 0, 0x903}}));
    EXPECT_EQ(descriptions.held, 0);
}

// Controlled monsters and servants: the pending hit goes to the server once it falls due.
class CreatureHitTest : public ActorFactoryTest {
protected:
    void Tick(Info::CCreatureInfo& info, std::uint32_t now, Actor::IActorState& state)
    {
        // The clock and the message have to agree on the time, since the code under test may ask
        // either. The tick is not consumed, whether or not a hit was sent. No doll is passed, as
        // hits do not need one.
        clock.SetServer(now);
        CTimeMsg tick(0, 0, now);
        EXPECT_FALSE(info.OnMessage(&tick, {&state, &info, nullptr}));
    }

    Framework::Support::Target::Factory targets;
    HandingPool<Framework::Creature::IMonster> monsters;
    HandingPool<Framework::Creature::IServant> servants;
};

TEST_F(CreatureHitTest, AMonsterHitGoesAHundredMillisecondsEarlyOnceAndIsDroppedOnADefeat)
{
    Framework::Creature::Monster::Stock row;
    row.stAttack[2].byValueA = 0x44;
    FakeMonster monster(&row);
    monster.Action().record = MakeRecord(ActionType::ATTACK, kNow);
    Info::CMonsterInfo info(0x900, &monster);
    Actor::State::CMonsterState state;
    state.SetControlled(1);

    auto hit = std::make_unique<Info::MonsterHit>();
    hit->target = Info::MonsterHit::kPositionTarget;
    hit->x = 64.0f;
    hit->y = 32.0f;
    hit->attack = 2;
    // Due at kNow + 150 and sent 100 ms early, so the first tick that may send it is the one at
    // kNow + 50. The tick at kNow is 150 ms ahead and sends nothing; the one at kNow + 60 finds
    // the hit already gone.
    hit->time = kNow + 150;
    info.SetHit(std::move(hit));
    Tick(info, kNow, state);
    EXPECT_THAT(Sent(), IsEmpty());
    Tick(info, kNow + 50, state);
    Tick(info, kNow + 60, state);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Network::PacketHeader::GetOpcode(*sent[0]), 0x0600000Bu);
    EXPECT_EQ(Network::PacketHeader::GetLength(*sent[0]), 36);
    EXPECT_EQ(Network::GetU32(*sent[0], 24), 0x900u);
    // Two fields come from the attack number 2: byte 32 holds the number itself, byte 31 the 0x44
    // from that entry of the row's attack table.
    EXPECT_EQ(sent[0]->bytes[31], 0x44);
    EXPECT_EQ(sent[0]->bytes[32], 2);
    EXPECT_NE(sent[0]->bytes[16], 0); // the position target's kind
    // ClearHit returns false because no hit was left to clear: sending it removed it.
    EXPECT_FALSE(info.ClearHit());

    auto late = std::make_unique<Info::MonsterHit>();
    late->target = 0x123;
    late->time = kNow + 1000;
    info.SetHit(std::move(late));
    // The monster's action is now a defeat dated before the hit, at kNow + 100 against kNow +
    // 1000. The due tick then discards the hit without sending it, and GetHit returns null.
    monster.Action().record = MakeRecord(ActionType::DEFEAT, kNow + 100);
    kernel.posted.clear();
    Tick(info, kNow + 1000, state);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(info.GetHit(), nullptr);

    // Not controlled: the tick sends nothing.
    state.SetControlled(0);
    auto idle = std::make_unique<Info::MonsterHit>();
    // This hit is long overdue and the monster stands, so nothing but the missing control holds it
    // back. The server gets hits from the client that controls the monster.
    idle->time = kNow;
    info.SetHit(std::move(idle));
    monster.Action().record = MakeRecord(ActionType::STAND, kNow);
    Tick(info, kNow + 2000, state);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(CreatureHitTest, ABlowWithinReachOfAMonsterLeavesABloodTraceOnTheAttacker)
{
    Framework::Creature::Monster::Stock row;
    FakeMonster monster(&row);
    auto* info = new Info::CMonsterInfo(0x904, &monster);
    info->SetBloodKind(2);
    // The actor and its state are allocated because the repository takes ownership of what is
    // added. The monster is not: it lives on this stack, so the actor is removed at the end of the
    // test.
    auto* self = new Actor::PC::PC(info, new Actor::State::CMonsterState());
    self->GetState()->SetPosition({100.0f, 100.0f});
    ASSERT_TRUE(actors.Add(0x904, self));
    auto* near = new ActorDoubles::FakeActor(Model2::AT_PC, 0x905);
    near->state.SetPosition({101.5f, 100.0f});
    ASSERT_TRUE(actors.Add(0x905, near));
    auto* far = new ActorDoubles::FakeActor(Model2::AT_PC, 0x906);
    far->state.SetPosition({103.0f, 100.0f});
    ASSERT_TRUE(actors.Add(0x906, far));

    const Actor::IActorInfo::Context context{self->GetState(), info, self->GetRemoteDoll()};
    // Three attackers are tried: 0x905 is 1.5 units away and gets the trace, 0x906 is 3 units away
    // and too far, and 0x907 does not exist. The message is for this monster in each case, so it
    // is taken even when no trace follows.
    for (const std::uint32_t attacker : {0x905u, 0x906u, 0x907u}) {
        CMonsterHitmanMsg blow(0x904, attacker, 0);
        EXPECT_TRUE(info->OnMessage(&blow, context));
    }
    // Here the monster's id is in the attacker's place and another actor is hit. The first id
    // decides whom the message is for, so it is passed on.
    CMonsterHitmanMsg elsewhere(0x905, 0x904, 10);
    EXPECT_FALSE(info->OnMessage(&elsewhere, context));
    const auto traces = kernel.PostedOf<CBloodTraceEffectMsg>();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0]->GetDollId(), 0x905u);
    EXPECT_EQ(traces[0]->m_byBloodKind, 2);
    EXPECT_EQ(traces[0]->m_byExtra, 1);
    EXPECT_EQ(traces[0]->m_byOn, 1);
    actors.Remove(0x904);
}

TEST_F(CreatureHitTest, AServantHitCarriesItsTargetId)
{
    Framework::Creature::Servant::Stock row;
    row.stAttack[1].byValueA = 0x21;
    FakeServant servant(&row);
    Info::CServantInfo info(0x901, &servant);
    Actor::State::CServantState state;
    auto hit = std::make_unique<Info::ServantHit>();
    hit->target = 0x555;
    hit->attack = 1;
    hit->time = kNow;
    info.SetHit(std::move(hit));
    // No SetControlled is needed, since a servant's state starts controlled. The hit is due at the
    // time of the tick itself and goes out at once.
    Tick(info, kNow, state);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Network::PacketHeader::GetOpcode(*sent[0]), 0x0600000Cu);
    // Four bytes shorter than a monster's packet, so the offsets differ: the servant is at 16, its
    // target at 20, the row's attack value at 27 and the attack number at 29.
    EXPECT_EQ(Network::PacketHeader::GetLength(*sent[0]), 32);
    EXPECT_EQ(Network::GetU32(*sent[0], 16), 0x901u);
    EXPECT_EQ(Network::GetU32(*sent[0], 20), 0x555u);
    EXPECT_EQ(sent[0]->bytes[27], 0x21);
    EXPECT_EQ(sent[0]->bytes[29], 1);
}

TEST_F(CreatureHitTest, OnlyAMonsterOfClassValueThreeCriesWhenItAttacks)
{
    for (const auto& [classValue, cries] : {std::pair{3, true}, std::pair{2, false}}) {
        Framework::Creature::Monster::Stock row;
        // The class value decides whether there is a cry at all, while byValue12 decides which
        // one: 9 appears as the fourth value of the event.
        row.nValue3 = classValue;
        row.byValue12 = 9;
        FakeMonster monster(&row);
        Info::CMonsterInfo info(0x902, &monster);
        events.calls.clear();
        info.PlayAttackSound();
        if (cries)
            EXPECT_THAT(Events(), ElementsAre(EffectCall{"FireEventBetween", {0, 5, 1, 9, 0x902, 0}}));
        else
            EXPECT_THAT(Events(), IsEmpty());
    }
}

// The local player's actor, made by the factory, and what its network decorator reports.
class LocalPlayerSyncTest : public ActorFactoryTest {
protected:
    void SetUp() override
    {
        ActorFactoryTest::SetUp();
        pc = new FakeMiniPC();
        // Standing at (100, 200) facing (0, -1) (direction byte 0).
        pc->Action().record = MakeRecord(ActionType::STAND, kNow, 100.0f, 200.0f);
        player.reset(factory.CreatePC(kLocalId, pc));
        // The reports under test come from this decorator. If the factory did not add it, the
        // fatal failure here keeps the test body from running.
        ASSERT_NE(dynamic_cast<Actor::CNetworkDecorator*>(player.get()), nullptr);
        kernel.posted.clear();
    }
    void TearDown() override
    {
        player.reset();
        delete pc; // the fake is not pooled
    }

    // The doll reports itself at the position facing along the direction at the velocity.
    void Report(Platform::Vector2 position, Platform::Vector2 facing, Platform::Vector2 velocity)
    {
        // Reporting sends nothing by itself. It tells the actor where the doll is, and the next
        // tick compares that with what the server was last told.
        CNotifyDollInfoMsg info;
        info.m_dwID = kLocalId;
        info.m_Position = position;
        info.m_Direction = facing;
        info.m_Velocity = velocity;
        player->OnMessage(&info);
    }

    // A tick at the server time (the clock says the same).
    void TickAt(std::uint32_t time)
    {
        clock.SetServer(time);
        CTimeMsg tick(16, time, time);
        player->OnMessage(&tick);
    }

    // The action packets sent so far, as their record types.
    std::vector<ActionType> Reports() const
    {
        std::vector<ActionType> types;
        for (const Network::PacketBuffer* packet : Sent()) {
            // The packet has a header of 16 bytes and the actor's id in 4 more, so the action
            // record starts at byte 20. Other packets, such as the sector change, are left out.
            if (Network::PacketHeader::GetOpcode(*packet) == 0x050D0000)
                types.push_back(static_cast<ActionType>(packet->bytes[20 + ActionRecord::kTypeAt]));
        }
        return types;
    }

    // Starts a walk: the player's MOVE along (0, 1) at 4 units per second from (100, 200) now.
    void Walk()
    {
        ActionRecord move = MakeRecord(ActionType::MOVE, kNow, 100.0f, 200.0f, 128);
        // Speeds are stored in steps of 1/128 unit per second, so 4 units per second become 512.
        // The direction byte 128 above is half a turn, which faces (0, 1).
        move.SetU16<ActionRecord::kMoveSpeedAt>(4 * 128);
        player->OnAction(move);
    }

    void Word(const std::string& line)
    {
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(line));
        // A word that the console does not know gives null. The message then names the line, and
        // the test does not go on to use the pointer.
        ASSERT_NE(command, nullptr) << line;
        EXPECT_TRUE(player->OnMessage(command.get()));
    }

    Framework::Support::Sector::Provider sectors;
    Framework::System::Support::Console::Provider console;
    FakeMiniPC* pc = nullptr;
    std::unique_ptr<Model2::IActor> player;
};

TEST_F(ActorFactoryTest, OnlyTheLocalPlayersActorIsDecoratedAndTakesNoAIOrders)
{
    for (const auto& [id, decorated] : {std::pair{kLocalId, true}, std::pair{kOtherId, false}}) {
        auto* pc = new FakeMiniPC();
        pc->Action().record = MakeRecord(ActionType::STAND, kNow, 100.0f, 200.0f);
        std::unique_ptr<Model2::IActor> actor(factory.CreatePC(id, pc));
        ASSERT_NE(actor, nullptr);
        auto* decorator = dynamic_cast<Actor::CNetworkDecorator*>(actor.get());
        EXPECT_EQ(decorator != nullptr, decorated);
        if (decorator != nullptr) {
            // The decorator answers this one itself with null, so the local player gets no orders
            // from an AI. The information and the position are passed through from the actor
            // inside it.
            EXPECT_EQ(actor->GetAI(), nullptr);
            EXPECT_TRUE(actor->IsAlive());
            EXPECT_EQ(actor->GetInfo(), decorator->GetInner().GetInfo());
            EXPECT_EQ(actor->GetPosition().x, 100.0f);
        }
        actor.reset();
        delete pc;
    }
}

TEST_F(LocalPlayerSyncTest, StandingStillSendsNothing)
{
    Report({100.0f, 200.0f}, {0.0f, -1.0f}, {0.0f, 0.0f});
    // Eleven ticks over five seconds: time alone is no reason for a report while the doll stays at
    // the place and facing of its last action.
    for (std::uint32_t t = kNow; t <= kNow + 5000; t += 500)
        TickAt(t);
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(LocalPlayerSyncTest, ATurnIsReportedOnceTimeHasPassed)
{
    Report({100.0f, 200.0f}, {1.0f, 0.0f}, {0.0f, 0.0f});
    // The doll has turned by 90 degrees, but no time has passed since the action, so nothing is
    // sent yet. One millisecond later the turn is reported.
    TickAt(kNow);
    EXPECT_THAT(Reports(), IsEmpty());
    TickAt(kNow + 1);
    EXPECT_THAT(Reports(), ElementsAre(ActionType::STAND));
    const Network::PacketBuffer& sent = *Sent().back();
    EXPECT_EQ(Network::PacketHeader::GetLength(sent), 48);
    EXPECT_EQ(Network::PacketHeader::GetTime(sent), kNow + 1);
    EXPECT_EQ(Network::GetU32(sent, 16), kLocalId);
    // 192 of 256 is three quarters of a turn, and the facing (−sin, −cos) of 270 degrees is (1,
    // 0).
    EXPECT_EQ(sent.bytes[20 + ActionRecord::kDirectionAt], 192); // facing (1, 0)
    // The report itself becomes what the server is taken to know. The doll still faces the same
    // way, so there is nothing more to tell.
    TickAt(kNow + 500);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(LocalPlayerSyncTest, AStraightWalkIsReportedOnlyWhenItDrifts)
{
    Walk();
    // After one second the server expects (100, 204); the tolerance is then max(0.5, 1.0).
    Report({100.0f, 204.9f}, {0.0f, 1.0f}, {0.0f, 4.0f});
    // The doll is 0.9 units ahead of the expected place, inside the tolerance of 1.0. At 205.1 it
    // is 1.1 ahead, and the tick at the same time reports it.
    TickAt(kNow + 1000);
    EXPECT_THAT(Reports(), IsEmpty());
    Report({100.0f, 205.1f}, {0.0f, 1.0f}, {0.0f, 4.0f});
    TickAt(kNow + 1000);
    EXPECT_THAT(Reports(), ElementsAre(ActionType::MOVE));
    const Network::PacketBuffer& sent = *Sent().back();
    // The speed comes from the doll's velocity of 4 units per second, stored as 4 * 128, and the
    // direction from the way it moves.
    EXPECT_EQ(Network::GetU16(sent, 20 + ActionRecord::kMoveSpeedAt), 4 * 128);
    EXPECT_EQ(sent.bytes[20 + ActionRecord::kMoveDirectionAt], 128);
    // The doll stopping with a walk still running reports a STAND.
    Report({100.0f, 205.1f}, {0.0f, 1.0f}, {0.0f, 0.0f});
    TickAt(kNow + 1001);
    EXPECT_THAT(Reports(), ElementsAre(ActionType::MOVE, ActionType::STAND));
}

// An ordinary account cannot retune the reports: with five zeros its client would send a packet on
// every tick.
TEST_F(LocalPlayerSyncTest, AnOrdinaryAccountHasNoSyncWord)
{
    ASSERT_EQ(connect.privilege, Model::IConnect::kOrdinary);
    std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse("sync 0 0 0 0 0"));
    // Either outcome is accepted: the console does not know the word, or it parses it and the
    // player's actor does not take the message.
    if (command != nullptr) {
        EXPECT_FALSE(player->OnMessage(command.get()));
    }
    // A drift of 0.01 is what tells the two settings apart: with the usual tolerances it is
    // ignored, with five zeros it would be reported.
    Report({100.0f, 200.01f}, {0.0f, -1.0f}, {0.0f, 0.0f});
    TickAt(kNow + 10);
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(LocalPlayerSyncTest, SyncWithZerosReportsEveryDriftButOnlyTurnsBeyondAQuarter)
{
    // "sync" is a developer word: the player's actor has it only with the privilege.
    player.reset();
    // Set before the factory call below, because the actor already made for the ordinary account
    // does not have the word.
    connect.privilege = Model::IConnect::kDeveloper;
    pc->Action().record = MakeRecord(ActionType::STAND, kNow, 100.0f, 200.0f);
    player.reset(factory.CreatePC(kLocalId, pc));
    kernel.posted.clear();
    Word("sync 0 0 0 0 0");

    Report({100.0f, 200.01f}, {0.0f, -1.0f}, {0.0f, 0.0f});
    TickAt(kNow + 10);
    EXPECT_EQ(Reports().size(), 1u);
    // A turn of 80 degrees is not reported, one of 100 degrees is.
    Report({100.0f, 200.01f}, {-0.98480775f, -0.17364818f}, {0.0f, 0.0f});
    TickAt(kNow + 20);
    EXPECT_EQ(Reports().size(), 1u);
    Report({100.0f, 200.01f}, {-0.98480775f, 0.17364818f}, {0.0f, 0.0f});
    TickAt(kNow + 30);
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(LocalPlayerSyncTest, ASectorChangeIsReportedOnce)
{
    Report({100.0f, 200.0f}, {0.0f, -1.0f}, {0.0f, 0.0f});
    TickAt(kNow);
    const auto sectorPackets = [this] {
        std::vector<std::uint16_t> sent;
        for (const Network::PacketBuffer* packet : Sent())
            if (Network::PacketHeader::GetOpcode(*packet) == Actor::CNetworkDecorator::kSectorOpcode) {
                EXPECT_EQ(Network::PacketHeader::GetLength(*packet), 20);
                sent.push_back(Network::GetU16(*packet, 16));
            }
        return sent;
    };
    // The action's place set the sector the player is in: nothing is sent for it.
    EXPECT_THAT(sectorPackets(), IsEmpty());
    const std::uint16_t next = sectors.SectorOf({Packet::EncodeCoordinate(130.0f), Packet::EncodeCoordinate(200.0f)});
    // If both places lay in one sector, the test would prove nothing, so it stops here.
    ASSERT_NE(next, sectors.SectorOf({Packet::EncodeCoordinate(100.0f), Packet::EncodeCoordinate(200.0f)}));
    Report({130.0f, 200.0f}, {0.0f, -1.0f}, {0.0f, 0.0f});
    // The first tick sends the new sector and the second one finds it unchanged, which leaves one
    // packet.
    TickAt(kNow + 10);
    TickAt(kNow + 20);
    EXPECT_THAT(sectorPackets(), ElementsAre(next));
}

TEST_F(LocalPlayerSyncTest, OnlyTheLastAnimationsEndStandsTheWalk)
{
    Walk();
    Model2::RemoteDoll::CRemoteController& controller = *player->GetRemoteDoll()->GetController();
    const std::uint32_t serial = controller.GetSerial();
    // The serial is not that of the controller's current animation. Such an event can arrive for
    // an animation that has been replaced meanwhile, and it must not end the walk.
    CNotifyDollEventMsg stale(kLocalId, serial + 7, CNotifyDollEventMsg::kAnimationEnd);
    player->OnMessage(&stale);
    // Still walking: a drift is reported as a MOVE.
    Report({100.0f, 210.0f}, {0.0f, 1.0f}, {0.0f, 4.0f});
    TickAt(kNow + 1000);
    EXPECT_THAT(Reports(), ElementsAre(ActionType::MOVE));
    CNotifyDollEventMsg last(kLocalId, serial, CNotifyDollEventMsg::kArrived);
    player->OnMessage(&last);
    // From (100, 210) one more second at 4 units leads to exactly (100, 214), so a walk still
    // running would have no drift to report. The doll even still moves at 4. The STAND that is
    // sent comes from the walk having been ended by the event.
    Report({100.0f, 214.0f}, {0.0f, 1.0f}, {0.0f, 4.0f});
    TickAt(kNow + 2000);
    EXPECT_THAT(Reports(), ElementsAre(ActionType::MOVE, ActionType::STAND));
}

} // namespace ActorFactoryTests
