/*
 * Wraps SQLite handles in objects that release them and turns failures into DatabaseError with
 * SQLite's message. A Statement is prepared on construction, bound from index 1, stepped, and then
 * read from column 0. It borrows the connection, so it must be destroyed before its Database,
 * whose close fails while a statement is open.
 */
#include "sqlite_db.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace backend {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db)
{
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
        throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db_));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        throw DatabaseError(std::string("bind failed: ") + sqlite3_errmsg(db_));
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's string may go away before
    // Step.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        throw DatabaseError(std::string("bind failed: ") + sqlite3_errmsg(db_));
    }
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(db_));
}

void Statement::Run()
{
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const
{
    // The text is fetched before its size, because this call may convert the value and so change
    // the byte count. NULL becomes an empty string.
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

Database::Database(const std::string& path)
{
    // The database holds bearer tokens: only its owner may read it. Made (or narrowed) before SQLite
    // opens it, whose journal files take the database's mode.
    if (!path.empty() && path != ":memory:" && path.front() != ':' && path.rfind("file:", 0) != 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            throw DatabaseError("cannot open database " + path + ": " + std::strerror(errno));
        }
        // The mode given to open counts only for a file it creates; an existing file at 0644 is
        // brought to 0600 here.
        const bool narrowed = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        if (!narrowed) {
            throw DatabaseError("cannot make database " + path + " private: " + std::strerror(errno));
        }
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite can return a handle even when opening fails. It is closed here because the
        // destructor does not run after a throwing constructor, and only after its message was
        // copied.
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database: " + message);
    }
    // A lock held by another connection is waited for up to two seconds before the call fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
}

Database::~Database()
{
    sqlite3_close(db_);
}

void Database::ExecScript(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("script failed: " + message);
    }
}

Transaction::Transaction(Database& db) : db_(db)
{
    // Takes the write lock now rather than at the first write. SQLite refuses a BEGIN inside an
    // open transaction, so these objects cannot be nested on one Database.
    db_.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.Exec("ROLLBACK");
        } catch (const DatabaseError&) {
        }
    }
}

void Transaction::Commit()
{
    // The flag is set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    db_.Exec("COMMIT");
    done_ = true;
}

} // namespace backend
