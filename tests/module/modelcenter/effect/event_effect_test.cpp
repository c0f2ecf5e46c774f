// The effect events: the two tables "Effect\soundscript.csv" and "Effect\modeleffect.csv", the
// fire operations through the effect handler, the delayed events and "refresh_modeleffect".

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_installation.h"
#include "effect_recorders.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/eventeffect/provider.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "player_stub.h"
#include "recording_kernel.h"

namespace {

using EventEffects = Model::EventEffect::Provider;
using ::testing::ElementsAre;

// The fire operations that play on the local player pass this id as the doll.
constexpr std::uint32_t kPlayerActor = 0x901;
// The first four columns form the key. The sound number becomes the low half of the effect, under
// a high half of 4: 5 gives 0x40005.
constexpr const char* kSoundHeader = "kind,a,b,c,sound,p1,p2\n";
// The effect is given as two halves here: high 2 and low 3 make 0x20003.
constexpr const char* kModelHeader = "kind,a,b,c,high,low,p1,p2,flag\n";

// The tables are written to a temporary installation and read back by the model, whose plays end
// in a recording handler instead of the stage. The player stub stands in for the local player, and
// resetting it takes that player away.
class EventEffectTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the backend, and the installation precedes the
        // module path that is built from its root.
        PlatformTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire");
        events = std::make_unique<EventEffects>();
        player = std::make_unique<StubPlayer>();
        player->id = kPlayerActor;
    }
    void TearDown() override
    {
        // The model goes before the files and the platform it was set up on, in the reverse order
        // of SetUp.
        events.reset();
        data.reset();
        PlatformTest::TearDown();
    }
    // Writes both tables (under their header lines) and loads them.
    void Load(const std::string& sounds, const std::string& models)
    {
        data->Write("Effect/soundscript.csv", kSoundHeader + sounds);
        data->Write("Effect/modeleffect.csv", kModelHeader + models);
        events->LoadTables();
    }
    bool Tick(std::uint32_t elapsed)
    {
        // Only the first number matters to the delayed events: the milliseconds since the last
        // tick. The result tells whether the model consumed the message.
        CTimeMsg tick(elapsed, 0, 0);
        return events->OnMessage(&tick);
    }

    // The pool, kernel and handler are declared ahead of the model, so they are built before it
    // and destroyed after it.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Framework::System::Support::Console::Command::Provider words;
    std::unique_ptr<DataInstallation> data;
    RecordingEffectHandler handler;
    std::unique_ptr<EventEffects> events;
    std::unique_ptr<StubPlayer> player;
};

// Four events remain: 12 and -4 from the sounds, 20 and 21 from the models. The model row for key
// 12 loses to the sound row.
TEST_F(EventEffectTest, TheTablesMakeTheEventsAndTheSoundEntryWinsAKeyInBoth)
{
    EXPECT_EQ(events->GetId(), 11);
    EXPECT_EQ(CEventEffect::ms_pInstance, events.get());
    Load("12,0,0,0,5,1,300\n"
         "12,0,0,0,6,2,400\n"  // a later row of a known key is ignored
         "13,1,2\n"            // short lines are skipped
         "-4,4294967295,2,3,7,1,20,extra\n",
         "12,0,0,0,1,2,3,4,5\n"
         "20,1,0,0,2,3,10,20,0\n"
         "21,1,0,0,65537,65538,10,20,257\n"  // each half kept to 16 bits, the flag to a byte
         "22,0,0,0,1,2,3,4\n");              // 8 cells: skipped
    EXPECT_EQ(events->GetEventCount(), 4u);
    // The last field is 1 for a sound, though its table has no flag column.
    EXPECT_EQ(events->LookupEvent({12, 0, 0, 0}), (EffectEvent{0x40005, 1, 300, 1}));
    // The eighth cell is ignored, and a key part may use the full unsigned 32 bits.
    EXPECT_EQ(events->LookupEvent({-4, 0xFFFFFFFFu, 2, 3}), (EffectEvent{0x40007, 1, 20, 1}));
    EXPECT_EQ(events->LookupEvent({20, 1, 0, 0}), (EffectEvent{0x20003, 10, 20, 0}));
    // 65537 keeps 1, 65538 keeps 2 and the flag 257 keeps 1, which gives 0x10002 with flag 1.
    EXPECT_EQ(events->LookupEvent({21, 1, 0, 0}), (EffectEvent{0x10002, 10, 20, 1}));
    // For a known key this is p2; an unknown key gives 0.
    EXPECT_EQ(events->FindEvent({12, 0, 0, 0}), 300u);
    EXPECT_EQ(events->FindEvent({22, 0, 0, 0}), 0u);
    // The duration tells a known event of duration 0 from an unknown one.
    EXPECT_EQ(events->FindDuration({12, 0, 0, 0}), std::optional<std::uint32_t>(300));
    EXPECT_EQ(events->FindDuration({22, 0, 0, 0}), std::nullopt);
}

