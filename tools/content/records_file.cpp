// static/records.dat: the records database a first run copies into the data
// folder. It ships empty (the header record only), written by the game's own
// writer with a fixed random seed so the bytes never change.
#include <filesystem>
#include <system_error>

#include "core/random.h"
#include "generator.h"
#include "records/records.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RECORDS_FILE_SEED = 20061;

int write_records_file(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root / "static", ec);
    if (ec) return -1;
    pv_srand(RECORDS_FILE_SEED);
    Records records((root / "static" / "records.dat").string().c_str());
    records.modified = 1;
    return records.save(0);
}

} // namespace

REGISTER_CONTENT_GENERATOR("records_file", write_records_file);
