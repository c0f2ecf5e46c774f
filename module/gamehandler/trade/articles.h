#pragma once
// The two trade articles the trade family works on: the player's own and the trade partner's.

#include "share/logicobject/article/item/itrade.h"

namespace Framework::GameHandler::Trade::Articles {

// The player's trade article, or null without a local player, character or article.
Framework::Article::IItem::ITrade* Own();
// The trade partner's trade article, or null without a local player, partner or article.
Framework::Article::IItem::ITrade* Partner();
// Takes every item out of the trade article and gives it back to the item pool, then empties it.
void Release(Framework::Article::IItem::ITrade& trade);

} // namespace Framework::GameHandler::Trade::Articles
