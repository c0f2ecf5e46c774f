// Windows: layering in the registry, the modal window, title drags, placement, closing, and the
// keyboard focus that the window handler moves and follows.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/message.h"
#include "module/ui/window.h"
#include "recording_kernel.h"
#include "ui_controls.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::IWindow;
using Framework::UI::Rect;
using Framework::UI::WindowDesc;
using testing::ElementsAre;
using testing::IsEmpty;
using UIDoubles::TestControl;

// A key receiver or shortcut that writes its name into the log.
class WindowTestTaker final : public IWindow::IFocusReceiver, public IWindow::IHandler::IShortcut {
public:
    WindowTestTaker(std::string name, UIDoubles::Log& log) : m_strName(std::move(name)), m_Log(log) {}
    // One override serves both interfaces, so the same class can stand as a focus receiver or as a
    // shortcut. It logs before it answers, so refusals are in the log too.
    bool OnMessage(Framework::System::IMessage*) override
    {
        m_Log.lines.push_back(m_strName);
        return takes;
    }

    // While false the message goes on to the next taker. A test can switch it between two
    // messages.
    bool takes = false;

private:
    std::string m_strName;
    UIDoubles::Log& m_Log;
};

// The rectangle is left, top, right, bottom and not a size: {100, 100, 300, 200} is a window of
// 200 x 100.
WindowDesc WindowDescOf(const std::string& name, Rect rect, std::int32_t layerType = Framework::UI::kLayerNormal)
{
    WindowDesc desc;
    desc.name = name;
    desc.state.rect = rect;
    desc.state.layerType = layerType;
    return desc;
}

using UIDoubles::PointerAt;

class WindowProviderTest : public testing::Test {
protected:
    ~WindowProviderTest() override
    {
        // This body runs before the members are destroyed, so the log that the controls write to
        // still exists while the windows go. Closed windows are in the list too, since closing
        // empties a window but does not delete it.
        for (IWindow* window : windows)
            IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    }

    IWindow* Open(const WindowDesc& desc)
    {
        // The pointer is kept for the destructor. A test that destroys a window itself has to take
        // it off the list, or it would be destroyed twice.
        IWindow* window = IWindow::IFactory::ms_pInstance->CreateWindow();
        EXPECT_TRUE(window->Create(desc));
        windows.push_back(window);
        return window;
    }

    // A composite of the name and rectangle under the window's root with a control of the type.
    IControl::IComposite* AddControl(IWindow* window, const std::string& name, Rect rect,
                                     std::int32_t type = IControl::kButton)
    {
        // The composite goes into the window first and gets its control afterwards. From then on
        // the window's tree owns both: when the tree is destroyed the control goes too and logs
        // its name with a ~ in front. The rectangle is relative to the window's corner.
        IControl::IComposite* composite = IControl::IFactory::ms_pInstance->CreateComposite();
        Framework::UI::ControlDesc desc;
        desc.name = name;
        desc.rect = rect;
        EXPECT_TRUE(composite->Create(desc));
        EXPECT_TRUE(window->AttachComposite(composite));
        auto* control = new TestControl(type, &log);
        control->SetName(name);
        IControl::IReference::ms_pInstance->Register(control);
        control->SetComposite(composite);
        composite->SetControl(control);
        return composite;
    }

    static TestControl* ControlOf(IControl::IComposite* composite)
    {
        // The cast holds for composites from AddControl, whose control is a TestControl, and not
        // for those made straight from the factory.
        return static_cast<TestControl*>(composite->GetControl());
    }

    bool Press(std::uint32_t target, std::uint32_t kind = 1, MouseRecord mouse = {})
    {
        // Kinds 1, 3 and 5 act as presses in these tests and 0 as a move. The target is a
        // composite's id, or MouseRecord::kNone for the world.
        CMouseEventMsg press(target, kind, mouse);
        return IWindow::IHandler::ms_pInstance->OnMessage(&press);
    }

    // The mouse record carries the current point and the one before it, and a window moves by
    // their difference. With dropped set the message is the release that ends the drag.
    bool Drag(std::int32_t button, MouseRecord mouse, bool dropped = false)
    {
        PressRecord held;
        held.button = button;
        CDragNDropMsg drag(0, dropped ? 1 : 0, held, mouse);
        return IWindow::IHandler::ms_pInstance->OnMessage(&drag);
    }

    // Members are built in this order, and draws is built from the log, so the log has to come
    // first.
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    Framework::UI::Construct::Provider construct;
    std::vector<IWindow*> windows;
};

