#pragma once
// The tool list image: a scrolling viewport. The children placed in it are shifted up by the
// scroll position times the scroll range and cut to the band from 12 pixels below its top to 6
// above its bottom; its up and down buttons ("<name>up", "<name>down") and its drag bar
// ("<name>paneldrag") move the position.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uicontrol/uicontrol.h"

class CUIListImage final : public CUIControl {
public:
    // The band the children are cut to, inside the list image.
    static constexpr std::int32_t kBandTop = 12;
    static constexpr std::int32_t kBandBottom = 6;
    // A held button moves the drag bar this many pixels every more than 10 ms.
    static constexpr std::int32_t kStep = 2;
    static constexpr std::uint32_t kStepTime = 10;

    CUIListImage(std::int32_t ownerWindowId, const std::string& name) : CUIControl(ownerWindowId, name, CK_LISTIMAGE) {}
    // A press of the up or down button sets the step (-2 or 2); the drag bar's drag sets the
    // position from its ratio (taken). Other events go on.
    bool OnChildEvent(const ControlEvent& event) override;
    // Applies the current position.
    void Apply() override { ApplyPosition(m_fPosition); }
    // On the tick while shown, focused and enabled: a held button steps the drag bar and applies
    // its ratio; never taken.
    bool OnOwnMessage(Framework::System::IMessage* message) override;
    // "lstige_image up|down|panel flags file x y w h px py" make the parts (not offered to the
    // base keys); other lines go to the base keys.
    void ParseScriptLine(const std::vector<std::string>& tokens) override;

    // Every child but the parts moves to its script y less position x range and is cut to the band
    // (its children too), each told by a paper reset.
    void ApplyPosition(float position);
    void SetScrollRange(std::int32_t range) { m_nScrollRange = range; }
    std::int32_t GetScrollRange() const { return m_nScrollRange; }
    float GetScrollPosition() const { return m_fPosition; }
    std::int32_t GetScrollStep() const { return m_nStep; }
    bool IsDragging() const { return m_bDragging; }

private:
    bool IsPart(const CUIControl* child) const;
    CUIControl* Part(const char* suffix) const;
    void MakePart(const std::vector<std::string>& tokens);
    void Cut(CUIControl* child, std::int32_t bandTop, std::int32_t bandBottom);

    float m_fPosition = 0.0f;
    std::int32_t m_nStep = 0;
    bool m_bDragging = false;
    std::uint32_t m_dwStepTimer = 0;
    std::int32_t m_nScrollRange = 0;
};
