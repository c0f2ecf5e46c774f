/*
 * Applies the editor's inputs to the current light and the camera, and moves the day's key frames
 * to and from light files. A light input changes one field of the current light and applies the
 * whole again. Save runs from ChooseFile through KeyFrames and WriteLightFile to the loader; Load
 * goes back through ReadLightFile and AddKeyFrame. The key frames live in the environment object,
 * which is looked up at use, and without it no light is changed and no file is written.
 */
#include "module/uihandler/handler/environment/envinputdata.h"

#include <algorithm>
#include <cmath>

#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/environment/daycycle.h"
#include "module/modelcenter/toolmodel/commonfiledlg.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/system/util/util.h"

namespace Framework::UIHandler::Handler::Environment {

namespace {

using Framework::ResManager::Resource::Units::MapLight;

// One degree in radians, so 90 degrees becomes about 1.5708.
constexpr float kDegree = 0.017453292f;
// Colours are entered on a scale where 256 is full: 128 is kept as 0.5.
constexpr float kColorScale = 256.0f;
constexpr float kLargestBloom = 512.0f;

// The dialog's modes.
constexpr std::int32_t kSaveMode = 0;

void PrintConsole(const std::string& line)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole(line);
}

SystemModel::IEnvironment* Day() { return SystemModel::IEnvironment::ms_pInstance; }

// Any non-zero number counts as on: "5" and "-1" give 1, "0" gives 0.
std::uint8_t Flag(const std::string& text) { return Util::ToIntClamped(text) != 0 ? 1 : 0; }

// Runs the dialog in "Map\" with the title: the chosen path, or "" when cancelled or refused (a
// path with ".." parts or outside the data folder is reported).
std::string ChooseFile(const std::string& title, std::int32_t mode)
{
    CCommonFileDlg dialog;
    dialog.m_strTitle = title;
    dialog.m_nMode = mode;
    dialog.SetFolder(EnvInputData::kFolder);
    if (!dialog.DoModal())
        return {};
    // GetFolder is read here as the chosen file's path. It is split at both kinds of slash and
    // compared part by part, so "Map/../a" is refused while a name such as "a..b" is not caught by
    // this test.
    const std::string path = dialog.GetFolder();
    std::vector<std::string> parts;
    Util::Tokenize(path, parts, "\\/");
    std::string relative;
    if (std::find(parts.begin(), parts.end(), "..") != parts.end() || !CCommonFileDlg::InDataFolder(path, relative)) {
        PrintConsole("Light File Outside The Data Folder : " + path);
        return {};
    }
    return path;
}

// The file's record with the editor's reset values.
MapLight::Record ResetRecord()
{
    // A default-built LightValue supplies the reset values, so they are defined in one place.
    // Fields not copied below, such as the time and the weather, keep the record's own defaults.
    const LightValue reset;
    MapLight::Record record;
    record.fFogValue = {reset.fogStart, reset.fogEnd};
    record.vFogColor = {reset.fogColor[0], reset.fogColor[1], reset.fogColor[2]};
    record.vDirLightDir = {reset.sunDirection[0], reset.sunDirection[1], reset.sunDirection[2]};
    record.vDirLightColor = {reset.sunColor[0], reset.sunColor[1], reset.sunColor[2]};
    record.vAmbientColor = {reset.ambientColor[0], reset.ambientColor[1], reset.ambientColor[2]};
    record.fLightDistance = reset.shadeDistance;
    return record;
}

// The key frame of a light file's record: as the map light reads it, the bloom size too.
LightValue FromFileRecord(const MapLight::Record& record)
{
    LightValue value = SystemModel::Environment::FromRecord(record);
    // The fourth bloom value is the size that kind 23 edits and that WriteLightFile puts last on
    // the "bloom_value" line.
    value.bloom[3] = record.fBloomValue[3];
    return value;
}

} // namespace

