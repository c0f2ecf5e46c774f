// The doll registry: registration by id, destruction, the addressed route and the walk of the
// class lists, and creation through the doll factory.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/system/console/commandmsg.h"

namespace DollReferenceTesting {

using Framework::DollStage::DollClass;
using Framework::DollStage::IDoll;
using Framework::DollStage::Doll::Reference::Provider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A doll that logs "<name>" for every message it is offered and takes those the test names; its
// destruction logs "~<name>" after its detach "detach <name>".
class SpyDoll final : public IDoll {
public:
    // The log is held by reference and is written to even by the destructor, so it must outlive
    // the doll.
    SpyDoll(std::vector<std::string>& log, std::string name, std::uint32_t id, DollClass dollClass)
        : m_log(log), m_name(std::move(name)), m_id(id), m_class(dollClass)
    {
    }
    // The doll detaches itself, and the tests expect exactly one detach line before each "~" line.
    // The registry must therefore delete a doll without calling Detach on its own account.
    ~SpyDoll() override
    {
        Detach();
        m_log.push_back("~" + m_name);
    }
    std::uint32_t GetId() const override { return m_id; }
    void Attach() override { m_log.push_back("attach " + m_name); }
    void Detach() override { m_log.push_back("detach " + m_name); }
    bool OnMessage(Framework::System::IMessage*) override
    {
        // Logged before the answer, so the doll that takes a message appears in the log too, as
        // the last one of the walk.
        m_log.push_back(m_name);
        return takes;
    }
    DollClass GetClass() const override { return m_class; }

    // False by default, so that a walk runs through all its lists unless a test picks a taker.
    bool takes = false;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    std::uint32_t m_id;
    DollClass m_class;
};

// A factory that makes one spy doll of the message's id, of the class the test chooses.
class SpyFactory final : public IDoll::IFactory {
public:
    // Makes itself the current doll factory for as long as it lives; the registry is never given
    // it directly and finds it through that registration.
    explicit SpyFactory(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~SpyFactory() override { Unregister(); }
    IDoll* Create(const ICreateDollMsg* message) override
    {
        // Counts calls, including those that return null, and numbers the names: the first doll is
        // "made1".
        ++made;
        if (!makes)
            return nullptr;
        return new SpyDoll(m_log, "made" + std::to_string(made), message->GetDollId(), DollClass::Human);
    }
    Framework::DollStage::Doll::IStrategy* GetStrategy(std::uint32_t) const override { return nullptr; }
    Framework::ResManager::Resource::Units::LuaScript* GetSplitScript() const override { return nullptr; }
    bool ReloadSplit() override { return false; }
    const Framework::DollStage::DamageEffect& GetDamageTable() const override { return m_damage; }
    void RefreshDamage() override {}

    bool makes = true;
    int made = 0;

private:
    std::vector<std::string>& m_log;
    Framework::DollStage::DamageEffect m_damage;
};

class DollReference : public ::testing::Test {
protected:
    // The id must not be in use yet. The registry owns the doll afterwards, so the returned
    // pointer is valid only until the doll is destroyed.
    SpyDoll* Add(const std::string& name, std::uint32_t id, DollClass dollClass)
    {
        auto* doll = new SpyDoll(log, name, id, dollClass);
        EXPECT_TRUE(registry.Register(id, doll));
        return doll;
    }
    // Registers one doll of every class, two of some, in a mixed order.
    void AddOneOfEach()
    {
        // The ids are fixed points for the tests: 1 is the editor, 2 the human and 5 the effect
        // doll.
        Add("editor", 1, DollClass::Editor);
        Add("human", 2, DollClass::Human);
        Add("field", 3, DollClass::Field);
        Add("panel", 4, DollClass::Panel);
        Add("effect", 5, DollClass::Effect);
        Add("item", 6, DollClass::Item);
        Add("paper", 7, DollClass::Paper);
        Add("position", 8, DollClass::Position);
        log.clear();
    }

