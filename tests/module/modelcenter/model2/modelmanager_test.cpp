// The game model manager and the event manager: what they make and delete, in which order, and
// the order in which a message reaches the game model's parts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect_recorders.h"
#include "model_parts.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/model2/actor/command/icommand.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/modelmanager.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using Model2::ModelManager::CModelManager;
using Log = std::vector<std::string>;

// Drives the game model manager, then the event manager, with part makers that write each
// creation, call and deletion to a shared log. The constructor makes the registries, handlers and
// game field, Init adds the parts that come later, and the destructor deletes both groups. A
// message passes along the parts until one takes it, which the taker flags control. Later tests
// use the default constructors instead and look at the singleton pointers and the recorded
// effects.
class ModelManagerTest : public ::testing::Test {
protected:
    // The log from the entry on, then cleared.
    Log Take()
    {
        // Clearing on each read lets every expectation list just the steps since the previous one.
        Log taken = log;
        log.clear();
        return taken;
    }

    std::unique_ptr<Framework::System::Message::Allocator> pool = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    // The log and the taker flags are declared ahead of the helpers built on them, so they outlive
    // those helpers, whose later calls still write to the log and read the flags.
    Log log;
    ModelParts::Words words{log};
    ModelParts::Takers takers;
    ModelParts::Parts parts{log, takers};
};

TEST_F(ModelManagerTest, ConstructionInitAndDestructionRunInTheirOrders)
{
    auto manager = std::make_unique<CModelManager>(&parts);
    // The actor factory, command builder, game user and stack count are absent here because they
    // wait for Init. The monster registration comes after the objects are made.
    EXPECT_EQ(Take(), (Log{"make actor registry", "make actor walk", "make holder registry", "make holder handler",
                           "make target registry", "make game field", "register enemy_monster 1 1"}));

    manager->Init();
    EXPECT_EQ(Take(), (Log{"game field open", "make actor factory", "make command builder", "make game user",
                           "game user init", "make stack count"}));

    // Deletion is not the reverse of creation. The parts from Init go first, in an order of their
    // own with the game user before the command builder; the constructor's parts follow in the
    // order they were made, and the registration is withdrawn last.
    manager.reset();
    EXPECT_EQ(Take(), (Log{"~stack count", "~actor factory", "~game user", "~command builder", "~actor registry",
                           "~actor walk", "~holder registry", "~holder handler", "~target registry", "~game field",
                           "unregister enemy_monster"}));
}

TEST_F(ModelManagerTest, SingletonsThatExistAreKeptAndStillDeleted)
{
    // Each object becomes the current instance as it is constructed, so the manager finds it and
    // skips making its own. They must come from the heap, because the manager's destructor deletes
    // them; nothing else here frees them.
    new ModelParts::HolderHandler(log);
    new ModelParts::GameField(log, takers);
    {
        CModelManager manager(&parts);
        EXPECT_EQ(Take(), (Log{"make actor registry", "make actor walk", "make holder registry", "make target registry",
                               "register enemy_monster 1 1"}));
    }
    EXPECT_EQ(Model2::IHolder::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::IGameField::ms_pInstance, nullptr);
    // Init was not called, so the log has no deletions for the game user, command builder, actor
    // factory or stack count.
    EXPECT_EQ(Take(), (Log{"~actor registry", "~actor walk", "~holder registry", "~holder handler", "~target registry",
                           "~game field", "unregister enemy_monster"}));
}

