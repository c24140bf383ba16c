/*
 * Replaces one text of the record per call, with no link between the four, so they may be set in
 * any order.
 */
#include "core/additional_game_data_file.h"

void AdditionalGameDataFile::setFileName(const char* text) {
    fileName.assign(text);
}

void AdditionalGameDataFile::setTempPath(const char* text) {
    tempPath.assign(text);
}

void AdditionalGameDataFile::setUrl(const char* text) {
    url.assign(text);
}

void AdditionalGameDataFile::setSha1(const char* text) {
    sha1.assign(text);
}
