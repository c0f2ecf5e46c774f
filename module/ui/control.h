#pragma once
// The controls of the interface: the control interface that every control type implements, the
// composite that holds one control and gives it its place, the control factory that makes both by
// type id and numbers the composites, and the control registry that knows every live control and
// tells the focusable ones where the keyboard focus went.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/common/singleton.h"
#include "module/ui/draw.h"
#include "module/ui/records.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UI {

class IWindow;

class IControl {
public:
    class IComposite;
    class IEvent;
    class IFactory;
    class IReference;

    // The control type ids: GetType's value and CreateControl's argument. 15 and 16 are unused.
    enum Type : std::int32_t {
        kPanel = 0,
        kButton = 1,
        kEdit = 2,
        kProcessBar = 3,
        kVScroll = 4,
        kTreeCtrl = 5,
        kTextBox = 6,
        kSlotCtrl = 7,
        kLabel = 8,
        kPartyState = 9,
        kItemSlot = 10,
        kTabButton = 11,
        kSkillTreeCtrl = 12,
        kSkillTreeNode = 13,
        kItem = 14,
        kQuickSlotCtrl = 17,
        kEmotiButton = 18,
        kSlideBar = 19,
        kComboBox = 20,
        kListBox = 21,
    };

    IControl() = default;
    // Gives the back end back when the control is still created, so its panel goes with it.
    virtual ~IControl();
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    // A message offered through the composite (only while it is enabled and its desc visible);
    // true when taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Sets the control's text: position, text, font, colour.
    virtual void SetTitle(const TitleInfo& title) = 0;
    // Takes the composite's new state and passes it on to the back end.
    virtual void Update(const ControlState& state) = 0;
    // An object event raised by the control or a control below it; true when taken. Default false.
    virtual bool OnEvent(IEvent* event);
    // A control event raised below the control or, last of all, by itself; true when taken.
    // Default false.
    virtual bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                              std::int32_t parameter);
    // The type id.
    virtual std::int32_t GetType() const = 0;
    // Default: refused when created or without a composite. Keeps the name, takes a back end from
    // the draw factory, initialises it with the options, makes its panel with the composite's id,
    // copies the composite's state and marks the control created; on any failure the back end
    // goes back to the factory and the answer is false.
    virtual bool Create(const std::string& name, const DrawOptions& options);
    // Default: refused when not created; gives the back end back (its panel goes with it) and
    // marks the control not created.
    virtual bool Close();
    // Takes the values read from the layout.
    virtual void ApplyProperty(const ControlProperty& property) = 0;
    // Default: sets the enabled flag; a control that shows a disabled picture changes it too.
    virtual void SetEnable(bool enable);
    // Default: sets whether the control takes the keyboard focus (the registry sets it by type).
    virtual void SetFocusable(bool focusable);
    virtual bool IsFocusable() const;
    // The name Create was given; empty before.
    virtual const std::string& GetName() const;
    // The composite is not owned; Create needs it.
    virtual void SetComposite(IComposite* composite);
    // The composite, or null before SetComposite.
    virtual IComposite* GetComposite() const;
    // The tooltip text; empty unless the control sets one.
    virtual const std::string& GetTooltip() const;
    // The keyboard focus moved to or from the composite of the id. Default: nothing.
    virtual void OnFocusChange(std::int32_t compositeId);

protected:
    // Gives the back end to the draw factory (deletes it when no factory exists); none after.
    void ReleaseDraw();

    IComposite* m_pComposite = nullptr;
    std::string m_strName;
    std::string m_strTooltip;
    IDraw* m_pDraw = nullptr;
    bool m_bCreated = false;
    bool m_bEnabled = true;
    bool m_bFocusable = false;
    ControlState m_State; // the last state its composite handed it
};

