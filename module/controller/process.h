#pragma once
// The main loop: creates the parts of the running program, runs one pass after another until the
// quit message has been read, and tears the parts down.

namespace Framework::Controller {

class IProcess {
public:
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
    Provider() = default;
    ~Provider() override;
    void Init() override;
    void Run() override;
    // One pass: pumps the window messages; the quit message ends the loop.
    void RunOnce();

private:
    bool m_bQuit = false;
};

} // namespace Framework::Controller::Process
