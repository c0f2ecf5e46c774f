/*
 * Shows a text over a picture and computes the text's x from its measured width. Layout only
 * writes to m_Title, so a setter that changes the text runs it first and then hands the title to
 * the back end.
 */
#include "module/ui/control/label.h"

#include <algorithm>
#include <cstddef>

#include "module/ui/control/basic.h"

namespace Framework::UI::Control {

bool Label::OnMessage(Framework::System::IMessage* message)
{
    return m_pDraw != nullptr && m_pDraw->OnMessage(message);
}

void Label::SetTitle(const TitleInfo& title)
{
    if (m_pDraw == nullptr)
        return;
    m_Title = title;
    // Layout measures with the new text and font, so it has to follow the copy.
    Layout();
    m_Title.lineHeight = kLineHeight;
    m_pDraw->SetText(m_Title);
}

void Label::ApplyProperty(const ControlProperty& property)
{
    m_Image = property.image;
    m_bMultiline = property.label.multiline;
    m_byAlign = property.label.align;
    Push();
    // The title is passed as a copy because SetTitle assigns its argument to m_Title. Layout then
    // reads the flags set above.
    SetTitle(TitleInfo(m_Title));
}

void Label::SetText(const std::string& text)
{
    if (m_pDraw == nullptr)
        return;
    m_Title.text = text;
    Layout();
    m_pDraw->SetText(m_Title);
    Push();
}

void Label::SetTextColor(std::uint32_t color)
{
    if (m_pDraw == nullptr)
        return;
    m_Title.color = color;
    // Colour does not change the width, so no new layout is needed.
    m_pDraw->SetText(m_Title);
    Push();
}

void Label::SetColor(std::uint32_t color)
{
    m_Image.color = color;
    Push();
}

void Label::Layout()
{
    if (m_Title.text.empty())
        return;
    std::int64_t width = 0;
    m_Title.multiline = m_bMultiline;
    if (m_bMultiline) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = m_Title.text.find('\\', start);
            const std::string line = m_Title.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            width = std::max<std::int64_t>(width, WidthOf(m_Title.font, line));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    } else {
        width = WidthOf(m_Title.font, m_Title.text);
    }
    const std::int64_t available = static_cast<std::int64_t>(m_State.rect.right) - m_State.rect.left;
    // In a label 100 wide, a 45 wide text leaves 50: centred it starts at 25, right-aligned at 50.
    // The 64-bit arithmetic keeps the subtraction from overflowing.
    const std::int64_t spare = available - width - 5;
    if (spare <= 0)
        m_Title.x = 1;
    else if (m_byAlign == kCentre)
        m_Title.x = static_cast<std::int32_t>(spare / 2);
    else if (m_byAlign == kRight)
        m_Title.x = static_cast<std::int32_t>(spare);
    else
        m_Title.x = 3;
}

} // namespace Framework::UI::Control
