#include "share/logicobject/creature/tradepc/provider.h"

#include "framework/common/check.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicprocess/parser/iparser.h"

namespace Framework::Creature::TradePC {

namespace {

using Framework::Article::IItem;

// Takes every item out of the holder and gives it back to the item pool; an item whose place the
// grid cannot name is reported and what is left of the grid is forgotten by reset.
template <typename Holder, typename Reset>
void GiveBackAll(Holder* holder, Reset reset)
{
    if (holder == nullptr)
        return;
    while (IItem* item = holder->First()) {
        IItem::IPackage::Place place;
        if (!holder->FindItemPlace(item, place)) {
            REPORT_CHECK();
            reset(*holder);
            return;
        }
        Framework::Article::Item::GiveBack(holder->PopItem(place));
    }
}

} // namespace

bool Provider::LoadStore(const Framework::SectionBlock* block)
{
    Framework::IParser* parser = Framework::IParser::ms_pInstance;
    return parser != nullptr && parser->LoadStore(block, this);
}

void Provider::Reset()
{
    GiveBackAll(GetArticleOf<IItem::ITrade>(), [](IItem::ITrade& trade) { trade.Reset(); });
    GiveBackAll(GetArticleOf<IItem::IStore>(), [](IItem::IStore& store) { store.Close(); });
}

} // namespace Framework::Creature::TradePC
