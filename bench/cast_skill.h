#pragma once
// The skill row the skill benchmarks learn: a cast skill of two levels whose level 1 casts in
// 500 ms, runs combo steps 0 to 2 (300 ms each) and cools 1000 ms. The caller sets wIndex.

#include <cstdint>
#include <memory>

#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/skill/iflyweight.h"

inline std::unique_ptr<Framework::Article::ISkill::IFlyweight::Stock> MakeCastSkillStock()
{
    auto stock = std::make_unique<Framework::Article::ISkill::IFlyweight::Stock>();
    stock->dwType = Framework::Article::ISkill::IFlyweight::TYPE_CAST;
    stock->vLevels.SetSize(2);
    stock->vLevels[1].stCast.dwTimeTick = 500;
    stock->vLevels[1].byEndCombo = 2;
    stock->vLevels[1].dwCoolTick = 1000;
    for (std::uint32_t n = 0; n < 3; ++n)
        stock->aCombos[n].stTiming.dwTimeTick = 300;
    return stock;
}
