// A short walk in the world: the player puts potions on the belt, targets the monster and strikes
// it until it dies; its health bar falls with every blow, and its own blows bring the number on the
// player's bar down. Its body leaves; a new monster rises a few cells away and fells the player,
// who does not fight it unasked, and whose death window brings the player back at the start,
// the potions still on the belt.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fight_walk.h"
#include "module/dollstage/doll.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "platform/input.h"
#include "player_backend.h"
#include "sampledata.h"
#include "share/packet/catalogue.h"
#include "tools/demo/features/combat.h"

namespace {

using Framework::UIHandler::Handler::Common::InvenWnd;
using Framework::UIHandler::Handler::MainToolBar::Provider;

class CombatWalk : public EndToEnd::FightWalk {
protected:
    // The bag's key and grid, the cell of the potions on its first page, and the belt's first
    // place on the game bar.
    static constexpr int kInventoryKey = 'I';
    static constexpr const char* kBag = "slotbag";
    static constexpr int kPotions[2] = {9, 0};
    static constexpr const char* kFirstBelt = "item0";
    // The servers' log lines: the monster rising again, its blow on the player, an attack of the
    // player's and a potion drunk from the belt's first place.
    static constexpr const char* kMonsterRises = "the monster rises again";
    static constexpr const char* kMonsterHits = "the monster hits the player";
    static constexpr const char* kPlayerAttacks = "action of type 6";
    static constexpr const char* kBeltDrunk = "belt use of place 15, ";
    // How many frames a press of F1 is given to take before the next.
    static constexpr std::uint64_t kFramesAPress = 10;

