#pragma once
// The model center: the composition root of the game's models, tables, handlers and windows, and
// the router of every message that reaches them.

#include <cstdint>
#include <memory>

#include "module/modelcenter/sender/packetsender.h"

namespace Framework::System {
class IMessage;
}

class IModelCenter {
public:
    // Takes down everything Construct built.
    virtual ~IModelCenter() = default;
    // Builds the models, tables, handlers and windows of the game in their fixed order.
    virtual void Construct() = 0;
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

namespace Model::Center {

class Provider : public IModelCenter {
public:
    // Makes and takes down the driver-kernel tables: the effect model, effect scene, effect unit,
    // text and sky tables. Each maker creates its table only when it is absent; each taker-down
    // deletes it only when present.
    class Tables {
    public:
        virtual ~Tables() = default;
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
    };

    // The age, and the least time between two purges, of unused resources.
    static constexpr std::uint32_t kPurgeInterval = 10000;

    // The tables maker is not owned; null means the program's own.
    explicit Provider(Tables* tables = nullptr);
    // Takes down the connection model, the window handlers and the game handlers (DestroyAll),
    // deletes the logic-object root, then the logic-process root, then the server lists it made,
    // then the interface's construct; destroys the driver-kernel tables, in the order they were
    // made.
    ~Provider() override;

    // Creates the interface's construct, the window handlers, the server lists that do not exist
    // yet, the logic-object and logic-process roots, loads the tables (LoadCSV), creates the game
    // handlers (CreateAll), installs the packet sender, creates the connection model, posts
    // Model::Message::Scene::Game, then creates the driver-kernel tables.
    void Construct() override;
    // On the tick, purges the resources that have been unused for the interval once more than the
    // interval has passed since the last purge; then offers the message to the connection model,
    // the packet sender and the game-handler chain, the first taker ending the walk.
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

private:
    Tables* m_pTables;
    CSenderSelector m_SenderSelector;
    std::unique_ptr<Framework::UI::IConstruct> m_pUIConstruct;
    std::unique_ptr<Model::IConnect> m_pConnect;
    std::unique_ptr<Framework::IConstruct> m_pLogicObject;
    std::unique_ptr<Framework::IConstructProc> m_pLogicProcess;
    // The server lists the model center made (none where a list existed already).
    struct ServerLists;
    std::unique_ptr<ServerLists> m_pServerLists;
    std::uint32_t m_dwPurgeInterval = kPurgeInterval;
    std::uint32_t m_dwLastPurgeTime = 0;
};

} // namespace Model::Center
