#pragma once
// One extra data file that a game host announces to its clients. The client
// checks the announced name and builds the temporary path; this record only
// holds the texts.

#include "core/dyn_string.h"

#include <cstdint>

class AdditionalGameDataFile {
public:
    AdditionalGameDataFile() = default;

    // Each replaces one text; null sets it empty.
    void setFileName(const char* text);
    void setTempPath(const char* text);
    void setUrl(const char* text);
    void setSha1(const char* text);

    DynString spare;
    DynString fileName;  // relative path as the host announces it
    DynString tempPath;  // where the client stores the download
    DynString url;       // name or address the host offers the file under
    DynString sha1;      // 40 lowercase hexadecimal characters
    uint8_t present = 0; // 1 when the local file already has the digest
    uint8_t spareByte = 0;
};
