#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh directory of its own under the system's temporary directory, removed with everything in
// it when the object goes; parallel tests never share one.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "varnels-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
