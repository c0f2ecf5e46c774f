#pragma once
// Recording parts of the game model manager: every singleton and member it makes is a stand-in that
// writes what happens to it into one shared log ("make <part>", "<part> <call>", "~<part>"), and
// each part that the model manager offers messages to takes them when the test says so. The
// stand-ins of the singletons register as their interface's instance, so a test may also make one
// before the manager.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "module/modelcenter/model2/actor/attack/itarget.h"
#include "module/modelcenter/model2/actor/command/icommand.h"
#include "module/modelcenter/model2/actor/factory/iactorfactory.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/event/eventmanager.h"
#include "module/modelcenter/model2/gamefield/igamefield.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/model2/holder/iholder.h"
#include "module/modelcenter/model2/modelmanager.h"
#include "module/system/console/console.h"
#include "module/uihandler/handler/stackcount.h"
#include "share/sequence/idirector.h"

namespace ModelParts {

namespace Model2 = Framework::ModelCenter::Model2;
using Log = std::vector<std::string>;

// Which of the model manager's message takers take every message they are offered.
struct Takers {
    // With all flags false, each part that is asked refuses its message. The parts read the flags
    // anew for each message, so a test may change one midway without making the parts again.
    bool field = false;
    bool user = false;
    bool stackCount = false;
    bool actors = false;
};

// The console's word registry, writing "register <word> <minimum> <maximum>" and "unregister
// <word>" into the log ("unregister <word> unknown" for a word it does not hold).
class Words final : public Framework::System::Support::Console::ICommand {
public:
    // The object registers its own address, so the destructor has to withdraw it before the object
    // is gone.
    explicit Words(Log& log) : m_log(log) { Framework::Common::Singleton<ICommand>::Register(this); }
    ~Words() override { Framework::Common::Singleton<ICommand>::Unregister(); }
    void Register(const ConsoleCommandEntry& entry) override
    {
        m_log.push_back("register " + entry.name + " " + std::to_string(entry.minimum) + " " +
                        std::to_string(entry.maximum));
        // emplace keeps an entry already held under the name: registering a word twice logs two
        // lines, but the first minimum and maximum stay.
        m_Entries.emplace(entry.name, entry);
    }
    void Unregister(const std::string& word) override
    {
        // erase returns how many entries it removed, so one call both drops the word and tells
        // whether it was held. Unregistering "help" twice after one registration logs "unregister
        // help", then "unregister help unknown".
        m_log.push_back("unregister " + word + (m_Entries.erase(word) == 0 ? " unknown" : ""));
    }
    const ConsoleCommandEntry* Find(const std::string& word) const override
    {
        // The pointer leads into the map itself. Other words may come and go without moving the
        // entry, but unregistering this word ends it.
        const auto it = m_Entries.find(word);
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    // Leaves the caller's list as it was, even when a held word has the prefix.
    void FindByPrefix(const std::string&, std::vector<const ConsoleCommandEntry*>&) const override {}

private:
    Log& m_log;
    std::map<std::string, ConsoleCommandEntry> m_Entries;
};

// Writes its name into the log when it is destroyed.
class Logged {
public:
    Logged(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    virtual ~Logged() { m_log.push_back("~" + m_name); }
    // A copy would write a second "~" line for a part that was made once.
    Logged(const Logged&) = delete;
    Logged& operator=(const Logged&) = delete;

protected:
    // Puts the part's name before the call: "game field" and "open" give "game field open".
    void Write(const std::string& call) { m_log.push_back(m_name + " " + call); }

private:
    std::string m_name;
    Log& m_log;
};

// Keeps no actors: adding is refused and lookups find none. An actor passed to Add is not deleted
// here, unlike the holders and targets given to the registries below.
class ActorRegistry final : public Model2::IActor::IRepository, public Logged {
public:
    explicit ActorRegistry(Log& log) : Logged("actor registry", log) {}
    bool Add(std::uint32_t, Model2::IActor*) override { return false; }
    bool Remove(std::uint32_t) override { return false; }
    Model2::IActor* Find(std::uint32_t) override { return nullptr; }
    std::uint32_t FindByName(const std::string&) override { return 0; }
    Model2::IActor* First() override { return nullptr; }
    Model2::IActor* Next() override { return nullptr; }
    Model2::IActor* FindFrom(std::uint32_t&) override { return nullptr; }
};

// Stands for the walk over the actors without visiting one: a single flag answers for all of them.
class ActorWalk final : public Model2::IActor::IHandler, public Logged {
public:
    ActorWalk(Log& log, const Takers& takers) : Logged("actor walk", log), m_takers(takers) {}
    bool OnMessage(Framework::System::IMessage*) override
    {
        Write("message");
        return m_takers.actors;
    }

private:
    const Takers& m_takers;
};

class HolderRegistry final : public Model2::IHolder::IRepository, public Logged {
public:
    explicit HolderRegistry(Log& log) : Logged("holder registry", log) {}
    // Takes the holder over and deletes it at once, so the caller must not use the pointer
    // afterwards. The store stays empty, and a loop from Begin to End makes no round.
    void Add(Model2::IHolder* holder) override { delete holder; }
    Iterator Begin() override { return m_empty.begin(); }
    Iterator End() override { return m_empty.end(); }
    Iterator Erase(Iterator position) override { return m_empty.erase(position); }

private:
    Store m_empty;
};

class HolderHandler final : public Model2::IHolder::IHandler, public Logged {
public:
    explicit HolderHandler(Log& log) : Logged("holder handler", log) {}
    // The time goes into the line, so a test can check which one was passed on: Tick(500) logs
    // "holder handler tick 500".
    void Tick(std::uint32_t now) override { Write("tick " + std::to_string(now)); }
};

class TargetRegistry final : public Model2::Actor::Attack::ITarget::IRepository, public Logged {
public:
    using ITarget = Model2::Actor::Attack::ITarget;

