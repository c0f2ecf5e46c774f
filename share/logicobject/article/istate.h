#pragma once
// The state article: every value of a creature derived from its class or table row, its level,
// stats, equipment and statuses (HP, MP and shield with their maxima and rates, damage, defense,
// resistances, rates, speeds). Each setter bounds its value as its line says; nothing is reported.
// A value is brought up to date at most once per game time stamp, when it is asked for.

#include <cstdint>

#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/iarticle.h"

namespace Framework {
class ICreature;
}
namespace Framework::Article {
struct EquipmentSummary;
}
namespace Framework::Article::Class {
struct ClassRecord;
}

namespace Framework::Article {

// All zero after construction; copied as a whole. The five elements of resistances, damage rates
// and added damage come in the order fire, ice, lightning, poison, curse; the five sizes in the
// order small, normal, large, boss, undead.
struct StateRecord {
    static constexpr std::uint32_t kElements = 5;
    static constexpr std::uint32_t kSizes = 5;

    // {minimum, maximum}, each 0 to 65535.
    struct Range {
        std::int32_t nMin = 0;
        std::int32_t nMax = 0;
    };
    // {minimum, average, maximum}, each 0 to 65535.
    struct Triple {
        std::int32_t nMin = 0;
        std::int32_t nAverage = 0;
        std::int32_t nMax = 0;
    };
    // A reflected share of damage: per cent (0 to 100) and amount.
    struct Reflect {
        std::uint8_t byPercent = 0;
        std::uint16_t wAmount = 0;
    };
    // The damage of each attack: the two hands, the attack, range and magic ranges, then the
    // elemental triples.
    struct Damage {
        Range stHand4;  // melee damage of the weapon in equipment place 4
        Range stHand5;  // and in place 5
        Range stAttack; // the melee damage of a normal attack
        Range stRange;
        Range stMagic;
        Triple stFire; // elemental damage
        Triple stIce;
        Triple stLightning;
        Triple stCurse;
        Triple stPoison;
    };
    // The lowest and highest defeat rate, 0 to 100 each.
    struct DefeatRate {
        std::uint8_t byMin = 0;
        std::uint8_t byMax = 0;
    };
    // The speed factors, then the speeds in per cent.
    struct Speeds {
        float fAttackSpeed = 0.0f;
        float fCastSpeed = 0.0f;
        float fMoveSpeed = 0.0f;
        std::uint8_t byAttackSpeedPercent = 0;
        std::uint8_t byMoveSpeedPercent = 0;
    };
    // The reflected HP damage, then the reflected MP damage.
    struct Reflects {
        Reflect stHP;
        Reflect stMP;
    };

    std::uint16_t wLevel = 0;
    std::uint16_t wSTR = 0; // the stats with their bonuses
    std::uint16_t wDEX = 0;
    std::uint16_t wCON = 0;
    std::uint16_t wSPR = 0;
    float fHP = 0.0f;
    float fMP = 0.0f;
    float fShield = 0.0f;
    float fMaxHP = 0.0f;
    float fMaxMP = 0.0f;
    float fMaxShield = 0.0f;
    float fHPRate = 0.0f; // recovery per second
    float fMPRate = 0.0f;
    float fShieldRate = 0.0f;
    float fHPDecrease = 0.0f; // decrease per second
    float fMPDecrease = 0.0f;
    float fShieldDecrease = 0.0f;
    Damage stDamage;
    std::uint8_t byGrade = 0;
    Range stPair;
    DefeatRate stDefeatRate;
    Range stDefense;
    std::uint8_t byResist[kElements] = {};     // 0 to 100
    std::uint8_t byDamageRate[kElements] = {}; // 0 to 250
    std::uint8_t byDamageRate6 = 0;            // 0 to 250
    std::int32_t nDamageAdd[kElements] = {};   // 0 to 65535
    Speeds stSpeeds;
    std::uint16_t wAttackRating = 0; // 0 to 9999
    std::uint8_t byCritical = 0;     // rates 0 to 100
    std::uint8_t byBlock = 0;
    std::uint8_t byGuard = 0;
    std::uint8_t byGuardEfficiency = 0;
    std::uint8_t byExtraRate[2] = {};         // 0 to 100
    std::int8_t chSizeRate[kSizes] = {};      // -100 to 100
    std::uint8_t byExtraLimit[2] = {};        // 0 to 50
    Reflects stReflect;
    std::int8_t chExtraBias = 0; // -100 to 100
};

// The derived values. Ranges and triples are clamped to 0 to 65535; byte setters store at most
// their bound.
class IState : public Framework::IArticle {
public:
    class IManager;

