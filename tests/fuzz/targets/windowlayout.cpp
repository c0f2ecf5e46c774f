// A window layout: the input's first file read as the layout "layout.txt" of the data folder and
// built into a window by the real construct, with a recording draw factory and a control for every
// type, and the window destroyed again. The input's other files are the layouts that "loadchild"
// may name.

#include <string>
#include <string_view>

#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/ui_controls.h"

namespace Fuzz::WindowLayout {

bool Run(std::string_view input)
{
    WriteDataFiles(input, "layout.txt");
    ResourceManager resources;
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws(log);
    UIDoubles::RecordingControlFactory controls(log);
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
    return seeds;
}

} // namespace Fuzz::WindowLayout
