#include "module/uihandler/handlers.h"

namespace Framework::UIHandler {

namespace {

class Factory final : public IFactory {
public:
    Factory() { Register(this); }
    ~Factory() override { Unregister(); }
};

class Registry final : public IRegistry {
public:
    Registry() { Register(this); }
    ~Registry() override { Unregister(); }
    // No window handler opens through the registry yet.
    bool IsShown(std::int32_t) const override { return false; }
};

std::uint32_t g_dwWndManagers = 0;

class WndManager final : public IWndManager {
public:
    WndManager() : m_dwGeneration(++g_dwWndManagers) { Register(this); }
    ~WndManager() override { Unregister(); }
    std::uint32_t GetGeneration() const override { return m_dwGeneration; }
    // No window is shown or hidden through the window manager yet.
    bool OnMessage(Framework::System::IMessage*) override { return false; }

private:
    std::uint32_t m_dwGeneration;
};

} // namespace

void DestroyHandlers()
{
    Framework::Common::DestroyIfPresent<IRegistry>();
    Framework::Common::DestroyIfPresent<IWndManager>();
    Framework::Common::DestroyIfPresent<IFactory>();
}

void CreateHandlers()
{
    Framework::Common::CreateIfAbsent<IFactory, Factory>();
    Framework::Common::CreateIfAbsent<IRegistry, Registry>();
    Framework::Common::CreateIfAbsent<IWndManager, WndManager>();
}

} // namespace Framework::UIHandler
