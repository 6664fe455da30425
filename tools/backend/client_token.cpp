/*
 * Checks and makes bcrypt tokens through crypt_r; in a check the token itself serves as the salt.
 */
#include "client_token.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace backend {

bool VerifyClientToken(const std::string& token, const std::string& passPhrase)
{
    // "$2y$10$" + 53 characters of salt and hash.
    if (token.size() != 60 || token[0] != '$' || token[1] != '2' || token[3] != '$' || token[6] != '$') {
        return false;
    }
    if (token[2] != 'y' && token[2] != 'b' && token[2] != 'a') {
        return false;
    }
    if (token[4] < '0' || token[4] > '9' || token[5] < '0' || token[5] > '9') {
        return false;
    }
    const int cost = (token[4] - '0') * 10 + (token[5] - '0');
    // The cost is a power of two: 10 means 1024 rounds and 12 means 4096. The upper limit bounds
    // the time one check can take.
    if (cost < 4 || cost > 12) {
        return false;
    }
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    // crypt_r reads the prefix, cost and salt from the token and ignores the hash behind them, so
    // the right pass phrase reproduces the same 60 characters.
    const char* hashed = crypt_r(passPhrase.c_str(), token.c_str(), data.get());
    if (hashed == nullptr || hashed[0] == '*') {
        return false;
    }
    const bool match = std::strlen(hashed) == token.size() && std::memcmp(hashed, token.data(), token.size()) == 0;
    std::memset(data.get(), 0, sizeof(crypt_data));
    return match;
}

std::string MakeClientToken(const std::string& passPhrase)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // With a null source, libxcrypt takes the random bytes from the system.
    if (crypt_gensalt_rn("$2y$", 10, nullptr, 0, salt, sizeof(salt)) == nullptr) {
        return {};
    }
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* hashed = crypt_r(passPhrase.c_str(), salt, data.get());
    std::string result = (hashed != nullptr && hashed[0] != '*') ? std::string(hashed) : std::string();
    std::memset(data.get(), 0, sizeof(crypt_data));
    return result;
}

} // namespace backend
