/*
 * Keeps a map from id to control pointer without owning the controls, and builds the control that
 * fits a kind number for a given window. The two halves meet in the controls themselves: the base
 * constructor hands each new object to the UI manager for registration, so the factory touches no
 * registry. Creation runs from the constructor through OnCreate to SetOwnerWindow, after which the
 * caller owns the result.
 */
#include "module/modelcenter/uimodel/uicontrol/factory.h"

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/panel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/progressbar.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/text.h"
// The scrolling, stepping and choosing controls.
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/paneldrag.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/popupmenu.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/scrollbar.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/spin.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/tabctrl.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

namespace UIControl {

void Registry::Register(std::int32_t id, CUIControl* control)
{
    // With null kept out, a null from Find means that the id is absent.
    if (control != nullptr)
        m_Controls[id] = control;
}

// Erasing drops just the pointer and leaves the control alone, and an unknown id gives 0.
std::int32_t Registry::Unregister(std::int32_t id) { return static_cast<std::int32_t>(m_Controls.erase(id)); }

CUIControl* Registry::Find(std::int32_t id) const
{
    // A find, unlike the index operator, adds no empty entry for an unknown id.
    const auto found = m_Controls.find(id);
    return found != m_Controls.end() ? found->second : nullptr;
}

} // namespace UIControl

CUIControl* ControlFactory::Create(CUIWindow* window, std::int32_t kind, const std::string& name)
{
    if (window == nullptr)
        return nullptr;
    // The constructors take the window's id alone; the pointer follows through SetOwnerWindow.
    const std::int32_t owner = window->GetId();
    CUIControl* control = nullptr;
    // The kinds whose controls this build has; the others make none yet.
    switch (kind) {
    case CK_PANEL:
        control = new CUIPanel(owner, name);
        break;
    case CK_TEXT:
        control = new CUIText(owner, name);
        break;
    case CK_TEXTBUTTON:
        control = new CUITextButton(owner, name);
        break;
    case CK_PROGRESSBAR:
        control = new CUIProgressBar(owner, name);
        break;
    case CK_WINDOWTITLE:
        // This class is nested in the window's, as the item panel and tab button are in their
        // controls.
        control = new CUIWindow::CUIWindowTitle(owner, name);
        break;
    // The scrolling, stepping and choosing controls.
    case CK_BUTTON:
        control = new CUIButton(owner, name);
        break;
    case CK_VSCROLLBAR:
        control = new CUIVScrollBar(owner, name);
        break;
    case CK_SPIN:
        control = new CUISpin(owner, name);
        break;
    case CK_PANEL_DRAG:
        control = new CUIPanelDrag(owner, name);
        break;
    case CK_SLIDEBAR:
        control = new CUISlideBar(owner, name);
        break;
    case CK_COMBOBOX:
        control = new CUIComboBox(owner, name);
        break;
    case CK_COMBO_ITEMPANEL:
        control = new CUIComboBox::CItemPanel(owner, name);
        break;
    case CK_POPUPMENU:
        control = new CUIPopUpMenu(owner, name);
        break;
    case CK_TABCTRL:
        control = new CUITabCtrl(owner, name);
        break;
    case CK_TAB_BUTTON:
        control = new CUITabCtrl::CTabButton(owner, name);
        break;
    default:
        // Leaving here keeps the null pointer from the calls below.
        return nullptr;
    }
    // OnCreate runs on the finished object while it knows its window by id alone, so it must not
    // count on the window pointer.
    control->OnCreate();
    control->SetOwnerWindow(window);
    return control;
}
