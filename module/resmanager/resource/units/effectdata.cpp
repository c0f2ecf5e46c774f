/*
 * Parses the lines of an effect text into descriptions grouped by category. Load follows the
 * category tags and gathers descriptions in a working set, which is copied into the unit when the
 * category closes. At an opening description tag it hands the line index to ReadDesc, which
 * consumes the block and returns the index of its last line, so the outer loop goes on behind it.
 * ReadDesc looks each keyword up in the table from Forms, whose entries state how many values they
 * need and write them into the record. Unknown keywords and lines with too few values are passed
 * over, so the record's defaults stand.
 */
#include "module/resmanager/resource/units/effectdata.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/helper/tokens.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

using Helper::Float;
using Helper::Int;
using Helper::Tokens;
using Record = EffectUnitRecord;

// Pi divided by 180: an angle of 180 becomes about 3.14159.
constexpr float kDegreesToRadians = 0.01745329238474369f;
// Divides colour channels given as 0 to 255: 255 becomes 1 and 51 becomes 0.2.
constexpr float kColourScale = 255.0f;

// Pairs a word of the file with the number stored for it. The numbers are written out and not
// derived from the position, so entries can be reordered without changing what is stored.
struct Word {
    const char* word;
    std::int32_t value;
};

// The values skip from 9 to 11; no word yields 10. A unit type left at 0 means that no known word
// was given.
constexpr Word kUnitTypes[] = {{"sprite", 1}, {"decal", 2},    {"mesh", 3},     {"light", 4},     {"quake", 5},
                               {"sound", 6},  {"particle", 7}, {"weather", 8},  {"shockwave", 9}, {"meshstatus", 11}};
constexpr Word kBillboardTypes[] = {{"yaxis", 0}, {"carpet", 1}, {"camera", 2}};
constexpr Word kLeafTypes[] = {{"sprite", 0}, {"mesh", 1}};
constexpr Word kActiveStates[] = {{"direct", 1},       {"explode", 2},      {"gather", 3},
                                  {"plane", 4},        {"directplane", 5},  {"explodeplane", 6},
                                  {"exploderange", 7}, {"snow", 8},         {"rain", 9}};
constexpr Word kTextureLoops[] = {{"increase", 0}, {"decrease", 1}, {"cycle", 2}};
constexpr Word kBlendTypes[] = {{"add", 0}, {"modulate", 1}};

// The value of the word in the list; the field keeps its value for another word.
template <std::size_t N>
void SetWord(const Word (&words)[N], const std::string& text, std::int32_t& field)
{
    // The comparison is exact, and the first match ends the search.
    for (const Word& entry : words) {
        if (text == entry.word) {
            field = entry.value;
            return;
        }
    }
}

bool B(const Tokens& t, std::size_t i) { return Util::IsTrue(t[i]); }
// Does not clamp: a channel above 255 comes out greater than 1.
float Colour(const Tokens& t, std::size_t i) { return Float(t, i) / kColourScale; }

// Fills the array from tokens 1 to N, as token 0 is the keyword, so the line must hold at least N
// + 1 tokens. The read function chooses between plain numbers (Float, the default) and scaled
// channels (Colour).
template <std::size_t N>
void SetFloats(std::array<float, N>& field, const Tokens& t, float (*read)(const Tokens&, std::size_t) = Float)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = read(t, i + 1);
}

// A keyword's line form: the values it needs after the keyword and what it sets.
struct Form {
    // A minimum that excludes the keyword itself. Further tokens do no harm; a few forms read them
    // as optional values.
    std::size_t values;
    void (*apply)(Record&, const Tokens&);
};

