#pragma once
// The model center: the composition root of the game's models, tables, handlers and windows, and
// the router of every message that reaches them.

#include <cstdint>
#include <memory>
#include <vector>

#include "module/modelcenter/event/ihandler.h"
#include "module/modelcenter/message/systemmsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/modelcenter/systemmodel/isystemmodel.h"

namespace Framework::System {
class IMessage;
}

class IModelCenter {
public:
    // Takes down what Teardown left.
    virtual ~IModelCenter() = default;
    // Builds the models, tables, handlers and windows of the game in their fixed order; true
    // always (a table that cannot be read stays empty).
    virtual bool Construct() = 0;
    // Takes down everything Construct built; a second call finds nothing left to take down.
    virtual void Teardown() = 0;
    // True when the model center or anything below it took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

namespace Model {
class IConnect;
}

namespace Framework {
class IConstruct;
class IConstructProc;
} // namespace Framework

namespace Framework::UI {
class IConstruct;
}

namespace Framework::UIHandler {
class IConstruct;
}

namespace Framework::Model::Server {
class IGroup;
class ILogin;
class IChannel;
} // namespace Framework::Model::Server

namespace Framework::Sequence {
class IObserver;
}

namespace Model::Center {

class Provider : public IModelCenter {
public:
    // The makers of every member of the model center, each called once at its step. A maker that
    // answers none leaves its step out, and the member's place in the message walk is passed over.
    // The program's own parts make the members that exist in this build; the rest are none.
    class Parts {
    public:
        virtual ~Parts() = default;

        // The game mode singleton: made by the model center's constructor when absent, deleted by
        // its destructor.
        virtual void CreateMode();
        virtual void DestroyMode();

        // The AI observer (it registers itself as the observer singleton).
        virtual std::unique_ptr<Framework::Sequence::IObserver> MakeObserver();
        // The interface's construct: the window and control singletons.
        virtual std::unique_ptr<Framework::UI::IConstruct> MakeUIConstruct();
        // The window handlers' construct: their drawing back-end factory, made when absent.
        virtual std::unique_ptr<Framework::UIHandler::IConstruct> MakeUIHandlerConstruct();
        // The model event-handler registry, seen through its face that offers a message to every
        // registered handler.
        virtual std::unique_ptr<Framework::Model::Event::IHandler::IReference> MakeEventRegistry();
        // The three server lists, each made only when absent (none where one exists).
        virtual std::unique_ptr<Framework::Model::Server::IGroup> MakeServerGroups();
        virtual std::unique_ptr<Framework::Model::Server::ILogin> MakeLoginServers();
        virtual std::unique_ptr<Framework::Model::Server::IChannel> MakeChannels();
        // The system models, each made and initialised: the background sound; the effect events
        // are none yet.
        virtual std::unique_ptr<ISystemModel> MakeEventSound();
        virtual std::unique_ptr<ISystemModel> MakeEventEffect();
        // The logic-object and logic-process roots.
        virtual std::unique_ptr<Framework::IConstruct> MakeLogicObject();
        virtual std::unique_ptr<Framework::IConstructProc> MakeLogicProcess();
        // Loads the table files: the center's LoadCSV.
        virtual void LoadTables(Provider& center);
        // Every game handler (CreateAll) and its taking down (DestroyAll).
        virtual void CreateGameHandlers();
        virtual void DestroyGameHandlers();
        // The window-handler factory, registry and window manager, and their taking down.
        virtual void CreateWindowHandlers();
        virtual void DestroyWindowHandlers();
        // The tool UI manager with its command table loaded.
        virtual std::unique_ptr<ISystemModel> MakeToolUIManager();
        // The system models of CreateSystemModel, each made and initialised: the system
        // information, the input manager (its cursor reset), the 3-D environment (camera, light
        // and their console words), the producer and the environment's day cycle.
        virtual std::unique_ptr<ISystemModel> MakeSystemInfo();
        virtual std::unique_ptr<ISystemModel> MakeInputManager();
        virtual std::unique_ptr<ISystemModel> Make3DEnvironment();
        virtual std::unique_ptr<ISystemModel> MakeProducer();
        virtual std::unique_ptr<ISystemModel> MakeEnvironment();
        // Puts the program's packet sender in the selector (key 0, selected).
        virtual void InstallSender(CSenderSelector& selector);
        // The connection model.
        virtual std::unique_ptr<::Model::IConnect> MakeConnect();
        // The driver-kernel tables, each made only when absent and taken down only when present.
        virtual void CreateEffectModelTable();
        virtual void CreateEffectSceneTable();
        virtual void CreateEffectUnitTable();
        virtual void CreateTextTable();
        virtual void CreateSkyTable();
        virtual void DestroyEffectModelTable();
        virtual void DestroyEffectSceneTable();
        virtual void DestroyEffectUnitTable();
        virtual void DestroyTextTable();
        virtual void DestroySkyTable();
        // The model-side effect handler and effect reference, each made only when absent and
        // taken down only when present. None yet.
        virtual void CreateEffectHandler();
        virtual void CreateEffectReference();
        virtual void DestroyEffectHandler();
        virtual void DestroyEffectReference();
        // The developer console window, answering further console requests itself.
        virtual std::unique_ptr<Framework::Model::ISystem> MakeOpenConsole();
    };

