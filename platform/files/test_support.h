#pragma once
// Test-only helpers shared by the files and prefs tests: a scratch folder and a log recorder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/log.h"

namespace platform::testsupport {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "spacehub-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

    // Names of the entries directly inside, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// Records log lines while alive (and keeps them off stderr).
class LogCapture {
public:
    struct Line {
        log::Level level;
        std::string text;
    };
    LogCapture() {
        previous_ = log::setSink([this](log::Level level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { log::setSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    int count(log::Level level) const {
        int n = 0;
        for (const auto& l : lines_) n += l.level == level;
        return n;
    }
    // True if some line at `level` contains every one of `parts`.
    bool has(log::Level level, std::initializer_list<std::string_view> parts) const {
        for (const auto& l : lines_) {
            if (l.level != level) continue;
            bool all = true;
            for (auto p : parts) all = all && l.text.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    void clear() { lines_.clear(); }

private:
    log::Sink previous_;
    std::vector<Line> lines_;
};

}  // namespace platform::testsupport