// The table is built on the first call and then shared by later ones. An apply function may index
// tokens 1 up to its value count without a check, because ReadDesc tests the length first; an
// entry that reads further must test the size itself. Raising the highest index used in an entry
// therefore means raising its count too.
const std::map<std::string, Form>& Forms()
{
    static const std::map<std::string, Form> forms = {
        {"unittype", {1, [](Record& r, const Tokens& t) { SetWord(kUnitTypes, t[1], r.unitType); }}},
        {"billboardtype", {1, [](Record& r, const Tokens& t) { SetWord(kBillboardTypes, t[1], r.billboardType); }}},
        {"leaftype", {1, [](Record& r, const Tokens& t) { SetWord(kLeafTypes, t[1], r.leafType); }}},
        {"activestate", {1, [](Record& r, const Tokens& t) {
             // Unlike the other word lists, an unknown state does not keep the former value but
             // falls back to 0.
             r.activeState = 0;
             SetWord(kActiveStates, t[1], r.activeState);
         }}},
        {"textureloop", {1, [](Record& r, const Tokens& t) { SetWord(kTextureLoops, t[1], r.textureLoop); }}},
        {"blendtype", {1, [](Record& r, const Tokens& t) { SetWord(kBlendTypes, t[1], r.blendType); }}},
        {"followdirection", {1, [](Record& r, const Tokens& t) {
             // Only these two exact words count; anything else leaves the flag as it was, whereas
             // the flags read through B are set by whatever IsTrue returns.
             if (t[1] == "true" || t[1] == "false")
                 r.followDirection = t[1] == "true";
         }}},
        {"size", {1, [](Record& r, const Tokens& t) { r.size = Float(t, 1); }}},
        {"colorrange", {1, [](Record& r, const Tokens& t) { r.colorRange = Float(t, 1); }}},
        {"acceleration", {1, [](Record& r, const Tokens& t) { r.acceleration = Float(t, 1); }}},
        {"flatrenderrate", {1, [](Record& r, const Tokens& t) { r.flatRenderRate = Float(t, 1); }}},
        {"light_range", {1, [](Record& r, const Tokens& t) { r.lightRange = Float(t, 1); }}},
        {"light_faderange", {1, [](Record& r, const Tokens& t) { r.lightFadeRange = Float(t, 1); }}},
        {"addrotate", {1, [](Record& r, const Tokens& t) { r.addRotate = Float(t, 1) * kDegreesToRadians; }}},
        {"offset", {3, [](Record& r, const Tokens& t) { SetFloats(r.offset, t); }}},
        {"spawndirection", {3, [](Record& r, const Tokens& t) { SetFloats(r.spawnDirection, t); }}},
        {"gravity", {3, [](Record& r, const Tokens& t) { SetFloats(r.gravity, t); }}},
        {"endposition", {3, [](Record& r, const Tokens& t) { SetFloats(r.endPosition, t); }}},
        {"lifetime", {2, [](Record& r, const Tokens& t) {
             // The number in the field name is the position on the line: "lifetime 300 800" gives
             // lifetime1 300 and lifetime2 800. The same holds for the other pairs below.
             r.lifetime2 = Int(t, 2);
             r.lifetime1 = Int(t, 1);
         }}},
        {"startrange", {2, [](Record& r, const Tokens& t) {
             r.startRange2 = Float(t, 2);
             r.startRange1 = Float(t, 1);
         }}},
        {"velocity", {2, [](Record& r, const Tokens& t) {
             r.velocity2 = Float(t, 2);
             r.velocity1 = Float(t, 1);
         }}},
        {"particlesize", {2, [](Record& r, const Tokens& t) {
             r.particleSize2 = Float(t, 2);
             r.particleSize1 = Float(t, 1);
         }}},
        {"flatscale", {2, [](Record& r, const Tokens& t) {
             r.flatScale1 = Float(t, 1);
             r.flatScale2 = Float(t, 2);
         }}},
        {"tailstep", {1, [](Record& r, const Tokens& t) {
             r.tailStep = Int(t, 1);
             // The four extra values are taken together or not at all. Six tokens are the keyword
             // and five values; with two to four values only the step is set.
             if (t.size() >= 6) {
                 r.tailValue2 = Int(t, 2);
                 r.tailValue3 = Float(t, 3);
                 r.tailValue4 = Int(t, 4);
                 r.tailFlag = B(t, 5);
             }
         }}},
        {"animlength", {1, [](Record& r, const Tokens& t) { r.animLength = Int(t, 1); }}},
        {"loopcount", {1, [](Record& r, const Tokens& t) { r.loopCount = Int(t, 1); }}},
        {"texanimtime", {1, [](Record& r, const Tokens& t) { r.texAnimTime = Int(t, 1); }}},
        {"emitrate", {1, [](Record& r, const Tokens& t) { r.emitRate = Int(t, 1); }}},
        {"maxelementcount", {1, [](Record& r, const Tokens& t) { r.maxElementCount = Int(t, 1); }}},
        {"flatmaxelementcount", {1, [](Record& r, const Tokens& t) { r.flatMaxElementCount = Int(t, 1); }}},
        {"light_fadetime", {1, [](Record& r, const Tokens& t) { r.lightFadeTime = Int(t, 1); }}},
        {"animation", {1, [](Record& r, const Tokens& t) { r.animation = t[1]; }}},
        {"mesh", {1, [](Record& r, const Tokens& t) { r.mesh = t[1]; }}},
        {"skeleton", {1, [](Record& r, const Tokens& t) { r.skeleton = t[1]; }}},
        {"texturefile", {1, [](Record& r, const Tokens& t) { r.textureFile = t[1]; }}},
        {"texturepack", {1, [](Record& r, const Tokens& t) { r.texturePack = t[1]; }}},
        {"flattexturefile", {1, [](Record& r, const Tokens& t) { r.flatTextureFile = t[1]; }}},
        {"twoside", {1, [](Record& r, const Tokens& t) { r.twoSide = B(t, 1); }}},
        {"backprint", {1, [](Record& r, const Tokens& t) { r.backPrint = B(t, 1); }}},
        {"spawndirabs", {1, [](Record& r, const Tokens& t) { r.spawnDirAbs = B(t, 1); }}},
        {"light_enable", {1, [](Record& r, const Tokens& t) { r.lightEnable = B(t, 1); }}},
        {"bloom_enable", {1, [](Record& r, const Tokens& t) { r.bloomEnable = B(t, 1); }}},
        {"fog_enable", {1, [](Record& r, const Tokens& t) { r.fogEnable = B(t, 1); }}},
        {"flatcolor", {4, [](Record& r, const Tokens& t) { SetFloats(r.flatColor, t, Colour); }}},
        {"light", {5, [](Record& r, const Tokens& t) {
             r.light1 = Float(t, 1);
             r.light2 = Float(t, 2);
             // The channels follow the two plain numbers, hence the shift by 3: "light 1 5 255 0
             // 0" gives light1 1, light2 5 and the colour {1, 0, 0}.
             for (std::size_t i = 0; i < 3; ++i)
                 r.lightColor[i] = Colour(t, i + 3);
         }}},
        {"bloom", {2, [](Record& r, const Tokens& t) {
             r.bloom1 = Float(t, 1);
             r.bloom2 = Float(t, 2);
         }}},
        {"fog", {5, [](Record& r, const Tokens& t) {
             r.fog1 = Float(t, 1);
             r.fog2 = Float(t, 2);
             for (std::size_t i = 0; i < 3; ++i)
                 r.fogColor[i] = Colour(t, i + 3);
         }}},
        {"sound", {5, [](Record& r, const Tokens& t) {
             r.soundFile = t[1];
             r.sound2 = Int(t, 2);
             r.sound3 = Int(t, 3);
             r.sound4 = Float(t, 4);
             r.sound5 = Int(t, 5);
             // The sixth value is optional; seven tokens include the keyword. Without it the flag
             // keeps its value.
             if (t.size() >= 7)
                 r.soundFlag = B(t, 6);
         }}},
        {"camera", {3, [](Record& r, const Tokens& t) {
             r.camera1 = Int(t, 1);
             r.camera2 = Float(t, 2);
             r.camera3 = Float(t, 3);
         }}},
        {"mesh_status", {4, [](Record& r, const Tokens& t) {
             // Only the low 8 bits are kept, so 256 is stored as 0.
             r.meshStatus1 = static_cast<std::uint8_t>(Int(t, 1));
             // The angle goes to sin and cos as it is read, so it counts as radians, without the
             // degree conversion that addrotate makes. Angle 0 gives x 0 and z -1.
             const float angle = Float(t, 2);
             r.meshStatusDirection = {-std::sin(angle), -std::cos(angle)};
             r.meshStatus3 = Float(t, 3);
             r.meshStatusName = t[4];
         }}},
        {"mesh_color", {4, [](Record& r, const Tokens& t) {
             for (std::size_t i = 0; i < 3; ++i)
                 r.meshColor[i] = Colour(t, i + 1);
             // The fourth value is stored as it stands, not divided by 255 like the three channels
             // before it.
             r.meshColor4 = Float(t, 4);
         }}},
    };
    return forms;
}

