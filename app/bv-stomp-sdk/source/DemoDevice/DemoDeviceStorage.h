#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

struct sqlite3;

namespace vlx {

// One user preset of the simulated device. No column holds the colours, so every entry read
// from the store carries 20 (not set) for both.
struct DemoPresetEntry {
    std::int32_t id = 0; // row id in UserPresets
    std::int32_t slot = 0;
    std::string displayName = "Empty";
    std::int64_t createdAt = 0;
    bool isEmpty = true;
    std::uint32_t activeColor = 20;
    std::uint32_t inactiveColor = 20;
    bool isFavorite = false;
};

// One favourite: the favourite slot and the user preset it points to.
struct DemoFavoriteEntry {
    std::int32_t id = 0;       // row id in FavoritePresets
    std::int32_t presetId = 0; // row id of the user preset
    std::int32_t slot = 0;     // favourite slot
    std::int32_t presetSlot = 0;
    std::string displayName = "Empty";
};

// The preset loaded on the simulated device. `name` differs from the stored preset's
// displayName while a rename is not saved yet; `isDirty` marks such unsaved changes.
struct DemoCurrentPreset {
    DemoPresetEntry preset;
    std::string name;
    bool isDirty = false;
    std::int32_t tabType = 0; // the browser tab it was loaded from, 0 to 6
};

// The tables a row count may be asked for; the SQL names come from a fixed list, never from
// outside text.
enum class DemoStorageTable { UserPresets, CurrentPreset, FavoritePresets };
const char* to_string(DemoStorageTable table);

// The simulated device's store: user presets, favourites and the current preset in a SQLite
// database. A new store is created and seeded with ten demo presets; a file that already
// holds the tables keeps its content.
//
// Every read and write is a request object (one class per SQL statement, see
// DemoDeviceStorageRequests.h) run by execute(). Failures are reported, never hidden: execute
// yields an empty optional (or false) when SQLite refuses a statement, and a request whose
// answer must come from several statements runs inside a Transaction so that a failure
// leaves the tables as they were.
//
// Threading: used by the simulated device's thread only. Each execute and each Transaction
// holds the recursive mutex for its whole duration, so a request is never interleaved with
// another one.
class DemoDeviceStorage {
public:
    // One column value or statement parameter.
    using Value = std::variant<bool, std::int32_t, double, std::string>;
    // Parameter number (the N of ?N, from 1) to value.
    using Bindings = std::map<int, Value>;
    // One result row; a request's columns() gives the template, whose alternatives say how
    // each column is read.
    using Row = std::vector<Value>;

    template <typename T> class BaseRequest {
    public:
        using Result = T;
        virtual ~BaseRequest() = default;
        virtual std::string query() const = 0;
        virtual Bindings bindings() const { return {}; }
        virtual Row columns() const { return {}; }
        virtual void step(const Row& row) = 0;
        virtual T result() = 0;
    };

    // What execute yields: the request's result, or nothing when SQLite failed.
    template <typename T> using Outcome = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

    // Opens (read-write, create, serialized) the database at `path`; an empty path gives a
    // private temporary database that disappears when it is closed. Checks the whole file,
    // creates the tables when missing and seeds an empty store. A file SQLite finds damaged
    // (or not a database at all) is renamed to "<path>.damaged-YYYYMMDD-HHMMSS" (kept, never
    // deleted) and a fresh seeded store is made in its place; damagedStoreKeptAs() then names
    // the kept file. Throws vlx::Exception when any other step fails.
    explicit DemoDeviceStorage(const std::string& path);
    ~DemoDeviceStorage();

    DemoDeviceStorage(const DemoDeviceStorage&) = delete;
    DemoDeviceStorage& operator=(const DemoDeviceStorage&) = delete;

    // Runs one request: prepare, bind, step through every row, finalize. Failures are logged.
    template <typename T> [[nodiscard]] Outcome<T> execute(BaseRequest<T>& request) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!run(request.query(), request.bindings(), request.columns(),
                 [&request](const Row& row) { request.step(row); })) {
            if constexpr (std::is_void_v<T>) {
                return false;
            } else {
                return std::nullopt;
            }
        }
        if constexpr (std::is_void_v<T>) {
            request.result();
            return true;
        } else {
            return request.result();
        }
    }
    template <typename Request> [[nodiscard]] auto execute(Request&& request) {
        return execute<typename std::decay_t<Request>::Result>(request);
    }

    // Groups the statements of one device request: everything is rolled back unless commit()
    // succeeds. Holds the store's lock for its lifetime.
    class Transaction {
    public:
        explicit Transaction(DemoDeviceStorage& storage);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // False when the transaction could not be opened; nothing should be written then.
        bool isOpen() const { return open_; }
        // False (logged, rolled back) when the commit fails.
        [[nodiscard]] bool commit();

    private:
        DemoDeviceStorage& storage_;
        std::unique_lock<std::recursive_mutex> lock_;
        bool open_ = false;
    };

    // Closes the database; every later request fails. Called when the device goes away.
    void closeDatabase();

    // Where a damaged store found at construction was kept; nothing when the store was sound.
    const std::optional<std::string>& damagedStoreKeptAs() const { return damagedStoreKeptAs_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };

    struct OpenFailure;
    // Opens, checks, creates and seeds; the reason (and whether the file itself is damaged)
    // when a step fails, with the handle closed.
    std::optional<OpenFailure> open(const std::string& path);
    bool run(const std::string& sql, const Bindings& bindings, Row columns,
             const std::function<void(const Row&)>& onRow);
    bool runScript(const char* sql);

    std::recursive_mutex mutex_;
    std::unique_ptr<sqlite3, DatabaseCloser> database_;
    std::optional<std::string> damagedStoreKeptAs_;
};

} // namespace vlx
