// A map of the plug-in's class that picks as a given map does, with probes for sub-maps: the
// way to learn which entry the plug-in itself picks for a sample without re-implementing the
// pick. Each probe notes its entry's index whenever the map evaluates it.
#pragma once

#include <cstdint>
#include <memory>

#include "host/app/render/RenderScope.h"
#include "host/app/stats/MapPick.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/scene/Scene.h"

class HostSession;

class ProbingMap {
public:
    // Interface thread: a new map of the plug-in's class in a scene of its own, with pick's
    // switches, weights and seed and the given key mode ("rnd_by"), its render begun (flags 0,
    // so that it keys by that mode) and updated at t. Throws std::runtime_error when its block
    // refuses a setting.
    ProbingMap(HostSession& session, const PickReport& pick, int keyMode, TimeValue t);
    ~ProbingMap();  // interface thread
    ProbingMap(const ProbingMap&) = delete;
    ProbingMap& operator=(const ProbingMap&) = delete;

    // Sets the seed on the map's block and updates the map. One thread at a time: the map is
    // this probing map's own, so any one thread may do it while others use their own.
    void SetSeed(std::int32_t seed);
    // The index of the entry the map picks for a sample with keys; -1 when it picks none.
    int Pick(const SampleKeys& keys) {
        picked = -1;
        scope->Color(sc, keys);
        return picked;
    }

private:
    Scene scene;  // owns the map and, through it, the probes
    Texmap* map = nullptr;
    IParamBlock2* block = nullptr;
    ParamID seedParam = -1;
    TimeValue time = 0;
    std::unique_ptr<RenderScope> scope;
    SimpleShadeContext sc;
    int picked = -1;  // written by the probes
};
