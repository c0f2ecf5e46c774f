#pragma once
// The map editor's model. The map tool scene makes it on entering, runs Init once, offers it every
// message and deletes it on leaving. It owns the editing parts (heights, colours, tiles, water,
// keep-out cells, selection highlight), the map resource messenger, the one-step undo, the test
// character, the tool objects, the windows and a command part; it keeps the tool mode and the last
// mouse position and turns mouse, keyboard, console and tool-window messages into calls on them.
// The process-wide instance is how the parts reach the map size.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/common/singleton.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolcommand.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolheight.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolparts.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolresmessenger.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptooluimgr.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolundo.h"

class CConsoleCommandMsg;
class CDragNDropMsg;
struct MouseRecord;
class CMouseEventMsg;
class CObjPackNameMsg;
class CEffectInfoMsg;

// The map tool's current tool mode: the number of the menu command that selected it (0 none).
using MaptoolMode = std::uint32_t;

class CMaptool final : public ISingleton<CMaptool> {
public:
    // The console words.
    static constexpr const char* kImportMap = "importmap";
    static constexpr const char* kImportMapEx = "importmapex";
    static constexpr const char* kReverseHeight = "reverseheight";
    // With Ctrl held a brush applies at most once in this many milliseconds.
    static constexpr std::uint32_t kThrottle = 600;
    // The map-list row of the editor's camera.
    static constexpr std::uint16_t kCameraRow = 0xffff;

    // Builds the members; nothing else.
    CMaptool();
    // Releases the parts, removes the windows, resets the cursor, runs "rc_windowmouse 0",
    // unregisters the words and deletes the keep-out cells.
    ~CMaptool();
    CMaptool(const CMaptool&) = delete;
    CMaptool& operator=(const CMaptool&) = delete;

    // Starts the parts, the view ("rc_windowmouse 1", "rc_staticgeometry 1", the camera of map-list
    // row 65535, white ambient light, the day cycle stopped) and registers the words.
    void Init();
    // True when the message was taken. A message that opens or saves a file of the map marks what
    // the editor then holds as kept.
    bool OnMessage(Framework::System::IMessage* message);

    // ---- Parts ----
    CMaptoolCommand& GetCommand() { return m_Command; }
    CMaptoolUIMgr& GetUIMgr() { return m_UIMgr; }
    CMaptoolEditColor& GetEditColor() { return m_EditColor; }
    CMaptoolEditHeight& GetEditHeight() { return m_EditHeight; }
    CMaptoolEditTile& GetEditTile() { return m_EditTile; }
    CMaptoolEditWater& GetEditWater() { return m_EditWater; }
    CMaptoolHighlight& GetHighlight() { return m_Highlight; }
    CMaptoolResMessenger& GetResMessenger() { return m_ResMessenger; }
    CMaptoolUndo& GetUndo() { return m_Undo; }
    CToolPlayer& GetToolPlayer() { return m_ToolPlayer; }
    CToolObjectMgr& GetToolObjects() { return m_ToolObjects; }
    Framework::Model::Tool::Map::Attribute* GetAttribute() { return m_pAttribute.get(); }

    // ---- State ----
    MaptoolMode GetMode() const { return m_dwMode; }
    std::uint32_t GetPickedDoll() const { return m_dwPickedDoll; }
    std::int32_t GetHighlightBrush() const { return m_nHighlightBrush; }
    bool AreObjectsVisible() const { return m_bObjectsVisible; }
    bool IsGeometryVisible() const { return m_bGeometryVisible; }
    bool IsGridVisible() const { return m_bGridVisible; }
    bool IsPackAttributeMode() const { return m_bPackAttribute; }
    bool IsCtrlHeld() const { return m_bCtrl; }
    bool IsAltHeld() const { return m_bAlt; }
    // Whether a left-button stroke goes on (from its press to its release).
    bool IsLeftHeld() const { return m_bLeftHeld; }
    // The grid colour packed as (r << 16) | (g << 8) | b.
    std::uint32_t GetGridColor() const;

