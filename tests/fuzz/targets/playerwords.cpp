// The game model's console words as a developer types them: each line of the input parsed by the
// kernel's command filter and, when its word is registered, offered to the game field (summons
// and drops), the local player (level-up, revive, respawn, logic mode) and the local player's
// network decorator ("sync"), with a developer's privilege, a map, a monster, items and a player
// standing on the map.

#include <memory>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/model2/actor/networkdecorator.h"
#include "module/modelcenter/model2/gamefield/gamefield.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/actor_stubs.h"
#include "tests/support/character_connect.h"
#include "tests/support/player_stub.h"

namespace Fuzz::PlayerWords {

namespace {

namespace Model2 = Framework::ModelCenter::Model2;

} // namespace

// Plays the whole input twice, first to the field and the decorator, then to a fresh player. The
// result is true once one of the three has taken at least one command.
bool Run(std::string_view input)
{
    MessageDrain drain;
    Framework::System::Support::Console::Provider console;
    CharacterConnect connect(nullptr);
    connect.privilege = Model::IConnect::kDeveloper;
    CSenderSelector selector;
    selector.InstallSender();
    // The tables are declared before the field and the player, so they are destroyed after them.
    Framework::Support::Map::List::Flyweight::Container maps;
    Framework::Support::Map::List::Stock map;
    map.strEnvironment = "sky";
    maps.Insert(map);
    Framework::Creature::Monster::Flyweight::Container monsters;
    Framework::Creature::Monster::Stock monster;
    monster.wIndex = 3;
    monsters.Insert(monster);
    Framework::Article::Item::Flyweight::Container items;
    // Only item 2 is stackable; 65535 is the largest index 16 bits hold and the upper end of the
    // range in the dropitemrange seed.
    for (const std::uint16_t index : {1, 2, 65535}) {
        Framework::Article::Item::Stock item;
        item.wIndex = index;
        item.stStock.bStack = index == 2 ? 1 : 0;
        items.Insert(item);
    }
    StubActor actor(Model2::AT_PC, 1);
    actor.state.position = {100.0f, 200.0f};
    bool taken = false;
    {
        // This block ends the stub player before the next one makes the real CGameUser, so the two
        // never exist together.
        StubPlayer where;
        where.actor = &actor;
        Model2::GameField::CGameField field;
        field.Open();
        Model2::Actor::CNetworkDecorator decorator(new StubActor(Model2::AT_PC, 1));
        ICommandFilter& filter = *IDriverKernel::ms_pInstance->GetCommandFilter();
        std::size_t start = 0;
        // The bound is inclusive, so an empty input still gives one empty line. For "a\nb" (size
        // 3) the lines are "a" (end 1) and "b" (the failed find is cut to 3); start is then 4 and
        // the loop ends.
        while (start <= input.size()) {
            const std::size_t end = std::min(input.find('\n', start), input.size());
            const std::string line(input.substr(start, end - start));
            // Must move on before the continue below, or a line without a command would repeat
            // forever.
            start = end + 1;
            std::unique_ptr<CConsoleCommandMsg> command(filter.Parse(line));
            if (command == nullptr)
                continue;
            // The |= always makes the call, so the decorator gets the command even when the field
            // has taken it. Both only borrow it; the unique_ptr frees it at the end of the pass.
            taken |= field.OnMessage(command.get());
            taken |= decorator.OnMessage(command.get());
        }
    }
    {
        Model2::GameUser::CGameUser player;
        player.Init();
        ICommandFilter& filter = *IDriverKernel::ms_pInstance->GetCommandFilter();
        // Starts over and parses each line anew, since the first pass has already freed its
        // commands.
        std::size_t start = 0;
        while (start <= input.size()) {
            const std::size_t end = std::min(input.find('\n', start), input.size());
            std::unique_ptr<CConsoleCommandMsg> command(filter.Parse(std::string(input.substr(start, end - start))));
            start = end + 1;
            if (command != nullptr)
                taken |= player.OnMessage(command.get());
        }
    }
    return taken;
}

Seeds MakeSeeds()
{
    // Monster 3 is in the table and 4 is not; 1e40 is beyond a float's range, and -1 and -7 try
    // negative numbers. Each final newline adds an empty last line.
    return {"callmonster 3\ncallmonster 4 1 2\ncallmonsters 3 80\ncallmonsters 3 -1\n",
            "dropitem 1 3 MAGIC\ndropitem 2 9\ndropitemcount 1 4 2 NOBLE\ndropitemrange 0 65535\ndropmoney 1500\n",
            "sync 0 0 0 0 0\nsync a b c d e\nsync 1e40 -1 0.5 nan 2\n",
            "levelup 300\nchangelogicmode 258\nuserrevive\nuserrespawn\nlevelup -7\n"};
}

} // namespace Fuzz::PlayerWords
