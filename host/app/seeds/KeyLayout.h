// A floor's keys and which of them touch: what the seed search scores a seed on. Each element
// (a board, a grid cell, a cell of a user's key grid) carries one integer key, evaluated as the
// map's key mode reads it: channel 99's tile value, the material ID or the node handle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/app/render/Layout.h"

// How the map reads a sample's key ("Randomize by").
enum class KeyMode { MaterialId, Object, Tile };

struct KeyLayout {
    std::vector<std::int32_t> keys;  // one per element
    // Elements that share an edge, as indices into keys; each pair once.
    std::vector<std::pair<std::int32_t, std::int32_t>> neighbours;
    // The elements along each row, left to right, as indices into keys.
    std::vector<std::vector<std::int32_t>> rows;
};

// Running bond of cols boards per row and rows rows, numbered as the preview's planks are: tile
// row * cols + col + 1, each row shifted a third of a board against the one above. Boards of
// neighbouring rows touch where they overlap.
KeyLayout PlanksKeyLayout(int cols, int rows);
// cols × rows cells numbered row * cols + col + 1; a cell touches the cells left, right, above
// and below.
KeyLayout GridKeyLayout(int cols, int rows);
// A user's grid: one row per line, whitespace-separated integer keys; neighbours are the cells
// left, right, above and below (rows may differ in length). Throws std::runtime_error naming
// the file, and the line and what is wrong for a bad cell.
KeyLayout ReadKeyGrid(const std::string& path);
// The elements a preview of the given kind and size shows, with the keys the map reads in mode:
// what "Find Seed…" in the editor scores seeds on.
KeyLayout PreviewKeyLayout(LayoutKind kind, int width, int height, KeyMode mode);
