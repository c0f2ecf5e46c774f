#pragma once
// The scene of one frame: what the doll stage collects every frame and the renderer draws. The
// stage builds a fresh record each frame (every field zero, every list empty), fills it, hands it
// to IRenderer::Update and destroys it after IRenderer::Render; the renderer only reads it and
// keeps no pointer into it, except the damage numbers, which it takes over and deletes after
// drawing. Resources named in the records stay held by their owners for the frame.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math/math3d.h"

namespace Framework::ResManager {
class IResource;
}
namespace Framework::ResManager::Resource::Units {
class Map;
class Mesh;
class TexturePack;
}

// A texture as the renderers key it: its texture resource (null: no texture).
using TextureKey = Framework::ResManager::IResource*;

// One line of text on a panel, made by the senders of the panel's text.
struct PanelTextLine {
    std::string text;
    std::int32_t x = 0;             // offset from the panel's left
    std::int32_t y = 0;             // offset from the panel's top
    std::int32_t font = -1;         // 0 to 13; -1 the default font
    std::uint32_t color = 0xFFFFFF; // ARGB
};

// A three-dimensional item drawn on a panel.
struct SPanelItemInstance {
    std::uint32_t color = 0;
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint8_t twoSided = 0;
    Platform::Matrix transform;
    Framework::ResManager::Resource::Units::Mesh* mesh = nullptr;
    // The mesh's textures by part, with their masks (specular maps); null: none.
    Framework::ResManager::Resource::Units::TexturePack* textures = nullptr;
    // The mesh-status overlay that panel units write; none as the panel makes the item.
    std::uint8_t edge = 0;
    std::uint32_t edgeColor = 0;
    float edgeWidth = 0.0f;
    TextureKey edgeTexture = nullptr;
    float edgeDirectionX = 0.0f;
    float edgeDirectionZ = 0.0f;
    float edgeValue = 0.0f;
};

// A camera-facing or ground-laid sprite.
struct SSpriteInstance {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    TextureKey texture = nullptr;
    float width = 0.0f, height = 0.0f;
    std::uint32_t color = 0;
    float angle = 0.0f;
    std::uint32_t facing = 0;  // 0 to 3
    std::uint32_t blend = 0;
    std::uint32_t lift = 0;
    Platform::Matrix matrix;
};

// A sprite drawn on a panel, kept inside its area.
struct SPanelEffectElement : SSpriteInstance {
    std::int32_t areaLeft = 0, areaRight = 0, areaTop = 0, areaBottom = 0;
};

// A quad drawn flat on the screen, of the overlay or the interface layer.
struct SPlaneInstance {
    std::int32_t x = 0, y = 0;
    std::uint32_t order = 0;
    TextureKey texture = nullptr;
    std::int32_t sourceLeft = 0, sourceTop = 0, sourceRight = 0, sourceBottom = 0;
    std::int32_t width = 0, height = 0;  // negative: the texture's size
    std::int32_t borderMode = 0;         // 1, 2, 3
    std::int32_t border = 0;
    std::uint8_t solid = 0;
    std::uint32_t color = 0;
    std::uint8_t rotated = 0;
    float angle = 0.0f;
    std::vector<PanelTextLine> texts;
    std::vector<SPanelItemInstance> items;
    std::vector<SPanelEffectElement> sprites;
};

