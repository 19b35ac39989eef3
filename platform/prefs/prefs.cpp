#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <ctime>
#include <system_error>

#include "platform/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

const char* typeName(PrefsStore::Type type) {
    switch (type) {
        case PrefsStore::Type::Int: return "int";
        case PrefsStore::Type::Float: return "float";
        case PrefsStore::Type::String: return "string";
    }
    return "?";
}

// Runs one statement with no parameters to completion. `firstRow` gets column 0 of the first
// row, `rows` the row count. Returns the SQLite result code (SQLITE_OK on success).
int run(sqlite3* db, const char* sql, std::string* firstRow = nullptr, int* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int count = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (count == 0 && firstRow) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstRow = text ? reinterpret_cast<const char*>(text) : "";
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    if (rows) *rows = count;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why an open failed. Only a file that is damaged (or is not a database at all) is moved aside;
// a healthy file that is merely locked, read-only or on a full disk must stay where it is.
struct OpenFailure {
    bool damaged = false;
    std::string why;
};

OpenFailure failure(sqlite3* db, int rc, std::string_view step) {
    OpenFailure f;
    switch (rc) {
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. a "prefs" table of some other shape
            f.damaged = true;
            break;
        default: break;
    }
    f.why = fmt::format("{}: {}", step, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return f;
}

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectSql = "SELECT key, type, value FROM prefs";

// Checks an existing file without changing a byte of it (no WAL switch, no checkpoint, no
// deleting a stale -wal on close), so that a damaged file is moved aside exactly as found.
// True when it is fit to open.
bool checkExisting(const fs::path& file, OpenFailure& fail) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0) return true;  // nothing there yet (or a directory: the open will say)

    // SQLite treats a file with a foreign header as "not a database" only after it has already
    // applied (and deleted) any -wal beside it; look first.
    static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating NUL
    char header[16] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    if (in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0) {
        fail.damaged = true;
        fail.why = "not a database";
        return false;
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    auto bail = [&](int code, std::string_view step) {
        fail = failure(db, code, step);
        sqlite3_close(db);
        return false;
    };
    if (rc != SQLITE_OK) return bail(rc, "open");
    // Another process of the app may be mid-commit; wait that out rather than misread it.
    sqlite3_busy_timeout(db, 1000);

    std::string verdict;
    int rows = 0;
    rc = run(db, "PRAGMA integrity_check", &verdict, &rows);
    if (rc != SQLITE_OK) return bail(rc, "integrity check");
    if (rows != 1 || verdict != "ok") {
        fail.damaged = true;
        fail.why = fmt::format("integrity check: {}", verdict);
        sqlite3_close(db);
        return false;
    }
    // A "prefs" table must have the shape this store reads and writes.
    std::string tables;
    rc = run(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables);
    if (rc != SQLITE_OK) return bail(rc, "schema");
    if (tables != "0") {
        for (const char* sql : {kSelectSql, kUpsertSql}) {
            sqlite3_stmt* stmt = nullptr;
            rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK) return bail(rc, "schema");
        }
    }
    sqlite3_close(db);
    return true;
}

sqlite3* openForUse(const fs::path& file, OpenFailure& fail) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto bail = [&](int code, std::string_view step) {
        fail = failure(db, code, step);
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return bail(rc, "open");
    sqlite3_busy_timeout(db, 1000);

    std::string mode;
    rc = run(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return bail(rc, "journal mode");
    if (mode != "wal") log::warn("prefs: {} cannot use WAL (journal mode is {})", file.string(), mode);
    // WAL with synchronous=NORMAL: every commit is appended to the WAL and is atomic; a killed or
    // crashed app loses nothing committed, since the OS still holds the written pages. Only a
    // power cut can drop the newest commits (never corrupt the file), which is what buys not
    // fsyncing on every frame that changed a preference. FULL would fsync each of those frames.
    rc = run(db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return bail(rc, "synchronous");
    return db;
}

// Moves `file` and its -wal/-shm to "<file>.corrupt-<unix time>[-n]" (same suffixes).
// Returns the new main name, or empty if something could not be moved.
fs::path moveAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            log::error("prefs: cannot move {} aside: {}", from.string(), ec.message());
            return {};
        }
    }
    return target;
}

bool anyFileAt(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(fs::symlink_status(file.string() + suffix, ec))) return true;
    return false;
}

