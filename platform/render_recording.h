#pragma once
// The recording back end of the drawing device layer: adapters that a test describes, chosen
// calls that fail, a device that can be lost, and a log of every call in order. It draws nothing;
// a clear fills its target with one colour, which reading pixels gives back, and a StretchRect
// copies the source's pixels (the nearest one each).
//
// The log names each call and its arguments in decimal, colours, usages and flags in hexadecimal,
// e.g. "Clear 3 ff000000 1 0", "SetRenderState 137 0", "CreateTexture 512 512 1 1 22 0 = texture1",
// "Lock vertexbuffer2 0 112 2000"; surfaces are named "backbuffer", "depth" (the device's own),
// "texture<n>.<level>", "cube<n>.<face>.<level>" and "surface<n>" (a depth surface made by the
// caller), or "null"; fonts "font<n>", buffers "vertexbuffer<n>" and "indexbuffer<n>", declarations
// "declaration<n>". Effects read their files as the program's effects do and draw nothing; each
// call that changes one is logged as "<call> effect<n> <parameter, technique or pass>", e.g.
// "SetMatrix effect1 viewProj". A level of a texture that is no render target keeps the texels
// written into it, which reading pixels gives back; buffers keep their bytes. Draws from buffers
// are checked as on a real device. Resets are refused while a texture, buffer or depth surface of
// the default pool is alive; managed objects and fonts survive them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render.h"

namespace Platform {

class RecordingRender {
public:
    // A text drawn through a font: the call's text, rectangle, format and colour, the extent the
    // font measures for the whole text (uncut), the glyphs its layout places (the count, cut to the
    // rectangle or not) and the glyph quads drawn, each with its character, in target pixels.
    struct DrawnText {
        struct Glyph {
            std::uint32_t codePoint = 0;
            float left = 0, top = 0, right = 0, bottom = 0;
        };
        std::string font;  // "font<n>"
        std::string text;
        Rect rect;
        std::uint32_t format = 0;
        std::uint32_t color = 0;
        std::int32_t width = 0, height = 0;
        std::size_t laidOut = 0;
        std::vector<Glyph> glyphs;
    };
    struct Adapter {
        std::string description = "Recording Adapter";
        DisplayMode display{1024, 768, 60, D3DFMT_X8R8G8B8};
        // Every full-screen mode, of any format; each format enumerates its own in list order.
        std::vector<DisplayMode> modes;
        DeviceCaps caps;
    };

    // One adapter with pixel and vertex shaders 2.0, hardware vertex processing on a pure device,
    // anisotropy 16 and the modes 640 x 480 to 1280 x 1024 in X8R8G8B8 and R5G6B5.
    RecordingRender();

    // What the test sets.
    std::vector<Adapter> adapters;
    std::set<D3DFORMAT> unavailableFormats;  // no modes; every check and creation of these fails
    std::set<std::uint32_t> failTextureSizes;  // CreateTexture fails for these widths
    bool failSystem = false;                 // CreateRenderSystem gives null
    bool failDevice = false;                 // CreateDevice fails with D3DERR_NOTAVAILABLE
    bool failBeginScene = false;             // BeginScene fails with D3DERR_INVALIDCALL
    bool failReset = false;                  // Reset fails with D3DERR_DEVICELOST
    std::string failFontReset;               // OnResetDevice of the font of this name fails ("font0" the first)
    HRESULT presentResult = D3D_OK;          // what Present answers
    HRESULT cooperativeLevel = D3D_OK;       // what TestCooperativeLevel answers
    bool gammaSupported = true;              // SetGammaRamp applies (else D3DERR_NOTAVAILABLE)

    // What happened.
    std::vector<std::string> calls;
    // Whether calls are logged; a harness that never reads the log turns it off, and the back end
    // then spends nothing on it.
    bool keepCalls = true;
    // Textures and depth surfaces made by the caller and not deleted yet.
    int liveResources = 0;
    // Whether a device exists now.
    bool deviceAlive = false;
    bool cursorShown = false;
    // The vertex bytes of the last DrawPrimitiveUP.
    std::vector<std::uint8_t> lastVertices;
    // The texts drawn since the last BeginScene (one frame's), in order, beside their log lines; a
    // test may clear it too.
    std::vector<DrawnText> texts;

    // Appends one line to the log (used by the back end; tests may mark their own steps in it).
    void Log(std::string line)
    {
        if (keepCalls)
            calls.push_back(std::move(line));
    }
    // The log's lines that begin with the prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
};

// A render system over the recording state, for the window.
std::unique_ptr<IRenderSystem> CreateRecordingRenderSystem(std::shared_ptr<RecordingRender> state,
                                                          WindowHandle window);

} // namespace Platform
