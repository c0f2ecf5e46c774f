/*
 * Turns a control's draw state and title into panel messages for the driver kernel. CreatePanel
 * fixes the panel id that the later messages carry, Update sends the placement, and DestroyPanel
 * ends the panel. SetText splits a multiline title at backslashes and lets ParseLine cut each line
 * into runs and images by its tags. ParseLine centres text by the rectangle that Update stored
 * last, so the control's state should arrive before a centred title. Repeated titles and states
 * are compared with the last ones and post nothing.
 */
#include "module/uihandler/draw/provider.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"
#include "module/ui/control/basic.h"

namespace Framework::UIHandler::Draw {

namespace Panel = Framework::DollStage::Message::Panel;

namespace {

// An escape of the markup and the character it stands for.
struct Escape {
    std::string_view code;
    char character;
};

// The escape of a backslash that does not end a line.
constexpr Escape kBackslashEscapes[] = {{"[:BS:]", '\\'}};
// The escapes of the brackets, undone in the text runs of a marked-up line.
constexpr Escape kBracketEscapes[] = {{"[:GT:]", '<'}, {"[:LT:]", '>'}};

// The text with every escape of the list replaced by its character, read from left to right.
std::string Unescape(std::string_view text, std::span<const Escape> escapes)
{
    // The variable from marks the first character not yet copied. For "a[:BS:]b" the escape is
    // found at 1, "a" and a backslash are appended, and from becomes 7, so the final append adds
    // "b". Replaced characters are not scanned again and cannot form a new escape.
    std::string plain;
    plain.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find("[:"); at != std::string_view::npos; at = text.find("[:", at)) {
        const auto escape = std::ranges::find_if(escapes, [&](const Escape& e) { return text.substr(at).starts_with(e.code); });
        if (escape == escapes.end()) {
            // An unknown escape stays as text; going on by one character still finds a known one
            // that starts right after.
            ++at;
            continue;
        }
        plain.append(text.substr(from, at - from)).push_back(escape->character);
        at += escape->code.size();
        from = at;
    }
    return plain.append(text.substr(from));
}

// The tags of the markup, known by the start of the text between the brackets.
enum class Tag { None, FontEnd, ColorEnd, Font, Color, Space, Set, Center, Image };

Tag TagOf(std::string_view body)
{
    // The closing tags must match exactly, while the names below match as prefixes, since their
    // values follow in the same body. No name is a prefix of another, so the order of the table
    // does not matter.
    if (body == "/font")
        return Tag::FontEnd;
    if (body == "/color")
        return Tag::ColorEnd;
    constexpr std::pair<std::string_view, Tag> kNames[] = {
        {"font", Tag::Font}, {"color", Tag::Color}, {"space", Tag::Space},
        {"set", Tag::Set},   {"center", Tag::Center}, {"img", Tag::Image},
    };
    for (const auto& [name, tag] : kNames) {
        if (body.starts_with(name))
            return tag;
    }
    return Tag::None;
}

// The decimal number (atoi rules) of the body from the offset on; 0 when the body is shorter.
std::int32_t NumberFrom(std::string_view body, std::size_t offset)
{
    return offset < body.size() ? Util::ToInt(std::string(body.substr(offset))) : 0;
}

// The placement of an image tag's image at the pen: the words after the tag word, each key=value
// ("screen" an image name of the image table, "index", "width", "height" numbers); a word without
// "=" and other keys are ignored.
PanelImageEntry ImageOf(std::string_view body, std::int32_t x, std::int32_t y)
{
    PanelImageEntry image;
    image.x = x;
    image.y = y;
    std::size_t at = body.find(' ');
    while (at != std::string_view::npos) {
        const std::size_t begin = at + 1;
        // Moved to the next space before the word is read, so that continue goes on with the
        // following word. In "img index=2 width=16" the first word read starts at 4 and the last
        // one runs to the end of the body.
        at = body.find(' ', begin);
        const std::string_view word = body.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin);
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = word.substr(0, equals);
        const std::string value(word.substr(equals + 1));
        if (key == "screen") {
            const auto* names = Framework::DollStage::IImageTable::IImageString::ms_pInstance;
            image.imageId = names != nullptr ? static_cast<std::int32_t>(names->FindId(value)) : 0;
        } else if (key == "index") {
            image.index = Util::ToInt(value);
        } else if (key == "width") {
            image.width = Util::ToInt(value);
        } else if (key == "height") {
            image.height = Util::ToInt(value);
        }
    }
    return image;
}

