#pragma once
// The main loop: creates the parts of the running program in a fixed order, runs one pass after
// another until the quit message has been read, and tears the parts down in a fixed order. Each
// pass pumps the window messages, polls the message queue, offers every queued message along a
// fixed chain of handlers and deletes it, draws one frame and lets the IDs given back during the
// pass be reused.

#include <cstdint>

namespace Framework::System {
class IMessage;
}
class IViewCenter;
class IModelCenter;
class IMssMgr;

namespace Framework::Controller {

class IMsgQueue;

class IProcess {
public:
    // Tears the parts down in their fixed order.
    virtual ~IProcess() = default;
    // Creates the parts of the running program in their fixed order.
    virtual void Init() = 0;
    // Runs passes until the quit message has been read.
    virtual void Run() = 0;
};

} // namespace Framework::Controller

namespace Framework::Controller::Process {

class Provider : public IProcess {
public:
    // Makes and takes down the parts of the running program. The loop owns what the makers that
    // return a pointer give it (null: the part does not exist); the other parts are singletons
    // reached through their instance pointers.
    class Parts {
    public:
        virtual ~Parts() = default;
        virtual IMsgQueue* CreateMsgQueue();
        virtual void StartResourceManager();
        virtual IViewCenter* CreateViewCenter();
        virtual void CreateBaseServices();
        virtual IModelCenter* CreateModelCenter();
        virtual IMssMgr* CreateSoundManager();
        virtual void StopResourceManager();
        virtual void DestroyBaseServices();
    };

    // A pass slower than this (in milliseconds) is reported.
    static constexpr std::uint32_t kCriticalPassTime = 500;

    // The parts maker is not owned; null means the program's own.
    explicit Provider(Parts* parts = nullptr);
    // Takes down (Teardown) and deletes the model center, deletes the view center and the sound
    // manager, stops the resource manager, deletes the message queue and destroys the base
    // services, in this order.
    ~Provider() override;
    // Creates the message queue, starts the resource manager, creates the view center and the
    // base services, creates and constructs the model center, creates and starts the sound
    // manager, in this order.
    void Init() override;
    // Lends its one-pass entry to the modal dialogs for as long as it runs.
    void Run() override;
    // One pass. A quit message read during the pass ends the loop after the pass.
    void RunOnce();
    // Offers the message to the view center, the message queue, the model center, the sound
    // manager and the resource handler, in this order, until one takes it. The caller keeps the
    // message.
    void Dispatch(Framework::System::IMessage* message);
    // Whether a pass has read the quit message (Run then returns).
    bool HasQuit() const { return m_bQuit; }

private:
    void Pump();

    Parts* m_pParts;
    bool m_bQuit = false;
    IMsgQueue* m_pMsgQueue = nullptr;
    IViewCenter* m_pViewCenter = nullptr;
    IMssMgr* m_pSoundManager = nullptr;
    IModelCenter* m_pModelCenter = nullptr;
};

} // namespace Framework::Controller::Process
