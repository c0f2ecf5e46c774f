// The input manager and its cursor control: the item picture and the skill icon that follow the
// cursor, and the tool-tips of the window controls the mouse enters. Items come from the standard
// item sheets; the inventory, the skill window and the effect events are recording stand-ins.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect_recorders.h"
#include "inven_ui_stub.h"
#include "item_articles.h"
#include "item_sheets.h"
#include "module/controller/message/inputmsg.h"
#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/systemmodel/inputmanager.h"
#include "module/system/message/message.h"
#include "module/ui/control.h"
#include "module/ui/control/composite.h"
#include "module/ui/control/reference.h"
#include "recording_kernel.h"
#include "skill_ui_stub.h"

namespace {
namespace CursorControl {

namespace GM = Framework::GameHandler::Message;
namespace Panel = Framework::DollStage::Message::Panel;
using Framework::Article::IItem;
using SkillRow = Framework::Article::ISkill::IFlyweight;

class HeldItem final : public InvenUIStub {
public:
    HeldItem() { Register(this); }
    ~HeldItem() override { Unregister(); }
    IItem* GetCursorItem() override { return held; }

    IItem* held = nullptr;
};

// A skill whose table row the test gives (none for a skill without one).
class Skill final : public SkillRow {
public:
    explicit Skill(const Stock* row) : m_pRow(row) {}
    const Stock* Get() const override { return m_pRow; }
    bool IsPassive() const override { return false; }
    bool IsMastery() const override { return false; }
    bool AllowsStyle(const Framework::Article::IStyle*) const override { return false; }
    bool AllowsClass(const Framework::ICreature*) const override { return false; }
    const Element::Level* GetLevel(std::uint32_t) const override { return nullptr; }
    const Element::Combo* GetCombo(std::uint32_t) const override { return nullptr; }

private:
    const Stock* m_pRow;
};

// A window control of a type with a tool-tip, on a composite of its own id.
class TipControl final : public Framework::UI::IControl {
public:
    TipControl(std::int32_t type, std::string tip) : m_nType(type) { m_strTooltip = std::move(tip); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void SetTitle(const Framework::UI::TitleInfo&) override {}
    void Update(const Framework::UI::ControlState&) override {}
    std::int32_t GetType() const override { return m_nType; }
    void ApplyProperty(const Framework::UI::ControlProperty&) override {}

private:
    std::int32_t m_nType;
};

class CursorControlTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        manager = std::make_unique<CInputManager>();
        skillRow.wIconIndex = 37;
    }
    void TearDown() override
    {
        manager.reset();
        ItemArticleTest::TearDown();
    }

    CCursorControl& Cursor() { return manager->GetCursorControl(); }
    // Offers the message to the input manager; true when taken.
    bool Offer(Framework::System::IMessage&& message) { return manager->OnMessage(&message); }
    bool MoveTo(std::int32_t x, std::int32_t y) { return Offer(CMouseCursorMsg(x, y)); }
    bool Mouse(std::uint32_t kind, std::int32_t pickKind, std::uint32_t pickId, std::int32_t x, std::int32_t y)
    {
        MouseRecord mouse;
        mouse.pickKind = pickKind;
        mouse.pickId = pickId;
        mouse.x = x;
        mouse.y = y;
        return Offer(CMouseEventMsg(pickId, kind, mouse));
    }
    // The panel messages posted since the last call, as "create 13", "intersect 13 0",
    // "update 13 L T R B", "item 13 W H NAME" and "destroy 13"; forgets every posted message.
    std::vector<std::string> Panels()
    {
        std::vector<std::string> seen;
        for (const auto& message : kernel.posted) {
            const std::uint32_t type = message->GetType();
            if (const auto* create = dynamic_cast<const Panel::Create*>(message.get()))
                seen.push_back("create " + std::to_string(create->GetPanelId()));
            else if (type == Panel::Intersect::kType) {
                const auto& hit = static_cast<const Panel::Intersect&>(*message);
                seen.push_back("intersect " + std::to_string(hit.GetPanelId()) + " " + std::to_string(hit.m_byIntersectable));
            } else if (type == Panel::Update::kType) {
                const PanelDesc& d = static_cast<const Panel::Update&>(*message).m_Desc;
                seen.push_back("update " + std::to_string(d.id) + " " + std::to_string(d.left) + " " + std::to_string(d.top) +
                               " " + std::to_string(d.right) + " " + std::to_string(d.bottom));
            } else if (type == Panel::Item::kType) {
                const auto& item = static_cast<const Panel::Item&>(*message);
                seen.push_back("item " + std::to_string(item.GetPanelId()) + " " + std::to_string(item.m_nWidth) + " " +
                               std::to_string(item.m_nHeight) + " " + item.m_strName);
            } else if (type == Panel::Destroy::kType) {
                seen.push_back("destroy " + std::to_string(static_cast<const Panel::Destroy&>(*message).GetPanelId()));
            }
        }
        kernel.posted.clear();
        return seen;
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    RecordingEventEffect events;
    Framework::DollStage::ImageTable::ImageString images;
    HeldItem inventory;
    SkillUIStub skills;
    SkillRow::Stock skillRow;
    std::unique_ptr<CInputManager> manager;
};

using Strings = std::vector<std::string>;

TEST_F(CursorControlTest, TheManagerIsTheSingletonWithItsIdsAndResetCarriesNothing)
{
    EXPECT_EQ(IInputManager::ms_pInstance, manager.get());
    EXPECT_EQ(manager->GetId(), 5);
    EXPECT_EQ(Cursor().GetId(), 8);
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kNone);
    EXPECT_EQ(Cursor().GetItemDesc().second, 1);
    EXPECT_EQ(Cursor().GetSkillDesc().second, 1);
    Skill skill(&skillRow);
    Cursor().RefreshSkill(&skill);
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kSkill);
    Panels();
    manager->ResetCursor();
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kNone);
    EXPECT_TRUE(Cursor().HasSkillPanel()) << "the panels are left as they are";
    EXPECT_TRUE(Panels().empty());
}

