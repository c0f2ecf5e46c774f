/*
 * Keeps the player's character, trade partner, id and pending hit, and reads style, class and
 * weapon kind from the character's articles whenever they are asked for. No article value is
 * cached, so a change on the character shows in the next call. Each lookup is a chain of steps
 * that may be null, and a break in it ends in 0.
 */
#include "module/modelcenter/model2/gameuser/dataholder.h"

#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/creature/itradepc.h"

namespace Framework::ModelCenter::Model2::GameUser::DataHolder {

namespace {

// Gives null when the character, its shape manager, the current value or the record is absent, so
// callers need a single null check.
const Framework::Article::ShapeRecord* ShapeOf(const Framework::Creature::IPC* pc)
{
    const auto* shapes = pc != nullptr ? pc->GetArticleOf<Framework::Article::IShape::IManager>() : nullptr;
    const Framework::Article::IShape* shape = shapes != nullptr ? shapes->GetValue() : nullptr;
    return shape != nullptr ? shape->GetShape() : nullptr;
}

} // namespace

// The instance is unregistered first, so nobody can reach the holder through the singleton while
// the hit is being destroyed. The trade partner is not returned here; ReleaseTradePC has to be
// called before.
DataHolderImpl::~DataHolderImpl()
{
    Unregister();
    m_pPendingHit.reset();
}

// Resets the object before the pool gets it back, so that its next user does not find old trade
// data. A second call does nothing, because the pointer is cleared.
void DataHolderImpl::ReleaseTradePC()
{
    if (m_pTradePC == nullptr)
        return;
    m_pTradePC->Reset();
    if (Framework::Creature::ITradePC::IFactory* pool = Framework::Creature::ITradePC::IFactory::ms_pInstance)
        pool->Release(1, m_pTradePC);
    m_pTradePC = nullptr;
}

std::uint8_t DataHolderImpl::GetStyle() const
{
    auto* styles = m_pPC != nullptr ? m_pPC->GetArticleOf<Framework::Article::IStyle::IManager>() : nullptr;
    const Framework::Article::IStyle* style = styles != nullptr ? styles->GetValue() : nullptr;
    const Framework::Article::IStyle::Style* value = style != nullptr ? style->GetStyle() : nullptr;
    // Only the low byte of the code counts: 0x0203 gives 3.
    return value != nullptr ? static_cast<std::uint8_t>(value->dwCode) : 0;
}

bool DataHolderImpl::IsRangedStyle() const { return IsRanged(GetStyle()); }

std::uint8_t DataHolderImpl::GetShapeKind() const
{
    const Framework::Article::ShapeRecord* shape = ShapeOf(m_pPC);
    return shape != nullptr ? shape->byClass : 0;
}

std::uint32_t DataHolderImpl::GetHandItemKind(std::uint32_t hand) const
{
    const Framework::Article::ShapeRecord* shape = ShapeOf(m_pPC);
    using Items = Framework::Article::Item::IFlyweight::IContainer;
    // The hand is checked before it indexes the weapon slots; being unsigned, a negative value
    // passed in also fails here.
    if (shape == nullptr || hand >= Framework::Article::ShapeRecord::kWeaponSlots || Items::ms_pInstance == nullptr)
        return 0;
    const Framework::Article::Item::IFlyweight* row = Items::ms_pInstance->Find(shape->wWeapon[hand]);
    return row != nullptr ? row->Get()->stStock.dwKind : 0;
}

} // namespace Framework::ModelCenter::Model2::GameUser::DataHolder

namespace Framework::ModelCenter::Model2::GameUser {

bool IDataHolder::IsRanged(std::uint8_t style)
{
    return style == Framework::Article::IStyle::BOW || style == Framework::Article::IStyle::CROSS_BOW;
}

} // namespace Framework::ModelCenter::Model2::GameUser