    explicit TargetRegistry(Log& log) : Logged("target registry", log) {}
    // The target is deleted although the answer is false, so a caller must neither use nor delete
    // it after a refusal.
    bool Add(ITarget* target) override
    {
        delete target;
        return false;
    }
    void Remove(std::uint32_t) override {}
    ITarget* Find(std::uint32_t) override { return nullptr; }
    ITarget* First() override { return nullptr; }
    ITarget* Next() override { return nullptr; }
};

class GameField final : public Model2::IGameField, public Logged {
public:
    GameField(Log& log, const Takers& takers) : Logged("game field", log), m_takers(takers) {}
    void Open() override { Write("open"); }
    bool OnMessage(Framework::System::IMessage*) override
    {
        Write("message");
        return m_takers.field;
    }
    void GetName(std::string& name) const override { name = "recorded field"; }
    void GetText(std::string& text) const override { text.clear(); }
    // Code that divides by the size or picks a cell from it has to cope with a field of 0 by 0.
    void GetSize(std::int32_t& width, std::int32_t& height) const override { width = height = 0; }
    std::uint16_t GetMapId() const override { return 0; }

private:
    const Takers& m_takers;
};

// Answers null to each request and logs none of them, so callers must cope with getting no actor.
class ActorFactory final : public Model2::IActorFactory, public Logged {
public:
    explicit ActorFactory(Log& log) : Logged("actor factory", log) {}
    Model2::IActor* CreatePC(std::uint32_t, Framework::Creature::IMiniPC*) override { return nullptr; }
    Model2::IActor* CreateMonster(std::uint32_t, Framework::Creature::IMonster*) override { return nullptr; }
    Model2::IActor* CreateServant(std::uint32_t, std::uint32_t, Framework::Creature::IServant*) override { return nullptr; }
    Model2::IActor* CreateNPC(std::uint32_t, Framework::Creature::INPC*) override { return nullptr; }
    Model2::IActor* CreateRemote(std::uint32_t, std::uint32_t, const std::uint8_t (&)[40], const Packet::ActionRecord&) override
    {
        return nullptr;
    }
    Model2::IActor* CreateItem(std::uint32_t, const Platform::Vector2&, const Platform::Vector2&,
                               const Framework::Article::ItemRecord&) override
    {
        return nullptr;
    }
    Model2::IActor* CreateMoney(std::uint32_t, std::uint32_t, const Platform::Vector2&, const Platform::Vector2&,
                                std::uint32_t) override
    {
        return nullptr;
    }
};

// Builds no commands.
class CommandBuilder final : public Model2::Actor::ICommand::IBuilder, public Logged {
public:
    using List = Model2::Actor::ICommand::List;

