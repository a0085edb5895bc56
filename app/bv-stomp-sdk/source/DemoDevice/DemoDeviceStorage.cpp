/*
 * Opens the SQLite store of the simulated device and carries each request from its SQL text to
 * decoded rows. The constructor calls open, which installs the handle, checks the file, creates
 * the tables and seeds them when no current preset exists; a damaged file is renamed and open is
 * tried a second time. Requests arrive through execute, which takes the mutex and calls run to
 * prepare, bind and step one statement. Transaction holds the same recursive mutex around a
 * savepoint, so requests can run inside it. All paths share database_, and once it is null both
 * run and runScript report failure.
 */
#include "source/DemoDevice/DemoDeviceStorage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "dsp4-utility/Exception.h"
#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/DemoDevice/DemoDeviceStorageRequests.h"

namespace vlx {
namespace {

// Foreign keys are declared for the reader but not enforced (SQLite's default); CHECK, NOT
// NULL, UNIQUE and the primary keys are.
constexpr const char* kCreationSql = R"sql(
CREATE TABLE IF NOT EXISTS UserPresets (
    id INTEGER PRIMARY KEY,
    slot INTEGER CHECK (slot >= 0),
    displayName TEXT,
    createdAt INTEGER CHECK (createdAt >= 0),
    isEmpty INTEGER CHECK (isEmpty BETWEEN 0 AND 1)
);
CREATE TABLE IF NOT EXISTS CurrentPreset (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    presetId INTEGER NOT NULL,
    name TEXT,
    isDirty INTEGER CHECK (isDirty BETWEEN 0 AND 1),
    tabType INTEGER CHECK (tabType BETWEEN 0 AND 6),
    FOREIGN KEY (presetId) REFERENCES UserPresets(id) ON DELETE RESTRICT ON UPDATE RESTRICT
);
CREATE TABLE IF NOT EXISTS FavoritePresets (
    id INTEGER PRIMARY KEY,
    presetId INTEGER NOT NULL UNIQUE,
    slot INTEGER NOT NULL CHECK (slot >= 0),
    FOREIGN KEY (presetId) REFERENCES UserPresets(id) ON DELETE CASCADE ON UPDATE CASCADE
);
)sql";

// The ten demo presets get the ids 1 to 10 in this order; slot 1 is current and user slots
// 1, 2, 4, 6 and 7 are the favourites 1 to 5.
constexpr const char* kSeedSql = R"sql(
INSERT INTO UserPresets (slot, displayName, createdAt, isEmpty) VALUES
    (1, 'Guitar Mic Parallel', 1, 0),
    (2, 'Guitar Series', 2, 0),
    (3, 'Guitar Parallel 1', 3, 1),
    (4, 'Guitar Parallel 2', 4, 0),
    (5, 'Guitar Split', 5, 1),
    (6, 'Mic Split', 6, 0),
    (7, 'Mic Series', 7, 0),
    (8, 'Guitar Mic Mix V1', 8, 0),
    (9, 'Guitar Mic Mix V2', 9, 1),
    (10, 'Guitar Mic Mix V3', 10, 0);
INSERT OR IGNORE INTO CurrentPreset (presetId, name, isDirty, tabType) VALUES (1, 'Guitar Mic Parallel', 0, 1);
INSERT INTO FavoritePresets (presetId, slot) VALUES (1, 1), (2, 2), (4, 3), (6, 4), (7, 5);
)sql";

// Ties the statement to the scope of run, so an early return or an exception thrown from a row
// callback still finalizes it.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite leaves the handle null when it cannot allocate one; the text then comes from the result
// code instead of the connection.
const char* errorText(sqlite3* database, int resultCode) {
    return database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(resultCode);
}

