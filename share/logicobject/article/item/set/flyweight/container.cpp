/*
 * Draws a random drop from an item set, tells whether a set holds an item, and files the set rows.
 * GetRandomDrop uses one draw twice, first against the set's drop chance and then against the
 * running sum of token weights, so the weights have to add up to at least the drop chance. The
 * chosen token then gets its grade from fresh draws.
 */
#include "share/logicobject/article/item/set/flyweight/container.h"

#include <algorithm>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/support/irandom.h"

namespace Framework::Article::Item::Set::Flyweight {

namespace {

constexpr std::uint32_t kChanceScale = 100000;

// The grade of a drop: each grade chance passed moves on to the next draw.
std::uint32_t DrawGrade(Framework::Support::IRandom& random, const Stock::Token& token)
{
    // With grade chances 50000, 10000 and 1000, a first draw of 60000 gives grade 0, while 40000
    // followed by 20000 gives grade 1. Passing all three gives 6, not 3.
    if (random.Range(0, kChanceScale) > token.dwGrade[0])
        return 0;
    if (random.Range(0, kChanceScale) > token.dwGrade[1])
        return 1;
    if (random.Range(0, kChanceScale) > token.dwGrade[2])
        return 2;
    return 6;
}

} // namespace

bool Provider::GetRandomDrop(std::uint16_t set, Drop& result) const
{
    IFlyweight::IContainer* sets = IFlyweight::IContainer::ms_pInstance;
    Framework::Support::IRandom* random = Framework::Support::IRandom::ms_pInstance;
    if (sets == nullptr || random == nullptr) {
        REPORT_CHECK();
        return false;
    }
    const IFlyweight* row = sets->Find(set);
    if (row == nullptr)
        return false;
    const Stock& stock = *row->Get();
    if (stock.wIndex == 0) {
        System::DebugOutput(Util::Format("[ FAILED ] NULL SET %d !!! ... GetRandomDrop\n", set).c_str());
        return false;
    }
    // The draw lies in 0 to 99999, so a chance of 100000 passes every time and a chance of 0 never
    // does.
    const std::uint32_t draw = random->Next() % kChanceScale;
    if (draw >= stock.dwChance)
        return false;
    std::uint32_t sum = 0;
    // With weights 300 and 200 and a draw of 350, the sum 300 is not enough and 500 is, so the
    // second token drops. A token of weight 0 cannot be picked.
    for (std::uint32_t k = 0; k < Stock::kTokens; ++k) {
        sum += stock.stToken[k].dwWeight;
        if (draw < sum) {
            result.wIndex = stock.stToken[k].wIndex;
            result.dwGrade = DrawGrade(*random, stock.stToken[k]);
            return true;
        }
    }
    System::DebugOutput(Util::Format("[ FAILED ] cannot find right item...rand %08X / sum %08X / sum in table %08X\n",
                                     draw, sum, stock.dwChance)
                            .c_str());
    return false;
}

bool Provider::Contains(std::uint16_t index) const
{
    // The cap keeps the walk inside the token array when the row's count is above 50.
    const std::uint32_t count = std::min<std::uint32_t>(m_Stock.wTokenCount, Stock::kTokens);
    for (std::uint32_t k = 0; k < count; ++k) {
        if (m_Stock.stToken[k].wIndex == index)
            return true;
    }
    return false;
}

void Container::Insert(const Stock& stock)
{
    if (m_Rows.Insert(stock.wIndex, stock) != nullptr)
        System::DebugOutput("LogicObject Article Item Set Flyweight Insert FAILED\n");
}

} // namespace Framework::Article::Item::Set::Flyweight
