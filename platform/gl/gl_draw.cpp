/*
 * Turns the device's Direct3D-style states and vertex layouts into OpenGL draws. A fixed-stage
 * draw reduces the states and textures to a variant key, finds or builds the program for it, binds
 * the units and submits; an effect draw takes its program and textures from the effect and shares
 * the unit binding and submission. Sampler changes only set a dirty flag, and the GL sampler
 * object is rewritten when its unit is next bound. Glyphs go through a program, vertex array and
 * buffer of their own. Everything needs the GL context current, from construction to release.
 */
#include "platform/gl/gl_draw.h"

#include <array>
#include <string>

#include "platform/gl/gl_effect.h"
#include "platform/gl/gl_objects.h"

namespace Platform {

namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY

// Has no version line of its own: the constructor puts VertexPreamble() in front of it. Fog falls
// from 1 at the near end of dev_FogRange to 0 at the far end: with a range of 10 to 50, a w of 20
// gives (50 - 20) / 40 = 0.75. When both ends are equal the division is avoided and fog becomes a
// step at that depth.
const char* const kFixedVertexShader = R"(
uniform int uPretransformed;
out vec4 vDiffuse;
out vec2 vTexCoord;
void main()
{
    vDiffuse = inColor0;
    vTexCoord = inTexCoord0.xy;
    vec4 clip = uPretransformed != 0 ? PretransformedPosition(inPosition) : vec4(inPosition.xyz, 1.0);
    gl_Position = DeviceClip(clip);
    // Linear fog by the depth in view space (w).
    float span = dev_FogRange.y - dev_FogRange.x;
    dev_FogFactor = span != 0.0 ? (dev_FogRange.y - clip.w) / span : (clip.w < dev_FogRange.y ? 1.0 : 0.0);
}
)";

// The fixed stages' fragment program. The states it reads come as constants of the variant
// (FixedVariant::Declarations), so that the compiler keeps only the operations the stages ask for.
const char* const kFixedFragmentShader = R"(
in vec4 vDiffuse;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;

// An argument selector: 0 the diffuse colour, 2 the stage's texel, else the current colour.
vec4 Argument(int selected, vec4 texel, vec4 current)
{
    if (selected == 0) return vDiffuse;
    if (selected == 2) return texel;
    return current;
}

vec4 Operate(int operation, vec4 first, vec4 second)
{
    if (operation == 3) return second;
    if (operation == 4) return first * second;
    if (operation == 5) return min(first * second * 2.0, 1.0);
    if (operation == 6) return min(first * second * 4.0, 1.0);
    if (operation == 7) return min(first + second, 1.0);
    return first;
}

// One stage; false when it is disabled, which ends the stages.
bool Stage(int stage, vec4 texel, inout vec4 current)
{
    if (kColorOp[stage] == 1) return false;
    vec3 color = Operate(kColorOp[stage], Argument(kColorArg1[stage], texel, current),
                         Argument(kColorArg2[stage], texel, current)).rgb;
    float alpha = current.a;
    if (kAlphaOp[stage] != 1)
        alpha = Operate(kAlphaOp[stage], Argument(kAlphaArg1[stage], texel, current),
                        Argument(kAlphaArg2[stage], texel, current)).a;
    current = vec4(color, alpha);
    return true;
}

void main()
{
    // A stage without texture reads white.
    vec4 t0 = kBound.x != 0 ? texture(uTexture0, vTexCoord) : vec4(1.0);
    vec4 t1 = kBound.y != 0 ? texture(uTexture1, vTexCoord) : vec4(1.0);
    vec4 t2 = kBound.z != 0 ? texture(uTexture2, vTexCoord) : vec4(1.0);
    vec4 t3 = kBound.w != 0 ? texture(uTexture3, vTexCoord) : vec4(1.0);
    vec4 current = vDiffuse;
    if (Stage(0, t0, current) && Stage(1, t1, current) && Stage(2, t2, current))
        Stage(3, t3, current);
    if (!PassesAlphaTest(kAlphaFunc, current.a))
        discard;
    dev_FragColor = Fogged(kFog, current);
}
)";

