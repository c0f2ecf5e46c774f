/*
 * Turns the text rows of the Logic_Config table into the typed fields of one ConfigRecord. Load
 * files the rows as key and value pairs in a tree, then walks kConstants and has SetField convert
 * each text it finds by the type of the member. The tree works on pairs drawn from the pool, so
 * the pool must outlive it. Set bypasses the table and replaces the whole record.
 */
#include "share/logicobject/support/config/provider.h"

#include <cstdint>
#include <type_traits>
#include <variant>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Support::Config {

namespace {

// A constant of the record, by its type.
using Field = std::variant<unsigned short ConfigRecord::*, unsigned char ConfigRecord::*, float ConfigRecord::*,
                           unsigned int ConfigRecord::*>;

// Ties a key of the table to the record member that receives its value.
struct Constant {
    const char* name;
    Field field;
};

// The member's name is also the key, so renaming a field of ConfigRecord changes which row is
// looked up.
#define TALMIRE_CONSTANT(name) Constant{#name, &ConfigRecord::name}

// The constants in the order they are looked up.
const Constant kConstants[] = {
    TALMIRE_CONSTANT(wMaxLevel), TALMIRE_CONSTANT(wMinLevelToLoseExp), TALMIRE_CONSTANT(byStatPointPerLevel),
    TALMIRE_CONSTANT(wDropMaxDistance), TALMIRE_CONSTANT(fItemRatio), TALMIRE_CONSTANT(fPCDamageRatio),
    TALMIRE_CONSTANT(fPCDefenseRatio), TALMIRE_CONSTANT(fMonAttDamageRatio), TALMIRE_CONSTANT(fMonAttRatingRatio),
    TALMIRE_CONSTANT(fMonDefRatio), TALMIRE_CONSTANT(fMonEXPRatio), TALMIRE_CONSTANT(fMonMoneyRatio),
    TALMIRE_CONSTANT(byMaxItemLevel), TALMIRE_CONSTANT(byHPRecoveryFactor), TALMIRE_CONSTANT(byMPRecoveryFactor),
    TALMIRE_CONSTANT(wHPFullRecoveryTime), TALMIRE_CONSTANT(wMPFullRecoveryTime), TALMIRE_CONSTANT(fSameWeaponBonus),
    TALMIRE_CONSTANT(byReviveHPRatio), TALMIRE_CONSTANT(byReviveMPRatio), TALMIRE_CONSTANT(byReviveExpCostRatio),
    TALMIRE_CONSTANT(dwReviveTick), TALMIRE_CONSTANT(byRespawnHPRatio), TALMIRE_CONSTANT(byRespawnMPRatio),
    TALMIRE_CONSTANT(byRespawnExpCostRatio), TALMIRE_CONSTANT(stStorageCostPerUnit), TALMIRE_CONSTANT(fItemSetDropRate),
    TALMIRE_CONSTANT(fDILDropRate), TALMIRE_CONSTANT(fMonsterHP), TALMIRE_CONSTANT(dwOwnershipLifeTime),
    TALMIRE_CONSTANT(fBuyPriceRate), TALMIRE_CONSTANT(fSellPriceRate), TALMIRE_CONSTANT(byNormalRepairPriceRate),
    TALMIRE_CONSTANT(byDamagedRepairPriceRate), TALMIRE_CONSTANT(byDamagedDurabilityRate),
    TALMIRE_CONSTANT(fSkillCoolTimeRate), TALMIRE_CONSTANT(fDEXAttackRatingFactor),
    TALMIRE_CONSTANT(fMaxAttackProbFactor), TALMIRE_CONSTANT(fDefaultAttackProb),
    TALMIRE_CONSTANT(byMinAttackProbability), TALMIRE_CONSTANT(byMaxAttackProbability),
    TALMIRE_CONSTANT(byGuardProbability), TALMIRE_CONSTANT(byGuardEfficiency), TALMIRE_CONSTANT(byMinDefeatRate),
    TALMIRE_CONSTANT(byMaxDefeatRate), TALMIRE_CONSTANT(byDeath1_Max), TALMIRE_CONSTANT(byDeath2_Max),
    TALMIRE_CONSTANT(byDeath3_Max), TALMIRE_CONSTANT(bySplit1_Max), TALMIRE_CONSTANT(bySplit2_Max),
    TALMIRE_CONSTANT(fSTRFactorForCritical), TALMIRE_CONSTANT(fDEXEfficiencyFactor),
    TALMIRE_CONSTANT(wOnePartyExpRate), TALMIRE_CONSTANT(wTwoPartyExpRate), TALMIRE_CONSTANT(wThreePartyExpRate),
    TALMIRE_CONSTANT(wFourPartyExpRate), TALMIRE_CONSTANT(wFivePartyExpRate), TALMIRE_CONSTANT(wSixPartyExpRate),
};

#undef TALMIRE_CONSTANT

// The value text as atof reads it, truncated toward zero to an integer whose low bits the field
// keeps. A value beyond the 64-bit range (or not a number) keeps none and gives 0.
template <typename Integer>
Integer Truncated(double value)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // Not a number fails both comparisons and so lands here too; casting such a value to an
    // integer would be undefined.
    if (!(value > -kLimit && value < kLimit))
        return 0;
    // Going through the unsigned 64-bit type makes the narrowing wrap: for a byte, 2.9 gives 2,
    // 300 gives 44 and -1 gives 255.
    return static_cast<Integer>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

void SetField(ConfigRecord& record, const Field& field, const char* text)
{
    // An empty cell counts as 0 and overwrites the field, unlike a missing row, which leaves it
    // alone.
    const double value = *text == '\0' ? 0.0 : System::ToDouble(text);
    std::visit(
        [&record, value](auto member) {
            using Value = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<Value, float>)
                record.*member = static_cast<float>(value);
            else
                record.*member = Truncated<Value>(value);
        },
        field);
}

} // namespace

