#include "module/uihandler/draw/provider.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/driverkernel/idriverkernel.h"

namespace Framework::UIHandler::Draw {

namespace Panel = Framework::DollStage::Message::Panel;

namespace {

// The escape of a backslash that does not end a line.
constexpr std::string_view kBackslash = "[:BS:]";

// The line with every escaped backslash undone.
std::string Unescape(std::string_view line)
{
    std::string plain;
    plain.reserve(line.size());
    for (std::size_t at = line.find(kBackslash); at != std::string_view::npos; at = line.find(kBackslash)) {
        plain.append(line.substr(0, at)).push_back('\\');
        line.remove_prefix(at + kBackslash.size());
    }
    return plain.append(line);
}

} // namespace

Provider::~Provider() { DestroyPanel(); }

bool Provider::Init(const Framework::UI::DrawOptions& options)
{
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
    SentText sent{title.x, title.y, title.text, title.font, title.color};
    if (sent == m_LastText)
        return;
    m_LastText = std::move(sent);

    auto* text = new Panel::Text(m_dwPanelId);
    if (!title.multiline || title.text.empty()) {
        text->Add({title.text, title.x, title.y, title.font, title.color});
        PostMessageToKernel(text);
        return;
    }
    std::int32_t lineNumber = 0;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = title.text.find('\\', begin);
        std::string line = Unescape(title.text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (!line.empty()) {
            const auto y = static_cast<std::int32_t>(static_cast<std::int64_t>(title.y) + std::int64_t{title.lineHeight} * lineNumber);
            text->Add({std::move(line), title.x, y, title.font, title.color});
        }
        if (end == std::string::npos)
            break;
        begin = end + 1;
        ++lineNumber;
    }
    PostMessageToKernel(text);
    PostMessageToKernel(new Panel::AddImg(m_dwPanelId));
}

bool Provider::CreatePanel(std::uint32_t compositeId)
{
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
    PostMessageToKernel(new Panel::Destroy(m_dwPanelId));
    m_dwPanelId = 0;
    m_bPanel = false;
    return true;
}

} // namespace Framework::UIHandler::Draw
