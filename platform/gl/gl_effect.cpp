/*
 * Composes the GLSL of each effect pass and runs the passes as GL programs. Create fills the unit
 * tables and sizes the pass lists; OnBeginPass builds a pass's program on first use, hands it its
 * values through Upload and makes the effect the device's drawing effect. OnCommit uploads again
 * while the pass is open, and OnEndPass releases the device. The base class's change stamps decide
 * which uniforms are sent, and m_committed holds the textures that draws read until the next
 * upload.
 */
#include "platform/gl/gl_effect.h"

#include <algorithm>
#include <utility>

#include "platform/debug.h"

namespace Platform {

namespace {

// The code of one stage of a pass: preamble, declarations, shared code, then the stage's own code
// whose main becomes the effect's part of the layer's main.
std::string StageSource(const char* preamble, const std::string& declarations, const EffectSource& source,
                        const EffectCode& code, const char* main)
{
    std::string text = preamble;
    text += declarations;
    for (const EffectCode& shared : source.shared)
        text += "#line " + std::to_string(shared.line) + "\n" + shared.text + "\n";
    // The effect's own main is renamed for the length of its code, so that the real main appended
    // below can call it. The #line directives make compiler faults name lines of the effect's
    // source instead of lines of this composed text.
    text += "#define main dev_EffectMain\n#line " + std::to_string(code.line) + "\n";
    text += code.text;
    // The leading newline matters: a directive must start its own line, and the code may end
    // without one. Without the #undef, the wrapper's main would be renamed as well.
    text += "\n#undef main\n";
    text += main;
    return text;
}

// The wrapper converts the position only after the effect's main has written it, and passes the
// effect's fog output on to the fragment stage.
const char* const kVertexMain =
    "void main() { dev_EffectMain(); gl_Position = DeviceClip(gl_Position); dev_FogFactor = oFog; }\n";
// oColor starts as opaque black, so an effect that leaves it unwritten still has a defined colour.
// The alpha test sees the effect's own alpha, before fog is applied.
const char* const kFragmentMain =
    "void main() { oColor = vec4(0.0, 0.0, 0.0, 1.0); dev_EffectMain(); if (!DevicePassesAlphaTest(oColor.a)) "
    "discard; dev_FragColor = DeviceFog(oColor); }\n";

} // namespace

namespace {

// The program texts of one pass, with the effect's declarations made once by the caller.
GlPassSources PassSources(const EffectSource& source, const std::string& declarations, const EffectPassSource& code)
{
    return {StageSource(VertexPreamble(), declarations, source, code.vertex, kVertexMain),
            StageSource(FragmentPreamble(), declarations, source, code.fragment, kFragmentMain)};
}

} // namespace

std::vector<std::vector<GlPassSources>> GlEffectPassSources(const EffectSource& source)
{
    const std::string declarations = EffectDeclarations(source);
    std::vector<std::vector<GlPassSources>> techniques;
    for (const EffectTechniqueSource& technique : source.techniques) {
        // This reference holds only until the next emplace_back on techniques, so it is used
        // within one iteration and no longer.
        std::vector<GlPassSources>& passes = techniques.emplace_back();
        for (const EffectPassSource& code : technique.passes)
            passes.push_back(PassSources(source, declarations, code));
    }
    return techniques;
}

GlEffect::GlEffect(std::shared_ptr<GlContext> context, EffectSource source, std::string name)
    : EffectCore(std::move(source), std::move(name)), m_context(std::move(context))
{
    // The context keeps a plain pointer, which the destructor must take out again; until then
    // TextureGone reaches the effect through this list.
    m_context->effects.push_back(this);
}

std::unique_ptr<GlEffect> GlEffect::Create(std::shared_ptr<GlContext> context, EffectSource source, std::string name)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlEffect> effect(new GlEffect(std::move(context), std::move(source), std::move(name)));
    for (const EffectParameter& parameter : effect->Source().parameters) {
        if (parameter.type != EffectType::Texture2D && parameter.type != EffectType::TextureCube)
            continue;
        // The unit indexes arrays of four, so it must be below 4. Units without a texture
        // parameter keep target 0, which UnitTarget and Upload take as unused.
        effect->m_unitTargets[parameter.unit] =
            parameter.type == EffectType::Texture2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
        // The leaf with the parameter's name gives the slot in the texture table, so Upload can
        // fetch the texture by unit without searching.
        for (std::uint32_t leaf : effect->Leaves()) {
            if (effect->Nodes()[leaf].name == parameter.name)
                effect->m_unitSlots[parameter.unit] = effect->Nodes()[leaf].texture;
        }
    }
    // Each technique gets its full count of empty passes here. The lists are not resized
    // afterwards, which keeps m_open valid while a pass is open.
    for (const EffectTechniqueSource& technique : effect->Source().techniques)
        effect->m_passes.emplace_back(technique.passes.size());
    return effect;
}

GlEffect::~GlEffect()
{
    std::erase(m_context->effects, this);
    // The device would otherwise keep a pointer to a destroyed effect when a pass is still open.
    if (m_context->device != nullptr && m_context->device->GetEffectPass() == this)
        m_context->device->SetEffectPass(nullptr);
    if (!m_context->IsCurrent())
        return;
    for (const std::vector<Pass>& passes : m_passes) {
        for (const Pass& pass : passes) {
            if (pass.program != 0)
                glDeleteProgram(pass.program);
        }
    }
}

