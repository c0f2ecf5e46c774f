/*
 * Looks up a window's control by name, trapping when it is missing, and cuts typed text to a whole
 * number, so that "12.9" gives 12.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolwndkit.h"

#include "module/system/util/util.h"
#include "share/packet/truncate.h"

namespace MaptoolWnd {

CUIControl* Require(const CUIWindow& window, const std::string& name, const char* missingText)
{
    CUIControl* control = window.FindControlByName(name);
    if (control == nullptr)
        Platform::DebugTrap(missingText);
    return control;
}

std::int32_t WholeNumber(const std::string& text) { return Packet::TruncateToInt32(Util::ToFloat(text)); }

} // namespace MaptoolWnd
