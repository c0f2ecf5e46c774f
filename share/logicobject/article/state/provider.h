/*
 * Keeps the state values of an article in one record and serves as both its reader and its writer.
 * Getters hand out pointers into that record, so a reader sees later writes without asking again,
 * and the pointers last no longer than the object. Setters write straight into the same record;
 * those for rates, limits and damage first cut the number to its range, and the plain ones store
 * it as given. No setter reports a cut value or notifies anyone.
 */
#pragma once
// The state value.

#include <algorithm>
#include <cstdint>

#include "share/logicobject/article/istate.h"

namespace Framework::Article::State {

class Provider final : public IState {
public:
    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STATE; }
    // Also the way to read fields that have no getter of their own here, such as the level, HP and
    // critical rate. CopyFrom reads its source through this call.
    const StateRecord* GetRecord() const override { return &m_Record; }
    bool CopyFrom(const IState* other) override;
    // Covers the whole damage group: the plain ranges written through PutRange and the elemental
    // triples written through PutTriple.
    const StateRecord::Damage* GetDamage() const override { return &m_Record.stDamage; }
    const StateRecord::Range* GetDefense() const override { return &m_Record.stDefense; }
    // Points to the first entry; the index is the element, below StateRecord::kElements, as in
    // SetResist.
    const std::uint8_t* GetResists() const override { return m_Record.byResist; }
    const std::uint8_t* GetDamageRates() const override { return m_Record.byDamageRate; }
    const std::int32_t* GetDamageAdds() const override { return m_Record.nDamageAdd; }
    const StateRecord::Speeds* GetSpeeds() const override { return &m_Record.stSpeeds; }
    const std::uint16_t* GetAttackRating() const override { return &m_Record.wAttackRating; }
    const std::uint8_t* GetExtraRates() const override { return m_Record.byExtraRate; }
    // Indexed by size, below StateRecord::kSizes; the entries are signed, from -100 to 100 when
    // written by SetSizeRate.
    const std::int8_t* GetSizeRates() const override { return m_Record.chSizeRate; }
    const std::uint8_t* GetGrade() const override { return &m_Record.byGrade; }
    const StateRecord::Reflects* GetReflect() const override { return &m_Record.stReflect; }
    const StateRecord::Range* GetPair() const override { return &m_Record.stPair; }
    const StateRecord::DefeatRate* GetDefeatRate() const override { return &m_Record.stDefeatRate; }

