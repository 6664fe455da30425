/*
 * Builds signed purchase receipts and checks them. Making one turns the purchase into JSON text,
 * signs that text, puts both into an outer JSON object and encodes it as Base64; reading goes the
 * same way backwards. The signature covers the exact characters of the payload, so the payload
 * travels as a string inside the receipt and is parsed as JSON only once its signature has
 * matched. Nothing is kept between calls, and both directions need the same key.
 */
#include "store_receipts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

namespace backend {

namespace {

std::string Base64(const unsigned char* data, std::size_t size)
{
    // Four characters for each started group of three bytes: a 32-byte digest gives 4 * (34 / 3) =
    // 44. EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// Strict standard Base64 with padding; none for anything else.
std::optional<std::string> FromBase64(const std::string& text)
{
    // Checked before decoding, since EVP_DecodeBlock itself puts up with white space around the
    // text.
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock keeps the bytes the padding stands for.
    std::size_t size = static_cast<std::size_t>(written);
    // "QQ==" decodes to three bytes; both tests take one off and the single real byte stays. The
    // text has at least four characters here, so the size cannot wrap below zero.
    if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

} // namespace

std::string SignStorePayload(const std::string& payload, const std::string& key)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest, &length)) {
        // Empty stands for a failed HMAC; a real signature has 44 characters, so the reader can
        // tell the two apart.
        return {};
    }
    return Base64(digest, length);
}

std::string MakeStoreReceiptBase64(const nlohmann::json& purchase, const std::string& key)
{
    const std::string payload = purchase.dump();
    const std::string receipt =
        nlohmann::json{{"store", "local"}, {"payload", payload}, {"signature", SignStorePayload(payload, key)}}.dump();
    return Base64(reinterpret_cast<const unsigned char*>(receipt.data()), receipt.size());
}

std::optional<nlohmann::json> ReadStoreReceipt(const std::string& base64, const std::string& key)
{
    auto text = FromBase64(base64);
    if (!text) {
        return std::nullopt;
    }
    // Without exceptions, malformed text gives a discarded value, which is no object and fails the
    // next test. There, contains() has to come before [], which would add a missing key.
    auto receipt = nlohmann::json::parse(*text, nullptr, false);
    if (!receipt.is_object() || !receipt.contains("payload") || !receipt["payload"].is_string() ||
        !receipt.contains("signature") || !receipt["signature"].is_string()) {
        return std::nullopt;
    }
    const std::string payload = receipt["payload"].get<std::string>();
    const std::string expected = SignStorePayload(payload, key);
    const std::string given = receipt["signature"].get<std::string>();
    // An empty expected signature is refused, or a failed HMAC would match a receipt with an empty
    // one. Equal sizes keep CRYPTO_memcmp inside both strings, and its time does not depend on
    // where they differ.
    if (expected.empty() || given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    auto purchase = nlohmann::json::parse(payload, nullptr, false);
    if (!purchase.is_object() || !purchase.contains("orderId") || !purchase["orderId"].is_string() ||
        purchase["orderId"].get<std::string>().empty()) {
        return std::nullopt;
    }
    return purchase;
}

} // namespace backend