TEST_F(ModelManagerTest, MessagesReachThePartsInOrderUntilOneTakesIt)
{
    // Declared before the manager so that it outlives it; the manager is not handed the director
    // and reaches it by itself when a tick arrives.
    ModelParts::Director director(log);
    CModelManager manager(&parts);
    manager.Init();
    Take();

    // The tick reaches the AI and the holders with its server time and is never taken.
    CTimeMsg tick(16, 500, 777);
    EXPECT_FALSE(manager.OnMessage(&tick));
    // 777 is the third constructor argument; the 16 and 500 do not reach these two updates. Both
    // updates come before the message is offered to the parts.
    EXPECT_EQ(Take(), (Log{"director update 777", "holder handler tick 777", "game field message", "game user message",
                           "stack count message", "actor walk message"}));

    // A skill-effect notice makes its holder and goes no further.
    auto notice = std::make_unique<CNotifySkillEffect>();
    EXPECT_TRUE(manager.OnMessage(notice.get()));
    EXPECT_EQ(Take(), Log{"make skill effect holder"});

    // Each row switches on one taker and lists the parts reached, ending with that taker. With the
    // stack count taking the key, for example, the actor walk does not see it.
    const struct {
        bool ModelParts::Takers::*taker;
        Log reached;
    } cases[] = {
        {&ModelParts::Takers::field, {"game field message"}},
        {&ModelParts::Takers::user, {"game field message", "game user message"}},
        {&ModelParts::Takers::stackCount, {"game field message", "game user message", "stack count message"}},
        {&ModelParts::Takers::actors,
         {"game field message", "game user message", "stack count message", "actor walk message"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reached.back());
        // Without this reset the taker of the previous row would stop the walk too early.
        takers = {};
        takers.*c.taker = true;
        CKeyDownMsg key('W');
        EXPECT_TRUE(manager.OnMessage(&key));
        EXPECT_EQ(Take(), c.reached);
    }
    takers = {};
    takers.field = true;
    EXPECT_TRUE(manager.OnMessage(&tick)) << "a field that takes the tick ends the walk";
    // The director and the holders are updated before the field is asked, so a field that takes
    // the tick cuts off the game user, stack count and actor walk but not those two.
    EXPECT_EQ(Take(), (Log{"director update 777", "holder handler tick 777", "game field message"}));
}

TEST_F(ModelManagerTest, TheProgramsPartsMakeTheRegistriesTheHolderHandlerTheGameFieldTheBuilderAndThePlayer)
{
    {
        // The inner scope destroys the manager before the null checks below. A pointer left behind
        // would matter beyond this test, since a later manager keeps an instance it finds.
        CModelManager manager;
        EXPECT_NE(Model2::IActor::IRepository::ms_pInstance, nullptr);
        EXPECT_NE(Model2::IActor::IHandler::ms_pInstance, nullptr);
        EXPECT_NE(Model2::IHolder::IRepository::ms_pInstance, nullptr);
        EXPECT_NE(Model2::IHolder::IHandler::ms_pInstance, nullptr);
        EXPECT_NE(Model2::Actor::Attack::ITarget::IRepository::ms_pInstance, nullptr);
        EXPECT_NE(Model2::IGameField::ms_pInstance, nullptr);
        // The builder does not exist until Init, unlike the registries, handlers and game field
        // checked above.
        EXPECT_EQ(Model2::Actor::ICommand::IBuilder::ms_pInstance, nullptr);
        manager.Init();
        EXPECT_NE(Model2::Actor::ICommand::IBuilder::ms_pInstance, nullptr);
        EXPECT_NE(Model2::IGameUser::ms_pInstance, nullptr);
        CTimeMsg tick(16, 500, 777);
        EXPECT_FALSE(manager.OnMessage(&tick));
        CKeyDownMsg key('W');
        EXPECT_FALSE(manager.OnMessage(&key));
    }
    EXPECT_EQ(Model2::IActor::IRepository::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::IActor::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::IHolder::IRepository::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::IHolder::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::Actor::Attack::ITarget::IRepository::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::IGameField::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::IGameUser::ms_pInstance, nullptr);
    EXPECT_EQ(Model2::Actor::ICommand::IBuilder::ms_pInstance, nullptr);
}

TEST_F(ModelManagerTest, AnAnnouncedPlacedSkillEffectIsHeldUntilTheTickPastItsEnd)
{
    RecordingEffectHandler effects;
    // No Init call follows: the registry and handler made by the constructor are enough to hold an
    // effect and end it. The effect recorder is declared earlier and so outlives the manager.
    CModelManager manager;
    CNotifySkillEffect notice;
    notice.m_wEffect = 4;
    notice.m_wSkill = 120;
    notice.m_dwStart = 100;
    notice.m_dwEnd = 900;
    EXPECT_TRUE(manager.OnMessage(&notice));

    Model2::IHolder::IRepository& holders = *Model2::IHolder::IRepository::ms_pInstance;
    ASSERT_NE(holders.Begin(), holders.End());
    // Copied now because the entry it is read from is gone after the last tick.
    const std::uint32_t doll = holders.Begin()->first;
    ASSERT_EQ(effects.calls.size(), 1u);
    // The notice sets no target, so the effect takes the placed path, "Play" with the holder's
    // doll id, rather than "PlayStandAt". Effect 4 is sent as 0x640000 + 4.
    EXPECT_EQ(effects.calls[0].op, "Play");
    EXPECT_EQ(effects.calls[0].args[0], doll);
    EXPECT_EQ(effects.calls[0].args[1], 0x640004u);

    // The tick's third value is compared with the end 900: at 900 the holder stays, at 901 it is
    // removed and its doll's destroy message is posted.
    CTimeMsg atEnd(16, 500, 900);
    manager.OnMessage(&atEnd);
    EXPECT_NE(holders.Begin(), holders.End());
    CTimeMsg pastEnd(16, 500, 901);
    manager.OnMessage(&pastEnd);
    EXPECT_EQ(holders.Begin(), holders.End());
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);
}

TEST(EventManagerTest, TheMouseHandlerIsOfferedFirstThenTheNetworkHandler)
{
    Log log;
    // The parts follow these variables rather than their starting values, so changing one between
    // calls changes what the handlers answer.
    bool mouseTakes = false;
    bool networkTakes = false;
    ModelParts::EventParts parts(log, mouseTakes, networkTakes);
    {
        Model2::Event::CEventManager events(&parts);
        CKeyDownMsg key('W');
        EXPECT_FALSE(events.OnMessage(&key));
        networkTakes = true;
        EXPECT_TRUE(events.OnMessage(&key));
        mouseTakes = true;
        EXPECT_TRUE(events.OnMessage(&key));
        // Five entries for three calls: the first two pass the mouse handler and reach the network
        // handler, whether or not it takes the key, and the third stops at the mouse.
        EXPECT_EQ(log, (Log{"mouse message", "network message", "mouse message", "network message", "mouse message"}));
        log.clear();
    }
    // The event manager deletes its handlers in the order it offers them messages.
    EXPECT_EQ(log, (Log{"~mouse", "~network"}));

    // Neither handler is built in the program yet: nothing is taken.
    Model2::Event::CEventManager program;
    CKeyDownMsg key('W');
    EXPECT_FALSE(program.OnMessage(&key));
}

} // namespace
