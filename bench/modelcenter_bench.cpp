// Speed of the model center's message walk: a message nobody takes, offered through the whole walk
// (seven system models, the tool UI manager, the window manager, the connection model, the event
// handlers, the packet sender, the game-handler chain and the window handler, each a stand-in that
// counts what it sees), against a plain loop making the same calls on the same objects.

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "character_connect.h"
#include "compare.h"
#include "program_loop.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/event/ihandler.h"
#include "module/modelcenter/event/reference.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "module/uihandler/construct.h"
#include "module/uihandler/handlers.h"
#include "share/logicobject/construct/provider.h"
#include "share/logicprocess/construct/provider.h"

namespace {

using Framework::System::IMessage;

// The loop's side: every stand-in through one plain face.
class IPlain {
public:
    virtual ~IPlain() = default;
    // Returns true when the message is taken, which ends the plain loop early.
    virtual bool OnPlainMessage(IMessage* message) = 0;
};

// Counts every offer and takes nothing. Each stand-in's plain face calls its own OnMessage, so
// that both sides run the same takers' code.
class Counting : public IPlain {
public:
    explicit Counting(std::uint32_t& seen) : m_Seen(seen) {}

protected:
    bool Count()
    {
        // The increment is a visible effect that keeps each offer from being optimized away; the
        // false result then lets the offer go on to the next taker.
        ++m_Seen;
        return false;
    }

private:
    std::uint32_t& m_Seen;
};

// The two bases give one object two entrances, the model interface for the walk and the plain face
// for the loop. As the class is final, the forwarded call can be bound directly, so the loop pays
// for one virtual call per member.
class SystemModel final : public ISystemModel, public Counting {
public:
    using Counting::Counting;
    // All the models answer the same id, so an id can't tell one instance from another here.
    std::int32_t GetId() const override { return -1; }
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
};

class EventHandlers final : public Framework::Model::Event::IHandler::IReference, public Counting {
public:
    using Counting::Counting;
    bool Register(Framework::Model::Event::IHandler*) override { return false; }
    bool Unregister(Framework::Model::Event::IHandler*) override { return false; }
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
};

// Only the message path does anything; connecting, sending and disconnecting are empty, so no
// network work enters the timing.
class Sender final : public IPacketSender, public Counting {
public:
    using Counting::Counting;
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
    void Connect(std::uint32_t, std::uint16_t) override {}
    void Send(Network::PacketBuffer*) override {}
    void Disconnect() override {}
};

class Connect final : public ConnectAnswers, public Counting {
public:
    using Counting::Counting;
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
};

class WndManager final : public Framework::UIHandler::IWndManager, public Counting {
public:
    // The object registers itself and is not handed to the center by the benchmark. It must
    // therefore exist before the walk starts and stay alive until the walk is over; the destructor
    // takes the registration back.
    explicit WndManager(std::uint32_t& seen) : Counting(seen) { Register(this); }
    ~WndManager() override { Unregister(); }
    std::uint32_t GetGeneration() const override { return 1; }
    void ResetPositions() override {}
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
};

class GameHandlers final : public Framework::GameHandler::IProcess, public Counting {
public:
    // One object stands for the whole game-handler chain, so the chain adds a single offer to the
    // count.
    explicit GameHandlers(std::uint32_t& seen) : Counting(seen) { Register(this); }
    ~GameHandlers() override { Unregister(); }
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
};

class WindowHandler final : public Framework::UI::IWindow::IHandler, public Counting {
public:
    // Registers as the window handler in the same way, with the same need to outlive the center.
    explicit WindowHandler(std::uint32_t& seen) : Counting(seen) { Register(this); }
    ~WindowHandler() override { Unregister(); }
    void AddShortcut(IShortcut*) override {}
    void RemoveShortcut(IShortcut*) override {}
    bool OnMessage(IMessage*) override { return Count(); }
    bool OnPlainMessage(IMessage* message) override { return OnMessage(message); }
};

// Makes the stand-ins of the members the model center owns and keeps their plain faces in walk
// order; everything else is none, the driver-kernel tables too.
class CountingParts final : public NoTables {
public:
    explicit CountingParts(std::uint32_t& seen) : m_Seen(seen) {}

