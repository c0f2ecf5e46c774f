#include "platform/gl/gl_draw.h"

#include <string>

#include "platform/gl/gl_effect.h"
#include "platform/gl/gl_objects.h"

namespace Platform {

namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY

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

const char* const kFixedFragmentShader = R"(
in vec4 vDiffuse;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform ivec4 uBound;
uniform ivec4 uColorArg1;
uniform ivec4 uColorArg2;
uniform ivec4 uAlphaArg1;
uniform ivec4 uAlphaArg2;

vec4 Argument(int argument, vec4 texel, vec4 current)
{
    int selected = argument & 15;
    if (selected == 0) return vDiffuse;
    if (selected == 2) return texel;
    return current;
}

vec4 Operate(int operation, vec4 first, vec4 second)
{
    if (operation == 2) return first;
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
    if (dev_ColorOp[stage] == 1) return false;
    vec3 color = Operate(dev_ColorOp[stage], Argument(uColorArg1[stage], texel, current),
                         Argument(uColorArg2[stage], texel, current)).rgb;
    float alpha = current.a;
    if (dev_AlphaOp[stage] != 1)
        alpha = Operate(dev_AlphaOp[stage], Argument(uAlphaArg1[stage], texel, current),
                        Argument(uAlphaArg2[stage], texel, current)).a;
    current = vec4(color, alpha);
    return true;
}

void main()
{
    // A stage without texture reads white.
    vec4 t0 = uBound.x != 0 ? texture(uTexture0, vTexCoord) : vec4(1.0);
    vec4 t1 = uBound.y != 0 ? texture(uTexture1, vTexCoord) : vec4(1.0);
    vec4 t2 = uBound.z != 0 ? texture(uTexture2, vTexCoord) : vec4(1.0);
    vec4 t3 = uBound.w != 0 ? texture(uTexture3, vTexCoord) : vec4(1.0);
    vec4 current = vDiffuse;
    if (Stage(0, t0, current) && Stage(1, t1, current) && Stage(2, t2, current))
        Stage(3, t3, current);
    if (!DevicePassesAlphaTest(current.a))
        discard;
    dev_FragColor = DeviceFog(current);
}
)";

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

