#include "fight_walk.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "module/dollstage/doll.h"
#include "module/gamehandler/target.h"
#include "player_backend.h"
#include "tools/demo/features/combat.h"

namespace EndToEnd {

namespace {

// How far below its name plate the monster's body stands on the screen, in the plate's heights.
constexpr int kBodyBelowPlate = 5;
// The target window stands at the top of the screen; a name below this line is a name plate.
constexpr int kBelowTheTargetWindow = 100;
// How many polls a click on the monster is given to target it before the next.
constexpr int kPollsAClick = 120;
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

void FightWalk::ClickTheMonster()
{
    const ShownText* plate = Plate();
    ASSERT_NE(plate, nullptr);
    m_pPlayer->Click(plate->MiddleX(), plate->rect.bottom + kBodyBelowPlate * plate->height);
}

bool FightWalk::MonsterTargeted() const { return Plate() != nullptr && Screen().Find(kMonsterName).size() == 2; }

bool FightWalk::TargetTheMonster()
{
    if (MonsterTargeted())
        return true;
    // A second click on the targeted monster would attack it: none once the target is taken.
    const bool taken = Framework::GameHandler::LocalTargetId() == game.monsterId;
    if (m_nWaited++ % kPollsAClick == 0 && !taken && Plate() != nullptr && !m_pPlayer->Busy())
        ClickTheMonster();
    return false;
}

bool FightWalk::HurtTheMonster()
{
    if (Sent(Demo::Battle::kMeleeHit) && TargetHealth() < 1.0f)
        return true;
    if (++m_nWaited % kPollsAClick == 0 && MonsterTargeted() && !m_pPlayer->Busy())
        ClickTheMonster();
    return false;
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

bool FightWalk::Logged(const std::string& part) const
{
    return std::any_of(serverLines.begin(), serverLines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

void FightWalk::ExpectAnswered() const
{
    for (const std::string& line : serverLines) {
        const bool ours = std::any_of(std::begin(kFightLines), std::end(kFightLines),
                                      [&line](const char* start) { return line.rfind(start, 0) == 0; });
        EXPECT_FALSE(ours && line.find("not answered") != std::string::npos) << line;
    }
}

} // namespace EndToEnd
