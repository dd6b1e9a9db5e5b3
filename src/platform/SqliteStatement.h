#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quaylo::platform {

// One prepared statement, finalised on scope exit.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql) { m_status = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~SqliteStatement() { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool ok() const { return m_status == SQLITE_OK; }
    SqliteStatement &bind(int index, sqlite3_int64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    SqliteStatement &bind(int index, const std::string &text)
    {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement &bindBlob(int index, const std::vector<std::uint8_t> &data)
    {
        sqlite3_bind_blob(m_stmt, index, data.empty() ? "" : static_cast<const void *>(data.data()),
                          static_cast<int>(data.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return ok() ? sqlite3_step(m_stmt) : m_status; }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string text(int column) const
    {
        const auto *chars = sqlite3_column_text(m_stmt, column);
        return chars ? std::string(reinterpret_cast<const char *>(chars),
                                   static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                     : std::string();
    }
    std::vector<std::uint8_t> blob(int column) const
    {
        const auto *bytes = static_cast<const std::uint8_t *>(sqlite3_column_blob(m_stmt, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
        return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_status;
};

} // namespace quaylo::platform