    std::unique_ptr<Framework::UI::IConstruct> MakeUIConstruct() override { return nullptr; }
    std::unique_ptr<Framework::UIHandler::IConstruct> MakeUIHandlerConstruct() override { return nullptr; }
    std::unique_ptr<Framework::Model::Event::IHandler::IReference> MakeEventRegistry() override
    {
        // The factory passes the new object through Keep, which notes its plain face on the way
        // out while ownership goes on to the caller.
        return Keep(std::make_unique<EventHandlers>(m_Seen), registry);
    }
    std::unique_ptr<Framework::Model::Server::IGroup> MakeServerGroups() override { return nullptr; }
    std::unique_ptr<Framework::Model::Server::ILogin> MakeLoginServers() override { return nullptr; }
    std::unique_ptr<Framework::Model::Server::IChannel> MakeChannels() override { return nullptr; }
    // Each call makes a separate model and appends it to systemModels, so the order in which these
    // factories are called becomes the order of the loop.
    std::unique_ptr<ISystemModel> MakeEventSound() override { return Model(); }
    std::unique_ptr<ISystemModel> MakeEventEffect() override { return Model(); }
    std::unique_ptr<Framework::IConstruct> MakeLogicObject() override { return nullptr; }
    std::unique_ptr<Framework::IConstructProc> MakeLogicProcess() override { return nullptr; }
    void LoadTables(Model::Center::Provider&) override {}
    void CreateGameHandlers() override {}
    void DestroyGameHandlers() override {}
    void CreateWindowHandlers() override {}
    void DestroyWindowHandlers() override {}
    // Kept apart from systemModels, because the loop has to visit it after all of those.
    std::unique_ptr<ISystemModel> MakeToolUIManager() override { return Keep(std::make_unique<SystemModel>(m_Seen), toolUI); }
    std::unique_ptr<ISystemModel> MakeSystemInfo() override { return Model(); }
    std::unique_ptr<ISystemModel> MakeInputManager() override { return Model(); }
    std::unique_ptr<ISystemModel> Make3DEnvironment() override { return Model(); }
    std::unique_ptr<ISystemModel> MakeProducer() override { return Model(); }
    std::unique_ptr<ISystemModel> MakeEnvironment() override { return Model(); }
    void InstallSender(CSenderSelector& selector) override
    {
        auto made = std::make_unique<Sender>(m_Seen);
        // The plain pointer is taken before release() empties the unique_ptr; afterwards get()
        // would return null. From release() on, this function no longer owns the sender.
        sender = made.get();
        selector.InstallSender(0, made.release());
    }
    std::unique_ptr<Model::IConnect> MakeConnect() override { return Keep(std::make_unique<Connect>(m_Seen), connect); }

    std::vector<IPlain*> systemModels;
    IPlain* toolUI = nullptr;
    IPlain* connect = nullptr;
    IPlain* registry = nullptr;
    IPlain* sender = nullptr;

private:
    template <typename Made>
    static std::unique_ptr<Made> Keep(std::unique_ptr<Made> made, IPlain*& plain)
    {
        plain = dynamic_cast<IPlain*>(made.get());
        return made;
    }
    std::unique_ptr<ISystemModel> Model()
    {
        auto made = std::make_unique<SystemModel>(m_Seen);
        // The pointer is recorded while the object is still held here; moving the unique_ptr out
        // leaves the object's address unchanged.
        systemModels.push_back(made.get());
        return made;
    }

    std::uint32_t& m_Seen;
};

class Untaken final : public Framework::System::Message::Pooled<Untaken, 0x40002> {};

void BM_UntakenMessageThroughTheWalkAgainstAPlainLoop(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;  // for the start of the flow the center posts
    std::uint32_t seen = 0;
    CountingParts parts(seen);
    // These three are declared before the center's block, so they are registered before the center
    // exists and unregister only after it is destroyed.
    WndManager windowManager(seen);
    GameHandlers gameHandlers(seen);
    WindowHandler windowHandler(seen);
    {
        Model::Center::Provider center(&parts);
        center.Construct();

        // Read only after Construct, when the factories have filled the pointers; a null left in
        // the list would crash the loop. With each model factory called once, the seven models and
        // the seven members added below make 14 entries.
        std::vector<IPlain*> plain = parts.systemModels;
        for (IPlain* member : {parts.toolUI, static_cast<IPlain*>(&windowManager), parts.connect, parts.registry,
                               parts.sender, static_cast<IPlain*>(&gameHandlers), static_cast<IPlain*>(&windowHandler)})
            plain.push_back(member);

        Untaken message;
        CompareSides(
            state, 1000, "walk", [&] { benchmark::DoNotOptimize(center.OnMessage(&message)); }, "loop",
            [&] {
                bool taken = false;
                for (IPlain* member : plain) {
                    if (member->OnPlainMessage(&message)) {
                        taken = true;
                        break;
                    }
                }
                benchmark::DoNotOptimize(taken);
            });
        // Publishes the length of the list, so that a time per offer can be worked out from the
        // time per message.
        state.counters["takers"] = static_cast<double>(plain.size());
    }
    // Uses the final count, so the increments behind it have to be carried out.
    benchmark::DoNotOptimize(seen);
}

BENCHMARK(BM_UntakenMessageThroughTheWalkAgainstAPlainLoop);

} // namespace