    explicit CommandBuilder(Log& log) : Logged("command builder", log) {}
    List& Build(List& out, Model2::Actor::IActionController&, const Platform::Vector2&, const Packet::ActionRecord&) override
    {
        // Hands back the caller's own list untouched: commands already in it stay, and none are
        // added.
        return out;
    }
    List& BuildWithPosition(List& out, Model2::Actor::IActionController&, const Platform::Vector2&, const Packet::ActionRecord&) override
    {
        return out;
    }
    List& BuildMoveDestination(List& out, Model2::Actor::IActionController&, const Platform::Vector2&, const Platform::Vector2&,
                               std::uint32_t, std::uint8_t, float, std::uint8_t, std::uint8_t) override
    {
        return out;
    }
};

// The character and the actor are borrowed: neither is deleted here, so the test keeps them alive
// while this player may be asked for them.
class GameUser final : public Model2::IGameUser, public Logged {
public:
    GameUser(Log& log, const Takers& takers, Framework::Creature::IPC* character)
        : Logged("game user", log), m_takers(takers), m_pCharacter(character)
    {
        Register(this);
    }
    // Runs before the Logged base ends, so the player is already withdrawn as the instance when
    // "~game user" is written.
    ~GameUser() override { Unregister(); }
    void Init() override { Write("init"); }
    bool OnMessage(Framework::System::IMessage*) override
    {
        Write("message");
        return m_takers.user;
    }
    Framework::Creature::IPC* GetPC() const override { return m_pCharacter; }
    Model2::IActor* GetActor() const override { return actor; }
    std::uint32_t GetServant() const override { return servant; }
    void SetServant(std::uint32_t id) override { servant = id; }

    // The player's actor and servant as the test sets them.
    Model2::IActor* actor = nullptr;
    // SetServant writes here too, so a test can also read which servant the code under test chose.
    std::uint32_t servant = 0;

private:
    const Takers& m_takers;
    Framework::Creature::IPC* m_pCharacter;
};

// The real window base is built with the character before the Logged base, and is torn down after
// "~stack count" is written.
class StackCount final : public Framework::UIHandler::Handler::StackCount::StackCountWnd, public Logged {
public:
    StackCount(Log& log, const Takers& takers, Framework::Creature::IPC* character)
        : StackCountWnd(character), Logged("stack count", log), m_takers(takers)
    {
    }
    bool OnMessage(Framework::System::IMessage*) override
    {
        Write("message");
        return m_takers.stackCount;
    }

private:
    const Takers& m_takers;
};

// The AI director: writes "director update <time>".
class Director final : public Framework::Sequence::IDirector {
public:
    // This class is not a Logged, so its end leaves no line; Wake and SendEvent leave none either.
    explicit Director(Log& log) : m_log(log) { Register(this); }
    ~Director() override { Unregister(); }
    void Update(std::uint32_t time) override { m_log.push_back("director update " + std::to_string(time)); }
    void Wake(std::uint32_t) override {}
    void SendEvent(std::uint32_t, const Framework::Sequence::Event&) override {}

private:
    Log& m_log;
};

// Makes every part as a recording stand-in; the local player answers the character given.
class Parts final : public Model2::ModelManager::CModelManager::Parts {
public:
    Parts(Log& log, const Takers& takers, Framework::Creature::IPC* character = nullptr)
        : m_log(log), m_takers(takers), m_pCharacter(character)
    {
    }

