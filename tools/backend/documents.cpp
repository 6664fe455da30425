/*
 * Stores JSON documents as text in one SQLite table, keyed by kind and id and tagged with the
 * player they belong to. First answers and sequence counters are ordinary documents of the kinds
 * "answer" and "sequence", so Clear removes them and restarts the numbering.
 */
#include "documents.h"

namespace backend {

using nlohmann::json;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS documents (
  kind TEXT NOT NULL,
  id TEXT NOT NULL,
  uid TEXT NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (kind, id)
);
CREATE INDEX IF NOT EXISTS documents_by_player ON documents (kind, uid);
)sql";

std::vector<json> ReadAll(Statement& s)
{
    std::vector<json> documents;
    while (s.Step()) {
        // Parsing without exceptions lets one unreadable body be left out while the rest of the
        // list is still returned.
        auto body = json::parse(s.Text(0), nullptr, false);
        if (!body.is_discarded()) {
            documents.push_back(std::move(body));
        }
    }
    return documents;
}

// The line breaks keep the parts apart: without them "a" with "bc" and "ab" with "c" would give
// the same id.
std::string AnswerId(const std::string& uid, const std::string& call, const std::string& key)
{
    return uid + "\n" + call + "\n" + key;
}

} // namespace

DocumentStore::DocumentStore(Database& db) : db_(db)
{
    db_.ExecScript(kSchema);
}

void DocumentStore::Clear()
{
    db_.Exec("DELETE FROM documents");
}

std::optional<json> DocumentStore::Load(const std::string& kind, const std::string& id)
{
    auto s = db_.Prepare("SELECT body FROM documents WHERE kind = ? AND id = ?");
    s.BindAll(kind, id);
    if (!s.Step()) {
        return std::nullopt;
    }
    auto body = json::parse(s.Text(0), nullptr, false);
    if (body.is_discarded()) {
        return std::nullopt;
    }
    return body;
}

void DocumentStore::Save(const std::string& kind, const std::string& id, const std::string& uid, const json& body)
{
    // The upsert updates the row in place and so keeps its rowid, by which the lists are sorted.
    // INSERT OR REPLACE would give it a new one and move the document to the end.
    db_.Exec("INSERT INTO documents (kind, id, uid, body) VALUES (?, ?, ?, ?) "
             "ON CONFLICT (kind, id) DO UPDATE SET uid = excluded.uid, body = excluded.body",
             kind, id, uid, body.dump());
}

std::vector<json> DocumentStore::List(const std::string& kind, const std::string& uid)
{
    auto s = db_.Prepare("SELECT body FROM documents WHERE kind = ? AND uid = ? ORDER BY rowid");
    s.BindAll(kind, uid);
    return ReadAll(s);
}

std::vector<json> DocumentStore::ListAll(const std::string& kind)
{
    auto s = db_.Prepare("SELECT body FROM documents WHERE kind = ? ORDER BY rowid");
    s.BindAll(kind);
    return ReadAll(s);
}

std::optional<json> DocumentStore::FirstAnswer(const std::string& uid, const std::string& call, const std::string& key)
{
    return Load("answer", AnswerId(uid, call, key));
}

void DocumentStore::SaveFirstAnswer(const std::string& uid, const std::string& call, const std::string& key,
                                    const json& answer)
{
    Save("answer", AnswerId(uid, call, key), uid, answer);
}

// Reads, adds one and writes back in separate statements, so callers must not run it at the same
// time for one sequence. A sequence without a document starts at 1.
std::int64_t DocumentStore::NextNumber(const std::string& sequence)
{
    auto current = Load("sequence", sequence);
    const std::int64_t next = (current ? current->value("value", std::int64_t{0}) : 0) + 1;
    Save("sequence", sequence, "", {{"value", next}});
    return next;
}

} // namespace backend
