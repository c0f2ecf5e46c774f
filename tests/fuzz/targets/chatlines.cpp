// The chat texts as players and the server send them: each line of the input (split at '\n') is
// one text whose first byte picks its kind (modulo 12) and, with bit 4, whether the player is in a
// party. The text is read as a typed line's channel prefix (the mode carried from line to line),
// formatted as a chat window line and wrapped as chat bubble speech, with a measurer of 7 pixels
// per byte; then said, given as a description and as a name to the chat bubbles of one actor.
// Checked: no formatted or wrapped text holds a bracket or backslash of the sender's, the speech
// lines, with the blanks where they broke, make a head of the escaped text, and every piece ends
// on a whole character.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/renderer/renderer.h"
#include "module/uihandler/handler/common/chatbubblewnd.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/common/chatwnd.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/support/actor_stubs.h"
#include "tests/support/renderer_double.h"
#include "tests/support/ui_text.h"

namespace Fuzz::ChatLines {

namespace {

namespace Common = Framework::UIHandler::Handler::Common;
namespace GM = Framework::GameHandler::Message;

// The identity camera over an 800 x 600 screen.
class Camera final : public RendererDouble {
public:
    bool GetView(Platform::Matrix& viewProjection, std::uint32_t& width, std::uint32_t& height) override
    {
        viewProjection = Platform::MatrixIdentity();
        width = 800;
        height = 600;
        return true;
    }
};

// Fails when the markup text holds a bracket or backslash outside the given tags and separators.
void CheckEscaped(std::string text, const std::string& what)
{
    for (const char* markup : {"<font=2>", "<font=4>", "</color></font>\\", "<space=0>"})
        for (std::size_t at = text.find(markup); at != std::string::npos; at = text.find(markup))
            text.erase(at, std::string_view(markup).size());
    for (std::size_t at = text.find("<color="); at != std::string::npos; at = text.find("<color="))
        text.erase(at, 14);
    if (text.find_first_of("<>\\") != std::string::npos)
        Fail(what + " holds a sender's bracket or backslash");
}

// Fails unless the pieces, found one after the other in the escaped text with only blanks between
// them (where a line ended at a word), make a head of it, and each ends between two of its units.
void CheckWhole(const std::string& escaped, const std::vector<std::string>& pieces, const std::string& what)
{
    std::set<std::size_t> ends;
    std::size_t at = 0;
    for (std::size_t length = Common::ChatText::UnitLengthAt(escaped, at); length != 0;
         length = Common::ChatText::UnitLengthAt(escaped, at))
        ends.insert(at += length);
    std::size_t end = 0;
    for (const std::string& piece : pieces) {
        if (piece.empty())
            Fail(what + " is empty");
        if (end != 0 && piece[0] != ' ')
            while (end < escaped.size() && escaped[end] == ' ')
                ++end;
        if (escaped.compare(end, piece.size(), piece) != 0)
            Fail(what + "s are not a head of the escaped text");
        if (ends.count(end += piece.size()) == 0)
            Fail(what + " ends inside a character");
    }
}

} // namespace

bool Run(std::string_view input)
{
    MessageDrain drain;
    UIDoubles::ByteMeasurer measurer;
    IDriverKernel::ms_pInstance->SetTextMeasurer(&measurer);
    Camera camera;
    Framework::ModelCenter::Model2::Actor::Repository::Provider actors;
    actors.Add(5, new StubActor(Framework::ModelCenter::Model2::AT_PC, 5));
    {
        Common::ChatBubbleWnd bubbles;
        std::int32_t mode = Common::kChatNormal;
        std::string target;
        std::size_t start = 0;
        while (start < input.size()) {
            const std::size_t end = std::min(input.find('\n', start), input.size());
            const std::string_view line = input.substr(start, end - start);
            start = end + 1;
            if (line.empty())
                continue;
            const auto flags = static_cast<unsigned char>(line[0]);
            const std::string text(line.substr(1));
            const Common::ChatPrefix parsed = Common::ParseChatPrefix(mode, target, text, (flags & 16) != 0);
            mode = parsed.mode;
            target = parsed.target;

            const std::string formatted = Common::FormatChatLine(flags % 12, text);
            CheckEscaped(formatted, "a formatted line");
            std::int32_t widest = 0;
            const std::vector<std::string> lines = Common::WrapSpeech(text, widest);
            const std::string escaped = Common::ChatText::Escape(text);
            CheckWhole(escaped, lines, "a speech line");
            for (const std::string& piece : lines)
                CheckEscaped(piece, "the speech");

            GM::Chat::CreateBubble create(flags % 2, 5, flags * 0x10101u, text);
            bubbles.OnMessage(&create);
            GM::Chat::BubbleChat chat(5, text);
            bubbles.OnMessage(&chat);
            GM::Chat::BubbleDesc desc(5, text);
            bubbles.OnMessage(&desc);
            GM::Chat::UpdateBubble update(flags % 2, 5, flags, text);
            bubbles.OnMessage(&update);
            CTimeMsg tick(16, 0, static_cast<std::uint32_t>(start) * 997u);
            bubbles.OnMessage(&tick);
        }
    }
    IDriverKernel::ms_pInstance->ClearTextMeasurer();
    return true;
}

Seeds MakeSeeds()
{
    const std::string han = "\xED\x95\x9C";
    return {
        std::string(1, '\0') + "\"Bob hi there\n\x10;party\n\x05'Ann guild whisper\n\x08!notice\n\x09#guild\n\x07&officers",
        "\x01" + std::string(50, 'a') + "\n\x02" + han + han + han + han + han + han + han + "\n\x09\xEA\xB0",
        "\x06<color=FF0000>GM: [:GT:]a\\b[:LT:] [:BS:]\n\x0A[:G\n\x0B" + std::string(300, '<'),
        "\x03\xC0\xAF\xE0\x80\n\x04\xF4\x90\x80\x80x\xFF\n\x00\"",
    };
}

} // namespace Fuzz::ChatLines
