// The composite tree: geometry from the parent, visibility and enabling of a subtree, growth, the
// searches, closing, and the routes of messages, control events and object events.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/control/composite.h"
#include "module/ui/control/event.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/ui/window/provider.h"
#include "platform/debug.h"
#include "ui_controls.h"

namespace {

using Framework::UI::ControlDesc;
using Framework::UI::ControlState;
using Framework::UI::IControl;
using Framework::UI::Rect;
using testing::ElementsAre;
using testing::IsEmpty;
using UIDoubles::TestControl;

// A window handler that writes what it is offered into the log.
class CompositeTestHandler final : public Framework::UI::IUIHandler {
public:
    // Keeps a reference, so the log has to outlive the handler; the fixture declares the log first
    // for that.
    explicit CompositeTestHandler(UIDoubles::Log& log) : m_Log(log) {}
    // Object events arrive here last, after the composites from the raiser up to the root have
    // declined them.
    bool OnControlEvent(IControl::IEvent* event) override
    {
        m_Log.lines.push_back("handler event " + std::to_string(event->GetKind()));
        return takes;
    }
    // Control events arrive here first, before the root composite; answering true keeps them from
    // the whole tree.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override
    {
        m_Log.lines.push_back("handler child " + std::to_string(type) + " " + name + " " + std::to_string(subtype) +
                              " " + std::to_string(parameter));
        return takes;
    }

    // The answer of both methods. While false, events pass the handler and the log shows their
    // full route.
    bool takes = false;

private:
    UIDoubles::Log& m_Log;
};

// The remaining settings keep the defaults of ControlDesc; a test that needs another value, such
// as visible or border, changes the returned copy.
ControlDesc DescOf(const std::string& name, Rect rect = {}, std::int32_t horizontal = Framework::UI::kAlignNear,
                   std::int32_t vertical = Framework::UI::kAlignNear)
{
    ControlDesc desc;
    desc.name = name;
    desc.rect = rect;
    desc.horizontalAlign = horizontal;
    desc.verticalAlign = vertical;
    return desc;
}

class CompositeTest : public testing::Test {
protected:
    CompositeTest()
    {
        // The hook captures this fixture, so the destructor has to take it away before the list of
        // traps is gone.
        Platform::SetDebugTrapHook([this](const char* text) { traps.emplace_back(text); });
        window.SetHandler(&handler);
    }
    ~CompositeTest() override { Platform::SetDebugTrapHook(nullptr); }

    // A root composite of the desc with a control of the desc's name, owned by the window.
    IControl::IComposite* MakeRoot(const ControlDesc& desc)
    {
        // Replaces a root made earlier in the same test, which is destroyed with its subtree.
        root.reset(IControl::IFactory::ms_pInstance->CreateComposite());
        EXPECT_TRUE(root->Create(desc));
        // A root has no parent to take the owner from, so it is set by hand; composites attached
        // below it then report the same window.
        root->SetOwner(&window);
        root->Refresh();
        Bind(*root);
        return root.get();
    }

    // A composite of the desc attached under the parent, with a control of the desc's name.
    IControl::IComposite* Add(IControl::IComposite* parent, const ControlDesc& desc, bool withControl = true)
    {
        // After the attach the parent owns the composite and the returned pointer is just a view
        // of it. RemoveChild hands it back, and then the caller has to destroy it.
        IControl::IComposite* composite = IControl::IFactory::ms_pInstance->CreateComposite();
        EXPECT_TRUE(composite->Create(desc));
        EXPECT_TRUE(Framework::UI::AttachComposite(parent, composite));
        if (withControl)
            Bind(*composite);
        return composite;
    }

    // The cast is unchecked: it holds because Bind puts nothing but TestControl into these
    // composites. For a composite added without a control the result is null.
    TestControl* ControlOf(IControl::IComposite* composite) { return static_cast<TestControl*>(composite->GetControl()); }

