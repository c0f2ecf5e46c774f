// A tool-tip text as the input manager hands a control's tool-tip over: the input after its first
// byte given to the tool-tip window's SetText, the window built by the real construct, controls
// and draw provider from a layout with its nine frame pieces and text box, and measured at 7 pixels
// a byte. The first byte picks the point the box opens at: bit 0 the right half of the screen,
// bit 1 the lower half, bit 2 a layout without its text box and a frame piece.

#include <cstddef>
#include <string>
#include <string_view>

#include "module/driverkernel/idriverkernel.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "module/uihandler/handler/common/tooltipwnd.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/ui_text.h"

namespace Fuzz::ToolTipText {

namespace {

using Framework::UIHandler::Handler::Common::ToolTipWnd;

constexpr std::string_view kFrame = "<panel> id pan_top_left rect 0 0 28 9 </panel>\n"
                                    "<panel> id pan_top_center rect 28 0 20 9 </panel>\n"
                                    "<panel> id pan_top_right rect 76 0 59 9 </panel>\n"
                                    "<panel> id pan_middle_left rect 0 9 28 26 </panel>\n"
                                    "<panel> id pan_middle_center rect 28 9 20 26 </panel>\n"
                                    "<panel> id pan_middle_right rect 76 9 59 26 </panel>\n"
                                    "<panel> id pan_bottom_left rect 0 35 28 9 </panel>\n"
                                    "<panel> id pan_bottom_center rect 28 35 20 9 </panel>\n";

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const auto flags = static_cast<unsigned char>(input[0]);
    const std::string text(input.substr(1));
    std::string layout = "<window> name tip rect 0 0 135 44 </window>\n" + std::string(kFrame);
    if ((flags & 4) == 0)
        layout += "<panel> id pan_bottom_right rect 76 35 59 9 </panel>\n<textbox> id textbox rect 10 9 115 26 </textbox>\n";
    const Installation& installation = Installation::Get();
    installation.Clear();
    installation.Write("Data/UI/Game2/ui_tooltip.txt", layout);
    ResourceManager resources;
    MessageDrain drain;
    UIDoubles::ByteMeasurer measurer;
    IDriverKernel::ms_pInstance->SetTextMeasurer(&measurer);
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    {
        ToolTipWnd tip;
        if (tip.GetWindow() == nullptr)
            Fail("the tool-tip window was not built");
        tip.MoveTo((flags & 1) != 0 ? 600 : 100, (flags & 2) != 0 ? 500 : 100);
        tip.SetText(text);
        std::size_t separators = 0;
        for (const char c : text)
            separators += c == '\\' ? 1 : 0;
        if (ToolTipWnd::MeasureText(text).lines != separators + 1)
            Fail("the tool-tip's lines are not its separators and one");
        if (measurer.calls != 1 && (flags & 4) != 0)
            Fail("the tool-tip measured more than its widest line");
    }
    IDriverKernel::ms_pInstance->ClearTextMeasurer();
    return true;
}

Seeds MakeSeeds()
{
    const std::string han = "\xED\x95\x9C";
    return {
        std::string(1, '\x00'),
        std::string(1, '\x00') + "one\\two\\six",
        std::string(1, '\x00') + "<set=27><color=C8FFC8>" + std::string(20, 'w') + "</color>\\short",
        std::string(1, '\x03') + "x=1\\<center>ab\\1/2\\<set>",
        std::string(1, '\x01') + han + han + han + "\\abcdefg\\abcdef<set=1>g",
        std::string(1, '\x02') + "<set=5>a\\<set=9>b\\<set=>c\\ab\xED\x95",
        std::string(1, '\x07') + "\x80\xFF<set=2147483647>" + std::string(40, 'x') + "\\\\<<>>",
    };
}

} // namespace Fuzz::ToolTipText