TEST_F(WindowProviderTest, TheLastWindowMadeIsInFrontAndAPressBringsAnotherForward)
{
    IWindow* system = Open(WindowDescOf("system", {0, 0, 50, 50}, Framework::UI::kLayerSystem));
    IWindow* back = Open(WindowDescOf("back", {0, 0, 100, 100}));
    IWindow* front = Open(WindowDescOf("front", {0, 0, 100, 100}));
    IControl::IComposite* button = AddControl(back, "button", {10, 10, 20, 20});
    EXPECT_GT(front->GetDepth(), back->GetDepth());
    // Each opening or raise hands out a layer 0x10000 above the last. This is the third window, so
    // its layer is 0x10030000, and its depth adds 0x10000000 to that.
    EXPECT_EQ(front->GetDepth(), 0x10000000u + 0x10030000u);
    // The front id names the window raised last, not the one with the greatest depth, which is the
    // system window as the checks below show.
    EXPECT_EQ(IWindow::IReference::ms_pInstance->GetFrontId(), front->GetId());

    // The press raises the window but is not taken, so the result is false.
    EXPECT_FALSE(Press(static_cast<std::uint32_t>(button->GetId())));
    EXPECT_EQ(back->GetState().layer, 0x10040000);
    EXPECT_GT(back->GetDepth(), front->GetDepth());
    EXPECT_EQ(IWindow::IReference::ms_pInstance->GetFrontId(), back->GetId());
    EXPECT_EQ(button->GetState().layer, back->GetComposite()->GetState().layer) << "the tree follows the root";

    // A hundred raises use up a hundred layers without reaching the system window. The last one, i
    // = 99, raises front, which the final check relies on.
    for (int i = 0; i < 100; ++i)
        IWindow::IReference::ms_pInstance->BringToFront(i % 2 == 0 ? back->GetId() : front->GetId());
    EXPECT_GT(system->GetDepth(), back->GetDepth());
    EXPECT_GT(system->GetDepth(), front->GetDepth());
    IWindow::IReference::ms_pInstance->BringToFront(0x7fffffff);
    IWindow::IReference::ms_pInstance->ReLayer(0x7fffffff);
    EXPECT_EQ(IWindow::IReference::ms_pInstance->GetFrontId(), front->GetId()) << "an unknown id does nothing";
}

TEST_F(WindowProviderTest, PastTheLastLayerEveryWindowIsReLayeredInRegistrationOrder)
{
    IWindow* first = Open(WindowDescOf("first", {0, 0, 10, 10}));
    IWindow* second = Open(WindowDescOf("second", {0, 0, 10, 10}));
    IWindow* third = Open(WindowDescOf("third", {0, 0, 10, 10}));
    IWindow::IReference& registry = *IWindow::IReference::ms_pInstance;
    std::int32_t calls = 3; // the three openings
    // Call n gives the layer 0x10000000 + n * 0x10000. Call 3840 is 0xf00 steps, which makes
    // 0x1f000000, and after it GetLayer is past kMaxLayer and the loop stops.
    while (registry.GetLayer() <= IWindow::IReference::kMaxLayer) {
        registry.BringToFront(third->GetId());
        ++calls;
    }
    EXPECT_EQ(calls, 3840);
    EXPECT_EQ(third->GetState().layer, 0x1f000000);

    // This raise finds the layers used up, so they are dealt out again from 0x10010000. The
    // windows keep their order of registration, except that the raised one moves to the end:
    // second, third, first.
    registry.BringToFront(first->GetId());
    EXPECT_EQ(second->GetState().layer, 0x10010000);
    EXPECT_EQ(third->GetState().layer, 0x10020000);
    EXPECT_EQ(first->GetState().layer, 0x10030000) << "the raised window comes last";
    EXPECT_EQ(registry.GetLayer(), 0x10040000);
    EXPECT_EQ(registry.GetFrontId(), first->GetId());
    // GetLayer already stands one step past the raised window, and NextLayer returns the step
    // after that.
    EXPECT_EQ(registry.NextLayer(), 0x10050000);
}

