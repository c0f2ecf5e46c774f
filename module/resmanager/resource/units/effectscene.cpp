/*
 * Parses two kinds of effect text: scene files, nested as category, effect, scene and control, and
 * flat lists of models. Each Read function takes the index of its block's opening line, fills its
 * object, hands it to the enclosing container at the closing tag and returns that line's index, so
 * the caller's increment moves on behind the block. A block that the text ends without closing is
 * not handed over. Control settings are decoded by SetControl, which sends key lists through
 * SetTrack.
 */
#include "module/resmanager/resource/units/effectscene.h"

#include <cstddef>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/helper/tokens.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

using Helper::Float;
using Helper::Int;
using Helper::Tokens;
using Lines = std::vector<std::string>;
using Framework::DollStage::Effect::KeyVariable;

// Brackets, braces and commas split tokens as well, so "position (0, {1, 2, 3})" becomes the
// keyword and four numbers, the flat layout SetTrack counts on.
constexpr const char* kSceneSeparators = "(){}, \t";
// Handed to each track as its length, whatever the times of its keys are.
constexpr std::int32_t kTrackLength = 1000;

bool IsSkipped(const Tokens& tokens) { return tokens.empty() || tokens.front() == "#"; }

// ValueOf and ValueOf3 share the signature SetTrack expects for its reader. They read one and
// three tokens, so their strides, with the time added, are 2 and 4.
float ValueOf(const Tokens& t, std::size_t at) { return Float(t, at); }
Platform::Vector3 ValueOf3(const Tokens& t, std::size_t at) { return {Float(t, at), Float(t, at + 1), Float(t, at + 2)}; }

// Hands the keys of a key list (time then value, stride tokens a key) to the track; a list whose
// keys all carry one value is kept as its first key.
template <typename T>
void SetTrack(KeyVariable<T>& track, const Tokens& t, std::size_t stride, T (*read)(const Tokens&, std::size_t))
{
    std::vector<typename KeyVariable<T>::Key> keys;
    // The keyword is taken off and an incomplete last key is dropped: "scale 0 1 1 1 500 2" has 7
    // tokens, and 6 / 4 gives one key. The line must hold at least the keyword, or the unsigned
    // subtraction would wrap.
    const std::size_t count = (t.size() - 1) / stride;
    for (std::size_t k = 0; k < count; ++k) {
        // Index of the key's time, with its value right behind: for stride 4 the second key has
        // its time at 5 and its value at 6 to 8.
        const std::size_t at = 1 + k * stride;
        keys.push_back({Int(t, at), read(t, at + 1)});
    }
    // An empty or single-key list has nothing to reduce. "alpha 0 1 500 1" holds 1 twice and
    // shrinks to the key at time 0.
    bool same = keys.size() >= 2;
    for (std::size_t k = 1; same && k < keys.size(); ++k)
        same = keys[k].value == keys[0].value;
    if (same)
        keys.resize(1);
    track.SetKeys(false, kTrackLength, keys);
}

