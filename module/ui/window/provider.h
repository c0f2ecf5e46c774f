/*
 * Declares the window as a thin shell over its root composite: m_Desc keeps the stored
 * description, and m_pRoot the live tree that messages and searches go to. Create, Close and
 * SetState are guarded by m_bCreated, while the message, search and attach calls check m_pRoot.
 */
#pragma once
// The window: a root composite with a title area, a layer, a modal flag, a handler and a key
// receiver.

#include <cstdint>
#include <string>

#include "module/ui/window.h"

namespace Framework::UI::Window {

class Provider final : public IWindow {
public:
    // A window of the id, not created.
    explicit Provider(std::int32_t id) : m_nId(id) {}
    ~Provider() override;
    // A copy would share m_pRoot, and both destructors would destroy the same tree.
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetId() const override { return m_nId; }
    bool Create(const WindowDesc& desc) override;
    bool Close() override;
    // Its visibility, enabled flag and rectangle are the last stored ones; GetState refreshes them
    // from the root.
    const WindowDesc& GetDesc() const override { return m_Desc; }
    WindowState GetState() override;
    bool SetState(const WindowState& state) override;
    bool OnMessage(Framework::System::IMessage* message) override;
    bool AttachComposite(IControl::IComposite* composite) override;
    void DetachComposite(IControl::IComposite* composite) override;
    IControl::IComposite* GetComposite() const override { return m_pRoot; }
    IControl::IComposite* FindById(std::int32_t compositeId) const override;
    IControl::IComposite* FindByName(const std::string& name) const override;
    void SetHandler(IUIHandler* handler) override { m_pHandler = handler; }
    IUIHandler* GetHandler() const override { return m_pHandler; }
    void SetFocusReceiver(IFocusReceiver* receiver) override { m_pFocusReceiver = receiver; }
    IFocusReceiver* GetFocusReceiver() const override { return m_pFocusReceiver; }
    bool IsModal() const override { return m_Desc.modal; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void CenterAt(std::int32_t x, std::int32_t y) override;
    void GetPosition(std::int32_t& x, std::int32_t& y) override;
    std::uint32_t GetDepth() const override;

private:
    std::int32_t m_nId;
    bool m_bCreated = false;
    // Set by a press in the title area, cleared by the drop or by Close.
    bool m_bDragging = false;
    WindowDesc m_Desc;
    IControl::IComposite* m_pRoot = nullptr;
    // Only stored and handed out, like the receiver below; the window deletes neither.
    IUIHandler* m_pHandler = nullptr;
    IFocusReceiver* m_pFocusReceiver = nullptr;
};

} // namespace Framework::UI::Window
