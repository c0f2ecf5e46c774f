#pragma once
// The game constants from "formula.ini" (a vertical sheet: a name in column 0, its value in
// column 1), read by the articles, the perform operations and the game handlers.

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Support {

// The constants; each holds its default until a file sets it. The prefix of a name gives its type:
// w unsigned 16-bit, by unsigned 8-bit, f float, dw and st unsigned 32-bit.
struct ConfigRecord {
    unsigned short wMaxLevel = 150;
    unsigned short wMinLevelToLoseExp = 0;
    unsigned char byStatPointPerLevel = 5;
    unsigned short wDropMaxDistance = 150;
    float fItemRatio = 0.5f;
    float fMonAttDamageRatio = 1.0f;
    float fMonAttRatingRatio = 1.0f;
    float fMonDefRatio = 1.0f;
    float fMonEXPRatio = 1.0f;
    float fMonMoneyRatio = 1.0f;
    float fPCDamageRatio = 1.0f;
    float fPCDefenseRatio = 1.0f;
    unsigned char byMaxItemLevel = 10;
    unsigned char byHPRecoveryFactor = 35;
    unsigned char byMPRecoveryFactor = 35;
    unsigned short wHPFullRecoveryTime = 360;
    unsigned short wMPFullRecoveryTime = 360;
    float fSameWeaponBonus = 0.1f;
    unsigned char byReviveHPRatio = 100;
    unsigned char byReviveMPRatio = 100;
    unsigned char byReviveExpCostRatio = 5;
    unsigned char byRespawnHPRatio = 100;
    unsigned char byRespawnMPRatio = 100;
    unsigned char byRespawnExpCostRatio = 3;
    unsigned int stStorageCostPerUnit = 10;
    unsigned int dwReviveTick = 4000;
    float fItemSetDropRate = 1.0f;
    float fDILDropRate = 1.0f;
    float fMonsterHP = 1.0f;
    unsigned int dwOwnershipLifeTime = 3000;
    float fBuyPriceRate = 1.0f;
    float fSellPriceRate = 1.0f;
    unsigned char byNormalRepairPriceRate = 50;
    unsigned char byDamagedRepairPriceRate = 80;
    unsigned char byDamagedDurabilityRate = 10;
    float fSkillCoolTimeRate = 1.0f;
    float fDEXAttackRatingFactor = 4.0f;
    float fMaxAttackProbFactor = 100.0f;
    float fDefaultAttackProb = 40.0f;
    unsigned char byMinAttackProbability = 30;
    unsigned char byMaxAttackProbability = 95;
    unsigned char byGuardProbability = 0;
    unsigned char byGuardEfficiency = 0;
    float fSTRFactorForCritical = 0.01f;
    float fDEXEfficiencyFactor = 1.0f;
    unsigned char byMinDefeatRate = 15;
    unsigned char byMaxDefeatRate = 30;
    unsigned char byDeath1_Max = 2;
    unsigned char byDeath2_Max = 5;
    unsigned char byDeath3_Max = 10;
    unsigned char bySplit1_Max = 15;
    unsigned char bySplit2_Max = 20;
    unsigned short wOnePartyExpRate = 100;
    unsigned short wTwoPartyExpRate = 100;
    unsigned short wThreePartyExpRate = 100;
    unsigned short wFourPartyExpRate = 100;
    unsigned short wFivePartyExpRate = 100;
    unsigned short wSixPartyExpRate = 100;
};

class IConfig : public Framework::Common::Single<IConfig> {
public:
    virtual ~IConfig() = default;
    // The constants, read only.
    virtual const ConfigRecord* Get() const = 0;
    // Reads the table "Logic_Config" from the reader and sets every constant whose name it holds
    // (the first row of a name counts); a name it lacks is reported and keeps its value. True.
    virtual bool Load(Framework::IStorage::IReader* reader) = 0;
    // Replaces all constants. True.
    virtual bool Set(const ConfigRecord& record) = 0;
};

// The game constants; their defaults while there is no config service.
inline ConfigRecord Constants()
{
    return IConfig::ms_pInstance != nullptr ? *IConfig::ms_pInstance->Get() : ConfigRecord{};
}

} // namespace Framework::Support