// A pen position kept wide while a line is read; placed runs take its low 32 bits.
std::int32_t Placed(std::int64_t pen) { return static_cast<std::int32_t>(pen); }

} // namespace

Provider::~Provider() { DestroyPanel(); }

bool Provider::Init(const Framework::UI::DrawOptions& options)
{
    // A second Init is refused until Close has run.
    if (m_bInitialised)
        return false;
    m_Options = options;
    m_bInitialised = true;
    return true;
}

bool Provider::Close()
{
    if (!m_bInitialised)
        return false;
    DestroyPanel();
    m_bInitialised = false;
    return true;
}

bool Provider::OnMessage(Framework::System::IMessage*) { return false; }

void Provider::SetText(const Framework::UI::TitleInfo& title)
{
    // Setting the same title again returns here, before a message is made.
    if (title.x == m_LastText.x && title.y == m_LastText.y && title.text == m_LastText.text &&
        title.font == m_LastText.font && title.color == m_LastText.color)
        return;
    m_LastText.x = title.x;
    m_LastText.y = title.y;
    m_LastText.text = title.text; // keeps the buffer of the last text
    m_LastText.font = title.font;
    m_LastText.color = title.color;

    auto* text = new Panel::Text(m_dwPanelId);
    // Such a text goes out as one run, with its tags and escapes unread.
    if (!title.multiline || title.text.empty()) {
        text->Add({title.text, title.x, title.y, title.font, title.color});
        PostMessageToKernel(text);
        return;
    }
    auto* images = new Panel::AddImg(m_dwPanelId);
    // The reserve below covers the worst case: a line with n tags gives at most n + 1 runs.
    // "a<font=1>b\c" has one bracket and one backslash, which makes room for its 3 runs.
    const std::string_view whole = title.text;
    // Every run is a whole line or is next to a tag.
    text->m_Lines.reserve(static_cast<std::size_t>(std::ranges::count(whole, '\\') + std::ranges::count(whole, '<')) + 1);
    std::int64_t lineNumber = 0;
    std::size_t begin = 0;
    // Declared outside the loop because line may be a view into it until the pass ends.
    std::string unescaped;
    for (;;) {
        const std::size_t end = whole.find('\\', begin);
        std::string_view line = whole.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        // Undone only after the split, so an escaped backslash cannot end a line. With y 100 and
        // line height 20, "a[:BS:]b\c" gives "a\b" at 100 and "c" at 120.
        if (line.find(kBackslashEscapes[0].code) != std::string_view::npos) {
            unescaped = Unescape(line, kBackslashEscapes);
            line = unescaped;
        }
        const std::int32_t y = Placed(title.y + std::int64_t{title.lineHeight} * lineNumber);
        // False means that no tag was found and nothing was added, so the line goes out whole. An
        // empty line adds no run but still takes up its line height.
        if (!ParseLine(line, title.x, y, title, *text, *images) && !line.empty())
            text->Add({std::string(line), title.x, y, title.font, title.color});
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
        ++lineNumber;
    }
    PostMessageToKernel(text);
    PostMessageToKernel(images);
}

