// The window factory, the registry of open handlers and the window-moving operations.

#include <gmock/gmock.h>

#include "module/gamehandler/message.h"
#include "module/uihandler/handler.h"
#include "module/uihandler/message/envwndmsg.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Drives handlers from creation to removal: the factory makes a handler by id and enters it in the
// registry, which finds it, broadcasts messages to it and refreshes it. Most tests first call
// Record so that Create yields recording handlers, whose log lines give the id and the message
// type. Refusals are told apart by the traps list, which stays empty for an ordinary null answer.
// The last tests cover moving a window and tearing down and rebuilding the singletons.
TEST_F(WindowHandlersTest, CreateGivesTheHandlerOnceAndDestroyAnswersTrueAlsoWhenClosed)
{
    Record({8});
    Framework::UI::IUIHandler* inventory = Factory().Create(8);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(Registry().Find(8), inventory);
    EXPECT_NE(inventory->GetWindow(), nullptr) << "the layout was built";
    EXPECT_EQ(Factory().Create(8), nullptr) << "one handler per id";
    EXPECT_EQ(Registry().Find(8), inventory);

    EXPECT_TRUE(Factory().Destroy(8));
    EXPECT_EQ(Registry().Find(8), nullptr);
    EXPECT_TRUE(Factory().Destroy(8)) << "closed already";
    EXPECT_TRUE(Factory().Destroy(99));
    EXPECT_THAT(traps, IsEmpty());
}

TEST_F(WindowHandlersTest, TheIdsOfOwnerMadeWindowsAndIdsOutsideTheTableAreRefused)
{
    for (std::int32_t id : {18, 22, 23, 25, 30, 34, -1, 55, 1000}) {
        // Clearing for each id makes the check below count exactly one trap per refused Create.
        traps.clear();
        EXPECT_EQ(Factory().Create(id), nullptr) << id;
        EXPECT_THAT(traps, ElementsAre("false")) << id;
        EXPECT_EQ(Registry().Find(id), nullptr) << id;
    }
}

TEST_F(WindowHandlersTest, AWindowNotBuiltYetAnswersNullWithoutTheTrap)
{
    // A window without a maker in the table.
    Factory().SetMaker(1, {});
    EXPECT_EQ(Factory().Create(1), nullptr);
    // An empty maker gives a quiet null, unlike the refused ids of the test above, which trap.
    EXPECT_THAT(traps, IsEmpty());
    // A maker whose handler answers another id is refused and its handler deleted.
    Factory().SetMaker(2, [this] { return new RecordingWnd(3, log); });
    EXPECT_EQ(Factory().Create(2), nullptr);
    // The handler made for 2 answered 3, so neither id may be left holding it.
    EXPECT_EQ(Registry().Find(3), nullptr);
}

TEST_F(WindowHandlersTest, TheRegistryKeysByIdAndRefusesATakenId)
{
    RecordingWnd first(8, log);
    RecordingWnd second(8, log);
    EXPECT_TRUE(Registry().Register(&first));
    EXPECT_FALSE(Registry().Register(&second));
    EXPECT_FALSE(Registry().Register(nullptr));
    EXPECT_TRUE(Registry().IsShown(8));
    // Unregister hands the pointer back without deleting it. Both handlers live on the stack, so
    // the registry must let go of the first before the scope ends.
    EXPECT_EQ(Registry().Unregister(8), &first);
    EXPECT_EQ(Registry().Unregister(8), nullptr);
    EXPECT_FALSE(Registry().IsShown(8));
}

TEST_F(WindowHandlersTest, TheSystemWindowQueryAsksTheRegistry)
{
    Record({Framework::UI::IUIHandler::IReference::kSystemWindow});
    EXPECT_FALSE(Registry().IsShown(35));
    EXPECT_TRUE(Offer(new Framework::GameHandler::Message::SystemWnd::ShowUI()));
    EXPECT_TRUE(Registry().IsShown(35));
    EXPECT_TRUE(Offer(new Framework::GameHandler::Message::SystemWnd::HideUI()));
    EXPECT_FALSE(Registry().IsShown(35));
}

TEST_F(WindowHandlersTest, BroadcastWalksAscendingIdsToTheFirstTakerAndNeverReachesAnOwnerMadeHandler)
{
    constexpr std::uint32_t kUpdate = 0x70080002;
    Record({3, 40}, {});
    Record({8}, {kUpdate});
    // Created in descending order, so the ascending log below can only come from the walk.
    for (std::int32_t id : {40, 8, 3})
        ASSERT_NE(Factory().Create(id), nullptr);
    RecordingWnd login(22, log, {kUpdate});  // made by its owner: never registered

    Framework::GameHandler::Message::Skill::RefreshAll other;
    // No handler takes this type, so all three are asked and the answer is false.
    EXPECT_FALSE(Registry().Broadcast(&other));
    EXPECT_THAT(log, ElementsAre("3 message 70140002", "8 message 70140002", "40 message 70140002"));

    log.clear();
    // Broadcast gets a raw pointer; the unique_ptr keeps the message and frees it.
    std::unique_ptr<Framework::System::IMessage> update(new Framework::System::Message::Heap<kUpdate>());
    EXPECT_TRUE(Registry().Broadcast(update.get()));
    // Handler 40 is missing because the walk stops at 8.
    EXPECT_THAT(log, ElementsAre("3 message 70080002", "8 message 70080002")) << "8 took it";
}

