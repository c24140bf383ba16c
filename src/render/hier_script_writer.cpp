/*
 * Builds the whole script in one string and hands it to a single file write. The structure section
 * comes first and is written even without parts; the optional sections follow and are left out
 * when empty, and the moves or their import close the text. Numbers are printed as given, with no
 * range check, so the caller has to keep them within the limits noted at the structs.
 */
#include "render/hier_script_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"

namespace {

void line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

std::string number_list(const std::vector<int32_t>& numbers) {
    std::string text;
    // The comma goes before each number but the first: 3 and 7 give "3,7".
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::string real_text(double value) {
    char buffer[64];
    // Six significant digits without trailing zeros: 1.5 stays "1.5", 0.1234567 becomes
    // "0.123457".
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

} // namespace

std::string hier_script_text(const HierScript& script) {
    std::string out;
    line(out, "<STARTSTRUCTURE>");
    for (const HierScriptPart& p : script.parts) {
        // Depth 2, model "arm", joint 14, angles 0 90 0 and number 3 give "  arm 14 0 90 0 3". The
        // depth must not be negative, since the cast would turn it into a huge length.
        line(out, std::string(static_cast<size_t>(p.depth), ' ') + p.model + " " +
                      std::to_string(p.jointVertex) + " " + std::to_string(p.a1) + " " +
                      std::to_string(p.a2) + " " + std::to_string(p.a3) + " " +
                      std::to_string(p.number));
    }
    line(out, "<ENDSTRUCTURE>");
    if (!script.lowDetail.empty()) {
        line(out, "<STARTLOWRES>");
        for (const auto& [name, path] : script.lowDetail)
            line(out, name + " " + path);
        line(out, "<ENDLOWRES>");
    }
    if (!script.scaling.empty()) {
        line(out, "<STARTSCALING>");
        for (const auto& [name, factor] : script.scaling)
            line(out, name + " " + real_text(factor));
        line(out, "<ENDSCALING>");
    }
    if (!script.shadows.empty()) {
        line(out, "<STARTSHADOWS>");
        for (const auto& [name, path] : script.shadows)
            line(out, name + " " + path);
        line(out, "<ENDSHADOWS>");
    }
    if (!script.forcedParts.empty())
        line(out, "<FORCEADVPOLY=" + number_list(script.forcedParts) + ">");
    if (!script.importMoves.empty()) {
        // The path stands on its own line after the tag, with no end tag, and script.moves is
        // ignored.
        line(out, "<IMPORTMOVES>");
        line(out, script.importMoves);
        return out;
    }
    line(out, "<STARTMOVES>");
    for (const HierScriptMove& m : script.moves) {
        line(out, "<FUNCTION=" + std::to_string(m.number) + "=" + m.name.substr(0, 29) + ">");
        line(out, "<LENGTH=" + std::to_string(m.length) + ">");
        line(out, "<NEXT=" + std::to_string(m.next) + ">");
        if (!m.disabled.empty()) line(out, "<DISABLE=" + number_list(m.disabled) + ">");
        // A slot has no closing tag, and one without keys still writes its heading.
        for (const auto& [slot, keys] : m.slots) {
            line(out, "<PART=" + std::to_string(slot) + ">");
            for (const HierScriptKey& k : keys)
                line(out, std::to_string(k.time) + " " + std::to_string(k.v1) + " " +
                              std::to_string(k.v2) + " " + std::to_string(k.v3));
        }
    }
    line(out, "<ENDMOVES>");
    return out;
}

int hier_script_write(const std::string& path, const HierScript& script) {
    const std::string text = hier_script_text(script);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // With ec given, a failure is reported there instead of thrown; the result comes from the
    // write alone.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return atomic_write_file(path.c_str(), text.data(), text.size());
}
