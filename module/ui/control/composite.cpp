/*
 * Keeps a tree of composites, each joining a desc (what was asked for), a state derived from it
 * and the parent, and an optional control. State flows down: a change to the desc or parent runs
 * Refresh, which derives the state, updates the control and goes on to the children. Messages also
 * go down, to a composite's own control before its children, until one takes them. Events climb
 * through the parents to the owner at the root. A composite must be created before it accepts a
 * desc, parent, child or control, and closing it destroys its control and its children. A table of
 * live composites finds one by id.
 */
#include "module/ui/control/composite.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "module/driverkernel/table/optiontable.h"
#include "module/ui/control/factory.h"
#include "module/ui/window.h"
#include "platform/debug.h"

namespace Framework::UI::Control::Composite {

namespace {

// Tells the focusable controls that the focus moved to or from the composite of the id.
void TellFocus(std::int32_t id)
{
    if (IControl::IReference* controls = IControl::IReference::ms_pInstance)
        controls->BroadcastFocus(id);
}

// The composites of this class that live now, by id. Kept for the program's whole run (never
// destroyed, so a composite that outlives the statics still finds it).
std::unordered_map<std::int32_t, Provider*>& LiveComposites()
{
    static auto* live = new std::unordered_map<std::int32_t, Provider*>;
    return *live;
}

} // namespace

IControl::IComposite* FindLive(std::int32_t id)
{
    const auto& live = LiveComposites();
    const auto it = live.find(id);
    return it != live.end() ? it->second : nullptr;
}

// A later composite with the same id takes over the table entry; the destructor therefore erases
// the entry only while it still points to itself.
Provider::Provider(std::int32_t id) : m_nId(id) { LiveComposites()[id] = this; }

// Without an option table the size comes from a default-made OptionRecord.
Rect ScreenRect()
{
    Framework::DriverKernel::Table::OptionRecord options;
    if (const auto* table = Framework::DriverKernel::Table::IOptionTable::ms_pInstance)
        options = table->GetCurrent();
    return {0, 0, options.width, options.height};
}

Provider::~Provider()
{
    if (m_bCreated)
        Close();
    auto& live = LiveComposites();
    const auto it = live.find(m_nId);
    if (it != live.end() && it->second == this)
        live.erase(it);
}

bool Provider::Create(const ControlDesc& desc)
{
    if (m_bCreated)
        return false;
    m_Desc = desc;
    // The first state is taken from the desc alone, with no parent involved. SetParent or SetDesc
    // derives the real one through Refresh.
    m_State = {desc.visible, desc.enabled, desc.layer, desc.rect, desc.rect};
    m_bCreated = true;
    m_bFocused = false;
    return true;
}

bool Provider::SetDesc(const ControlDesc& desc)
{
    if (!m_bCreated)
        return false;
    m_Desc = desc;
    Refresh();
    return true;
}

bool Provider::Close()
{
    if (!m_bCreated)
        return false;
    // The member is cleared before the control is destroyed, so calls that come back into this
    // composite meanwhile find no control.
    IControl* control = m_pControl;
    m_pControl = nullptr;
    IControl::IFactory* factory = IControl::IFactory::ms_pInstance;
    if (factory != nullptr)
        factory->DestroyControl(control);
    else
        ReleaseControl(control);
    // The children are moved to a local list first. A child's destruction that calls RemoveChild
    // here then finds nothing and cannot disturb the loop.
    std::vector<IComposite*> children;
    children.swap(m_Children);
    m_Providers.clear();
    for (IComposite* child : children) {
        if (child == nullptr) {
            Platform::DebugTrap("pComposite");
            continue;
        }
        if (factory != nullptr)
            factory->DestroyComposite(child);
        else
            delete child;
    }
    m_bCreated = false;
    return true;
}

// A disabled desc stops the message for the whole subtree. An invisible desc bars only the
// composite's own control at this point; the children are still offered the message and judged by
// their own state.
bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (!m_Desc.enabled)
        return false;
    if (m_pControl != nullptr && m_Desc.visible && m_pControl->OnMessage(message))
        return true;
    return OfferChildren(message);
}

