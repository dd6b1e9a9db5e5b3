#include "platform/linux/SqliteRegistry.h"

#include "platform/BuildTree.h"

#include "platform/SqliteStatement.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>

namespace quaylo::platform {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr sqlite3_int64 kTopLevel = 0; // parent id of a root's first-level keys

const char *const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  root INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE,
  UNIQUE(root, parent, name));
CREATE TABLE IF NOT EXISTS vals(
  key INTEGER NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, name));
)sql";

std::vector<std::string> splitPath(const std::string &path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(path);
    while (std::getline(stream, part, '\\')) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

RegistryStatus statusOf(int code)
{
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return RegistryStatus::Ok;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return RegistryStatus::AccessDenied;
    case SQLITE_CANTOPEN:
        return RegistryStatus::NotFound;
    default:
        return RegistryStatus::Failed;
    }
}

// The connection of one process to the store file, opened on first use: read-only while only
// reads happen (the file is not created for a read), writable once something is written.
class Database
{
public:
    explicit Database(std::string file) : m_file(std::move(file)) {}
    ~Database()
    {
        if (m_db)
            sqlite3_close(m_db);
    }

    // The handle for reading; null when the store does not exist or cannot be opened.
    sqlite3 *forReading()
    {
        if (!m_db)
            open(false);
        return m_db;
    }

    // The handle for writing, creating the file and its folder when missing.
    sqlite3 *forWriting(RegistryStatus &status)
    {
        if (m_db && !m_writable) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
        if (!m_db)
            open(true);
        status = m_db && m_writable ? RegistryStatus::Ok : m_openStatus;
        return m_writable ? m_db : nullptr;
    }

