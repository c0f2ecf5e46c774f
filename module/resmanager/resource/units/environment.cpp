/*
 * Turns text data objects into sky effects, map light records and water settings. Each Load
 * refuses data that is not Text2, then drives one LineReader to the end of the text. The block
 * readers share that reader, so a nested block uses up its own lines and its caller goes on behind
 * the closing line. Running out of lines inside a block comes back as false or null, and the
 * partly filled block is then discarded. SSky and Water delete the data afterwards, while MapLight
 * moves it into its stock; Water also holds textures, which Unload hands back to the repository.
 */
#include "module/resmanager/resource/units/environment.h"

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/helper/linereader.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::IData;
using Framework::DriverKernel::Data::Text2;
using Helper::LineReader;
using Tokens = std::vector<std::string>;

// The tokens of the reader's next line.
Tokens NextTokens(LineReader& reader)
{
    // Callers have to test the result for empty before they look at tokens[0].
    Tokens tokens;
    Util::TokenizeLine(reader.GetLine(), tokens);
    return tokens;
}

// Neither Number nor Integer checks the index, so callers first compare the token count with the
// highest index they read.
float Number(const Tokens& tokens, std::size_t index) { return Util::ToFloat(tokens[index]); }
std::int32_t Integer(const Tokens& tokens, std::size_t index) { return Util::ToInt(tokens[index]); }

// Three numbers from tokens[first] on.
Platform::Vector3 Triple(const Tokens& tokens, std::size_t first)
{
    return {Number(tokens, first), Number(tokens, first + 1), Number(tokens, first + 2)};
}

// ---- Sky ----

using FLARE = SSky::Stock::FLARE;
using LENSFLARE = SSky::Stock::LENSFLARE;
using SKYEFFECT = SSky::Stock::SKYEFFECT;

// Reads a flare whose opening line was just read into flare; true when its closing line came.
bool ReadFlare(LineReader& reader, FLARE& flare)
{
    // Only </FLARE> ends the block; a </LENSFLARE> met here is skipped like an unknown key. A
    // repeated key overwrites the earlier value.
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty())
            continue;
        const std::string& key = tokens[0];
        if (key == "</FLARE>")
            return true;
        if (key == "size" && tokens.size() >= 2) {
            flare.fSize = Number(tokens, 1);
        } else if (key == "linepos" && tokens.size() >= 2) {
            flare.fLinePos = Number(tokens, 1);
        } else if (key == "color" && tokens.size() >= 4) {
            // Tokens 1 to 3 fill elements 0 to 2, scaled but not clamped: "color 255 128 0" gives
            // about 1.0, 0.502 and 0.0.
            for (std::size_t i = 0; i < 3; ++i)
                flare.fColor[i] = Number(tokens, i + 1) * Math::kInv255;
            flare.fColor[3] = 1.0f;
        } else if (key == "obscured" && tokens.size() >= 2) {
            if (tokens[1] == "true")
                flare.bObscured = 1;
            else if (tokens[1] == "false")
                flare.bObscured = 0;
        } else if (key == "textureid" && tokens.size() >= 2) {
            // The number is read as signed and then reinterpreted, so -1 becomes 4294967295.
            flare.dwTextureId = static_cast<std::uint32_t>(Integer(tokens, 1));
        }
    }
    return false;
}

// Reads a lens-flare block whose opening line was just read, adding to lensFlare; true when its
// closing line came.
bool ReadLensFlare(LineReader& reader, LENSFLARE& lensFlare)
{
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty())
            continue;
        const std::string& key = tokens[0];
        if (key == "</LENSFLARE>")
            return true;
        if (key == "texturefile") {
            if (tokens.size() >= 2 && !tokens[1].empty())
                lensFlare.vecTextureFile.push_back(tokens[1]);
        } else if (key == "<FLARE>") {
            FLARE flare;
            // A flare that was not closed has read up to the end of the text, so no closing line
            // can follow and the failure goes straight up.
            if (!ReadFlare(reader, flare))
                return false;
            lensFlare.vecFlare.push_back(flare);
        }
    }
    return false;
}

