#pragma once
// What every OpenGL program of the device shares (internal to the OpenGL back end): the GLSL that
// the layer settles once for the fixed-stage program and for the programs of effects (vertex
// inputs by usage, the device's clip space, pixel centres and row order, the alpha test, the fog
// and the texture-stage operations as values), the building of programs, and the device states
// that reach them as uniforms.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "platform/render.h"

namespace Platform {

// The device states a draw reads.
struct GlDrawStates {
    const std::uint32_t* render;                              // kRenderStateCount values
    const std::uint32_t (*sampler)[kSamplerStateCount];        // per sampler
    const std::uint32_t (*stage)[kTextureStageStateCount];     // per stage
    float targetWidth;
    float targetHeight;
    float maxAnisotropy;                                       // 0: none supported
};

// The float whose bits a state value holds (fog start and end, mip-map bias).
float StateFloat(std::uint32_t bits);

// The attribute location that feeds a usage and its index; -1 for none.
GLint AttributeLocation(std::uint8_t usage, std::uint8_t usageIndex);
// The number of attribute locations in use.
constexpr GLuint kAttributeCount = 10;

// The beginnings of every vertex and fragment program (from "#version" on).
const char* VertexPreamble();
const char* FragmentPreamble();

// Compiles and links a program; 0, with the compiler's and linker's text appended to errors (when
// given), when that fails.
GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* errors);

// The comparison of the alpha test (D3DCMP_ALWAYS while the test is off).
std::uint32_t AlphaTestFunc(const GlDrawStates& states);
// Whether fog is applied (linearFog: the fixed stages' fog by depth, taken only in linear mode).
bool FogOn(const GlDrawStates& states, bool linearFog);

// The locations of the device's uniforms in one program.
class GlDeviceUniforms {
public:
    // Finds them in a linked program.
    void Find(GLuint program);
    // Hands the states to the program, which is current: target size, colour and alpha operations,
    // alpha test and fog (linearFog: the fixed stages' fog by depth, taken only in linear mode).
    void Apply(const GlDrawStates& states, bool linearFog) const;

private:
    GLint m_target = -1, m_colorOp = -1, m_alphaOp = -1, m_alphaFunc = -1, m_alphaRef = -1, m_fog = -1,
          m_fogColor = -1, m_fogRange = -1;
};

} // namespace Platform
