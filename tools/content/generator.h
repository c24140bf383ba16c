#pragma once
// Content generators register themselves here; the tool runs each in name
// order over the installation folder. A generator returns 0 on success.

#include <filesystem>
#include <string>
#include <vector>

using ContentGeneratorFn = int (*)(const std::filesystem::path& root);

struct ContentGenerator {
    std::string name;
    ContentGeneratorFn run;
};

std::vector<ContentGenerator>& content_generators();

struct ContentGeneratorRegistration {
    ContentGeneratorRegistration(const char* name, ContentGeneratorFn fn) {
        content_generators().push_back({name, fn});
    }
};

#define REGISTER_CONTENT_GENERATOR(name, fn)                                                       \
    static const ContentGeneratorRegistration content_generator_##fn(name, fn)