TEST_F(WindowHandlersTest, BroadcastSkipsAHandlerThatTheWalkRemoved)
{
    Record({3, 8, 12});
    for (std::int32_t id : {3, 8, 12})
        ASSERT_NE(Factory().Create(id), nullptr);
    // Runs while the broadcast is at 3, deleting a handler the walk has yet to reach. The walk
    // must not call 8 afterwards, yet must go on to 12.
    Open(3)->onMessage = [] { Factory().Destroy(8); };

    Framework::GameHandler::Message::Skill::RefreshAll other;
    EXPECT_FALSE(Registry().Broadcast(&other));
    EXPECT_THAT(log, ElementsAre("3 message 70140002", "12 message 70140002"));
    EXPECT_EQ(Registry().Find(8), nullptr);
    EXPECT_NE(Registry().Find(12), nullptr);
}

TEST_F(WindowHandlersTest, RefreshAllReappliesEveryWindowButTheChatBubblesAndPostsTheStackCountOnce)
{
    Registry().RefreshAll();
    ASSERT_EQ(kernel.posted.size(), 1u) << "also with no window open";
    EXPECT_EQ(kernel.posted[0]->GetType(), Model::Message::EnvWnd::StackCount::kType);
    EXPECT_NE(Model::Message::EnvWnd::StackCount::kType, Model::Message::EnvWnd::HideEnvWnd::kType);
    kernel.posted.clear();

    Record({8, 32});
    ASSERT_NE(Factory().Create(8), nullptr);
    ASSERT_NE(Factory().Create(32), nullptr);
    const auto panel = [](std::int32_t id) {
        Framework::UI::IUIHandler* handler = Framework::UI::IUIHandler::IReference::ms_pInstance->Find(id);
        return static_cast<std::uint32_t>(handler->GetWindow()->FindByName("bg")->GetId());
    };
    // Creating the windows has drawn them already; only what RefreshAll draws may count.
    drawn.states.clear();
    Registry().RefreshAll();
    EXPECT_EQ(drawn.states.count(panel(8)), 1u);
    EXPECT_EQ(drawn.states.count(panel(32)), 0u);
    // One post for the whole call, although two windows are open.
    EXPECT_EQ(kernel.PostedOf<Model::Message::EnvWnd::StackCount>().size(), 1u);
}

TEST_F(WindowHandlersTest, TheMovingOperationsKeepTheSizeAndCentreWithHalvesTowardZero)
{
    Record({8});
    Framework::UI::IUIHandler* window = Factory().Create(8);
    Framework::UIHandler::Handler::CenterAt(window, 400, 300);
    // The window is 201 by 101, so the halves are 100 and 50: 400 - 100 = 300 and 300 - 50 = 250.
    // Rounding the halves up would give 299 and 249.
    EXPECT_EQ(At(window), std::make_pair(300, 250));
    Framework::UIHandler::Handler::MoveTo(window, 7, 9);
    std::int32_t x = 0;
    std::int32_t y = 0;
    Framework::UIHandler::Handler::GetPosition(window, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 9));
    const Framework::UI::Rect rect = window->GetWindow()->GetState().rect;
    EXPECT_EQ(rect.right - rect.left, 201);
    EXPECT_EQ(rect.bottom - rect.top, 101);

    // A handler without a window is left alone.
    Framework::UIHandler::Handler::MoveTo(nullptr, 1, 1);
    Framework::UIHandler::Handler::GetPosition(nullptr, x, y);
    // x and y still held 7 and 9, so the zeros show that a null handler writes both outputs.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
}

TEST_F(WindowHandlersTest, DestroyingTheHandlersDeletesTheOpenWindowsAndRecreatingStartsAfresh)
{
    Record({8});
    ASSERT_NE(Factory().Create(8), nullptr);
    const std::uint32_t generation = Windows().GetGeneration();
    Framework::UIHandler::DestroyHandlers();  // the sanitizer sees a leaked handler
    EXPECT_EQ(Framework::UI::IUIHandler::IReference::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UI::IUIHandler::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::UIHandler::IWndManager::ms_pInstance, nullptr);
    // Registry() and Windows() are used again below, so the singletons must exist first.
    Framework::UIHandler::CreateHandlers();
    EXPECT_GT(Windows().GetGeneration(), generation);
    EXPECT_EQ(Registry().Find(8), nullptr);
}

} // namespace
} // namespace WindowHandlers
