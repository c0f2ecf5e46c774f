/*
 * Adds rows to the item table and reports an index that cannot be added.
 */
#include "share/logicobject/article/item/flyweight/container.h"

#include "module/system/runtime.h"

namespace Framework::Article::Item::Flyweight {

void Container::Insert(const Stock& stock)
{
    // Null means the row went in.
    if (m_Rows.Insert(stock.wIndex, stock) == nullptr)
        return;
    System::DebugOutput("LogicObjet Article Item Flyweight Insert FAILED\n");
    Framework::Common::ReportCheck(__FILE__, kLineDuplicate);
}

} // namespace Framework::Article::Item::Flyweight