    std::vector<std::string> traps;
    // The order of the members matters, as they are destroyed in reverse: the log goes after the
    // draw factory, the handler and the controls that write into it.
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    Framework::UI::Construct::Provider construct;
    CompositeTestHandler handler{log};
    Framework::UI::Window::Provider window{Framework::UI::IWindow::kFirstWindowId}; // not created: it only hands events on
    // Declared last and so destroyed first, while the construct's factory and registry and the
    // window still exist for its closing.
    std::unique_ptr<IControl::IComposite> root;

private:
    // Every control is of type kButton and bears its composite's name, so a log line such as
    // "middle message" names the composite that was reached.
    void Bind(IControl::IComposite& composite)
    {
        auto* control = new TestControl(IControl::kButton, &log);
        control->SetName(composite.GetName());
        // Registered before it is handed over, so that the registry can find it by its composite
        // and drop it when the composite closes.
        IControl::IReference::ms_pInstance->Register(control);
        control->SetComposite(&composite);
        // From here the composite owns the control and destroys it at its own Close; the test must
        // not delete it.
        EXPECT_TRUE(composite.SetControl(control));
    }
};

TEST_F(CompositeTest, AChildIsPlacedOnItsParentByItsAlignmentAndClipped)
{
    // The parent is 300 wide and 100 high with its centre at (250, 250); the expected rectangles
    // below follow from these numbers.
    IControl::IComposite* parent = MakeRoot(DescOf("parent", {100, 200, 400, 300}));
    EXPECT_EQ(parent->GetState().rect, (Rect{100, 200, 400, 300}));

    struct Case {
        const char* name;
        ControlDesc desc;
        Rect rect;
        Rect clip;
    };
    // The same rectangle as the bordered case, so the two rows differ in the clip alone.
    ControlDesc unbordered = DescOf("unbordered", {-50, -150, 10, 10});
    unbordered.border = false;
    // Near adds to the parent's left and top: 100 + 10 = 110. Inverse measures the right side
    // inwards: 400 - 20 = 380. Centre counts from 250, giving 240 to 260, and far from 400, giving
    // 380 to 430. The clip is the part within the parent, so 430 is cut to 400; without a border
    // the child keeps its whole rectangle as the clip.
    const Case cases[] = {
        {"near", DescOf("near", {10, 10, 110, 30}), {110, 210, 210, 230}, {110, 210, 210, 230}},
        {"inverse", DescOf("inverse", {10, 10, 20, 30}, Framework::UI::kAlignInverse), {110, 210, 380, 230},
         {110, 210, 380, 230}},
        {"centre", DescOf("centre", {-10, -5, 10, 5}, Framework::UI::kAlignCentre, Framework::UI::kAlignCentre),
         {240, 245, 260, 255}, {240, 245, 260, 255}},
        {"far", DescOf("far", {-20, -20, 30, 0}, Framework::UI::kAlignFar, Framework::UI::kAlignFar),
         {380, 280, 430, 300}, {380, 280, 400, 300}},
        {"bordered", DescOf("bordered", {-50, -150, 10, 10}), {50, 50, 110, 210}, {100, 200, 110, 210}},
        {"unbordered", unbordered, {50, 50, 110, 210}, {50, 50, 110, 210}},
    };
    for (const Case& c : cases) {
        IControl::IComposite* child = Add(parent, c.desc);
        EXPECT_EQ(child->GetState().rect, c.rect) << c.name;
        EXPECT_EQ(child->GetState().clip, c.clip) << c.name;
        EXPECT_EQ(ControlOf(child)->updates.back(), child->GetState()) << c.name << ": the control got the state";
        EXPECT_EQ(child->GetOwner(), &window) << c.name;
        EXPECT_EQ(child->GetParent(), parent) << c.name;
    }

    // An odd width is needed to see the rounding: half of 801 is 400.5, and the child's left of 0
    // is placed at 400.
    std::unique_ptr<IControl::IComposite> wide(IControl::IFactory::ms_pInstance->CreateComposite());
    ASSERT_TRUE(wide->Create(DescOf("wide", {0, 0, 801, 10})));
    wide->Refresh();
    IControl::IComposite* centred = Add(wide.get(), DescOf("centred", {0, 0, 2, 2}, Framework::UI::kAlignCentre));
    EXPECT_EQ(centred->GetState().rect.left, 400) << "the centre rounds toward zero";
}

TEST_F(CompositeTest, HidingAndDisablingReachTheWholeSubtree)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    IControl::IComposite* middle = Add(top, DescOf("middle", {0, 0, 50, 50}));
    IControl::IComposite* leaf = Add(middle, DescOf("leaf", {0, 0, 10, 10}));
    // The leaf would take the key if it were offered it, so a false result from the top proves
    // that the walk did not get there.
    ControlOf(leaf)->takesMessages = true;
    CKeyDownMsg key(65);