// The tree is given the pool's pointer, so m_pPairs must be declared before m_pTexts; members are
// built in declaration order.
Provider::Provider()
    : m_pPairs(std::make_unique<Texts::Pool>()), m_pTexts(std::make_unique<Texts::Tree>(m_pPairs.get()))
{
    Register(this);
}

// The instance is withdrawn before anything is destroyed, and the tree goes before the pool it
// points to.
Provider::~Provider()
{
    Unregister();
    m_pTexts.reset();
    m_pPairs.reset();
}

bool Provider::Load(Framework::IStorage::IReader* reader)
{
    m_pTexts->ClearAndRelease();
    {
        BuiltTable table("Logic_Config", reader);
        // A table that did not open counts as having no rows, so each constant below is then
        // reported as missing.
        const std::uint32_t rows = table ? table->RowCount() : 0;
        for (std::uint32_t row = 0; row < rows; ++row) {
            Texts::Pair* pair = m_pPairs->Create(1, nullptr);
            pair->m_Key = table->Cell(row, 0);
            pair->m_Value = table->Cell(row, 1);
            // A non-null answer means the tree did not take the pair, so it goes back to the pool
            // at once.
            if (m_pTexts->Insert(pair) != nullptr)
                m_pPairs->Release(1, pair);
        }
    }
    for (const Constant& constant : kConstants) {
        const Texts::Pair probe(constant.name);
        const auto* found = m_pTexts->Find(&probe);
        if (found == nullptr) {
            // The field keeps its earlier value, since Load does not clear the record first, and
            // the remaining constants are still read.
            Framework::Common::ReportCheck(__FILE__, kLineMissing);
            continue;
        }
        SetField(m_Record, constant.field, found->m_pData->m_Value.c_str());
    }
    return true;
}

// The text tree is left as it is, and a later Load overwrites the constants it finds.
bool Provider::Set(const ConfigRecord& record)
{
    m_Record = record;
    return true;
}

} // namespace Framework::Support::Config
