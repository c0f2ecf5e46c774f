#pragma once
// The text-defined descriptions of a map's surroundings: the sky effects by time of day with their
// lens flares (SSky, type 30), the light settings of a map (MapLight, type 7) and a water kind with
// its textures and two wave layers (Water, type 17).
//
// Each is read from a text data object (data type 9) line by line; a line is split into tokens by
// the shared tokenizer (white space separates, quotes group, "//" starts a comment) and classified
// by its first token, matched exactly (case-sensitive). Integers are read with atoi, all other
// numbers with atof. A block that the file does not close is dropped; lines a reader does not know,
// and lines with fewer values than their key needs, are ignored.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/resmanager/resource.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager::Resource::Units {

class Texture;

// The sky effects of the day: by time of day, a lens flare made of flares.
//
// File: at top level "#" lines are comments and "<SKYEFFECT>" opens a sky effect. In a sky effect:
// "timeofday" (integer), "<LENSFLARE>" (opens the effect's lens flare; a second block adds to the
// same one) and "</SKYEFFECT>". In a lens flare: "texturefile" (appends a non-empty name), "<FLARE>"
// and "</LENSFLARE>". In a flare: "size", "linepos" (numbers), "color" (three values 0 to 255, each
// times the float nearest 1/255; alpha becomes 1), "obscured" ("true" or "false"; any other word
// leaves it), "textureid" (integer) and "</FLARE>". A closed sky effect enters the map under its
// time of day unless that time is there already (the first one stays). A sky effect without a
// "timeofday" line has the time of day 0.
class SSky final : public IResource {
public:
    // The records of a sky description. (Within SSky this name stands for these records; the base's
    // stock is still reached through GetStock.)
    struct Stock {
        // One flare of a lens flare.
        struct FLARE {
            float fSize = 1.0f;
            float fLinePos = 0.0f;                                   // "linepos"
            std::array<float, 4> fColor = {1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha
            std::uint8_t bObscured = 0;
            std::uint32_t dwTextureId = 0;                           // "textureid"
        };

        // The flares and the texture files they use, each in file order.
        struct LENSFLARE {
            virtual ~LENSFLARE() = default;
            std::vector<FLARE> vecFlare;
            std::vector<std::string> vecTextureFile;
        };

        // A lens flare and its time of day.
        struct SKYEFFECT : LENSFLARE {
            std::int32_t nTimeOfDay = 0;
        };
    };

    // Sky effects by time of day, the time compared as an unsigned 32-bit value.
    using SkyEffectMap = std::map<std::uint32_t, std::unique_ptr<Stock::SKYEFFECT>>;

    explicit SSky(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::SSky; }
    // Reads the sky effects of a text data object, then deletes it. Other data is refused.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const SkyEffectMap& GetSkyEffects() const { return m_mapSkyEffect; }
    // The sky effect of exactly that time of day; null when there is none.
    const Stock::SKYEFFECT* Find(std::uint32_t timeOfDay) const;

private:
    SkyEffectMap m_mapSkyEffect;
};

// The light settings of a map: fog, directional light and back light, ambient light, bloom,
// weather, night, time and sky type, one record per "<light>" ... "</light>" block, in file order.
//
// In a block: "<light>" (again) starts the record over from the defaults, "</light>" appends it;
// "lightdistance" (1 number), "dirlight_dir", "dirlight_color", "dirbacklight_dir",
// "dirbacklight_color", "ambient_color", "fog_color" (3 numbers each), "fog_value" (2 numbers),
// "bloom_value" (integer: on when not 0, then 4 numbers), "weather_value" (4 integers: on when the
// first is not 0, the two 16-bit values, the 32-bit value), "night" (integer, not 0), "time"
// (integer), "sky_type" (2 integers: the sky type, the sky flag when the second is not 0).
// Colours are taken as written. The unit keeps its text data object after loading.
class MapLight final : public IResource {
public:
    // One light setting, with its defaults.
    struct Record {
        std::array<float, 2> fFogValue = {50.0f, 70.0f};
        Platform::Vector3 vFogColor{0.0f, 0.0f, 0.0f};
        Platform::Vector3 vDirLightDir{0.0f, 1.0f, 5.0f};
        Platform::Vector3 vDirLightColor{1.0f, 1.0f, 1.0f};
        Platform::Vector3 vBackLightDir{0.0f, 1.0f, -5.0f};
        Platform::Vector3 vBackLightColor{0.0f, 0.0f, 0.0f};
        Platform::Vector3 vAmbientColor{1.0f, 1.0f, 1.0f};
        float fLightDistance = 1000.0f;
        std::uint8_t bWeather = 0;
        std::uint16_t wWeatherEffect = 0;     // the first 16-bit weather value
        std::uint16_t wWeatherParameter = 0;  // the second 16-bit weather value
        std::int32_t nWeatherValue = 0;       // the 32-bit weather value
        std::uint8_t bBloom = 0;
        std::array<float, 4> fBloomValue = {0.0f, 0.0f, 0.0f, 0.0f};
        std::uint8_t bSky = 0;                // the sky flag
        std::uint32_t dwSkyType = 0;
        std::int32_t nTime = 0;
        std::uint8_t bNight = 0;
    };

    explicit MapLight(std::string name) : IResource(std::move(name)) {}
    ResourceType GetType() const override { return ResourceType::MapLight; }
    // Reads the records of a text data object and keeps it. Other data is refused.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;

    const std::vector<Record>& GetRecords() const { return m_vecRecord; }

    // Applies one tokenized line of a block (not "<light>" or "</light>") to the record: a known
    // key with enough values sets its fields; any other line changes nothing. The light editor
    // reads its files with it too.
    static void ApplyLine(const std::vector<std::string>& tokens, Record& record);

private:
    std::vector<Record> m_vecRecord;
};

// A water kind: its textures and two wave layers.
//
// File: "texture" (a count, then that many names: each is loaded at once as a texture and appended,
// a null result too; names the line lacks are not loaded), "time" and "bump" (integers),
// "speed_N", "amplitude_N", "wavelength_N" (one number each) and "direction_N" (two numbers) for the
// layers N = 0 and 1. Without "time" or "bump" lines those values are 0.
class Water final : public IResource {
public:
    // One wave layer, with its defaults.
    struct Wave {
        float fSpeed = 0.0f;
        float fAmplitude = 0.0f;
        float fWaveLength = 2.0f;
        Platform::Vector2 vDirection{0.0f, 0.0f};
    };

    explicit Water(std::string name) : IResource(std::move(name)) {}
    // Unload, unless it has run.
    ~Water() override;
    ResourceType GetType() const override { return ResourceType::Water; }
    // Reads the textures and waves of a text data object, then deletes it. Other data is refused.
    bool Load(std::unique_ptr<Framework::DriverKernel::IData>& data) override;
    // Gives back every texture held (the list empties) and marks the unit released.
    void Unload() override;

    // The textures in file order; an entry is null where a texture could not be loaded.
    const std::vector<Texture*>& GetTextures() const { return m_vecTexture; }
    std::int32_t GetTime() const { return m_nTime; }
    std::int32_t GetBump() const { return m_nBump; }
    // Layer 0 or 1.
    const Wave& GetWave(std::size_t layer) const { return m_Wave[layer]; }

private:
    std::vector<Texture*> m_vecTexture;
    std::int32_t m_nTime = 0;
    std::int32_t m_nBump = 0;
    std::array<Wave, 2> m_Wave{};
};

} // namespace Framework::ResManager::Resource::Units