    middle->SetVisible(false);
    EXPECT_FALSE(middle->GetState().visible);
    EXPECT_FALSE(leaf->GetState().visible) << "hidden with its parent at once";
    // The desc keeps the leaf's own wish and the state the combined result, which is why showing
    // the middle again brings the leaf back without a call on the leaf.
    EXPECT_TRUE(leaf->GetDesc().visible);
    log.lines.clear();
    EXPECT_FALSE(top->OnMessage(&key));
    EXPECT_THAT(log.lines, ElementsAre("top message")) << "a hidden child is not offered the message";
    middle->SetVisible(true);
    EXPECT_TRUE(leaf->GetState().visible);

    log.lines.clear();
    middle->SetEnable(false);
    // The controls are told at once, parent before child, unlike the state below, which waits for
    // a refresh.
    EXPECT_THAT(log.lines, ElementsAre("middle disable", "leaf disable"));
    EXPECT_FALSE(leaf->IsEnabled());
    EXPECT_TRUE(leaf->GetState().enabled) << "the state follows at the next refresh";
    log.lines.clear();
    // The top is still enabled, so its own control sees the key; the walk stops short of the
    // middle and so of the leaf.
    EXPECT_FALSE(top->OnMessage(&key));
    EXPECT_FALSE(leaf->OnMessage(&key)) << "a disabled composite refuses at once";
    EXPECT_THAT(log.lines, ElementsAre("top message"));
    top->Refresh();
    EXPECT_FALSE(leaf->GetState().enabled);

    middle->SetEnable(true);
    log.lines.clear();
    // No Refresh is called after the enabling, yet the key already reaches the leaf again.
    EXPECT_TRUE(top->OnMessage(&key));
    EXPECT_THAT(log.lines, ElementsAre("top message", "middle message", "leaf message"));
}

TEST_F(CompositeTest, MessagesGoToTheControlThenTheChildrenUntilOneTakesIt)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    IControl::IComposite* first = Add(top, DescOf("first"));
    Add(first, DescOf("inner"));
    IControl::IComposite* second = Add(top, DescOf("second"));
    Add(top, DescOf("third"));
    ControlDesc hiddenDesc = DescOf("hidden");
    hiddenDesc.visible = false;
    IControl::IComposite* hidden = Add(top, hiddenDesc);
    // Were the hidden composite offered the key, it would take it and the first result below would
    // be true.
    ControlOf(hidden)->takesMessages = true;
    CKeyDownMsg key(65);

    log.lines.clear();
    EXPECT_FALSE(top->OnMessage(&key));
    // A composite's whole subtree comes before its next sibling, so "inner" stands between "first"
    // and "second".
    EXPECT_THAT(log.lines, ElementsAre("top message", "first message", "inner message", "second message", "third message"));

    ControlOf(second)->takesMessages = true;
    log.lines.clear();
    EXPECT_TRUE(top->OnMessage(&key));
    // The third is missing: once a control takes the message, the siblings after it are not asked.
    EXPECT_THAT(log.lines, ElementsAre("top message", "first message", "inner message", "second message"));

    // A composite without a control still passes the message on to its children.
    IControl::IComposite* bare = Add(top, DescOf("bare"), false);
    IControl::IComposite* underBare = Add(bare, DescOf("under"));
    ControlOf(underBare)->takesMessages = true;
    // With no control to ask, the type is reported as -1.
    EXPECT_EQ(bare->GetControlType(), -1);
    EXPECT_TRUE(bare->OnMessage(&key));
    EXPECT_FALSE(bare->RaiseEvent(0, 0)) << "nothing raises without a control";
}