// Sets the control from a line of a control keyword; false for any other line.
bool SetControl(EffectControl& c, const Tokens& t)
{
    const std::string& word = t.front();
    const std::size_t values = t.size() - 1;
    // The key lists are tested before the value count, so a track keyword without values still
    // reaches SetKeys, with an empty list.
    if (word == "rotation" || word == "alpha") {
        SetTrack(word == "rotation" ? c.rotation : c.alpha, t, 2, ValueOf);
    } else if (word == "scale" || word == "color" || word == "position") {
        auto& track = word == "scale" ? c.scale : word == "color" ? c.color : c.position;
        SetTrack(track, t, 4, ValueOf3);
    } else if (values < 1) {
        // A bare flag word is accepted as a control line but changes nothing. The branches below
        // may read t[1] because of this test; those needing more check the count themselves, and a
        // line that falls short ends in the final false.
        return word == "active" || word == "follow" || word == "randomstart";
    } else if (word == "active") {
        c.active = Util::IsTrue(t[1]);
    } else if (word == "follow") {
        c.follow = Util::IsTrue(t[1]);
    } else if (word == "randomstart") {
        c.randomStart = Util::IsTrue(t[1]);
    } else if (word == "unitid") {
        c.unitId = Int(t, 1);
    } else if (word == "animtime") {
        c.animTime = Int(t, 1);
    } else if (word == "bonename") {
        c.boneId = IResource::IBoneID::IdOf(t[1]);
    } else if (word == "animpath") {
        c.animPath = t[1];
    } else if (word == "lifetime" && values >= 2) {
        c.lifetime1 = Int(t, 1);
        c.lifetime2 = Int(t, 2);
    } else if ((word == "startposition" || word == "endposition") && values >= 3) {
        auto& position = word == "startposition" ? c.startPosition : c.endPosition;
        position = {Float(t, 1), Float(t, 2), Float(t, 3)};
    } else if (word == "bone_animation" && values >= 6) {
        c.boneAnimationBoneId = IResource::IBoneID::IdOf(t[1]);
        c.boneAnimationText1 = t[2];
        c.boneAnimationText2 = t[3];
        // The six values are a bone name, two texts and three integers, in that order.
        c.boneAnimationValues = {Int(t, 4), Int(t, 5), Int(t, 6)};
    } else {
        return false;
    }
    return true;
}

// Reads the scene block that starts at lines[at] into the effect; returns its last line's index.
std::size_t ReadScene(const Lines& lines, std::size_t at, EffectDesc& effect)
{
    auto scene = std::make_shared<EffectSceneDesc>();
    // Stays 0 until an id line comes, so 0 stands for "no id" and cannot be used as one.
    std::uint32_t sceneId = 0;
    std::unique_ptr<EffectControl> control;
    Tokens t;
    for (; at < lines.size(); ++at) {
        Util::Tokenize(lines[at], t, kSceneSeparators);
        if (IsSkipped(t))
            continue;
        const std::string& word = t.front();
        if (word == "</scene>") {
            // A scene without an id is reported and dropped, as is one whose id the effect already
            // holds. A control still open at this point is dropped with it.
            if (sceneId == 0)
                Util::NullLog("dwSceneId != 0");
            else if (!effect.mapScenes.emplace(sceneId, scene).second)
                Util::NullLog("o_effectDesc.mapScenes.find( dwSceneId ) == o_effectDesc.mapScenes.end()");
            return at;
        }
        if (word == "<control>") {
            // Replaces a control that was opened but not closed.
            control = std::make_unique<EffectControl>();
        } else if (word == "</control>") {
            // The move leaves the pointer null, so setting lines after the closing tag are ignored
            // until the next control opens, and a stray closing tag adds nothing.
            if (control != nullptr)
                scene->controls.push_back(std::move(control));
        } else if (word == "sceneid" && t.size() >= 2) {
            // The id and name are tested before the control settings, so they go to the scene even
            // inside a control block.
            sceneId = static_cast<std::uint32_t>(Int(t, 1));
        } else if (word == "name" && t.size() >= 2) {
            scene->name = t[1];
        } else if (control != nullptr) {
            SetControl(*control, t);
        }
    }
    return at;
}

// Reads the list block that starts at lines[at] into the effect; returns its last line's index.
std::size_t ReadList(const Lines& lines, std::size_t at, EffectDesc& effect)
{
    // A later list block of the same effect replaces the earlier one and does not add to it.
    effect.resources.clear();
    Tokens t;
    // Starts behind the opening tag, unlike the other block readers, which pass over that line
    // inside the loop.
    for (++at; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], t);
        if (t.empty())
            continue;
        if (t.front() == "</list>")
            return at;
        // Keeps the number and the text as a pair, in file order; repeated numbers are all kept.
        if (t.front() == "res" && t.size() >= 3)
            effect.resources.emplace_back(Int(t, 1), t[2]);
    }
    return at;
}

