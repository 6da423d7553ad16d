// Stand-in only: how long a chain of objects, each referring to the next, references may make.
//
// Updating, evaluating, cloning, saving and loading all go down such chains, and the scene
// loader takes chains of at most kMaxReferenceChain objects. So the one rule for what can be
// built is kept where references are made: ReplaceReference refuses a reference that would
// make a longer chain, and whatever a script or a plug-in builds can be saved and loaded again.
// Counted as the scene file counts: a parameter block is part of the object that owns it and
// adds nothing to a chain.
//
// Each target keeps the length of the longest chain above it and of the longest below it, so
// that the check adds the two at the ends of the new reference instead of walking the chains.
// A reference made or dropped marks the lengths it may change as stale (those below its maker
// and above it, those above its target and below it), stopping where they are stale already;
// a check counts again only the stale lengths it reads. Building a chain from the top down or
// from the bottom up, loading a scene or appending to a long list thus costs the same per
// reference at any length.
#pragma once

#include <cstddef>

#include "ref.h"

// The longest chain of objects, each referring to the next, that references may make.
constexpr std::size_t kMaxReferenceChain = 10000;

class ReferenceChains {
public:
    // REF_FAIL when maker referring to target would make a chain longer than
    // kMaxReferenceChain; REF_SUCCEED otherwise, and for a null target or maker.
    CoreExport static RefResult Test(ReferenceTarget* target, ReferenceMaker* maker);
    // How many objects the longest chain starting at target passes through.
    CoreExport static std::size_t LongestFrom(ReferenceTarget* target);

private:
    friend class ReferenceMaker;
    friend class ReferenceTarget;
    // maker came to refer to target, or stopped referring to it.
    static void Changed(ReferenceMaker* maker, ReferenceTarget* target);
    // Marks the lengths below target and below everything above it stale.
    static void BelowChanged(ReferenceTarget* target);
    // Marks the lengths above target and above everything below it stale.
    static void AboveChanged(ReferenceTarget* target);
    // The length of the longest chain below target (above it), target left out, counted again
    // where stale.
    static std::size_t Below(ReferenceTarget* target);
    static std::size_t Above(ReferenceTarget* target);
};
