// A short walk in the world: the player targets the monster and strikes it until it dies; its
// health bar falls with every blow, and its own blows bring the number on the player's bar down.
// Its body leaves, it rises again where it stood and fells the player, whose death window brings
// the player back at the start.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fight_walk.h"
#include "share/packet/catalogue.h"
#include "tools/demo/features/combat.h"

namespace {

class CombatWalk : public EndToEnd::FightWalk {
protected:
    static constexpr const char* kFallen = "You have fallen.";
    static constexpr const char* kRiseAgain = "Rise again";

    // The player's health as the bar shows it (the first amount); none before the bar reads.
    bool PlayerHealth(Amount& health) const
    {
        const std::vector<Amount> amounts = Amounts();
        if (amounts.empty())
            return false;
        health = amounts.front();
        return true;
    }
    // Whether a blow has landed since the last asking (the first asking only counts them).
    bool BlowJustLanded()
    {
        const std::size_t blows = static_cast<std::size_t>(std::count_if(serverLines.begin(), serverLines.end(), [](const std::string& line) {
            return line.find("hit on the monster for") != std::string::npos || line.find("the monster hits the player") != std::string::npos;
        }));
        const bool landed = m_nBlows != 0 && blows > m_nBlows;
        m_nBlows = blows;
        return landed;
    }

private:
    std::size_t m_nBlows = 0;
};

TEST_F(CombatWalk, TheMonsterFightsDiesRisesAndFellsThePlayerWhoRisesAgain)
{
    ThenEnterTheWorld();
    // A click on the monster's body targets it, a second attacks it: the player walks up to it
    // and strikes, and each blow's hit report is answered with the monster's HP after it.
    Then("the monster targeted", [this] { return TargetTheMonster(); }, [this] { ClickTheMonster(); });
    Then("the monster hurt", [this] { return HurtTheMonster(); });
    // It strikes back: the number on the player's bar falls. Its blow tells the client the
    // player's HP and MP; the bar's mana is the server's then (give or take a point of recovery).
    Then("the player hurt",
         [this] {
             // A blow of the monster's, and the bar shows the HP the server holds after it.
             Amount health;
             if (Logged("the monster hits the player") && PlayerHealth(health) && health.current < health.maximum &&
                 std::abs(health.current - game.GetWorld().player.hp) <= 1)
                 return true;
             KeepAtTheMonster();
             return false;
         },
         [this] {
             const std::vector<Amount> amounts = Amounts();
             ASSERT_GE(amounts.size(), 2u);
             EXPECT_NEAR(amounts[1].current, game.GetWorld().player.mp, 2) << amounts[1].text;
         });
    // The picture as a blow lands, its damage number floating over the one it hurt.
    ThenCapture("combat", [this] { return BlowJustLanded(); });
    // The blows go on until it falls; its body leaves a while later and it rises again where it
    // first stood.
    Then("the monster dead", [this] {
        if (Logged("it dies"))
            return true;
        KeepAtTheMonster();
        return false;
    });
    Then("the body gone", [this] { return !MonsterStands(); });
    Then("the monster risen", [this] { return MonsterStands(); });
    // Risen beside the player, it goes for him and fells him: the death window.
    Then("the death window", [this] { return Screen().Shows(kFallen) && Screen().Where(kRiseAgain) != nullptr; });
    ThenCapture("death", [] { return true; });
    ThenClick(kRiseAgain);
    // The player rises at the start, alive, and the monster stands again.
    Then("back in the world, alive",
         [this] {
             Amount health;
             return !Screen().Shows(kFallen) && PlayerHealth(health) && health.current > 0 && MonsterStands();
         },
         [this] { Mark(); });
    ThenCapture("world-combat", [this] { return MarkedFor(std::chrono::milliseconds(1500)); });
    LeaveAndCheck();

    EXPECT_TRUE(Sent(CHARACTERPACKETS::CQ_Respawn));
    ExpectAnswered();
}

} // namespace