// Reads a sky effect whose opening line was just read; null when the file does not close it.
std::unique_ptr<SKYEFFECT> ReadSkyEffect(LineReader& reader)
{
    auto effect = std::make_unique<SKYEFFECT>();
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty())
            continue;
        const std::string& key = tokens[0];
        if (key == "</SKYEFFECT>")
            return effect;
        if (key == "timeofday") {
            if (tokens.size() >= 2)
                effect->nTimeOfDay = Integer(tokens, 1);
        } else if (key == "<LENSFLARE>") {
            // SKYEFFECT derives from LENSFLARE, so the block is read straight into the effect's
            // own base part.
            if (!ReadLensFlare(reader, *effect))
                return nullptr;
        }
    }
    return nullptr;
}

// ---- Light ----

} // namespace

void MapLight::ApplyLine(const Tokens& tokens, Record& record)
{
    // This must come before tokens[0] is read and before size() - 1, which would wrap round for an
    // empty list.
    if (tokens.empty())
        return;
    const std::string& key = tokens[0];
    // The count leaves out the key, so values >= n means that tokens[1] to tokens[n] exist.
    const std::size_t values = tokens.size() - 1;
    if (key == "lightdistance" && values >= 1) {
        record.fLightDistance = Number(tokens, 1);
    } else if (key == "dirlight_dir" && values >= 3) {
        record.vDirLightDir = Triple(tokens, 1);
    } else if (key == "dirlight_color" && values >= 3) {
        record.vDirLightColor = Triple(tokens, 1);
    } else if (key == "dirbacklight_dir" && values >= 3) {
        record.vBackLightDir = Triple(tokens, 1);
    } else if (key == "dirbacklight_color" && values >= 3) {
        record.vBackLightColor = Triple(tokens, 1);
    } else if (key == "ambient_color" && values >= 3) {
        record.vAmbientColor = Triple(tokens, 1);
    } else if (key == "fog_value" && values >= 2) {
        record.fFogValue = {Number(tokens, 1), Number(tokens, 2)};
    } else if (key == "fog_color" && values >= 3) {
        record.vFogColor = Triple(tokens, 1);
    } else if (key == "bloom_value" && values >= 5) {
        record.bBloom = Integer(tokens, 1) != 0 ? 1 : 0;
        // Token 1 is the switch, so the four numbers are tokens 2 to 5, which is why the key needs
        // five values.
        for (std::size_t i = 0; i < 4; ++i)
            record.fBloomValue[i] = Number(tokens, i + 2);
    } else if (key == "weather_value" && values >= 4) {
        record.bWeather = Integer(tokens, 1) != 0 ? 1 : 0;
        // The casts keep the low 16 bits: 65537 is stored as 1.
        record.wWeatherEffect = static_cast<std::uint16_t>(Integer(tokens, 2));
        record.wWeatherParameter = static_cast<std::uint16_t>(Integer(tokens, 3));
        record.nWeatherValue = Integer(tokens, 4);
    } else if (key == "night" && values >= 1) {
        record.bNight = Integer(tokens, 1) != 0 ? 1 : 0;
    } else if (key == "time" && values >= 1) {
        record.nTime = Integer(tokens, 1);
    } else if (key == "sky_type" && values >= 2) {
        record.dwSkyType = static_cast<std::uint32_t>(Integer(tokens, 1));
        record.bSky = Integer(tokens, 2) != 0 ? 1 : 0;
    }
}

namespace {

// Reads a light block whose opening line was just read into record; true when its closing line
// came.
bool ReadLight(LineReader& reader, MapLight::Record& record)
{
    record = MapLight::Record{};
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty())
            continue;
        // Blocks do not nest. When an unclosed block is followed by a complete one, the values of
        // the first are thrown away and one record results.
        if (tokens[0] == "<light>")
            record = MapLight::Record{};
        else if (tokens[0] == "</light>")
            return true;
        else
            MapLight::ApplyLine(tokens, record);
    }
    return false;
}

// ---- Water ----

// The wave layer named by the key's suffix "_0" or "_1" after prefix; null for any other key.
Water::Wave* LayerOf(const std::string& key, const std::string& prefix, std::array<Water::Wave, 2>& waves)
{
    // The pointer leads into the caller's array, so writing through it changes the layer itself.
    // With the prefix "speed", "speed_1" gives the second layer and "speed_2" gives null.
    if (key == prefix + "_0")
        return &waves[0];
    if (key == prefix + "_1")
        return &waves[1];
    return nullptr;
}

} // namespace

// ---- SSky ----

