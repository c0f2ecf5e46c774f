// The monster's and servant's state computation. Arithmetic in single precision; a conversion to
// an integer truncates toward zero.

#include <algorithm>
#include <cstdint>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicobject/gametime.h"
#include "share/logicobject/support/iconfig.h"

namespace Framework::Article::State {

namespace Creatures {

namespace Option = Framework::Loader::Option;
namespace Shared = Framework::Creature::Shared;

// The shortest time between two regeneration steps of a monster.
constexpr std::int32_t kStep = 500;

std::int32_t Truncate(float value) { return static_cast<std::int32_t>(value); }
// Keeps the low eight bits, so 260 becomes 4. The caps in ComputeRest apply after this cut, not to
// the full option total.
std::uint8_t Byte(std::int32_t value) { return static_cast<std::uint8_t>(value); }

// The row of the owner of the kind's interface, or null.
template <typename Creature>
auto RowOf(const Framework::ICreature* owner) -> decltype(static_cast<const Creature*>(owner)->GetRow())
{
    // The cast gives null for a null owner as well as for a creature of another kind, so the
    // callers need a single test for both.
    const auto* creature = dynamic_cast<const Creature*>(owner);
    return creature != nullptr ? creature->GetRow() : nullptr;
}

Framework::Support::ConfigRecord Constants()
{
    // Without a configuration instance a default record takes its place, so the computation still
    // runs.
    return Framework::Support::IConfig::ms_pInstance != nullptr ? *Framework::Support::IConfig::ms_pInstance->Get()
                                                                : Framework::Support::ConfigRecord{};
}

// Everything after the HP: level, grade, attacks, defense, resistances, rates and speeds. Stock:
// the monster's or servant's row record.
template <typename Stock>
void ComputeRest(IState& state, const Stock& row, const OptionTotals& o, const Framework::Support::ConfigRecord& c,
                 bool servant)
{
    const Shared::Attacks& attacks = row.stAttack;
    const auto O = [&o](std::uint32_t code) { return static_cast<float>(o.nTotal[code]); };
    const Shared::Attack& melee = attacks[Shared::kMeleeAttack];
    const Shared::Attack& second = attacks[Shared::kSecondAttack];
    state.SetLevel(row.wLevel);
    state.SetGrade(melee.byValueB);

    // Turns a percent option into a factor: 0 gives 1 and 50 gives 1.5.
    const float q = (O(Option::DAMAGE_PHYSICAL_MUL) + 100.0f) * 0.01f;
    const float k = c.fMonAttDamageRatio;
    const auto attack = [&](const Shared::Attack& a, auto set) {
        // The flat option is added before the percentage and the monster ratio, so both scale it:
        // a minimum of 50 with an option of 10, a factor of 1.5 and a ratio of 1 gives 90.
        const std::int32_t lo = Truncate((a.wMin + O(Option::DAMAGE_MINPHYSICAL_ADD)) * q * k);
        // The minimum option does not enter here, so a large one can lift the low end past this
        // value; the larger of the two then becomes the upper end.
        const std::int32_t hi = Truncate((a.wMax + O(Option::DAMAGE_MAXPHYSICAL_ADD)) * q * k);
        set(lo, std::max(lo, hi));
    };
    const std::int32_t pairLow = melee.wFurtherMin;
    const std::int32_t pairHigh = std::max(melee.wFurtherMin, melee.wFurtherMax);
    // The pair comes straight from the melee row: neither options nor the monster ratio touch it.
    state.SetPair(pairLow, pairHigh);
    attack(melee, [&state](std::int32_t lo, std::int32_t hi) { state.SetAttack(lo, hi); });
    // The row's second attack feeds both the range and the magic damage, so the two are equal for
    // these creatures.
    attack(second, [&state](std::int32_t lo, std::int32_t hi) {
        state.SetRange(lo, hi);
        state.SetMagic(lo, hi);
    });

    const float qd = (O(Option::DEFENSE_MUL) + 100.0f) * 0.01f;
    const float kd = c.fMonDefRatio;
    // As with the attacks, the flat option goes in before both factors: 40 plus 10 at a
    // DEFENSE_MUL of 50 and a ratio of 1 gives 75.
    state.SetDefense(Truncate((O(Option::DEFENSE_MIN_ADD) + row.wDefenseMin) * qd * kd),
                     Truncate((row.wDefenseMax + O(Option::DEFENSE_MAX_ADD)) * qd * kd));

    // The order has to follow the option codes, because element i is also used as the offset from
    // RESIST_FIRE_ADD, DAMAGERATE_FIRE_ADD and DAMAGEADD_FIRE_ADD.
    const std::uint8_t resist[StateRecord::kElements] = {row.byResistFire, row.byResistIce, row.byResistLightning,
                                                          row.byResistPoison, row.byResistCurse};
    for (std::uint32_t i = 0; i < StateRecord::kElements; ++i) {
        // The row's resistance is capped before the option is added and the sum is capped again:
        // 60 with an option of 50 gives 100.
        std::int32_t v = std::min<std::int32_t>(resist[i], 100);
        v = std::min<std::int32_t>(v + Byte(o.nTotal[Option::RESIST_FIRE_ADD + i]), 100);
        state.SetResist(i, static_cast<std::uint8_t>(v));
        state.SetDamageRate(i, std::min<std::uint8_t>(Byte(o.nTotal[Option::DAMAGERATE_FIRE_ADD + i]), 250));
    }

    // The speed options are offsets from 100 percent: -30 gives 70 and -150 gives 0. Clamping to
    // 200 also makes the later cast to a byte lossless.
    const std::int32_t ap = std::clamp(o.nTotal[Option::SPEED_ATTACK_MUL] + 100, 0, 200);
    const std::int32_t mp = std::clamp(o.nTotal[Option::SPEED_MOVE_MUL] + 100, 0, 200);
    state.SetAttackSpeed(static_cast<std::uint8_t>(ap), AttackSpeedFactor(ap));
    // The byte carries the percentage and the float the speed itself: 150 percent gives 1.495
    // times the row's walk speed.
    state.SetMoveSpeed(static_cast<std::uint8_t>(mp), MoveSpeedFactor(mp) * row.fWalkSpeed);
    state.SetCastSpeed(1.0f);

    std::int32_t rating = 0;
    // A monster keeps a rating of 0; the option counts for a servant alone.
    if (servant) {
        const std::int32_t option = std::min<std::int32_t>(static_cast<std::uint16_t>(o.nTotal[Option::RATING_ATTACK_ADD]), 9999);
        // Capped a second time because the ratio can be above 1: an option of 8000 at a ratio of
        // 1.5 would give 12000 and is held at 9999.
        rating = std::min(Truncate(static_cast<float>(option) * c.fMonAttRatingRatio), 9999);
    }
    state.SetAttackRating(static_cast<std::uint16_t>(rating));

    // A negative blocking option takes its whole value off; a positive one adds its low byte.
    std::int32_t block = std::min<std::int32_t>(row.byBlockRate, 100);
    const std::int32_t blocking = o.nTotal[Option::RATING_BLOCKING_ADD];
    // With a row rate of 30, an option of 20 gives 50 and an option of -40 gives 0.
    block = blocking >= 0 ? std::min(block + Byte(blocking), 100) : std::max(block + blocking, 0);
    state.SetBlock(static_cast<std::uint8_t>(block));
    state.SetGuard(row.byGuardRate, row.byGuardEfficiency);
    state.SetCritical(std::min<std::uint8_t>(Byte(o.nTotal[Option::RATING_CRITICAL_ADD]), 100));
    for (std::uint32_t i = 0; i < StateRecord::kSizes; ++i) {
        const std::uint8_t size = std::min<std::uint8_t>(Byte(o.nTotal[Option::SIZEDAMAGERATE_SMALL_ADD + i]), 250);
        // The setter takes a signed byte, so a rate above 127 arrives as a negative number with
        // the same bits: 250 is passed as -6 and has to be read back as unsigned.
        state.SetSizeRate(i, static_cast<std::int8_t>(size));
    }
    for (std::uint32_t i = 0; i < StateRecord::kElements; ++i)
        state.SetDamageAdd(i, o.nTotal[Option::DAMAGEADD_FIRE_ADD + i]);
    state.SetPair(pairLow, pairHigh);

    const std::int32_t defeat = o.nTotal[Option::DEFENSE_DEFEATRATE_MUL];
    // Both ends are clamped on their own, so they can meet. The high end is then set one above the
    // low one: 20 and 30 with an option of -40 become 0 and 1, and two ends at 100 become 100 and
    // 101.
    const std::int32_t low = std::clamp(row.byDefeatRateMin + defeat, 0, 100);
    std::int32_t high = std::clamp(row.byDefeatRateMax + defeat, 0, 100);
    if (low >= high)
        high = low + 1;
    state.SetDefeatRate(static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high));
}

// The servant's HP recovery per second: 0, reported, when either recovery constant is 0.
float ServantRecovery(const OptionTotals& o, std::uint16_t rowRecovery, const Framework::Support::ConfigRecord& c)
{
    const std::int32_t b = c.byHPRecoveryFactor;
    const std::int32_t t = c.wHPFullRecoveryTime;
    // Both constants are divisors below, so a 0 in either has to leave here.
    if (b == 0 || t == 0) {
        REPORT_CHECK();
        return 0.0f;
    }
    // A rate option below -100 stops at 0 and so cannot turn recovery into loss.
    const std::int32_t rate = std::max(0, o.nTotal[Option::HP_RECOVERYRATE_MUL] + 100);
    // With an option of 3, b of 4 and a row recovery of 5 this is 3 * 20 / 4 = 15; a rate of 100
    // and t of 10 then make 1.5 HP per second.
    const std::int32_t added = (o.nTotal[Option::HP_RECOVERY_ADD] * (b * rowRecovery)) / b;
    return static_cast<float>(rate * added) * 0.01f / static_cast<float>(t);
}

} // namespace Creatures

