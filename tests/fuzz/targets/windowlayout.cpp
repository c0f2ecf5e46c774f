// A window layout: the input's first file read as the layout "layout.txt" of the data folder and
// built into a window by the real construct, with a recording draw factory and a control for every
// type, and the window destroyed again; then built once more with the program's own controls. The input's other files are the layouts that "loadchild"
// may name.

#include <memory>
#include <string>
#include <string_view>

#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/ui_controls.h"

namespace Fuzz::WindowLayout {

namespace {

// Builds and destroys the window once: with a test control for every type, or with the program's
// own controls, which take the layout's values into their children.
bool BuildOnce(bool ownControls)
{
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws(log);
    std::unique_ptr<UIDoubles::RecordingControlFactory> controls;
    if (!ownControls)
        controls = std::make_unique<UIDoubles::RecordingControlFactory>(log);
    Framework::UI::Construct::Provider construct;
    Framework::UI::IWindow* window = Framework::UI::Window::Factory::Build("layout.txt");
    if (window == nullptr)
        return false;
    if (window->GetComposite() == nullptr)
        Fail("a built window has no root composite");
    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    if (Framework::UI::IWindow::IReference::ms_pInstance->First() != nullptr)
        Fail("a destroyed window stayed registered");
    if (log.made != log.givenBack)
        Fail("a drawing back end outlived its window");
    return true;
}

} // namespace

bool Run(std::string_view input)
{
    WriteDataFiles(input, "layout.txt");
    ResourceManager resources;
    if (!BuildOnce(false))
        return false;
    BuildOnce(true);
    return true;
}

Seeds MakeSeeds()
{
    Seeds seeds;
    // Nested panel, button, label and edit blocks.
    seeds.emplace_back("<window> name nested rect 0 0 400 300 titlerect 0 0 400 20\n"
                       "<panel> id outer rect 10 10 200 100 position inverse top intersect false\n"
                       "  <image> key none screen a.dds index 2 color ff00ff00 </image>\n"
                       "  <button> id ok enable false <image> key over index 1 </image>\n"
                       "    <title> state none text \"O K\" fontIndex 2 position 3 4 </title> </button>\n"
                       "  <label> id caption align center <title> text hi </title> </label>\n"
                       "  <edit> id input maxlength 12 passwd true color ff000000 </edit>\n"
                       "</panel>\n"
                       "</window>\n");
    // A "loadchild" pair: the body comes from the child layout.
    seeds.emplace_back(JoinFiles({{"", "<window> name parent loadchild child.txt </window>\n"},
                                  {"child.txt", "<panel> id fromchild <label> id inner </label> </panel>\n</window>\n"}}));
    // A layout that includes itself.
    seeds.emplace_back("<window> loadchild layout.txt <panel> id own </panel>\n");
    // A token of 1024 bytes.
    seeds.emplace_back("<window> <label> id " + std::string(1024, 'x') + " </label> </window>\n");
    // The blocks nested in single tags.
    seeds.emplace_back("<window>\n"
                       "<slotctrl> id slot <classimage> key sorceress screen c.dds index 1 </classimage>\n"
                       "  <image> key over index 2 </image> </slotctrl>\n"
                       "<partystate> id party maxstate 4 <stateimage> key 3 color ff index 5 </stateimage> </partystate>\n"
                       "<combobox> id combo <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 16\n"
                       "  <image> key btn_none screen combo.dds index 1 </image> </nodeinfo>\n"
                       "  <iteminfo> rect 0 16 106 18 <item> index 0 data 4 text one </item>\n"
                       "    <item> string 1 2 </item> </iteminfo> </combobox>\n"
                       "<item> id cell cellsize 2 3 type suit moveable true </item>\n"
                       "</window>\n");
    // The selection controls and item grids with their run-time children, and sizes of 0.
    seeds.emplace_back("<window> name lists rect 0 0 400 300\n"
                       "<listbox> id l rect 0 0 120 120 nodeheight 0 <title> state none text x </title>\n"
                       "  <vscroll> id l_scroll rect 100 0 20 120 <button> id l_scroll_upbtn rect 0 0 20 20 </button>\n"
                       "    <button> id l_scroll_downbtn rect 0 100 20 20 </button> </vscroll> </listbox>\n"
                       "<combobox> id c rect 10 10 106 20 <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 20\n"
                       "  <image> key btn_none index 1 </image> <image> key btn_over index 2 </image>\n"
                       "  <image> key btn_down index 3 </image> <image> key board_body index 4 </image> </nodeinfo>\n"
                       "  <iteminfo> rect 0 0 90 2147483647 <item> index 0 data 1 text a </item>\n"
                       "    <item> index 0 data -1 text again </item> <item> index 7 text far </item> </iteminfo>\n"
                       "</combobox>\n"
                       "<itemslot> id grid rect 0 0 320 192 cellsize 0 -32 </itemslot>\n"
                       "<item> id cell rect 0 0 96 128 cellsize -2147483648 32 type suit </item>\n"
                       "</window>\n");
    // The game controls with their named children, a child of the wrong kind and a node height of 0.
    seeds.emplace_back("<window> name game rect 0 0 400 300\n"
                       "<quickslot> id q rect 0 0 32 32 <panel> id q_skill </panel> <button> id q_cool </button>\n"
                       "  <panel> id q_grd </panel> </quickslot>\n"
                       "<emoti> id e type 2 tooltip hi <image> key over index 1 </image> <panel> id e_emoti </panel> </emoti>\n"
                       "<skilltree> id k rect 0 0 248 248 <vscroll> id k_scroll rect 230 0 18 248 </vscroll> </skilltree>\n"
                       "<treectrl> id t rect 0 0 200 150 nodeheight 0 btnsize -5 <title> state head text x </title>\n"
                       "  <image> key plus index 6 </image> <panel> id t_scroll </panel> </treectrl>\n"
                       "<slotctrl> id s <classimage> key 300 index 2 </classimage> <panel> id s_level_panel </panel>\n"
                       "  <processbar> id s_hp_processbar maxsize 0 </processbar> </slotctrl>\n"
                       "</window>\n");
    return seeds;
}

} // namespace Fuzz::WindowLayout
