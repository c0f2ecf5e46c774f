/*
 * Drives a black paper's alpha from fade scripts. The constructor obtains an id and posts the
 * paper, RunScript loads a script, and RunLines turns its fade lines into start, target and speed.
 * Update then moves the alpha tick by tick and posts the colour, and its answer tells the caller
 * when the fade is over. The fade state lives in this object, while the paper is reached only
 * through messages that carry m_dwPaper.
 */
#include "module/modelcenter/producer/fadeproducer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/papermsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"

namespace {

// Paper ids are object ids of kind 0.
constexpr std::uint32_t kPaperIdKind = 0;

IIDFactory* PaperIds()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetIDFactory() : nullptr;
}

} // namespace

CFadeProducer::CFadeProducer(std::uint32_t width, std::uint32_t height, std::uint32_t kind)
{
    // Without a kernel or factory the id stays 0, and the destructor then releases nothing.
    if (IIDFactory* ids = PaperIds())
        m_dwPaper = ids->Generate(kPaperIdKind, __FILE__, __LINE__);
    auto* paper = new CPaperMakeMsg(m_dwPaper, 0);
    paper->m_nWidth = static_cast<std::int32_t>(width);
    paper->m_nHeight = static_cast<std::int32_t>(height);
    paper->m_nLayer = kind == 1 ? kTopLayer : kSceneLayer;
    paper->m_nImageWidth = static_cast<std::int32_t>(width);
    paper->m_nImageHeight = static_cast<std::int32_t>(height);
    paper->m_byVisible = 1;
    PostMessageToKernel(paper);
    PostColor();
}

CFadeProducer::~CFadeProducer()
{
    // Posted before the release, so the destruction comes ahead of whatever a later holder of the
    // same id posts.
    PostMessageToKernel(new CDestroyDollMsg(m_dwPaper));
    if (IIDFactory* ids = PaperIds(); ids != nullptr && m_dwPaper != 0)
        ids->Release(kPaperIdKind, m_dwPaper);
}

void CFadeProducer::PostColor() const
{
    // The alpha fills the top byte and the colour bytes stay 0: alpha 128 gives 0x80000000.
    PostMessageToKernel(new CPaperColorMsg(m_dwPaper, true, static_cast<std::uint32_t>(m_nAlpha) << 24));
}

bool CFadeProducer::RunScript(const std::string& name)
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(name);
    if (script == nullptr) {
        Util::FormatDebug("Fade script missing: %s %s(%d)", name.c_str(), __FILE__, __LINE__);
        return false;
    }
    const bool set = RunLines(script->GetLines()) != 0;
    // Released only after RunLines has read the lines; what the fade keeps of them is copied into
    // members.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    if (!set) {
        using Framework::ResManager::ResourceType;
        Framework::ResManager::ReportDamaged({name, ResourceType::Script}, "it holds no usable fade line");
    }
    return set;
}

void CFadeProducer::RunScript(const std::string& name, FadeMode mode)
{
    if (RunScript(name))
        return;
    // An inactive fade makes the next Update answer m_dwMode at once, and this also ends a fade
    // that was still running.
    m_bActive = false;
    m_nAlpha = m_nTarget = mode == kFadeOut ? 255 : 0;
    m_dwMode = mode;
    PostColor();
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
        // Speed 0 is accepted when both alphas are equal, since Update then ends the fade on its
        // first call.
        if (speed <= 0 && alpha != target) {
            Util::FormatDebug("Fade line that never reaches its target: %s", line.c_str());
            continue;
        }
        m_Args.assign(tokens.begin() + 1, tokens.end());
        m_bActive = true;
        m_nAlpha = alpha;
        m_nTarget = target;
        m_nSpeed = std::max(speed, 0);  // a fade that starts at its target needs no speed
        m_nExtra = Util::ToInt(tokens[4]);
        m_dwMode = in ? kFadeIn : kFadeOut;
        PostColor();
        ++taken;
    }
    return taken;
}

std::uint32_t CFadeProducer::Update(std::uint32_t elapsed)
{
    if (!m_bActive)
        return m_dwMode;
    if (m_nAlpha != m_nTarget) {
        // Whole alpha units only: a tick too short for one unit does not move the alpha.
        const double step = std::trunc(static_cast<double>(m_nSpeed) * elapsed * 0.001);
        const std::int32_t distance = std::abs(m_nTarget - m_nAlpha);
        // Compared as a double before any cast, so a huge step from a long tick lands on the
        // target, and only steps below the distance are narrowed to an integer.
        if (step >= distance)
            m_nAlpha = m_nTarget;
        else
            m_nAlpha += m_nTarget > m_nAlpha ? static_cast<std::int32_t>(step) : -static_cast<std::int32_t>(step);
    }
    // Posted before the end is tested, so the paper also receives the target alpha itself.
    PostColor();
    if (m_nAlpha != m_nTarget)
        return 0;
    m_bActive = false;
    return m_dwMode;
}