bool Provider::OfferChildren(Framework::System::IMessage* message)
{
    // Depth first in child order, as if each child's OnMessage were called: the composites of this
    // class are walked here with a stack of their own (a deeper one walks its own children), any
    // other composite is asked through its OnMessage. A taker may add or remove children: the walk
    // re-reads each list at every step.
    struct Step {
        Provider* composite;
        std::size_t next;
    };
    constexpr std::size_t kDepth = 32;
    Step steps[kDepth];
    std::size_t depth = 0;
    steps[0] = {this, 0};
    for (;;) {
        Step& step = steps[depth];
        Provider* parent = step.composite;
        // A finished list pops one level, and the parent resumes after the child it had descended
        // into. When the bottom level is finished, nobody took the message.
        if (step.next >= parent->m_Children.size()) {
            if (depth == 0)
                return false;
            --depth;
            continue;
        }
        // The position moves on before the child is asked, so returning to this level never asks
        // the same child twice. The index serves both m_Children and m_Providers, which run in
        // parallel.
        const std::size_t i = step.next++;
        Provider* child = parent->m_Providers[i];
        if (child == nullptr) {
            IComposite* other = parent->m_Children[i];
            if (other->GetState().visible && other->OnMessage(message))
                return true;
            continue;
        }
        // Stands in for the enabled test in OnMessage, which this walk bypasses for children of
        // this class, with the derived visibility tested as well.
        if (!child->m_State.visible || !child->m_Desc.enabled)
            continue;
        if (child->m_pControl != nullptr && child->m_Desc.visible && child->m_pControl->OnMessage(message))
            return true;
        if (child->m_Children.empty())
            continue;
        // With all 32 steps in use, the child walks its own subtree with a fresh stack, so depth
        // is not limited to 32.
        if (depth + 1 == kDepth) {
            if (child->OfferChildren(message))
                return true;
            continue;
        }
        steps[++depth] = {child, 0};
    }
}

// Order matters: each child derives its state from this composite's, so m_State must be current
// before the children refresh. A composite without a parent derives from the screen.
void Provider::Refresh()
{
    const Rect screen = ScreenRect();
    const ControlState base = m_pParent != nullptr ? m_pParent->GetState() : ControlState::Screen(screen);
    m_State = ControlState::Derive(m_Desc, base, screen);
    if (m_pControl != nullptr)
        m_pControl->Update(m_State);
    // Walks by index and rereads the size, so a list that changes during a child's refresh does
    // not leave a stale iterator.
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->Refresh();
}

void Provider::SetVisible(bool visible)
{
    m_Desc.visible = visible;
    Refresh();
}

bool Provider::SetControl(IControl* control)
{
    if (!m_bCreated)
        return false;
    m_pControl = control;
    // The control gets the present state at once rather than waiting for the next Refresh.
    if (control != nullptr)
        control->Update(m_State);
    return true;
}

// Unlike SetVisible, this writes the flag into the children's own settings too. Enabling a parent
// therefore also enables a child that had been disabled separately.
void Provider::SetEnable(bool enable)
{
    m_Desc.enabled = enable;
    if (m_pControl != nullptr)
        m_pControl->SetEnable(enable);
    for (IComposite* child : m_Children)
        child->SetEnable(enable);
}

IControl::IComposite* Provider::FindById(std::int32_t id) const
{
    for (IComposite* child : m_Children) {
        if (child->GetId() == id)
            return child;
        if (IComposite* found = child->FindById(id))
            return found;
    }
    return nullptr;
}

// Searches depth first and leaves out this composite itself. With duplicate names, a match deep
// below an earlier child wins over a later sibling.
IControl::IComposite* Provider::FindByName(const std::string& name) const
{
    for (IComposite* child : m_Children) {
        if (child->GetName() == name)
            return child;
        if (IComposite* found = child->FindByName(name))
            return found;
    }
    return nullptr;
}

std::int32_t Provider::GetControlType() const { return m_pControl != nullptr ? m_pControl->GetType() : -1; }

void Provider::SetFocus()
{
    // The flag changes before the broadcast because listeners such as ComboBox::OnFocusChange ask
    // HasFocus while handling it.
    m_bFocused = true;
    TellFocus(m_nId);
}

