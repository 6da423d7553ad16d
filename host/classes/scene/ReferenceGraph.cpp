#include "host/classes/scene/ReferenceGraph.h"

#include <algorithm>
#include <cstdint>

#include "host/classes/scene/SceneError.h"
#include "host/classes/scene/SceneFile.h"

namespace {

enum class Visit : std::uint8_t { NotYet, Open, Done };

}  // namespace

ReferenceGraph::Result ReferenceGraph::Walk() const {
    Result result;
    std::vector<Visit> visit(edges.size(), Visit::NotYet);
    // Objects each chain from an object passes through, the object included.
    std::vector<std::size_t> chain(edges.size(), 0);
    struct Frame {
        std::size_t object;
        std::size_t next;  // the next reference of object to follow
    };
    std::vector<Frame> path;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (visit[start] != Visit::NotYet) {
            continue;
        }
        visit[start] = Visit::Open;
        path.push_back({start, 0});
        while (!path.empty()) {
            Frame& top = path.back();
            const std::vector<Edge>& out = edges[top.object];
            if (top.next < out.size()) {
                const Edge& edge = out[top.next++];
                if (visit[edge.to] == Visit::Open) {
                    result.loopPlace = &edge.place;
                    result.loopTarget = edge.to;
                    return result;
                }
                if (visit[edge.to] == Visit::NotYet) {
                    visit[edge.to] = Visit::Open;
                    path.push_back({edge.to, 0});
                }
                continue;
            }
            std::size_t longest = 0;
            for (const Edge& edge : out) {
                longest = std::max(longest, chain[edge.to]);
            }
            chain[top.object] = longest + 1;
            if (chain[top.object] > result.longestChain) {
                result.longestChain = chain[top.object];
                result.longestChainStart = top.object;
            }
            visit[top.object] = Visit::Done;
            path.pop_back();
        }
    }
    return result;
}

void RefuseLongChains(const ReferenceGraph::Result& walk) {
    if (walk.longestChain > kMaxSceneReferenceChain) {
        throw SceneErrorAt("objects[" + std::to_string(walk.longestChainStart) + "]",
                           "a chain of " + std::to_string(walk.longestChain) +
                               " objects, each referring to the next, starts here; scenes hold "
                               "chains of at most " +
                               std::to_string(kMaxSceneReferenceChain) +
                               " (rendering recurses through them)");
    }
}