TEST_F(WindowProviderTest, AModalWindowAloneGetsMessagesAndTakesEveryMouseMessage)
{
    IWindow* plain = Open(WindowDescOf("plain", {0, 0, 100, 100}));
    IControl::IComposite* outside = AddControl(plain, "outside", {0, 0, 10, 10}, IControl::kEdit);
    WindowDesc modalDesc = WindowDescOf("modal", {0, 0, 100, 100});
    modalDesc.modal = true;
    IWindow* modal = Open(modalDesc);
    IControl::IComposite* inside = AddControl(modal, "inside", {0, 0, 10, 10}, IControl::kEdit);
    WindowTestTaker shortcut("shortcut", log);
    IWindow::IHandler::ms_pInstance->AddShortcut(&shortcut);
    EXPECT_EQ(IWindow::IReference::ms_pInstance->GetModal(), modal);

    log.lines.clear();
    // The press aims at a control of the other window, yet it is passed to the modal window's
    // control and reported as taken.
    EXPECT_TRUE(Press(static_cast<std::uint32_t>(outside->GetId())));
    EXPECT_TRUE(Drag(1, PointerAt(5, 5)));
    EXPECT_THAT(log.lines, ElementsAre("inside message", "inside message"))
        << "the other window and the shortcuts never see it";
    EXPECT_FALSE(outside->HasFocus()) << "a press outside the modal window does not move the focus";

    EXPECT_TRUE(Press(static_cast<std::uint32_t>(inside->GetId())));
    EXPECT_TRUE(inside->HasFocus());
    log.lines.clear();
    // A key is no mouse message, so the modal window does not swallow it: it goes to the control
    // inside, then to the shortcut, and comes back false as neither takes it.
    CKeyDownMsg key(65);
    EXPECT_FALSE(IWindow::IHandler::ms_pInstance->OnMessage(&key));
    EXPECT_THAT(log.lines, ElementsAre("inside message", "shortcut"));
    // The shortcut is a local whose address was given to the handler, so it has to be removed
    // before the test ends.
    IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

TEST_F(WindowProviderTest, ALeftDragOnTheTitleMovesTheWindowAndStopsAtTheEdges)
{
    WindowDesc desc = WindowDescOf("dragged", {100, 100, 300, 200});
    desc.title = {0, 0, 200, 20};
    IWindow* window = Open(desc);
    IControl::IComposite* title = AddControl(window, "title", {0, 0, 200, 20});
    IControl::IComposite* body = AddControl(window, "body", {0, 20, 200, 100});
    std::int32_t x = 0;
    std::int32_t y = 0;

    Drag(1, PointerAt(150, 150, 110, 110));
    window->GetPosition(x, y);
    EXPECT_EQ(x, 100) << "no drag without a press on the title";

    // The press at y 150 is 50 below the window's top at 100, past the title's height of 20.
    Press(static_cast<std::uint32_t>(body->GetId()), 1, PointerAt(110, 150));
    Drag(1, PointerAt(150, 170, 110, 150));
    window->GetPosition(x, y);
    EXPECT_EQ(x, 100) << "a press below the title starts no drag";

    // (110, 105) is (10, 5) inside the window and so within the title, which readies the drag. The
    // ignored right-button drag leaves it ready for the left one that follows.
    Press(static_cast<std::uint32_t>(title->GetId()), 1, PointerAt(110, 105));
    Drag(2, PointerAt(150, 150, 110, 105));
    window->GetPosition(x, y);
    EXPECT_EQ(x, 100) << "a right-button drag does nothing";
    // The pointer goes from (110, 105) to (140, 125), so the window moves by 30 and 20, from (100,
    // 100) to (130, 120).
    Drag(1, PointerAt(140, 125, 110, 105));
    window->GetPosition(x, y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 120);
    EXPECT_EQ(window->GetState().rect, (Rect{130, 120, 330, 220}));
    // Children keep their offset: the body's {0, 20, 200, 100} is shifted by the window's (130,
    // 120).
    EXPECT_EQ(body->GetState().rect, (Rect{130, 140, 330, 220}));
    // The pointer moves by -140 and 175. The left edge would be 130 - 140 = -10 and is held at 0
    // with the width kept; the top becomes 120 + 175 = 295. The release still moves the window
    // before it ends the drag.
    Drag(1, PointerAt(0, 300, 140, 125), true);
    EXPECT_EQ(window->GetState().rect, (Rect{0, 295, 200, 395})) << "stopped at 0 on the left";
    Drag(1, PointerAt(0, 0, 0, 300));
    EXPECT_EQ(window->GetState().rect, (Rect{0, 295, 200, 395})) << "the release ended the drag";
}

TEST_F(WindowProviderTest, PlacementAndClosing)
{
    IWindow* window = Open(WindowDescOf("placed", {0, 0, 200, 100}));
    AddControl(window, "child", {0, 0, 10, 10});
    // Half of the size 200 x 100 is taken off the point: 400 - 100 = 300 and 300 - 50 = 250.
    window->CenterAt(400, 300);
    std::int32_t x = 0;
    std::int32_t y = 0;
    window->GetPosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 250);
    // MoveTo accepts a negative position, unlike a drag, which stops at the edge.
    window->MoveTo(-5, 7);
    EXPECT_EQ(window->GetState().rect, (Rect{-5, 7, 195, 107}));
    EXPECT_NE(window->FindByName("child"), nullptr);
    EXPECT_EQ(window->FindById(window->GetComposite()->GetId()), nullptr) << "never the root itself";
    // A window that already has its tree refuses a second Create.
    EXPECT_FALSE(window->Create(window->GetDesc()));

    log.lines.clear();
    // Closing destroys the tree and takes the window out of the registry, but the object lives on
    // without a root, and later calls of Close and SetState answer false.
    EXPECT_TRUE(window->Close());
    EXPECT_THAT(log.lines, ElementsAre("~child")) << "the whole tree goes";
    EXPECT_EQ(IWindow::IReference::ms_pInstance->First(), nullptr);
    EXPECT_EQ(window->GetComposite(), nullptr);
    EXPECT_FALSE(window->Close());
    EXPECT_FALSE(window->SetState({}));

    IWindow* unknown = Open(WindowDescOf("unknown", {0, 0, 10, 10}));
    AddControl(unknown, "kept", {0, 0, 5, 5});
    EXPECT_TRUE(IWindow::IReference::ms_pInstance->Unregister(unknown));
    EXPECT_FALSE(unknown->Close()) << "refused when the registry does not know it";
    // The test destroys this window itself, so it leaves the list. pop_back finds the right one
    // because it was opened last.
    windows.pop_back();
    log.lines.clear();
    IWindow::IFactory::ms_pInstance->DestroyWindow(unknown);
    EXPECT_THAT(log.lines, ElementsAre("~kept")) << "deleting it still destroys its tree";
}