sqlite3* openMemoryDb() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        log::error("prefs: cannot open an in-memory database: {}", db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore(openMemoryDb()));
    if (!store->prepare()) {
        log::error("prefs: in-memory store unusable: {}; values will not persist", sqlite3_errmsg(store->db_));
        store.reset(new PrefsStore(nullptr));
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::openFile(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    for (int attempt = 0; attempt < 2; ++attempt) {
        OpenFailure fail;
        if (checkExisting(file, fail)) {
            if (sqlite3* db = openForUse(file, fail)) {
                std::unique_ptr<PrefsStore> store(new PrefsStore(db));
                if (store->prepare() && store->load()) return store;
                fail = failure(db, sqlite3_errcode(db), "schema");
                store.reset();  // closes the file before it is moved
            }
        }
        if (!fail.damaged || attempt == 1 || !anyFileAt(file)) {
            log::error("prefs: cannot use {} ({}); preferences are kept in memory only this run", file.string(),
                       fail.why);
            return openInMemory();
        }
        const fs::path aside = moveAside(file);
        if (aside.empty()) {
            log::error("prefs: {} is unusable ({}); preferences are kept in memory only this run", file.string(),
                       fail.why);
            return openInMemory();
        }
        log::error("prefs: {} is unusable ({}); moved it aside to {} and started a fresh store", file.string(),
                   fail.why, aside.string());
    }
    return openInMemory();  // not reached: the second attempt returns above
}

PrefsStore::PrefsStore(sqlite3* db) : db_(db) {}

PrefsStore::~PrefsStore() {
    if (db_) {
        commit();
        for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, remove_, removeAll_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
}

bool PrefsStore::prepare() {
    if (!db_) return false;
    if (run(db_,
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID") != SQLITE_OK)
        return false;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, kUpsertSql},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
    };
    for (auto [stmt, sql] : statements)
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return false;
    return true;
}

bool PrefsStore::load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectSql, -1, &select, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const void* keyBytes = sqlite3_column_blob(select, 0);
        std::string key(keyBytes ? static_cast<const char*>(keyBytes) : "",
                        keyBytes ? static_cast<size_t>(sqlite3_column_bytes(select, 0)) : 0);
        const long long type = sqlite3_column_int64(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        Entry entry;
        if (type == static_cast<int>(Type::Int) && storage == SQLITE_INTEGER &&
            sqlite3_column_int64(select, 2) >= INT_MIN && sqlite3_column_int64(select, 2) <= INT_MAX) {
            entry.value = static_cast<int>(sqlite3_column_int64(select, 2));
        } else if (type == static_cast<int>(Type::Float) && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            entry.value = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == static_cast<int>(Type::Float) && storage == SQLITE_NULL) {
            entry.value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores a NaN as NULL
        } else if (type == static_cast<int>(Type::String) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const void* bytes = sqlite3_column_blob(select, 2);
            entry.value = std::string(static_cast<const char*>(bytes),
                                      bytes ? static_cast<size_t>(sqlite3_column_bytes(select, 2)) : 0);
        } else {
            // Left in the file (nothing is lost); the next write of this key replaces it.
            log::warn("prefs: ignoring stored value of \"{}\": type {} does not fit what is stored", key, type);
            continue;
        }
        table_.insert_or_assign(std::move(key), std::move(entry));
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

const PrefsStore::Entry* PrefsStore::find(std::string_view key) const {
    auto it = table_.find(key);
    return it != table_.end() && it->second.present ? &it->second : nullptr;
}

template <class T>
const T* PrefsStore::typed(std::string_view key) const {
    const Entry* e = find(key);
    if (!e) return nullptr;
    if (const T* v = std::get_if<T>(&e->value)) return v;
    constexpr Type asked = std::is_same_v<T, int> ? Type::Int : std::is_same_v<T, float> ? Type::Float : Type::String;
    log::warn("prefs: \"{}\" is stored as {} but was read as {}; returning the default", key,
              typeName(static_cast<Type>(e->value.index())), typeName(asked));
    return nullptr;
}

template <class T>
const T* PrefsStore::holds(std::string_view key) const {
    const Entry* e = find(key);
    return e ? std::get_if<T>(&e->value) : nullptr;
}

PrefsStore::Entry& PrefsStore::entryForWrite(std::string_view key) {
    auto it = table_.find(key);
    if (it == table_.end()) it = table_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    e.present = true;
    if (!e.queued) {
        e.queued = true;
        dirtyEntries_.push_back(&*it);
    }
    dirty_ = true;
    return e;
}

int PrefsStore::getInt(std::string_view key, int def) const {
    const int* v = typed<int>(key);
    return v ? *v : def;
}
void PrefsStore::setInt(std::string_view key, int value) {
    if (const int* v = holds<int>(key); v && *v == value) return;  // unchanged: nothing to save
    entryForWrite(key).value = value;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const float* v = typed<float>(key);
    return v ? *v : def;
}
void PrefsStore::setFloat(std::string_view key, float value) {
    // Bit for bit: NaN written again is unchanged, 0 after -0 is a change.
    const float* v = holds<float>(key);
    if (v && std::bit_cast<std::uint32_t>(*v) == std::bit_cast<std::uint32_t>(value)) return;
    entryForWrite(key).value = value;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
    const std::string* v = typed<std::string>(key);
    return v ? *v : std::string(def);
}
void PrefsStore::setString(std::string_view key, std::string_view value) {
    if (const std::string* v = holds<std::string>(key); v && *v == value) return;
    Entry& e = entryForWrite(key);
    if (auto* s = std::get_if<std::string>(&e.value))
        s->assign(value);  // reuses the old capacity
    else
        e.value.emplace<std::string>(value);
}

bool PrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

void PrefsStore::deleteKey(std::string_view key) {
    auto it = table_.find(key);
    if (it == table_.end() || !it->second.present) return;
    entryForWrite(key).present = false;
}

void PrefsStore::deleteAll() {
    table_.clear();
    dirtyEntries_.clear();
    clearAllPending_ = true;
    dirty_ = true;
}

void PrefsStore::save() { commit(); }

void PrefsStore::commit() {
    if (!dirty_) return;
    if (db_ && !writePending()) {
        if (!failing_) log::error("prefs: saving failed: {}; will retry", sqlite3_errmsg(db_));
        failing_ = true;
        return;
    }
    if (failing_) log::info("prefs: saving works again");
    failing_ = false;
    for (auto* node : dirtyEntries_) {
        node->second.queued = false;
        if (!node->second.present) table_.erase(table_.find(node->first));
    }
    dirtyEntries_.clear();
    clearAllPending_ = false;
    dirty_ = false;
}

bool PrefsStore::writePending() {
    auto step = [](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    auto abandon = [&] {
        std::string why = sqlite3_errmsg(db_);  // ROLLBACK would overwrite the message
        if (!sqlite3_get_autocommit(db_)) step(rollback_);
        log::warn("prefs: commit rolled back: {}", why);
        return false;
    };
    if (!step(begin_)) return abandon();
    if (clearAllPending_ && !step(removeAll_)) return abandon();
    for (auto* node : dirtyEntries_) {
        const std::string& key = node->first;
        const Entry& e = node->second;
        sqlite3_stmt* s = e.present ? upsert_ : remove_;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (e.present) {
            sqlite3_bind_int(s, 2, static_cast<int>(e.value.index()));
            if (auto* i = std::get_if<int>(&e.value))
                sqlite3_bind_int64(s, 3, *i);
            else if (auto* f = std::get_if<float>(&e.value))
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            else {
                const std::string& text = std::get<std::string>(e.value);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        bool ok = step(s);
        sqlite3_clear_bindings(s);  // no pointer into our strings outlives this call
        if (!ok) return abandon();
    }
    if (!step(commit_)) return abandon();
    return true;
}

// ---- Prefs facade

namespace {
PrefsStore* currentStore = nullptr;
bool warnedNoStore = false;
}  // namespace

void Prefs::setCurrent(PrefsStore* s) {
    currentStore = s;
    warnedNoStore = false;
}
PrefsStore* Prefs::current() { return currentStore; }

PrefsStore* Prefs::store() {
    if (!currentStore && !warnedNoStore) {
        log::warn("prefs: no preference store is set; reads return defaults and writes are dropped");
        warnedNoStore = true;
    }
    return currentStore;
}

int Prefs::getInt(std::string_view key, int def) {
    PrefsStore* s = store();
    return s ? s->getInt(key, def) : def;
}
void Prefs::setInt(std::string_view key, int value) {
    if (PrefsStore* s = store()) s->setInt(key, value);
}
float Prefs::getFloat(std::string_view key, float def) {
    PrefsStore* s = store();
    return s ? s->getFloat(key, def) : def;
}
void Prefs::setFloat(std::string_view key, float value) {
    if (PrefsStore* s = store()) s->setFloat(key, value);
}
std::string Prefs::getString(std::string_view key, std::string_view def) {
    PrefsStore* s = store();
    return s ? s->getString(key, def) : std::string(def);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    if (PrefsStore* s = store()) s->setString(key, value);
}
bool Prefs::hasKey(std::string_view key) {
    PrefsStore* s = store();
    return s && s->hasKey(key);
}
void Prefs::deleteKey(std::string_view key) {
    if (PrefsStore* s = store()) s->deleteKey(key);
}
void Prefs::deleteAll() {
    if (PrefsStore* s = store()) s->deleteAll();
}
void Prefs::save() {
    if (PrefsStore* s = store()) s->save();
}

}  // namespace platform
