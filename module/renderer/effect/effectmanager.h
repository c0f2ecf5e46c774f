#pragma once
// The effect set: the effect files the renderers draw with, reached by number.

class EffectManager {
public:
    // Loads the effect set; there are no effect files to load yet.
    void Load() {}
    // The effects give up and take back their device objects around a device reset.
    void OnLostDevice() {}
    void OnResetDevice() {}
};