// An item of 2 x 3 cells held at (10, 10): a 64 x 96 picture whose corner clamps to (0, 0); it
// follows the cursor, plays the pick-up event and shows "Item\%.4d.txt" of its shape.
TEST_F(CursorControlTest, AHeldItemMakesItsPictureAtTheCursor)
{
    EXPECT_TRUE(MoveTo(10, 10));
    Panels();
    inventory.held = Make(Items::kGreatSword);
    EXPECT_FALSE(Offer(GM::Inven::RefreshCursor()));
    EXPECT_EQ(Panels(), (Strings{"create 13", "intersect 13 0", "item 13 64 96 Item\\0102.txt", "update 13 0 0 64 96"}));
    ASSERT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(events.calls[0], (EffectCall{"FireEvent", {12, 0, 0, 0, 0}}));
    const PanelDesc& desc = Cursor().GetItemDesc();
    EXPECT_EQ(desc.id, 13u);
    EXPECT_EQ(desc.visible, 1);
    EXPECT_EQ(desc.layer, 0x3fffffff);
    EXPECT_EQ(desc.imageIndex, 0);
    EXPECT_EQ(desc.color, 0xFFFFFFu);
    EXPECT_EQ(desc.clipLeft, 0);
    EXPECT_EQ(desc.clipBottom, 96);
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kItem);

    EXPECT_TRUE(MoveTo(300, 200));
    EXPECT_EQ(Panels(), Strings{"update 13 268 152 332 248"});
    // A second refresh makes the picture anew.
    EXPECT_FALSE(Offer(GM::Inven::RefreshCursor()));
    const Strings again = Panels();
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[0], "destroy 13");
    EXPECT_EQ(again[1], "create 13");
    EXPECT_EQ(again.back(), "update 13 268 152 332 248");
}

TEST_F(CursorControlTest, NoHeldItemDestroysThePicture)
{
    inventory.held = Make(Items::kGreatSword);
    Cursor().RefreshItem();
    Panels();
    inventory.held = nullptr;
    Cursor().RefreshItem();
    EXPECT_EQ(Panels(), Strings{"destroy 13"});
    EXPECT_FALSE(Cursor().HasItemPanel());
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kNone);
    EXPECT_TRUE(MoveTo(50, 50));
    EXPECT_TRUE(Panels().empty()) << "a move while nothing is held only keeps the position";
    EXPECT_EQ(Cursor().GetX(), 50);
    EXPECT_EQ(Cursor().GetY(), 50);
}

// The item at the cursor lost its row: it cannot be sized, so it shows no picture, and the fault
// is reported.
TEST_F(CursorControlTest, AnItemWithoutARowShowsNothingAndIsReported)
{
    IItem* item = Make(Items::kGreatSword);
    item->SetFlyweight(nullptr);
    inventory.held = item;
    Cursor().RefreshItem();
    EXPECT_EQ(Panels(), Strings{"destroy 13"});
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kNone);
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(diagnostics.size(), 1u);
}