bool SSky::Load(std::unique_ptr<IData>& data)
{
    // A refusal returns before this method takes or deletes the data.
    if (!IsDataOf(data, DataTypeId::Text2))
        return false;
    // The cast relies on the type check above. The reader keeps only a raw pointer, so the data
    // must outlive the loop.
    LineReader reader(static_cast<const Text2*>(data.get()));
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty() || tokens[0] != "<SKYEFFECT>")
            continue;  // "#" comments and everything else at top level
        std::unique_ptr<SKYEFFECT> effect = ReadSkyEffect(reader);
        // Null means that the text has ended, so this also finishes the loop.
        if (effect == nullptr)
            continue;
        // A negative time is kept under its unsigned value, so -1 sorts last; Find needs the same
        // conversion.
        const auto time = static_cast<std::uint32_t>(effect->nTimeOfDay);
        m_mapSkyEffect.try_emplace(time, std::move(effect));  // a repeated time keeps the first
    }
    // MarkLoaded is given the data object, so it has to run before the reset deletes it.
    MarkLoaded(*data);
    data.reset();
    return true;
}

// The map keeps ownership of the effect that is returned.
const SSky::Stock::SKYEFFECT* SSky::Find(std::uint32_t timeOfDay) const
{
    const auto it = m_mapSkyEffect.find(timeOfDay);
    return it != m_mapSkyEffect.end() ? it->second.get() : nullptr;
}

// ---- MapLight ----

bool MapLight::Load(std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Text2))
        return false;
    LineReader reader(static_cast<const Text2*>(data.get()));
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty() || tokens[0] != "<light>")
            continue;
        Record record;
        if (ReadLight(reader, record))
            m_vecRecord.push_back(record);
    }
    // This must come before the move below, which leaves data null.
    MarkLoaded(*data);
    GetStock().pData = std::move(data);
    return true;
}

// ---- Water ----

Water::~Water()
{
    // bReleased tells whether Unload has already run. The qualified name binds the call to this
    // class, as fits a destructor.
    if (GetStock().bReleased == 0)
        Water::Unload();
}

bool Water::Load(std::unique_ptr<IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Text2))
        return false;
    LineReader reader(static_cast<const Text2*>(data.get()));
    while (!reader.IsEnd()) {
        const Tokens tokens = NextTokens(reader);
        if (tokens.empty())
            continue;
        const std::string& key = tokens[0];
        const std::size_t values = tokens.size() - 1;
        if (key == "texture") {
            if (values < 1)
                continue;
            const std::int32_t count = Integer(tokens, 1);
            // The loop stops at the count or at the end of the line, whichever comes first:
            // "texture 3 a b" has four tokens, so i = 2 fails the test 4 < 4 and two textures are
            // loaded. A negative count loads none.
            for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) + 2 < tokens.size(); ++i)
                m_vecTexture.push_back(static_cast<Texture*>(LoadTexture(tokens[static_cast<std::size_t>(i) + 2])));
        } else if (key == "time" && values >= 1) {
            m_nTime = Integer(tokens, 1);
        } else if (key == "bump" && values >= 1) {
            m_nBump = Integer(tokens, 1);
        } else if (Wave* speedLayer = LayerOf(key, "speed", m_Wave); speedLayer != nullptr && values >= 1) {
            // LayerOf gives null when the key does not belong to a prefix, and the chain then
            // tries the next one. "speed_1 0.5" arrives here with the second layer and sets its
            // speed to 0.5.
            speedLayer->fSpeed = Number(tokens, 1);
        } else if (Wave* amplitudeLayer = LayerOf(key, "amplitude", m_Wave); amplitudeLayer != nullptr && values >= 1) {
            amplitudeLayer->fAmplitude = Number(tokens, 1);
        } else if (Wave* lengthLayer = LayerOf(key, "wavelength", m_Wave); lengthLayer != nullptr && values >= 1) {
            lengthLayer->fWaveLength = Number(tokens, 1);
        } else if (Wave* directionLayer = LayerOf(key, "direction", m_Wave); directionLayer != nullptr && values >= 2) {
            directionLayer->vDirection = {Number(tokens, 1), Number(tokens, 2)};
        }
    }
    MarkLoaded(*data);
    data.reset();
    return true;
}

void Water::Unload()
{
    // Without a repository the pointers are simply forgotten. Null entries stand for textures that
    // could not be loaded and have nothing to release.
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    for (Texture* texture : m_vecTexture) {
        if (texture != nullptr && repository != nullptr)
            repository->Release(texture);
    }
    // Emptying the list keeps a second Unload from releasing the same textures again.
    m_vecTexture.clear();
    GetStock().bReleased = 1;
}

} // namespace Framework::ResManager::Resource::Units
