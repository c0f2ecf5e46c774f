/*
 * Drives a window through one root composite that holds its whole control tree. Create builds the
 * root with the control factory and registers the window before it counts as created; Close
 * unregisters first and then destroys the tree. The root's desc holds the current visibility,
 * enabled flag and rectangle, so GetState copies them into m_Desc before a move is worked out.
 * MoveTo, CenterAt and the title drag in OnMessage all end in SetState, which rewrites the root's
 * desc.
 */
#include "module/ui/window/provider.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "module/dollstage/message/mousemsg.h"
#include "module/ui/control.h"

namespace Framework::UI::Window {

namespace {

// The root composite's desc of a window state: border on, no name, the layer type added.
ControlDesc RootDescOf(const WindowState& state)
{
    ControlDesc desc;
    desc.visible = state.visible;
    desc.enabled = state.enabled;
    desc.border = true;
    desc.layer = WrapAdd(state.layerType, state.layer);
    desc.rect = state.rect;
    desc.horizontalAlign = state.horizontalAlign;
    desc.verticalAlign = state.verticalAlign;
    return desc;
}

// Gives the composite back to the control factory (deletes it without one).
void DestroyWindowComposite(IControl::IComposite* composite)
{
    if (IControl::IFactory* factory = IControl::IFactory::ms_pInstance)
        factory->DestroyComposite(composite);
    else
        delete composite;
}

// The offset of a drag step, kept from moving the edge below 0.
std::int32_t DraggedEdge(std::int32_t edge, std::int32_t previous, std::int32_t current)
{
    // The sum is taken in 64 bits so that extreme positions cannot overflow. An edge at 10 with
    // the pointer going from 50 to 30 gives -10, which becomes 0.
    const std::int64_t moved = std::int64_t{edge} + current - previous;
    return moved < 0 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(moved, std::numeric_limits<std::int32_t>::max()));
}

// The state with its rectangle moved to the left and top, keeping its size.
WindowState MovedTo(WindowState state, std::int32_t x, std::int32_t y)
{
    // The size is taken before the rectangle is overwritten: {10, 20, 110, 70} moved to (0, 5)
    // becomes {0, 5, 100, 55}.
    const std::int32_t width = WrapSubtract(state.rect.right, state.rect.left);
    const std::int32_t height = WrapSubtract(state.rect.bottom, state.rect.top);
    state.rect = {x, y, WrapAdd(x, width), WrapAdd(y, height)};
    return state;
}

} // namespace

Provider::~Provider()
{
    // A window the registry no longer knows refuses Close, but its tree still goes with it.
    if (m_bCreated && !Close())
        DestroyWindowComposite(m_pRoot);
}

bool Provider::Create(const WindowDesc& desc)
{
    if (m_bCreated)
        return false;
    m_Desc = desc;
    IControl::IFactory* controls = IControl::IFactory::ms_pInstance;
    IControl::IComposite* root = controls != nullptr ? controls->CreateComposite() : nullptr;
    if (root == nullptr)
        return false;
    ControlDesc rootDesc = RootDescOf(desc.state);
    // The root is created with the plain layer; the SetState call below then sets the sum with the
    // layer type. With type 1000 and layer 5 it starts at 5 and ends at 1005.
    rootDesc.layer = desc.state.layer;
    if (!root->Create(rootDesc)) {
        DestroyWindowComposite(root);
        return false;
    }
    IReference* windows = IReference::ms_pInstance;
    // A refused registration leaves m_pRoot and m_bCreated unset, so the local root has to be
    // destroyed here; neither Close nor the destructor would reach it.
    if (windows != nullptr && !windows->Register(this)) {
        DestroyWindowComposite(root);
        return false;
    }
    m_pRoot = root;
    root->SetOwner(this);
    // Must be set before SetState, which refuses a window that is not created.
    m_bCreated = true;
    SetState(m_Desc.state);
    if (windows != nullptr)
        windows->BringToFront(m_nId);
    return true;
}

bool Provider::Close()
{
    if (!m_bCreated)
        return false;
    if (IReference* windows = IReference::ms_pInstance) {
        // A refusal returns before anything is changed, so the window stays created with its tree
        // intact.
        if (!windows->Unregister(this))
            return false;
    }
    IControl::IComposite* root = m_pRoot;
    // Cleared before the tree is destroyed, so a call that reaches this window meanwhile finds no
    // root instead of a half-deleted one.
    m_pRoot = nullptr;
    m_bDragging = false;
    DestroyWindowComposite(root);
    m_bCreated = false;
    return true;
}

WindowState Provider::GetState()
{
    if (m_pRoot != nullptr) {
        const ControlDesc& root = m_pRoot->GetDesc();
        // The layer is left out on purpose: the root holds layer type plus layer, and copying that
        // sum back would add the type again at the next SetState.
        m_Desc.state.visible = root.visible;
        m_Desc.state.enabled = root.enabled;
        m_Desc.state.rect = root.rect;
    }
    return m_Desc.state;
}