    virtual const StateRecord* GetRecord() const = 0;
    // Copies the other's whole record; false for no other (nothing changes).
    virtual bool CopyFrom(const IState* other) = 0;
    // The parts of the record.
    virtual const StateRecord::Damage* GetDamage() const = 0;
    virtual const StateRecord::Range* GetDefense() const = 0;
    // The five elements each.
    virtual const std::uint8_t* GetResists() const = 0;
    virtual const std::uint8_t* GetDamageRates() const = 0;
    virtual const std::int32_t* GetDamageAdds() const = 0;
    virtual const StateRecord::Speeds* GetSpeeds() const = 0;
    virtual const std::uint16_t* GetAttackRating() const = 0;
    // The two extra rates.
    virtual const std::uint8_t* GetExtraRates() const = 0;
    // The five sizes.
    virtual const std::int8_t* GetSizeRates() const = 0;
    virtual const std::uint8_t* GetGrade() const = 0;
    virtual const StateRecord::Reflects* GetReflect() const = 0;
    virtual const StateRecord::Range* GetPair() const = 0;
    virtual const StateRecord::DefeatRate* GetDefeatRate() const = 0;

    virtual void SetLevel(std::uint16_t level) = 0;
    virtual void SetSTR(std::uint16_t value) = 0;
    virtual void SetDEX(std::uint16_t value) = 0;
    virtual void SetCON(std::uint16_t value) = 0;
    virtual void SetSPR(std::uint16_t value) = 0;
    virtual void SetHP(float value) = 0;
    virtual void SetMP(float value) = 0;
    virtual void SetMaxHP(float value) = 0;
    virtual void SetMaxMP(float value) = 0;
    virtual void SetHPRate(float value) = 0;
    virtual void SetMPRate(float value) = 0;
    virtual void SetHPDecrease(float value) = 0;
    virtual void SetMPDecrease(float value) = 0;
    virtual void SetShield(float value) = 0;
    virtual void SetMaxShield(float value) = 0;
    virtual void SetShieldRate(float value) = 0;
    virtual void SetShieldDecrease(float value) = 0;
    // The ranges, clamped.
    virtual void SetHandDamage4(std::int32_t min, std::int32_t max) = 0;
    virtual void SetHandDamage5(std::int32_t min, std::int32_t max) = 0;
    virtual void SetAttack(std::int32_t min, std::int32_t max) = 0;
    virtual void SetRange(std::int32_t min, std::int32_t max) = 0;
    virtual void SetMagic(std::int32_t min, std::int32_t max) = 0;
    virtual void SetPair(std::int32_t min, std::int32_t max) = 0;
    virtual void SetDefense(std::int32_t min, std::int32_t max) = 0;
    // The elemental triples: minimum and maximum clamped, the average (minimum + maximum) / 2 of
    // the clamped values.
    virtual void SetFireDamage(std::int32_t min, std::int32_t max) = 0;
    virtual void SetIceDamage(std::int32_t min, std::int32_t max) = 0;
    virtual void SetLightningDamage(std::int32_t min, std::int32_t max) = 0;
    virtual void SetCurseDamage(std::int32_t min, std::int32_t max) = 0;
    virtual void SetPoisonDamage(std::int32_t min, std::int32_t max) = 0;
    virtual void SetGrade(std::uint8_t grade) = 0;
    // Element 0 to 4; another index changes nothing.
    virtual void SetResist(std::uint32_t element, std::uint8_t value) = 0;
    virtual void SetDamageRate(std::uint32_t element, std::uint8_t value) = 0;
    virtual void SetDamageAdd(std::uint32_t element, std::int32_t value) = 0;
    virtual void SetDamageRate6(std::uint8_t value) = 0;
    virtual void SetDefeatRate(std::uint8_t lowest, std::uint8_t highest) = 0;
    // Stored as given.
    virtual void SetAttackSpeed(std::uint8_t percent, float factor) = 0;
    virtual void SetCastSpeed(float factor) = 0;
    virtual void SetMoveSpeed(std::uint8_t percent, float speed) = 0;
    virtual void SetAttackRating(std::uint16_t rating) = 0;
    virtual void SetCritical(std::uint8_t rate) = 0;
    virtual void SetBlock(std::uint8_t rate) = 0;
    virtual void SetGuard(std::uint8_t rate, std::uint8_t efficiency) = 0;
    // Size 0 to 4, the rate clamped to -100 to 100; another index changes nothing.
    virtual void SetSizeRate(std::uint32_t size, std::int8_t rate) = 0;
    virtual void SetExtraRate1(std::uint8_t rate) = 0;
    virtual void SetExtraRate2(std::uint8_t rate) = 0;
    virtual void SetReflectHP(std::uint8_t percent, std::uint16_t amount) = 0;
    virtual void SetReflectMP(std::uint8_t percent, std::uint16_t amount) = 0;
    virtual void SetExtraLimit1(std::uint8_t limit) = 0;
    virtual void SetExtraLimit2(std::uint8_t limit) = 0;
    virtual void SetExtraBias(std::int8_t bias) = 0;
};

// The article of a player character, a monster, a servant or a remote attack: one state value and
// the time of its last update (0 after construction).
class IState::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STATE;