void Provider::KillFocus()
{
    m_bFocused = false;
    TellFocus(m_nId);
}

// Under a parent the arguments are compared with the right and bottom edges; without one they are
// sizes. For left 10, right 60 and a width of 100, the right edge becomes 100 under a parent and
// 110 without. One call changes one direction, width first, and false means that both already fit.
bool Provider::GrowToFit(std::int32_t width, std::int32_t height)
{
    const bool rooted = m_pParent == nullptr;
    const std::int32_t currentWidth =
        rooted ? WrapSubtract(m_Desc.rect.right, m_Desc.rect.left) : m_Desc.rect.right;
    const std::int32_t currentHeight =
        rooted ? WrapSubtract(m_Desc.rect.bottom, m_Desc.rect.top) : m_Desc.rect.bottom;
    ControlDesc desc = m_Desc;
    if (currentWidth < width)
        desc.rect.right = rooted ? WrapAdd(desc.rect.left, width) : width;
    else if (currentHeight < height)
        desc.rect.bottom = rooted ? WrapAdd(desc.rect.top, height) : height;
    else
        return false;
    return SetDesc(desc);
}

// Sets only the upward link and derives the state anew for the subtree; the parent's child list is
// the business of AddChild. AttachComposite does both.
bool Provider::SetParent(IComposite* parent)
{
    if (!m_bCreated)
        return false;
    m_pParent = parent;
    Refresh();
    return true;
}

bool Provider::AddChild(IComposite* child)
{
    if (!m_bCreated || child == nullptr)
        return false;
    m_Children.push_back(child);
    // Null for a composite of another class, which OfferChildren then asks through its virtual
    // OnMessage. Both lists must grow and shrink together.
    m_Providers.push_back(dynamic_cast<Provider*>(child));
    return true;
}

bool Provider::RemoveChild(IComposite* child)
{
    const auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return false;
    // Erased first, because the offset is computed from an iterator that erasing from m_Children
    // would invalidate. The child itself is not destroyed and keeps its parent pointer;
    // DestroyChild clears that.
    m_Providers.erase(m_Providers.begin() + (it - m_Children.begin()));
    m_Children.erase(it);
    return true;
}

bool Provider::RaiseEvent(std::int32_t subtype, std::int32_t parameter)
{
    if (m_pControl == nullptr)
        return false;
    return Dispatch(m_pControl->GetType(), m_Desc.name, subtype, parameter);
}

// Offered from the bottom up: this composite's control, then each parent's, and the owner only at
// the root.
bool Provider::RaiseObjectEvent(IControl::IEvent* event)
{
    if (m_pControl != nullptr && m_pControl->OnEvent(event))
        return true;
    if (m_pParent != nullptr)
        return m_pParent->RaiseObjectEvent(event);
    return m_pOwner != nullptr && m_pOwner->OnControlEvent(event);
}

// The opposite order to RaiseObjectEvent. The call first climbs to the root, where the owner is
// asked, and the controls get their turn on the way back down, the raiser's own last.
bool Provider::Dispatch(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    const bool taken = m_pParent != nullptr ? m_pParent->Dispatch(type, name, subtype, parameter)
                                            : m_pOwner != nullptr && m_pOwner->OnEvent(type, name, subtype, parameter);
    // Returns without touching a member, as the handler that took the event may have destroyed
    // this composite.
    if (taken)
        return true;
    return m_pControl != nullptr && m_pControl->OnChildEvent(type, name, subtype, parameter);
}

} // namespace Framework::UI::Control::Composite

namespace Framework::UI {

// Links both directions or neither: if the parent refuses the child, the parent pointer is taken
// back. SetParent comes first and fails for a child that was not created. The owner is copied only
// once the child is in place.
bool AttachComposite(IControl::IComposite* parent, IControl::IComposite* child)
{
    if (parent == nullptr || child == nullptr || !child->SetParent(parent))
        return false;
    if (!parent->AddChild(child)) {
        child->SetParent(nullptr);
        return false;
    }
    child->SetOwner(parent->GetOwner());
    return true;
}

} // namespace Framework::UI