bool Provider::SetState(const WindowState& state)
{
    if (!m_bCreated)
        return false;
    // Stored before the root is asked, so the new state stays in m_Desc even when SetDesc returns
    // false.
    m_Desc.state = state;
    return m_pRoot != nullptr && m_pRoot->SetDesc(RootDescOf(state));
}

bool Provider::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || m_pRoot == nullptr)
        return false;
    const std::uint32_t type = message->GetType();
    if (type == CMouseEventMsg::kType) {
        const auto* mouse = static_cast<const CMouseEventMsg*>(message);
        // Only a message whose target lies in this window's own tree raises it and can start a
        // drag.
        if (mouse->m_dwKind == 1 && m_pRoot->FindById(static_cast<std::int32_t>(mouse->GetTarget())) != nullptr) {
            if (IReference* windows = IReference::ms_pInstance)
                windows->BringToFront(m_nId);
            const WindowState state = GetState();
            // The title area is relative to the window's corner, with right and bottom exclusive.
            // For a window at left 100, a pointer at x 150 gives dx 50.
            const std::int64_t dx = std::int64_t{mouse->m_Mouse.x} - state.rect.left;
            const std::int64_t dy = std::int64_t{mouse->m_Mouse.y} - state.rect.top;
            const Rect& title = m_Desc.title;
            if (title.left <= dx && dx < title.right && title.top <= dy && dy < title.bottom)
                m_bDragging = true;
        }
    } else if (type == CDragNDropMsg::kType) {
        const auto* drop = static_cast<const CDragNDropMsg*>(message);
        if (m_bDragging && drop->m_Press.button == PressRecord::kLeft) {
            WindowState state = GetState();
            // Moves by the pointer's step since the previous message, starting from the root's
            // current rectangle. The message still goes on to the root afterwards.
            SetState(MovedTo(state, DraggedEdge(state.rect.left, drop->m_Mouse.previousX, drop->m_Mouse.x),
                             DraggedEdge(state.rect.top, drop->m_Mouse.previousY, drop->m_Mouse.y)));
            // Checked after the move, so the last step of the drag counts too.
            if (drop->m_dwDropped != 0)
                m_bDragging = false;
        }
    }
    // A taker may close the window: the modal flag is read before.
    const bool modalMouse = m_Desc.modal && (type == CMouseEventMsg::kType || type == CDragNDropMsg::kType);
    if (m_pRoot->OnMessage(message))
        return true;
    return modalMouse;
}

bool Provider::AttachComposite(IControl::IComposite* composite)
{
    if (m_pRoot == nullptr)
        return false;
    // The qualified name is needed: inside this class the plain name would find the member
    // function.
    Framework::UI::AttachComposite(m_pRoot, composite);
    return true;
}

void Provider::DetachComposite(IControl::IComposite* composite)
{
    if (m_pRoot == nullptr || composite == nullptr || composite->GetParent() != m_pRoot)
        return;
    if (!m_pRoot->RemoveChild(composite))
        return;
    // When the composite refuses to lose its parent, it is put back and stays alive. Otherwise it
    // is destroyed below, and the caller's pointer is no longer valid.
    if (!composite->SetParent(nullptr)) {
        m_pRoot->AddChild(composite);
        return;
    }
    DestroyWindowComposite(composite);
}

IControl::IComposite* Provider::FindById(std::int32_t compositeId) const
{
    return m_pRoot != nullptr ? m_pRoot->FindById(compositeId) : nullptr;
}

IControl::IComposite* Provider::FindByName(const std::string& name) const
{
    return m_pRoot != nullptr ? m_pRoot->FindByName(name) : nullptr;
}

void Provider::MoveTo(std::int32_t x, std::int32_t y)
{
    SetState(MovedTo(GetState(), x, y));
}

void Provider::CenterAt(std::int32_t x, std::int32_t y)
{
    const WindowState state = GetState();
    // Left minus right is the negative width, and the division rounds toward zero: a width of 101
    // centred at 200 gives -50, so the left edge is 150.
    MoveTo(WrapAdd(x, WrapSubtract(state.rect.left, state.rect.right) / 2),
           WrapAdd(y, WrapSubtract(state.rect.top, state.rect.bottom) / 2));
}

void Provider::GetPosition(std::int32_t& x, std::int32_t& y)
{
    const WindowState state = GetState();
    x = state.rect.left;
    y = state.rect.top;
}

std::uint32_t Provider::GetDepth() const
{
    return m_pRoot != nullptr ? static_cast<std::uint32_t>(m_pRoot->GetState().layer) : 0;
}

} // namespace Framework::UI::Window
