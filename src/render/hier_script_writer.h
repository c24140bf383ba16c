#pragma once
// The part-tree script writer (used by the content tool and tests): the text
// form that Hier_obj::load_script reads, with CRLF line ends.

#include <cstdint>
#include <string>
#include <vector>

struct HierScriptPart {
    int depth = 0;                  // leading blanks: 0 for the root, parent depth + 1
    std::string model;              // object-file path, also the part's name
    int32_t jointVertex = 0;        // vertex of the parent's model the part hangs at
    int32_t a1 = 0, a2 = 0, a3 = 0; // degrees baked into the part
    int32_t number = 0;             // 0..39, the root is 0
};

// A key: time in ms and three values (degrees, or world units on the
// position track).
struct HierScriptKey {
    int16_t time = 0;
    int16_t v1 = 0, v2 = 0, v3 = 0;
};

// A key from whole numbers (each cut to 16 bits, as the reader stores them).
inline HierScriptKey hier_script_key(int time, int v1, int v2 = 0, int v3 = 0) {
    return HierScriptKey{static_cast<int16_t>(time), static_cast<int16_t>(v1),
                         static_cast<int16_t>(v2), static_cast<int16_t>(v3)};
}

struct HierScriptMove {
    int32_t number = 0;            // 0..69
    std::string name;              // at most 29 characters
    int32_t length = 0;            // ms
    int32_t next = 0;              // move that follows
    std::vector<int32_t> disabled; // parts hidden during the move
    // Key slots: part number (or the part count for the position track) and
    // its keys, at most 15.
    std::vector<std::pair<int32_t, std::vector<HierScriptKey>>> slots;
};

struct HierScript {
    std::vector<HierScriptPart> parts; // in tree order
    // Model name and low-detail model path.
    std::vector<std::pair<std::string, std::string>> lowDetail;
    // Model name and factor.
    std::vector<std::pair<std::string, double>> scaling;
    // Model name and shadow model path.
    std::vector<std::pair<std::string, std::string>> shadows;
    std::vector<int32_t> forcedParts;
    // When not empty the moves are imported from this script instead.
    std::string importMoves;
    std::vector<HierScriptMove> moves;
};

// The script text.
std::string hier_script_text(const HierScript& script);
// Writes the script, making its folders; 0, or -1.
int hier_script_write(const std::string& path, const HierScript& script);
