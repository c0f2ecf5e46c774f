/*
 * Creates and destroys controls and composites for the rest of the interface. CreateControl checks
 * the type id, lets MakeControl pick the class and enters the new object in the control registry
 * if one exists; ReleaseControl takes these steps back, and DestroyControl relies on it.
 * Composites take a running id from the factory and are not entered in that registry here.
 */
#include "module/ui/control/factory.h"

#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/composite.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/item.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/ui/control/listbox.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/party.h"
#include "module/ui/control/processbar.h"
#include "module/ui/control/quickslot.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/skilltree.h"
#include "module/ui/control/tabbutton.h"
#include "module/ui/control/textbox.h"
#include "module/ui/control/tree.h"
#include "platform/debug.h"

namespace Framework::UI::Control {

namespace {

// True for the ids of the type table.
bool IsTypeId(std::int32_t type)
{
    // 15 and 16 lie inside the range but are not type ids, so asking for them traps like any id
    // outside it. A new type beyond kListBox needs this range widened as well as a case in
    // MakeControl.
    return type >= IControl::kPanel && type <= IControl::kListBox && type != 15 && type != 16;
}

// A new control of the type; none for a type whose control class is not part of the program.
IControl* MakeControl(std::int32_t type)
{
    switch (type) {
    case IControl::kPanel: return new Panel();
    case IControl::kButton: return new Button();
    case IControl::kEdit: return new Edit();
    case IControl::kProcessBar: return new ProcessBar();
    case IControl::kVScroll: return new VScroll();
    case IControl::kTextBox: return new TextBox();
    case IControl::kLabel: return new Label();
    case IControl::kTabButton: return new TabButton();
    case IControl::kSlideBar: return new SlideBar();
    case IControl::kItemSlot: return new ItemSlot();
    case IControl::kItem: return new Item();
    case IControl::kComboBox: return new ComboBox();
    case IControl::kListBox: return new ListBox();
    case IControl::kQuickSlotCtrl: return new QuickSlotCtrl();
    case IControl::kEmotiButton: return new EmotiButton();
    case IControl::kTreeCtrl: return new TreeCtrl();
    case IControl::kSlotCtrl: return new SlotCtrl();
    case IControl::kPartyState: return new PartyState();
    case IControl::kSkillTreeCtrl: return new SkillTreeCtrl();
    case IControl::kSkillTreeNode: return new SkillTreeNode();
    default: return nullptr;
    }
}

} // namespace

// The counter only goes up, so this factory does not hand out the id of a destroyed composite
// again.
IControl::IComposite* Factory::CreateComposite() { return new Composite::Provider(m_nNextCompositeId++); }

IControl* Factory::CreateControl(std::int32_t type)
{
    if (!IsTypeId(type)) {
        Platform::DebugTrap("false");
        return nullptr;
    }
    IControl* control = MakeControl(type);
    // An id that passes IsTypeId but has no case in MakeControl gives null without a trap, so
    // callers must check the result.
    if (control != nullptr) {
        if (IControl::IReference* controls = IControl::IReference::ms_pInstance)
            controls->Register(control);
    }
    return control;
}

bool Factory::DestroyComposite(IControl::IComposite* composite)
{
    // Deleting null does nothing, so the result is true for null too. A composite that is still
    // created closes itself in its destructor.
    delete composite;
    return true;
}

bool Factory::DestroyControl(IControl* control)
{
    ReleaseControl(control);
    return true;
}

void ReleaseControl(IControl* control)
{
    if (control == nullptr)
        return;
    // Unregistering comes before the delete so that the registry is not left with a pointer to a
    // destroyed control.
    if (IControl::IReference* controls = IControl::IReference::ms_pInstance)
        controls->Unregister(control);
    delete control;
}

} // namespace Framework::UI::Control
