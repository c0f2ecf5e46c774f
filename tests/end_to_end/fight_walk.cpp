#include "fight_walk.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "module/dollstage/doll.h"
#include "module/gamehandler/target.h"
#include "player_backend.h"
#include "tools/demo/features/combat.h"
#include "tools/demo/features/second_player.h"

namespace EndToEnd {

namespace {

// How far below its name plate the monster's body stands on the screen, in the plate's heights.
constexpr int kBodyBelowPlate = 5;
// The target window stands at the top of the screen; a name below this line is a name plate.
constexpr int kBelowTheTargetWindow = 100;
// How many polls a click on the monster is given to target it before the next.
constexpr int kPollsAClick = 120;
// The others who stand about the monster: the NPC and the second player. A click on the monster
// waits while one of their plates stands this near its plate or the body below it, in pixels.
constexpr const char* kOthers[] = {"Old Brannock", Demo::SecondPlayer::kName};
constexpr int kOthersApart = 90;
// The NPC dialog's close, for a click that met the NPC.
constexpr const char* kFarewell = "Farewell";
// The requests' log lines of the moves, the fight and the skills begin so.
constexpr const char* kFightLines[] = {"game 0x06", "game 0x050D", "game 0x0506", "game 0x0515"};

} // namespace

const ShownText* FightWalk::Plate() const
{
    for (const ShownText& line : Screen().Lines()) {
        if (line.text == kMonsterName && line.rect.top > kBelowTheTargetWindow)
            return &line;
    }
    return nullptr;
}

void FightWalk::ClickTheMonster(bool right)
{
    const ShownText* plate = Plate();
    ASSERT_NE(plate, nullptr);
    if (right)
        m_pPlayer->RightClick(plate->MiddleX(), BodyY(*plate));
    else
        m_pPlayer->Click(plate->MiddleX(), BodyY(*plate));
}

int FightWalk::BodyY(const ShownText& plate) { return plate.rect.bottom + kBodyBelowPlate * plate.height; }

bool FightWalk::MonsterClear() const
{
    const ShownText* plate = Plate();
    if (plate == nullptr)
        return false;
    for (const ShownText& line : Screen().Lines()) {
        const bool other = std::any_of(std::begin(kOthers), std::end(kOthers), [&line](const char* name) { return line.text == name; });
        if (other && line.rect.top > kBelowTheTargetWindow && std::abs(line.MiddleX() - plate->MiddleX()) < kOthersApart &&
            line.rect.top > plate->rect.top - kOthersApart && line.rect.top < BodyY(*plate) + kOthersApart)
            return false;
    }
    return true;
}

bool FightWalk::ClickTheClearMonster()
{
    // A click that met the NPC opened its dialog: a player closes it first.
    if (const ShownText* farewell = Screen().Where(kFarewell)) {
        ClickOn(farewell);
        return true;
    }
    if (m_pPlayer->Busy() || !MonsterClear())
        return false;
    ClickTheMonster();
    return true;
}

bool FightWalk::MonsterTargeted() const { return Plate() != nullptr && Screen().Find(kMonsterName).size() == 2; }

bool FightWalk::TargetTheMonster()
{
    if (MonsterTargeted())
        return true;
    // A second click on the targeted monster would attack it: none once the target is taken.
    const bool taken = Framework::GameHandler::LocalTargetId() == game.monsterId;
    if (m_nWaited % kPollsAClick == 0 && !taken && !ClickTheClearMonster())
        return false;  // asked again at the next poll
    ++m_nWaited;
    return false;
}

bool FightWalk::HurtTheMonster()
{
    if (Sent(Demo::Battle::kMeleeHit) && TargetHealth() < 1.0f)
        return true;
    KeepAtTheMonster();
    return false;
}

void FightWalk::KeepAtTheMonster()
{
    // The click attacks the targeted monster, or takes it back as the target when a click that
    // met another body (the second player's, as the monster strolled past) took that one.
    if (m_nWaited % kPollsAClick == 0 && !ClickTheClearMonster())
        return;  // asked again at the next poll
    ++m_nWaited;
}

float FightWalk::TargetHealth()
{
    const auto* target = Framework::GameHandler::ITarget::IUIHandler::ms_pInstance;
    return target != nullptr && target->GetTargetId() != 0 ? target->GetHitPointRatio() : 1.0f;
}

bool FightWalk::MonsterStands() const
{
    const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
    return dolls != nullptr && dolls->Find(game.monsterId) != nullptr;
}

bool FightWalk::Logged(const std::string& part) const { return CountLogged(part) > 0; }

void FightWalk::ExpectAnswered() const
{
    for (const std::string& line : serverLines) {
        const bool ours = std::any_of(std::begin(kFightLines), std::end(kFightLines),
                                      [&line](const char* start) { return line.rfind(start, 0) == 0; });
        EXPECT_FALSE(ours && line.find("not answered") != std::string::npos) << line;
    }
}

} // namespace EndToEnd
