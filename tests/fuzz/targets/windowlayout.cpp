// A window layout: the input's lines built into a window by the real construct, with a recording
// draw factory and a control for every type, and the window destroyed again.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/ui_controls.h"

namespace Fuzz::WindowLayout {

bool Run(std::string_view input)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws(log);
    UIDoubles::RecordingControlFactory controls(log);
    Framework::UI::Construct::Provider construct;
    Framework::UI::IWindow* window = Framework::UI::IWindow::IBuilder::ms_pInstance->Build(lines);
    if (window == nullptr)
        return false;
    if (window->GetComposite() == nullptr)
        Fail("a built window has no root composite");
    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    if (Framework::UI::IWindow::IReference::ms_pInstance->First() != nullptr)
        Fail("a destroyed window stayed registered");
    return true;
}

Seeds MakeSeeds()
{
    Seeds seeds;
    seeds.emplace_back("<window> name nested rect 0 0 400 300 titlerect 0 0 400 20\n"
                       "<panel> id outer rect 10 10 200 100 position inverse top intersect false\n"
                       "  <image> key none screen a.dds index 2 color ff00ff00 </image>\n"
                       "  <button> id ok enable false <image> key over index 1 </image>\n"
                       "    <title> state none text \"O K\" fontIndex 2 position 3 4 </title> </button>\n"
                       "  <label> id caption align center <title> text hi </title> </label>\n"
                       "  <edit> id input maxlength 12 passwd true color ff000000 </edit>\n"
                       "</panel>\n"
                       "</window>\n");
    seeds.emplace_back("<window> name parent loadchild child.txt </window>\n");
    seeds.emplace_back("<window> loadchild self.txt <panel> id own </panel>\n");
    seeds.emplace_back("<window> <label> id " + std::string(1024, 'x') + " </label> </window>\n");
    return seeds;
}

} // namespace Fuzz::WindowLayout
