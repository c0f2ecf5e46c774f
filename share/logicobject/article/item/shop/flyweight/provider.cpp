/*
 * Answers whether a shop offers an item by walking the set tokens of its tabs and asking each
 * named item set for the index, stopping at the first that holds it.
 */
#include "module/system/runtime.h"
#include "share/logicobject/article/item/set/iflyweight.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"

namespace Framework::Article::Item::Shop::Flyweight {

bool Provider::IsInShop(std::uint16_t index) const
{
    using ItemSet = Framework::Article::Item::Set::IFlyweight;
    ItemSet::IContainer* sets = ItemSet::IContainer::ms_pInstance;
    // Without a set table the loop does not start, and the result is the same as for an item not
    // found.
    for (std::uint32_t t = 0; sets != nullptr && t < m_Stock.stTab.GetCount(); ++t) {
        const Stock::Tab& tab = m_Stock.stTab[t];
        for (std::uint32_t k = 0; k < tab.stToken.GetCount(); ++k) {
            const ItemSet* set = sets->Find(tab.stToken[k].wSet);
            if (set != nullptr && set->Contains(index))
                return true;
        }
    }
    System::DebugOutput("Cannot Find This.......... Item in Shop\n");
    return false;
}

} // namespace Framework::Article::Item::Shop::Flyweight
