// Fuzzes the secret file reader: the input is the file of a secret in a
// private folder. Besides crashes it traps on broken promises: a refused file
// must give an empty value, an accepted one a value within the limit that a
// store and a second load give back unchanged.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/secret.h"

#include "fuzz_data_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    static const std::string folder = fuzz_scratch_folder("secrets");
    const std::string path = platform::secret_file_path(folder, "Fuzzed");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string value = "left over";
    if (!platform::secret_load(folder, "Fuzzed", &value)) {
        if (!value.empty()) std::abort();
        return 0;
    }
    if (value.empty() || value.size() > platform::SECRET_MAX_LENGTH) std::abort();
    if (!platform::secret_store(folder, "Fuzzed", value)) std::abort();
    std::string again;
    if (!platform::secret_load(folder, "Fuzzed", &again) || again != value) std::abort();
    return 0;
}
