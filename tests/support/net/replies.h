#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// An authentication answer with a full user record; an empty token leaves the key out.
inline std::string AuthReply(const std::string& status, const std::string& token,
                             const std::string& uid = "p-1") {
    nlohmann::json reply = {{"code", 200},
                            {"uid", uid},
                            {"user",
                             {{"uid", uid},
                              {"email", "ann@example.test"},
                              {"firstName", "Ann"},
                              {"lastName", ""},
                              {"createdAt", "2026-01-02"},
                              {"profileImageUrl", "https://img.test/ann.png"},
                              {"status", status}}}};
    if (!token.empty()) reply["token"] = token;
    return reply.dump();
}

}  // namespace testsupport