// The camera the frame is seen through.
struct SCameraBlock {
    Platform::Vector3 eye;
    Platform::Vector3 lookAt;
    Platform::Vector3 up;
    float fieldOfView = 0.0f;  // radians
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

// The ground area seen, in cells.
struct SMapBounds {
    std::int32_t minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

struct SCursorBlock {
    std::int32_t x = 0, y = 0;  // client pixels
    std::string name;           // the cursor shape
};

struct SAmbientLight {
    Platform::Vector3 color;
    float intensity = 0.0f;
};

struct SDirectionalLight {
    Platform::Vector3 color;
    Platform::Vector3 direction;
    float intensity = 0.0f;
};

struct SShadeLight {
    Platform::Vector3 position;
    float distance = 0.0f;
};

struct SPointLight {
    Platform::Vector3 position;
    Platform::Vector3 color;
    float intensity = 0.0f;
    float maxDistance = 0.0f;
};

struct SFog {
    Platform::Vector3 color;  // 0 to 1 each
    float value = 0.0f;       // not drawn with
    float start = 0.0f;
    float end = 0.0f;
};

struct SBloomBlock {
    std::uint8_t enabled = 0;
    float power = 0.0f;
    float weight = 0.0f;
    float third = 0.0f;
    float fourth = 0.0f;  // not drawn with
};

// A ground wave ring of a hit effect.
struct SWaterWave {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float radius = 0.0f;
    float alpha = 0.0f;
};

// The visible part of the loaded map.
struct SMapGeometry {
    Framework::ResManager::Resource::Units::Map* map = nullptr;  // null: no map collected
    std::vector<std::uint32_t> visiblePatches;
    std::uint8_t showGrid = 0;
    std::uint32_t gridColor = 0;
    std::uint8_t showTerrain = 0;
    std::uint8_t showWater = 0;
    std::uint8_t showMapCells = 0;
    std::vector<SWaterWave> waves;
    std::vector<std::uint32_t> selectedCells;  // y x map width + x
    std::vector<std::uint32_t> warnedCells;
    std::map<std::uint32_t, std::vector<std::uint32_t>> colouredCells;  // colour to cells
};

struct SGridCell {
    std::int32_t x = 0, z = 0;
};

struct SObjectGrid {
    std::uint8_t visible = 0;
    std::vector<SGridCell> cells;
};

// A name and title shown over a mesh.
struct SNameLabel {
    std::uint32_t color = 0;
    Platform::Vector3 offset;
    std::string title;
    std::string name;
};

// The edge overlay of a mesh part.
struct SEdgeOverlay {
    std::uint32_t kind = 0;
    std::uint32_t blend = 0;
    std::uint8_t outline = 0;
    std::uint32_t color = 0;  // ARGB
    float scale = 0.0f;
    Platform::Vector2 scrollDirection;
    float scrollSpeed = 0.0f;
    TextureKey texture = nullptr;
};

struct SMeshPart {
    Framework::ResManager::Resource::Units::Mesh* mesh = nullptr;
    Framework::ResManager::Resource::Units::TexturePack* texturePack = nullptr;
    std::uint8_t twoSided = 0;
    std::uint32_t color = 0;  // ARGB
    float scale = 0.0f;
    std::uint8_t lightingDirection = 0;
    std::uint8_t hasMatrix = 0;
    Platform::Matrix matrix;
    std::uint8_t hasOverlay = 0;
    SEdgeOverlay overlay;
};

struct SMeshBody {
    std::map<std::uint32_t, Platform::Matrix> bonePose;  // may be empty
    Platform::Matrix matrix;
    std::uint32_t shadowMode = 0;  // 1, 3 or other
    std::vector<SMeshPart> parts;
};

// One mesh to draw.
struct SMeshInstance {
    Platform::Vector3 position;
    Platform::Quaternion rotation;
    std::uint32_t kind = 0;
    float scale = 0.0f;
    std::int32_t meshType = 0;  // a placed object's mesh type ("meshtype"); 0 for dolls
    std::uint8_t fadeAlpha = 0;
    std::uint8_t late = 0;
    std::uint8_t specular = 0;
    std::vector<SMeshBody> bodies;
    Platform::Vector2 scrollDirection;
    float scrollSpeed = 0.0f;
    std::uint32_t fogExempt = 0;
    std::uint8_t isStatic = 0;
    std::vector<SNameLabel> label;  // none or one
};

// An oriented box.
struct SBoxInstance {
    Platform::Vector3 axes[3];
    Platform::Vector3 halfExtents;
    Platform::Vector3 center;
    std::uint32_t color = 0;
};

struct SDecalInstance {
    float x = 0.0f, z = 0.0f, radius = 0.0f;
    TextureKey texture = nullptr;
    float angle = 0.0f;
    std::uint32_t color = 0;
    std::uint32_t blend = 0;
};

struct STraceQuadInstance {
    Platform::Vector3 corners[4];
    TextureKey texture = nullptr;
    float alpha = 0.0f;
    std::uint32_t blend = 0;
};

struct STraceRibbonInstance {
    std::vector<Platform::Vector3> points;  // in pairs
    TextureKey texture = nullptr;
    float extension = 0.0f;
    float widthScale = 0.0f;
    float alpha = 0.0f;
    std::uint32_t blend = 0;
};

struct STraceMeshInstance {
    float scale = 0.0f;
    float alpha = 0.0f;
    Platform::Matrix world;
};

struct STraceMeshRecord {
    Framework::ResManager::Resource::Units::Mesh* mesh = nullptr;
    std::vector<TextureKey> textures;
    std::uint8_t twoSided = 0;
    std::uint32_t color = 0;
    std::int32_t part = 0;  // the weapon mesh entry's part
    float scale = 0.0f;
    std::vector<STraceMeshInstance> copies;
};

struct SDamageNumberInstance {
    std::int32_t kind = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float width = 0.0f, height = 0.0f;
    std::uint32_t color = 0;
    std::vector<float> digitWidths;
    std::vector<std::int32_t> digits;  // least significant first
};

struct SPanelInstance {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    std::uint32_t order = 0;
    std::uint8_t visible = 0;
    std::uint32_t color = 0;
    TextureKey texture = nullptr;
    std::int32_t sourceLeft = 0, sourceTop = 0, sourceRight = 0, sourceBottom = 0;
    std::uint8_t nineSlice = 0;
    std::int32_t borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    std::uint8_t rotated = 0;
    float angle = 0.0f;
    std::vector<PanelTextLine*> texts;
    std::vector<SPanelItemInstance> items;
    std::vector<SPanelEffectElement> sprites;
};

struct SFrameDescription {
    // Every field zero, every list empty, with room for 500 screen planes, 500 panels, 500 sprites
    // and 10 damage numbers, so that the common lists do not grow while the units collect.
    SFrameDescription()
    {
        interfacePlanes.reserve(500);
        panels.reserve(500);
        sprites.reserve(500);
        damageNumbers.reserve(10);
    }
    // Every field zero and every list empty again, as a new description, the lists keeping the
    // room they have: a stage fills one description frame after frame without allocating it anew.
    void Clear()
    {
        overlayPlanes.clear();
        camera = {};
        mapBounds = {};
        cursor = {};
        ambient = {};
        directional = {};
        shade = {};
        pointLights.clear();
        fog = {};
        bloom = {};
        lensFlare = 0;
        skyType = 0;
        mapGeometry = {};
        objectGrid = {};
        meshes.clear();
        boxes.clear();
        interfacePlanes.clear();
        decals.clear();
        sprites.clear();
        traceQuads.clear();
        traceRibbons.clear();
        traceMeshes.clear();
        damageNumbers.clear();
        panels.clear();
    }

    std::vector<SPlaneInstance> overlayPlanes;  // drawn whatever the UI switch says
    SCameraBlock camera;
    SMapBounds mapBounds;
    SCursorBlock cursor;
    SAmbientLight ambient;
    SDirectionalLight directional;
    SShadeLight shade;
    std::vector<SPointLight> pointLights;
    SFog fog;
    SBloomBlock bloom;
    std::uint8_t lensFlare = 0;
    std::uint32_t skyType = 0;  // 0 to 6; 0: no sky
    SMapGeometry mapGeometry;
    SObjectGrid objectGrid;
    std::vector<SMeshInstance> meshes;
    std::vector<SBoxInstance> boxes;
    std::vector<SPlaneInstance> interfacePlanes;
    std::vector<SDecalInstance> decals;
    std::vector<SSpriteInstance> sprites;
    std::vector<STraceQuadInstance> traceQuads;
    std::vector<STraceRibbonInstance> traceRibbons;
    std::vector<STraceMeshRecord> traceMeshes;
    std::vector<SDamageNumberInstance*> damageNumbers;  // taken over by the renderer
    std::vector<SPanelInstance> panels;
};