TEST_F(CompositeTest, MessagesReachTheDepthsOfALongLineOfComposites)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    // line[i] is the composite "c" + i and line[0] is the top, each being the child of the one
    // before.
    std::vector<IControl::IComposite*> line{top};
    for (int i = 1; i < 80; ++i)
        line.push_back(Add(line.back(), DescOf("c" + std::to_string(i))));
    // A second child of c1, placed after c2, so it is reached when the walk has come back from the
    // whole line below c2.
    IControl::IComposite* after = Add(line[1], DescOf("after"));
    CKeyDownMsg key(65);

    ControlOf(line.back())->takesMessages = true;
    log.lines.clear();
    EXPECT_TRUE(top->OnMessage(&key));
    // The top and c1 to c79 make 80 lines; "after" is absent because c79 took the key first.
    ASSERT_EQ(log.lines.size(), 80u);
    EXPECT_EQ(log.lines.back(), "c79 message");

    ControlOf(line.back())->takesMessages = false;
    ControlOf(after)->takesMessages = true;
    line[60]->SetVisible(false);
    log.lines.clear();
    EXPECT_TRUE(top->OnMessage(&key));
    // The top and c1 to c59 make 60 lines and "after" is the 61st. Entry 59 is c59 because the top
    // has entry 0.
    ASSERT_EQ(log.lines.size(), 61u) << "the hidden composite and all below it are passed over";
    EXPECT_EQ(log.lines[59], "c59 message");
    EXPECT_EQ(log.lines.back(), "after message") << "the walk comes back up to the next sibling";
}

TEST_F(CompositeTest, ControlEventsGoTopDownFromTheHandlerToTheRaiser)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    IControl::IComposite* middle = Add(top, DescOf("middle"));
    IControl::IComposite* button = Add(middle, DescOf("button"));
    // A child of the raiser, there to show that the route ends at the raiser and does not go on
    // below it.
    Add(button, DescOf("below"));

    log.lines.clear();
    EXPECT_FALSE(button->RaiseEvent(1, 0x50006));
    // 0x50006 is 5 * 65536 + 6 = 327686; the parameter is passed on unchanged at each station.
    EXPECT_THAT(log.lines, ElementsAre("handler child 1 button 1 327686", "top child 1 button 1 327686",
                                       "middle child 1 button 1 327686", "button child 1 button 1 327686"));

    ControlOf(middle)->takesChildEvents = true;
    log.lines.clear();
    EXPECT_TRUE(button->RaiseEvent(4, 0));
    // The button that raised the event is missing here: an ancestor that takes it keeps it even
    // from the raiser.
    EXPECT_THAT(log.lines, ElementsAre("handler child 1 button 4 0", "top child 1 button 4 0", "middle child 1 button 4 0"));

    handler.takes = true;
    log.lines.clear();
    // Dispatch sends the type and name given by the caller, so the log shows 2 and "other" instead
    // of the button's own values, but the route still begins at the handler.
    EXPECT_TRUE(button->Dispatch(IControl::kEdit, "other", 2, 3));
    EXPECT_THAT(log.lines, ElementsAre("handler child 2 other 2 3"));
}

