// The interface's construct, the control base, the control factory with its composite ids, the
// composite's hold on its control, and the control registry's focus notices.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui_controls.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/control/factory.h"
#include "module/ui/control/reference.h"
#include "platform/debug.h"

namespace {

using Framework::UI::ControlDesc;
using Framework::UI::IControl;
using Framework::UI::IWindow;
using testing::ElementsAre;
using testing::IsEmpty;
using UIDoubles::TestControl;

// The construct with a recording draw factory; traps are recorded, not raised.
class ControlTest : public testing::Test {
protected:
    // The hook captures this fixture and has to be removed in the destructor, before the list it
    // writes to is destroyed.
    ControlTest() { Platform::SetDebugTrapHook([this](const char* text) { traps.emplace_back(text); }); }
    ~ControlTest() override { Platform::SetDebugTrapHook(nullptr); }

    // Valid while the fixture's construct lives, since that fills both instances and clears them
    // when it goes.
    IControl::IFactory& Factory() { return *IControl::IFactory::ms_pInstance; }
    IControl::IReference& Controls() { return *IControl::IReference::ms_pInstance; }

    // A created composite of the desc, owned by the test.
    std::unique_ptr<IControl::IComposite> MakeComposite(const ControlDesc& desc = {})
    {
        // Held by the test's own scope, so it is destroyed before the fixture's construct takes
        // the factory and the registry away.
        std::unique_ptr<IControl::IComposite> composite(Factory().CreateComposite());
        EXPECT_TRUE(composite->Create(desc));
        return composite;
    }

    // A registered control of the type in the composite, which owns it.
    TestControl* Bind(IControl::IComposite& composite, std::int32_t type)
    {
        auto* control = new TestControl(type, &log);
        // The registry merely knows the control; the owner is the composite once SetControl has
        // accepted it, and closing that composite deletes and unregisters it.
        Controls().Register(control);
        control->SetComposite(&composite);
        EXPECT_TRUE(composite.SetControl(control));
        return control;
    }