// Complete in itself, without the preamble. Positions are in target pixels and map to -1 to 1: on
// a target 640 wide, x 0 gives -1, 320 gives 0 and 640 gives 1. Y is not flipped, so y 0 lands on
// clip -1. Location 0 has to match the attribute the constructor sets up in the text vertex array.
const char* const kTextVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aGlyph;
uniform vec2 uTarget;
out vec2 vTexCoord;
void main()
{
    vTexCoord = aGlyph.zw;
    gl_Position = vec4(aGlyph.xy / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage scales alpha only and the colour is not premultiplied, so the caller's blending has to
// multiply by source alpha.
const char* const kTextFragmentShader = R"(#version 330 core
in vec2 vTexCoord;
uniform sampler2D uAtlas;
uniform vec4 uColor;
out vec4 fragColor;
void main()
{
    fragColor = vec4(uColor.rgb, uColor.a * texture(uAtlas, vTexCoord).r);
}
)";

// Direct3D keeps the filter within a level and the filter between levels apart, while GL has one
// value for both. Point minification with a linear mip filter, for example, gives
// GL_NEAREST_MIPMAP_LINEAR.
GLint MinFilter(std::uint32_t minification, std::uint32_t mip)
{
    // GL has no anisotropic filter value: it counts as linear here, and ApplySampler sets the
    // degree separately.
    const bool linear = minification == D3DTEXF_LINEAR || minification == D3DTEXF_ANISOTROPIC;
    if (mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// A mode without a case of its own repeats, as plain wrapping does.
GLint AddressMode(std::uint32_t mode)
{
    switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// Splits a packed colour with alpha in the top byte into red, green, blue, alpha from 0 to 1:
// 0x80FF4000 gives about 1.0, 0.25, 0.0, 0.5.
void ColorComponents(std::uint32_t color, float out[4])
{
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    out[3] = static_cast<float>(color >> 24) / 255.0f;
}

// An argument's selector as the fixed program reads it: 0 diffuse, 2 texture, 1 anything else
// (the current colour).
std::uint8_t ArgumentSelector(std::uint32_t argument)
{
    // Only the low four bits choose the source; higher bits are dropped, so 18 reads as 2, the
    // texture.
    const std::uint32_t selected = argument & 15;
    return static_cast<std::uint8_t>(selected == 0 || selected == 2 ? selected : 1);
}

// An operation as the fixed program tells them apart: 1 disables, 3 to 7 have their own meaning,
// every other one selects the first argument (2).
std::uint8_t StageOperation(std::uint32_t operation)
{
    // Folding every other operation into 2 also lets states that differ only in such operations
    // share one program.
    return static_cast<std::uint8_t>(operation == 1 || (operation >= 3 && operation <= 7) ? operation : 2);
}

} // namespace

// Reduces the states to the key of m_fixedPrograms. Whatever the shader would not read has to stay
// at its default here, otherwise equal programs would be built again under different keys.
GlDrawing::FixedVariant GlDrawing::FixedVariant::Of(const GlDrawStates& states, const bool bound[4])
{
    FixedVariant variant;
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        const std::uint32_t* values = states.stage[stage];
        const std::uint8_t colorOp = StageOperation(values[D3DTSS_COLOROP]);
        if (colorOp == 1)
            break;  // the stages from here on are not read
        variant.colorOp[stage] = colorOp;
        variant.alphaOp[stage] = StageOperation(values[D3DTSS_ALPHAOP]);
        variant.colorArg1[stage] = ArgumentSelector(values[D3DTSS_COLORARG1]);
        variant.colorArg2[stage] = ArgumentSelector(values[D3DTSS_COLORARG2]);
        // With alpha disabled the shader keeps the current alpha and never looks at the selectors,
        // so they stay out of the key.
        if (variant.alphaOp[stage] != 1) {
            variant.alphaArg1[stage] = ArgumentSelector(values[D3DTSS_ALPHAARG1]);
            variant.alphaArg2[stage] = ArgumentSelector(values[D3DTSS_ALPHAARG2]);
        }
        variant.bound[stage] = bound[stage] ? 1 : 0;
    }
    // A comparison outside 1 to 7 is stored as D3DCMP_ALWAYS, so such values share one key.
    const std::uint32_t func = AlphaTestFunc(states);
    variant.alphaFunc = static_cast<std::uint8_t>(func >= 1 && func <= 7 ? func : D3DCMP_ALWAYS);
    variant.fog = FogOn(states, true);
    return variant;
}

// The text goes between the fragment preamble and the shader body, because GLSL needs the
// constants declared before their use. The names must match those in kFixedFragmentShader. A
// default variant starts with "const ivec4 kColorOp = ivec4(1, 1, 1, 1);".
std::string GlDrawing::FixedVariant::Declarations() const
{
    const auto vector = [](const char* name, const std::array<std::uint8_t, 4>& values) {
        return std::string("const ivec4 ") + name + " = ivec4(" + std::to_string(values[0]) + ", " +
               std::to_string(values[1]) + ", " + std::to_string(values[2]) + ", " + std::to_string(values[3]) +
               ");\n";
    };
    return vector("kColorOp", colorOp) + vector("kAlphaOp", alphaOp) + vector("kColorArg1", colorArg1) +
           vector("kColorArg2", colorArg2) + vector("kAlphaArg1", alphaArg1) + vector("kAlphaArg2", alphaArg2) +
           vector("kBound", bound) + "const int kAlphaFunc = " + std::to_string(alphaFunc) + ";\n" +
           "const bool kFog = " + (fog ? "true" : "false") + ";\n";
}

GlDrawing::GlDrawing()
{
    m_textProgram = BuildProgram(kTextVertexShader, kTextFragmentShader, nullptr);
    // The variant of the device's first states shows that the fixed program builds.
    m_fixedVertexShader = std::string(VertexPreamble()) + kFixedVertexShader;
    // FixedProgram reads m_fixedVertexShader, so that string has to be assembled first. On failure
    // m_valid stays false and the buffers, samplers and white textures are not made.
    if (m_textProgram == 0 || FixedProgram(FixedVariant{}).program == 0)
        return;
    m_valid = true;
    // Uniforms are written to the program in use, so it is selected first. Unit 0 is the one
    // DrawGlyphs binds the atlas to.
    glUseProgram(m_textProgram);
    glUniform1i(glGetUniformLocation(m_textProgram, "uAtlas"), 0);
    m_uTextTarget = glGetUniformLocation(m_textProgram, "uTarget");
    m_uTextColor = glGetUniformLocation(m_textProgram, "uColor");
    glUseProgram(0);

    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glGenVertexArrays(1, &m_textVertexArray);
    glGenBuffers(1, &m_textBuffer);
    // The vertex array remembers the attribute layout and the buffer it reads, so DrawGlyphs only
    // has to refill m_textBuffer.
    glBindVertexArray(m_textVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_textBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glGenSamplers(4, m_samplers);
    const std::uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &m_white2D);
    glBindTexture(GL_TEXTURE_2D, m_white2D);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenTextures(1, &m_whiteCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_whiteCube);
    // The face targets are consecutive values, and a cube texture is complete only with all six
    // faces defined.
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Looks at the variant drawn last, then in the map, and builds only when both miss. The returned
// reference stays valid until Release, since std::map does not move its entries on insertion. A
// build leaves the new program in use.
const GlDrawing::FixedProgramOf& GlDrawing::FixedProgram(const FixedVariant& variant)
{
    if (m_lastFixed != nullptr && m_lastFixed->first == variant)
        return m_lastFixed->second;
    auto found = m_fixedPrograms.find(variant);
    if (found == m_fixedPrograms.end()) {
        FixedProgramOf made;
        made.program = BuildProgram(m_fixedVertexShader,
                                    std::string(FragmentPreamble()) + variant.Declarations() + kFixedFragmentShader,
                                    nullptr);
        if (made.program != 0) {
            glUseProgram(made.program);
            const char* const textures[] = {"uTexture0", "uTexture1", "uTexture2", "uTexture3"};
            // Sampler uniform n reads unit n, which is how DrawFixed binds stage n. The assignment
            // stays with the program, so once is enough.
            for (GLint unit = 0; unit < 4; ++unit)
                glUniform1i(glGetUniformLocation(made.program, textures[unit]), unit);
            made.deviceUniforms.Find(made.program);
            made.pretransformed = glGetUniformLocation(made.program, "uPretransformed");
        }
        // A failed build is stored too, with program 0, so the same variant is not compiled again
        // at every draw.
        found = m_fixedPrograms.emplace(variant, made).first;
    }
    m_lastFixed = &*found;
    return found->second;
}

void GlDrawing::Release()
{
    for (const auto& [variant, fixed] : m_fixedPrograms)
        glDeleteProgram(fixed.program);
    m_fixedPrograms.clear();
    // The pointer refers to an entry of the map just cleared; kept, it would make the next
    // FixedProgram call read freed memory.
    m_lastFixed = nullptr;
    m_valid = false;
    glDeleteProgram(m_textProgram);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteVertexArrays(1, &m_textVertexArray);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteBuffers(1, &m_textBuffer);
    glDeleteSamplers(4, m_samplers);
    glDeleteTextures(1, &m_white2D);
    glDeleteTextures(1, &m_whiteCube);
    m_white2D = m_whiteCube = 0;
    m_textProgram = 0;
}

// Only marks the sampler; BindUnit writes the states at the next draw that uses the unit, so
// several changes in between cost one update.
void GlDrawing::SamplerChanged(std::uint32_t sampler)
{
    if (sampler < 4)
        m_samplerDirty[sampler] = true;
}

// Rewrites all parameters of one sampler object from the current states, then clears its dirty
// flag. The index must be below 4.
void GlDrawing::ApplySampler(std::uint32_t sampler, const GlDrawStates& states)
{
    const std::uint32_t* values = states.sampler[sampler];
    const GLuint object = m_samplers[sampler];
    const std::uint32_t minification = values[D3DSAMP_MINFILTER];
    glSamplerParameteri(object, GL_TEXTURE_MIN_FILTER, MinFilter(minification, values[D3DSAMP_MIPFILTER]));
    // Magnification has no mip levels, so anything but point or none becomes linear, anisotropic
    // included.
    glSamplerParameteri(object, GL_TEXTURE_MAG_FILTER,
                        values[D3DSAMP_MAGFILTER] == D3DTEXF_POINT || values[D3DSAMP_MAGFILTER] == D3DTEXF_NONE
                            ? GL_NEAREST
                            : GL_LINEAR);
    glSamplerParameteri(object, GL_TEXTURE_WRAP_S, AddressMode(values[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(object, GL_TEXTURE_WRAP_T, AddressMode(values[D3DSAMP_ADDRESSV]));
    glSamplerParameteri(object, GL_TEXTURE_WRAP_R, AddressMode(values[D3DSAMP_ADDRESSW]));
    float border[4];
    ColorComponents(values[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(object, GL_TEXTURE_BORDER_COLOR, border);
    // The bias is a float kept in an integer state, hence StateFloat; the mip level below is a
    // real integer and is converted by value.
    glSamplerParameterf(object, GL_TEXTURE_LOD_BIAS, StateFloat(values[D3DSAMP_MIPMAPLODBIAS]));
    // D3DSAMP_MAXMIPLEVEL names the most detailed level allowed, which is GL's lower limit: 2
    // keeps levels 0 and 1 from being sampled.
    glSamplerParameterf(object, GL_TEXTURE_MIN_LOD, static_cast<float>(values[D3DSAMP_MAXMIPLEVEL]));
    if (states.maxAnisotropy > 0.0f) {
        // Kept between 1 and the device's maximum: 16 wanted on a device with 8 gives 8, and 0
        // gives 1. Other filters write 1, which clears a degree set earlier.
        const float wanted = minification == D3DTEXF_ANISOTROPIC ? static_cast<float>(values[D3DSAMP_MAXANISOTROPY]) : 1.0f;
        glSamplerParameterf(object, kTextureMaxAnisotropy,
                            wanted < 1.0f ? 1.0f : (wanted > states.maxAnisotropy ? states.maxAnisotropy : wanted));
    }
    m_samplerDirty[sampler] = false;
}

// The active unit has to be chosen before the texture is bound, since glBindTexture acts on that
// unit. The sampler object is bound on each call because DrawGlyphs takes it off unit 0.
void GlDrawing::BindUnit(std::uint32_t unit, GLenum target, GLuint texture, const GlDrawStates& states)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, texture);
    if (m_samplerDirty[unit])
        ApplySampler(unit, states);
    glBindSampler(unit, m_samplers[unit]);
}

void GlDrawing::DrawFixed(const GlDrawCall& call, IRenderBaseTexture* const textures[4], const GlDrawStates& states)
{
    // Textures are resolved before the program is chosen, because which stages hold one is part of
    // the variant. A stage without one reads white in the shader.
    bool bound[4];
    GLuint names[4];
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        // The fixed stages sample plain textures; a cube on a stage reads as none.
        GLenum target = GL_TEXTURE_2D;
        names[stage] = GlTextureName(textures[stage], target);
        if (target != GL_TEXTURE_2D)
            names[stage] = 0;
        bound[stage] = names[stage] != 0;
    }
    const FixedProgramOf& fixed = FixedProgram(FixedVariant::Of(states, bound));
    if (fixed.program == 0)
        return;
    glUseProgram(fixed.program);
    // One element with the D3DDECLUSAGE_POSITIONT usage makes the whole draw pre-transformed.
    bool pretransformed = false;
    for (const VertexElement& element : *call.elements)
        pretransformed = pretransformed || element.usage == D3DDECLUSAGE_POSITIONT;
    glUniform1i(fixed.pretransformed, pretransformed ? 1 : 0);
    fixed.deviceUniforms.Apply(states, true);
    // All four units are bound, also with name 0, so no texture of an earlier draw stays on them.
    for (std::uint32_t stage = 0; stage < 4; ++stage)
        BindUnit(stage, GL_TEXTURE_2D, names[stage], states);
    Submit(call);
}

void GlDrawing::DrawEffect(const GlDrawCall& call, const GlEffect& effect, const GlDrawStates& states)
{
    const GlEffect::Pass* pass = effect.OpenPassProgram();
    if (pass == nullptr)
        return;
    glUseProgram(pass->program);
    pass->deviceUniforms.Apply(states, false);
    for (std::uint32_t unit = 0; unit < 4; ++unit) {
        GLenum target = GL_TEXTURE_2D;
        // A unit the effect reports no target for keeps whatever was bound to it.
        if (!effect.UnitTarget(unit, target))
            continue;
        GLuint texture = effect.UnitTexture(unit);
        // The substitute has to be of the sampler's own kind, so the target decides between the
        // plain and the cube texture.
        if (texture == 0)
            texture = target == GL_TEXTURE_2D ? m_white2D : m_whiteCube;
        BindUnit(unit, target, texture, states);
    }
    Submit(call);
}

// Expects the program, its uniforms and the textures to be set already. One vertex array serves
// these draws, so the whole attribute layout is set again each time.
void GlDrawing::Submit(const GlDrawCall& call)
{
    glBindVertexArray(m_vertexArray);
    std::size_t base = call.vertexOffset;
    if (call.vertexBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, call.vertexBuffer);
    } else {
        // Vertices in memory are copied into the shared stream buffer, replacing its contents.
        // They start at its beginning, so vertexOffset does not apply.
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexBytes), call.vertices, GL_STREAM_DRAW);
        base = 0;
    }
    bool fed[kAttributeCount] = {};
    const auto stride = static_cast<GLsizei>(call.stride);
    for (const VertexElement& element : *call.elements) {
        // An element without an attribute is skipped; its bytes are still stepped over through the
        // stride.
        const GLint location = AttributeLocation(element.usage, element.usageIndex);
        if (location < 0)
            continue;
        // With a buffer bound the pointer is a byte offset into it: base 64 and element offset 12
        // read from byte 76.
        const auto* pointer = reinterpret_cast<const void*>(base + element.offset);
        glEnableVertexAttribArray(static_cast<GLuint>(location));
        // A D3DCOLOR lies in memory as blue, green, red, alpha; GL_BGRA restores the order and
        // normalizing maps 0 to 255 onto 0 to 1. The other types are taken as consecutive float
        // types, so D3DDECLTYPE_FLOAT3 gives 3 components.
        if (element.type == D3DDECLTYPE_D3DCOLOR)
            glVertexAttribPointer(static_cast<GLuint>(location), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
        else
            glVertexAttribPointer(static_cast<GLuint>(location), element.type - D3DDECLTYPE_FLOAT1 + 1, GL_FLOAT,
                                  GL_FALSE, stride, pointer);
        fed[location] = true;
    }
    for (GLuint location = 0; location < kAttributeCount; ++location) {
        if (fed[location])
            continue;
        // The array may still be enabled from an earlier draw with another layout and would then
        // read through its old pointer.
        glDisableVertexAttribArray(location);
        // A vertex without colour is white; other missing values read 0, 0, 0, 1.
        const float value = location == 4 ? 1.0f : 0.0f;
        glVertexAttrib4f(location, value, value, value, 1.0f);
    }
    ++m_drawCount;
    if (!call.indexed) {
        glDrawArrays(call.mode, call.first, static_cast<GLsizei>(call.count));
        return;
    }
    std::size_t offset = call.indexOffset;
    if (call.indexBuffer != 0) {
        // The index buffer binding belongs to the bound vertex array, so it has to follow
        // glBindVertexArray above.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.indexBytes), call.indices, GL_STREAM_DRAW);
        offset = 0;
    }
    // baseVertex is added to each index after it is read: index 5 with a base of 100 fetches
    // vertex 105, without moving the attribute pointers.
    glDrawElementsBaseVertex(call.mode, static_cast<GLsizei>(call.count), call.indexType,
                             reinterpret_cast<const void*>(offset), call.baseVertex);
}

// Leaves its program, vertex array and the atlas on unit 0 bound; the other draws select their
// own.
void GlDrawing::DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color,
                           float targetWidth, float targetHeight)
{
    glUseProgram(m_textProgram);
    glBindVertexArray(m_textVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_textBuffer);
    // Each vertex is four floats, so a quad of 6 vertices uploads 96 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * 4 * sizeof(float)), vertices, GL_STREAM_DRAW);
    glUniform2f(m_uTextTarget, targetWidth, targetHeight);
    float components[4];
    ColorComponents(color, components);
    glUniform4fv(m_uTextColor, 1, components);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Without a sampler object the atlas is read with its own texture parameters, not with the
    // filtering of device sampler 0.
    glBindSampler(0, 0);
    ++m_drawCount;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
}

} // namespace Platform