bool Provider::ParseLine(std::string_view line, std::int32_t x, std::int32_t y, const Framework::UI::TitleInfo& title,
                         Panel::Text& text, Panel::AddImg& images) const
{
    std::int32_t font = title.font;
    std::uint32_t color = title.color;
    bool centred = false;
    std::int64_t pen = x;
    const std::int64_t controlWidth = std::int64_t{m_LastState.rect.right} - m_LastState.rect.left;
    bool tagged = false;
    std::size_t runBegin = 0; // the text since the last tag
    const auto addRun = [&](std::size_t runEnd) {
        if (runEnd == runBegin)
            return;
        // Unescaped before it is measured, so a bracket escape counts with the width of its one
        // character.
        std::string run = Unescape(line.substr(runBegin, runEnd - runBegin), kBracketEscapes);
        const std::int64_t width = Framework::UI::Control::WidthOf(font, run);
        // The pen's old value is dropped here: in a control 200 wide, a run 50 wide is placed at
        // 75. A run as wide as the control or wider stays at the pen. Centring lasts until the end
        // of the line.
        if (centred && width < controlWidth)
            pen = static_cast<std::int64_t>(static_cast<std::uint64_t>(controlWidth - width) / 2);
        text.Add({std::move(run), Placed(pen), y, font, color});
        pen += width;
    };

    std::size_t at = 0;
    while ((at = line.find('<', at)) != std::string_view::npos) {
        std::size_t close = at + 1;
        // Stopping at another opening bracket keeps a stray one from swallowing the tag after it:
        // in "a < b <font=1>" the first bracket gets an empty body and stays text, and the second
        // is read as a tag.
        while (close < line.size() && line[close] != '<' && line[close] != '>')
            ++close;
        const std::string_view body =
            close < line.size() && line[close] == '>' ? line.substr(at + 1, close - at - 1) : std::string_view{};
        const Tag tag = TagOf(body);
        if (tag == Tag::None) {
            ++at; // the bracket is text
            continue;
        }
        // The text before the tag is placed first, while the old font, colour and pen still hold.
        addRun(at);
        tagged = true;
        switch (tag) {
        case Tag::FontEnd: font = title.font; break;
        case Tag::ColorEnd: color = title.color; break;
        case Tag::Font:
            // Offset 5 is the character after "font=", and one digit is read: "font=3" gives 3,
            // and a character that is no digit gives 0.
            if (body.size() > 5)
                font = Util::IsDigit(body[5]) != 0 ? body[5] - '0' : 0;
            break;
        case Tag::Color:
            // Needs all six digits after "color=", so at least 12 characters; a shorter body
            // leaves the colour as it was. The top eight bits come from the title: 0x80FFFFFF with
            // "color=FF8000" gives 0x80FF8000.
            if (body.size() > 11)
                color = (title.color & 0xFF000000u) | (Util::HexToInt(std::string(body.substr(6, 6))) & 0x00FFFFFFu);
            break;
        // Space moves the pen on from where it is, while set replaces it: from 30, "space=10"
        // leads to 40 and "set=10" to 10.
        case Tag::Space: pen += NumberFrom(body, 6); break;
        case Tag::Set: pen = NumberFrom(body, 4); break;
        case Tag::Center: centred = true; break;
        case Tag::Image: {
            const PanelImageEntry image = ImageOf(body, Placed(pen), y);
            images.m_Images.push_back(image);
            // Leaves a gap of 2 after the image: with the pen at 40 and a width of 16, the next
            // run starts at 58.
            pen += std::int64_t{image.width} + 2;
            break;
        }
        case Tag::None: break;
        }
        at = close + 1;
        runBegin = at;
    }
    if (!tagged)
        return false;
    addRun(line.size());
    return true;
}

bool Provider::CreatePanel(std::uint32_t compositeId)
{
    // One panel at a time: another id is refused until DestroyPanel has run.
    if (m_bPanel)
        return false;
    PostMessageToKernel(new Panel::Create(compositeId));
    m_dwPanelId = compositeId;
    m_bPanel = true;
    return true;
}

bool Provider::Update(const Framework::UI::DrawState& state)
{
    if (!m_bInitialised)
        return false;
    // An unchanged state counts as success, though no message is posted.
    if (state == m_LastState)
        return true;
    m_LastState = state;
    if (!m_bPanel)
        return false;
    PanelDesc desc;
    desc.id = m_dwPanelId;
    desc.visible = state.visible;
    desc.left = state.rect.left;
    desc.top = state.rect.top;
    desc.right = state.rect.right;
    desc.bottom = state.rect.bottom;
    desc.clipLeft = state.clip.left;
    desc.clipTop = state.clip.top;
    desc.clipRight = state.clip.right;
    desc.clipBottom = state.clip.bottom;
    desc.layer = state.layer;
    desc.imageIndex = state.imageIndex;
    desc.color = state.color;
    desc.imageId = state.imageId;
    PostMessageToKernel(new Panel::Update(desc));
    return true;
}

void Provider::ReleaseImage(const Framework::UI::ImageInfo&) {}

bool Provider::DestroyPanel()
{
    if (!m_bPanel)
        return false;
    // Posted before the id is cleared, because the message has to name the panel. Close and the
    // destructor both come here, and m_bPanel keeps the second call from posting again.
    PostMessageToKernel(new Panel::Destroy(m_dwPanelId));
    m_dwPanelId = 0;
    m_bPanel = false;
    return true;
}

// Gives callers the same replacement that ParseLine applies to its runs; a backslash escape is
// left as it stands.
std::string UnescapeBrackets(std::string_view text) { return Unescape(text, kBracketEscapes); }

} // namespace Framework::UIHandler::Draw
