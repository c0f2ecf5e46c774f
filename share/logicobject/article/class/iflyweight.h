#pragma once
// The class table: one row per character class with the base values and the coefficients from
// which a player character's derived values are computed.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/common/string.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Class {

struct ClassRecord {
    std::uint8_t byClass = 0; // the key
    std::uint8_t bySize = 0;
    Framework::Common::String<30> strNameEng;
    Framework::Common::String<30> strNameKor;
    std::uint32_t dwSex = 0;
    std::int32_t nHP = 0;              // base HP
    std::int32_t nMP = 0;              // base MP
    float fHPRecovery = 0.0f;          // per second
    float fMPRecovery = 0.0f;          // per second
    float fShieldRecovery = 0.0f;      // per second
    std::uint8_t byGuardRate = 0;
    std::uint8_t byGuardEfficiency = 0;
    std::uint16_t wSTR = 0;            // base stats
    std::uint16_t wDEX = 0;
    std::uint16_t wCON = 0;
    std::uint16_t wSPR = 0;
    float fWalkSpeed = 0.0f;
    float fHPPerLevel = 0.0f;
    float fMPPerLevel = 0.0f;
    float fHPPerCON = 0.0f;
    float fMPPerSPR = 0.0f;
    float fMeleePerSTR = 0.0f;         // melee damage per STR point
    float fMeleePerLevel = 0.0f;
    float fRangePerDEX = 0.0f;         // range damage per DEX point
    float fRangePerLevel = 0.0f;
    float fMagicPerSPR = 0.0f;         // magic damage per SPR point
    float fMagicPerLevel = 0.0f;
    float fDefensePerCON = 0.0f;
    float fDefensePerLevel = 0.0f;
    std::int32_t nDefeatRateMin = 0;
    std::int32_t nDefeatRateMax = 0;
    std::uint8_t byBlockRateMax = 0;
    std::uint8_t byGuardRateMax = 0;
    float fBlockPerDEX = 0.0f;         // block rate per DEX point
    float fGuardPerDEX = 0.0f;         // guard rate per DEX point
    // The shield maximum is the weighted sum of maximum HP, level and defense times this factor.
    // No column of the class sheet sets it: every class holds 1.
    float fShieldFactor = 1.0f;
    float fShieldHPWeight = 0.0f;      // the weight of maximum HP
    float fShieldDefenseWeight = 0.0f; // the weight of defense
    float fShieldLevelWeight = 0.0f;   // the weight of level
};

class IFlyweight : public Framework::Flyweight::IRow<ClassRecord> {
public:
    class IContainer;
};

// The class table, walked in class number order.
class IFlyweight::IContainer : public Framework::Common::Single<IFlyweight::IContainer> {
public:
    virtual ~IContainer() = default;
    // Files the row under its class number: null when it went in, else the row already filed
    // there (the new one is dropped).
    virtual const IFlyweight* Insert(const ClassRecord& record) = 0;
    // The row of the smallest class number, or null; starts a walk.
    virtual const IFlyweight* First() = 0;
    // The row after the last one the walk returned, or null.
    virtual const IFlyweight* Next() = 0;
    // The row of the class number, or null.
    virtual const IFlyweight* Find(std::uint32_t classNumber) = 0;
};

} // namespace Framework::Article::Class