// Clears and refills the option totals, derives maximum and rates, moves HP on by the time passed,
// and then fills in the remaining values from the same totals. An equal time is computed again; an
// earlier one changes nothing.
bool Monster::Manager::UpdateState(std::uint32_t now)
{
    if (Framework::GameTime::IsBefore(now, m_dwLastUpdate))
        return false;
    Framework::ICreature* owner = GetOwner();
    const auto* row = Creatures::RowOf<Framework::Creature::IMonster>(owner);
    IPoint::IManager* points = owner != nullptr ? owner->GetArticleOf<IPoint::IManager>() : nullptr;
    if (row == nullptr || points == nullptr) {
        REPORT_CHECK();
        // The base call still takes the time, so GetState does not repeat the failed computation
        // for the same timestamp.
        return State::Manager::UpdateState(now);
    }
    if (Framework::GameTime::IsBefore(m_dwLastUpdate, now))
        m_dwLastUpdate = now;
    const auto& r = *row->Get();
    // AddStatusOptions adds to what is there, so without this reset each update would pile the
    // options onto those of the last.
    m_Totals = OptionTotals();
    AddStatusOptions(owner->GetArticleOf<IStatus::IBuffer>());
    const OptionTotals& o = m_Totals;
    const float maxHP = static_cast<float>(r.nMaxHP + o.nTotal[Creatures::Option::HP_MAX_ADD]);
    // The option counts in hundredths: 250 adds 2.5 HP per second to the row's recovery.
    const float recovery = r.wHPRecovery + static_cast<float>(o.nTotal[Creatures::Option::HP_RECOVERY_ADD]) * 0.01f;
    const float decrease = static_cast<float>(o.nTotal[Creatures::Option::HP_DECREASE_ADD]) * 0.01f;
    m_Value.SetMaxHP(maxHP);
    m_Value.SetMaxMP(0.0f);
    m_Value.SetHPRate(recovery);
    m_Value.SetHPDecrease(decrease);
    IPoint& point = *points->GetValue();
    if (IsDead(*owner)) {
        m_Value.SetHP(0.0f);
        m_Value.SetMP(0.0f);
        m_Value.SetShield(0.0f);
        // Zeroes the current values and rates on the point article; its maxima keep their former
        // numbers, as they are written for a living monster alone.
        for (auto set : {&IPoint::SetHP, &IPoint::SetHPRate, &IPoint::SetMP, &IPoint::SetMPRate, &IPoint::SetShield,
                         &IPoint::SetShieldRate})
            (point.*set)(0.0f);
        point.SetHPSnapshot(0.0f, now);
        point.SetShieldSnapshot(0.0f, now);
    } else {
        float seconds = 0.0f;
        const std::int32_t since = Framework::GameTime::Since(points->GetLastRegen(), now);
        // The regeneration time moves on just when a step is taken, so short intervals add up
        // instead of being lost: with updates every 200 ms, the third one takes a step of 0.6
        // seconds.
        if (since > Creatures::kStep) {
            seconds = static_cast<float>(since) * 0.001f;
            points->SetLastRegen(now);
        }
        float hp = std::min(point.GetPoints()->fHP + (recovery - decrease) * seconds, maxHP);
        // An HP of 0 would make IsDead answer true, so a decrease alone leaves a living monster at
        // 1. The floor comes after the cap and so wins over a smaller maximum.
        if (hp <= 1.0f)
            hp = 1.0f;
        m_Value.SetHP(hp);
        m_Value.SetMP(0.0f);
        m_Value.SetShield(0.0f);
        point.SetHP(hp);
        point.SetMP(0.0f);
        point.SetMaxHP(maxHP);
        point.SetHPRate(recovery - decrease);
        point.SetMaxMP(0.0f);
        point.SetMPRate(0.0f);
        point.SetShield(0.0f);
        point.SetShieldRate(0.0f);
    }
    Creatures::ComputeRest(m_Value, r, o, Creatures::Constants(), false);
    return true;
}