    // How many of the servers' log lines since the monster rose again hold the text.
    long SinceTheRise(const std::string& part) const
    {
        const auto rise = std::find_if(serverLines.begin(), serverLines.end(),
                                       [](const std::string& line) { return line.find(kMonsterRises) != std::string::npos; });
        return static_cast<long>(std::count_if(rise, serverLines.end(), [&part](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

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
    // What the world does between two looks of the walk's steps, seen at every poll: the
    // monster's bar falling under the player's blows, the player's bar falling under the
    // monster's, and the monster's body leaving the stage once it died (it rises again a few
    // seconds later, whether the walk looked or not).
    void Serve() override
    {
        FightWalk::Serve();
        WatchTheMonsterWalk();
        m_bHurt = m_bHurt || (Sent(Demo::Battle::kMeleeHit) && MonsterHurt());
        m_bBodyLeft = m_bBodyLeft || (Logged(kMonsterDies) && !MonsterStands());
        // The server's points as the monster's first blow left them (it lands in this poll's
        // step, the line logged with it), and the bar once it shows about as little HP: nearer
        // the HP after the blow than the HP before it, which the bar, a frame behind the server's
        // recovery, may show a point or two short of.
        const Demo::World::Player& player = game.GetWorld().player;
        if (!m_bStruck && Logged("the monster hits the player")) {
            m_bStruck = true;
            m_FirstBlow = {player.hp, player.mp};
        }
        if (!m_bStruck || m_bBarFell || Screen().Frames() == m_nBarFrame)
            return;  // the bar reads the same until the next frame
        m_nBarFrame = Screen().Frames();
        const std::vector<Amount> amounts = Amounts();
        if (amounts.size() >= 2 && amounts[0].current <= m_FirstBlow.hp + Demo::Fight::kMonsterDamage / 2) {
            m_bBarFell = true;
            m_BarMana = amounts[1];
            m_nManaNow = player.mp;
        }
    }

    // Follows the monster's body from frame to frame while it walks one way (it strolls, goes back
    // to where it rose and goes for the player): a body drawn walking off the other way, to jump
    // where the server has it when it stands, is not where a person who clicks it sees it. A walk
    // counts by the way most of its steps went: a new walk may set the body down where the server
    // has it, a step behind where it was drawn. The body is looked at once a frame, as drawn: the
    // polls between two frames see it placed and placed again while the program works through the
    // world's news (the more of it, the slower the frames), which no frame shows.
    void WatchTheMonsterWalk()
    {
        if (Screen().Frames() == m_nWalkFrame)
            return;
        m_nWalkFrame = Screen().Frames();
        using Framework::ModelCenter::Model2::IActor;
        IActor* monster = IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(MonsterId()) : nullptr;
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        const Framework::DollStage::IDoll* doll = dolls != nullptr ? dolls->Find(MonsterId()) : nullptr;
        const bool walks = monster != nullptr && doll != nullptr && monster->GetActionType() == static_cast<int>(Packet::ActionType::MOVE);
        Platform::Vector2 at, facing;
        if (walks) {
            Platform::Matrix world;
            doll->GetWorldMatrix(world);
            at = {world.m[3][0], world.m[3][2]};
            doll->GetDirection(facing.x, facing.y);
        }
        // One walk: the same way faced at every look.
        constexpr float kSameWay = 0.999f;
        if (m_Walk.looks > 0 && (!walks || Platform::Vec2Dot(facing, m_Walk.facing) <= kSameWay))
            EndTheWalk();
        if (!walks)
            return;
        constexpr float kLeastStep = 0.02f;
        const Platform::Vector2 step = at - m_Walk.at;
        if (m_Walk.looks++ == 0)
            m_Walk.facing = facing;
        else if (Platform::Vec2Length(step) > kLeastStep)
            ++(Platform::Vec2Dot(step, facing) > 0.0f ? m_Walk.ahead : m_Walk.back);
        m_Walk.at = at;
    }
    // Counts the walk followed by the way most of its steps went: a step the way it faced shows it
    // walking ahead, while a walk is taken to go back only when most of a few steps went back (a
    // busy machine draws a short walk in a frame or two, and a body set down once where the server
    // has it moves no way it faces).
    void EndTheWalk()
    {
        constexpr int kFewSteps = 2;
        if (m_Walk.ahead > 0 && m_Walk.ahead >= m_Walk.back)
            ++m_nWalksAhead;
        else if (m_Walk.ahead + m_Walk.back >= kFewSteps)
            ++m_nWalksBack;
        m_Walk = {};
    }

    bool m_bHurt = false;
    bool m_bBodyLeft = false;
    // The monster's walk followed: how many looks saw it, the way it faced, where the body was at
    // the last look, its steps the way it faced and the other way; the walks that went the way it
    // faced, and the other way.
    struct {
        int looks = 0;
        Platform::Vector2 facing, at;
        int ahead = 0;
        int back = 0;
    } m_Walk;
    int m_nWalksAhead = 0;
    int m_nWalksBack = 0;
    std::uint64_t m_nWalkFrame = 0;  // the frame last looked at
    // Whether the monster struck the player, and the HP and MP the server held after that blow.
    bool m_bStruck = false;
    struct {
        long hp = 0;
        long mp = 0;
    } m_FirstBlow;
    // Whether the bar showed the HP falling; its MP then, and the server's; the frame last read.
    bool m_bBarFell = false;
    std::uint64_t m_nBarFrame = 0;
    Amount m_BarMana;
    long m_nManaNow = 0;

    std::uint64_t m_nPressed = 0;  // the frame of the last press of F1

private:
    std::size_t m_nBlows = 0;
};

TEST_F(CombatWalk, TheMonsterFightsDiesRisesAndFellsThePlayerWhoRisesAgain)
{
    ThenEnterTheWorld();
    // The three potions of the bag's first page go on the belt before the fight.
    Then("the bar's health", [this] { Amount health; return PlayerHealth(health); }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag", [] { return Shown(InvenWnd::kId, kBag) != nullptr; }, [this] { ClickBagCell(kPotions[0], kPotions[1]); });
    Then("the potions held", [] { return Held() != nullptr && Held()->GetIndex() == SampleData::kItemPotion; },
         [this] { ClickOn(Shown(Provider::kId, kFirstBelt)); });
    Then("the potions on the belt", [] { return Held() == nullptr; }, [this] { m_pPlayer->Key(kInventoryKey); });
    Then("the bag closed", [] { return Shown(InvenWnd::kId, kBag) == nullptr; });
    // A click on the monster's body targets it, a second attacks it: the player walks up to it
    // and strikes, and each blow's hit report is answered with the monster's HP after it.
    Then("the monster targeted", [this] { return TargetTheMonster(); }, [this] { ClickTheMonster(); });
    Then("the monster hurt", [this] {
        if (m_bHurt)
            return true;
        KeepAtTheMonster();
        return false;
    });
    // It strikes back: the number on the player's bar falls. Its blow tells the client the
    // player's HP and MP: the bar's mana is no less than the server's at the first blow and no
    // more than the server's as the bar showed it (the player spends none; both sides recover at
    // one rate, and the bar shows the last frame's, which a busy machine draws seconds apart).
    Then("the player hurt",
         [this] {
             if (m_bBarFell)
                 return true;
             KeepAtTheMonster();
             return false;
         },
         [this] {
             EXPECT_GE(m_BarMana.current, m_FirstBlow.mp - 1) << m_BarMana.text;
             EXPECT_LE(m_BarMana.current, m_nManaNow + 1) << m_BarMana.text;
         });
    // The picture as a blow lands, its damage number floating over the one it hurt (should the
    // fight be over by then, the risen monster's first blow on the player).
    ThenCapture("combat", [this] { return BlowJustLanded(); });
    // The blows go on until it falls; its body leaves a while later and it rises again a few
    // cells away. The risen monster is a new one: the player, who struck the fallen one, stands
    // idle while it comes for him and strikes, and it fells him: the death window.
    Then("the monster dead", [this] {
        if (Logged(kMonsterDies))
            return true;
        KeepAtTheMonster();
        return false;
    });
    Then("the body gone", [this] { return m_bBodyLeft; });
    Then("the monster risen", [this] { return Logged(kMonsterRises) && MonsterStands(); });
    Then("the risen monster's blow on the idle player", [this] { return SinceTheRise(kMonsterHits) > 0; },
         [this] { EXPECT_EQ(SinceTheRise(kPlayerAttacks), 0) << "the player fought the risen monster unasked"; });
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
    // The belt kept its potions through the fall, on the server as on the screen: F1 drinks one.
    Then("a potion drunk from the belt by F1", [this] {
        if (Logged(kBeltDrunk))
            return true;
        if (!m_pPlayer->Busy() && Screen().Frames() >= m_nPressed + kFramesAPress) {
            m_nPressed = Screen().Frames();
            m_pPlayer->Key(Platform::VK_F1);
        }
        return false;
    });
    // The monster strolls about where it rose: the walk has seen it walk the way it faces.
    Then("the monster seen walking", [this] { return m_nWalksAhead > 0; });
    LeaveAndCheck();

    EXPECT_TRUE(Sent(CHARACTERPACKETS::CQ_Respawn));
    ExpectAnswered();
    // It walked (back to where it rose, for the player), and always the way it faced.
    EXPECT_GT(m_nWalksAhead, 0);
    EXPECT_EQ(m_nWalksBack, 0);
}

} // namespace
