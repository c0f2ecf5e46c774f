#include "platform/gl/gl_draw.h"

#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY

const char* const kDrawVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec2 aTexCoord;
uniform vec2 uTarget;
uniform int uPretransformed;
out vec4 vDiffuse;
out vec2 vTexCoord;
out float vDepth;
void main()
{
    vDiffuse = aDiffuse;
    vTexCoord = aTexCoord;
    if (uPretransformed != 0) {
        // Pixels with centres on whole numbers; rows top first are GL's rows from 0 up.
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = (aPosition.xy + 0.5) / uTarget * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
        vDepth = w;
    } else {
        // Clip coordinates with y up and depth from 0 to w, moved by half a pixel.
        vec4 p = vec4(aPosition.xyz, 1.0);
        gl_Position = vec4(p.x + p.w / uTarget.x, -p.y + p.w / uTarget.y, 2.0 * p.z - p.w, p.w);
        vDepth = p.w;
    }
}
)";

const char* const kDrawFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTexCoord;
in float vDepth;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform ivec4 uBound;
uniform ivec4 uColorOp;
uniform ivec4 uColorArg1;
uniform ivec4 uColorArg2;
uniform ivec4 uAlphaOp;
uniform ivec4 uAlphaArg1;
uniform ivec4 uAlphaArg2;
uniform int uAlphaFunc;
uniform float uAlphaRef;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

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
    if (uColorOp[stage] == 1) return false;
    vec3 color = Operate(uColorOp[stage], Argument(uColorArg1[stage], texel, current),
                         Argument(uColorArg2[stage], texel, current)).rgb;
    float alpha = current.a;
    if (uAlphaOp[stage] != 1)
        alpha = Operate(uAlphaOp[stage], Argument(uAlphaArg1[stage], texel, current),
                        Argument(uAlphaArg2[stage], texel, current)).a;
    current = vec4(color, alpha);
    return true;
}