GLint MinFilter(std::uint32_t minification, std::uint32_t mip)
{
    const bool linear = minification == D3DTEXF_LINEAR || minification == D3DTEXF_ANISOTROPIC;
    if (mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint AddressMode(std::uint32_t mode)
{
    switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

void ColorComponents(std::uint32_t color, float out[4])
{
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    out[3] = static_cast<float>(color >> 24) / 255.0f;
}

} // namespace

GlDrawing::GlDrawing()
{
    m_program = BuildProgram(std::string(kVertexPreamble) + kFixedVertexShader,
                             std::string(kFragmentPreamble) + kFixedFragmentShader, nullptr);
    m_textProgram = BuildProgram(kTextVertexShader, kTextFragmentShader, nullptr);
    if (m_program == 0 || m_textProgram == 0)
        return;
    glUseProgram(m_program);
    const char* const textures[] = {"uTexture0", "uTexture1", "uTexture2", "uTexture3"};
    for (GLint unit = 0; unit < 4; ++unit)
        glUniform1i(glGetUniformLocation(m_program, textures[unit]), unit);
    m_deviceUniforms.Find(m_program);
    m_uPretransformed = glGetUniformLocation(m_program, "uPretransformed");
    m_uBound = glGetUniformLocation(m_program, "uBound");
    m_uColorArg1 = glGetUniformLocation(m_program, "uColorArg1");
    m_uColorArg2 = glGetUniformLocation(m_program, "uColorArg2");
    m_uAlphaArg1 = glGetUniformLocation(m_program, "uAlphaArg1");
    m_uAlphaArg2 = glGetUniformLocation(m_program, "uAlphaArg2");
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
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlDrawing::Release()
{
    glDeleteProgram(m_program);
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
    m_program = m_textProgram = 0;
}

void GlDrawing::SamplerChanged(std::uint32_t sampler)
{
    if (sampler < 4)
        m_samplerDirty[sampler] = true;
}

void GlDrawing::ApplySampler(std::uint32_t sampler, const GlDrawStates& states)
{
    const std::uint32_t* values = states.sampler[sampler];
    const GLuint object = m_samplers[sampler];
    const std::uint32_t minification = values[D3DSAMP_MINFILTER];
    glSamplerParameteri(object, GL_TEXTURE_MIN_FILTER, MinFilter(minification, values[D3DSAMP_MIPFILTER]));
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
    glSamplerParameterf(object, GL_TEXTURE_LOD_BIAS, StateFloat(values[D3DSAMP_MIPMAPLODBIAS]));
    glSamplerParameterf(object, GL_TEXTURE_MIN_LOD, static_cast<float>(values[D3DSAMP_MAXMIPLEVEL]));
    if (states.maxAnisotropy > 0.0f) {
        const float wanted = minification == D3DTEXF_ANISOTROPIC ? static_cast<float>(values[D3DSAMP_MAXANISOTROPY]) : 1.0f;
        glSamplerParameterf(object, kTextureMaxAnisotropy,
                            wanted < 1.0f ? 1.0f : (wanted > states.maxAnisotropy ? states.maxAnisotropy : wanted));
    }
    m_samplerDirty[sampler] = false;
}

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
    glUseProgram(m_program);
    bool pretransformed = false;
    for (const VertexElement& element : *call.elements)
        pretransformed = pretransformed || element.usage == D3DDECLUSAGE_POSITIONT;
    glUniform1i(m_uPretransformed, pretransformed ? 1 : 0);
    m_deviceUniforms.Apply(states, true);
    GLint bound[4], colorArg1[4], colorArg2[4], alphaArg1[4], alphaArg2[4];
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        const std::uint32_t* values = states.stage[stage];
        colorArg1[stage] = static_cast<GLint>(values[D3DTSS_COLORARG1]);
        colorArg2[stage] = static_cast<GLint>(values[D3DTSS_COLORARG2]);
        alphaArg1[stage] = static_cast<GLint>(values[D3DTSS_ALPHAARG1]);
        alphaArg2[stage] = static_cast<GLint>(values[D3DTSS_ALPHAARG2]);
        // The fixed stages sample plain textures; a cube on a stage reads as none.
        GLenum target = GL_TEXTURE_2D;
        GLuint name = GlTextureName(textures[stage], target);
        if (target != GL_TEXTURE_2D)
            name = 0;
        bound[stage] = name != 0 ? 1 : 0;
        BindUnit(stage, GL_TEXTURE_2D, name, states);
    }
    glUniform4iv(m_uBound, 1, bound);
    glUniform4iv(m_uColorArg1, 1, colorArg1);
    glUniform4iv(m_uColorArg2, 1, colorArg2);
    glUniform4iv(m_uAlphaArg1, 1, alphaArg1);
    glUniform4iv(m_uAlphaArg2, 1, alphaArg2);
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
        if (!effect.UnitTarget(unit, target))
            continue;
        GLuint texture = effect.UnitTexture(unit);
        if (texture == 0)
            texture = target == GL_TEXTURE_2D ? m_white2D : m_whiteCube;
        BindUnit(unit, target, texture, states);
    }
    Submit(call);
}

void GlDrawing::Submit(const GlDrawCall& call)
{
    glBindVertexArray(m_vertexArray);
    std::size_t base = call.vertexOffset;
    if (call.vertexBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, call.vertexBuffer);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexBytes), call.vertices, GL_STREAM_DRAW);
        base = 0;
    }
    bool fed[kAttributeCount] = {};
    const auto stride = static_cast<GLsizei>(call.stride);
    for (const VertexElement& element : *call.elements) {
        const GLint location = AttributeLocation(element.usage, element.usageIndex);
        if (location < 0)
            continue;
        const auto* pointer = reinterpret_cast<const void*>(base + element.offset);
        glEnableVertexAttribArray(static_cast<GLuint>(location));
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.indexBytes), call.indices, GL_STREAM_DRAW);
        offset = 0;
    }
    glDrawElementsBaseVertex(call.mode, static_cast<GLsizei>(call.count), call.indexType,
                             reinterpret_cast<const void*>(offset), call.baseVertex);
}

void GlDrawing::DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color,
                           float targetWidth, float targetHeight)
{
    glUseProgram(m_textProgram);
    glBindVertexArray(m_textVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_textBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * 4 * sizeof(float)), vertices, GL_STREAM_DRAW);
    glUniform2f(m_uTextTarget, targetWidth, targetHeight);
    float components[4];
    ColorComponents(color, components);
    glUniform4fv(m_uTextColor, 1, components);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindSampler(0, 0);
    ++m_drawCount;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
}

} // namespace Platform
