/*
 * Turns a percentage into the right edge of the composite's rectangle, scaled to a maximum width,
 * and hands messages and titles straight to the back end.
 */
#include "module/ui/control/processbar.h"

#include "module/ui/control/basic.h"

namespace Framework::UI::Control {

bool ProcessBar::OnMessage(Framework::System::IMessage* message)
{
    return m_pDraw != nullptr && m_pDraw->OnMessage(message);
}

void ProcessBar::SetTitle(const TitleInfo& title)
{
    if (m_pDraw != nullptr)
        m_pDraw->SetText(title);
}

bool ProcessBar::Create(const std::string& name, const DrawOptions& options)
{
    if (!IControl::Create(name, options))
        return false;
    Push();
    return true;
}

void ProcessBar::ApplyProperty(const ControlProperty& property)
{
    m_nMaxWidth = property.processBar.maxSize;
    m_Image = property.image;
    Push();
}

void ProcessBar::SetPercent(float percent)
{
    if (m_pComposite == nullptr)
        return;
    ControlDesc desc = m_pComposite->GetDesc();
    // With a maximum of 200, 25 percent gives 50 pixels and 33.4 percent gives 66.
    const float width = percent * 0.01f * static_cast<float>(m_nMaxWidth);
    std::int32_t pixels = 0;
    // A not-a-number width fails both tests and keeps 0; this first test also keeps oversized
    // widths away from the integer cast.
    if (static_cast<double>(width) >= static_cast<double>(m_nMaxWidth))
        pixels = m_nMaxWidth;
    else if (width > 0.0f) // not negative, not a number
        pixels = static_cast<std::int32_t>(width);
    desc.rect.right = WrapAdd(desc.rect.left, pixels);
    m_pComposite->SetDesc(desc);
    Update(m_pComposite->GetState());
}

} // namespace Framework::UI::Control