TEST_F(WindowProviderTest, ThePressedCompositeTakesTheFocusAndKeysFollowIt)
{
    IWindow* window = Open(WindowDescOf("focus", {0, 0, 100, 100}));
    IControl::IComposite* first = AddControl(window, "first", {0, 0, 10, 10}, IControl::kEdit);
    IControl::IComposite* second = AddControl(window, "second", {10, 0, 20, 10}, IControl::kEdit);
    WindowTestTaker receiver("receiver", log);
    WindowTestTaker shortcut("shortcut", log);
    window->SetFocusReceiver(&receiver);
    IWindow::IHandler::ms_pInstance->AddShortcut(&shortcut);
    const auto firstId = static_cast<std::uint32_t>(first->GetId());
    const auto secondId = static_cast<std::uint32_t>(second->GetId());

    // The three kinds press first, second and first again, so each one has to move the focus for
    // its check to pass.
    for (std::uint32_t kind : {1u, 3u, 5u}) {
        Press(kind == 3 ? secondId : firstId, kind);
        EXPECT_EQ(kind == 3 ? second->HasFocus() : first->HasFocus(), true) << kind;
    }
    EXPECT_FALSE(second->HasFocus());
    // The first press finds no old focus and gives one change. The second takes the focus from
    // first and gives it to second, the third goes back the same way, so the control hears 1 + 2 +
    // 2 = 5 changes.
    EXPECT_THAT(ControlOf(first)->focusChanges,
                ElementsAre(first->GetId(), first->GetId(), second->GetId(), second->GetId(), first->GetId()))
        << "the old composite's KillFocus, then the new one's SetFocus, each broadcast";
    Press(MouseRecord::kNone);
    EXPECT_TRUE(first->HasFocus()) << "a press on the world leaves the focus";

    log.lines.clear();
    CKeyDownMsg key(65);
    EXPECT_FALSE(IWindow::IHandler::ms_pInstance->OnMessage(&key));
    // A key goes to the window's receiver, then to the focused control, then to the shortcuts, and
    // ends at the one that takes it.
    EXPECT_THAT(log.lines, ElementsAre("receiver", "first message", "shortcut"));
    receiver.takes = true;
    log.lines.clear();
    EXPECT_TRUE(IWindow::IHandler::ms_pInstance->OnMessage(&key));
    EXPECT_THAT(log.lines, ElementsAre("receiver"));

    Framework::UI::Message::Focus::Force force(second->GetId());
    EXPECT_TRUE(IWindow::IHandler::ms_pInstance->OnMessage(&force));
    EXPECT_TRUE(second->HasFocus());
    EXPECT_FALSE(first->HasFocus());
    log.lines.clear();
    // Detaching destroys the composite, so second must not be used after this. The focus was on it
    // and now leads to no composite.
    window->DetachComposite(second);
    EXPECT_THAT(log.lines, ElementsAre("~second"));
    EXPECT_EQ(window->FindByName("second"), nullptr);
    // The receiver would let the key pass now, so its absence from the log shows that it was not
    // even asked.
    receiver.takes = false;
    log.lines.clear();
    EXPECT_FALSE(IWindow::IHandler::ms_pInstance->OnMessage(&key));
    EXPECT_THAT(log.lines, ElementsAre("shortcut")) << "a vanished focus asks only the shortcuts";

    Framework::UI::Message::Focus::Force none(-1);
    EXPECT_TRUE(IWindow::IHandler::ms_pInstance->OnMessage(&none));
    EXPECT_EQ(static_cast<Framework::UI::Window::Handler*>(IWindow::IHandler::ms_pInstance)->GetFocusId(), -1);
    IWindow::IHandler::ms_pInstance->RemoveShortcut(&shortcut);
}

