/*
 * Fills the grouped and indexed parts of a state record. Numbers that have a cap are cut to it,
 * not refused, while an element or size index outside its table leaves the record as it was. The
 * Put helpers write into a range, triple or reflect passed by reference, so the header's inline
 * setters share them across fields.
 */
#include "share/logicobject/article/state/provider.h"

namespace Framework::Article::State {

namespace {

constexpr std::int32_t kMost = 65535;

std::int32_t Clamp(std::int32_t value) { return std::clamp(value, 0, kMost); }

} // namespace

bool Provider::CopyFrom(const IState* other)
{
    // Null leaves the record untouched. Otherwise the whole record is assigned, without passing
    // through the setters' caps again.
    if (other == nullptr)
        return false;
    m_Record = *other->GetRecord();
    return true;
}

void Provider::PutRange(StateRecord::Range& range, std::int32_t min, std::int32_t max)
{
    // Each bound is clamped by itself; the two are not compared or swapped.
    range.nMin = Clamp(min);
    range.nMax = Clamp(max);
}

void Provider::PutTriple(StateRecord::Triple& triple, std::int32_t min, std::int32_t max)
{
    triple.nMin = Clamp(min);
    triple.nMax = Clamp(max);
    // Uses the bounds after clamping: 10 and 15 give 12, while -20 and 70000 become 0 and 65535
    // and give 32767. The sum is at most 131070, so it cannot overflow.
    triple.nAverage = Clamp((triple.nMin + triple.nMax) / 2);
}

void Provider::PutReflect(StateRecord::Reflect& reflect, std::uint8_t percent, std::uint16_t amount)
{
    reflect.byPercent = AtMost(percent, kPercent);
    reflect.wAmount = amount;
}

void Provider::SetResist(std::uint32_t element, std::uint8_t value)
{
    if (element < StateRecord::kElements)
        m_Record.byResist[element] = AtMost(value, kPercent);
}

void Provider::SetDamageRate(std::uint32_t element, std::uint8_t value)
{
    if (element < StateRecord::kElements)
        m_Record.byDamageRate[element] = AtMost(value, kRateMost);
}

void Provider::SetDamageAdd(std::uint32_t element, std::int32_t value)
{
    if (element < StateRecord::kElements)
        m_Record.nDamageAdd[element] = Clamp(value);
}

void Provider::SetDefeatRate(std::uint8_t lowest, std::uint8_t highest)
{
    m_Record.stDefeatRate.byMin = AtMost(lowest, kPercent);
    m_Record.stDefeatRate.byMax = AtMost(highest, kPercent);
}

void Provider::SetAttackSpeed(std::uint8_t percent, float factor)
{
    m_Record.stSpeeds.byAttackSpeedPercent = percent;
    m_Record.stSpeeds.fAttackSpeed = factor;
}

void Provider::SetMoveSpeed(std::uint8_t percent, float speed)
{
    m_Record.stSpeeds.byMoveSpeedPercent = percent;
    m_Record.stSpeeds.fMoveSpeed = speed;
}

void Provider::SetGuard(std::uint8_t rate, std::uint8_t efficiency)
{
    m_Record.byGuard = AtMost(rate, kPercent);
    m_Record.byGuardEfficiency = AtMost(efficiency, kPercent);
}

void Provider::SetSizeRate(std::uint32_t size, std::int8_t rate)
{
    if (size < StateRecord::kSizes)
        m_Record.chSizeRate[size] = Signed(rate);
}

} // namespace Framework::Article::State
