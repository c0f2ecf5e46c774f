#pragma once
// The party controls: a member's slot in the party window (name, map, level, class picture,
// hit-point bar and force-leave button, greyed when the member is not available, a yellow name for
// the leader) and a member's compact state panel. Neither lays out children of its own: the party
// window gives each a template whose children are cloned under the control's own name.

#include <cstdint>
#include <map>
#include <string>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

// Clones the template's child named source (its control of the kind: Panel, Button or
// ProcessBar) under the owner as a child named destination, with the child's desc, settings and
// picture; the picture is replaced by image when one is given. A template without that child (or
// with a child of another kind) clones nothing (traced). The new composite, or null.
IControl::IComposite* CloneChild(IControl::IComposite* owner, const std::string& destination, std::int32_t kind,
                                 const std::string& source, const IControl::IComposite* templ,
                                 const ImageInfo* image = nullptr);

class SlotCtrl final : public PictureControl {
public:
    // The name colours: leader, available and not available.
    static constexpr std::uint32_t kLeaderColor = 0xFFFFFF00u;
    static constexpr std::uint32_t kAvailableColor = 0xFFFFFFFFu;
    static constexpr std::uint32_t kAwayColor = 0xFF909090u;

    SlotCtrl() = default;
    ~SlotCtrl() override;

    // Mouse events only: a left press on the slot raises (1, 7) unless the slot is empty, on its
    // force-leave button (1, 5), on another descendant (1, 7); true for those. The cursor entering
    // changes the empty slot's look when it has one; false.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kSlotCtrl; }
    // Makes the back end and its panel; the state is not copied.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // Empties the class pictures, then closes as every control.
    bool Close() override;
    // Takes the member (with the slot block's pictures); the picture of state 0 becomes current;
    // shows the member; pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // The picture of the member class, from the layout (the first one of a class stays).
    void AddClassImage(std::uint32_t classType, const ImageInfo& image);
    // The picture of the class, or null.
    const ImageInfo* FindClassImage(std::uint32_t classType) const;
    // Clones the template slot's children under this slot's name, the class panel showing the
    // template's picture of the member's class. Both are required ("i_pBaseCtrl && i_pPCInfo").
    void CopyLayout(const SlotCtrl* templ, const PartyMemberInfo* member);
    // Shows the member's texts, colours and hit points (or the empty look).
    void Refresh(bool empty);

    const PartyMemberInfo& GetMember() const { return m_Member; }

private:
    IComposite* Child(const char* suffix, std::int32_t kind) const;
    void ShowState(std::int32_t state);
    bool OnPress(std::uint32_t target);
    void OnHover(std::uint32_t target);

    PartyMemberInfo m_Member;
    std::map<std::uint32_t, ImageInfo> m_ClassImages;
};

class PartyState final : public PictureControl {
public:
    PartyState() = default;
    ~PartyState() override;

    // Takes no message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    std::int32_t GetType() const override { return kPartyState; }
    // Makes the back end and its panel; the state is not copied.
    bool Create(const std::string& name, const DrawOptions& options) override;
    // Takes the state count and the property's picture; pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // The picture of a state key, from the layout (the first one of a key stays).
    void AddStateImage(std::int32_t key, const ImageInfo& image);
    const std::map<std::int32_t, ImageInfo>& GetStateImages() const { return m_StateImages; }
    // Clones the template composite's children "_bg", "_pcname", "_level", "_class" (Panels) and
    // "_hp" (ProcessBar) under this control's name. Required ("i_pBaseComposite != NULL").
    void CopyLayout(const IComposite* templ);
    // The name in yellow for the leader, else white.
    void SetName(const std::string& name, bool leader);
    // "LV.%d" of the level.
    void SetLevel(std::uint8_t level);
    // The hit-point bar's percentage; pushes the state.
    void SetHpPercent(float percent);
    // The class panel shows the state picture of the class; a class without one clears it.
    void SetClass(std::uint8_t classType);

    std::uint8_t GetStateCount() const { return m_byStateCount; }

private:
    IComposite* Child(const char* suffix, std::int32_t kind) const;

    std::uint8_t m_byStateCount = 0;
    std::map<std::int32_t, ImageInfo> m_StateImages;
};

} // namespace Framework::UI::Control