// The four doll plays record doll, effect, p1, p2, 0 and flag, with the instance in front for
// PlayStandAt. The fifth number of the event is used as the doll by FireEventSecond alone; the
// others take the local player.
TEST_F(EventEffectTest, EachFireOperationPlaysThroughItsHandlerOperation)
{
    Load("12,0,0,0,5,1,300\n", "");
    EXPECT_EQ(events->FireEvent({12, 0, 0, 0, 0}), 0x40005u);
    events->FireEventSecond({12, 0, 0, 0, 0x777});
    // The 2 is handed on as the instance number.
    events->FireEventBetween({12, 0, 0, 0, 0}, 2);
    // 999 takes the place of the table's p2 of 300.
    events->FireEventWithValue({12, 0, 0, 0, 0}, 999);
    events->FireEventWithTarget({12, 0, 0, 0, 0}, "sword");
    EXPECT_THAT(handler.calls, ElementsAre(EffectCall{"Play", {kPlayerActor, 0x40005, 1, 300, 0, 1}},
                                           EffectCall{"PlayActor", {0x777, 0x40005, 1, 300, 0, 1}},
                                           EffectCall{"PlayStandAt", {2, kPlayerActor, 0x40005, 1, 300, 0, 1}},
                                           EffectCall{"Play", {kPlayerActor, 0x40005, 1, 999, 0, 1}},
                                           EffectCall{"PlayLine", {kPlayerActor, 0x40005, 1, 300}, "sword"}));
}

TEST_F(EventEffectTest, AnUnknownKeyIsPrintedAndNothingPlaysWithoutTheLocalPlayer)
{
    Load("12,0,0,0,5,0,300\n", "");
    // A value of 0 in the first parameter is found and handed on; the handler plays nothing.
    EXPECT_EQ(events->FireEvent({12, 0, 0, 0, 0}), 0x40005u);
    // Argument 2 is the first value, after the doll and the effect.
    EXPECT_EQ(handler.calls.at(0).args.at(2), 0u);
    handler.calls.clear();
    // The key is printed without its fifth number. The kind is signed and the rest unsigned, so
    // 4294967295 does not turn into -1.
    EXPECT_EQ(events->FireEvent({-3, 1, 2, 4294967295u, 0}), 0u);
    EXPECT_THAT(kernel.printed, ElementsAre("Sound Event : -3 1 2 4294967295"));
    EXPECT_TRUE(handler.calls.empty());
    player.reset();
    kernel.printed.clear();
    EXPECT_EQ(events->FireEvent({12, 0, 0, 0, 0}), 0u);
    // FireEventSecond names a doll of its own but still needs the local player.
    events->FireEventSecond({12, 0, 0, 0, 0});
    events->FireEventBetween({13, 0, 0, 0, 0}, 0);
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_TRUE(kernel.printed.empty()) << "no lookup without the player";
}

// After two ticks 200 of the 250 ms have passed and nothing plays; the third brings 300, and the
// event plays once and leaves the queue. It goes to its own doll, 0x55, as FireEventSecond does.
TEST_F(EventEffectTest, ADelayedEventPlaysOnTheTickItsTimeHasCome)
{
    Load("12,0,0,0,5,1,300\n", "");
    events->QueueEvent({12, 0, 0, 0, 0x55}, 250);
    events->AddDelayedEvent({{40, 0, 0, 0, 0}, 50});  // not in the table: dropped
    EXPECT_FALSE(Tick(100));
    EXPECT_EQ(events->GetDelayedCount(), 1u);
    EXPECT_FALSE(Tick(100));
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_FALSE(Tick(100));
    EXPECT_THAT(handler.calls, ElementsAre(EffectCall{"PlayActor", {0x55, 0x40005, 1, 300, 0, 1}}));
    EXPECT_EQ(events->GetDelayedCount(), 0u);
}

// Within one load the first row of a key wins, but a refresh replaces the earlier value: low 2
// becomes 9, so the effect reads 0x10009.
TEST_F(EventEffectTest, RefreshReadsTheChangedModelTableAgain)
{
    Load("", "20,0,0,0,1,2,3,4,5\n");
    data->Write("Effect/modeleffect.csv", std::string(kModelHeader) + "20,0,0,0,1,9,3,4,5\n");
    CConsoleCommandMsg refresh("refresh_modeleffect", {}, "refresh_modeleffect");
    // The model consumes its own word, while a different word is passed on with false.
    EXPECT_TRUE(events->OnMessage(&refresh));
    EXPECT_EQ(events->LookupEvent({20, 0, 0, 0})->effect, 0x10009u);
    CConsoleCommandMsg other("refresh_other", {}, "refresh_other");
    EXPECT_FALSE(events->OnMessage(&other));
}

TEST_F(EventEffectTest, MissingTablesLeaveNoEventsAndTheWordIsRegisteredForTheModelsLife)
{
    // No file has been written, so this load finds neither table.
    events->LoadTables();
    EXPECT_EQ(events->GetEventCount(), 0u);
    auto* commands = kernel.GetCommandFilter();
    std::vector<std::string> completed;
    commands->Complete("refresh_model", completed);
    EXPECT_THAT(completed, ElementsAre("refresh_modeleffect"));
    // Destroying the model takes the word out of the completion list. The list is emptied next so
    // that the check sees only the second call.
    events.reset();
    completed.clear();
    commands->Complete("refresh_model", completed);
    EXPECT_TRUE(completed.empty());
}

} // namespace