    // Runs work inside one write transaction; rolled back unless it returns Ok.
    template <typename Work>
    RegistryStatus write(Work &&work)
    {
        std::lock_guard lock(m_mutex);
        RegistryStatus status;
        sqlite3 *db = forWriting(status);
        if (!db)
            return status;
        if (const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return statusOf(rc);
        status = work(db);
        const int rc = sqlite3_exec(db, status == RegistryStatus::Ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        if (status == RegistryStatus::Ok && rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return statusOf(rc);
        }
        return status;
    }

    std::mutex &mutex() { return m_mutex; }

private:
    void open(bool forWrite)
    {
        std::error_code ignored;
        if (forWrite) {
            const auto folder = std::filesystem::path(m_file).parent_path();
            if (!folder.empty())
                std::filesystem::create_directories(folder, ignored);
        }
        int flags = forWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
        int rc = sqlite3_open_v2(m_file.c_str(), &m_db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
        m_writable = rc == SQLITE_OK;
        if (rc != SQLITE_OK && !forWrite) {
            sqlite3_close(m_db);
            m_db = nullptr;
            rc = sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
        }
        if (rc != SQLITE_OK) {
            m_openStatus = std::filesystem::exists(m_file, ignored) ? RegistryStatus::AccessDenied
                                                                    : (forWrite ? RegistryStatus::AccessDenied
                                                                                : RegistryStatus::NotFound);
            sqlite3_close(m_db);
            m_db = nullptr;
            m_writable = false;
            return;
        }
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (m_writable && sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK && forWrite) {
            // A file we may open but not change (or that is no store) counts as read-only.
            m_writable = false;
            m_openStatus = RegistryStatus::AccessDenied;
        }
    }

    std::string m_file;
    sqlite3 *m_db = nullptr;
    bool m_writable = false;
    RegistryStatus m_openStatus = RegistryStatus::NotFound;
    std::mutex m_mutex;
};

// The id of the key at `parts` below `root`; 0 when it does not exist.
RegistryStatus findKey(sqlite3 *db, RegistryRoot root, const std::vector<std::string> &parts, sqlite3_int64 &id)
{
    id = kTopLevel;
    for (const std::string &part : parts) {
        SqliteStatement find(db, "SELECT id FROM keys WHERE root=?1 AND parent=?2 AND name=?3");
        if (!find.ok())
            return RegistryStatus::NotFound; // no tables yet: an empty store
        const int rc = find.bind(1, static_cast<int>(root)).bind(2, id).bind(3, part).step();
        if (rc == SQLITE_DONE)
            return RegistryStatus::NotFound;
        if (rc != SQLITE_ROW)
            return statusOf(rc);
        id = find.integer(0);
    }
    return RegistryStatus::Ok;
}

RegistryStatus createKey(sqlite3 *db, RegistryRoot root, const std::vector<std::string> &parts, sqlite3_int64 &id)
{
    id = kTopLevel;
    for (const std::string &part : parts) {
        SqliteStatement insert(db, "INSERT OR IGNORE INTO keys(root, parent, name) VALUES(?1, ?2, ?3)");
        if (const int rc = insert.bind(1, static_cast<int>(root)).bind(2, id).bind(3, part).step(); rc != SQLITE_DONE)
            return statusOf(rc);
        SqliteStatement find(db, "SELECT id FROM keys WHERE root=?1 AND parent=?2 AND name=?3");
        if (find.bind(1, static_cast<int>(root)).bind(2, id).bind(3, part).step() != SQLITE_ROW)
            return RegistryStatus::Failed;
        id = find.integer(0);
    }
    return RegistryStatus::Ok;
}

bool keyExists(sqlite3 *db, sqlite3_int64 id)
{
    SqliteStatement find(db, "SELECT 1 FROM keys WHERE id=?1");
    return find.bind(1, id).step() == SQLITE_ROW;
}

std::vector<std::uint8_t> encode(const RegistryValue &value)
{
    switch (value.type) {
    case RegistryValueType::String:
        return {value.text.begin(), value.text.end()};
    case RegistryValueType::DWord:
        return {static_cast<std::uint8_t>(value.dword), static_cast<std::uint8_t>(value.dword >> 8),
                static_cast<std::uint8_t>(value.dword >> 16), static_cast<std::uint8_t>(value.dword >> 24)};
    case RegistryValueType::Binary:
        return value.data;
    }
    return {};
}

RegistryStatus decode(sqlite3_int64 type, const std::vector<std::uint8_t> &data, RegistryValue &value)
{
    switch (static_cast<RegistryValueType>(type)) {
    case RegistryValueType::String:
        value = RegistryValue::ofString(std::string(data.begin(), data.end()));
        return RegistryStatus::Ok;
    case RegistryValueType::DWord:
        if (data.size() != 4)
            return RegistryStatus::Failed;
        value = RegistryValue::ofDWord(static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8
                                       | static_cast<std::uint32_t>(data[2]) << 16
                                       | static_cast<std::uint32_t>(data[3]) << 24);
        return RegistryStatus::Ok;
    case RegistryValueType::Binary:
        value = RegistryValue::ofBinary(data);
        return RegistryStatus::Ok;
    }
    return RegistryStatus::UnsupportedType;
}

class SqliteKey : public RegistryKey
{
public:
    SqliteKey(std::shared_ptr<Database> database, sqlite3_int64 id, RegistryAccess access)
        : m_database(std::move(database)), m_id(id), m_access(access)
    {
    }

    RegistryStatus readValue(const std::string &name, RegistryValue &value) const override
    {
        std::lock_guard lock(m_database->mutex());
        sqlite3 *db = m_database->forReading();
        if (!db)
            return RegistryStatus::NotFound;
        SqliteStatement read(db, "SELECT type, data FROM vals WHERE key=?1 AND name=?2");
        const int rc = read.bind(1, m_id).bind(2, name).step();
        if (rc == SQLITE_DONE || !read.ok())
            return RegistryStatus::NotFound;
        if (rc != SQLITE_ROW)
            return statusOf(rc);
        return decode(read.integer(0), read.blob(1), value);
    }

    RegistryStatus writeValue(const std::string &name, const RegistryValue &value) override
    {
        if (m_access != RegistryAccess::Write)
            return RegistryStatus::AccessDenied;
        return m_database->write([&](sqlite3 *db) {
            if (!keyExists(db, m_id))
                return RegistryStatus::NotFound;
            // An update keeps the row, and so the value's place in the order.
            SqliteStatement update(db, "UPDATE vals SET type=?3, data=?4 WHERE key=?1 AND name=?2");
            update.bind(1, m_id).bind(2, name).bind(3, static_cast<sqlite3_int64>(value.type)).bindBlob(4, encode(value));
            if (const int rc = update.step(); rc != SQLITE_DONE)
                return statusOf(rc);
            if (sqlite3_changes(db) > 0)
                return RegistryStatus::Ok;
            SqliteStatement insert(db, "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4)");
            insert.bind(1, m_id).bind(2, name).bind(3, static_cast<sqlite3_int64>(value.type)).bindBlob(4, encode(value));
            return statusOf(insert.step());
        });
    }

    RegistryStatus deleteValue(const std::string &name) override
    {
        if (m_access != RegistryAccess::Write)
            return RegistryStatus::AccessDenied;
        return m_database->write([&](sqlite3 *db) {
            SqliteStatement remove(db, "DELETE FROM vals WHERE key=?1 AND name=?2");
            if (const int rc = remove.bind(1, m_id).bind(2, name).step(); rc != SQLITE_DONE)
                return statusOf(rc);
            return sqlite3_changes(db) > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
        });
    }

    RegistryStatus valueNames(std::vector<std::string> &names) const override
    {
        return list("SELECT name FROM vals WHERE key=?1 ORDER BY rowid", names);
    }

    RegistryStatus subKeyNames(std::vector<std::string> &names) const override
    {
        return list("SELECT name FROM keys WHERE parent=?1 ORDER BY id", names);
    }

private:
    RegistryStatus list(const char *sql, std::vector<std::string> &names) const
    {
        names.clear();
        std::lock_guard lock(m_database->mutex());
        sqlite3 *db = m_database->forReading();
        if (!db)
            return RegistryStatus::NotFound;
        SqliteStatement query(db, sql);
        if (!query.ok())
            return RegistryStatus::Ok; // no tables: nothing stored
        query.bind(1, m_id);
        int rc;
        while ((rc = query.step()) == SQLITE_ROW)
            names.push_back(query.text(0));
        return statusOf(rc);
    }

    std::shared_ptr<Database> m_database;
    sqlite3_int64 m_id;
    RegistryAccess m_access;
};

class SqliteRegistry : public Registry
{
public:
    explicit SqliteRegistry(std::string file) : m_database(std::make_shared<Database>(std::move(file))) {}

    RegistryStatus openKey(RegistryRoot root, const std::string &path, RegistryAccess access, bool,
                           std::unique_ptr<RegistryKey> &key) override
    {
        key.reset();
        const std::vector<std::string> parts = splitPath(path);
        sqlite3_int64 id = kTopLevel;
        RegistryStatus status;
        if (access == RegistryAccess::Write) {
            status = m_database->write([&](sqlite3 *db) { return createKey(db, root, parts, id); });
        } else {
            std::lock_guard lock(m_database->mutex());
            sqlite3 *db = m_database->forReading();
            status = db ? findKey(db, root, parts, id) : RegistryStatus::NotFound;
        }
        if (status == RegistryStatus::Ok) {
            if (parts.empty())
                return RegistryStatus::NotFound; // a root itself holds no values here
            key = std::make_unique<SqliteKey>(m_database, id, access);
        }
        return status;
    }

    RegistryStatus deleteKey(RegistryRoot root, const std::string &path, bool) override
    {
        const std::vector<std::string> parts = splitPath(path);
        if (parts.empty())
            return RegistryStatus::AccessDenied;
        return m_database->write([&](sqlite3 *db) {
            sqlite3_int64 id;
            if (const RegistryStatus found = findKey(db, root, parts, id); found != RegistryStatus::Ok)
                return found;
            SqliteStatement remove(db, R"sql(
                WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id)
                SELECT id FROM tree)sql");
            remove.bind(1, id);
            std::vector<sqlite3_int64> ids;
            int rc;
            while ((rc = remove.step()) == SQLITE_ROW)
                ids.push_back(remove.integer(0));
            if (rc != SQLITE_DONE)
                return statusOf(rc);
            for (const sqlite3_int64 each : ids) {
                SqliteStatement values(db, "DELETE FROM vals WHERE key=?1");
                SqliteStatement key(db, "DELETE FROM keys WHERE id=?1");
                if (values.bind(1, each).step() != SQLITE_DONE || key.bind(1, each).step() != SQLITE_DONE)
                    return RegistryStatus::Failed;
            }
            return RegistryStatus::Ok;
        });
    }

private:
    std::shared_ptr<Database> m_database;
};

} // namespace

std::unique_ptr<Registry> openSqliteRegistry(const std::string &file)
{
    return std::make_unique<SqliteRegistry>(file);
}

std::string systemRegistryFile()
{
    const std::string file = developerOverride("QUAYLO_REGISTRY");
    return file.empty() ? "/var/lib/quaylo/registry.db" : file;
}

std::unique_ptr<Registry> openSystemRegistry()
{
    return openSqliteRegistry(systemRegistryFile());
}

} // namespace quaylo::platform
