// Verification of the client token: a bcrypt hash of the shared pass phrase.
#pragma once

#include <string>

namespace backend {

// True when token is a bcrypt ("$2y$", "$2b$" or "$2a$", cost 4 to 12) hash of passPhrase.
bool VerifyClientToken(const std::string& token, const std::string& passPhrase);

// Makes a fresh bcrypt "$2y$" token of cost 10, as the client does; empty on failure.
std::string MakeClientToken(const std::string& passPhrase);

} // namespace backend
