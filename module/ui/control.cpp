/*
 * Gives control types their default behaviour: Create takes a back end from the draw factory, and
 * Close or the destructor hands it back through ReleaseDraw. m_bCreated is set only once the panel
 * exists, and it guards both release paths.
 */
#include "module/ui/control.h"

namespace Framework::UI {

IControl::~IControl()
{
    // Calls ReleaseDraw, not the virtual Close, because a derived override can no longer be
    // reached here.
    if (m_bCreated)
        ReleaseDraw();
}

bool IControl::OnEvent(IEvent*) { return false; }

bool IControl::OnChildEvent(std::int32_t, const std::string&, std::int32_t, std::int32_t) { return false; }

bool IControl::Create(const std::string& name, const DrawOptions& options)
{
    if (m_bCreated || m_pComposite == nullptr)
        return false;
    m_strName = name;
    IDraw::IFactory* draws = IDraw::IFactory::ms_pInstance;
    m_pDraw = draws != nullptr ? draws->Create() : nullptr;
    if (m_pDraw == nullptr)
        return false;
    // CreatePanel runs only if Init succeeded. After a failure m_bCreated is still false, so
    // Create may be called again, though the new name stays.
    if (!m_pDraw->Init(options) || !m_pDraw->CreatePanel(static_cast<std::uint32_t>(m_pComposite->GetId()))) {
        ReleaseDraw();
        return false;
    }
    m_State = m_pComposite->GetState();
    m_bCreated = true;
    return true;
}

bool IControl::Close()
{
    if (!m_bCreated)
        return false;
    ReleaseDraw();
    m_bCreated = false;
    return true;
}

void IControl::SetEnable(bool enable) { m_bEnabled = enable; }

void IControl::SetFocusable(bool focusable) { m_bFocusable = focusable; }

bool IControl::IsFocusable() const { return m_bFocusable; }

const std::string& IControl::GetName() const { return m_strName; }

void IControl::SetComposite(IComposite* composite) { m_pComposite = composite; }

IControl::IComposite* IControl::GetComposite() const { return m_pComposite; }

const std::string& IControl::GetTooltip() const { return m_strTooltip; }

void IControl::OnFocusChange(std::int32_t) {}

void IControl::ReleaseDraw()
{
    if (IDraw::IFactory* draws = IDraw::IFactory::ms_pInstance)
        draws->Destroy(m_pDraw);
    else
        delete m_pDraw;
    // Cleared so that no later call reaches the released back end.
    m_pDraw = nullptr;
}

} // namespace Framework::UI
