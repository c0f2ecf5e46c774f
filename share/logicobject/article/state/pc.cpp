// The player character's state computation. Arithmetic in single precision; a conversion to an
// integer truncates toward zero.

#include <algorithm>
#include <cstdint>

#include "framework/common/check.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/gametime.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/mediator/imediator.h"
#include "share/logicobject/support/iconfig.h"
#include "share/logicobject/support/irandom.h"

namespace Framework::Article::State {

namespace {

namespace Option = Framework::Loader::Option;
using Framework::Article::Class::ClassRecord;

// The totals pass runs at most this often while the suit asks for another.
constexpr int kMostTotalsPasses = 18;
// The shortest time between two regeneration steps, and how long a shield hold keeps it at 0.
constexpr std::int32_t kRegenStep = 500;
constexpr std::int32_t kShieldHold = 60000;
// The option codes of the shield's recovery and decrease, which have no word.
constexpr std::uint32_t kShieldRecovery = 98;
constexpr std::uint32_t kShieldDecrease = 100;

// Truncation toward zero.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(value); }

// The integer pair of a range: (minimum, the larger of both).
struct PcPair {
    std::int32_t nMin;
    std::int32_t nMax;
};
PcPair Truncated(float min, float max)
{
    // Both ends are truncated before they are compared, so 7.9 and 7.2 give 7 and 7.
    const std::int32_t low = Whole(min);
    return {low, std::max(low, Whole(max))};
}

// Keeps the low eight bits, so 300 becomes 44; any cap a caller applies sees the cut value.
std::uint8_t LowByte(std::int32_t value) { return static_cast<std::uint8_t>(value); }
std::uint16_t Low16(std::int32_t value) { return static_cast<std::uint16_t>(value); }

// The elemental damage of element i (fire, ice, lightning, poison, curse).
void SetElementDamage(IState& state, std::uint32_t element, std::int32_t min, std::int32_t max)
{
    switch (element) {
    case 0: state.SetFireDamage(min, max); break;
    case 1: state.SetIceDamage(min, max); break;
    case 2: state.SetLightningDamage(min, max); break;
    case 3: state.SetPoisonDamage(min, max); break;
    default: state.SetCurseDamage(min, max); break;
    }
}

} // namespace

// Computes three ranges: one for each hand by itself, and the attack from one chosen hand plus the
// physical damage of the equipment. The weapon factor goes into the attack alone.
MeleeDamage Melee(const Class::ClassRecord& c, float level, float str, const EquipmentSummary& e, const OptionTotals& o,
                  float sameWeapons)
{
    const auto O = [&o](std::uint32_t code) { return static_cast<float>(o.nTotal[code]); };
    const auto E = [](std::uint32_t field) { return static_cast<float>(field); };
    const float lm = level * c.fMeleePerLevel;
    const float sm = str * c.fMeleePerSTR;
    const float p = O(Option::DAMAGE_PHYSICAL_MUL) * 0.01f + 1.0f;
    const float a = O(Option::DAMAGE_MINPHYSICAL_ADD);
    // The minimum option lifts the maximum as well, so the range shifts without narrowing: options
    // of 5 and 3 add 5 to the low end and 8 to the high end.
    const float b = O(Option::DAMAGE_MAXPHYSICAL_ADD) + a;
    // The flat option is added after the percentage and is not scaled by it: a weapon minimum of
    // 20 plus 10 from level and strength, at a factor of 1.5 and an option of 5, gives 50.
    const PcPair hand4 = Truncated((E(e.dwHand4Min) + lm + sm) * p + a, (E(e.dwHand4Max) + lm + sm) * p + b);
    const PcPair hand5 = Truncated((E(e.dwHand5Min) + lm + sm) * p + a, (E(e.dwHand5Max) + lm + sm) * p + b);
    bool firstHand = false;
    // A hand whose maximum is 0 or 1 counts as empty and the other one is used. With both filled,
    // the lowest bit of a random number picks the hand, so the stored attack can differ between
    // updates with the same gear; without a random source hand 4 is taken.
    if (e.dwHand4Max <= 1)
        firstHand = false;
    else if (e.dwHand5Max <= 1)
        firstHand = true;
    else
        firstHand = Framework::Support::IRandom::ms_pInstance == nullptr ||
                    (Framework::Support::IRandom::ms_pInstance->Next() & 1) == 0;
    const float handMin = E(firstHand ? e.dwHand4Min : e.dwHand5Min);
    const float handMax = E(firstHand ? e.dwHand4Max : e.dwHand5Max);
    const float attackMin = ((E(e.dwPhysicalMin) + handMin + lm + sm) * p + a) * sameWeapons;
    const float attackMax = ((E(e.dwPhysicalMax) + handMax + lm + sm) * p + b) * sameWeapons;
    // An inverted range is closed by lowering the minimum here, while the hand pairs raise the
    // maximum: 30 and 20 become 20 and 20 here, but 30 and 30 there.
    const PcPair attack = Truncated(std::min(attackMin, attackMax), attackMax);
    return {{hand4.nMin, hand4.nMax}, {hand5.nMin, hand5.nMax}, {attack.nMin, attack.nMax}};
}

// The factor falls as the percentage rises: 0 gives 2, 50 gives 1.5, 100 gives 1 and 200 gives
// 0.41. The clamp holds the same ends for a percentage outside 0 to 200.
float AttackSpeedFactor(std::int32_t percent)
{
    const float factor = percent < 100 ? 2.0f - static_cast<float>(percent) * 0.01f
                                       : 1.0f - static_cast<float>(percent - 100) * 0.0059f;
    return std::clamp(factor, 0.41f, 2.0f);
}

// Grows with the percentage, the opposite of the attack factor: 0 gives 0.01, 100 gives 1 and 200
// gives 1.99. The low end above 0 keeps a slowed creature from a factor of 0.
float MoveSpeedFactor(std::int32_t percent)
{
    const float factor = percent < 100 ? static_cast<float>(percent) * 0.0099f + 0.01f
                                       : static_cast<float>(percent - 100) * 0.0099f + 1.0f;
    return std::clamp(factor, 0.01f, 1.99f);
}

// The steps build on each other: option totals give the stats with bonuses, those give the damage,
// maximum HP and defense give the shield, and the magic damage gives the elemental damage. Moving
// a block up would make it read values of the previous update.
bool PC::Manager::UpdateState(std::uint32_t now)
{
    Framework::ICreature* owner = GetOwner();
    // With the mediator switched on, the whole update is left to it: nothing below runs, and this
    // method does not move the time of the last update itself.
    if (Framework::Mediator::IsSwitchedOn() && owner != nullptr && owner->GetMediator() != nullptr) {
        owner->GetMediator()->Update(now);
        return true;
    }
    if (Framework::GameTime::IsBefore(now, m_dwLastUpdate))
        return false;
    const IClass::IManager* classes = owner != nullptr ? owner->GetArticleOf<IClass::IManager>() : nullptr;
    const Class::IFlyweight* row = classes != nullptr ? classes->GetValue()->GetRow() : nullptr;
    const ILevel::IManager* levels = owner != nullptr ? owner->GetArticleOf<ILevel::IManager>() : nullptr;
    const IStat::IManager* stats = owner != nullptr ? owner->GetArticleOf<IStat::IManager>() : nullptr;
    IPoint::IManager* points = owner != nullptr ? owner->GetArticleOf<IPoint::IManager>() : nullptr;
    IItem::ISuit* suit = owner != nullptr ? owner->GetArticleOf<IItem::ISuit>() : nullptr;
    if (row == nullptr || levels == nullptr || stats == nullptr || points == nullptr || suit == nullptr) {
        REPORT_CHECK();
        // Takes the time although nothing was computed, so GetState does not try again for the
        // same timestamp.
        return State::Manager::UpdateState(now);
    }
    const ClassRecord& c = *row->Get();
    const Framework::Support::ConfigRecord constants = Framework::Support::Constants();
    // Skills and statuses may be missing, unlike the articles tested above; a null just leaves
    // their options out.
    ISkill::IManager* skills = owner->GetArticleOf<ISkill::IManager>();
    IStatus::IBuffer* statuses = owner->GetArticleOf<IStatus::IBuffer>();
    const IStat::Stats& base = *stats->GetValue()->GetStats();
    const auto level = static_cast<float>(levels->GetValue()->GetLevel());

    // The option totals, again while the suit's usability changes.
    OptionTotals& o = m_Totals;
    for (int pass = 0; pass < kMostTotalsPasses; ++pass) {
        // Each pass starts from empty totals, because the sources below are added and would
        // otherwise count once per pass. If the suit still asks for more after the last pass, the
        // totals of that pass stand.
        o = OptionTotals();
        if (skills != nullptr) {
            skills->GetPassiveOptions(m_Scratch);
            o.Add(m_Scratch);
        }
        AddStatusOptions(statuses);
        suit->FillOptionValues(m_Scratch);
        o.Add(m_Scratch);
        // The bonus goes into the state value alone; the stat article keeps its base numbers,
        // which HP, MP and defense use further down.
        m_Value.SetSTR(static_cast<std::uint16_t>(base.wSTR + o.nTotal[Option::STAT_STR_ADD]));
        m_Value.SetDEX(static_cast<std::uint16_t>(base.wDEX + o.nTotal[Option::STAT_DEX_ADD]));
        m_Value.SetCON(static_cast<std::uint16_t>(base.wCON + o.nTotal[Option::STAT_CON_ADD]));
        m_Value.SetSPR(static_cast<std::uint16_t>(base.wSPR + o.nTotal[Option::STAT_SPR_ADD]));
        if (!suit->RefreshUsability())
            break;
    }
    const auto O = [&o](std::uint32_t code) { return static_cast<float>(o.nTotal[code]); };
    // Fetched after the loop, when the suit's usability is no longer being refreshed.
    const EquipmentSummary& e = *suit->GetSummary();
    const auto E = [](std::uint32_t field) { return static_cast<float>(field); };

    // HP and MP, from the base CON and SPR.
    const float maxHP =
        (static_cast<float>(c.nHP) + level * c.fHPPerLevel + static_cast<float>(base.wCON) * c.fHPPerCON) *
            (O(Option::HP_MAX_MUL) * 0.01f + 1.0f) +
        O(Option::HP_MAX_ADD);
    // The percentage covers the class, level and stat parts, and the flat option comes on top: 100
    // + 10 * 5 + 20 * 2.5 = 200, with 50 percent and a flat 30, gives 330.
    const float maxMP =
        (static_cast<float>(c.nMP) + level * c.fMPPerLevel + static_cast<float>(base.wSPR) * c.fMPPerSPR) *
            (O(Option::MP_MAX_MUL) * 0.01f + 1.0f) +
        O(Option::MP_MAX_ADD);
    // The recovery and decrease options count in hundredths per second: 150 adds 1.5.
    const float hpRate = O(Option::HP_RECOVERY_ADD) * 0.01f + c.fHPRecovery;
    const float mpRate = O(Option::MP_RECOVERY_ADD) * 0.01f + c.fMPRecovery;
    const float hpDecrease = O(Option::HP_DECREASE_ADD) * 0.01f;
    const float mpDecrease = O(Option::MP_DECREASE_ADD) * 0.01f;
    m_Value.SetMaxHP(maxHP);
    m_Value.SetMaxMP(maxMP);
    m_Value.SetHPRate(hpRate);
    m_Value.SetMPRate(mpRate);
    m_Value.SetHPDecrease(hpDecrease);
    m_Value.SetMPDecrease(mpDecrease);
    float seconds = 0.0f;
    const std::int32_t sinceRegen = Framework::GameTime::Since(points->GetLastRegen(), now);
    // HP and MP share this step. Until more than 500 ms have passed, seconds stays 0 and the old
    // time is kept, so the waiting time goes into the next step.
    if (sinceRegen > kRegenStep) {
        seconds = static_cast<float>(static_cast<std::uint32_t>(sinceRegen)) * 0.001f;
        // Runs before the test for death, so time spent dead is not credited as recovery
        // afterwards.
        points->SetLastRegen(now);
    }
    IPoint& point = *points->GetValue();
    const bool dead = IsDead(*owner);
    if (dead) {
        m_Value.SetHP(0.0f);
        m_Value.SetMP(0.0f);
        point.SetHP(0.0f);
        point.SetHPRate(0.0f);
        point.SetMP(0.0f);
        point.SetMPRate(0.0f);
        point.SetHPSnapshot(0.0f, now);
    } else {
        const float netHP = hpRate - hpDecrease;
        const float netMP = mpRate - mpDecrease;
        float hp = std::min(point.GetPoints()->fHP + netHP * seconds, maxHP);
        // HP stops at 1, since IsDead takes 0 as dead; MP may run down to 0.
        if (hp <= 1.0f)
            hp = 1.0f;
        float mp = std::min(point.GetPoints()->fMP + netMP * seconds, maxMP);
        if (mp <= 0.0f)
            mp = 0.0f;
        m_Value.SetHP(hp);
        m_Value.SetMP(mp);
        point.SetHP(hp);
        point.SetMP(mp);
        point.SetHPRate(netHP);
        point.SetMPRate(netMP);
    }
    // Written for a dead character too, so the point article's maxima follow the current gear and
    // options in either case.
    point.SetMaxHP(maxHP);
    point.SetMaxMP(maxMP);
    m_Value.SetLevel(levels->GetValue()->GetLevel());
    m_Value.SetGrade(e.byGrade);

    // Damage, from the stats with their bonuses.
    const StateRecord& record = *m_Value.GetRecord();
    const auto str = static_cast<float>(record.wSTR);
    const auto dex = static_cast<float>(record.wDEX);
    const auto spr = static_cast<float>(record.wSPR);
    // The factor is above 1 for a positive bonus and scales the flat options inside the attack as
    // well.
    const MeleeDamage melee = Melee(c, level, str, e, o, suit->HasSameWeapons() ? 1.0f + constants.fSameWeaponBonus : 1.0f);
    const float lr = level * c.fRangePerLevel;
    const float dr = dex * c.fRangePerDEX;
    const float g = level * c.fMagicPerLevel + spr * c.fMagicPerSPR;
    const float p = O(Option::DAMAGE_PHYSICAL_MUL) * 0.01f + 1.0f;
    const float m = O(Option::DAMAGE_MAGICAL_MUL) * 0.01f + 1.0f;
    const float a = O(Option::DAMAGE_MINPHYSICAL_ADD);
    const float b = O(Option::DAMAGE_MAXPHYSICAL_ADD) + a;
    const float am = O(Option::DAMAGE_MINMAGICAL_ADD);
    const float bm = O(Option::DAMAGE_MAXMAGICAL_ADD) + am;
    // Both hands count together here, without the choice Melee makes between them and without its
    // weapon factor.
    const float rangeMin = (E(e.dwHand4Min) + E(e.dwPhysicalMin) + E(e.dwHand5Min) + lr + dr) * p + a;
    const float rangeMax = (E(e.dwHand4Max) + E(e.dwPhysicalMax) + E(e.dwHand5Max) + lr + dr) * p + b;
    const float magicMin = (E(e.dwMagicalMin) + g) * m + am;
    const float magicMax = (E(e.dwMagicalMax) + g) * m + bm;
    // An inverted range is closed at the maximum, as for the melee attack.
    const PcPair range = Truncated(std::min(rangeMin, rangeMax), rangeMax);
    const PcPair magic = Truncated(std::min(magicMin, magicMax), magicMax);
    m_Value.SetHandDamage4(melee.hand4.nMin, melee.hand4.nMax);
    m_Value.SetHandDamage5(melee.hand5.nMin, melee.hand5.nMax);
    m_Value.SetPair(0, 0);
    m_Value.SetAttack(melee.attack.nMin, melee.attack.nMax);
    m_Value.SetRange(range.nMin, range.nMax);
    m_Value.SetMagic(magic.nMin, magic.nMax);

    // Defense, from the base CON.
    const float d = level * c.fDefensePerLevel + static_cast<float>(base.wCON) * c.fDefensePerCON;
    const float f = (O(Option::DEFENSE_MUL) + 100.0f) * 0.01f * constants.fPCDefenseRatio;
    // The flat options sit inside the factor, unlike those of the damage: a sum of 80 at a
    // DEFENSE_MUL of 50 and a ratio of 1 gives 120. The minimum option raises both ends.
    const float defenseMax = (E(e.dwDefenceMax) + d + O(Option::DEFENSE_MAX_ADD) + O(Option::DEFENSE_MIN_ADD)) * f;
    const float defenseMin = (E(e.dwDefenceMin) + d + O(Option::DEFENSE_MIN_ADD)) * f;
    m_Value.SetDefense(Whole(defenseMin), Whole(defenseMax));

    // The shield.
    const float shieldRate = O(kShieldRecovery) * 0.01f + c.fShieldRecovery;
    const float shieldDecrease = O(kShieldDecrease) * 0.01f;
    m_Value.SetShieldRate(shieldRate);
    m_Value.SetShieldDecrease(shieldDecrease);
    // Built from the unrounded maximum HP and maximum defense, so both have to be computed before
    // this.
    const float maxShield =
        (maxHP * c.fShieldHPWeight + level * c.fShieldLevelWeight + defenseMax * c.fShieldDefenseWeight) *
        c.fShieldFactor;
    if (dead) {
        m_Value.SetShield(0.0f);
        point.SetShieldSnapshot(0.0f, now);
    } else {
        // Measured from the last update and not from the last regeneration step, so the shield
        // moves at each later update, however short the interval. It relies on m_dwLastUpdate
        // still holding the old time.
        const float passed = static_cast<float>(now - m_dwLastUpdate) * 0.001f;
        float shield = std::min(point.GetPoints()->fShield + (shieldRate - shieldDecrease) * passed, maxShield);
        if (shield <= 0.1f)
            shield = 0.1f;
        // Comes after the floor of 0.1 and so overrides it. With a hold time of 10000 the shield
        // is 0 up to and including 70000 and starts to recover after that.
        if (Framework::GameTime::Since(point.GetPoints()->dwShieldHoldTime + kShieldHold, now) <= 0)
            shield = 0.0f;
        m_Value.SetShield(shield);
        point.SetShield(shield);
        point.SetShieldRate(shieldRate - shieldDecrease);
    }
    m_Value.SetMaxShield(maxShield);
    point.SetMaxShield(maxShield);

    // Elements: resistance, damage rate and added damage.
    for (std::uint32_t i = 0; i < StateRecord::kElements; ++i) {
        // The cap is 75 for a player character, where monsters and servants may reach 100.
        m_Value.SetResist(i, std::min<std::uint8_t>(LowByte(o.nTotal[Option::RESIST_FIRE_ADD + i]), 75));
        const std::uint8_t rate = std::min<std::uint8_t>(LowByte(o.nTotal[Option::DAMAGERATE_FIRE_ADD + i]), 250);
        // The elemental damage is a percentage of the truncated magic damage, with the fraction
        // dropped: a rate of 30 on 50 to 99 gives 15 to 29.
        const std::int32_t low = std::clamp(rate * magic.nMin / 100, 0, 65535);
        const std::int32_t high = std::clamp(rate * magic.nMax / 100, 0, 65535);
        m_Value.SetDamageRate(i, rate);
        SetElementDamage(m_Value, i, low, std::max(low, high));
        m_Value.SetDamageAdd(i, o.nTotal[Option::DAMAGEADD_FIRE_ADD + i]);
    }

    // Speeds.
    const std::int32_t attackPercent =
        std::clamp(static_cast<std::int32_t>(e.chAttackSpeed) + o.nTotal[Option::SPEED_ATTACK_MUL] + 100, 0, 200);
    // Item speed and option are summed as points on top of 100 percent and clamped once, so 30 and
    // -50 give 80.
    const std::int32_t movePercent =
        std::clamp(o.nTotal[Option::SPEED_MOVE_MUL] + static_cast<std::int32_t>(e.chMoveSpeed) + 100, 0, 200);
    m_Value.SetAttackSpeed(static_cast<std::uint8_t>(attackPercent), AttackSpeedFactor(attackPercent));
    m_Value.SetMoveSpeed(static_cast<std::uint8_t>(movePercent), MoveSpeedFactor(movePercent) * c.fWalkSpeed);
    m_Value.SetCastSpeed(1.0f);

    // Rates.
    constexpr std::int32_t kMostRating = 9999;
    // Gear, option and dexterity add up to at most 9999. None of the parts can be negative after
    // the cut to 16 bits, so capping at each step ends at the same number as one cap on the sum.
    std::int32_t rating = std::min<std::int32_t>(e.wAttackRating, kMostRating);
    rating = std::min(rating + Low16(o.nTotal[Option::RATING_ATTACK_ADD]), kMostRating);
    rating = std::min(rating + Low16(Whole(dex * constants.fDEXAttackRatingFactor)), kMostRating);
    m_Value.SetAttackRating(static_cast<std::uint16_t>(rating));
    const std::int32_t block = Whole(dex * c.fBlockPerDEX) + e.byBlocking + o.nTotal[Option::RATING_BLOCKING_ADD];
    // The option is taken whole and can be negative, so the sum needs a floor: 12 from dexterity
    // and 10 from gear with an option of -30 gives 0. The upper limit comes from the class row.
    m_Value.SetBlock(static_cast<std::uint8_t>(std::clamp<std::int32_t>(block, 0, c.byBlockRateMax)));
    // Only the class row and dexterity count here; neither gear nor options add to the guard rate
    // directly.
    const std::int32_t guard = c.byGuardRate + Whole(dex * c.fGuardPerDEX);
    m_Value.SetGuard(static_cast<std::uint8_t>(std::clamp<std::int32_t>(guard, 0, c.byGuardRateMax)),
                     c.byGuardEfficiency);
    std::int32_t critical = e.byCritical;
    critical = std::min(critical + LowByte(Whole(str * constants.fSTRFactorForCritical)), 100);
    critical = std::min(critical + LowByte(o.nTotal[Option::RATING_CRITICAL_ADD]), 100);
    // The sum may reach 100 on the way, but 75 is the most that is stored: 60 and 30 make 90 and
    // end as 75.
    m_Value.SetCritical(static_cast<std::uint8_t>(std::min(critical, 75)));
    for (std::uint32_t i = 0; i < StateRecord::kSizes; ++i) {
        // Read as unsigned, so a stored -6 counts as 250 and is not taken for a reduction.
        std::int32_t size = std::min<std::int32_t>(static_cast<std::uint8_t>(e.chSizeDamageRate[i]), 250);
        size = std::min(size + LowByte(o.nTotal[Option::SIZEDAMAGERATE_SMALL_ADD + i]), 250);
        m_Value.SetSizeRate(i, static_cast<std::int8_t>(size));
    }
    m_Value.SetReflectHP(LowByte(o.nTotal[Option::REFLECT_DAMAGEHP_MUL]), Low16(o.nTotal[Option::REFLECT_DAMAGEHP_ADD]));
    m_Value.SetReflectMP(LowByte(o.nTotal[Option::REFLECT_DAMAGEMP_MUL]), Low16(o.nTotal[Option::REFLECT_DAMAGEMP_ADD]));
    m_Value.SetPair(0, 0);
    const std::int32_t defeat = o.nTotal[Option::DEFENSE_DEFEATRATE_MUL];
    // Same rule as for monsters and servants, with the high end kept at least one above the low: 5
    // and 10 with an option of 100 become 100 and 101.
    const std::int32_t defeatLow = std::clamp(c.nDefeatRateMin + defeat, 0, 100);
    std::int32_t defeatHigh = std::clamp(c.nDefeatRateMax + defeat, 0, 100);
    if (defeatLow >= defeatHigh)
        defeatHigh = defeatLow + 1;
    m_Value.SetDefeatRate(static_cast<std::uint8_t>(defeatLow), static_cast<std::uint8_t>(defeatHigh));

    // Has to stay behind the shield computation; stored any earlier, the new time would make the
    // shield's elapsed time 0 and stop its recovery.
    if (Framework::GameTime::IsBefore(m_dwLastUpdate, now))
        m_dwLastUpdate = now;
    return true;
}

} // namespace Framework::Article::State
