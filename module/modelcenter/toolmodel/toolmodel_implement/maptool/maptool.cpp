/*
 * Runs the map editor: it takes the kernel's messages and hands the work to its parts for tiles,
 * heights, water, colours, tool objects, keep-out cells and undo. Init creates the attribute
 * cells, starts the parts and registers the console words; the destructor releases them again. A
 * message goes through OnMessage to Dispatch, where the tool player is asked first, then the
 * switch, then the remaining parts in turn. OnMessage and SaveAll keep a digest of the savable
 * state after loads and saves, and MayExit compares against it to warn of unsaved changes.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"

#include <functional>
#include <limits>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/environment/environment.h"
#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/systemmodel/inputmanager.h"
#include "module/modelcenter/toolmodel/commonfiledlg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/logicobject/support/map/list/iflyweight.h"

namespace {

// Without a kernel the line is dropped, so Init and the destructor need no test of their own.
void RunConsole(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->ExecuteConsole(line);
}

// Null without a kernel; callers test the result before they register or unregister words.
ICommandFilter* ConsoleWords()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

DisplayFlags* PropertyDisplayFlags()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr && kernel->GetPropertyManager() != nullptr ? &kernel->GetPropertyManager()->GetDisplayFlags()
                                                                        : nullptr;
}

// The text after the last '.'; empty without one.
std::string Extension(const std::string& name)
{
    // The case is kept, so "town.map" gives "map" but "town.MAP" gives "MAP", and Import compares
    // with lower-case extensions only.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace

CMaptool::CMaptool() = default;

CMaptool::~CMaptool()
{
    // The parts were handed this object in Init, so they are released here while its members still
    // exist; the attribute cells go last, after every part is done.
    for (IMaptoolImplement* part : std::initializer_list<IMaptoolImplement*>{
             &m_Command, &m_EditColor, &m_EditHeight, &m_EditTile, &m_EditWater, &m_Highlight, &m_ResMessenger, &m_Undo})
        part->Release();
    m_ToolObjects.Release();
    m_UIMgr.Release();
    if (IInputManager::ms_pInstance != nullptr)
        IInputManager::ms_pInstance->ResetCursor();
    RunConsole("rc_windowmouse 0");
    // These are the three words that Init registers; a word added there needs its entry here too.
    if (ICommandFilter* words = ConsoleWords()) {
        for (const char* word : {kImportMap, kImportMapEx, kReverseHeight})
            words->Unregister(word);
    }
    m_pAttribute.reset();
}

void CMaptool::Init()
{
    // Created before the parts start, since their Init receives this object. The pointer is null
    // until Init has run, which is why the other methods test it.
    m_pAttribute = std::make_unique<Framework::Model::Tool::Map::Attribute>();
    for (IMaptoolImplement* part : std::initializer_list<IMaptoolImplement*>{
             &m_Command, &m_EditColor, &m_EditHeight, &m_EditTile, &m_EditWater, &m_Highlight, &m_ResMessenger, &m_Undo})
        part->Init(this);
    m_ToolObjects.Init();
    m_ToolPlayer.RegisterCommands();
    m_UIMgr.Init(this);
    // Set after the height part's own Init, so this strength stands whatever that one sets.
    m_EditHeight.m_fStrength = 0.1f;
    RunConsole("rc_windowmouse 1");
    RunConsole("rc_staticgeometry 1");
    m_bPackAttribute = false;
    if (DisplayFlags* flags = PropertyDisplayFlags()) {
        flags->effectName = 0;
        flags->effectMode = 0;
    }
    // The counts 3 and 7 match the bracketed argument lists and the checks in OnConsoleCommand, so
    // the three places have to change together.
    if (ICommandFilter* words = ConsoleWords()) {
        words->Register(kImportMap, 3, "importmap [x] [y] [mapname]");
        words->Register(kImportMapEx, 7,
                        "importmapex [dest_x] [dest_y] [mapname] [src_x] [src_y] [src_width] [src_height]");
        words->Register(kReverseHeight, 0);
    }
    ApplyCameraRow();
    if (C3DCamera* camera = EnvironmentCamera())
        camera->SetMoveSpeed(0.005f, 0.01f);
    m_bInitialised = true;
}

void CMaptool::ApplyCameraRow()
{
    auto* maps = Framework::Support::Map::List::IFlyweight::IContainer::ms_pInstance;
    const Framework::Support::Map::List::IFlyweight* row = maps != nullptr ? maps->Find(kCameraRow) : nullptr;
    // Without the row the method ends here, so the light and the environment below stay untouched
    // as well, not just the camera.
    if (row == nullptr || row->Get() == nullptr)
        return;
    const Framework::Support::Map::List::Stock& stock = *row->Get();
    if (C3DCamera* camera = EnvironmentCamera()) {
        Framework::ModelCenter::Model2::GameField::ApplyCameraLimits(*camera, stock);
        // Entries 8, 9 and 10 of the row's camera values are the start distance, the horizontal
        // angle and the vertical angle.
        camera->SetDistance(stock.fCamera[8]);
        camera->SetHorizontalAngle(stock.fCamera[9]);
        camera->SetVerticalAngle(stock.fCamera[10]);
    }
    if (C3DLight* light = EnvironmentLight())
        light->SetAmbientColor(1.0f, 1.0f, 1.0f);
    if (SystemModel::IEnvironment* environment = SystemModel::IEnvironment::ms_pInstance) {
        environment->SetEnable(false);
        environment->Clear();
    }
}

std::uint32_t CMaptool::GetGridColor() const
{
    // Red lies in the high byte, then green, then blue: 255, 128, 0 gives 0xFF8000. This is the
    // reverse of the colour dialog's order, which has red in the lowest byte.
    return (std::uint32_t{m_byGrid[0]} << 16) | (std::uint32_t{m_byGrid[1]} << 8) | m_byGrid[2];
}

void CMaptool::PostGrid()
{
    PostMessageToKernel(new CMapGridVisibilityMsg(m_bGridVisible ? 1 : 0, GetGridColor()));
}

void CMaptool::ObjectRequest(std::int32_t kind, const std::string& file, std::int32_t operation)
{
    // Execute is given the operation only, so the kind and the file name travel in these two
    // fields and must be set before the call. They keep their values afterwards.
    m_ToolObjects.m_nKind = kind;
    m_ToolObjects.m_strFileName = file;
    m_ToolObjects.Execute(operation);
}

bool CMaptool::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // The type is read up front, so the test after Dispatch does not need the message again.
    const std::uint32_t type = message->GetType();
    const bool taken = Dispatch(message);
    // The digest is taken after Dispatch so that it covers what a load has just brought in; taken
    // before, a freshly loaded map would look changed to MayExit.
    for (const std::uint32_t file : {CPDCreateMapMsg::kType, CPDLoadMapMsg::kType, CPDLoadObjectMsg::kType, CPDLoadEffectMsg::kType,
                                     CPDLoadAttributeMsg::kType, CPDSaveMapMsg::kType, CPDSaveObjectMsg::kType, CPDSaveEffectMsg::kType,
                                     CPDSaveAttributeMsg::kType}) {
        if (type == file)
            m_nKeptDigest = SavableDigest();
    }
    return taken;
}

// Joins the map data as its Save writes it, the object and effect entries and the attribute cells
// into one byte string and hashes that. A part that is not there adds no data, so the digest can
// be taken without a map. The value is only compared with other digests of the same run.
std::size_t CMaptool::SavableDigest() const
{
    std::string kept;
    const auto append = [&kept](const void* bytes, std::size_t size) { kept.append(static_cast<const char*>(bytes), size); };
    if (const auto* map = m_ResMessenger.GetMap(); map != nullptr && map->GetMapData() != nullptr) {
        Framework::DriverKernel::Data::Buffer buffer(4096);
        if (map->GetMapData()->Save(buffer))
            append(buffer.GetData(), buffer.GetCurrent());
    }
    for (const std::int32_t kind : {CToolObjectContainer::kObjects, CToolObjectContainer::kEffects}) {
        const CToolObjectContainer* container = m_ToolObjects.FindContainer(kind);
        // A missing container counts as an empty one, so its section is the closing line feed
        // alone.
        for (const ToolObjectEntry& entry : container != nullptr ? container->GetEntries() : std::vector<ToolObjectEntry>()) {
            append(&entry.position, sizeof(entry.position));
            append(&entry.scale, sizeof(entry.scale));
            append(&entry.rotation, sizeof(entry.rotation));
            append(entry.parameters.data(), sizeof(entry.parameters));
            kept += entry.name;
            // The zero byte ends the name and the line feed below ends the container. The same
            // entry among the effects instead of the objects therefore gives different bytes and a
            // different digest.
            kept += '\0';
        }
        kept += '\n';
    }
    if (m_pAttribute != nullptr)
        append(m_pAttribute->GetCells().data(), m_pAttribute->GetCells().size() * sizeof(std::int32_t));
    return std::hash<std::string>()(kept);
}

bool CMaptool::MayExit()
{
    // The first try with unsaved changes warns and refuses; the second passes if nothing has
    // changed since. With a kept digest of 10 and a current one of 12, the warning stores 12 and
    // the next Exit is let through, but an edit that makes it 15 warns again.
    const std::size_t now = SavableDigest();
    if (now == m_nKeptDigest || m_WarnedDigest == now)
        return true;
    m_WarnedDigest = now;
    Platform::MessageBox("The map has changes that are not saved: Save keeps them, Exit again leaves without them.", "Exit",
                         Platform::BoxKind::Information);
    return false;
}

bool CMaptool::Dispatch(Framework::System::IMessage* message)
{
    // The tool player is asked before the switch, so a message it takes reaches no other part.
    if (m_ToolPlayer.OnMessage(message))
        return true;
    switch (message->GetType()) {
    case CMouseEventMsg::kType:
        // A handler that declines leaves the switch with break instead of returning, so the parts
        // asked at the end of the method still get the message.
        if (OnMouseButton(*static_cast<const CMouseEventMsg*>(message)))
            return true;
        break;
    case CDragNDropMsg::kType:
        if (OnDrag(*static_cast<const CDragNDropMsg*>(message)))
            return true;
        break;
    case CMouseWheelMsg::kType:
        // The sign is turned and the delta scaled by a thousandth: a delta of 120 gives
        // Zoom(-0.12).
        if (C3DCamera* camera = EnvironmentCamera())
            camera->Zoom(static_cast<float>(-static_cast<const CMouseWheelMsg*>(message)->m_nDelta) * 0.001f);
        return true;
    case CKeyDownMsg::kType:
        if (OnKeyDown(static_cast<const CKeyDownMsg*>(message)->m_dwKey))
            return true;
        break;
    case CKeyUpMsg::kType:
        if (OnKeyUp(static_cast<const CKeyUpMsg*>(message)->m_dwKey))
            return true;
        break;
    case CConsoleCommandMsg::kType:
        if (OnConsoleCommand(*static_cast<const CConsoleCommandMsg*>(message)))
            return true;
        break;
    case CMaptoolbarMenuMsg::kType:
        OnMenuCommand(static_cast<const CMaptoolbarMenuMsg*>(message)->m_nValue);
        return true;
    case CMaptoolTileIndexMsg::kType: {
        const auto* tile = static_cast<const CMaptoolTileIndexMsg*>(message);
        // The index is remembered whatever its value. Indices 0 to 3 also set the texture of that
        // map layer, and 4 ties the texture id to the current custom tile name, so that name must
        // have arrived before.
        m_EditTile.m_nTileIndex = tile->m_nIndex;
        if (tile->m_nIndex >= 0 && tile->m_nIndex <= 3)
            m_ResMessenger.SetLayerTexture(static_cast<std::uint32_t>(tile->m_nIndex),
                                           static_cast<std::uint32_t>(tile->m_nTextureId));
        else if (tile->m_nIndex == 4)
            m_ResMessenger.SetCustomTileId(m_EditTile.m_strCustomTile, tile->m_nTextureId);
        return true;
    }
    case CMaptoolEditControlMsg::kType: {
        const auto* edit = static_cast<const CMaptoolEditControlMsg*>(message);
        OnEditControl(edit->m_nKind, edit->m_strText);
        return true;
    }
    case CMapCustomTileMsg::kType:
        m_EditTile.m_strCustomTile = static_cast<const CMapCustomTileMsg*>(message)->m_strText;
        return true;
    case CPackEditAttrMsg::kType:
        m_bPackAttribute = static_cast<const CPackEditAttrMsg*>(message)->m_bFlag;
        return true;
    case CObjPackNameMsg::kType:
        OnPackName(*static_cast<const CObjPackNameMsg*>(message));
        return true;
    case CPackEditMsg::kType:
        m_ToolObjects.m_bPackEdit = static_cast<const CPackEditMsg*>(message)->m_bFlag;
        return true;
    case CPackEditSaveMsg::kType:
        if (static_cast<const CPackEditSaveMsg*>(message)->m_bFlag)
            SavePackAs();
        return true;
    case CPackEditNewMsg::kType:
    case CPackWndSelectMsg::kType:
    case CPackEditLockMsg::kType:
    case CPackEditBoxVisibleMsg::kType:
    case CPackEditAttrVisibleMsg::kType:
    case CPackEditAttrIndexMsg::kType:
    case CPDLoadObjectPackMsg::kType:
    case CPDSaveObjectPackMsg::kType:
        // Object-pack requests: no container answers them.
        return true;
    case CUIPaletteDlgMsg::kType: {
        // A copy of the sender's control info is filled in and posted back, so everything but the
        // colour returns as it came.
        ControlInfo info = static_cast<const CUIPaletteDlgMsg*>(message)->m_Info;
        info.color.argb = m_EditColor.ChooseColor();
        info.color.on = 1;
        PostMessageToKernel(new CUIControlColorMsg(std::move(info)));
        return true;
    }
    case CMapTileAttributeMsg::kType:
        m_EditTile.m_nAttribute = static_cast<const CMapTileAttributeMsg*>(message)->m_nValue;
        return true;
    case CMapTileIndexMsg::kType:
        OnTileIndex(static_cast<const CMapTileIndexMsg*>(message)->m_nValue);
        return true;
    case CMapBaseTexturePathMsg::kType:
        m_ResMessenger.SetTileFolder(static_cast<const CMapBaseTexturePathMsg*>(message)->m_strText);
        return true;
    case CMapGridColorMag::kType: {
        const auto* grid = static_cast<const CMapGridColorMag*>(message);
        const std::string channels = "rgb";
        // The letter's place in "rgb" is the index into m_byGrid: 'g' changes entry 1. An unknown
        // letter changes nothing, yet the grid is posted all the same.
        if (const std::size_t channel = channels.find(grid->m_cChannel); channel != std::string::npos && grid->m_cChannel != 0)
            m_byGrid[channel] = grid->m_byValue;
        PostGrid();
        return true;
    }
    case CEffectInfoMsg::kType:
        return OnEffectInfo(*static_cast<const CEffectInfoMsg*>(message));
    case CEffectReplayMsg::kType:
        m_ToolObjects.Execute(CToolObjectContainer::kReplay);
        return true;
    case CPDLoadObjectMsg::kType:
        ObjectRequest(CToolObjectContainer::kObjects, static_cast<const CPDLoadObjectMsg*>(message)->m_strName,
                      CToolObjectContainer::kLoad);
        return true;
    case CPDLoadEffectMsg::kType:
        ObjectRequest(CToolObjectContainer::kEffects, static_cast<const CPDLoadEffectMsg*>(message)->m_strName,
                      CToolObjectContainer::kLoad);
        return true;
    case CPDSaveObjectMsg::kType:
        ObjectRequest(CToolObjectContainer::kObjects, static_cast<const CPDSaveObjectMsg*>(message)->m_strName,
                      CToolObjectContainer::kSave);
        return true;
    case CPDSaveEffectMsg::kType:
        ObjectRequest(CToolObjectContainer::kEffects, static_cast<const CPDSaveEffectMsg*>(message)->m_strName,
                      CToolObjectContainer::kSave);
        return true;
    default:
        break;
    }
    // The parts are asked in this order and the first that takes the message ends the search; the
    // attribute cells see only what the other three declined.
    if (m_Undo.OnMessage(message) || m_Command.OnMessage(message) || m_ResMessenger.OnMessage(message))
        return true;
    return m_pAttribute != nullptr && m_pAttribute->OnMessage(message);
}

void CMaptool::OnTileIndex(std::int32_t index)
{
    // Index 4 is no map layer: its texture id is looked up by the custom tile's name, the others
    // by layer number. The id is posted so that the tool bar side learns which texture the chosen
    // tile has.
    const std::int32_t id = index == 4 ? m_ResMessenger.GetCustomTileId(m_EditTile.m_strCustomTile)
                                       : static_cast<std::int32_t>(m_ResMessenger.GetLayerTexture(
                                             static_cast<std::uint32_t>(index)));
    PostMessageToKernel(new CMaptoolbarAttributesg(id));
    m_EditTile.m_nTileIndex = index;
}

void CMaptool::OnPackName(const CObjPackNameMsg& message)
{
    // Water is placed through an effect, so the kind is replaced by "Effect". The early return
    // keeps the tool objects' own selection as it was.
    if (message.m_strKind == "Water") {
        m_EditWater.m_strKind = "Effect";
        m_EditWater.m_strFolder = message.m_strFolder;
        m_EditWater.m_strFile = message.m_strFile;
        return;
    }
    m_ToolObjects.SelectPackEntry(message.m_strKind, message.m_strFolder, message.m_strFile);
    if (message.m_strKind == "Effect") {
        // Written after SelectPackEntry, so these two values stand whatever the selection sets.
        m_ToolObjects.m_nEffectParameter[1] = message.m_nEffect;
        m_ToolObjects.m_nEffectParameter[2] = 1;
    }
}

bool CMaptool::OnEffectInfo(const CEffectInfoMsg& message)
{
    // A message without the window mark is not an edit to apply, so it is reported as not taken.
    if (!message.m_bFromWindow)
        return false;
    m_ToolObjects.m_dwPickedDoll = message.m_dwDollId;
    // Entry 0 is skipped and the rest move up by one: Parameters[1] goes to slot 2, Parameters[2]
    // to slot 3. The target array therefore needs one slot more than the message has parameters.
    for (std::size_t i = 1; i < message.m_Parameters.size(); ++i)
        m_ToolObjects.m_nEffectParameter[i + 1] = message.m_Parameters[i];
    m_ToolObjects.Execute(CToolObjectContainer::kSetParameters);
    return true;
}

// The arguments are counted without the command word: "importmap 10 20 town.map" has 10 and 20 as
// arguments 0 and 1 and the name as argument 2. True means the line is taken; an import word with
// too few arguments falls through to false.
bool CMaptool::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    // "importmap" takes the whole source map: from (0, 0) as far as it reaches.
    if (command.word == kImportMap && command.GetArgCount() >= 3)
        return Import(command.GetArg(2), Util::ToInt(command.GetArg(0)), Util::ToInt(command.GetArg(1)), 0, 0,
                      std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), true);
    // Arguments 3 and 4 are the source corner, 5 and 6 the width and height, so "importmapex 0 0
    // town.map 8 8 16 16" copies a 16 by 16 rectangle from (8, 8) to (0, 0).
    if (command.word == kImportMapEx && command.GetArgCount() >= 7)
        return Import(command.GetArg(2), Util::ToInt(command.GetArg(0)), Util::ToInt(command.GetArg(1)),
                      Util::ToInt(command.GetArg(3)), Util::ToInt(command.GetArg(4)), Util::ToInt(command.GetArg(5)),
                      Util::ToInt(command.GetArg(6)), false);
    // "reverseheight" lifts the map objects and effects onto the other split of the terrain; the
    // line goes on.
    if (command.word == kReverseHeight && m_ResMessenger.GetMap() != nullptr)
        m_ToolObjects.ReverseHeight(*m_ResMessenger.GetMap());
    return false;
}

bool CMaptool::Import(const std::string& name, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                      std::int32_t sw, std::int32_t sh, bool whole)
{
    // The extension alone chooses the part that imports. The result tells whether the console line
    // is taken, not whether the import worked.
    const std::string extension = Extension(name);
    if (extension == "map") {
        m_ResMessenger.ImportMap(x, y, name, sx, sy, sw, sh);
        return true;
    }
    // The end of the rectangle is added up in 64 bits, because a start of 10 and a width of
    // 2147483647 would overflow a 32-bit sum.
    if (extension == "mal") {
        // The keep-out cells take the rectangle up to its exclusive end; the line goes on.
        if (m_pAttribute != nullptr)
            m_pAttribute->Import(x, y, name, sx, sy, std::int64_t{sx} + sw, std::int64_t{sy} + sh);
        return false;
    }
    // A whole import uses a call without a rectangle, so the largest-integer width and height from
    // "importmap" never reach the object and effect imports.
    if (extension == "mol") {
        if (whole)
            m_ToolObjects.ImportObjects(x, y, name);
        else
            m_ToolObjects.ImportObjectsRect(x, y, name, sx, sy, sw, sh);
        return true;
    }
    if (extension == "mel") {
        if (whole)
            m_ToolObjects.ImportEffects(x, y, name);
        else
            m_ToolObjects.ImportEffectsRect(x, y, name, sx, sy, sw, sh);
        return true;
    }
    // A name without an extension, or with another one, imports nothing and the line is not taken.
    return false;
}

void CMaptool::LoadScript()
{
    CCommonFileDlg dialog;
    dialog.m_strTitle = "File open";
    dialog.SetFolder("Script\\MapDescription\\");
    dialog.m_nMode = CCommonFileDlg::kOpen;
    dialog.AddFilter("Script Files(*.txt)", "*.txt");
    if (!dialog.DoModal())
        return;
    // Only a description below the script folder opens; anything else leaves the map as it is.
    const std::string script = dialog.GetPathAfter("Script\\");
    // The folder text holds the chosen file's full path here, and the part after the last
    // separator is the name for the notices. Without a separator find_last_of gives npos, and npos
    // + 1 is 0, so the whole text is used.
    const std::string chosen = dialog.GetFolder().substr(dialog.GetFolder().find_last_of("\\/") + 1);
    // A result equal to the full path is treated as lying outside the script folder. The ending is
    // compared in lower case, so "TOWN.TXT" passes.
    if (script == dialog.GetFolder() || !Util::ToLower(script).ends_with(".txt")) {
        Platform::MessageBox(Util::Format("%s is not a map description (a .txt script below Script\\MapDescription\\): nothing was opened.",
                                          chosen.c_str())
                                 .c_str(),
                             dialog.m_strTitle.c_str());
        return;
    }
    // The script name is pasted into a console line below, where a blank would split it into two
    // arguments.
    if (!Util::IsOneWord(script) || !MaptoolFile::IsAccepted(script)) {
        Platform::MessageBox(Util::Format("The name %s has a blank or a part the editor refuses: nothing was opened.", chosen.c_str()).c_str(),
                             dialog.m_strTitle.c_str());
        return;
    }
    // The old map is given up from here on. The checks that can refuse all stand above, so a
    // refused or cancelled choice loses no work; a new check belongs there too.
    if (m_pAttribute != nullptr)
        m_pAttribute->Clear();
    m_ToolObjects.Execute(CToolObjectContainer::kDeleteAll);
    m_ResMessenger.DestroyMap();
    // The console gets the path below "Script\", for example "MapDescription\town.txt", and the
    // old map's cells, objects and data are gone before it runs.
    RunConsole("load_script " + script);
    PostMessageToKernel(new CMapWaterVisibilityMsg(0));
}

void CMaptool::SaveAll()
{
    // Without a map the other files would be written as if it were there: nothing is.
    if (m_ResMessenger.GetMap() == nullptr) {
        Platform::MessageBox("No map is open, so nothing was saved: the map's files stay as they are.", "Save");
        return;
    }
    // Read before SaveMap, so the name of the ".mal" file does not depend on anything the save may
    // change.
    const std::string base = m_ResMessenger.BaseName();
    m_ResMessenger.SaveMap(std::string(), true);
    ObjectRequest(CToolObjectContainer::kObjects, std::string(), CToolObjectContainer::kSave);
    ObjectRequest(CToolObjectContainer::kEffects, std::string(), CToolObjectContainer::kSave);
    if (m_pAttribute != nullptr)
        m_pAttribute->Save(base + ".mal");
    // The saves above are direct calls, not the messages after which OnMessage retakes the digest,
    // so it is retaken here. Without this MayExit would still compare with the state before the
    // save.
    m_nKeptDigest = SavableDigest();
}

void CMaptool::SavePackAs()
{
    CCommonFileDlg dialog;
    dialog.m_strTitle = "File save";
    dialog.SetFolder("Object\\Pack\\");
    dialog.m_nMode = 0;
    dialog.AddFilter("Pack Files(*.pak)", "*.pak");
    if (dialog.DoModal())
        Platform::MessageBox("Object packs cannot be saved.", "File save");
}