    // The age, and the least time between two purges, of unused resources.
    static constexpr std::uint32_t kPurgeInterval = 10000;
    // The console word the model center answers itself: it clears the kernel's profiler.
    static constexpr const char* kClearProfilerWord = "clearprofiler";
    // The request to open the developer console (Framework::Model::Message::System::OpenConsole).
    static constexpr std::uint32_t kOpenConsoleRequest = Framework::Model::Message::System::OpenConsole::kType;

    // The parts are not owned; null means the program's own. Creates the game mode when absent.
    explicit Provider(Parts* parts = nullptr);
    // Runs Teardown, then deletes the game mode.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // In this order: the AI observer, the interface's construct, the window handlers' construct,
    // the model event-handler registry, the server group, login server and channel lists, the
    // background sound and effect event models, the logic-object and logic-process roots, the
    // tables (LoadCSV), the text table, the game handlers, the window handlers, the tool UI manager, the system
    // models (system information, input manager, 3-D environment, producer, environment), the
    // packet sender, both display flags to 1, the connection model; then posts
    // Model::Message::Scene::Game, registers "clearprofiler", makes the other driver-kernel tables and
    // last the model-side effect handler and reference. Each step whose member is none is left
    // out. True always.
    bool Construct() override;
    // In this order: unregisters "clearprofiler"; deletes the connection model; the effect handler
    // and reference; every system model in list order, then every open console; the tool UI
    // manager; the window handlers, then the game handlers; the driver-kernel tables; the
    // logic-object and logic-process roots, the channel, login server and server group lists, the
    // event-handler registry, the window handlers' construct, the interface's construct and the AI
    // observer. Each member is nulled when deleted, so a second call deletes nothing.
    void Teardown() override;
    // Offers the message to the system models in list order, the open consoles, the tool UI
    // manager, the window manager, the connection model, the event-handler registry, the selected
    // packet sender, the game-handler chain and the interface's window handler; the first taker
    // ends the walk (true). When none took it: on the tick, purges the resources unused for the
    // interval once more than the interval has passed since the last purge, and answers false;
    // takes "clearprofiler" and clears the kernel's profiler; takes the console request and, while
    // the connection model reports the developer privilege, opens the console (a later request
    // reaches the open console first). Anything else: false.
    bool OnMessage(Framework::System::IMessage* message) override;

    // Creates the logic-object root (the rules' objects and table containers) when the model
    // center holds none; the model center owns it.
    void ConstructLogicObject();
    // Creates the logic-process root (the parser, converter, loader facades and trade reference)
    // when the model center holds none; the model center owns it.
    void ConstructLogicProcess();
    // Loads every table file into its container through the loader facades, in the fixed order:
    // the game constants, the action tables, the item table and then the kernel's item shapes, the
    // other rule tables, creatures, quest texts, warps, the support tables and the version, the
    // skill files, the AI tables, the server lists, then compacts the table builder's pools. Names
    // are relative to the shared data folder ("Server.Config" to the program's folder); a listed
    // name that would leave its folder is reported and skipped, a missing file loads as empty.
    // Services or facades that do not exist are passed over.
    void LoadCSV();

    // The system models in walk order (owned by the model center).
    const std::vector<std::unique_ptr<ISystemModel>>& GetSystemModels() const { return m_SystemModels; }

private:
    // Appends the model unless it is none.
    void AddSystemModel(std::unique_ptr<ISystemModel> model);
    // The model center's own answer to a message nobody took.
    bool OnUntaken(Framework::System::IMessage* message);

    Parts* m_pParts;
    CSenderSelector m_SenderSelector;
    std::unique_ptr<Framework::Sequence::IObserver> m_pObserver;
    std::unique_ptr<Framework::UI::IConstruct> m_pUIConstruct;
    std::unique_ptr<Framework::UIHandler::IConstruct> m_pUIHandlerConstruct;
    std::unique_ptr<Framework::Model::Event::IHandler::IReference> m_pEventRegistry;
    std::unique_ptr<Framework::Model::Server::IGroup> m_pServerGroups;
    std::unique_ptr<Framework::Model::Server::ILogin> m_pLoginServers;
    std::unique_ptr<Framework::Model::Server::IChannel> m_pChannels;
    std::unique_ptr<Framework::IConstruct> m_pLogicObject;
    std::unique_ptr<Framework::IConstructProc> m_pLogicProcess;
    std::unique_ptr<ISystemModel> m_pToolUIManager;
    std::vector<std::unique_ptr<ISystemModel>> m_SystemModels;
    std::vector<std::unique_ptr<Framework::Model::ISystem>> m_OpenConsoles;
    std::unique_ptr<::Model::IConnect> m_pConnect;
    // Whether Construct ran and Teardown has not yet: the services made outside the model center's
    // own members (handlers, tables, console word) are taken down once.
    bool m_bConstructed = false;
    std::uint32_t m_dwPurgeInterval = kPurgeInterval;
    std::uint32_t m_dwLastPurgeTime = 0;
};

// Makes the program's model center over its own parts (no other work).
IModelCenter* CreateProvider();

} // namespace Model::Center
