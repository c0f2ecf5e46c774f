// A text box's text as dialog, quest and chat windows hand it over: the input after its first byte
// given to SetText of a text box with a scroll bar, built by the real construct and controls with
// the draw provider and a measurer of 7 pixels per byte. The first byte picks the box: bit 0
// selectable ("text@label=number@..."), bit 1 a chat box, bit 2 automatic line wrapping, bit 3
// input mode (the text is then also typed into the box, byte by byte, as characters and keys),
// bit 4 a maximum length of 40 bytes.

#include <string>
#include <string_view>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/ui/construct.h"
#include "module/ui/control/textbox.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/ui_text.h"

namespace Fuzz::TextBoxText {

namespace {

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const auto flags = static_cast<unsigned char>(input[0]);
    const std::string text(input.substr(1));
    MessageDrain drain;
    UIDoubles::ByteMeasurer measurer;
    IDriverKernel::ms_pInstance->SetTextMeasurer(&measurer);
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    std::string keys;
    if ((flags & 2) != 0)
        keys += " chattype 1";
    if ((flags & 4) != 0)
        keys += " autoline true";
    if ((flags & 8) != 0)
        keys += " inputmode true";
    if ((flags & 16) != 0)
        keys += " maxlength 40";
    Framework::UI::IWindow* window = Framework::UI::IWindow::IBuilder::ms_pInstance->Build(
        {"<window> name w rect 0 0 400 400", "<textbox> id t rect 0 0 300 110" + keys,
         "<title> state none text choice </title>", "<vscroll> id t_scroll rect 280 0 20 110",
         "<button> id t_scroll_upbtn rect 0 0 20 20 </button>", "<button> id t_scroll_downbtn rect 0 90 20 20 </button>",
         "<panel> id t_scroll_bar rect 0 20 20 10 moveable true </panel>", "</vscroll> </textbox> </window>"});
    if (window == nullptr)
        Fail("the text box's window was not built");
    Framework::UI::IControl::IComposite* composite = window->FindByName("t");
    auto* box = composite != nullptr ? dynamic_cast<Framework::UI::Control::TextBox*>(composite->GetControl()) : nullptr;
    if (box == nullptr)
        Fail("the text box was not made");
    box->SetText(text, (flags & 1) != 0);
    if ((flags & 8) != 0) {
        composite->SetFocus();
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            CKeyDownMsg key(byte);
            composite->OnMessage(&key);
            CCharMsg character(byte);
            composite->OnMessage(&character);
        }
        CImeCompStrMsg composition(text.substr(0, 6));
        composite->OnMessage(&composition);
        CImeResultStrMsg result(text.substr(0, 3));
        composite->OnMessage(&result);
        box->SetText(text, (flags & 1) != 0);
    }
    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    IDriverKernel::ms_pInstance->ClearTextMeasurer();
    return true;
}

Seeds MakeSeeds()
{
    const std::string han = "\xED\x95\x9C";
    return {
        std::string(1, '\x01') + "Will you help?@Yes=1@No=2@Later=3",
        std::string(1, '\x06') + "one\\two\\" + std::string(80, 'w') + "\\" + han + han + han,
        std::string(1, '\x1C') + "ab\rc\b\b\x25\x27\x26\x28\x2E\x2D" + han + "d\\e\"",
        std::string(1, '\x01') + "q@no number@=4@" + std::string(3, '@'),
    };
}

} // namespace Fuzz::TextBoxText