    // Declared before the registry, so it is destroyed after it: the dolls still log while the
    // registry deletes them.
    std::vector<std::string> log;
    Provider registry;
};

TEST_F(DollReference, TickWalksPanelsFieldsHumansEditorsAndNeverEffects)
{
    AddOneOfEach();
    CTimeMsg tick(0, 0, 0);
    EXPECT_FALSE(registry.Route(&tick));
    // Lists come in a fixed order whatever the order of registration: panel and paper, then field,
    // item and position, then human, then editor. Within a list the dolls appear as they were
    // added, such as field (3), item (6), position (8). The effect doll (5) is missing because no
    // tick walks its list.
    EXPECT_THAT(log, ElementsAre("panel", "paper", "field", "item", "position", "human", "editor"));
}

TEST_F(DollReference, FirstTakerEndsTheWalk)
{
    AddOneOfEach();
    Add("human2", 9, DollClass::Human);
    // The cast holds because every doll in this fixture is a SpyDoll. With human 2 taking the
    // tick, neither human2, later in the same list, nor the editor is offered it.
    static_cast<SpyDoll*>(registry.Find(2))->takes = true;
    log.clear();
    CTimeMsg tick(0, 0, 0);
    EXPECT_TRUE(registry.Route(&tick));
    EXPECT_THAT(log, ElementsAre("panel", "paper", "field", "item", "position", "human"));
}

TEST_F(DollReference, ListsByMessage)
{
    struct Case {
        std::uint32_t id;
        std::vector<std::string> reached;
    };
    const std::vector<Case> cases = {
        {0x70004, {"human", "editor"}},                     // console
        {0x60000123, {"panel", "paper", "editor"}},         // a panel message
        {0x60010010, {"panel", "paper", "editor"}},         // the effect reset
        {0x12345, {"editor"}},                              // anything else
    };
    AddOneOfEach();
    for (const Case& c : cases) {
        // Carries nothing but a type number, so the lists reached can depend on that number alone.
        struct Any final : Framework::System::IMessage {
            explicit Any(std::uint32_t code) : type(code) {}
            std::uint32_t GetType() const override { return type; }
            std::uint32_t type;
        } message(c.id);
        log.clear();
        EXPECT_FALSE(registry.Route(&message)) << std::hex << c.id;
        // Compares the order as well as the names; since no doll takes the message, each walk runs
        // to its end.
        EXPECT_EQ(log, c.reached) << std::hex << c.id;
    }
}

TEST_F(DollReference, ConsoleNobodyTakesAnswersFalseAndAHumanTakes)
{
    AddOneOfEach();
    CConsoleCommandMsg console("word", {}, "word");
    EXPECT_FALSE(registry.Route(&console));
    // Id 1 is the editor, which comes after the human in the console walk, so the true answer
    // arrives only once the human has declined.
    static_cast<SpyDoll*>(registry.Find(1))->takes = true;
    EXPECT_TRUE(registry.Route(&console));
}

TEST_F(DollReference, AddressedMessageReachesOnlyItsDoll)
{
    AddOneOfEach();
    // No walk offers the effect doll a message, but its id does. When it declines, the route ends
    // with false and does not fall back on the class lists.
    CDollCommandMsg command(5); // the effect doll
    EXPECT_FALSE(registry.Route(&command));
    EXPECT_THAT(log, ElementsAre("effect"));

    static_cast<SpyDoll*>(registry.Find(5))->takes = true;
    EXPECT_TRUE(registry.Route(&command));

    log.clear();
    // An id nobody has gives false at once, and no other doll sees the message.
    CDollCommandMsg nobody(77);
    EXPECT_FALSE(registry.Route(&nobody));
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(DollReference, SecondDollUnderAnIdIsRefused)
{
    SpyDoll* first = Add("first", 10, DollClass::Human);
    // Lives on the stack, which is sound only because the registry refuses it: a registered doll
    // would be deleted by the registry.
    SpyDoll second(log, "second", 10, DollClass::Human);
    EXPECT_FALSE(registry.Register(10, &second));
    EXPECT_EQ(registry.Find(10), first);
    log.clear();
    CTimeMsg tick(0, 0, 0);
    // Find covers only the lookup by id; the tick shows that the refused doll did not get onto a
    // class list either.
    registry.Route(&tick);
    EXPECT_THAT(log, ElementsAre("first"));
    log.clear();
}

TEST_F(DollReference, DestroyUnlistsDeletesAndIgnoresUnknownIds)
{
    Add("a", 1, DollClass::Human);
    Add("b", 2, DollClass::Human);
    log.clear();
    registry.Destroy(1);
    // An unknown id is ignored and logs nothing.
    registry.Destroy(99);
    EXPECT_THAT(log, ElementsAre("detach a", "~a"));
    EXPECT_EQ(registry.Find(1), nullptr);
    log.clear();
    CTimeMsg tick(0, 0, 0);
    // The walk must not meet the deleted doll: its entry has to leave the class list as well as
    // the id lookup.
    registry.Route(&tick);
    EXPECT_THAT(log, ElementsAre("b"));
}

TEST(DollReferenceLifetime, DeletesItsDollsAndClearsTheInstance)
{
    // Outside the block, so it survives the registry and can be read after the dolls are gone.
    std::vector<std::string> log;
    {
        Provider registry;
        EXPECT_EQ(IDoll::IReference::ms_pInstance, &registry);
        registry.Register(3, new SpyDoll(log, "a", 3, DollClass::Field));
    }
    EXPECT_EQ(IDoll::IReference::ms_pInstance, nullptr);
    EXPECT_THAT(log, ElementsAre("detach a", "~a"));
}

TEST(DollReferenceCreate, FactoryDollIsAttachedThenRegistered)
{
    std::vector<std::string> log;
    // Has to exist before CreateDoll is called, and as it is declared before the registry it also
    // outlives it.
    SpyFactory factory(log);
    Provider registry;
    CCreateHumanDollMsg create(42);
    // True means that the message was taken, not that a doll was made: the refused id and the
    // empty-handed factory below give the same answer.
    EXPECT_TRUE(registry.CreateDoll(&create));
    EXPECT_THAT(log, ElementsAre("attach made1"));
    ASSERT_NE(registry.Find(42), nullptr);

    // An id that is registered already: refused before the factory makes anything.
    EXPECT_TRUE(registry.CreateDoll(&create));
    EXPECT_EQ(factory.made, 1);

    // A message the factory makes no doll for is still taken.
    factory.makes = false;
    CCreateHumanDollMsg other(43);
    EXPECT_TRUE(registry.CreateDoll(&other));
    EXPECT_EQ(registry.Find(43), nullptr);
}

} // namespace DollReferenceTesting
