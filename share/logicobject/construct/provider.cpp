/*
 * Builds the program's logic singletons from one hand-ordered list and takes them down again from
 * the end of that list. The constructor calls Make once per type, and Make records each object
 * with a function that knows how to delete it. The destructor needs no list of its own, since it
 * works back through those records. The position of a line in the constructor therefore decides
 * both what already exists when an object is built and what is still alive when it is destroyed.
 */
#include "share/logicobject/construct/provider.h"

#include <new>

#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/chaotic/manager.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/option/flyweight/container.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/article/item/set/flyweight/container.h"
#include "share/logicobject/article/item/shop/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/flyweight/container.h"
#include "share/logicobject/article/item/socket/flyweight/container.h"
#include "share/logicobject/article/job/provider.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/peerage/flyweight/container.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/quest/reference.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/observer/list.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/article/skill/usefacade/provider.h"
#include "share/logicobject/article/status/effect/flyweight/container.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/creature/item/provider.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/money/provider.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "share/logicobject/creature/npc/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/creature/remote/flyweight/container.h"
#include "share/logicobject/creature/remote/provider.h"
#include "share/logicobject/creature/servant/flyweight/container.h"
#include "share/logicobject/creature/servant/provider.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/logicobject/support/combo/flyweight/container.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicobject/support/direction/flyweight/container.h"
#include "share/logicobject/support/direction/provider.h"
#include "share/logicobject/support/guild/provider.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"
#include "share/logicobject/support/language/flyweight/container.h"
#include "share/logicobject/support/levelcap/flyweight/container.h"
#include "share/logicobject/support/location/flyweight/container.h"
#include "share/logicobject/support/map/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "share/logicobject/support/random/provider.h"
#include "share/logicobject/support/sector/provider.h"
#include "share/logicobject/support/startpoint/flyweight/container.h"
#include "share/logicobject/support/table/builder.h"
#include "share/logicobject/support/target/factory.h"
#include "share/logicobject/support/teleport/flyweight/container.h"
#include "share/logicobject/support/version/provider.h"

namespace Framework::Construct {

// The deleter casts the stored void pointer back to the same T it came from, so the address and
// the destructor are right whatever bases T has. The lambda must stay free of captures, or it
// would no longer convert to the plain function pointer kept in Object.
template <typename T>
void Provider::Make()
{
    // A failed allocation of T gives null here, and T gets no record while the later types are
    // still made. Code that uses a singleton should therefore be ready for a null instance, as
    // UsableType is for the item table.
    if (T* object = new (std::nothrow) T)
        m_Objects.push_back({object, [](void* made) { delete static_cast<T*>(made); }});
}

// The list has 65 entries, so Count() returns 65 when every allocation succeeded; a lower number
// tells how many were left out, but not which.
Provider::Provider()
{
    namespace Article = Framework::Article;
    namespace Creature = Framework::Creature;
    namespace Support = Framework::Support;
    // Made first and so deleted last, after all the pools and tables below.
    Make<Article::Factory::Provider>();
    Make<Article::Job::Factory>();
    Make<Article::Action::State::Container>();
    Make<Article::Action::Flyweight::Container>();
    Make<Article::Money::Factory>();
    Make<Article::Item::Factory>();
    Make<Article::Item::Facade::Provider>();
    Make<Article::Item::Flyweight::Container>();
    Make<Article::Item::Option::Flyweight::Container>();
    Make<Article::Item::Set::Flyweight::Container>();
    Make<Article::Item::Shop::Flyweight::Container>();
    Make<Article::Item::Socket::Flyweight::Container>();
    Make<Article::Item::Shop::Set::Flyweight::Container>();
    Make<Article::Skill::CreateFacade::Provider>();
    Make<Article::Skill::Flyweight::Container>();
    Make<Article::Skill::Memento::Factory>();
    Make<Article::Skill::Observer::List>();
    Make<Article::Skill::State::Factory>();
    Make<Article::Skill::UseFacade::Provider>();
    Make<Article::Peerage::Flyweight::Container>();
    Make<Article::Level::Flyweight::Container>();
    Make<Article::Chaotic::Flyweight::Container>();
    Make<Article::Chaotic::PKCount::Flyweight::Container>();
    Make<Article::Chaotic::PKLevelCap::Flyweight::Container>();
    Make<Article::Quest::Factory>();
    Make<Article::Quest::Flyweight::Factory>();
    Make<Article::Quest::Flyweight::Reference>();
    Make<Article::Quest::Text::Factory>();
    Make<Article::Quest::Text::Reference>();
    Make<Article::Class::Flyweight::Container>();
    Make<Article::Status::Effect::Flyweight::Container>();
    Make<Article::Status::Flyweight::Container>();
    // Building this pool constructs its whole block of 32768 instances, which is why it belongs on
    // the heap, where Make puts it. It follows the status row container because its instances keep
    // plain row pointers: in the reverse order, the instances go before the rows.
    Make<Article::Status::Factory::Provider>();
    // The creature pools come after the article pools and tables, so those still exist while
    // creatures are being destroyed.
    Make<Creature::Item::Factory>();
    Make<Creature::MiniPC::Factory>();
    Make<Creature::Money::Factory>();
    Make<Creature::Monster::Factory>();
    Make<Creature::Servant::Factory>();
    Make<Creature::NPC::Factory>();
    Make<Creature::PC::Factory>();
    Make<Creature::Remote::Factory>();
    Make<Creature::TradePC::Factory>();
    // These row containers follow the creature pools and are deleted before them. Monsters and
    // servants keep a plain pointer to their row, so nothing that runs while those pools are
    // destroyed may follow it.
    Make<Creature::NPC::Flyweight::Container>();
    Make<Creature::Remote::Flyweight::Container>();
    Make<Creature::Monster::Flyweight::Container>();
    Make<Creature::Servant::Flyweight::Container>();
    // The support services start here. Constructors further up cannot use them, as none has been
    // made yet, and destructors further up run when they are already gone.
    Make<Support::Config::Provider>();
    Make<Support::Direction::Provider>();
    Make<Support::Random::Provider>();
    Make<Support::Table::Builder>();
    Make<Support::Version::Provider>();
    Make<Support::Guild::Provider>();
    Make<Support::Target::Factory>();
    Make<Support::Direction::Flyweight::Container>();
    Make<Support::Combo::Flyweight::Container>();
    Make<Support::Teleport::Flyweight::Container>();
    Make<Support::Language::Flyweight::Container>();
    Make<Support::StartPoint::Flyweight::Container>();
    Make<Support::Sector::Provider>();
    Make<Support::Location::Flyweight::Container>();
    Make<Support::Map::Flyweight::Container>();
    Make<Support::Map::List::Flyweight::Container>();
    Make<Support::LevelCap::Flyweight::Container>();
    Make<Support::ItemUpgrade::Flyweight::Container>();
    // Deleted first of all. A new singleton belongs below everything that its constructor or
    // destructor uses, which is not always the end of its group.
    Make<Framework::Arrange::Warp::Flyweight::Container>();
}

Provider::~Provider()
{
    while (!m_Objects.empty()) {
        // Copied, not referenced, because pop_back ends the life of the stored entry. Removing it
        // before the delete means that Count() no longer includes an object whose destructor is
        // running. With A, B and C made in that order, the loop deletes C, B, then A.
        const Object object = m_Objects.back();
        m_Objects.pop_back();
        object.pDestroy(object.pObject);
    }
}

} // namespace Framework::Construct
