/*
 * Turns an article kind into a newly allocated article object, returned through the common manager
 * interface. Create picks the concrete type from the kind, and consults the creature kind just for
 * SUIT and STATE, passing the latter on to StateFor. Nothing is stored here, so each call gives a
 * separate object that the receiver has to dispose of. A null result can mean an unsupported
 * combination or a failed allocation.
 */
#include "share/logicobject/article/factory/provider.h"

#include <new>

#include "share/logicobject/article/action/manager.h"
#include "share/logicobject/article/chaotic/manager.h"
#include "share/logicobject/article/class/manager.h"
#include "share/logicobject/article/cooltime/manager.h"
#include "share/logicobject/article/item/bag/bag.h"
#include "share/logicobject/article/item/cursor/cursor.h"
#include "share/logicobject/article/item/repair/provider.h"
#include "share/logicobject/article/item/shop/provider.h"
#include "share/logicobject/article/item/storage.h"
#include "share/logicobject/article/item/store.h"
#include "share/logicobject/article/item/suit/pc.h"
#include "share/logicobject/article/item/trade/trade.h"
#include "share/logicobject/article/job/provider.h"
#include "share/logicobject/article/level/manager.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/peerage/manager.h"
#include "share/logicobject/article/point/manager.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/shape/manager.h"
#include "share/logicobject/article/size/manager.h"
#include "share/logicobject/article/skill/manager.h"
#include "share/logicobject/article/stat/manager.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/article/status/buffer.h"
#include "share/logicobject/article/status/list.h"
#include "share/logicobject/article/style/manager.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::Factory {

namespace {

// The state article of the creature kind; null for the kinds that have none.
Framework::IArticle::IManager* StateFor(Framework::CreatureKind creature)
{
    // The four state articles are distinct types, so the choice has to be made here, before
    // construction. A creature kind outside these cases gets no state article at all, which the
    // caller sees as null.
    switch (creature) {
    case Framework::CreatureKind::PC:
        return new (std::nothrow) State::PC::Manager;
    case Framework::CreatureKind::MONSTER:
        return new (std::nothrow) State::Monster::Manager;
    case Framework::CreatureKind::REMOTE:
        return new (std::nothrow) State::Remote::Manager;
    case Framework::CreatureKind::SERVANT:
        return new (std::nothrow) State::Servant::Manager;
    default:
        return nullptr;
    }
}

} // namespace

// The nothrow form of new makes a failed allocation return null instead of throwing
// std::bad_alloc, so callers must test the result before using it. It covers the allocation alone:
// an exception thrown by an article's constructor would still pass through.
Framework::IArticle::IManager* Provider::Create(Framework::ArticleKind kind, Framework::CreatureKind creature)
{
    switch (kind) {
    case Framework::ArticleKind::CLASS:
        return new (std::nothrow) Class::Manager;
    case Framework::ArticleKind::SIZE:
        return new (std::nothrow) Size::Manager;
    case Framework::ArticleKind::STAT:
        return new (std::nothrow) Stat::Manager;
    case Framework::ArticleKind::STATUS_BUFFER:
        return new (std::nothrow) Status::Buffer;
    case Framework::ArticleKind::STATUS_LIST:
        return new (std::nothrow) Status::List;
    case Framework::ArticleKind::SHAPE:
        return new (std::nothrow) Shape::Manager;
    case Framework::ArticleKind::CURSOR:
        return new (std::nothrow) Item::Cursor::Cursor;
    case Framework::ArticleKind::BAG:
        return new (std::nothrow) Item::Bag::Bag;
    case Framework::ArticleKind::SUIT:
        // The one suit built here is for PC. A MONSTER asking for SUIT gets null, while the same
        // MONSTER asking for BAG gets a bag, because that case ignores the creature kind.
        return creature == Framework::CreatureKind::PC ? new (std::nothrow) Item::Suit::PC : nullptr;
    case Framework::ArticleKind::TRADE:
        return new (std::nothrow) Item::Trade::Trade;
    case Framework::ArticleKind::STORAGE:
        return new (std::nothrow) Item::Storage;
    case Framework::ArticleKind::SHOP:
        return new (std::nothrow) Item::Shop::Provider;
    case Framework::ArticleKind::STORE:
        return new (std::nothrow) Item::Store;
    case Framework::ArticleKind::REPAIR:
        return new (std::nothrow) Item::Repair::Provider;
    case Framework::ArticleKind::PEERAGE:
        return new (std::nothrow) Peerage::Manager;
    case Framework::ArticleKind::SKILL:
        return new (std::nothrow) Skill::Manager;
    case Framework::ArticleKind::POINT:
        return new (std::nothrow) Point::Manager;
    case Framework::ArticleKind::LEVEL:
        return new (std::nothrow) Level::Manager;
    case Framework::ArticleKind::ACTION:
        return new (std::nothrow) Action::Manager;
    case Framework::ArticleKind::STATE:
        // Null from StateFor is passed on unchanged.
        return StateFor(creature);
    case Framework::ArticleKind::MONEY:
        return new (std::nothrow) Money::Manager;
    case Framework::ArticleKind::JOB:
        return new (std::nothrow) Job::Manager;
    case Framework::ArticleKind::QUEST:
        return new (std::nothrow) Quest::Manager;
    case Framework::ArticleKind::STYLE:
        return new (std::nothrow) Style::Manager;
    case Framework::ArticleKind::COOLTIME:
        return new (std::nothrow) CoolTime::Manager;
    case Framework::ArticleKind::CHAOTIC:
        return new (std::nothrow) Chaotic::Manager;
    // A kind without a case ends here as null, so a new article kind needs its own case above.
    // Because of this default, compilers that warn about unhandled enumerators in a switch will
    // usually stay silent about the omission.
    default:
        return nullptr;
    }
}

} // namespace Framework::Article::Factory
