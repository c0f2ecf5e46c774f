/*
 * Opens an NPC from its table row: the action is bound and set standing, then the shop named by
 * the row's jobs is opened and built. The opened flag is raised before these steps and taken back
 * when one fails. An NPC without a shop job still opens; one whose shop fails does not.
 */
#include "share/logicobject/creature/npc/provider.h"

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "share/logicobject/article/item/ishop.h"
#include "share/logicobject/creature/open.h"

namespace Framework::Creature::NPC {

bool Provider::Open(std::uint16_t mapIndex, const NPCRecord& record)
{
    m_wMapIndex = mapIndex;
    m_Record = record;
    IFlyweight::IContainer* rows = IFlyweight::IContainer::ms_pInstance;
    m_pRow = rows != nullptr ? rows->Find(record.wIndex) : nullptr;
    if (m_pRow == nullptr) {
        System::DebugOutput("NPC Flyweight is NULL... So NPC LogicObject Creation is Fail\n");
        return false;
    }
    m_byOpened = 1;
    const bool standing = Opening::SetUpStanding(*this, CreatureKind::NPC, record.wIndex);
    // The shop is tried only once the NPC stands, as OpenShop follows the row without a check.
    const bool shop = standing && OpenShop();
    if (!shop)
        m_byOpened = 0;
    return shop;
}

bool Provider::OpenShop()
{
    const Stock& row = *m_pRow->Get();
    for (std::uint32_t k = 0; k < row.byJobCount && k < row.stJob.Capacity(); ++k) {
        // The first shop job decides and later ones are not looked at: with kinds 2, 0, 0 the
        // second job's value is the shop index.
        if (row.stJob[k].byKind != Stock::kShopJob)
            continue;
        auto* shop = GetArticleOf<Framework::Article::IItem::IShop>();
        if (shop == nullptr) {
            REPORT_CHECK();
            return false;
        }
        if (!shop->Open(row.stJob[k].wValue)) {
            System::DebugOutput("Item Shop Open Fail... LogicObject::Creature::NPC::Provider\n");
            return false;
        }
        if (!shop->Build()) {
            System::DebugOutput("Item Shop Build Fail... LogicObject::Creature::NPC::Provider\n");
            return false;
        }
        return true;
    }
    return true;
}

bool Provider::HasShop() const
{
    // Null until an Open finds a row.
    if (m_pRow == nullptr)
        return false;
    const Stock& row = *m_pRow->Get();
    for (std::uint32_t k = 0; k < row.byJobCount && k < row.stJob.Capacity(); ++k) {
        if (row.stJob[k].byKind == Stock::kShopJob)
            return true;
    }
    return false;
}

} // namespace Framework::Creature::NPC
