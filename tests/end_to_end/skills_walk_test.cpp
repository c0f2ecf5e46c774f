// A short walk in the world: the character has learnt its class's attack skill; the player
// raises it a level in the skill tree, puts it on the first quick slot, targets the monster and
// casts the skill at it with the slot's key; it hurts the monster, and the slot shows its cool time.

#include <gmock/gmock.h>

#include <string>

#include "module/gamehandler/maintoolbar.h"
#include "module/ui/control/quickslot.h"
#include "module/uihandler/handler/charwindow/skilltreewnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "player_backend.h"
#include "sampledata.h"
#include "share/packet/catalogue.h"
#include "tools/demo/servers.h"
#include "fight_walk.h"

namespace {

class SkillsWalk : public EndToEnd::FightWalk {
protected:
    static constexpr const char* kLearnt = "You have learnt [Spark]";
    static constexpr const char* kGrown = "Your skill grows: [Spark]";
    static constexpr const char* kPoints = "Points";
    static constexpr int kSkillKey = 'K';
    // The Mystic's attack skill, its node in the tree and the first quick slot.
    static constexpr std::uint16_t kSkill = SampleData::kClassSkills[2];
    static constexpr const char* kFirstSlot = "slot_0";
    static constexpr int kFirstSlotKey = '1';

    static std::string Node() { return "SKILLNODE_" + std::to_string(kSkill); }
    // The button of the name on the skill's node in the open skill tree.
    static const Framework::UI::IControl::IComposite* NodeButton(const std::string& name)
    {
        const Framework::UI::IControl::IComposite* node = Shown(Framework::UIHandler::Handler::CharWindow::SkillTreeWnd::kId, Node());
        if (node == nullptr)
            return nullptr;
        for (const Framework::UI::IControl::IComposite* child : node->GetChildren()) {
            if (child->GetName() == name && child->GetState().visible)
                return child;
        }
        return nullptr;
    }
    static bool SlotHoldsTheSkill()
    {
        const auto* bar = Framework::GameHandler::IMainToolBar::IUIHandler::ms_pInstance;
        return bar != nullptr && bar->GetSlotSkill(0) != nullptr;
    }
    // The first quick slot's cool state as it draws it.
    static std::uint8_t SlotCoolState()
    {
        const Framework::UI::IControl::IComposite* shown = Shown(Framework::UIHandler::Handler::MainToolBar::Provider::kId, kFirstSlot);
        const auto* slot = shown != nullptr ? dynamic_cast<const Framework::UI::Control::QuickSlotCtrl*>(shown->GetControl()) : nullptr;
        if (slot == nullptr)
            return Framework::UI::Control::QuickSlotCtrl::kIdle;
        return slot->GetCoolState();
    }
    // The slot's cool time after the cast runs for a few seconds of the program's time: seen at
    // every poll, so that a busy machine's slow steps do not miss it. The skill angers the monster,
    // which then goes for the player; the walk plays the skill, not that fight, so the server keeps
    // the player whole, and the monster cannot fell him however long a busy machine takes to look
    // at the slot and leave.
    void Serve() override
    {
        Demo::World::Player& player = game.GetWorld().player;
        if (player.maxHp > 0)
            player.hp = player.maxHp;
        FightWalk::Serve();
        m_bCooling = m_bCooling || (Sent(SKILLPACKETS::CQ_Use) && SlotCoolState() == Framework::UI::Control::QuickSlotCtrl::kCooling);
    }

    bool m_bCooling = false;
};

TEST_F(SkillsWalk, TheSkillGrowsGoesOnAQuickSlotStrikesTheMonsterAndCoolsDown)
{
    ThenEnterTheWorld();
    // The chat tells of the skill learnt; its key opens the skill tree with the points left.
    Then("the skill learnt", [this] { return Screen().Shows(kLearnt); }, [this] { m_pPlayer->Key(kSkillKey); });
    Then("the skill tree", [this] { return NodeButton("LevelUp") != nullptr && ValueBeside(kPoints) >= 0; },
         [this] {
             EXPECT_EQ(ValueBeside(kPoints), Demo::kStartSkillPoints - 1);
             ClickOn(NodeButton("LevelUp"));
         });
    // Its level-up button raises it a level for a point.
    Then("the skill grown", [this] { return Screen().Shows(kGrown) && ValueBeside(kPoints) == Demo::kStartSkillPoints - 2; },
         [this] { Mark(); });
    ThenCapture("skilltree", [this] { return MarkedFor(std::chrono::milliseconds(300)); });
    // The skill's button takes it on the cursor, the first quick slot takes it from there.
    Then("the skill's button", [] { return NodeButton("Button") != nullptr; }, [this] { ClickOn(NodeButton("Button")); });
    Then("the skill on the cursor", [] { return true; }, [this] { ClickOn(Shown(Framework::UIHandler::Handler::MainToolBar::Provider::kId, kFirstSlot)); });
    Then("the skill on the quick slot", [this] { return Sent(SKILLPACKETS::CQ_SetSlot) && SlotHoldsTheSkill(); },
         [this] { m_pPlayer->Key(kSkillKey); });
    // With the monster targeted, the slot's key casts the skill at it.
    Then("the skill tree closed", [] { return NodeButton("LevelUp") == nullptr; });
    Then("the monster targeted", [this] { return TargetTheMonster(); }, [this] { m_pPlayer->Key(kFirstSlotKey); });
    // It strikes the monster (its bar falls) and the slot shows the cool time running.
    Then("the skill on the monster",
         [this] { return Logged("fire of skill " + std::to_string(kSkill) + " level 2 on the monster") && TargetHealth() < 1.0f; });
    Then("the cool time", [this] { return m_bCooling; });
    ThenCapture("world-skills", [] { return true; });
    // The cool time over, the slot is ready again.
    Then("the cool time over", [] { return SlotCoolState() != Framework::UI::Control::QuickSlotCtrl::kCooling; });
    LeaveAndCheck();

    EXPECT_TRUE(Sent(SKILLPACKETS::CQ_Use));
    ExpectAnswered();
}

} // namespace
