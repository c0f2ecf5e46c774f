/*
 * Lets a test drive code that walks windows and their handlers without building real ones. A
 * window acts as its own handler, so a close request sent to the handler it hands out lands in the
 * same object, which appends its name to the caller's log and gives its preset answer. Several
 * windows can share one log, whose order then shows who was asked and when. The registry publishes
 * itself for its lifetime and answers from a set the test fills.
 */
#pragma once
// Recording stand-ins of the interface's windows and of the window-handler registry: a window of a
// depth whose handler takes or refuses Escape and writes its name into a shared log when asked,
// and a registry that reports the windows a test marks as shown.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "module/uihandler/handlers.h"

class FakeWindow final : public Framework::UI::IWindow, public Framework::UI::IUIHandler {
public:
    // A window without a handler when hasHandler is false.
    FakeWindow(std::string name, std::uint32_t depth, bool takesEscape, std::vector<std::string>& log,
               bool hasHandler = true)
        : m_name(std::move(name)), m_dwDepth(depth), m_bTakes(takesEscape), m_bHandler(hasHandler), m_log(log)
    {
    }

    std::uint32_t GetDepth() const override { return m_dwDepth; }
    Framework::UI::IUIHandler* GetHandler() const override
    {
        // The method is const but the interface wants a mutable handler, hence the cast; null
        // stands for a window that has no handler.
        return m_bHandler ? const_cast<FakeWindow*>(this) : nullptr;
    }

    // The rest of the window: no control tree, nothing taken.
    using Framework::UI::IUIHandler::Create;
    std::int32_t GetId() const override { return 0; }
    // This declaration alone would hide the handler base's Create, which the using declaration
    // above keeps visible.
    bool Create(const Framework::UI::WindowDesc&) override { return false; }
    bool Close() override { return false; }
    const Framework::UI::WindowDesc& GetDesc() const override { return m_Desc; }
    // SetState refuses and stores nothing, so this stays the state of a default-made description.
    Framework::UI::WindowState GetState() override { return m_Desc.state; }
    bool SetState(const Framework::UI::WindowState&) override { return false; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool AttachComposite(Framework::UI::IControl::IComposite*) override { return false; }
    void DetachComposite(Framework::UI::IControl::IComposite*) override {}
    Framework::UI::IControl::IComposite* GetComposite() const override { return nullptr; }
    Framework::UI::IControl::IComposite* FindById(std::int32_t) const override { return nullptr; }
    Framework::UI::IControl::IComposite* FindByName(const std::string&) const override { return nullptr; }
    void SetHandler(Framework::UI::IUIHandler*) override {}
    void SetFocusReceiver(IFocusReceiver*) override {}
    IFocusReceiver* GetFocusReceiver() const override { return nullptr; }
    bool IsModal() const override { return false; }
    void MoveTo(std::int32_t, std::int32_t) override {}
    void CenterAt(std::int32_t, std::int32_t) override {}
    void GetPosition(std::int32_t& x, std::int32_t& y) override { x = y = 0; }
    bool OnClose() override
    {
        // The name is logged before the answer, so a window that refuses still shows up in the log
        // as asked.
        m_log.push_back(m_name);
        return m_bTakes;
    }

private:
    Framework::UI::WindowDesc m_Desc;
    std::string m_name;
    std::uint32_t m_dwDepth;
    bool m_bTakes;
    bool m_bHandler;
    // Held by reference: the log must outlive the window.
    std::vector<std::string>& m_log;
};

class FakeHandlerRegistry final : public Framework::UI::IUIHandler::IReference {
public:
    // The singleton's Register is called by its qualified name because this class declares its own
    // Register, which takes a handler and hides others of that name.
    FakeHandlerRegistry() { Framework::Common::Singleton<Framework::UI::IUIHandler::IReference>::Register(this); }
    ~FakeHandlerRegistry() override { Framework::Common::Singleton<Framework::UI::IUIHandler::IReference>::Unregister(); }
    // With shown holding just 5, window 5 is shown and window 6 is not; registering handlers has
    // no effect on this.
    bool IsShown(std::int32_t windowId) const override { return shown.count(windowId) != 0; }
    bool Register(Framework::UI::IUIHandler*) override { return false; }
    Framework::UI::IUIHandler* Unregister(std::int32_t) override { return nullptr; }
    Framework::UI::IUIHandler* Find(std::int32_t) const override { return nullptr; }
    void RefreshAll() override {}
    bool Broadcast(Framework::System::IMessage*) override { return false; }

    // Window ids, read afresh at each IsShown call, so a test may change them at any time.
    std::set<std::int32_t> shown;
};
