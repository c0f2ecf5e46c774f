#pragma once
// The name labels over characters: the title in brackets and the name (cut in two when long),
// measured in font 3 and drawn on a translucent dark box above the mesh, in ascending order of
// their depth keys.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"

class CDxMgr;

class CTextOnGameRenderer : public IBaseRenderer {
public:
    // The font of the labels, the longest first line of a name in bytes, and the box colour.
    static constexpr std::int32_t kFont = 3;
    static constexpr std::size_t kNameLine = 31;
    static constexpr std::uint32_t kBoxColor = 0x7F000000u;

    struct TextLabel {
        std::uint32_t color = 0;
        std::int32_t font = kFont;
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        std::vector<std::string> lines;
    };

    // Builds the label of every mesh that has one.
    virtual void Update(const std::vector<SMeshInstance>& meshes);
    // Draws the labels.
    void Pass2() override;
    // Empties the labels.
    void EndFrame() override;

    // The lines of a label: "[title]" when there is a title, then the name, cut after at most 31
    // bytes on a whole UTF-8 character, its rest on a second line.
    static std::vector<std::string> LabelLines(const std::string& title, const std::string& name);

    const std::map<float, std::vector<TextLabel>>& GetLabels() const { return m_Labels; }

private:
    std::map<float, std::vector<TextLabel>> m_Labels;
};