    std::vector<std::string> traps;
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    // Declared last and so destroyed first: controls still registered at that time can write into
    // the log and use the draw factory.
    Framework::UI::Construct::Provider construct;
};

TEST(UIConstructTest, MakesWhatIsAbsentAndTakesDownOnlyWhatItMade)
{
    {
        Framework::UI::Construct::Provider construct;
        EXPECT_EQ(Framework::UI::IConstruct::ms_pInstance, &construct);
        EXPECT_NE(IWindow::IReference::ms_pInstance, nullptr);
        EXPECT_NE(IWindow::IHandler::ms_pInstance, nullptr);
        EXPECT_NE(IControl::IFactory::ms_pInstance, nullptr);
        EXPECT_NE(IControl::IReference::ms_pInstance, nullptr);
    }
    // With nothing there beforehand the construct made all of them, so all are gone again once it
    // is.
    EXPECT_EQ(Framework::UI::IConstruct::ms_pInstance, nullptr);
    EXPECT_EQ(IWindow::IReference::ms_pInstance, nullptr);
    EXPECT_EQ(IWindow::IHandler::ms_pInstance, nullptr);
    EXPECT_EQ(IControl::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(IControl::IReference::ms_pInstance, nullptr);

    // These two take their places before the construct exists. The construct must leave them alone
    // both when it starts and when it ends, and make just the rest.
    Framework::UI::Window::Handler handler;
    Framework::UI::Control::Factory factory;
    {
        Framework::UI::Construct::Provider construct;
        EXPECT_EQ(IWindow::IHandler::ms_pInstance, &handler);
        EXPECT_EQ(IControl::IFactory::ms_pInstance, &factory);
        EXPECT_NE(IControl::IReference::ms_pInstance, nullptr);
    }
    EXPECT_EQ(IWindow::IHandler::ms_pInstance, &handler);
    EXPECT_EQ(IControl::IFactory::ms_pInstance, &factory);
    // The registry was made by the construct, so it goes, while the factory made by the test
    // stays.
    EXPECT_EQ(IControl::IReference::ms_pInstance, nullptr);
}

TEST(UIConstructTest, TheControlsStillRegisteredGoBeforeTheFactory)
{
    UIDoubles::Log log;
    // Declared outside the inner scope, because it is filled while the construct is being
    // destroyed.
    std::vector<bool> factoryAtDeletion;
    {
        Framework::UI::Construct::Provider construct;
        for (const char* name : {"first", "second"}) {
            auto* control = new TestControl(IControl::kButton, &log);
            control->SetName(name);
            // Notes whether the factory is still there at the moment the control goes, as a
            // control may need it to destroy others.
            control->onDestroy = [&factoryAtDeletion] {
                factoryAtDeletion.push_back(IControl::IFactory::ms_pInstance != nullptr);
            };
            // Registered but in no composite, so the construct's end is what deletes them, in the
            // order of registration.
            IControl::IReference::ms_pInstance->Register(control);
        }
    }
    EXPECT_THAT(log.lines, ElementsAre("~first", "~second"));
    EXPECT_THAT(factoryAtDeletion, ElementsAre(true, true));
}

TEST(UIConstructTest, AControlThatDestroysAnotherAsItGoesIsNotDeletedTwice)
{
    UIDoubles::Log log;
    {
        Framework::UI::Construct::Provider construct;
        auto* owner = new TestControl(IControl::kTreeCtrl, &log);
        auto* node = new TestControl(IControl::kButton, &log);
        owner->SetName("owner");
        node->SetName("node");
        // The owner is registered first, so its going removes the node while the registry still
        // has the node ahead of it. A teardown that kept a copy of the list would delete the node
        // a second time.
        owner->onDestroy = [node] { IControl::IFactory::ms_pInstance->DestroyControl(node); };
        IControl::IReference::ms_pInstance->Register(owner);
        IControl::IReference::ms_pInstance->Register(node);
    }
    // One line for the node shows one deletion.
    EXPECT_THAT(log.lines, ElementsAre("~owner", "~node"));
}

TEST_F(ControlTest, CompositeIdsCountFromTheirFirstAndAreNeverReused)
{
    std::unique_ptr<IControl::IComposite> first(Factory().CreateComposite());
    EXPECT_EQ(first->GetId(), 0x600000);
    // The pointer is released first, since the factory deletes the composite and the unique_ptr
    // would do so again.
    EXPECT_TRUE(Factory().DestroyComposite(first.release()));
    std::unique_ptr<IControl::IComposite> second(Factory().CreateComposite());
    std::unique_ptr<IControl::IComposite> third(Factory().CreateComposite());
    // The id 0x600000 is free by now and still isn't given out again, so an id kept from a
    // destroyed composite can't come to mean a new one.
    EXPECT_EQ(second->GetId(), 0x600001);
    EXPECT_EQ(third->GetId(), 0x600002);
    // Null counts as done, so callers need no check before destroying.
    EXPECT_TRUE(Factory().DestroyComposite(nullptr));
    EXPECT_TRUE(Factory().DestroyControl(nullptr));
}

TEST_F(ControlTest, OnlyTheTypeTableIsMadeAndAnIdOutsideItIsReported)
{
    // 15 and 16 lie between kPanel and kListBox but have no control, which is why the loop below
    // skips them.
    for (std::int32_t type : {15, 16, 22, -1}) {
        EXPECT_EQ(Factory().CreateControl(type), nullptr) << type;
    }
    // One trap for each refused type; the text is "false".
    EXPECT_THAT(traps, ElementsAre("false", "false", "false", "false"));
    // Emptied so that the last check speaks for the types that can be made.
    traps.clear();
    for (std::int32_t type = IControl::kPanel; type <= IControl::kListBox; ++type) {
        if (type == 15 || type == 16)
            continue;
        IControl* control = Factory().CreateControl(type);
        ASSERT_NE(control, nullptr) << type;
        EXPECT_EQ(control->GetType(), type);
        EXPECT_TRUE(Factory().DestroyControl(control));
    }
    EXPECT_THAT(traps, IsEmpty());
}

TEST_F(ControlTest, OnlyEditsTextBoxesAndComboBoxesTakeTheFocus)
{
    std::vector<std::int32_t> focusable;
    for (std::int32_t type = IControl::kPanel; type <= IControl::kListBox; ++type) {
        auto* control = new TestControl(type);
        // The flag is set on controls of all types, yet IsFocusable stays false for most: both the
        // flag and the type have to allow it.
        control->SetFocusable(true);
        Controls().Register(control);
        if (control->IsFocusable())
            focusable.push_back(type);
        EXPECT_TRUE(Factory().DestroyControl(control));
    }
    EXPECT_THAT(focusable, ElementsAre(IControl::kEdit, IControl::kTextBox, IControl::kComboBox));
    // Registering null must leave nothing behind that the search after it would stumble over.
    Controls().Register(nullptr);
    EXPECT_EQ(Controls().FindByComposite(0x600000), nullptr);
}

TEST_F(ControlTest, CreateMakesThePanelOfTheCompositeAndCloseGivesTheBackEndBack)
{
    TestControl control(IControl::kButton);
    // Refused before a back end is asked for, so there is nothing to give back; the count of 0
    // below shows it.
    EXPECT_FALSE(control.Create("ok_btn", {1, 2, 3})) << "no composite yet";
    EXPECT_EQ(log.made, 0);

    ControlDesc desc;
    desc.rect = {10, 20, 110, 40};
    desc.layer = 3;
    auto composite = MakeComposite(desc);
    // The control knows the composite but SetControl isn't called, so the composite won't delete
    // this control, which lives on the stack.
    control.SetComposite(composite.get());
    ASSERT_TRUE(control.Create("ok_btn", {1, 2, 3}));
    // The back end is initialised with the three given numbers before the panel is made, and the
    // panel gets the composite's id.
    EXPECT_THAT(log.lines, ElementsAre("init 1 2 3", "panel " + std::to_string(composite->GetId())));
    EXPECT_TRUE(control.IsCreated());
    EXPECT_EQ(control.GetName(), "ok_btn");
    // Create takes over the state that the composite already has, without waiting for an update.
    EXPECT_EQ(control.GetState(), composite->GetState());
    EXPECT_EQ(control.GetState().rect, desc.rect);
    EXPECT_EQ(control.GetState().layer, 3);
    EXPECT_FALSE(control.Create("again", {})) << "already created";
    // The refused second Create must not have made another back end, which would have replaced the
    // first.
    EXPECT_EQ(log.made, 1);

    EXPECT_TRUE(control.Close());
    EXPECT_EQ(log.givenBack, 1);
    EXPECT_EQ(control.GetDraw(), nullptr);
    EXPECT_FALSE(control.Close());
    // The back end is given back once; the refused second Close doesn't repeat it.
    EXPECT_EQ(log.givenBack, 1);

    // Created again, the destructor gives the back end back.
    {
        TestControl other(IControl::kLabel);
        other.SetComposite(composite.get());
        ASSERT_TRUE(other.Create("label", {}));
    }
    EXPECT_EQ(log.givenBack, 2);
}

TEST_F(ControlTest, AFailedCreateGivesTheBackEndBack)
{
    struct Case {
        const char* what;
        bool makes, initWorks, panelWorks;
    };
    // The rows fail one step later each time: at making the back end, at its Init and at
    // CreatePanel.
    const Case cases[] = {
        {"no back end", false, true, true},
        {"Init refused", true, false, true},
        {"CreatePanel refused", true, true, false},
    };
    auto composite = MakeComposite();
    for (const Case& c : cases) {
        draws.makes = c.makes;
        draws.initWorks = c.initWorks;
        draws.panelWorks = c.panelWorks;
        TestControl control(IControl::kButton);
        control.SetComposite(composite.get());
        EXPECT_FALSE(control.Create("btn", {})) << c.what;
        EXPECT_FALSE(control.IsCreated()) << c.what;
        EXPECT_EQ(control.GetDraw(), nullptr) << c.what;
        // Both counters run on through all rows, so a back end lost in one row would also show in
        // the rows after it.
        EXPECT_EQ(log.givenBack, log.made) << c.what;
    }
}

TEST_F(ControlTest, ACompositeHandsItsStateToItsControlAndDestroysItWhenItCloses)
{
    std::unique_ptr<IControl::IComposite> composite(Factory().CreateComposite());
    // Lives on the stack; this is fine because the composite that isn't created refuses it and so
    // won't delete it.
    TestControl loose(IControl::kButton);
    EXPECT_FALSE(composite->SetControl(&loose)) << "not created";
    EXPECT_FALSE(composite->Close());

    ControlDesc desc;
    desc.name = "ok_btn";
    desc.rect = {1, 2, 3, 4};
    desc.visible = false;
    ASSERT_TRUE(composite->Create(desc));
    EXPECT_FALSE(composite->Create(desc));
    EXPECT_EQ(composite->GetName(), "ok_btn");
    TestControl* control = Bind(*composite, IControl::kButton);
    control->SetName("ok_btn");
    ASSERT_EQ(control->updates.size(), 1u);
    // The values are visible, enabled, layer, rectangle and clip. Without a parent the rectangle
    // is taken as it stands and the clip equals it.
    EXPECT_EQ(control->updates[0], (Framework::UI::ControlState{false, true, 0, {1, 2, 3, 4}, {1, 2, 3, 4}}));
    EXPECT_EQ(Controls().FindByComposite(composite->GetId()), control);

    EXPECT_TRUE(composite->Close());
    EXPECT_THAT(log.lines, ElementsAre("~ok_btn"));
    EXPECT_EQ(composite->GetControl(), nullptr);
    // The id is unchanged after the closing, so the search fails because the control has left the
    // registry.
    EXPECT_EQ(Controls().FindByComposite(composite->GetId()), nullptr) << "unregistered with it";

    // A created composite closes itself when it is destroyed.
    ASSERT_TRUE(composite->Create(desc));
    Bind(*composite, IControl::kEdit)->SetName("edit");
    // No Close is called here: destroying the created composite has to take the edit with it, as
    // the second line of the log shows.
    EXPECT_TRUE(Factory().DestroyComposite(composite.release()));
    EXPECT_THAT(log.lines, ElementsAre("~ok_btn", "~edit"));
}

TEST_F(ControlTest, FocusIsToldToVisibleFocusableControlsOnly)
{
    ControlDesc hidden;
    hidden.visible = false;
    auto editComposite = MakeComposite();
    auto hiddenComposite = MakeComposite(hidden);
    auto buttonComposite = MakeComposite();
    TestControl* edit = Bind(*editComposite, IControl::kEdit);
    TestControl* hiddenEdit = Bind(*hiddenComposite, IControl::kTextBox);
    TestControl* button = Bind(*buttonComposite, IControl::kButton);
    auto* loose = new TestControl(IControl::kComboBox); // focusable, but in no composite
    // No composite owns it, so it stays registered until the fixture's construct deletes it.
    Controls().Register(loose);

    // The button isn't focusable and hears nothing itself, but its composite can hold the focus
    // and the others are told.
    buttonComposite->SetFocus();
    EXPECT_TRUE(buttonComposite->HasFocus());
    buttonComposite->KillFocus();
    EXPECT_FALSE(buttonComposite->HasFocus());
    editComposite->SetFocus();
    const std::int32_t buttonId = buttonComposite->GetId();
    // Three notices: the button's id when it gains the focus, the same id when it loses it, and
    // the edit's own id, so a control is also told of its own focus.
    EXPECT_THAT(edit->focusChanges, ElementsAre(buttonId, buttonId, editComposite->GetId()));
    EXPECT_THAT(hiddenEdit->focusChanges, IsEmpty());
    EXPECT_THAT(button->focusChanges, IsEmpty());
    EXPECT_THAT(loose->focusChanges, IsEmpty());
}

TEST_F(ControlTest, AControlToldOfTheFocusMayDestroyControls)
{
    std::vector<std::unique_ptr<IControl::IComposite>> composites;
    std::vector<int> heard;
    for (int i = 0; i < 4; ++i) {
        composites.push_back(MakeComposite());
        // Each one records its index, so the list shows who was told and in what order.
        Bind(*composites.back(), IControl::kComboBox)->onFocus = [&heard, i] { heard.push_back(i); };
    }
    // The second, when told, destroys the first (told already) and the last (not yet told): the
    // third is still told once, the last not at all.
    auto* second = static_cast<TestControl*>(composites[1]->GetControl());
    // Runs in the middle of the broadcast, so the registry loses an entry before and one after the
    // control being told. A plain index would skip the third, and a copied list would reach the
    // deleted fourth.
    second->onFocus = [&] {
        heard.push_back(1);
        composites[0]->Close();
        composites[3]->Close();
    };
    Controls().BroadcastFocus(7);
    EXPECT_THAT(heard, ElementsAre(0, 1, 2));
    EXPECT_THAT(second->focusChanges, ElementsAre(7));
    // One line for each of the two destroyed controls.
    EXPECT_EQ(log.lines.size(), 2u);
    Controls().BroadcastFocus(8);
    // The first and the last are gone from the registry. The second's two Close calls now find
    // closed composites and do nothing, so just 1 and 2 are added.
    EXPECT_THAT(heard, ElementsAre(0, 1, 2, 1, 2));
}

TEST_F(ControlTest, AControlToldOfTheFocusMayUnregisterItselfAndTheNext)
{
    std::vector<std::unique_ptr<IControl::IComposite>> composites;
    std::vector<TestControl*> controls;
    std::vector<int> heard;
    for (int i = 0; i < 4; ++i) {
        composites.push_back(MakeComposite());
        // Edits this time, also focusable; the pointers are kept so that the callback can
        // unregister them.
        TestControl* control = Bind(*composites.back(), IControl::kEdit);
        control->onFocus = [&heard, i] { heard.push_back(i); };
        controls.push_back(control);
    }
    // The first, when told, leaves the registry with the second (not told yet): the third and the
    // fourth are still told.
    controls[0]->onFocus = [&] {
        heard.push_back(0);
        // Unregister takes the control out of the list without deleting it, so the callback that
        // is running stays valid.
        Controls().Unregister(controls[0]);
        Controls().Unregister(controls[1]);
    };
    Controls().BroadcastFocus(7);
    // Two entries at the front vanish while the first is being told, yet neither the third nor the
    // fourth is skipped.
    EXPECT_THAT(heard, ElementsAre(0, 2, 3));
    // Back in the registry, so that the composites' closing finds them there.
    Controls().Register(controls[0]);
    Controls().Register(controls[1]);
}

} // namespace