// Works on its own copy and returns it with one field changed; an unknown kind returns the light
// as it came. The text is read as both a float and an integer first, and the kind decides which
// reading counts.
LightValue ChangeLightValue(LightValue value, const std::string& text, std::int32_t kind)
{
    const float number = Util::ToFloat(text);
    const int integer = Util::ToIntClamped(text);
    switch (kind) {
    case 1: value.time = static_cast<std::uint32_t>(integer); break;
    case 2: value.shadeDistance = number; break;
    // In a group of kinds the distance from the first is the component: kind 4 with "128" sets
    // ambientColor[1] to 0.5.
    case 3: case 4: case 5: value.ambientColor[kind - 3] = number / kColorScale; break;
    // Directions are entered in degrees and kept in radians: kind 7 with "90" sets sunDirection[1]
    // to about 1.5708.
    case 6: case 7: case 8: value.sunDirection[kind - 6] = number * kDegree; break;
    case 9: case 10: case 11: value.sunColor[kind - 9] = number / kColorScale; break;
    case 12: case 13: case 14: value.fogColor[kind - 12] = number / kColorScale; break;
    case 15: value.fogStart = number; break;
    case 16: value.fogEnd = number; break;
    case 17: value.night = Flag(text); break;
    case 18: value.skyType = static_cast<std::uint32_t>(integer); break;
    case 19: value.skyFlag = Flag(text); break;
    // The sign is dropped, so "-0.5" is kept as 0.5.
    case 20: case 21: case 22: value.bloom[kind - 20] = std::fabs(number); break;
    // The size loses its sign before the cap, so "-600" becomes 600 and then 512.
    case 23: value.bloom[3] = std::min(std::fabs(number), kLargestBloom); break;
    case 24: value.bloomOn = Flag(text); break;
    case 25: value.weatherEffect = static_cast<std::uint16_t>(integer); break;
    case 26: value.weatherParameter = static_cast<std::uint16_t>(integer); break;
    case 27: value.weatherValue = static_cast<std::uint32_t>(integer); break;
    case 28: value.weatherOn = Flag(text); break;
    default: break;
    }
    return value;
}

// Writes one block per frame in the order given. The keywords and the order of the values are the
// file format, so a change here must match what MapLight::ApplyLine reads. No frames give a text
// without lines.
std::unique_ptr<Framework::DriverKernel::Data::Text2> WriteLightFile(const std::vector<LightValue>& frames)
{
    auto text = std::make_unique<Framework::DriverKernel::Data::Text2>();
    for (const LightValue& v : frames) {
        text->AddLine("<light>");
        text->AddLine(Util::Format("time\t\t\t%d", static_cast<int>(v.time)));
        // A zero distance writes no line, and a block read without that line keeps the distance
        // from ResetRecord.
        if (v.shadeDistance != 0.0f)
            text->AddLine(Util::Format("lightdistance\t\t%.9g", static_cast<double>(v.shadeDistance)));  // exact
        // Colours are written as the stored fractions, not on the editor's 256 scale, and with two
        // decimals: an entered 100 is 0.390625 and is written as 0.39.
        text->AddLine(Util::Format("ambient_color\t\t%.2f %.2f %.2f", v.ambientColor[0], v.ambientColor[1], v.ambientColor[2]));
        text->AddLine(Util::Format("dirlight_color\t\t%.2f %.2f %.2f", v.sunColor[0], v.sunColor[1], v.sunColor[2]));
        text->AddLine(Util::Format("dirlight_dir\t\t%.4f %.4f %.4f", v.sunDirection[0], v.sunDirection[1], v.sunDirection[2]));
        text->AddLine(Util::Format("fog_value\t\t%.2f %.2f", v.fogStart, v.fogEnd));
        text->AddLine(Util::Format("fog_color\t\t%.2f %.2f %.2f", v.fogColor[0], v.fogColor[1], v.fogColor[2]));
        // The switch comes first, and any non-zero flag is written as 1.
        text->AddLine(Util::Format("weather_value\t\t%d %d %d %d", v.weatherOn != 0 ? 1 : 0, v.weatherEffect, v.weatherParameter,
                                   static_cast<int>(v.weatherValue)));
        text->AddLine(Util::Format("bloom_value\t\t%d %.2f %.2f %.2f %.2f", v.bloomOn != 0 ? 1 : 0, v.bloom[0], v.bloom[1],
                                   v.bloom[2], v.bloom[3]));
        text->AddLine(Util::Format("sky_type\t\t%d %d", static_cast<int>(v.skyType), v.skyFlag != 0 ? 1 : 0));
        text->AddLine(Util::Format("night\t\t\t%d", v.night != 0 ? 1 : 0));
        text->AddLine("</light>");
        text->AddLine(" ");
    }
    return text;
}

// Outside a block only "<light>" matters; inside one, lines go to the record until "</light>"
// turns it into a frame. A second "<light>" inside a block is passed over, and a block still open
// at the end of the lines gives no frame.
std::vector<LightValue> ReadLightFile(const std::vector<std::string>& lines)
{
    std::vector<LightValue> frames;
    bool inBlock = false;
    MapLight::Record record;
    for (const std::string& line : lines) {
        std::vector<std::string> tokens;
        Util::TokenizeLine(line, tokens);
        if (tokens.empty())
            continue;
        if (!inBlock) {
            if (tokens[0] == "<light>") {
                inBlock = true;
                // Each block starts from the reset values, so a line it leaves out does not
                // inherit the value of the block before.
                record = ResetRecord();
            }
        } else if (tokens[0] == "</light>") {
            frames.push_back(FromFileRecord(record));
            inBlock = false;
        } else if (tokens[0] != "<light>") {
            MapLight::ApplyLine(tokens, record);
        }
    }
    return frames;
}

