// Speed of the renderer's resources on the OpenGL device, each against bare OpenGL calls of the
// same work in the same context (SDL's offscreen video driver), in alternating batches:
// - a texture adapter made from a 1024 x 1024 DXT5 file with its mip chain (the file read, the
//   texture made and filled, the console line) against glCompressedTexImage2D of the same levels;
// - the fourteen effect files built on the device (read, every pass compiled and linked, its
//   uniforms found) against compiling and linking the same programs.
// Mesa's shader cache is off, so that both sides compile.
//
// The bare side calls OpenGL itself: it is the measuring stick, not part of the program.

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "effect_table.h"
#include "gl_bench.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "platform/effect_file.h"
#include "platform/gl/gl_effect.h"
#include "platform/render_effect.h"

namespace {

constexpr std::uint32_t kEdge = 1024;
constexpr GLenum kDxt5 = 0x83F3;  // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT

// Both sides compile: the shader cache would turn the second build of a program into a look-up.
const bool g_noShaderCache = setenv("MESA_SHADER_CACHE_DISABLE", "true", 1) == 0;

void PutWord(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The bytes of each level of a DXT5 mip chain, largest first, of varied blocks.
std::vector<std::string> Dxt5Levels()
{
    std::vector<std::string> levels;
    std::uint32_t seed = 12345;
    for (std::uint32_t edge = kEdge; edge >= 1; edge /= 2) {
        const std::uint32_t blocks = (edge + 3) / 4;
        std::string level(std::size_t{blocks} * blocks * 16, '\0');
        for (char& byte : level) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<char>(seed >> 24);
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

// A DDS file of the levels.
std::string Dxt5File(const std::vector<std::string>& levels)
{
    std::string bytes(128, '\0');
    std::memcpy(bytes.data(), "DDS ", 4);
    PutWord(bytes, 4, 124);
    PutWord(bytes, 8, 0x1007 | 0x20000);
    PutWord(bytes, 12, kEdge);
    PutWord(bytes, 16, kEdge);
    PutWord(bytes, 28, static_cast<std::uint32_t>(levels.size()));
    PutWord(bytes, 76, 32);
    PutWord(bytes, 80, 4);  // a four-character code
    std::memcpy(bytes.data() + 84, "DXT5", 4);
    for (const std::string& level : levels)
        bytes += level;
    return bytes;
}

void BM_TextureAdapterAgainstBareUpload(benchmark::State& state)
{
    GlCoreBench bench(64, 64, false);
    if (!bench.Error().empty()) {
        state.SkipWithError(bench.Error().c_str());
        return;
    }
    const std::vector<std::string> levels = Dxt5Levels();
    const std::string file = Dxt5File(levels);
    // The texture resource as the resource manager holds it.
    auto data = std::make_unique<Framework::DriverKernel::Data::Texture>();
    Framework::DriverKernel::Data::Buffer buffer(file.data(), static_cast<std::uint32_t>(file.size()));
    data->Load(buffer);
    std::unique_ptr<Framework::DriverKernel::IData> loaded = std::move(data);
    Framework::ResManager::Resource::Units::Texture resource("bench.dds");
    if (!resource.Load(loaded)) {
        state.SkipWithError("the texture resource did not load");
        return;
    }
    CDxMgr& dxMgr = *bench.Core().GetDxMgr();
    const auto adapter = [&] {
        CTextureAdapter made(dxMgr);
        made.Load(&resource);
        if (made.GetTexture() == nullptr)
            std::abort();
        glFinish();
    };
    const auto bare = [&] {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        std::uint32_t edge = kEdge;
        for (std::size_t level = 0; level < levels.size(); ++level, edge /= 2)
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), kDxt5, static_cast<GLsizei>(edge),
                                   static_cast<GLsizei>(edge), 0, static_cast<GLsizei>(levels[level].size()),
                                   levels[level].data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
        glDeleteTextures(1, &texture);
    };
    CompareSides(state, 4, "adapter", adapter, "bare_gl", bare);
}

void BM_EffectFilesAgainstBarePrograms(benchmark::State& state)
{
    GlCoreBench bench(64, 64, false);
    if (!bench.Error().empty() || !g_noShaderCache) {
        state.SkipWithError(bench.Error().c_str());
        return;
    }
    Platform::IRenderDevice& device = bench.Device();
    // The programs the layer builds, for the bare side.
    std::vector<std::pair<std::string, std::string>> programs;
    for (const auto& [name, text] : EffectTable()) {
        Platform::EffectSource source;
        std::string errors;
        if (!Platform::ParseEffect(text.data(), text.size(), source, errors)) {
            state.SkipWithError((name + ": " + errors).c_str());
            return;
        }
        for (const auto& passes : Platform::GlEffectPassSources(source)) {
            for (const Platform::GlPassSources& pass : passes)
                programs.emplace_back(pass.vertex, pass.fragment);
        }
    }
    // An effect builds a pass's program when the pass is first begun: every pass is begun once.
    const auto effects = [&] {
        for (const auto& [name, text] : EffectTable()) {
            std::unique_ptr<Platform::IRenderEffect> effect;
            if (!Platform::Succeeded(device.CreateEffect(text.data(), text.size(), effect, nullptr)))
                std::abort();
            for (std::uint32_t index = 0; Platform::D3DXHANDLE technique = effect->GetTechnique(index); ++index) {
                std::uint32_t passes = 0;
                if (!Platform::Succeeded(effect->SetTechnique(technique)) ||
                    !Platform::Succeeded(effect->Begin(&passes, 0)))
                    std::abort();
                for (std::uint32_t pass = 0; pass < passes; ++pass) {
                    if (!Platform::Succeeded(effect->BeginPass(pass)))
                        std::abort();
                    effect->EndPass();
                }
                effect->End();
            }
        }
        glFinish();
    };
    const auto bare = [&] {
        for (const auto& [vertex, fragment] : programs) {
            const GLuint program = BareGlProgram(vertex.c_str(), fragment.c_str());
            if (program == 0)
                std::abort();
            glDeleteProgram(program);
        }
        glFinish();
    };
    CompareSides(state, 1, "effects", effects, "bare_gl", bare);
    state.counters["programs"] = static_cast<double>(programs.size());
}

BENCHMARK(BM_TextureAdapterAgainstBareUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_EffectFilesAgainstBarePrograms)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace
