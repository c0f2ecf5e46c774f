/*
 * Files each option row under its id and in the list of its level, then draws options by level.
 * Insert feeds both indexes; FindByLevel reads only the level lists.
 */
#include "share/logicobject/article/item/option/flyweight/container.h"

#include <memory>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "share/logicobject/support/irandom.h"

namespace Framework::Article::Item::Option::Flyweight {

void Container::Insert(const Stock& stock)
{
    auto row = std::make_unique<Framework::Flyweight::Provider<IFlyweight>>();
    row->Init(stock);
    Level& level = LevelOf(stock.wLevel);
    // File answers null when it took the row. The table then owns it, so the pointer is released
    // to it; otherwise the level adopts the row, which keeps it alive.
    if (m_Rows.File(stock.wIndex, row.get()) == nullptr) {
        level.Append(row.release());
        return;
    }
    System::DebugOutput("LogicObject Article Item Option Flyweight Insert FAILED\n");
    level.Adopt(std::move(row));
}

const IFlyweight* Container::FindByLevel(std::uint16_t wLevel)
{
    const Level probe(wLevel);
    const auto* found = m_Levels.Find(&probe);
    if (found == nullptr || found->m_pData->Count() == 0)
        return nullptr;
    const Level& level = *found->m_pData;
    // A single option is returned without needing the random service.
    if (level.Count() == 1)
        return level.At(0);
    Framework::Support::IRandom* random = Framework::Support::IRandom::ms_pInstance;
    if (random == nullptr) {
        REPORT_CHECK();
        return nullptr;
    }
    return level.At(random->Range(0, level.Count() - 1));
}

Level& Container::LevelOf(std::uint16_t wLevel)
{
    const Level probe(wLevel);
    if (auto* found = m_Levels.Find(&probe))
        return *found->m_pData;
    // The tree holds a pointer to the level, so the returned reference stays good when more levels
    // are inserted.
    auto* level = new Level(wLevel);
    m_Levels.Insert(level);
    return *level;
}

} // namespace Framework::Article::Item::Option::Flyweight
