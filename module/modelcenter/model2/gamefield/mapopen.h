#pragma once
// Opening and closing a map from its map-list row: the steps that the game field and the character
// screens' background map share (the system environment's day and light, the far plane, the
// environment map, the terrain's level of detail, the stage's map files, the camera's limits).

#include "share/logicobject/support/map/list/iflyweight.h"

class C3DCamera;

namespace Framework::ModelCenter::Model2::GameField {

// The map-list row of the map id, or null after printing "%s %u" with "잘못된 맵정보" and the id
// to the null log (and null without a map list).
const Framework::Support::Map::List::Stock* FindMapRow(std::uint16_t mapId);

// Whether the map list holds a row of the map id; false without a map list. Nothing is logged: a
// caller that refuses a map change for it writes its own line.
bool IsListedMap(std::uint16_t mapId);

// The system environment: flag 0, its light key frames cleared and loaded from the row's file, the
// day length set to the row's minutes. Nothing without a system environment.
void ApplyEnvironment(const Framework::Support::Map::List::Stock& row);

// Executes through the kernel "ds_zfar %f" (the far plane), "rc_envmap <name>" (the environment
// map; only a name of one word: one with blanks, quotes or control characters is reported to the
// console and its line skipped) and "rc_geomipmap %d %f" (the terrain's level of detail).
void ExecuteMapLines(const Framework::Support::Map::List::Stock& row);

// The stage's environment map message with the row's map file.
void PostEnvironmentMap(const Framework::Support::Map::List::Stock& row);
// The stage messages that follow it: the water shown, the static objects, the static effects and
// the keep-out file of the row.
void PostMapPlacements(const Framework::Support::Map::List::Stock& row);

// Closes an open map as the game field and the character screens' map close theirs: the system
// environment stops its day (flag 0), the stage's fog goes back to black from 100 to 110 (as far as
// nothing is fogged and the screen clears black again), then the stage messages that drop the map:
// static objects, static effects, the environment map.
void CloseMap();

// Queues the row's map files for the pre-loader when there is one: the map, its objects, its
// effects, its keep-out file and its pre-load list.
void QueueMapResources(const Framework::Support::Map::List::Stock& row);

// The camera's near and far limits and heights from the row.
void ApplyCameraLimits(C3DCamera& camera, const Framework::Support::Map::List::Stock& row);

// The row's texts by their use.
inline const char* MapName(const Framework::Support::Map::List::Stock& row) { return row.strText[0].c_str(); }
inline const char* MapFile(const Framework::Support::Map::List::Stock& row) { return row.strText[1].c_str(); }
inline const char* MapText(const Framework::Support::Map::List::Stock& row) { return row.strText[5].c_str(); }

// The row's camera values.
inline float CameraDistance(const Framework::Support::Map::List::Stock& row) { return row.fCamera[8]; }
inline float CameraHorizontal(const Framework::Support::Map::List::Stock& row) { return row.fCamera[9]; }
inline float CameraVertical(const Framework::Support::Map::List::Stock& row) { return row.fCamera[10]; }
inline float CameraOption(const Framework::Support::Map::List::Stock& row) { return row.fOption[0]; }

} // namespace Framework::ModelCenter::Model2::GameField
