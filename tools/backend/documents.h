// State of the stand-in server's prize economy (orders, cards, cash-outs, rivals and attacks,
// tournaments and tourneys) as JSON documents by kind and id, in the same SQLite database as the
// rest of the game state. The rules that read and write them are in the game_service_*.cpp files.
#pragma once

#include "sqlite_db.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace backend {

class DocumentStore {
public:
    explicit DocumentStore(Database& db);

    void Clear();

    std::optional<nlohmann::json> Load(const std::string& kind, const std::string& id);
    // Inserts or replaces; a replaced document keeps its place in the listing order.
    void Save(const std::string& kind, const std::string& id, const std::string& uid, const nlohmann::json& body);
    // The kind's documents of one player (or of everyone), oldest first.
    std::vector<nlohmann::json> List(const std::string& kind, const std::string& uid);
    std::vector<nlohmann::json> ListAll(const std::string& kind);

    // The first answer of a request that must not take effect twice, by what it acts on.
    std::optional<nlohmann::json> FirstAnswer(const std::string& uid, const std::string& call, const std::string& key);
    void SaveFirstAnswer(const std::string& uid, const std::string& call, const std::string& key,
                         const nlohmann::json& answer);

    // The next number of a sequence (1, 2, ...), kept in the database.
    std::int64_t NextNumber(const std::string& sequence);

private:
    Database& db_;
};

} // namespace backend