// The place of one control in a window's control tree: its id (also its panel's id), its desc and
// the state computed from it, its parent and children, its owner window and at most one control.
// The composite never draws and never hit-tests: mouse messages carry the id of the panel under the
// cursor and each control compares it with its own composite's id.
class IControl::IComposite {
public:
    // Closes the composite when it is created.
    virtual ~IComposite() = default;
    // The id the control factory gave it, also its panel's id.
    virtual std::int32_t GetId() const = 0;
    // Copies the desc; the state takes visible, enabled and layer from it and the desc's
    // rectangle as both rect and clip (the geometry is computed when the composite is attached).
    // Refused when created.
    virtual bool Create(const ControlDesc& desc) = 0;
    // Replaces the desc and refreshes; refused when not created.
    virtual bool SetDesc(const ControlDesc& desc) = 0;
    // The desc of the last Create or SetDesc.
    virtual const ControlDesc& GetDesc() const = 0;
    // Its current state, the one its control is handed.
    virtual const ControlState& GetState() const = 0;
    // Destroys the control through the control factory, then every child through
    // DestroyComposite (the child list is empty after); refused when not created.
    virtual bool Close() = 0;
    // Offers the message while the desc is enabled: to the control when the desc is visible, then
    // to each child whose state is visible, in order; the first taker ends the walk. True when
    // taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Computes the state from the desc and the parent's state (the screen's for a composite
    // without a parent), hands it to the control, then refreshes every child in order.
    virtual void Refresh() = 0;
    // Sets the desc's visible flag and refreshes (also before Create).
    virtual void SetVisible(bool visible) = 0;
    // Keeps the control (owned from now on: Close destroys it) and hands it the state; refused
    // when not created.
    virtual bool SetControl(IControl* control) = 0;
    // The control it owns, or null.
    virtual IControl* GetControl() const = 0;
    // The window the composite belongs to, not owned; null until attached.
    virtual void SetOwner(IWindow* owner) = 0;
    virtual IWindow* GetOwner() const = 0;
    virtual IComposite* GetParent() const = 0;
    // The desc's enabled flag.
    virtual bool IsEnabled() const = 0;
    // Sets the desc's enabled flag of the whole subtree and tells each control; the states follow
    // at the next Refresh, though messages are refused at once.
    virtual void SetEnable(bool enable) = 0;
    // The first descendant (never the composite itself), depth first in child order, of the id or
    // of exactly the name; null when none.
    virtual IComposite* FindById(std::int32_t id) const = 0;
    virtual IComposite* FindByName(const std::string& name) const = 0;
    // The desc's name.
    virtual const std::string& GetName() const = 0;
    // The type id of the control; -1 without one.
    virtual std::int32_t GetControlType() const = 0;
    // The children in insertion order, not owned by the list's reader.
    virtual const std::vector<IComposite*>& GetChildren() const = 0;
    // Marks the composite focused or not, then tells the registry's focusable controls its id.
    virtual void SetFocus() = 0;
    virtual void KillFocus() = 0;
    // Whether it holds the focus: SetFocus since the last KillFocus or Create.
    virtual bool HasFocus() const = 0;
    // Grows the composite toward the extent: the width when it is narrower, otherwise the height
    // when it is lower (one axis per call). The extent is the desc's right and bottom for a
    // composite with a parent, its width and height for one without. False when neither grew.
    virtual bool GrowToFit(std::int32_t width, std::int32_t height) = 0;
    // Keeps the parent (null detaches; not owned) and refreshes; refused when not created.
    virtual bool SetParent(IComposite* parent) = 0;
    // Appends the child (owned from now on: Close destroys it); refused when not created and for
    // null.
    virtual bool AddChild(IComposite* child) = 0;
    // Removes the child's first entry (no longer owned); false when absent.
    virtual bool RemoveChild(IComposite* child) = 0;
    // Dispatches the control's event (its type, the composite's name, the subtype and parameter);
    // false without a control.
    virtual bool RaiseEvent(std::int32_t subtype, std::int32_t parameter) = 0;
    // Offers the event bottom-up: the control's OnEvent, then the parent's RaiseObjectEvent, at the
    // root the owner window's OnControlEvent. True when taken.
    virtual bool RaiseObjectEvent(IEvent* event) = 0;
    // Offers the control event top-down: to the parent's Dispatch (at the root, the owner window's
    // OnEvent), then, when not taken, to the control's OnChildEvent. True when taken.
    virtual bool Dispatch(std::int32_t type, const std::string& name, std::int32_t subtype,
                          std::int32_t parameter) = 0;
};

// Links the child under the parent: the child's SetParent, then the parent's AddChild, then the
// child takes the parent's owner window; a failed AddChild undoes the link. True when linked.
bool AttachComposite(IControl::IComposite* parent, IControl::IComposite* child);

// An event object that a control raises for its ancestors and its window's handler. It stays the
// raiser's and lives only during the call.
class IControl::IEvent {
public:
    virtual ~IEvent() = default;
    // What happened; the raiser's control type gives the meaning.
    virtual std::int32_t GetKind() const = 0;
};

// Makes composites and controls.
class IControl::IFactory : public Framework::Common::Singleton<IControl::IFactory> {
public:
    // The first composite id; the ids count up by one and are never reused.
    static constexpr std::int32_t kFirstCompositeId = 0x600000;

    virtual ~IFactory() = default;
    // A new composite, not created, with the next composite id; owned by the caller until it is
    // given back to DestroyComposite.
    virtual IComposite* CreateComposite() = 0;
    // A new control of the type, registered with the control registry; null for a type of no
    // control class. Owned by the caller until it is given back to DestroyControl.
    virtual IControl* CreateControl(std::int32_t type) = 0;
    // Deletes the composite (a created one closes first, destroying its control); nothing for
    // null; true.
    virtual bool DestroyComposite(IComposite* composite) = 0;
    // Unregisters and deletes the control; nothing for null; true.
    virtual bool DestroyControl(IControl* control) = 0;
};

// Every live control, in registration order.
class IControl::IReference : public Framework::Common::Singleton<IControl::IReference> {
public:
    // Deletes every registered control, then clears the instance.
    virtual ~IReference() = default;
    // Appends the control (ignores null) and sets whether it takes the keyboard focus: edit boxes,
    // text boxes and combo boxes do, the other types not.
    virtual void Register(IControl* control) = 0;
    // Removes the control's first entry.
    virtual void Unregister(IControl* control) = 0;
    // Deletes every registered control in order and empties the list.
    virtual void DeleteAll() = 0;
    // The first control whose composite has the id; null when none.
    virtual IControl* FindByComposite(std::int32_t compositeId) const = 0;
    // Tells every focusable control with a composite whose desc is visible that the keyboard
    // focus moved to or from the composite of the id.
    virtual void BroadcastFocus(std::int32_t compositeId) = 0;
};

} // namespace Framework::UI
