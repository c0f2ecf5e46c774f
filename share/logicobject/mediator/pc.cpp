/*
 * Keeps a player's state current in batches: changes only raise flags, and Update later refills
 * the option sums those flags affect, adds them into one total, recomputes the state from it and
 * moves HP, MP and shield on. Attach has to come first, since it finds the target state that
 * Recompute fills; until then Update returns at once. Reset clears the flags and sums but keeps
 * the target. The arithmetic is mostly in whole per cent and each division drops its fraction, so
 * regrouping the terms changes results.
 */
#include "share/logicobject/mediator/pc.h"

#include <algorithm>

#include "module/system/runtime.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/gametime.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/support/iconfig.h"
#include "share/logicobject/support/irandom.h"

namespace Framework::Mediator {

namespace {

namespace Article = Framework::Article;
namespace Option = Framework::Loader::Option;

// x ×% k: x times the whole per cent of k, divided by 100.
std::int32_t Percent(std::int32_t x, float k) { return x * static_cast<std::int32_t>(k * 100.0f) / 100; }

// A damage range; the maximum raised to the minimum.
struct MediatedRange {
    std::int32_t nMin = 0;
    std::int32_t nMax = 0;
};

} // namespace

// Leaves the time and the target alone. Afterwards a sum stays empty until a flag refills it; the
// skills' sum needs LEVEL, STATS or SKILLS, so a STATUS change alone leaves it empty.
void PC::Clear()
{
    for (std::uint32_t flag = 0; flag < FLAGS; ++flag)
        m_byFlag[flag] = 0;
    m_Equipment = m_Skills = m_Status = m_Total = Article::OptionTotals();
}

void PC::Attach(std::uint32_t time)
{
    m_dwTime = time;
    Clear();
    // The target is null without a creature or a state article. A target therefore implies a
    // creature, which is why Update and the methods it calls use m_pCreature unchecked.
    auto* state = m_pCreature != nullptr ? m_pCreature->GetArticleOf<Article::IState::IManager>() : nullptr;
    m_pTarget = state != nullptr ? state->GetState(state->GetLastUpdate()) : nullptr;
}

void PC::Reset()
{
    m_dwTime = 0;
    Clear();
}

void PC::Update(std::uint32_t now)
{
    // The flags stay raised on this return, so a later Update still takes up the changes.
    if (m_pTarget == nullptr || Framework::GameTime::IsBefore(now, m_dwTime))
        return;
    // Recompute sets the level too, but only once it has a class row; without one, this write is
    // what brings the new level to the target.
    if (m_byFlag[LEVEL] != 0) {
        if (const auto* level = m_pCreature->GetArticleOf<Article::ILevel::IManager>())
            m_pTarget->SetLevel(level->GetValue()->GetLevel());
    }
    bool skills = false;
    bool status = false;
    bool equipment = false;
    if (m_byFlag[STATS] != 0) {
        if (const auto* stats = m_pCreature->GetArticleOf<Article::IStat::IManager>()) {
            // The target gets the bare stats. The bonuses from options enter only the local values
            // in Recompute and are not written back here.
            const Article::IStat::Stats& base = *stats->GetValue()->GetStats();
            m_pTarget->SetSTR(base.wSTR);
            m_pTarget->SetDEX(base.wDEX);
            m_pTarget->SetCON(base.wCON);
            m_pTarget->SetSPR(base.wSPR);
        }
        // The widest change is tested first, because each branch refills at least what the later
        // ones would. Stats, level and skills refill all three sums, a status change refills
        // statuses and equipment, and equipment refills only itself; STATUS with EQUIPMENT thus
        // needs only the STATUS branch.
        skills = status = equipment = true;
    } else if (m_byFlag[LEVEL] != 0 || m_byFlag[SKILLS] != 0) {
        skills = status = equipment = true;
    } else if (m_byFlag[STATUS] != 0) {
        status = equipment = true;
    } else {
        equipment = m_byFlag[EQUIPMENT] != 0;
    }
    // Where the article is missing, the sum keeps what it held before, and this still goes into
    // the total.
    if (skills) {
        if (auto* article = m_pCreature->GetArticleOf<Article::ISkill::IManager>())
            article->GetPassiveOptions(m_Skills);
    }
    if (status) {
        if (auto* buffer = m_pCreature->GetArticleOf<Article::IStatus::IBuffer>())
            buffer->SumOptions(m_Status);
    }
    if (equipment) {
        if (auto* suit = m_pCreature->GetArticleOf<Article::IItem::ISuit>()) {
            suit->GetSummary();
            suit->FillOptionValues(m_Equipment);
        }
    }
    // The total is rebuilt from the three sums instead of being adjusted, so a source refilled
    // twice is not counted twice and one that was not refilled still contributes.
    if (skills || status || equipment) {
        m_Total = m_Equipment;
        m_Total.Add(m_Skills);
        m_Total.Add(m_Status);
    }
    // RECOMPUTE alone works on the total as it stands.
    if (skills || status || equipment || m_byFlag[RECOMPUTE] != 0)
        Recompute();
    // This must follow Recompute, as it uses the rates and caps the points at the maxima written
    // there. REGENERATE alone runs with those of an earlier pass.
    if (skills || status || equipment || m_byFlag[RECOMPUTE] != 0 || m_byFlag[REGENERATE] != 0)
        Regenerate(now);
    m_dwTime = now;
    for (std::uint32_t flag = 0; flag < FLAGS; ++flag)
        m_byFlag[flag] = 0;
}

void PC::Recompute()
{
    const auto* classes = m_pCreature->GetArticleOf<Article::IClass::IManager>();
    const Article::Class::IFlyweight* row = classes != nullptr ? classes->GetValue()->GetRow() : nullptr;
    // Without a class row there are no factors to compute with, so the target keeps its previous
    // values.
    if (row == nullptr) {
        ::System::DebugOutput("[ ASSERT ] NULL PC Class Flyweight\n");
        return;
    }
    const Article::Class::ClassRecord& c = *row->Get();
    const auto* levels = m_pCreature->GetArticleOf<Article::ILevel::IManager>();
    const auto* stats = m_pCreature->GetArticleOf<Article::IStat::IManager>();
    auto* suit = m_pCreature->GetArticleOf<Article::IItem::ISuit>();
    // A missing suit, stat or level article counts as zeros, and the rest is still computed.
    const Article::EquipmentSummary summary = suit != nullptr ? *suit->GetSummary() : Article::EquipmentSummary{};
    const Article::IStat::Stats base = stats != nullptr ? *stats->GetValue()->GetStats() : Article::IStat::Stats{};
    const Framework::Support::ConfigRecord constants = Framework::Support::Constants();
    const auto O = [this](std::uint32_t code) { return m_Total.nTotal[code]; };
    const auto E = [](std::uint32_t field) { return static_cast<std::int32_t>(field); };
    const std::int32_t level = levels != nullptr ? levels->GetValue()->GetLevel() : 0;
    m_pTarget->SetLevel(static_cast<std::uint16_t>(level));
    const auto str = static_cast<std::uint16_t>(base.wSTR + O(Option::STAT_STR_ADD));
    const auto dex = static_cast<std::uint16_t>(base.wDEX + O(Option::STAT_DEX_ADD));
    const auto con = static_cast<std::uint16_t>(base.wCON + O(Option::STAT_CON_ADD));
    const auto spr = static_cast<std::uint16_t>(base.wSPR + O(Option::STAT_SPR_ADD));

    // Damage.
    const Article::EquipmentSummary& e = summary;
    // A hand's own range counts only while its weapon flag is exactly 1, whereas the general
    // physical range counts for both hands. With a general minimum of 5 and a hand minimum of 20,
    // the flag gives 25, and 5 without it.
    const std::int32_t weapon4 = e.byHand4Weapon == 1 ? 1 : 0;
    const std::int32_t weapon5 = e.byHand5Weapon == 1 ? 1 : 0;
    const MediatedRange h4{E(e.dwPhysicalMin) + weapon4 * E(e.dwHand4Min), E(e.dwPhysicalMax) + weapon4 * E(e.dwHand4Max)};
    const MediatedRange h5{E(e.dwPhysicalMin) + weapon5 * E(e.dwHand5Min), E(e.dwPhysicalMax) + weapon5 * E(e.dwHand5Max)};
    // Percent cuts the fraction of each part before the parts are added: 57 STR at a factor of
    // 0.25 gives 57 * 25 / 100 = 14.
    const std::int32_t sm = Percent(str, c.fMeleePerSTR);
    const std::int32_t lm = Percent(level, c.fMeleePerLevel);
    const std::int32_t dr = Percent(dex, c.fRangePerDEX);
    const std::int32_t lr = Percent(level, c.fRangePerLevel);
    const std::int32_t sg = Percent(spr, c.fMagicPerSPR);
    const std::int32_t lg = Percent(level, c.fMagicPerLevel);
    const std::int32_t p = O(Option::DAMAGE_PHYSICAL_MUL) + 100;
    const std::int32_t a = O(Option::DAMAGE_MINPHYSICAL_ADD);
    // The minimum bonus is also part of the maximum, so it lifts the whole range. A range of 30 to
    // 40 at 120 per cent, with 5 on the minimum and 3 on the maximum, becomes 36 + 5 = 41 to 48 +
    // 8 = 56.
    const std::int32_t b = O(Option::DAMAGE_MAXPHYSICAL_ADD) + a;
    MediatedRange hand4{(h4.nMin + lm + sm) * p / 100 + a, (h4.nMax + lm + sm) * p / 100 + b};
    MediatedRange hand5{(h5.nMin + lr + dr) * p / 100 + a, (h5.nMax + lr + dr) * p / 100 + b};
    // Here both hands' ranges are added whatever their weapon flags say, along with the DEX and
    // ranged level parts.
    MediatedRange range{(E(e.dwHand5Min) + E(e.dwHand4Min) + lr + dr + E(e.dwPhysicalMin)) * p / 100 + a,
                        (E(e.dwHand5Max) + E(e.dwHand4Max) + lr + dr + E(e.dwPhysicalMax)) * p / 100 + b};
    const std::int32_t m = O(Option::DAMAGE_MAGICAL_MUL) + 100;
    MediatedRange magic{(lg + sg + E(e.dwMagicalMin)) * m / 100 + O(Option::DAMAGE_MINMAGICAL_ADD),
                        (lg + sg + E(e.dwMagicalMax)) * m / 100 + O(Option::DAMAGE_MAXMAGICAL_ADD) +
                            O(Option::DAMAGE_MINMAGICAL_ADD)};
    // This multiplies the finished hand values, flat bonuses included, and leaves range and magic
    // as they are. A bonus of 0.25 turns 41 into 41 * 125 / 100 = 51.
    if (suit != nullptr && suit->HasSameWeapons()) {
        const std::int32_t bonus = 100 + static_cast<std::int32_t>(constants.fSameWeaponBonus * 100.0f);
        for (std::int32_t* value : {&hand4.nMin, &hand4.nMax, &hand5.nMin, &hand5.nMax})
            *value = *value * bonus / 100;
    }
    // Done after all bonuses, since a negative bonus on the maximum can push it below the minimum.
    for (MediatedRange* r : {&hand4, &hand5, &range, &magic})
        r->nMax = std::max(r->nMin, r->nMax);
    // Hand 5 supplies the attack when hand 4 is empty, even if both are; hand 4 does when only
    // hand 5 is empty. With both filled, an odd random number picks hand 4, so repeated calls may
    // switch hands; without a random source it is hand 5.
    bool useHand4 = false;
    if (e.byHand4Weapon == 0)
        useHand4 = false;
    else if (e.byHand5Weapon == 0)
        useHand4 = true;
    else
        useHand4 = Framework::Support::IRandom::ms_pInstance != nullptr &&
                   (Framework::Support::IRandom::ms_pInstance->Next() & 1) == 1;
    const MediatedRange& attack = useHand4 ? hand4 : hand5;
    m_pTarget->SetHandDamage4(hand4.nMin, hand4.nMax);
    m_pTarget->SetHandDamage5(hand5.nMin, hand5.nMax);
    m_pTarget->SetAttack(attack.nMin, attack.nMax);
    m_pTarget->SetRange(range.nMin, range.nMax);
    m_pTarget->SetMagic(magic.nMin, magic.nMax);

    // Defense, elements, speeds and rates.
    const std::int32_t d =
        (Percent(con, c.fDefensePerCON) + Percent(level, c.fDefensePerLevel)) * (O(Option::DEFENSE_MUL) + 100) / 100;
    // As with damage, the minimum bonus raises both ends: d = 60 with bonuses of 5 and 3 gives 65
    // to 68.
    m_pTarget->SetDefense(O(Option::DEFENSE_MIN_ADD) + d, O(Option::DEFENSE_MAX_ADD) + O(Option::DEFENSE_MIN_ADD) + d);
    // The options of an element are found by adding its index to the fire code, so these codes
    // must stay consecutive and in the order of the state's elements.
    for (std::uint32_t i = 0; i < Article::StateRecord::kElements; ++i) {
        m_pTarget->SetResist(i, static_cast<std::uint8_t>(std::clamp(O(Option::RESIST_FIRE_ADD + i), 0, 75)));
        m_pTarget->SetDamageRate(i, static_cast<std::uint8_t>(O(Option::DAMAGERATE_FIRE_ADD + i)));
        m_pTarget->SetDamageAdd(i, O(Option::DAMAGEADD_FIRE_ADD + i));
    }
    // 100 means unchanged speed: 15 from equipment and 10 from options give 125. The limit of 200
    // also keeps the value within the byte it is stored in.
    const std::int32_t attackPercent = std::clamp(e.chAttackSpeed + O(Option::SPEED_ATTACK_MUL) + 100, 0, 200);
    const std::int32_t movePercent = std::clamp(e.chMoveSpeed + O(Option::SPEED_MOVE_MUL) + 100, 0, 200);
    m_pTarget->SetAttackSpeed(static_cast<std::uint8_t>(attackPercent), Article::State::AttackSpeedFactor(attackPercent));
    m_pTarget->SetMoveSpeed(static_cast<std::uint8_t>(movePercent),
                            Article::State::MoveSpeedFactor(movePercent) * c.fWalkSpeed);
    m_pTarget->SetCastSpeed(1.0f);
    const std::int32_t rating = static_cast<std::uint16_t>(O(Option::RATING_ATTACK_ADD)) +
                                Percent(dex, constants.fDEXAttackRatingFactor) + e.wAttackRating;
    m_pTarget->SetAttackRating(static_cast<std::uint16_t>(std::clamp(rating, 0, 65535)));
    const std::int32_t block = e.byBlocking + Percent(dex, c.fBlockPerDEX) + O(Option::RATING_BLOCKING_ADD);
    m_pTarget->SetBlock(static_cast<std::uint8_t>(std::clamp<std::int32_t>(block, 0, c.byBlockRateMax)));
    // Guard depends on the class row and DEX alone; unlike block, it takes no equipment value or
    // rating option.
    const std::int32_t guard = c.byGuardRate + Percent(dex, c.fGuardPerDEX);
    m_pTarget->SetGuard(static_cast<std::uint8_t>(std::clamp<std::int32_t>(guard, 0, c.byGuardRateMax)),
                        c.byGuardEfficiency);
    const std::int32_t critical =
        e.byCritical + Percent(str, constants.fSTRFactorForCritical) + O(Option::RATING_CRITICAL_ADD);
    m_pTarget->SetCritical(static_cast<std::uint8_t>(std::clamp(critical, 0, 75)));
    for (std::uint32_t i = 0; i < Article::StateRecord::kSizes; ++i) {
        // The sum is formed in eight bits and then read as signed, so negative rates work: 10 and
        // -30 add as 10 + 226 = 236, which reads as -20.
        const auto sum = static_cast<std::uint8_t>(static_cast<std::uint8_t>(O(Option::SIZEDAMAGERATE_SMALL_ADD + i)) +
                                                   static_cast<std::uint8_t>(e.chSizeDamageRate[i]));
        m_pTarget->SetSizeRate(i, static_cast<std::int8_t>(sum));
    }
    m_pTarget->SetReflectHP(static_cast<std::uint8_t>(O(Option::REFLECT_DAMAGEHP_MUL)),
                            static_cast<std::uint16_t>(O(Option::REFLECT_DAMAGEHP_ADD)));
    m_pTarget->SetReflectMP(static_cast<std::uint8_t>(O(Option::REFLECT_DAMAGEMP_MUL)),
                            static_cast<std::uint16_t>(O(Option::REFLECT_DAMAGEMP_ADD)));
    m_pTarget->SetPair(0, 0);
    const std::int32_t defeatLow = std::clamp(c.nDefeatRateMin + O(Option::DEFENSE_DEFEATRATE_MUL), 0, 100);
    std::int32_t defeatHigh = c.nDefeatRateMax + O(Option::DEFENSE_DEFEATRATE_MUL);
    // A high end that falls below the clamped low end is set one above it: rates of 10 and 30
    // shifted by -50 give 0 and 1.
    defeatHigh = defeatHigh < defeatLow ? defeatLow + 1 : std::min(defeatHigh, 100);
    m_pTarget->SetDefeatRate(static_cast<std::uint8_t>(defeatLow), static_cast<std::uint8_t>(defeatHigh));

    // Maxima and rates.
    const std::int32_t maxHP =
        (c.nHP + Percent(level, c.fHPPerLevel) + Percent(con, c.fHPPerCON)) * (O(Option::HP_MAX_MUL) + 100) / 100 +
        O(Option::HP_MAX_ADD);
    // As for HP, the per cent covers the class, level and stat parts, and the flat bonus comes
    // after: (100 + 40 + 20) * 125 / 100 + 30 = 230.
    const std::int32_t maxMP =
        (c.nMP + Percent(level, c.fMPPerLevel) + Percent(spr, c.fMPPerSPR)) * (O(Option::MP_MAX_MUL) + 100) / 100 +
        O(Option::MP_MAX_ADD);
    // Lowering a maximum does not cut the current points here; Regenerate does that at its next
    // step.
    m_pTarget->SetMaxHP(static_cast<float>(maxHP));
    m_pTarget->SetMaxMP(static_cast<float>(maxMP));
    // Recovery and decrease options count in hundredths of a point per second: a class recovery of
    // 1.5 and an option of 25 give (25 + 150) * 0.01 = 1.75.
    m_pTarget->SetHPRate(static_cast<float>(O(Option::HP_RECOVERY_ADD) + static_cast<std::int32_t>(c.fHPRecovery * 100.0f)) * 0.01f);
    m_pTarget->SetMPRate(static_cast<float>(O(Option::MP_RECOVERY_ADD) + static_cast<std::int32_t>(c.fMPRecovery * 100.0f)) * 0.01f);
    m_pTarget->SetHPDecrease(static_cast<float>(O(Option::HP_DECREASE_ADD)) * 0.01f);
    m_pTarget->SetMPDecrease(static_cast<float>(O(Option::MP_DECREASE_ADD)) * 0.01f);
}

void PC::Regenerate(std::uint32_t now)
{
    auto* points = m_pCreature->GetArticleOf<Article::IPoint::IManager>();
    // Points move at most twice a second. Update clears REGENERATE even when this returns early,
    // so the flag has to be raised again.
    if (points == nullptr || Framework::GameTime::Since(points->GetLastRegen(), now) < 500)
        return;
    Article::IPoint& point = *points->GetValue();
    // Either sign of death is enough. The test must stay ahead of the floor of 1 HP below, which
    // would otherwise bring a dead character back to 1.
    if (Article::State::IsDead(*m_pCreature) || point.GetPoints()->fHP <= 0.0f) {
        m_pTarget->SetHP(0.0f);
        m_pTarget->SetMP(0.0f);
        m_pTarget->SetShield(0.0f);
        for (bool (Article::IPoint::*set)(float) :
             {&Article::IPoint::SetHP, &Article::IPoint::SetHPRate, &Article::IPoint::SetMP, &Article::IPoint::SetMPRate,
              &Article::IPoint::SetShield, &Article::IPoint::SetShieldRate})
            (point.*set)(0.0f);
        point.SetHPSnapshot(0.0f, now);
        point.SetShieldSnapshot(0.0f, now);
        return;
    }
    // The step is rounded down to 100 ms, and the remainder counts next time: from 1000 to 1570
    // the step is 1500, giving 0.5 seconds, and the last 70 ms are left for the following step.
    const std::uint32_t step = now - now % 100;
    const float seconds = static_cast<float>(step - points->GetLastRegen()) * 0.001f;
    const Article::StateRecord& target = *m_pTarget->GetRecord();
    const Article::PointRecord& current = *point.GetPoints();
    const float netHP = target.fHPRate - target.fHPDecrease;
    const float netMP = target.fMPRate - target.fMPDecrease;
    const float netShield = target.fShieldRate - target.fShieldDecrease;
    float hp = current.fHP + netHP * seconds;
    // A net loss cannot kill here: 3 HP losing 10 a second for 0.5 seconds would be -2 and becomes
    // 1. MP may fall to 0.
    hp = hp < 1.0f ? 1.0f : std::min(hp, target.fMaxHP);
    float mp = current.fMP + netMP * seconds;
    mp = mp < 0.0f ? 0.0f : std::min(mp, target.fMaxMP);
    float shield = current.fShield + netShield * seconds;
    shield = shield < 1.0f ? 1.0f : std::min(shield, target.fMaxShield);
    m_pTarget->SetHP(hp);
    m_pTarget->SetMP(mp);
    m_pTarget->SetShield(shield);
    point.SetHP(hp);
    point.SetMP(mp);
    point.SetShield(shield);
    // The points get the net rate, while the target keeps recovery and decrease apart.
    point.SetHPRate(netHP);
    point.SetMPRate(netMP);
    point.SetShieldRate(netShield);
    points->SetLastRegen(step);
}

} // namespace Framework::Mediator
