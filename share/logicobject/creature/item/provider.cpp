/*
 * Opens an item on the ground: the record's index must have a row in the item table, then an item
 * article made from the pool is opened with the record and put in the creature's cursor. The
 * action is bound and the opened flag raised last, so a failed step leaves the flag as it was.
 */
#include "share/logicobject/creature/item/provider.h"

#include "module/system/runtime.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/creature/open.h"

namespace Framework::Creature::Item {

bool Provider::Open(std::uint16_t mapIndex, const Framework::Article::ItemRecord& record)
{
    using Rows = Framework::Article::Item::IFlyweight::IContainer;
    Rows* rows = Rows::ms_pInstance;
    const Framework::Article::Item::IFlyweight* row = rows != nullptr ? rows->Find(record.wIndex) : nullptr;
    if (row == nullptr) {
        System::DebugOutput("Logic Item Open Fail... Flyweight Caanot Find\n");
        return false;
    }
    m_pRow = row;
    m_wMapIndex = mapIndex;
    m_Record = record;
    using Framework::Article::IItem;
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    IItem* item = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    if (item == nullptr)
        return false;
    // Until the cursor takes it the item belongs to this method, so either failure gives it back
    // to the pool here.
    auto* cursor = GetArticleOf<IItem::ICursor>();
    if (!item->Open(record) || cursor == nullptr || !cursor->PutArticle(item)) {
        pool->Release(1, item);
        return false;
    }
    Opening::SetUpAction(*this, CreatureKind::ITEM, record.wIndex);
    m_byOpened = 1;
    return true;
}

} // namespace Framework::Creature::Item