// Returns copies, so the list does not depend on the environment's frames staying in place.
// Without an environment it is empty.
std::vector<LightValue> KeyFrames()
{
    std::vector<LightValue> frames;
    const SystemModel::IEnvironment* day = Day();
    for (const LightValue* frame = day != nullptr ? day->GetFirstKeyFrame() : nullptr; frame != nullptr;) {
        frames.push_back(*frame);
        const LightValue* next = day->GetNextKeyFrame(frame->time);
        // The walk goes on only while the time rises, which ends it even if the next frame after
        // the last is the first again: times 100, 600, 100 give two frames.
        frame = next != nullptr && next->time > frame->time ? next : nullptr;
    }
    return frames;
}

void EnvInputData::SetLightValue(const std::string& text, std::int32_t kind)
{
    // The current light is the starting point, so the fields that were not edited keep their
    // present values.
    if (SystemModel::IEnvironment* day = Day())
        day->Apply(ChangeLightValue(day->GetCurrent(), text, kind));
}

void EnvInputData::SetCameraValue(float value, std::int32_t kind)
{
    C3DCamera* camera = EnvironmentCamera();
    if (camera == nullptr)
        return;
    // The camera takes a limit's three values together, so the present ones are read first and the
    // other two go back unchanged. Angles arrive in degrees: -28.648 is stored as about -0.5
    // radians.
    const auto setLimit = [&](bool near, std::int32_t component) {
        C3DCamera::CameraLimit limit = near ? camera->GetNearLimit() : camera->GetFarLimit();
        if (component == 0)
            limit.distance = value;
        else if (component == 1)
            limit.lowest = value * kDegree;
        else
            limit.highest = value * kDegree;
        if (near)
            camera->SetNearLimit(limit.distance, limit.lowest, limit.highest);
        else
            camera->SetFarLimit(limit.distance, limit.lowest, limit.highest);
    };
    switch (kind) {
    case 1: camera->SetHorizontalAngle(value); break;
    case 2: camera->SetVerticalAngle(value); break;
    case 3: camera->SetDistance(value); break;
    // Subtracting the first kind gives the component: kind 5 is 1, the near limit's lowest angle,
    // and kind 10 is 2, the far limit's highest. The heights, kinds 7 and 11, have their own
    // setters.
    case 4: case 5: case 6: setLimit(true, kind - 4); break;
    case 7: camera->SetNearHeight(value); break;
    case 8: case 9: case 10: setLimit(false, kind - 8); break;
    case 11: camera->SetFarHeight(value); break;
    case 12: camera->SetOption(value); break;
    default: break;
    }
}

void EnvInputData::AddKeyFrame(const LightValue& value)
{
    if (SystemModel::IEnvironment* day = Day())
        day->AddKeyFrame(value);
}

void EnvInputData::Save()
{
    const std::string path = ChooseFile("File Save", kSaveMode);
    // An empty path means the choice was cancelled or refused; ChooseFile has already reported a
    // refusal, so nothing more is printed.
    if (Day() == nullptr || path.empty())
        return;
    auto* loader = Framework::DriverKernel::Data::ILoader::ms_pInstance;
    // The frames are gathered after the dialog closes, so the file holds the day as it is then. A
    // missing loader is reported like a failed write.
    if (loader == nullptr || !loader->Save(path, *WriteLightFile(KeyFrames())))
        PrintConsole("Light File Not Saved : " + path);
}

void EnvInputData::Load()
{
    SystemModel::IEnvironment* day = Day();
    const std::string path = ChooseFile("File Load", CCommonFileDlg::kOpen);
    if (day == nullptr || path.empty())
        return;
    // The file is read and checked before the day is cleared, so an unreadable or empty file
    // leaves the present key frames alone.
    const std::unique_ptr<Framework::DriverKernel::Data::Text2> text = Framework::DriverKernel::Data::Loader::LoadText(path);
    if (text == nullptr) {
        PrintConsole("Light File Not Read : " + path);
        return;
    }
    if (text->GetLines().empty()) {
        PrintConsole("Empty File");
        return;
    }
    // The old frames go first; otherwise the file's frames would be added among them.
    day->Clear();
    for (const LightValue& frame : ReadLightFile(text->GetLines()))
        day->AddKeyFrame(frame);
}

} // namespace Framework::UIHandler::Handler::Environment