// Reads the effect block that starts at lines[at] into the category; returns its last line's
// index.
std::size_t ReadEffect(const Lines& lines, std::size_t at, EffectCategory& category)
{
    EffectDesc effect;
    std::uint16_t effectId = 0;
    Tokens t;
    for (; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], t);
        if (IsSkipped(t) || t.front() == "<effect>")
            continue;
        const std::string& word = t.front();
        if (word == "</effect>") {
            // An effect without an id line is entered under 0. An id already in the category is
            // reported and the later effect dropped.
            if (!category.i_mapEffect.emplace(effectId, effect).second)
                Util::NullLog("i_mapEffect.find( wEffectId ) == i_mapEffect.end()");
            return at;
        }
        if (word == "id" && t.size() >= 2)
            effectId = static_cast<std::uint16_t>(Int(t, 1));
        else if (word == "name" && t.size() >= 2)
            effect.name = t[1];
        else if (word == "<scene>")
            at = ReadScene(lines, at, effect);
        else if (word == "<list>")
            at = ReadList(lines, at, effect);
    }
    return at;
}

// Reads the model block that starts at lines[at]; returns its last line's index.
std::size_t ReadModel(const Lines& lines, std::size_t at, EffectModel::Models& models)
{
    auto model = std::make_unique<EffectModelRecord>();
    std::uint32_t modelId = 0;
    Tokens t;
    for (; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], t);
        if (t.empty())
            continue;
        const std::string& word = t.front();
        if (word == "</model>") {
            models.emplace(modelId, std::move(model));  // a known id keeps its first model
            return at;
        }
        // Packs two numbers into one key, the first in the high 16 bits: "effectID 2 5" gives 2 *
        // 65536 + 5 = 131077. The mask keeps a negative or large second number from spilling into
        // the high half.
        if (word == "effectID" && t.size() >= 3)
            model->effectKey = static_cast<std::uint32_t>(Int(t, 1)) << 16 | (static_cast<std::uint32_t>(Int(t, 2)) & 0xFFFFu);
        else if (t.size() < 2)
            continue;
        else if (word == "modelID")
            modelId = static_cast<std::uint32_t>(Int(t, 1));
        else if (word == "sceneID")
            model->sceneId = Int(t, 1);
        else if (word == "playTime")
            model->playTime = Int(t, 1);
        else if (word == "playLoop")
            model->playLoop = Int(t, 1);
    }
    return at;
}

// The cast is unchecked, so the type must have been tested before. The reference points into the
// data object and ends with it.
const Lines& LinesOf(const std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    return static_cast<const Framework::DriverKernel::Data::Text2&>(*data).GetLines();
}

} // namespace

bool EffectScene::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    const Lines& lines = LinesOf(data);
    EffectCategory current;
    std::uint16_t code = 0;
    Tokens t;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], t);
        if (t.empty())
            continue;
        const std::string& word = t.front();
        if (word == "<cate>") {
            // Without a code the category counts as 0; larger numbers keep their low 16 bits.
            code = t.size() >= 2 ? static_cast<std::uint16_t>(Int(t, 1)) : 0;
            current.name = t.size() >= 3 ? t[2] : std::string();
            // The working category is reused, so effects gathered before this tag must go or they
            // would appear under the new code.
            current.i_mapEffect.clear();
        } else if (word == "</cate>") {
            // Copies the whole category; for a code already present the later one is reported and
            // dropped, not merged.
            if (!mapEffects.emplace(code, current).second)
                Util::NullLog("mapEffects.find( wCode ) == mapEffects.end()");
        } else if (word == "<effect>") {
            at = ReadEffect(lines, at, current);
        }
    }
    // The order matters: MarkLoaded still reads the data object, and the reset frees it together
    // with the lines.
    MarkLoaded(*data);
    data.reset();
    return true;
}

bool EffectModel::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    const Lines& lines = LinesOf(data);
    Tokens t;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        Util::TokenizeLine(lines[at], t);
        // Only lines that open a model matter here; the reader enters finished models directly
        // into the unit's map, with no category level between.
        if (!IsSkipped(t) && t.front() == "<model>")
            at = ReadModel(lines, at, m_Models);
    }
    MarkLoaded(*data);
    data.reset();
    return true;
}

} // namespace Framework::ResManager::Resource::Units