// Follows the monster's order of work, but judges life by the point article's HP instead of
// IsDead, and moves HP on at each update without a shortest step.
bool Servant::Manager::UpdateState(std::uint32_t now)
{
    if (Framework::GameTime::IsBefore(now, m_dwLastUpdate)) {
        System::DebugOutput("[[[ WARNING ]]] new timestamp is older than old timestamp...State::Manager::UpdateState()\n");
        return false;
    }
    Framework::ICreature* owner = GetOwner();
    const auto* row = Creatures::RowOf<Framework::Creature::IServant>(owner);
    IPoint::IManager* points = owner != nullptr ? owner->GetArticleOf<IPoint::IManager>() : nullptr;
    if (row == nullptr || points == nullptr) {
        REPORT_CHECK();
        return State::Manager::UpdateState(now);
    }
    if (Framework::GameTime::IsBefore(m_dwLastUpdate, now))
        m_dwLastUpdate = now;
    const auto& r = *row->Get();
    m_Totals = OptionTotals();
    AddStatusOptions(owner->GetArticleOf<IStatus::IBuffer>());
    const OptionTotals& o = m_Totals;
    namespace Option = Creatures::Option;
    const Framework::Support::ConfigRecord constants = Creatures::Constants();
    const float maxHP = static_cast<float>(r.nMaxHP + o.nTotal[Option::HP_MAX_ADD]);
    const float recovery = Creatures::ServantRecovery(o, r.wHPRecovery, constants);
    // Both options are factors, so a decrease needs the two of them: if either total is 0, the
    // product is 0.
    const auto product = [&o](std::uint32_t a, std::uint32_t b) {
        return static_cast<float>(o.nTotal[a]) * static_cast<float>(o.nTotal[b]);
    };
    const float decrease = product(Option::HP_DECREASE_ADD, Option::HP_DECREASERATE_MUL);
    m_Value.SetMaxHP(maxHP);
    m_Value.SetMaxMP(0.0f);
    m_Value.SetHPRate(recovery);
    m_Value.SetHPDecrease(decrease);
    m_Value.SetMPDecrease(product(Option::MP_DECREASE_ADD, Option::MP_DECREASERATE_MUL));
    // The old time has to be read before it is overwritten, as the step below is measured from it.
    // The new time is stored even for a servant without HP, so that period is not credited as
    // recovery later.
    const std::uint32_t last = points->GetLastRegen();
    points->SetLastRegen(now);
    IPoint& point = *points->GetValue();
    // At 0 HP the whole block is passed over, and the floor of 1 inside it cannot bring the
    // servant back.
    if (point.GetPoints()->fHP > 0.0f) {
        const float seconds = static_cast<float>(now - last) * 0.001f;
        float hp = std::min(point.GetPoints()->fHP + (recovery - decrease) * seconds, maxHP);
        if (hp <= 1.0f)
            hp = 1.0f;
        m_Value.SetHP(hp);
        m_Value.SetMP(0.0f);
        m_Value.SetShield(0.0f);
        point.SetHP(hp);
        point.SetMP(0.0f);
        point.SetMaxHP(maxHP);
        point.SetMaxMP(0.0f);
        point.SetShield(0.0f);
        point.SetMaxShield(0.0f);
    }
    // The last argument turns on the attack rating.
    Creatures::ComputeRest(m_Value, r, o, constants, true);
    return true;
}

} // namespace Framework::Article::State
