#pragma once
// The value side of the environment editor: one field of the environment's current light value
// changed from a control's text, one camera setting changed, and the light key frames saved to and
// loaded from a light file in the data folder's "Map\" (chosen in the tools' file dialog).
//
// Light file: per key frame the lines "<light>", "time", "lightdistance" (only when not 0),
// "ambient_color", "dirlight_color", "dirlight_dir", "fog_value", "fog_color", "weather_value",
// "bloom_value", "sky_type", "night", "</light>" and a line holding one blank; colours and fog
// distances with two decimals, directions with four, the light distance with the nine significant
// digits that give its float back exactly. Reading, a repeated "<light>" and unknown
// keys are ignored, a line short of values is skipped and a block the file does not close is
// dropped; values are kept as read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/environment/environment.h"

namespace Framework::DriverKernel::Data {
class Text2;
}

namespace Framework::UIHandler::Handler::Environment {

using LightValue = SystemModel::Environment::LightValue;

// The value kinds of the editor's controls (1 to 28); any other kind changes nothing.
// The value with the kind's field set from the text: integers by the C library's conversion kept
// within the int range (16-bit fields take its low 16 bits, flags become 0 or 1), numbers as
// written, colours / 256, directions from degrees, bloom values without sign and the bloom size
// at most 512.
LightValue ChangeLightValue(LightValue value, const std::string& text, std::int32_t kind);

// The light file's lines for the key frames, in order.
std::unique_ptr<Framework::DriverKernel::Data::Text2> WriteLightFile(const std::vector<LightValue>& frames);
// The key frames of a light file's lines, in file order.
std::vector<LightValue> ReadLightFile(const std::vector<std::string>& lines);

// The day's key frames in its order (each next one after the time of the one before); none
// without a day.
std::vector<LightValue> KeyFrames();

class EnvInputData {
public:
    // The folder of the light files under the data folder.
    static constexpr const char* kFolder = "Map\\";

    virtual ~EnvInputData() = default;
    // Copies the environment's current value, changes the kind's field from the text and gives
    // the value back to the environment as its current value. Nothing without an environment.
    void SetLightValue(const std::string& text, std::int32_t kind);
    // Changes one setting of the environment's camera: 1 horizontal angle, 2 vertical angle, 3
    // distance, 4 to 6 the near limit's distance, lowest and highest angle (the angles given in
    // degrees), 7 the near height, 8 to 11 the same for the far end, 12 the cull distance.
    void SetCameraValue(float value, std::int32_t kind);
    // Inserts the value into the environment's key frames at its time.
    void AddKeyFrame(const LightValue& value);
    // Asks for a file to save ("File Save") and writes every key frame to it through the data
    // loader, which replaces a file only after a complete write. Cancelling saves nothing; a path
    // outside the data folder is refused with a console line, as is a failed write.
    void Save();
    // Asks for a file to load ("File Load") and replaces the key frames with the file's. A file
    // without lines prints "Empty File" and keeps the key frames; an unreadable one, or one
    // outside the data folder, is reported on the console and keeps them too.
    void Load();
};

} // namespace Framework::UIHandler::Handler::Environment
