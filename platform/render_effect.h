#pragma once
// Effects of the drawing device layer: shading programs with named parameters and techniques,
// read from the program's own effect files and shaped like the effect objects of a Direct3D 9 style device.
//
// An effect file is text. Outside code blocks it holds declarations, each ended by ';', and
// comments from "//" to the end of the line:
//
//   struct Wave { float fST; float fA; float fLover2PI; float2 f2Direction; };
//   float4x4 modelViewProj;            // types: float, float2, float3, float4, float4x4, int, bool
//   float4x4 g_boneMatrix[48];         // arrays of 1 to 256 elements; struct members may be arrays
//   Wave g_wave1;                      // a struct parameter; its members are "g_wave1.fST", ...
//   texture2D diffuseTex1 : 0;         // a texture read through sampler unit 0 to 3, whose sampler
//   textureCUBE envTexture : 2;        //   states (filters, addressing) are the device's; one that
//                                      //   holds no texture reads white
//   %{ ... %}                          // GLSL shared by every program of the file
//   technique Plain
//   {
//       pass p0 { vertex %{ ... %} fragment %{ ... %} }
//   }
//
// Code blocks run from "%{" to "%}" and hold GLSL 3.30 core. Every parameter is declared in them
// as a uniform of the same name (float4 as vec4, float4x4 as mat4, textures as sampler2D or
// samplerCube); DEV_VERTEX or DEV_FRAGMENT is defined in the programs of that stage (so that the
// shared code can hold the varyings and functions of both); and the layer adds what it settles
// once:
// - vertex programs read the vertex elements as inPosition, inBlendWeight, inBlendIndices (vec4),
//   inNormal (vec3), inColor0, inColor1, inTexCoord0 to inTexCoord3 (vec4; missing elements read
//   0, 0, 0, 1 and a missing inColor0 reads white); they write gl_Position in the device's clip
//   space (x and y of -w .. w with y up, depth 0 .. w), which the layer moves to the device's
//   pixel centres and row order, and may write the fog factor oFog (1: no fog, the default);
//   PretransformedPosition(p) turns a POSITIONT position (pixels, reciprocal w) into that space;
// - fragment programs write oColor; the layer applies the alpha test and the fog of the device's
//   states, and dev_ColorOp and dev_AlphaOp hold the colour and alpha operations of texture stages
//   0 to 3 for a shading that follows them.
// Matrices keep the program's row vectors: with SetMatrix, "v * m" in GLSL gives the product
// v x m; SetMatrixTranspose stores the transpose. Passes set no device state.
//
// Parameter values are kept by the effect and reach the programs at BeginPass and CommitChanges.

#include <cstddef>
#include <cstdint>

#include "platform/math/math3d.h"
#include "platform/render.h"

namespace Platform {

// A parameter (with its elements and members) or a technique of an effect; 0 names none.
using D3DXHANDLE = std::uint32_t;

class IRenderEffect {
public:
    virtual ~IRenderEffect() = default;

    // The parameter of the name: with parent 0 a top-level name, which may go on to members and
    // elements ("g_wave1.fST", "lights[2]"); else a member of the parent struct. 0 when none.
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    // Element index of an array parameter; 0 when out of range or not an array.
    virtual D3DXHANDLE GetParameterElement(D3DXHANDLE parameter, std::uint32_t index) = 0;
    // The full name of a parameter ("g_wave1.fST"); empty for 0.
    virtual const char* GetParameterName(D3DXHANDLE parameter) = 0;

    // Setters: D3DERR_INVALIDCALL for 0, a texture parameter (but SetTexture) or a value parameter
    // (SetTexture). Values are written in the parameter's order of components, each converted to
    // its type, and stop at the end of the parameter. A vector array sets up to four components of
    // each element.
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const Matrix& matrix) = 0;
    virtual HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const Matrix& matrix) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT SetInt(D3DXHANDLE parameter, std::int32_t value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, std::uint32_t count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const Vector4& vector) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const Vector4* vectors, std::uint32_t count) = 0;
    // Copies bytes as they are (32-bit components: floats as floats, int and bool as integers).
    virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, std::uint32_t bytes) = 0;
    // A plain texture for texture2D, a cube texture for textureCUBE. The texture is not owned; one
    // that is deleted is unset.
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IRenderBaseTexture* texture) = 0;
    // Copies up to bytes of the parameter's components out.
    virtual HRESULT GetValue(D3DXHANDLE parameter, void* data, std::uint32_t bytes) = 0;
    // The texture of a texture parameter; null when none.
    virtual IRenderBaseTexture* GetTexture(D3DXHANDLE parameter) = 0;

    // The techniques in file order; 0 past the last.
    virtual D3DXHANDLE GetTechnique(std::uint32_t index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    // Empty for 0.
    virtual const char* GetTechniqueName(D3DXHANDLE technique) = 0;
    // The technique that Begin runs (the first one until another is set); refused while begun.
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    // Begins the technique and gives its pass count (passes may be null); flags are accepted.
    virtual HRESULT Begin(std::uint32_t* passes, std::uint32_t flags) = 0;
    // Makes pass index the one that draws, with the parameter values as they are now; refused when
    // the device cannot build the pass's program (the reasons go to the debug output).
    virtual HRESULT BeginPass(std::uint32_t pass) = 0;
    // Hands the values changed since to the pass that draws.
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    // Around a device reset; the effect keeps its parameters and handles.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

} // namespace Platform
