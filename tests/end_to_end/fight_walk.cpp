#include "fight_walk.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "module/dollstage/doll.h"
#include "module/gamehandler/target.h"
#include "player_backend.h"
#include "tools/demo/features/second_player.h"

namespace EndToEnd {

namespace {

// How many frames a click on the monster is given to take (the target window to name it, the
// player to walk or strike) before the next, while the player stands idle.
constexpr std::uint64_t kFramesAClick = 10;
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

bool FightWalk::MonsterClear() const
{
    // The others who stand about the monster: the NPC and the second player.
    const ShownText* plate = Plate();
    return plate != nullptr && ClearOf(*plate, {kNpcName, Demo::SecondPlayer::kName});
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
    if (Framework::GameHandler::LocalTargetId() != MonsterId())
        ClickWhenIdle();
    return false;
}

void FightWalk::KeepAtTheMonster()
{
    // The click attacks the targeted monster, or takes it back as the target when a click that
    // met another body (the second player's, as the monster strolled past) took that one.
    ClickWhenIdle();
}

bool FightWalk::ClickWhenIdle()
{
    const std::uint64_t frame = Screen().Frames();
    if ((m_bClicked && frame - m_nClickFrame < kFramesAClick) || !PlayerStands() || !ClickTheClearMonster())
        return false;
    m_bClicked = true;
    m_nClickFrame = frame;
    return true;
}

float FightWalk::TargetHealth()
{
    const auto* target = Framework::GameHandler::ITarget::IUIHandler::ms_pInstance;
    return target != nullptr && target->GetTargetId() != 0 ? target->GetHitPointRatio() : 1.0f;
}

bool FightWalk::MonsterHurt() const { return Framework::GameHandler::LocalTargetId() == MonsterId() && TargetHealth() < 1.0f; }

bool FightWalk::MonsterStands() const
{
    const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
    return dolls != nullptr && dolls->Find(MonsterId()) != nullptr;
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