    // The value; the player character's, monster's and servant's are brought up to date first
    // when the last update lies before now.
    virtual IState* GetState(std::uint32_t now) = 0;
    virtual void SetLastUpdate(std::uint32_t time) = 0;
    virtual std::uint32_t GetLastUpdate() const = 0;
    // Recomputes the value at now and answers true; a time before the last update changes nothing
    // and answers false. The remote attack's answers true and changes nothing.
    virtual bool UpdateState(std::uint32_t now) = 0;
};

namespace State {

// Whether the creature is dead: its action is DEAD or LEAVE; otherwise, when it has a point
// article, whether its HP is 0 (without one it is not dead).
bool IsDead(const Framework::ICreature& creature);

// The melee damage of a player character: the ranges of the weapons in places 4 and 5, and the
// range of its blow, struck with the weapon of place 5 when place 4's deals at most 1, with
// place 4's when place 5's deals at most 1, else with the hand the random numbers' low bit
// chooses (place 4 on 0, and without random numbers). Each range is (the weapon's damage + level
// × the class's melee damage per level + STR × its melee damage per STR point) × (1 + the
// physical damage option per cent) + the minimum and maximum damage options (the maximum takes
// both); the blow's adds the other worn items' damage and is multiplied by sameWeapons. STR
// counts its bonuses. Minima are truncated, maxima truncated and raised to the minima.
struct MeleeDamage {
    StateRecord::Range hand4;
    StateRecord::Range hand5;
    StateRecord::Range attack;
};
MeleeDamage Melee(const Class::ClassRecord& c, float level, float str, const EquipmentSummary& e, const OptionTotals& o,
                  float sameWeapons);

// The attack speed factor of an attack speed per cent (0 to 200): 2 - percent × 0.01 below 100,
// else 1 - (percent - 100) × 0.0059; within 0.41 to 2.
float AttackSpeedFactor(std::int32_t percent);
// The move speed factor of a move speed per cent (0 to 200): percent × 0.0099 + 0.01 below 100,
// else (percent - 100) × 0.0099 + 1; within 0.01 to 1.99.
float MoveSpeedFactor(std::int32_t percent);

} // namespace State

} // namespace Framework::Article
