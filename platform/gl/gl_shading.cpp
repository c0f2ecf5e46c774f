/*
 * Supplies the GLSL text and the uniform values that make GL programs follow Direct3D's rules for
 * clip space, pixel centres, alpha test and fog. A program's source starts with a preamble,
 * BuildProgram compiles and links it, Find looks up the uniforms the preambles declare, and Apply
 * sends the draw states to them. Find must run on the linked program before Apply, which needs
 * that program to be current. Attribute slots, uniform names and the 0 to 255 alpha scale appear
 * in both the GLSL and the C++ code, so they must change together.
 */
#include "platform/gl/gl_shading.h"

#include <cstring>

namespace Platform {

namespace {

// Returns 0 on failure with the shader already deleted, so the caller has nothing to release. The
// log buffer limits the text added to errors to 4095 characters.
GLuint CompileShader(GLenum kind, const std::string& source, std::string* errors)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        if (errors != nullptr)
            *errors += log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

float StateFloat(std::uint32_t bits)
{
    // Copies the bits instead of converting the number: 0x3F800000 gives 1.0, not 1065353216.0.
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The slots repeat the layout locations in VertexPreamble. COLOR 1 gives 4 + 1 = 5 and TEXCOORD 3
// gives 6 + 3 = 9, the last of the kAttributeCount slots.
GLint AttributeLocation(std::uint8_t usage, std::uint8_t usageIndex)
{
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: return usageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return usageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_BLENDINDICES: return usageIndex == 0 ? 2 : -1;
    case D3DDECLUSAGE_NORMAL: return usageIndex == 0 ? 3 : -1;
    case D3DDECLUSAGE_COLOR: return usageIndex <= 1 ? 4 + usageIndex : -1;
    case D3DDECLUSAGE_TEXCOORD: return usageIndex <= 3 ? 6 + usageIndex : -1;
    default: return -1;
    }
}

const char* VertexPreamble()
{
    // GLSL wants #version before any other code, so this text must start the source. On a target
    // 800 wide, a pre-transformed x of 0 becomes clip x -1, and DeviceClip adds 1/800, which lands
    // on GL's first pixel centre at 0.5. Negating y puts the top row at GL's row 0, and 2z - w
    // stretches depth from 0..w to -w..w.
    return R"(#version 330 core
#define DEV_VERTEX 1
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inBlendWeight;
layout(location = 2) in vec4 inBlendIndices;
layout(location = 3) in vec3 inNormal;
layout(location = 4) in vec4 inColor0;
layout(location = 5) in vec4 inColor1;
layout(location = 6) in vec4 inTexCoord0;
layout(location = 7) in vec4 inTexCoord1;
layout(location = 8) in vec4 inTexCoord2;
layout(location = 9) in vec4 inTexCoord3;
uniform vec2 dev_Target;
uniform vec2 dev_FogRange;
uniform ivec4 dev_ColorOp;
uniform ivec4 dev_AlphaOp;
out float dev_FogFactor;
float oFog = 1.0;

// A pre-transformed position (pixels with centres on whole numbers, reciprocal w) in the device's
// clip space.
vec4 PretransformedPosition(vec4 p)
{
    float w = p.w != 0.0 ? 1.0 / p.w : 1.0;
    return vec4((p.x / dev_Target.x * 2.0 - 1.0) * w, (1.0 - p.y / dev_Target.y * 2.0) * w, p.z * w, w);
}

// The device's clip space (y up, depth 0 .. w, pixel centres on whole pixel coordinates) in GL's,
// for targets whose top row is GL's row 0.
vec4 DeviceClip(vec4 p)
{
    return vec4(p.x + p.w / dev_Target.x, -p.y + p.w / dev_Target.y, 2.0 * p.z - p.w, p.w);
}
)";
}

const char* FragmentPreamble()
{
    // Alpha is rounded to 0..255 before the test, so 0.5 becomes 128 and equality with
    // dev_AlphaRef compares whole numbers. A fog factor of 1 keeps the colour, 0 gives the fog
    // colour, and alpha passes through unchanged.
    return R"(#version 330 core
#define DEV_FRAGMENT 1
uniform ivec4 dev_ColorOp;
uniform ivec4 dev_AlphaOp;
uniform int dev_AlphaFunc;
uniform float dev_AlphaRef;
uniform int dev_Fog;
uniform vec3 dev_FogColor;
in float dev_FogFactor;
out vec4 dev_FragColor;
vec4 oColor;

// The alpha test by a comparison (D3DCMP values; others pass) against dev_AlphaRef.
bool PassesAlphaTest(int func, float alpha)
{
    float value = floor(alpha * 255.0 + 0.5);
    if (func == 1) return false;
    if (func == 2) return value < dev_AlphaRef;
    if (func == 3) return value == dev_AlphaRef;
    if (func == 4) return value <= dev_AlphaRef;
    if (func == 5) return value > dev_AlphaRef;
    if (func == 6) return value != dev_AlphaRef;
    if (func == 7) return value >= dev_AlphaRef;
    return true;
}

vec4 Fogged(bool fog, vec4 color)
{
    return fog ? vec4(mix(dev_FogColor, color.rgb, clamp(dev_FogFactor, 0.0, 1.0)), color.a) : color;
}

bool DevicePassesAlphaTest(float alpha)
{
    return PassesAlphaTest(dev_AlphaFunc, alpha);
}

vec4 DeviceFog(vec4 color)
{
    return Fogged(dev_Fog != 0, color);
}
)";
}

GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* errors)
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, errors);
    // Skipped when the vertex shader failed, so errors then holds that stage's log alone.
    const GLuint fragment = vertex != 0 ? CompileShader(GL_FRAGMENT_SHADER, fragmentSource, errors) : 0;
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            char log[4096] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            if (errors != nullptr)
                *errors += log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // An attached shader lives on until its program is deleted, and GL ignores the name 0, so
    // these calls suit success and failure alike.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

std::uint32_t AlphaTestFunc(const GlDrawStates& states)
{
    // D3DCMP_ALWAYS falls through the comparisons in PassesAlphaTest to true, so the shader needs
    // no separate on-off switch.
    return states.render[D3DRS_ALPHATESTENABLE] != 0 ? states.render[D3DRS_ALPHAFUNC] : D3DCMP_ALWAYS;
}

bool FogOn(const GlDrawStates& states, bool linearFog)
{
    const std::uint32_t* render = states.render;
    // Either mode being linear is enough; when linearFog is false the modes are not looked at.
    return render[D3DRS_FOGENABLE] != 0 && (!linearFog || render[D3DRS_FOGTABLEMODE] == D3DFOG_LINEAR ||
                                            render[D3DRS_FOGVERTEXMODE] == D3DFOG_LINEAR);
}

// GL gives -1 for a uniform the linker dropped as unused, and glUniform calls ignore -1, so Apply
// needs no tests.
void GlDeviceUniforms::Find(GLuint program)
{
    m_target = glGetUniformLocation(program, "dev_Target");
    m_colorOp = glGetUniformLocation(program, "dev_ColorOp");
    m_alphaOp = glGetUniformLocation(program, "dev_AlphaOp");
    m_alphaFunc = glGetUniformLocation(program, "dev_AlphaFunc");
    m_alphaRef = glGetUniformLocation(program, "dev_AlphaRef");
    m_fog = glGetUniformLocation(program, "dev_Fog");
    m_fogColor = glGetUniformLocation(program, "dev_FogColor");
    m_fogRange = glGetUniformLocation(program, "dev_FogRange");
}

void GlDeviceUniforms::Apply(const GlDrawStates& states, bool linearFog) const
{
    const std::uint32_t* render = states.render;
    glUniform2f(m_target, states.targetWidth, states.targetHeight);
    GLint colorOp[4], alphaOp[4];
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        colorOp[stage] = static_cast<GLint>(states.stage[stage][D3DTSS_COLOROP]);
        alphaOp[stage] = static_cast<GLint>(states.stage[stage][D3DTSS_ALPHAOP]);
    }
    glUniform4iv(m_colorOp, 1, colorOp);
    glUniform4iv(m_alphaOp, 1, alphaOp);
    glUniform1i(m_alphaFunc, static_cast<GLint>(AlphaTestFunc(states)));
    // The mask keeps the reference within 0..255, the scale to which the shader rounds alpha.
    glUniform1f(m_alphaRef, static_cast<float>(render[D3DRS_ALPHAREF] & 0xFF));
    glUniform1i(m_fog, FogOn(states, linearFog) ? 1 : 0);
    // Packed as 0xAARRGGBB with alpha unused: 0x00FF8000 gives about 1.0, 0.502, 0.0.
    const std::uint32_t color = render[D3DRS_FOGCOLOR];
    glUniform3f(m_fogColor, static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f);
    glUniform2f(m_fogRange, StateFloat(render[D3DRS_FOGSTART]), StateFloat(render[D3DRS_FOGEND]));
}

} // namespace Platform
