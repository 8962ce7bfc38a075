#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// A directory of a test's own under /tmp, removed with all it holds when the test ends,
// also when it fails on the way.
class TemporaryDirectory {
  public:
    TemporaryDirectory() {
        std::string pattern = "/tmp/circuiti-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // False when no directory could be made.
    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    // The path of the file `name` in it, as text for a shell command.
    std::string pathOf(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