TEST_F(CompositeTest, ObjectEventsGoBottomUpFromTheRaiserToTheWindow)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    IControl::IComposite* middle = Add(top, DescOf("middle"));
    IControl::IComposite* node = Add(middle, DescOf("node"));
    // The two events differ in kind: the log shows 0 for the click and 1 for the skill.
    Framework::UI::Control::Event::Click click(IControl::kButton, "node", 3, 4);
    Framework::UI::Control::Event::Skill skill(0x1234, 1);

    log.lines.clear();
    EXPECT_FALSE(node->RaiseObjectEvent(&click));
    // The reverse of a control event's route: the raiser is asked first and the handler last.
    EXPECT_THAT(log.lines, ElementsAre("node event 0", "middle event 0", "top event 0", "handler event 0"));

    ControlOf(node)->takesEvents = true;
    // The handler would take the event too, but it writes a line whenever it is asked, so its
    // absence from the log shows who stopped the event.
    handler.takes = true;
    log.lines.clear();
    EXPECT_TRUE(node->RaiseObjectEvent(&skill));
    EXPECT_THAT(log.lines, ElementsAre("node event 1")) << "taken by the raiser, it never reaches the window";

    std::uint32_t skillId = 0;
    std::int32_t action = 0;
    skill.Get(skillId, action);
    EXPECT_EQ(skillId, 0x1234u);
    EXPECT_EQ(action, 1);
    std::int32_t x = 0;
    std::int32_t y = 0;
    click.GetPosition(x, y);
    EXPECT_EQ(click.GetType(), IControl::kButton);
    EXPECT_EQ(click.GetName(), "node");
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST_F(CompositeTest, GrowToFitGrowsOneAxisPerCall)
{
    // A root is measured by its size, here 50 by 20; its position is added when the new edges are
    // set.
    IControl::IComposite* top = MakeRoot(DescOf("top", {10, 20, 60, 40}));
    IControl::IComposite* child = Add(top, DescOf("child", {5, 5, 30, 15}));

    EXPECT_TRUE(top->GrowToFit(80, 50));
    // 10 + 80 = 90 for the right edge. The bottom waits for the next call, so a caller that needs
    // both repeats the call until it returns false.
    EXPECT_EQ(top->GetDesc().rect, (Rect{10, 20, 90, 40})) << "the width only, though the height is short too";
    EXPECT_EQ(child->GetState().rect, (Rect{15, 25, 40, 35})) << "the subtree is refreshed";
    EXPECT_TRUE(top->GrowToFit(80, 50));
    // The width now fits, so this call sets the bottom: 20 + 50 = 70.
    EXPECT_EQ(top->GetDesc().rect, (Rect{10, 20, 90, 70}));
    // An exact fit counts as enough, and the smaller request below doesn't shrink the composite.
    EXPECT_FALSE(top->GrowToFit(80, 50));
    EXPECT_FALSE(top->GrowToFit(10, 10));

    EXPECT_TRUE(child->GrowToFit(40, 10)) << "a child's extent is its right and bottom";
    // The right edge becomes 40 itself. Measured by width, as for a root, it would have become 5 +
    // 40 = 45.
    EXPECT_EQ(child->GetDesc().rect, (Rect{5, 5, 40, 15}));
    EXPECT_TRUE(child->GrowToFit(40, 25));
    EXPECT_EQ(child->GetDesc().rect, (Rect{5, 5, 40, 25}));
    // The parent's corner (10, 20) is added to the desc's edges: 10 + 40 = 50 and 20 + 25 = 45.
    EXPECT_EQ(child->GetState().rect, (Rect{15, 25, 50, 45}));
}