    // The level and the four stats below it take the full 16-bit range, with no cap.
    void SetLevel(std::uint16_t level) override { m_Record.wLevel = level; }
    void SetSTR(std::uint16_t value) override { m_Record.wSTR = value; }
    void SetDEX(std::uint16_t value) override { m_Record.wDEX = value; }
    void SetCON(std::uint16_t value) override { m_Record.wCON = value; }
    void SetSPR(std::uint16_t value) override { m_Record.wSPR = value; }
    // The float setters from here to SetShieldDecrease store what they get. HP is not compared
    // with the maximum, so SetHP and SetMaxHP may come in either order, and a caller that needs HP
    // within the maximum has to see to it first.
    void SetHP(float value) override { m_Record.fHP = value; }
    void SetMP(float value) override { m_Record.fMP = value; }
    void SetMaxHP(float value) override { m_Record.fMaxHP = value; }
    void SetMaxMP(float value) override { m_Record.fMaxMP = value; }
    void SetHPRate(float value) override { m_Record.fHPRate = value; }
    void SetMPRate(float value) override { m_Record.fMPRate = value; }
    void SetHPDecrease(float value) override { m_Record.fHPDecrease = value; }
    void SetMPDecrease(float value) override { m_Record.fMPDecrease = value; }
    void SetShield(float value) override { m_Record.fShield = value; }
    void SetMaxShield(float value) override { m_Record.fMaxShield = value; }
    void SetShieldRate(float value) override { m_Record.fShieldRate = value; }
    void SetShieldDecrease(float value) override { m_Record.fShieldDecrease = value; }
    // The range setters clamp both bounds to 0 to 65535 through PutRange, so a negative minimum is
    // stored as 0.
    void SetHandDamage4(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stDamage.stHand4, min, max); }
    void SetHandDamage5(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stDamage.stHand5, min, max); }
    void SetAttack(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stDamage.stAttack, min, max); }
    void SetRange(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stDamage.stRange, min, max); }
    void SetMagic(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stDamage.stMagic, min, max); }
    void SetPair(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stPair, min, max); }
    void SetDefense(std::int32_t min, std::int32_t max) override { PutRange(m_Record.stDefense, min, max); }
    // The elemental setters go through PutTriple, which also renews the average; writing the
    // bounds any other way would leave a stale average behind.
    void SetFireDamage(std::int32_t min, std::int32_t max) override { PutTriple(m_Record.stDamage.stFire, min, max); }
    void SetIceDamage(std::int32_t min, std::int32_t max) override { PutTriple(m_Record.stDamage.stIce, min, max); }
    void SetLightningDamage(std::int32_t min, std::int32_t max) override
    {
        PutTriple(m_Record.stDamage.stLightning, min, max);
    }
    void SetCurseDamage(std::int32_t min, std::int32_t max) override { PutTriple(m_Record.stDamage.stCurse, min, max); }
    void SetPoisonDamage(std::int32_t min, std::int32_t max) override { PutTriple(m_Record.stDamage.stPoison, min, max); }
    void SetGrade(std::uint8_t grade) override { m_Record.byGrade = grade; }
    void SetResist(std::uint32_t element, std::uint8_t value) override;
    void SetDamageRate(std::uint32_t element, std::uint8_t value) override;
    void SetDamageAdd(std::uint32_t element, std::int32_t value) override;
    // Writes a field of its own, not an entry of byDamageRate, so the value does not appear in the
    // array from GetDamageRates. The cap is the same as for the array.
    void SetDamageRate6(std::uint8_t value) override { m_Record.byDamageRate6 = AtMost(value, kRateMost); }
    void SetDefeatRate(std::uint8_t lowest, std::uint8_t highest) override;
    void SetAttackSpeed(std::uint8_t percent, float factor) override;
    // Takes no percent, unlike the attack and move speeds, which store a percent beside their
    // factor or speed.
    void SetCastSpeed(float factor) override { m_Record.stSpeeds.fCastSpeed = factor; }
    void SetMoveSpeed(std::uint8_t percent, float speed) override;
    // The explicit template argument is needed because 9999 is an int and std::min wants both
    // arguments of one type. A rating of 12000 is stored as 9999.
    void SetAttackRating(std::uint16_t rating) override { m_Record.wAttackRating = std::min<std::uint16_t>(rating, 9999); }
    void SetCritical(std::uint8_t rate) override { m_Record.byCritical = AtMost(rate, kPercent); }
    void SetBlock(std::uint8_t rate) override { m_Record.byBlock = AtMost(rate, kPercent); }
    void SetGuard(std::uint8_t rate, std::uint8_t efficiency) override;
    void SetSizeRate(std::uint32_t size, std::int8_t rate) override;
    // The numbers in the setter names start at 1 and the array at 0, so this one writes entry 0.
    void SetExtraRate1(std::uint8_t rate) override { m_Record.byExtraRate[0] = AtMost(rate, kPercent); }
    void SetExtraRate2(std::uint8_t rate) override { m_Record.byExtraRate[1] = AtMost(rate, kPercent); }
    // The percent is cut to 100, but the amount keeps its full 16-bit range.
    void SetReflectHP(std::uint8_t percent, std::uint16_t amount) override
    {
        PutReflect(m_Record.stReflect.stHP, percent, amount);
    }
    void SetReflectMP(std::uint8_t percent, std::uint16_t amount) override
    {
        PutReflect(m_Record.stReflect.stMP, percent, amount);
    }
    // Cut to 50, not 100 as the extra rates are: a limit of 80 is stored as 50.
    void SetExtraLimit1(std::uint8_t limit) override { m_Record.byExtraLimit[0] = AtMost(limit, kLimitMost); }
    void SetExtraLimit2(std::uint8_t limit) override { m_Record.byExtraLimit[1] = AtMost(limit, kLimitMost); }
    void SetExtraBias(std::int8_t bias) override { m_Record.chExtraBias = Signed(bias); }

private:
    // Cap for values held as a percent from 0 to 100.
    static constexpr std::uint8_t kPercent = 100;
    // Damage rates may pass 100. As the type ends at 255, this cap changes just 251 to 255.
    static constexpr std::uint8_t kRateMost = 250;
    static constexpr std::uint8_t kLimitMost = 50;

    // Needs no lower bound because the type is unsigned. With kPercent, 130 becomes 100 and 40
    // stays 40.
    static std::uint8_t AtMost(std::uint8_t value, std::uint8_t most) { return std::min(value, most); }
    // -100 to 100.
    static std::int8_t Signed(std::int8_t value) { return std::clamp<std::int8_t>(value, -100, 100); }
    // The Put helpers are static and see just the part passed to them, so one helper serves
    // several fields of the record.
    static void PutRange(StateRecord::Range& range, std::int32_t min, std::int32_t max);
    static void PutTriple(StateRecord::Triple& triple, std::int32_t min, std::int32_t max);
    static void PutReflect(StateRecord::Reflect& reflect, std::uint8_t percent, std::uint16_t amount);

    // The object's whole state. Its starting values come from StateRecord itself, and CopyFrom
    // overwrites it in place, so pointers handed out earlier then show the copied values.
    StateRecord m_Record;
};

} // namespace Framework::Article::State