    // The pointer is dropped in the methods that return nothing. Parts neither keeps nor deletes
    // what it makes, so such a part has to be reached through its interface's instance.
    void CreateActorRepository() override { Make<ActorRegistry>("actor registry", m_log); }
    void CreateActorHandler() override { Make<ActorWalk>("actor walk", m_log, m_takers); }
    void CreateHolderRepository() override { Make<HolderRegistry>("holder registry", m_log); }
    void CreateHolderHandler() override { Make<HolderHandler>("holder handler", m_log); }
    void CreateTargetRepository() override { Make<TargetRegistry>("target registry", m_log); }
    void CreateGameField() override { Make<GameField>("game field", m_log, m_takers); }
    Model2::IActorFactory* CreateActorFactory() override { return Make<ActorFactory>("actor factory", m_log); }
    Model2::Actor::ICommand::IBuilder* CreateCommandBuilder() override
    {
        return Make<CommandBuilder>("command builder", m_log);
    }
    Model2::IGameUser* CreateGameUser() override { return Make<GameUser>("game user", m_log, m_takers, m_pCharacter); }
    // The character is the one the caller passes, not m_pCharacter as for the game user.
    Framework::UIHandler::Handler::StackCount::StackCountWnd* CreateStackCountWnd(
        Framework::Creature::IPC* character) override
    {
        return Make<StackCount>("stack count", m_log, m_takers, character);
    }
    // Only the line is written and no object is made, so no "~" line follows it.
    void CreateSkillEffectHolder(const CNotifySkillEffect&) override { m_log.push_back("make skill effect holder"); }

private:
    // Logs before constructing, so the "make" line precedes anything the constructor causes. The
    // name here and the one the part gives to Logged are separate texts and must agree for the
    // "make" and "~" lines to pair up. Forwarding passes the log and the flags on as references,
    // so the part shares the test's objects and not copies.
    template <typename Part, typename... Args>
    Part* Make(const std::string& name, Args&&... args)
    {
        m_log.push_back("make " + name);
        return new Part(std::forward<Args>(args)...);
    }

    Log& m_log;
    const Takers& m_takers;
    Framework::Creature::IPC* m_pCharacter;
};

// An event handler of the event manager: writes "<name> message" and takes what the flag says.
class EventHandler final : public Model2::Event::IEventHandler, public Logged {
public:
    // The flag is bound, not copied, so it must be a variable that outlives the handler; a literal
    // true would leave a reference to a temporary that is gone.
    EventHandler(std::string name, Log& log, const bool& takes) : Logged(name, log), m_takes(takes) {}
    bool OnMessage(Framework::System::IMessage*) override
    {
        Write("message");
        return m_takes;
    }

private:
    const bool& m_takes;
};

// Makes the mouse and the network handler as recording stand-ins.
class EventParts final : public Model2::Event::CEventManager::Parts {
public:
    EventParts(Log& log, const bool& mouseTakes, const bool& networkTakes)
        : m_log(log), m_mouseTakes(mouseTakes), m_networkTakes(networkTakes)
    {
    }
    // Writes no "make" line, unlike the model manager's parts: the log first names the mouse at
    // its first message and last at "~mouse". The same holds for the network handler.
    Model2::Event::IEventHandler* CreateMouseHandler() override
    {
        return new EventHandler("mouse", m_log, m_mouseTakes);
    }
    Model2::Event::IEventHandler* CreateNetworkHandler() override
    {
        return new EventHandler("network", m_log, m_networkTakes);
    }

private:
    Log& m_log;
    const bool& m_mouseTakes;
    const bool& m_networkTakes;
};

} // namespace ModelParts