TEST_F(CompositeTest, SearchesWalkTheDescendantsDepthFirstButNeverTheCompositeItself)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    IControl::IComposite* first = Add(top, DescOf("first"));
    IControl::IComposite* deep = Add(first, DescOf("twin"));
    // The same name twice at different depths: by name the nearer one can't be found while the
    // deeper one comes first in the walk, but by id it can.
    IControl::IComposite* shallow = Add(top, DescOf("twin"));

    EXPECT_EQ(top->FindByName("twin"), deep) << "depth first in child order";
    EXPECT_EQ(first->FindByName("twin"), deep);
    EXPECT_EQ(top->FindById(shallow->GetId()), shallow);
    EXPECT_EQ(top->FindById(deep->GetId()), deep);
    EXPECT_EQ(top->FindByName("top"), nullptr);
    EXPECT_EQ(top->FindById(top->GetId()), nullptr);
    EXPECT_EQ(top->FindByName("Twin"), nullptr) << "names compare exactly";
    EXPECT_EQ(top->GetControlType(), IControl::kButton);
    EXPECT_THAT(top->GetChildren(), ElementsAre(first, shallow));

    EXPECT_TRUE(top->RemoveChild(first));
    // The second removal finds no such child and changes nothing.
    EXPECT_FALSE(top->RemoveChild(first));
    EXPECT_EQ(top->FindByName("twin"), shallow);
    CKeyDownMsg key(65);
    log.lines.clear();
    EXPECT_FALSE(top->OnMessage(&key));
    EXPECT_THAT(log.lines, ElementsAre("top message", "twin message")) << "a removed child is no longer offered it";
    // The removed child no longer belongs to the top, so closing the top would not destroy it; its
    // own child "twin" goes with it.
    EXPECT_TRUE(IControl::IFactory::ms_pInstance->DestroyComposite(first));
}

TEST_F(CompositeTest, CloseDestroysTheControlThenTheChildrenAndOnlyCreatedCompositesWork)
{
    IControl::IComposite* top = MakeRoot(DescOf("top", {0, 0, 100, 100}));
    IControl::IComposite* first = Add(top, DescOf("first"));
    Add(first, DescOf("inner"));
    Add(top, DescOf("second"));

    log.lines.clear();
    EXPECT_TRUE(top->Close());
    // A composite's control goes before its children, and a child's subtree before the next child.
    EXPECT_THAT(log.lines, ElementsAre("~top", "~first", "~inner", "~second"));
    EXPECT_THAT(top->GetChildren(), IsEmpty());
    EXPECT_EQ(top->GetControl(), nullptr);
    EXPECT_EQ(IControl::IReference::ms_pInstance->FindByComposite(top->GetId()), nullptr);
    // Closing twice is harmless but reported, as the composite no longer counts as created.
    EXPECT_FALSE(top->Close());

    // Refused while not created: nothing changes.
    std::unique_ptr<IControl::IComposite> loose(IControl::IFactory::ms_pInstance->CreateComposite());
    // On the stack, which works because SetControl is refused: a composite destroys the control it
    // has accepted.
    TestControl control(IControl::kPanel);
    EXPECT_FALSE(loose->SetDesc(DescOf("x")));
    EXPECT_FALSE(loose->SetControl(&control));
    EXPECT_FALSE(loose->SetParent(top));
    EXPECT_FALSE(loose->AddChild(top));
    EXPECT_FALSE(Framework::UI::AttachComposite(loose.get(), top));
    // The top has been closed above, so neither side counts as created in the attach calls.
    EXPECT_FALSE(Framework::UI::AttachComposite(top, loose.get()));
    // Still equal to a default desc, so the refused SetDesc left no trace.
    EXPECT_EQ(loose->GetDesc(), ControlDesc{});
    EXPECT_THAT(top->GetChildren(), IsEmpty());
    EXPECT_TRUE(loose->Create(DescOf("loose")));
    EXPECT_FALSE(loose->Create(DescOf("again")));
    EXPECT_FALSE(loose->AddChild(nullptr));
    EXPECT_THAT(loose->GetChildren(), IsEmpty());
    EXPECT_EQ(loose->GetName(), "loose");
    // The refusals above, the null child among them, are told by the return value and not by a
    // trap.
    EXPECT_THAT(traps, IsEmpty());
}

} // namespace
