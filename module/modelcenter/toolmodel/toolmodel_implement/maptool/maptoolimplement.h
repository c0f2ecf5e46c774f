#pragma once
// One editing part of the map editor: it is told the editor it belongs to, is released before the
// editor goes, and is offered messages. Every part that later uses the editor checks that it was
// given one.

#include <string>

namespace Framework::System {
class IMessage;
}
class CMaptool;

class IMaptoolImplement {
public:
    virtual ~IMaptoolImplement() = default;
    // Stores the editor (a null editor stops at the debug trap "i_pMaptool != NULL") and does the
    // part's own start.
    virtual void Init(CMaptool* maptool);
    // The part's teardown; nothing by default.
    virtual void Release() {}
    // True when the part took the message; by default it takes none.
    virtual bool OnMessage(Framework::System::IMessage*) { return false; }

protected:
    // The stored editor; null (after the debug trap "m_pMaptool != NULL") before Init.
    CMaptool* Tool() const;

private:
    CMaptool* m_pMaptool = nullptr;
};

namespace MaptoolGrid {

// The whole part of a world coordinate (towards 0), kept within +-2^24 so that positions far off
// the map, and NaN (0), still give cells and vertices the map refuses without overflowing.
std::int32_t Whole(float position);

} // namespace MaptoolGrid

namespace MaptoolFile {

// Whether a file or folder name that reached the editor from a script, the console, a window or
// map data may be used: refused (with a console line) when it is absolute or has a ".." part.
bool IsAccepted(const std::string& name);

} // namespace MaptoolFile
