#pragma once
// Stand-in for the improvements of the network records that a game brought
// (the records services build them): a record holds no improvements yet, so
// its panel has no lines.

#include <string>
#include <vector>

class NetRecordsImprovements {
public:
    // The panel's lines for the lake (its identification); none yet.
    void formatPanel(std::vector<std::string>* out, const char* lakeId) const;
};