// A dragged skill: a 40 x 40 icon centred on the cursor, not clamped, with the row's icon index.
TEST_F(CursorControlTest, ADraggedSkillIsAnUnclampedSquareAroundTheCursor)
{
    Skill skill(&skillRow);
    skills.held = &skill;
    EXPECT_TRUE(MoveTo(5, 8));
    Panels();
    EXPECT_FALSE(Offer(GM::Skill::RefreshCursor()));
    EXPECT_EQ(Panels(), (Strings{"create 12", "intersect 12 0", "update 12 -15 -12 25 28"}));
    const PanelDesc& desc = Cursor().GetSkillDesc();
    EXPECT_EQ(desc.id, 12u);
    EXPECT_EQ(desc.layer, 0x3fffffff);
    EXPECT_EQ(desc.color, 0xFFFFFFFFu);
    EXPECT_EQ(desc.imageIndex, 37);
    EXPECT_EQ(desc.imageId, static_cast<std::int32_t>(images.FindId("skill_icon")));
    EXPECT_NE(desc.imageId, 0);
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kSkill);
    EXPECT_TRUE(MoveTo(100, 100));
    EXPECT_EQ(Panels(), Strings{"update 12 80 80 120 120"});
    // A refresh while the icon exists keeps its panel.
    EXPECT_FALSE(Offer(GM::Skill::RefreshCursor()));
    EXPECT_EQ(Panels(), Strings{"update 12 80 80 120 120"});
    // A press asks the skill window again: the skill was dropped.
    skills.held = nullptr;
    EXPECT_FALSE(Mouse(1, MouseRecord::kNothing, MouseRecord::kNone, 100, 100));
    EXPECT_EQ(Panels(), Strings{"destroy 12"});
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kNone);
    // Without the icon a press asks nothing.
    skills.held = &skill;
    EXPECT_FALSE(Mouse(1, MouseRecord::kNothing, MouseRecord::kNone, 100, 100));
    EXPECT_TRUE(Panels().empty());
}

TEST_F(CursorControlTest, ASkillWithoutARowShowsNoPanelAndIsReported)
{
    Skill withRow(&skillRow);
    Cursor().RefreshSkill(&withRow);
    Panels();
    Skill rowless(nullptr);
    Cursor().RefreshSkill(&rowless);
    EXPECT_EQ(Panels(), Strings{"destroy 12"});
    EXPECT_FALSE(Cursor().HasSkillPanel());
    EXPECT_EQ(Cursor().GetState(), CCursorControl::kNone);
    EXPECT_EQ(diagnostics.size(), 1u);
}

TEST_F(CursorControlTest, TheSkillIconGoesWithTheManager)
{
    Skill skill(&skillRow);
    Cursor().RefreshSkill(&skill);
    Panels();
    manager.reset();
    EXPECT_EQ(Panels(), Strings{"destroy 12"});
    EXPECT_EQ(IInputManager::ms_pInstance, nullptr);
}

// Entering a window control posts its tool-tip at the event's point for the types that show one;
// leaving posts the hide; the mouse events are never taken.
TEST_F(CursorControlTest, EnteringAControlWithATipShowsItAndLeavingHidesIt)
{
    using Control = Framework::UI::IControl;
    struct Case {
        std::int32_t type;
        std::string tip;
        bool shown;
    };
    const Case cases[] = {
        {Control::kPanel, "panel", true},          {Control::kButton, "button", true},
        {Control::kSkillTreeNode, "node", true},   {Control::kItem, "item", true},
        {Control::kQuickSlotCtrl, "slot", true},   {Control::kEmotiButton, "wave", true},
        {Control::kLabel, "label", false},         {Control::kEdit, "edit", false},
        {Control::kButton, "", false},
    };
    // The composites outlive the registry, which deletes the controls.
    std::vector<std::unique_ptr<Framework::UI::Control::Composite::Provider>> composites;
    Framework::UI::Control::Reference controls;
    std::int32_t id = 0x600000;
    for (const Case& c : cases) {
        composites.push_back(std::make_unique<Framework::UI::Control::Composite::Provider>(id));
        auto* control = new TipControl(c.type, c.tip);
        control->SetComposite(composites.back().get());
        controls.Register(control);
        EXPECT_FALSE(Mouse(CMouseEventMsg::kEnter, MouseRecord::kPanel, static_cast<std::uint32_t>(id), 600, 500));
        const auto shows = kernel.PostedOf<GM::ToolTip::ShowUI>();
        if (c.shown) {
            ASSERT_EQ(shows.size(), 1u) << c.type;
            EXPECT_EQ(shows[0]->m_nX, 600);
            EXPECT_EQ(shows[0]->m_nY, 500);
            EXPECT_EQ(shows[0]->m_strText, c.tip);
        } else {
            EXPECT_TRUE(shows.empty()) << c.type << " " << c.tip;
        }
        kernel.posted.clear();
        ++id;
    }
    // Entering something other than a window control, or a control that does not exist.
    EXPECT_FALSE(Mouse(CMouseEventMsg::kEnter, MouseRecord::kCreature, 0x600000, 1, 1));
    EXPECT_FALSE(Mouse(CMouseEventMsg::kEnter, MouseRecord::kPanel, 0x7FFFFF, 1, 1));
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_FALSE(Mouse(CMouseEventMsg::kLeave, MouseRecord::kPanel, 0x600000, 1, 1));
    EXPECT_EQ(kernel.PostedOf<GM::ToolTip::HideUI>().size(), 1u);
}

} // namespace CursorControl
} // namespace
