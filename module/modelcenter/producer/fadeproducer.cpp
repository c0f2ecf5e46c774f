#include "module/modelcenter/producer/fadeproducer.h"

#include <algorithm>

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/system/util/util.h"

CFadeProducer::CFadeProducer(std::uint32_t width, std::uint32_t height, std::uint32_t layer)
    : m_dwWidth(width), m_dwHeight(height), m_dwLayer(layer)
{
}

void CFadeProducer::RunScript(const std::string& name)
{
    using Framework::ResManager::IResource;
    using Framework::ResManager::ResourceType;
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    IResource* unit = repository != nullptr ? repository->Load({name, ResourceType::Script}) : nullptr;
    const auto* script = dynamic_cast<const Framework::ResManager::Resource::Units::Script*>(unit);
    if (script == nullptr) {
        Util::FormatDebug("Fade script missing: %s %s(%d)", name.c_str(), __FILE__, __LINE__);
        if (unit != nullptr)
            repository->Release(unit);
        return;
    }
    RunLines(script->GetLines());
    repository->Release(unit);
}

std::uint32_t CFadeProducer::RunLines(const std::vector<std::string>& lines)
{
    std::uint32_t taken = 0;
    std::vector<std::string> tokens;
    for (const std::string& line : lines) {
        Util::TokenizeLine(line, tokens);
        if (tokens.empty())
            continue;
        const bool in = tokens[0] == "fade_in";
        if (!in && tokens[0] != "fade_out")
            continue;
        if (tokens.size() < 5) {
            Util::FormatDebug("Fade line without its four numbers: %s", line.c_str());
            continue;
        }
        m_bActive = true;
        // Alphas outside 0 to 255 are brought into it, so that the fade can reach its target.
        m_nAlpha = std::clamp(Util::ToInt(tokens[1]), 0, 255);
        m_nTarget = std::clamp(Util::ToInt(tokens[2]), 0, 255);
        m_nSpeed = Util::ToInt(tokens[3]);
        m_nExtra = Util::ToInt(tokens[4]);
        m_dwMode = in ? kFadeIn : kFadeOut;
        ++taken;
    }
    return taken;
}

std::uint32_t CFadeProducer::Update(std::uint32_t elapsed)
{
    if (!m_bActive)
        return m_dwMode;
    if (m_nAlpha != m_nTarget) {
        // Wide enough for any speed and elapsed time; the clamp below brings it back in range.
        const auto step = static_cast<std::int64_t>(static_cast<double>(m_nSpeed) * elapsed * 0.001);
        const std::int64_t alpha = m_dwMode == kFadeOut ? m_nAlpha + step : m_nAlpha - step;
        m_nAlpha = alpha < 0 ? 0 : alpha > 254 ? 255 : static_cast<std::int32_t>(alpha);
    }
    if (m_nAlpha != m_nTarget)
        return 0;
    m_bActive = false;
    return m_dwMode;
}
