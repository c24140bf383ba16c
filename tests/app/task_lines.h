#pragma once
// A challenge task in the HUD's main message pane: the pane's lines that
// hold its words, and whether each stands whole inside the pane so that the
// sentence reads to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/message_pane.h"

namespace task_lines {

// The lines of the pane that carry part of the task.
inline std::vector<const MessageLine*> of(const MessagePane& pane, const std::string& task) {
    std::vector<const MessageLine*> out;
    for (const auto& line : pane.lines)
        if (line->text.size() > 3 && task.find(line->text) != std::string::npos)
            out.push_back(line.get());
    return out;
}

// Every line of the task inside the pane's top and bottom, and together the
// whole sentence.
inline void expect_whole(const MessagePane& pane, const std::string& task) {
    const std::vector<const MessageLine*> lines = of(pane, task);
    ASSERT_FALSE(lines.empty()) << "the task is shown";
    std::string written;
    int32_t top = pane.height + pane.scrollOffset;
    for (const auto& line : pane.lines) {
        if (std::find(lines.begin(), lines.end(), line.get()) != lines.end()) {
            std::string text = line->text;
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            written += (written.empty() ? "" : " ") + text;
            EXPECT_GE(top, 0) << "cut at the top: " << line->text;
            EXPECT_LE(top + line->lineHeight, pane.height) << "cut at the bottom: " << line->text;
        }
        top += line->lineHeight;
    }
    EXPECT_EQ(written, task) << "the whole sentence";
}

} // namespace task_lines
