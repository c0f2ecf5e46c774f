#include "module/ui/control/reference.h"

#include <algorithm>
#include <cstddef>

namespace Framework::UI::Control {

Reference::~Reference()
{
    // Still the instance while the controls go, so that one destroying another unregisters it.
    DeleteAll();
    Framework::Common::Singleton<IControl::IReference>::Unregister();
}

void Reference::Register(IControl* control)
{
    if (control == nullptr)
        return;
    const std::int32_t type = control->GetType();
    control->SetFocusable(type == IControl::kEdit || type == IControl::kComboBox || type == IControl::kTextBox);
    m_Controls.push_back(control);
}

void Reference::Unregister(IControl* control)
{
    const auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (it == m_Controls.end())
        return;
    RemoveAt(static_cast<std::size_t>(it - m_Controls.begin()));
}

void Reference::RemoveAt(std::size_t index)
{
    m_Controls.erase(m_Controls.begin() + static_cast<std::ptrdiff_t>(index));
    // A walk whose next entry lies past the removed one steps back one with the entries.
    for (std::size_t* next : m_Walks) {
        if (index < *next)
            --*next;
    }
}

void Reference::DeleteAll()
{
    // One at a time from the front: a control's destructor may destroy other controls.
    while (!m_Controls.empty()) {
        IControl* control = m_Controls.front();
        RemoveAt(0);
        delete control;
    }
}

IControl* Reference::FindByComposite(std::int32_t compositeId) const
{
    for (IControl* control : m_Controls) {
        const IControl::IComposite* composite = control->GetComposite();
        if (composite != nullptr && composite->GetId() == compositeId)
            return control;
    }
    return nullptr;
}

void Reference::BroadcastFocus(std::int32_t compositeId)
{
    std::size_t next = 0;
    m_Walks.push_back(&next);
    while (next < m_Controls.size()) {
        IControl* control = m_Controls[next++];
        const IControl::IComposite* composite = control->GetComposite();
        if (control->IsFocusable() && composite != nullptr && composite->GetDesc().visible)
            control->OnFocusChange(compositeId);
    }
    m_Walks.pop_back();
}

} // namespace Framework::UI::Control