bool Passes(float alpha)
{
    float value = floor(alpha * 255.0 + 0.5);
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return value < uAlphaRef;
    if (uAlphaFunc == 3) return value == uAlphaRef;
    if (uAlphaFunc == 4) return value <= uAlphaRef;
    if (uAlphaFunc == 5) return value > uAlphaRef;
    if (uAlphaFunc == 6) return value != uAlphaRef;
    if (uAlphaFunc == 7) return value >= uAlphaRef;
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
    if (!Passes(current.a))
        discard;
    if (uFog != 0) {
        float span = uFogRange.y - uFogRange.x;
        float kept = span != 0.0 ? clamp((uFogRange.y - vDepth) / span, 0.0, 1.0) : (vDepth < uFogRange.y ? 1.0 : 0.0);
        current.rgb = mix(uFogColor, current.rgb, kept);
    }
    fragColor = current;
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

GLuint CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "OpenGL shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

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

float FloatOf(std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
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
    m_program = LinkProgram(kDrawVertexShader, kDrawFragmentShader);
    m_textProgram = LinkProgram(kTextVertexShader, kTextFragmentShader);
    if (m_program == 0 || m_textProgram == 0)
        return;
    glUseProgram(m_program);
    const char* const textures[] = {"uTexture0", "uTexture1", "uTexture2", "uTexture3"};
    for (GLint unit = 0; unit < 4; ++unit)
        glUniform1i(glGetUniformLocation(m_program, textures[unit]), unit);
    m_uTarget = glGetUniformLocation(m_program, "uTarget");
    m_uPretransformed = glGetUniformLocation(m_program, "uPretransformed");
    m_uBound = glGetUniformLocation(m_program, "uBound");
    m_uColorOp = glGetUniformLocation(m_program, "uColorOp");
    m_uColorArg1 = glGetUniformLocation(m_program, "uColorArg1");
    m_uColorArg2 = glGetUniformLocation(m_program, "uColorArg2");
    m_uAlphaOp = glGetUniformLocation(m_program, "uAlphaOp");
    m_uAlphaArg1 = glGetUniformLocation(m_program, "uAlphaArg1");
    m_uAlphaArg2 = glGetUniformLocation(m_program, "uAlphaArg2");
    m_uAlphaFunc = glGetUniformLocation(m_program, "uAlphaFunc");
    m_uAlphaRef = glGetUniformLocation(m_program, "uAlphaRef");
    m_uFog = glGetUniformLocation(m_program, "uFog");
    m_uFogColor = glGetUniformLocation(m_program, "uFogColor");
    m_uFogRange = glGetUniformLocation(m_program, "uFogRange");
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
    glSamplerParameterf(object, GL_TEXTURE_LOD_BIAS, FloatOf(values[D3DSAMP_MIPMAPLODBIAS]));
    glSamplerParameterf(object, GL_TEXTURE_MIN_LOD, static_cast<float>(values[D3DSAMP_MAXMIPLEVEL]));
    if (states.maxAnisotropy > 0.0f) {
        const float wanted = minification == D3DTEXF_ANISOTROPIC ? static_cast<float>(values[D3DSAMP_MAXANISOTROPY]) : 1.0f;
        glSamplerParameterf(object, kTextureMaxAnisotropy,
                            wanted < 1.0f ? 1.0f : (wanted > states.maxAnisotropy ? states.maxAnisotropy : wanted));
    }
    m_samplerDirty[sampler] = false;
}

void GlDrawing::Draw(const GlDrawCall& call, const GlDrawStates& states)
{
    const std::uint32_t* render = states.render;
    glUseProgram(m_program);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexBytes), call.vertices, GL_STREAM_DRAW);
    const bool pretransformed = (call.fvf & D3DFVF_XYZRHW) != 0;
    const auto stride = static_cast<GLsizei>(call.stride);
    std::size_t offset = 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    offset += pretransformed ? 16 : 12;
    if (call.fvf & D3DFVF_DIFFUSE) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offset));
        offset += 4;
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (call.fvf & D3DFVF_TEX1) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0.0f, 0.0f);
    }

    glUniform2f(m_uTarget, states.targetWidth, states.targetHeight);
    glUniform1i(m_uPretransformed, pretransformed ? 1 : 0);
    GLint bound[4], colorOp[4], colorArg1[4], colorArg2[4], alphaOp[4], alphaArg1[4], alphaArg2[4];
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        const std::uint32_t* values = states.stage[stage];
        bound[stage] = states.textures[stage] != 0 ? 1 : 0;
        colorOp[stage] = static_cast<GLint>(values[D3DTSS_COLOROP]);
        colorArg1[stage] = static_cast<GLint>(values[D3DTSS_COLORARG1]);
        colorArg2[stage] = static_cast<GLint>(values[D3DTSS_COLORARG2]);
        alphaOp[stage] = static_cast<GLint>(values[D3DTSS_ALPHAOP]);
        alphaArg1[stage] = static_cast<GLint>(values[D3DTSS_ALPHAARG1]);
        alphaArg2[stage] = static_cast<GLint>(values[D3DTSS_ALPHAARG2]);
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, states.textures[stage]);
        if (m_samplerDirty[stage])
            ApplySampler(stage, states);
        glBindSampler(stage, m_samplers[stage]);
    }
    glUniform4iv(m_uBound, 1, bound);
    glUniform4iv(m_uColorOp, 1, colorOp);
    glUniform4iv(m_uColorArg1, 1, colorArg1);
    glUniform4iv(m_uColorArg2, 1, colorArg2);
    glUniform4iv(m_uAlphaOp, 1, alphaOp);
    glUniform4iv(m_uAlphaArg1, 1, alphaArg1);
    glUniform4iv(m_uAlphaArg2, 1, alphaArg2);
    glUniform1i(m_uAlphaFunc, render[D3DRS_ALPHATESTENABLE] != 0 ? static_cast<GLint>(render[D3DRS_ALPHAFUNC])
                                                                  : static_cast<GLint>(D3DCMP_ALWAYS));
    glUniform1f(m_uAlphaRef, static_cast<float>(render[D3DRS_ALPHAREF] & 0xFF));
    const bool fog = render[D3DRS_FOGENABLE] != 0 &&
                     (render[D3DRS_FOGTABLEMODE] == D3DFOG_LINEAR || render[D3DRS_FOGVERTEXMODE] == D3DFOG_LINEAR);
    glUniform1i(m_uFog, fog ? 1 : 0);
    float fogColor[4];
    ColorComponents(render[D3DRS_FOGCOLOR], fogColor);
    glUniform3f(m_uFogColor, fogColor[0], fogColor[1], fogColor[2]);
    glUniform2f(m_uFogRange, FloatOf(render[D3DRS_FOGSTART]), FloatOf(render[D3DRS_FOGEND]));

    if (call.indices == nullptr) {
        glDrawArrays(call.mode, 0, static_cast<GLsizei>(call.vertexCount));
        return;
    }
    const std::size_t indexBytes = call.indexCount * (call.indexType == GL_UNSIGNED_SHORT ? 2 : 4);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), call.indices, GL_STREAM_DRAW);
    glDrawElementsBaseVertex(call.mode, static_cast<GLsizei>(call.indexCount), call.indexType, nullptr, call.baseVertex);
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
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
}

} // namespace Platform