// Blank lines count as comments too, which lets callers use front() afterwards. The mark must be a
// token of its own.
bool IsComment(const Tokens& tokens) { return tokens.empty() || tokens.front() == "#"; }

// Reads the description block that starts at lines[at]; adds it to the set when its closing line
// comes, and returns the index of the block's last line.
std::size_t ReadDesc(const std::vector<std::string>& lines, std::size_t at, EffectData::Descs& set)
{
    EffectUnitDesc desc;
    Tokens tokens;
    // The loop begins on the opening tag itself, so its first pass takes the branch that resets
    // the record.
    for (; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], tokens);
        if (IsComment(tokens))
            continue;
        const std::string& word = tokens.front();
        if (word == "<effectdata>") {
            // Resets the parameters but not the name, should the tag come again before the block
            // is closed.
            desc.record = EffectUnitRecord();
        } else if (word == "</effectdata>") {
            set.emplace(desc.name, desc);  // a name already in the set keeps its first description
            return at;
        } else if (word == "name") {
            if (tokens.size() >= 2)
                desc.name = tokens[1];
        } else {
            const auto form = Forms().find(word);
            // The size includes the keyword, hence the strict comparison: "offset 1 2 3" has 4
            // tokens and 4 > 3 applies it, while "offset 1 2" has 3 and is skipped.
            if (form != Forms().end() && tokens.size() > form->second.values)
                form->second.apply(desc.record, tokens);
        }
    }
    // The text ended without a closing tag: the description is dropped, and the returned index
    // equals the line count, which also ends the caller's loop.
    return at;
}

} // namespace

bool EffectData::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    // The lines belong to the data object, so it must stay alive until the loop is done.
    const auto& lines = static_cast<const Framework::DriverKernel::Data::Text2&>(*data).GetLines();
    Descs current;
    std::uint16_t code = 0;
    Tokens tokens;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], tokens);
        if (IsComment(tokens))
            continue;
        const std::string& word = tokens.front();
        if (word == "<cate>") {
            // A missing code counts as 0, and a larger number keeps its low 16 bits: 65537 becomes
            // 1.
            code = tokens.size() >= 2 ? static_cast<std::uint16_t>(Util::ToInt(tokens[1])) : 0;
            current.clear();
        } else if (word == "</cate>") {
            // The set is copied in whole. For a repeated code the later category is dropped
            // entirely, not merged.
            if (!mapDescs.emplace(code, current).second)
                Util::NullLog("mapDescs.find( wCode ) == mapDescs.end()");  // the first category stays
            current.clear();
        } else if (word == "<effectdata>") {
            // Continues at the block's closing line; the loop's increment then steps past it.
            at = ReadDesc(lines, at, current);
        }
    }
    MarkLoaded(*data);
    data.reset();
    return true;
}

} // namespace Framework::ResManager::Resource::Units
