/*
 * Files each action row under its category and takes it over even when the category is taken, so a
 * caller must not use a refused row afterwards.
 */
#include "share/logicobject/article/action/flyweight/container.h"

#include "module/system/runtime.h"

namespace Framework::Article::Action::Flyweight {

void Container::Insert(IFlyweight* row)
{
    if (row == nullptr)
        return;
    if (m_Rows.File(row->Get()->stCategory, row) != nullptr) {
        System::DebugOutput("Invalid Action CSV\n");
        delete row;
    }
}

} // namespace Framework::Article::Action::Flyweight

