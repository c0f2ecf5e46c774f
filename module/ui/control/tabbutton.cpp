/*
 * Reports which of a pair of child buttons was clicked and shows one of the two as chosen. A click
 * only raises the index: the click handler changes neither picture nor checks, which is left to
 * SelectTab and ShowTab. ApplyProperty has to come first, since it fills the picture map that
 * ShowTab reads.
 */
#include "module/ui/control/tabbutton.h"

#include "module/ui/control/basic.h"
#include "module/ui/control/button.h"

namespace Framework::UI::Control {

namespace {

// The button of the composite's descendant of the name; null when there is none.
Button* TabChildButton(const IControl::IComposite* composite, const std::string& name)
{
    const IControl::IComposite* child = composite->FindByName(name);
    // A descendant that is some other kind of control also gives null.
    return child != nullptr ? dynamic_cast<Button*>(child->GetControl()) : nullptr;
}

} // namespace

bool TabButton::OnMessage(Framework::System::IMessage*) { return false; }

void TabButton::SetTitle(const TitleInfo& title)
{
    if (m_pDraw == nullptr)
        return;
    m_Title = title;
    m_pDraw->SetText(m_Title);
}

bool TabButton::OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != kButton || subtype != 1 || m_pComposite == nullptr)
        return false;
    // With the own name "bag", a click of "bag_tab2" fails the first comparison, matches the
    // second and raises (1, 1).
    const std::string& own = m_pComposite->GetName();
    if (name == own + kFirstSuffix) {
        Raise(1, 0);
        return true;
    }
    if (name == own + kSecondSuffix) {
        Raise(1, 1);
        return true;
    }
    return false;
}

void TabButton::ApplyProperty(const ControlProperty& property)
{
    m_bType = property.tab.type;
    m_Images = property.tab.images;
    const auto image = m_Images.find(kImageTab1);
    if (image != m_Images.end())
        m_Image = image->second;
    else
        m_Image.color = 0;
    Push();
}

void TabButton::SelectTab(std::uint8_t index)
{
    if (index == 0)
        ShowTab(kImageTab1);
    else if (index == 1)
        ShowTab(kImageTab2);
}

void TabButton::ShowTab(std::int32_t state)
{
    const auto image = m_Images.find(state);
    // A state without a picture keeps the current one, and the checks below are still set.
    if (image != m_Images.end()) {
        m_Image = image->second;
        Push();
    }
    if (m_pComposite == nullptr || (state != kImageTab1 && state != kImageTab2))
        return;
    const std::string& own = m_pComposite->GetName();
    Button* first = TabChildButton(m_pComposite, own + kFirstSuffix);
    Button* second = TabChildButton(m_pComposite, own + kSecondSuffix);
    // Each child may be missing without affecting the other.
    if (first != nullptr)
        first->SetCheck(state == kImageTab1);
    if (second != nullptr)
        second->SetCheck(state == kImageTab2);
}

} // namespace Framework::UI::Control