    // Menu command 1: the file dialog for a map description script, then the map is dropped and
    // the script started. Menu command 5: map, objects, effects and keep-out cells saved; without
    // a map a box says why and nothing is written.
    void LoadScript();
    void SaveAll();
    // The taking of a message (OnMessage marks what is kept afterwards).
    bool Dispatch(Framework::System::IMessage* message);
    // A digest of what Save writes: the map, the objects, the effects and the kept-out cells.
    std::size_t SavableDigest() const;
    // Whether Exit may end the editor: nothing changed since the map was opened or saved, or a
    // box already said so and nothing changed since. Otherwise the box says it, and false.
    bool MayExit();
    // The object pack save dialog; no container saves packs, so a confirmed save says so.
    void SavePackAs();

private:
    bool OnConsoleCommand(const CConsoleCommandMsg& command);
    // Imports the file's source rectangle by its extension; whole for "importmap".
    bool Import(const std::string& name, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                std::int32_t sw, std::int32_t sh, bool whole);
    void OnPackName(const CObjPackNameMsg& message);
    bool OnEffectInfo(const CEffectInfoMsg& message);
    void OnTileIndex(std::int32_t index);
    void PostGrid();
    // A tool object request: kind, file name, operation.
    void ObjectRequest(std::int32_t kind, const std::string& file, std::int32_t operation);
    void ApplyCameraRow();

    // ---- Input (maptoolinput.cpp) ----
    bool OnMouseButton(const CMouseEventMsg& message);
    bool OnDrag(const CDragNDropMsg& message);
    bool OnKeyDown(std::uint32_t key);
    bool OnKeyUp(std::uint32_t key);
    void OnMenuCommand(std::int32_t command);
    void OnEditControl(std::int32_t kind, const std::string& text);
    bool ApplyTool(std::int32_t x, std::int32_t y, const float (&world)[3], std::uint32_t modifiers);
    bool CanMoveCamera() const;
    bool OnTerrain() const;
    bool HeldByToolObject() const;
    // 'I': the selected effect plays again.
    void ReplaySelectedEffect();
    void KeepHighlight(std::int32_t command);
    void ReadCameraProperties();
    // The tile brush's stroke from the point of its last step to the world point: the steps at
    // every half cell between them and at the point, so that a quick stroke leaves no gap.
    void StrokeTile(const MouseRecord& mouse, const float (&world)[3]);
    // Tool object operation with the last and current screen positions.
    void ObjectDrag(std::int32_t operation, std::int32_t x, std::int32_t y);

    CMaptoolCommand m_Command;
    CMaptoolUIMgr m_UIMgr;
    CMaptoolEditColor m_EditColor;
    CMaptoolEditHeight m_EditHeight;
    CMaptoolEditTile m_EditTile;
    CMaptoolEditWater m_EditWater;
    CMaptoolHighlight m_Highlight;
    CMaptoolResMessenger m_ResMessenger;
    CMaptoolUndo m_Undo;
    CToolPlayer m_ToolPlayer;
    CToolObjectMgr m_ToolObjects;
    std::int32_t m_nLastX = 0;
    std::int32_t m_nLastY = 0;
    MaptoolMode m_dwMode = 0;
    // The ground point (x, z) of the tile brush's last step in the current stroke.
    float m_fStrokeLast[2] = {0.0f, 0.0f};
    std::uint32_t m_dwPickedDoll = 0xFFFFFFFFu;
    std::int32_t m_nHighlightBrush = 0;
    std::uint32_t m_dwLastThrottled = 0;
    bool m_bObjectsVisible = true;
    bool m_bGeometryVisible = true;
    bool m_bLeftHeld = false;
    bool m_bPackAttribute = false;
    bool m_bGridVisible = false;
    std::uint8_t m_byGrid[3] = {0, 0, 0};
    // The doll of the effect picked in mode 23 (kept by id: entries move when the list changes).
    std::uint32_t m_dwSelectedEffect = 0xFFFFFFFFu;
    bool m_bCtrl = false;
    bool m_bAlt = false;
    std::unique_ptr<Framework::Model::Tool::Map::Attribute> m_pAttribute;
    bool m_bInitialised = false;
    // What was last opened or saved, and what stood when Exit last said it was not saved.
    std::size_t m_nKeptDigest = 0;
    std::optional<std::size_t> m_WarnedDigest;
};
