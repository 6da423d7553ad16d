// Shared by the undo, clone and dependents tests: a material that records what it hears, a
// fixture that leaves theHold without steps, and for the plug-in's map loaded from Kaleidra.dlt
// a dump of its block's whole state and a fixture that loads it.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hold.h"
#include "host/classes/SimpleMaterial.h"
#include "map/MultiMapParamIDs.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/paramblock_test_support.h"

// A simple material that records the messages it receives.
class RecordingMaterial : public SimpleMaterial {
public:
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override {
        messages.push_back({message, hTarget});
        return SimpleMaterial::NotifyRefChanged(changeInt, hTarget, partID, message, propagate);
    }
    struct Message {
        RefMessage code;
        RefTargetHandle from;
    };
    std::vector<Message> messages;
};

// Starts and ends every test with no hold open and no undo or redo step left over, so that
// records of one test never keep objects of another alive.
class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override { theHold.ClearUndoStack(); }
    void TearDown() override { theHold.ClearUndoStack(); }
};

// Everything the plug-in's map keeps in its block, as text: an animatable float at two times
// and its keys, an int, the three lists (on/off, weights, sub-maps: each sub-map's address and
// how many makers refer to it) and the block's reference count. Equal dumps mean an exact
// restore.
inline std::string DumpMapBlock(IParamBlock2* pb) {
    std::ostringstream out;
    out << "gamma@0=" << pb->GetFloat(pb_all_gamma, 0)
        << " gamma@100=" << pb->GetFloat(pb_all_gamma, 100) << " keys=";
    for (int k = 0; k < pb->NumKeys(pb_all_gamma); ++k) {
        out << pb->GetKeyTime(pb_all_gamma, k) << ',';
    }
    out << " rnd_by=" << pb->GetInt(pb_rnd_by) << " on=";
    for (int i = 0; i < pb->Count(pb_submap_on); ++i) {
        out << pb->GetInt(pb_submap_on, 0, i) << ',';
    }
    out << " weights=";
    for (int i = 0; i < pb->Count(pb_probability); ++i) {
        out << pb->GetInt(pb_probability, 0, i) << ',';
    }
    out << " maps=";
    for (int i = 0; i < pb->Count(pb_submaps); ++i) {
        Texmap* m = pb->GetTexmap(pb_submaps, 0, i);
        out << static_cast<const void*>(m);
        if (m) {
            out << '/' << m->GetDependents().size();
        }
        out << ',';
    }
    out << " refs=" << pb->NumRefs();
    return out.str();
}

// The plug-in's map loaded from Kaleidra.dlt, with theHold empty at start and end.
class LoadedMapUndoFixture : public LoadedPluginTest {
protected:
    void SetUp() override { theHold.ClearUndoStack(); }
    void TearDown() override { theHold.ClearUndoStack(); }
};
