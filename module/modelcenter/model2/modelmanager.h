#pragma once
// The game model manager: made when the game scene is entered and deleted when it is left. It
// makes the game model's process-wide singletons that do not exist yet (the actor registry and
// message walk, the effect holders, the attack targets, the game field) and owns them, makes its
// members (actor factory, command builder, local player, stack-count window) and routes every
// message of the scene to them: the tick to the AI and the effect holders, then the game field,
// the local player, the stack-count window and the actors.

#include "module/modelcenter/model2/actor/command/icommand.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::Creature {
class IPC;
}
namespace Framework::UIHandler::Handler::StackCount {
class StackCountWnd;
}
class CNotifySkillEffect;

namespace Framework::ModelCenter::Model2 {

class IActorFactory;
class IGameUser;

class IModelManager {
public:
    virtual ~IModelManager() = default;
    // Opens the game: field, factory, command builder, local player, stack-count window.
    virtual void Init() = 0;
    // True when the game model took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

namespace ModelManager {

class CModelManager final : public IModelManager {
public:
    // Makes what the manager owns. Each singleton maker is asked only while its singleton has no
    // instance and the object it makes registers itself; a member maker answers the new object,
    // or null for one that is not built yet, which the manager then goes without.
    class Parts {
    public:
        virtual ~Parts() = default;
        virtual void CreateActorRepository();
        virtual void CreateActorHandler();
        virtual void CreateHolderRepository();
        virtual void CreateHolderHandler();
        virtual void CreateTargetRepository();
        virtual void CreateGameField();
        virtual IActorFactory* CreateActorFactory();
        virtual Actor::ICommand::IBuilder* CreateCommandBuilder();
        virtual IGameUser* CreateGameUser();
        // The character is the local player's, null without one.
        virtual Framework::UIHandler::Handler::StackCount::StackCountWnd* CreateStackCountWnd(
            Framework::Creature::IPC* character);
        // Makes the effect holder of a skill-effect notice.
        virtual void CreateSkillEffectHolder(const CNotifySkillEffect& notice);
    };

    // Makes the singletons that are absent: actor registry, then actor message walk; holder
    // registry, then holder handler; attack-target registry; game field. Registers the console word
    // "enemy_monster" with one argument. The parts are kept and not owned; null means the
    // program's own.
    explicit CModelManager(Parts* parts = nullptr);
    // Deletes the stack-count window, the actor factory, the local player and the command builder;
    // the actor registry, the actor message walk, the holder registry, the holder handler, the
    // attack-target registry and the game field (whoever made them); unregisters "enemy_monster".
    ~CModelManager() override;
    CModelManager(const CModelManager&) = delete;
    CModelManager& operator=(const CModelManager&) = delete;

    // Opens the game field, then makes the actor factory, the command builder, the local player
    // (and initialises it) and the stack-count window with the player's character.
    void Init() override;
    // The tick (0x40001) first reaches the AI director and the holder handler with its server time
    // and goes on; a skill-effect notice (0x30060110) makes its holder and is taken. Then the game
    // field, the local player, the stack-count window and the actor message walk, each while the
    // one before did not take it.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    Parts* m_pParts;
    IActorFactory* m_pActorFactory = nullptr;
    IGameUser* m_pGameUser = nullptr;
    Framework::UIHandler::Handler::StackCount::StackCountWnd* m_pStackCountWnd = nullptr;
    Actor::ICommand::IBuilder* m_pCommandBuilder = nullptr;
};

} // namespace ModelManager

} // namespace Framework::ModelCenter::Model2
