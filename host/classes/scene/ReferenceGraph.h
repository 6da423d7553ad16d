// The references between the objects of a scene file, checked once the whole file is read (and
// before a scene is written): no loops, and no chain longer than the renderer can recurse
// through. One walk over every object and reference, without recursion, so that it costs the
// same per object however long the chains are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ReferenceGraph {
public:
    explicit ReferenceGraph(std::size_t objects) : edges(objects) {}

    // A reference from object `from` to object `to`, written at place in the file.
    void Add(std::size_t from, std::size_t to, std::string place) {
        edges[from].push_back({to, std::move(place)});
    }

    struct Result {
        // The reference that closes a loop (its place and the object it names), if any.
        const std::string* loopPlace = nullptr;
        std::size_t loopTarget = 0;
        // The longest chain: how many objects it passes through, and where it starts.
        std::size_t longestChain = 0;
        std::size_t longestChainStart = 0;
    };
    // Walks the objects in order and their references in the order added; the first loop found
    // stops the walk.
    Result Walk() const;

private:
    struct Edge {
        std::size_t to;
        std::string place;
    };
    std::vector<std::vector<Edge>> edges;
};

// The one rule on chains for saving and loading: throws SceneError, naming the object where the
// longest chain starts ("objects[i]"), when it is longer than kMaxSceneReferenceChain.
void RefuseLongChains(const ReferenceGraph::Result& walk);