// The case numbers are the positions of the alternatives in Value: bool, int32, double, string.
// Reordering that variant means changing this switch and the one in readColumn. A bool is stored
// as 1 or 0, which the BETWEEN 0 AND 1 checks of the tables accept.
int bindValue(sqlite3_stmt* statement, int index, const DemoDeviceStorage::Value& value) {
    switch (value.index()) {
    case 0:
        return sqlite3_bind_int64(statement, index, std::get<bool>(value) ? 1 : 0);
    case 1:
        return sqlite3_bind_int64(statement, index, std::get<std::int32_t>(value));
    case 2:
        return sqlite3_bind_double(statement, index, std::get<double>(value));
    default: {
        const std::string& text = std::get<std::string>(value);
        // The explicit length keeps text with embedded NUL characters whole, and SQLITE_TRANSIENT
        // makes SQLite take its own copy. An empty string has a non-null data pointer, so it is
        // stored as empty text and not as NULL.
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// The alternative that value already holds selects the conversion, and the assignment keeps that
// alternative. The same row can therefore serve as the template for the next step.
void readColumn(sqlite3_stmt* statement, int index, DemoDeviceStorage::Value& value) {
    switch (value.index()) {
    case 0:
        value = sqlite3_column_int64(statement, index) != 0;
        break;
    case 1:
        value = static_cast<std::int32_t>(sqlite3_column_int(statement, index));
        break;
    case 2:
        value = sqlite3_column_double(statement, index);
        break;
    default: {
        // The text is fetched before its length, because fetching may convert the column to UTF-8
        // and the byte count must describe the converted form. SQL NULL gives a null pointer and
        // is read as an empty string. The copy is needed since SQLite's buffer does not outlive
        // the next step.
        const unsigned char* text = sqlite3_column_text(statement, index);
        const int length = sqlite3_column_bytes(statement, index);
        value = text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
                                : std::string();
        break;
    }
    }
}

} // namespace

const char* to_string(DemoStorageTable table) {
    switch (table) {
    case DemoStorageTable::UserPresets:
        return "UserPresets";
    case DemoStorageTable::CurrentPreset:
        return "CurrentPreset";
    case DemoStorageTable::FavoritePresets:
        return "FavoritePresets";
    }
    // Reached only with a value outside the enumerators. The switch has no default, so compiler
    // warnings can point out an enumerator added without a name.
    return "UserPresets";
}

void DemoDeviceStorage::DatabaseCloser::operator()(sqlite3* database) const {
    // Every statement is finalized by its request, so the handle closes at once.
    sqlite3_close_v2(database);
}

// What opening a store found: SQLite's refusal of the file itself (a damaged or foreign file)
// is told apart from every other failure (a folder that cannot be written, a full disk).
struct DemoDeviceStorage::OpenFailure {
    // Text for the exception or the log, copied out of SQLite before the handle is closed.
    std::string reason;
    // True lets the constructor replace the file; false leads straight to the exception.
    bool damaged = false;
};

namespace {

// Extended result codes keep the primary code in their low byte, so SQLITE_CORRUPT_VTAB (267)
// masks to 11, which is SQLITE_CORRUPT.
bool isDamage(int resultCode) {
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// "<path>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3", ... when a store damaged in the same
// second is already kept there. Empty when no free name is found.
std::string keptNameFor(const std::string& path, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    // Attempt 1 is the plain name and attempts 2 to 99 add their number, so 99 names are tried
    // before giving up.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        struct stat existing {};
        // A name counts as free only when lstat reports ENOENT; any other error skips it. Since
        // lstat does not follow links, a dangling link also counts as taken. The check matters
        // because rename would replace an existing file.
        if (::lstat(candidate.c_str(), &existing) != 0 && errno == ENOENT) {
            return candidate;
        }
    }
    return std::string();
}

} // namespace

DemoDeviceStorage::DemoDeviceStorage(const std::string& path) {
    // When open fails it has already closed the handle, so the file is no longer in use by this
    // object when it is renamed below.
    std::optional<OpenFailure> failure = open(path);
    if (failure && failure->damaged && !path.empty()) {
        // A damaged store would fail every start the same way: it is set aside, never deleted,
        // and a fresh store with the seed takes its place. The side files of the journal go with it.
        const std::string kept = keptNameFor(path, std::time(nullptr));
        if (kept.empty() || std::rename(path.c_str(), kept.c_str()) != 0) {
            VLX_THROW("Could not set the damaged demo device storage %s aside: %s", path.c_str(),
                      failure->reason.c_str());
        }
        // A journal left under the old name could be applied by SQLite to the new store. The
        // suffix is appended to the kept name, so "<kept>-wal" still sits beside the database it
        // belongs to.
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            const std::string from = path + side;
            struct stat existing {};
            if (::lstat(from.c_str(), &existing) == 0) {
                std::rename(from.c_str(), (kept + side).c_str());
            }
        }
        VLX_LOG_ERROR("Demo device storage %s is damaged (%s); kept as %s, a new store was made.", path.c_str(),
                      failure->reason.c_str(), kept.c_str());
        damagedStoreKeptAs_ = kept;
        // Replaces the first failure: success clears it, and a second failure throws below,
        // whether or not it is damage.
        failure = open(path);
    }
    if (failure) {
        VLX_THROW("%s", failure->reason.c_str());
    }
}

std::optional<DemoDeviceStorage::OpenFailure> DemoDeviceStorage::open(const std::string& path) {
    // The reason and the code are evaluated as arguments before this body runs, so callers may
    // pass sqlite3_errmsg of the handle that is closed here.
    const auto fail = [this](std::string reason, int resultCode) {
        database_.reset();
        return std::optional<OpenFailure>(OpenFailure{std::move(reason), isDamage(resultCode)});
    };
    sqlite3* handle = nullptr;
    // Opening seldom reads the content, so a file that is no database usually passes this call and
    // is refused by the check below.
    const int opened = sqlite3_open_v2(path.c_str(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite hands out a handle even when opening fails; it is closed with the owner.
    database_.reset(handle);
    if (opened != SQLITE_OK) {
        return fail(formatString("Could not open demo device storage with path: %s and error: %s", path.c_str(),
                                 errorText(handle, opened)),
                    opened);
    }
    // The whole file is checked before it is used: a damaged page past the first would
    // otherwise only show when a request reads it, and the store would answer with nothing.
    std::string verdict;
    // The check answers with a single row "ok" or with one row per problem. The callback keeps the
    // first text and returns 0, as any other value would abort the query.
    const int checked = sqlite3_exec(
              handle, "PRAGMA quick_check;",
              [](void* out, int, char** values, char**) {
                  auto& text = *static_cast<std::string*>(out);
                  if (text.empty() && values[0] != nullptr) {
                      text = values[0];
                  }
                  return 0;
              },
              &verdict, nullptr);
    if (checked != SQLITE_OK) {
        return fail(formatString("Could not read demo device storage: %s", sqlite3_errmsg(handle)), checked);
    }
    // Problems arrive as rows while the call itself succeeds, so SQLITE_CORRUPT is passed by hand
    // to mark the file as damaged.
    if (verdict != "ok") {
        return fail(formatString("Could not read demo device storage: %s", verdict.c_str()), SQLITE_CORRUPT);
    }
    if (const int created = sqlite3_exec(handle, kCreationSql, nullptr, nullptr, nullptr); created != SQLITE_OK) {
        return fail(formatString("Could not execute storage creation SQL: %s", sqlite3_errmsg(handle)), created);
    }
    // The table can hold one row at most (id must be 1), and the seed writes that row together
    // with the presets and favourites. A count of 0 therefore asks for the seed, while an empty
    // optional means the count itself failed.
    const std::optional<std::int32_t> currentRows = execute(NumOfTableRowsRequest(DemoStorageTable::CurrentPreset));
    if (!currentRows) {
        return fail(formatString("Could not read demo device storage: %s", sqlite3_errmsg(handle)),
                    sqlite3_extended_errcode(handle));
    }
    if (*currentRows == 0) {
        bool seeded = false;
        std::string reason;
        {
            // The inner scope makes the transaction end, and roll back if needed, while the handle
            // is still open. Without an open savepoint the seed is not attempted, since its
            // statements would then commit one by one.
            Transaction transaction(*this);
            seeded = transaction.isOpen() && runScript(kSeedSql);
            if (!seeded) {
                // Copied here because the rollback at the end of the scope runs more SQL, which
                // replaces the connection's message.
                reason = sqlite3_errmsg(handle);
            } else if (!transaction.commit()) {
                seeded = false;
                reason = sqlite3_errmsg(handle);
            }
        }
        if (!seeded) {
            return fail(formatString("Could not execute storage initialization SQL: %s", reason.c_str()),
                        sqlite3_extended_errcode(handle));
        }
    }
    return std::nullopt;
}

DemoDeviceStorage::~DemoDeviceStorage() = default;

void DemoDeviceStorage::closeDatabase() {
    // A close from another thread waits here until a running execute or a living Transaction has
    // released the mutex.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    database_.reset();
}

// Runs several statements in order and stops at the first failure; the earlier ones keep their
// effect unless a savepoint surrounds them. It takes no lock itself and relies on the Transaction
// that calls it.
bool DemoDeviceStorage::runScript(const char* sql) {
    if (!database_) {
        VLX_LOG_ERROR("Demo device storage is closed.");
        return false;
    }
    const int result = sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        VLX_LOG_ERROR("Demo device storage script failed: %s", sqlite3_errmsg(database_.get()));
        return false;
    }
    return true;
}

// Expects the mutex to be held, as execute does. The columns parameter is a private copy used as
// the row buffer. A failure can come after some rows were already delivered; execute then ignores
// what the request collected.
bool DemoDeviceStorage::run(const std::string& sql, const Bindings& bindings, Row columns,
                            const std::function<void(const Row&)>& onRow) {
    sqlite3* database = database_.get();
    if (database == nullptr) {
        VLX_LOG_ERROR("Demo device storage is closed.");
        return false;
    }
    sqlite3_stmt* prepared = nullptr;
    // The length includes the terminating NUL. No tail pointer is requested, so only the first
    // statement of the text would run.
    const int preparedResult =
        sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size() + 1), &prepared, nullptr);
    Statement statement(prepared);
    // Text without a statement, such as a lone comment, prepares with SQLITE_OK but yields null.
    if (preparedResult != SQLITE_OK || !statement) {
        VLX_LOG_ERROR("Could not prepare demo device storage SQL: %s", sqlite3_errmsg(database));
        return false;
    }
    // Catches a column template that no longer fits its SELECT in number; order and type are not
    // compared. Write requests have no template and skip this.
    if (!columns.empty() && sqlite3_column_count(statement.get()) != static_cast<int>(columns.size())) {
        VLX_LOG_ERROR("Demo device storage SQL selects %d columns, the request reads %u.",
                      sqlite3_column_count(statement.get()), static_cast<unsigned int>(columns.size()));
        return false;
    }
    // A number the SQL does not use makes the bind fail; a parameter left out of the map stays
    // NULL.
    for (const auto& [index, value] : bindings) {
        const int bound = bindValue(statement.get(), index, value);
        if (bound != SQLITE_OK) {
            VLX_LOG_ERROR("Could not bind parameter %d of demo device storage SQL: %s", index,
                          sqlite3_errmsg(database));
            return false;
        }
    }
    for (;;) {
        const int stepped = sqlite3_step(statement.get());
        if (stepped == SQLITE_DONE) {
            return true;
        }
        if (stepped != SQLITE_ROW) {
            VLX_LOG_ERROR("Demo device storage SQL failed: %s", sqlite3_errmsg(database));
            return false;
        }
        // The buffer is overwritten for each row, so the callback must copy what it wants to keep.
        for (std::size_t column = 0; column < columns.size(); ++column) {
            readColumn(statement.get(), static_cast<int>(column), columns[column]);
        }
        onRow(columns);
    }
}

// The lock is taken before the savepoint opens and, being a member, is released after the
// destructor body has rolled back.
DemoDeviceStorage::Transaction::Transaction(DemoDeviceStorage& storage) : storage_(storage), lock_(storage.mutex_) {
    // A savepoint nests inside an open transaction, where a plain BEGIN would fail.
    open_ = storage_.runScript("SAVEPOINT demo_request;");
}

DemoDeviceStorage::Transaction::~Transaction() {
    if (open_) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
        if (!storage_.runScript("ROLLBACK TO demo_request; RELEASE demo_request;")) {
            VLX_LOG_ERROR("Could not roll back a demo device storage change.");
        }
    }
}

// For the outermost savepoint RELEASE is the real commit; for a nested one the changes still
// depend on the outer transaction. A second call returns false.
bool DemoDeviceStorage::Transaction::commit() {
    if (!open_) {
        return false;
    }
    if (!storage_.runScript("RELEASE demo_request;")) {
        return false; // still open: the destructor rolls back
    }
    open_ = false;
    return true;
}

} // namespace vlx
