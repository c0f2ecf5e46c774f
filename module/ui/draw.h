#pragma once
// The drawing back end of a control: every control owns one and draws only through it, telling it
// its geometry, its picture and its text. The back end turns the control into one panel of the
// doll stage, named by the control's composite id.

#include <array>
#include <cstdint>

#include "framework/common/singleton.h"
#include "module/ui/records.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::UI {

// The three drawing options a control hands its back end; their meaning is the back end's.
using DrawOptions = std::array<std::int32_t, 3>;

// How the panel is drawn: the control's state and picture.
struct DrawState {
    std::uint8_t visible = 0;
    std::int32_t layer = 0;
    Rect rect; // screen pixels
    Rect clip; // screen pixels
    std::uint32_t color = 0; // ARGB
    std::int32_t imageId = 0;
    std::int32_t imageIndex = 0;

    bool operator==(const DrawState&) const = default;
};

class IDraw {
public:
    class IFactory;

    // Destroys the panel when one exists.
    virtual ~IDraw() = default;
    // Keeps the options; false when already initialised.
    virtual bool Init(const DrawOptions& options) = 0;
    // The options of the last Init.
    virtual DrawOptions GetInit() const = 0;
    // Destroys the panel when one exists and ends the initialisation; false when not initialised.
    virtual bool Close() = 0;
    // Offered every message the control sees; false: the back end takes none.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Sends the text to the panel, unless font, colour, position and text equal the last sent.
    virtual void SetText(const TitleInfo& title) = 0;
    // Makes the panel of the composite id; false when a panel exists.
    virtual bool CreatePanel(std::uint32_t compositeId) = 0;
    // Sends the state to the panel unless it equals the last one; true when it equals the last or
    // reached the panel, false when not initialised or no panel exists (the state is kept).
    virtual bool Update(const DrawState& state) = 0;
    // The control no longer shows the picture.
    virtual void ReleaseImage(const ImageInfo& image) = 0;
    // Destroys the panel; false when none exists.
    virtual bool DestroyPanel() = 0;
};

// Makes the back ends of the controls.
class IDraw::IFactory : public Framework::Common::Singleton<IDraw::IFactory> {
public:
    virtual ~IFactory() = default;
    // A new back end, owned by the caller until it is given back to Destroy.
    virtual IDraw* Create() = 0;
    // Deletes the back end (nothing for null); true.
    virtual bool Destroy(IDraw* draw) = 0;
};

} // namespace Framework::UI
