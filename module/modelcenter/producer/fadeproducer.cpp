#include "module/modelcenter/producer/fadeproducer.h"

#include <algorithm>
#include <cmath>

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"

CFadeProducer::CFadeProducer(std::uint32_t width, std::uint32_t height, std::uint32_t layer)
    : m_dwWidth(width), m_dwHeight(height), m_dwLayer(layer)
{
}

bool CFadeProducer::RunScript(const std::string& name)
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(name);
    if (script == nullptr) {
        Util::FormatDebug("Fade script missing: %s %s(%d)", name.c_str(), __FILE__, __LINE__);
        return false;
    }
    const bool set = RunLines(script->GetLines()) != 0;
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    return set;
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
        // Alphas outside 0 to 255 are brought into it, so that the fade can reach its target.
        const std::int32_t alpha = std::clamp(Util::ToInt(tokens[1]), 0, 255);
        const std::int32_t target = std::clamp(Util::ToInt(tokens[2]), 0, 255);
        const std::int32_t speed = Util::ToInt(tokens[3]);
        if (speed <= 0 && alpha != target) {
            Util::FormatDebug("Fade line that never reaches its target: %s", line.c_str());
            continue;
        }
        m_bActive = true;
        m_fAlpha = alpha;
        m_nTarget = target;
        m_nSpeed = std::max(speed, 0);  // a fade that starts at its target needs no speed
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
    // The speed is above 0 whenever the alpha is not at its target. A step shorter than one alpha
    // unit still counts, so that a slow fade at a high frame rate moves too.
    const double target = m_nTarget;
    const double step = static_cast<double>(m_nSpeed) * elapsed * 0.001;
    if (std::abs(target - m_fAlpha) <= step)
        m_fAlpha = target;
    else
        m_fAlpha += target > m_fAlpha ? step : -step;
    if (m_fAlpha != target)
        return 0;
    m_bActive = false;
    return m_dwMode;
}

std::int32_t CFadeProducer::GetAlpha() const { return static_cast<std::int32_t>(std::lround(m_fAlpha)); }
