#pragma once
// Saved preferences: typed int/float/string values by key, in one SQLite file.
//
// Writes land in memory at once (reads see them immediately) and reach the file in commit(), one
// transaction for everything changed since the last commit. The engine commits at the end of
// every frame, on focus loss and on quit, so a crash loses at most the last frame's writes and
// never damages the file. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PrefsStore {
public:
    // Opens (or creates) the store at `file`, normally dataFolder()/"prefs.db". Never fails: a
    // file that will not open, is not a database or fails its integrity check is moved aside to
    // "<file>.corrupt-<unix time>" with an error line and a fresh store starts; if even that
    // cannot be written, the store lives in memory only (error line) and the file is left alone.
    static std::unique_ptr<PrefsStore> openFile(const std::filesystem::path& file);
    // A store in an in-memory database (tests, headless runs): same behaviour, nothing on disk.
    static std::unique_ptr<PrefsStore> openInMemory();

    // Commits what is pending, then closes the file.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Reading a key stored with another type gives `def` and a warn line naming both types.
    // Setting a key with a new type replaces the old value. Setting the value a key already
    // holds (same type, same value) changes nothing: the store stays clean and the next
    // commit writes nothing, so a flag written every frame costs no disk write.
    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int value);
    float getFloat(std::string_view key, float def = 0.f) const;
    void setFloat(std::string_view key, float value);
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;  // of any type
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commits now; the game's explicit "save" (same as commit()).
    void save();
    // Writes every change since the last commit in one transaction. A no-op costing one branch
    // when nothing changed. If the write fails (disk full, file locked) the changes stay pending
    // and the next commit tries again; the first failure of a run of them is logged.
    void commit();
    // True while some change has not reached the file.
    bool dirty() const { return dirty_; }

    enum class Type : uint8_t { Int = 0, Float = 1, String = 2 };

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;  // false: deleted, kept until the deletion is committed
        bool queued = false;  // in dirtyEntries_
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    explicit PrefsStore(sqlite3* db);
    bool prepare();
    bool load();
    Entry& entryForWrite(std::string_view key);
    const Entry* find(std::string_view key) const;
    template <class T>
    const T* typed(std::string_view key) const;
    template <class T>
    const T* holds(std::string_view key) const;  // the value if stored as a T, silently
    bool writePending();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;

    Table table_;
    // Map nodes do not move, so pointers stay valid until their entry is erased; the vector keeps
    // its capacity, so steady-state frames that rewrite the same keys allocate nothing.
    std::vector<std::pair<const std::string, Entry>*> dirtyEntries_;
    bool clearAllPending_ = false;
    bool dirty_ = false;
    bool failing_ = false;  // the last commit failed; log again only once it recovers
};

// The static face game code calls (Prefs::getInt("Coins")); forwards to the engine's store.
// With no store set, calls log one warn line and return defaults (writes are dropped).
class Prefs {
public:
    static void setCurrent(PrefsStore* store);  // not owned; nullptr = none
    static PrefsStore* current();

    static int getInt(std::string_view key, int def = 0);
    static void setInt(std::string_view key, int value);
    static float getFloat(std::string_view key, float def = 0.f);
    static void setFloat(std::string_view key, float value);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();

private:
    static PrefsStore* store();  // current(), or nullptr after the one warn line
};

}  // namespace platform
