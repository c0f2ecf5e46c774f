/*
 * Puts name labels above meshes in two steps that share m_Labels. Update projects each labelled
 * mesh to back buffer pixels, measures its lines and files the finished rectangle under a depth
 * key; Pass2 walks that map in ascending key order and draws a box, then the text, for each entry.
 * Update adds without clearing and Pass2 leaves the map as it is, so EndFrame has to run before
 * the next frame's Update.
 */
#include "module/renderer/rendercontext/textongamerenderer.h"

#include <algorithm>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercontext/screenquad.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/system/util/util.h"

std::vector<std::string> CTextOnGameRenderer::LabelLines(const std::string& title, const std::string& name)
{
    std::vector<std::string> lines;
    if (!title.empty())
        lines.push_back("[" + title + "]");
    if (name.empty())
        return lines;
    // A 40 byte ASCII name gives lines of 31 and 9 bytes. The rest is not cut again, so 70 bytes
    // give 31 and 39.
    std::string head = Util::CutToCharacters(name, kNameLine);
    // A name whose first character alone is longer than the line keeps it whole.
    if (head.empty())
        head = name;
    lines.push_back(head);
    if (head.size() < name.size())
        lines.push_back(name.substr(head.size()));
    return lines;
}

void CTextOnGameRenderer::Update(const std::vector<SMeshInstance>& meshes)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (core == nullptr || core->GetDxMgr() == nullptr || core->GetCamera() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    const Platform::Matrix& viewProjection = core->GetCamera()->GetViewProjection();
    const auto [width, height] = BackBufferSize(dxMgr);
    for (const SMeshInstance& mesh : meshes) {
        if (mesh.label.empty())
            continue;
        // A mesh may carry several labels, but just the first one is shown.
        const SNameLabel& record = mesh.label.front();
        TextLabel label;
        label.color = record.color;
        label.lines = LabelLines(record.title, record.name);
        if (label.lines.empty())
            continue;
        const Platform::Vector4 anchor = Platform::Vec3Transform(mesh.position + record.offset, viewProjection);
        // A w of 0 is replaced by 1 so that the divisions below do not divide by zero.
        const float w = anchor.w != 0.0f ? anchor.w : 1.0f;
        // After the division the view runs from -1 to 1 with y up, the screen from 0 with y down.
        // On a 1920 by 1080 back buffer, 0.5 and 0.5 give sx 1440 and sy 270 - 10 = 260, the
        // bottom edge of the label.
        const float sx = width * (anchor.x / w + 1.0f) / 2.0f;
        const float sy = height * (1.0f - anchor.y / w) / 2.0f - 10.0f;
        int widest = 0, lineHeight = 0;
        for (const std::string& line : label.lines) {
            int lineWidth = 0;
            // lineHeight is overwritten for each line, so the last one's height counts for the
            // whole label.
            dxMgr.MeasureText(kFont, line.c_str(), lineWidth, lineHeight);
            widest = std::max(widest, lineWidth);
        }
        const float half = static_cast<float>(widest) / 2.0f;
        label.left = static_cast<std::int32_t>(sx - half);
        label.right = static_cast<std::int32_t>(sx + half);
        label.bottom = static_cast<std::int32_t>(sy);
        label.top = static_cast<std::int32_t>(sy - static_cast<float>(label.lines.size()) * static_cast<float>(lineHeight));
        // The key is the depth of the offset alone, as the labels have always been ordered.
        const Platform::Vector4 key = Platform::Vec3Transform(record.offset, viewProjection);
        // Labels with an equal key share one vector and keep the order of the meshes.
        m_Labels[key.w != 0.0f ? key.z / key.w : key.z].push_back(std::move(label));
    }
}

void CTextOnGameRenderer::Pass2()
{
    using namespace Platform;
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (m_Labels.empty() || core == nullptr || core->GetDxMgr() == nullptr || core->GetDxMgr()->GetDevice() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    dxMgr.GetDevice()->SetFVF(kScreenVertexFormat);
    dxMgr.SetMipMapping(false);
    dxMgr.SetDepthTest(false);
    dxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    IRenderFont* font = dxMgr.GetFont(kFont);
    const std::int32_t lineHeight = dxMgr.TextHeight(kFont, "A");
    for (const auto& [key, labels] : m_Labels) {
        for (const TextLabel& label : labels) {
            // Unbound again for every label, so that no texture left from the text before it is on
            // stage 0 for the box.
            dxMgr.SetTexture(0, nullptr);
            const auto f = [](std::int32_t value) { return static_cast<float>(value); };
            const float left = f(label.left) - 4.0f, right = f(label.right) + 4.0f;
            const float top = f(label.top) - 2.0f, bottom = f(label.bottom) + 2.0f;
            const ScreenVertex box[4] = {{left, top, 0.0f, 1.0f, kBoxColor, 0.0f, 0.0f},
                                         {right, top, 0.0f, 1.0f, kBoxColor, 0.0f, 0.0f},
                                         {left, bottom, 0.0f, 1.0f, kBoxColor, 0.0f, 0.0f},
                                         {right, bottom, 0.0f, 1.0f, kBoxColor, 0.0f, 0.0f}};
            dxMgr.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, box, kScreenVertexSize);
            // Without the font the boxes are still drawn, just without text.
            if (font == nullptr)
                continue;
            std::int64_t k = 0;
            // Lines are stacked upwards from the bottom edge, so the last goes first. With bottom
            // 260 and a line height of 12 it fills 248 to 260, and the line before it 236 to 248.
            for (auto line = label.lines.rbegin(); line != label.lines.rend(); ++line, ++k) {
                const std::int64_t lineBottom = std::int64_t{label.bottom} - k * lineHeight;
                font->DrawText(line->c_str(), -1, ScreenRect(label.left, lineBottom - lineHeight, label.right, lineBottom),
                               DT_LEFT | DT_TOP, label.color);
            }
        }
    }
    // Mip mapping and the blend mode stay as set above; the depth test alone is turned back on.
    dxMgr.SetDepthTest(true);
}

void CTextOnGameRenderer::EndFrame() { m_Labels.clear(); }
