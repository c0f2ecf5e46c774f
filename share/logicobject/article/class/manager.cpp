/*
 * Setting the class also looks up its table row, which becomes null without a table or matching
 * row.
 */
#include "share/logicobject/article/class/manager.h"

namespace Framework::Article::Class {

void Provider::SetClass(std::uint8_t classNumber)
{
    m_byClass = classNumber;
    IFlyweight::IContainer* classes = IFlyweight::IContainer::ms_pInstance;
    m_pRow = classes != nullptr ? classes->Find(classNumber) : nullptr;
}

} // namespace Framework::Article::Class
