#include "module/ui/control/composite.h"

#include "module/ui/control/factory.h"

namespace Framework::UI::Control::Composite {

namespace {

// Tells the focusable controls that the focus moved to or from the composite of the id.
void TellFocus(std::int32_t id)
{
    if (IControl::IReference* controls = IControl::IReference::ms_pInstance)
        controls->BroadcastFocus(id);
}

} // namespace

Provider::~Provider()
{
    if (m_bCreated)
        Close();
}

bool Provider::Create(const ControlDesc& desc)
{
    if (m_bCreated)
        return false;
    m_Desc = desc;
    m_State = {desc.visible, desc.enabled, desc.layer, desc.rect, desc.rect};
    m_bCreated = true;
    m_bFocused = false;
    return true;
}

bool Provider::Close()
{
    if (!m_bCreated)
        return false;
    IControl* control = m_pControl;
    m_pControl = nullptr;
    if (IControl::IFactory* factory = IControl::IFactory::ms_pInstance)
        factory->DestroyControl(control);
    else
        ReleaseControl(control);
    m_bCreated = false;
    return true;
}

bool Provider::SetControl(IControl* control)
{
    if (!m_bCreated)
        return false;
    m_pControl = control;
    if (control != nullptr)
        control->Update(m_State);
    return true;
}

void Provider::SetFocus()
{
    m_bFocused = true;
    TellFocus(m_nId);
}

void Provider::KillFocus()
{
    m_bFocused = false;
    TellFocus(m_nId);
}

} // namespace Framework::UI::Control::Composite
