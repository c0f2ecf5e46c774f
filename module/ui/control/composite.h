#pragma once
// The composite: the place of one control in a window's control tree.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ui/control.h"

namespace Framework::UI::Control::Composite {

class Provider final : public IControl::IComposite {
public:
    // A composite with the id, not created; FindLive finds it by the id while it lives.
    explicit Provider(std::int32_t id);
    // Closes the composite when created (destroying its control and children).
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetId() const override { return m_nId; }
    bool Create(const ControlDesc& desc) override;
    bool SetDesc(const ControlDesc& desc) override;
    const ControlDesc& GetDesc() const override { return m_Desc; }
    const ControlState& GetState() const override { return m_State; }
    bool Close() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    void Refresh() override;
    void SetVisible(bool visible) override;
    bool SetControl(IControl* control) override;
    IControl* GetControl() const override { return m_pControl; }
    void SetOwner(IWindow* owner) override { m_pOwner = owner; }
    IWindow* GetOwner() const override { return m_pOwner; }
    IComposite* GetParent() const override { return m_pParent; }
    bool IsEnabled() const override { return m_Desc.enabled; }
    void SetEnable(bool enable) override;
    IComposite* FindById(std::int32_t id) const override;
    IComposite* FindByName(const std::string& name) const override;
    const std::string& GetName() const override { return m_Desc.name; }
    std::int32_t GetControlType() const override;
    const std::vector<IComposite*>& GetChildren() const override { return m_Children; }
    void SetFocus() override;
    void KillFocus() override;
    bool HasFocus() const override { return m_bFocused; }
    bool GrowToFit(std::int32_t width, std::int32_t height) override;
    bool SetParent(IComposite* parent) override;
    bool AddChild(IComposite* child) override;
    bool RemoveChild(IComposite* child) override;
    bool RaiseEvent(std::int32_t subtype, std::int32_t parameter) override;
    bool RaiseObjectEvent(IControl::IEvent* event) override;
    bool Dispatch(std::int32_t type, const std::string& name, std::int32_t subtype,
                  std::int32_t parameter) override;

private:
    // Offers the message to each visible child in order (the message walk below the control).
    bool OfferChildren(Framework::System::IMessage* message);

    // What the message walk reads of each composite comes first, within the object's first lines.
    IControl* m_pControl = nullptr;
    std::vector<IComposite*> m_Children;
    // The children again, each as this class when it is one, else null, so that the walks down the
    // tree reach them without a call per composite. Kept in step with m_Children.
    std::vector<Provider*> m_Providers;
    ControlState m_State;
    ControlDesc m_Desc;
    IWindow* m_pOwner = nullptr;
    IComposite* m_pParent = nullptr;
    std::int32_t m_nId;
    bool m_bCreated = false;
    bool m_bFocused = false;
};

// The screen rectangle of the current display options: (0, 0, width, height).
Rect ScreenRect();

// The composite of this class with the id that lives now, whether or not it is created or
// attached; null when none. Finds it without walking a tree.
IControl::IComposite* FindLive(std::int32_t id);

} // namespace Framework::UI::Control::Composite