TEST_F(WindowProviderTest, TheWindowAndControlUnderTheCursorArePublished)
{
    RecordingKernel kernel;
    IWindow* window = Open(WindowDescOf("published", {0, 0, 100, 100}));
    IControl::IComposite* panel = AddControl(window, "panel", {0, 0, 50, 50});
    // This composite gets no control. It is still published under its own name and not under that
    // of the panel it hangs from.
    IControl::IComposite* deep = IControl::IFactory::ms_pInstance->CreateComposite();
    Framework::UI::ControlDesc deepDesc;
    deepDesc.name = "deep";
    ASSERT_TRUE(deep->Create(deepDesc));
    ASSERT_TRUE(Framework::UI::AttachComposite(panel, deep));
    IWindow* other = Open(WindowDescOf("other", {0, 0, 100, 100}));
    IControl::IComposite* unregistered = AddControl(other, "unregistered", {0, 0, 10, 10});
    // The window object and its tree stay alive; they are just no longer known to the registry.
    ASSERT_TRUE(IWindow::IReference::ms_pInstance->Unregister(other));
    IControl::IComposite* loose = IControl::IFactory::ms_pInstance->CreateComposite();
    ASSERT_TRUE(loose->Create(deepDesc));

    struct Case {
        const char* what;
        std::int32_t target;
        const char* window; // null: nothing is published
        const char* control;
    };
    const Case cases[] = {
        {"a control below the root", panel->GetId(), "published", "panel"},
        {"a composite below a control", deep->GetId(), "published", "deep"},
        {"the root itself", window->GetComposite()->GetId(), nullptr, nullptr},
        {"a composite of an unregistered window", unregistered->GetId(), nullptr, nullptr},
        {"a composite of no window", loose->GetId(), nullptr, nullptr},
        {"the world", static_cast<std::int32_t>(MouseRecord::kNone), nullptr, nullptr},
    };
    const auto& entries = kernel.GetSystemInformation()->GetEntries();
    for (const Case& c : cases) {
        // Both entries are reset for each case, so a case that publishes nothing is recognised by
        // "before" staying in place.
        kernel.SetSystemInfo("window_under_cursor", "before");
        kernel.SetSystemInfo("control_under_cursor", "before");
        CMouseEventMsg moved(static_cast<std::uint32_t>(c.target), 0, MouseRecord{});
        EXPECT_FALSE(IWindow::IReference::ms_pInstance->OnMessage(&moved)) << c.what;
        EXPECT_EQ(entries.at("window_under_cursor"), c.window != nullptr ? c.window : "before") << c.what;
        EXPECT_EQ(entries.at("control_under_cursor"), c.control != nullptr ? c.control : "before") << c.what;
    }
    // This composite was attached to no window, so no window's tree takes it along and the test
    // has to destroy it.
    IControl::IFactory::ms_pInstance->DestroyComposite(loose);
    // Puts the window back, so that the fixture destroys one the registry knows.
    EXPECT_TRUE(IWindow::IReference::ms_pInstance->Register(other));
}

} // namespace
