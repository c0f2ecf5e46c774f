// A control's title as tool-tips, chat lines and box texts hand it over: the input after its first
// byte given to SetText of a draw provider with a panel, in a control 120 pixels wide, with a
// measurer of 7 pixels per byte and an image table that knows the image "icon". The first byte
// picks the title: bit 0 the multiline flag (the markup), bits 1 to 3 the font, bits 4 to 7 the
// line height. The same title a second time must post nothing; a marked-up title posts its runs,
// none of them empty, then its image list.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/dollstage/imagetable/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "module/uihandler/draw/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/ui_text.h"

namespace Fuzz::TitleMarkup {

namespace {

// Keeps what the provider posts.
class Keep final : public IEventListener {
public:
    Keep() { IDriverKernel::ms_pInstance->SetMsgSink(this); }
    ~Keep() override { IDriverKernel::ms_pInstance->SetMsgSink(nullptr); }
    void Post(Framework::System::IMessage* message) override { posted.emplace_back(message); }

    std::vector<std::unique_ptr<Framework::System::IMessage>> posted;
};

} // namespace

bool Run(std::string_view input)
{
    namespace Panel = Framework::DollStage::Message::Panel;
    if (input.empty())
        return false;
    const auto flags = static_cast<unsigned char>(input[0]);
    Framework::UI::TitleInfo title;
    title.x = 3;
    title.y = 4;
    title.text = std::string(input.substr(1));
    title.font = (flags >> 1) & 7;
    title.color = 0x80FFFFFF;
    title.lineHeight = flags >> 4;
    title.multiline = (flags & 1) != 0;

    Keep keep;
    UIDoubles::ByteMeasurer measurer;
    IDriverKernel::ms_pInstance->SetTextMeasurer(&measurer);
    Framework::DollStage::ImageTable::ImageString names;
    names.GetOrAddId("icon");
    {
        Framework::UIHandler::Draw::Provider draw;
        draw.Init({});
        draw.CreatePanel(7);
        draw.Update({1, 0, {10, 10, 130, 40}, {10, 10, 130, 40}, 0, 0, 0});
        keep.posted.clear();

        draw.SetText(title);
        const std::size_t expected = title.multiline && !title.text.empty() ? 2 : 1;
        if (keep.posted.size() != expected)
            Fail("the title posted " + std::to_string(keep.posted.size()) + " messages");
        const auto* text = dynamic_cast<const Panel::Text*>(keep.posted[0].get());
        if (text == nullptr)
            Fail("the title's first message is not its text");
        if (expected == 2) {
            for (const PanelTextLine& run : text->m_Lines) {
                if (run.text.empty())
                    Fail("a marked-up title gave an empty run");
            }
            if (dynamic_cast<const Panel::AddImg*>(keep.posted[1].get()) == nullptr)
                Fail("the title's second message is not its image list");
        }
        keep.posted.clear();
        title.lineHeight += 1;
        draw.SetText(title);
        if (!keep.posted.empty())
            Fail("the same title was posted again");
    }
    IDriverKernel::ms_pInstance->ClearTextMeasurer();
    return true;
}

Seeds MakeSeeds()
{
    return {
        std::string(1, '\x01' | 0x10) + "<color=FF0000>Hot<color=00FF00>Cold\\\\<font=12>big</font> reset",
        std::string(1, '\x01' | 0x20) + "<center><img screen=icon index=2 width=16 height=16>a\\<img bogus =x width=>b",
        std::string(1, '\x01') + "a[:BS:]b[:GT:]c[:LT:]<space=10>d<set=-5>e<<color=FF0000<>>\\",
        std::string(1, '\x00') + "<font=3>plain\\text[:GT:]",
    };
}

} // namespace Fuzz::TitleMarkup