bool GlEffect::Build(std::uint32_t technique, std::uint32_t index, Pass& pass)
{
    // Set before anything can fail, so that a broken pass is compiled and reported once and not at
    // every BeginPass.
    pass.tried = true;
    const EffectSource& source = Source();
    const GlPassSources texts =
        PassSources(source, EffectDeclarations(source), source.techniques[technique].passes[index]);
    std::string faults;
    pass.program = BuildProgram(texts.vertex, texts.fragment, &faults);
    if (pass.program == 0) {
        DebugOutput((Name() + ": technique " + source.techniques[technique].name + " pass " + std::to_string(index) +
                     " does not build:\n" + faults + "\n")
                        .c_str());
        return false;
    }
    // glUniform1i below acts on the program in use, so the program must be selected first.
    glUseProgram(pass.program);
    pass.deviceUniforms.Find(pass.program);
    for (std::uint32_t leaf : Leaves()) {
        const Node& node = Nodes()[leaf];
        // A name that the linked program does not use gives -1. GL ignores a glUniform1i to -1, so
        // the sampler branch needs no check.
        const GLint location = glGetUniformLocation(pass.program, node.name.c_str());
        if (node.type == EffectType::Texture2D || node.type == EffectType::TextureCube) {
            glUniform1i(location, static_cast<GLint>(node.unit));
            // Sampler units are set once and never change. The -1 keeps leafLocations in step with
            // Leaves() and makes Upload pass over the leaf.
            pass.leafLocations.push_back(-1);
        } else {
            pass.leafLocations.push_back(location);
        }
    }
    return true;
}

// Uniform values stay in their program, so each pass remembers the change count it was last
// brought up to. With uploaded at 7, a leaf stamped 9 is sent and one stamped 5 is skipped.
void GlEffect::Upload(Pass& pass)
{
    glUseProgram(pass.program);
    const std::vector<std::uint64_t>& stamps = LeafStamps();
    const std::uint32_t* words = Words().data();
    for (std::size_t leaf = 0; leaf < Leaves().size(); ++leaf) {
        const GLint location = pass.leafLocations[leaf];
        if (location < 0 || stamps[leaf] <= pass.uploaded)
            continue;
        const Node& node = Nodes()[Leaves()[leaf]];
        const std::uint32_t* value = words + node.firstWord;
        // Values are kept as 32-bit words whatever their type; float types are read through this
        // view and integers from the words themselves.
        const auto* floats = reinterpret_cast<const GLfloat*>(value);
        switch (node.type) {
        case EffectType::Float: glUniform1fv(location, 1, floats); break;
        case EffectType::Float2: glUniform2fv(location, 1, floats); break;
        case EffectType::Float3: glUniform3fv(location, 1, floats); break;
        case EffectType::Float4: glUniform4fv(location, 1, floats); break;
        // Stored row by row as the program's matrices are: GL reads them transposed into its columns.
        case EffectType::Float4x4: glUniformMatrix4fv(location, 1, GL_TRUE, floats); break;
        case EffectType::Int:
        case EffectType::Bool: glUniform1i(location, static_cast<GLint>(value[0])); break;
        default: break;
        }
    }
    // Taken after the loop, so later changes carry a higher stamp and go out at the next upload.
    pass.uploaded = ChangeCount();
    // Draws read this snapshot, so a texture set during a pass takes effect only at the next
    // commit or BeginPass.
    for (std::uint32_t unit = 0; unit < 4; ++unit)
        m_committed[unit] = m_unitTargets[unit] != 0 ? Textures()[m_unitSlots[unit]] : nullptr;
}

HRESULT GlEffect::OnBeginPass(std::uint32_t technique, std::uint32_t pass)
{
    if (!m_context->IsCurrent())
        return D3DERR_INVALIDCALL;
    Pass& opened = m_passes[technique][pass];
    // A failed build leaves program at 0, so this and later attempts to begin the pass are refused
    // below.
    if (!opened.tried)
        Build(technique, pass, opened);
    if (opened.program == 0)
        return D3DERR_INVALIDCALL;
    m_open = &opened;
    Upload(*m_open);
    if (m_context->device != nullptr)
        m_context->device->SetEffectPass(this);
    return D3D_OK;
}

void GlEffect::OnCommit()
{
    if (m_open != nullptr && m_context->IsCurrent())
        Upload(*m_open);
}

void GlEffect::OnEndPass()
{
    // Another effect may have become the device's drawing effect meanwhile; only this effect's own
    // entry is cleared.
    m_open = nullptr;
    if (m_context->device != nullptr && m_context->device->GetEffectPass() == this)
        m_context->device->SetEffectPass(nullptr);
}

void GlEffect::TextureGone(const IRenderBaseTexture* texture)
{
    // The base class drops the texture from the parameter values; the committed snapshot is
    // separate and has to be cleared too, or an open pass would go on reading the destroyed
    // texture.
    ForgetTexture(texture);
    for (IRenderBaseTexture*& committed : m_committed) {
        if (committed == texture)
            committed = nullptr;
    }
}

bool GlEffect::UnitTarget(std::uint32_t unit, GLenum& target) const
{
    if (unit >= 4 || m_unitTargets[unit] == 0)
        return false;
    target = m_unitTargets[unit];
    return true;
}

GLuint GlEffect::UnitTexture(std::uint32_t unit) const
{
    if (unit >= 4)
        return 0;
    GLenum target = GL_TEXTURE_2D;
    const GLuint name = GlTextureName(m_committed[unit], target);
    // A texture of the wrong kind counts as none: a cube texture set on a 2D sampler's unit gives
    // 0. Null textures and unused units give 0 as well.
    return target == m_unitTargets[unit] ? name : 0;
}

} // namespace Platform
