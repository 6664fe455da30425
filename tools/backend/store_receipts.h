// Receipts of the platform store's stand-in: a JSON text {"store", "payload", "signature"} whose
// payload (the purchase: orderId, productId, purchaseTime, accountId, title) is signed with
// HMAC-SHA256 under the store's key. The client sends the receipt's bytes as Base64.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace backend {

// The Base64 signature of the payload under the key.
std::string SignStorePayload(const std::string& payload, const std::string& key);
// A receipt the store would write for the purchase, as the Base64 the client sends.
std::string MakeStoreReceiptBase64(const nlohmann::json& purchase, const std::string& key);
// The purchase of a Base64 receipt the store issued under the key; none for anything else (not
// Base64, not the receipt's JSON, a signature that does not match, a payload without an order id).
std::optional<nlohmann::json> ReadStoreReceipt(const std::string& base64, const std::string& key);

} // namespace backend
