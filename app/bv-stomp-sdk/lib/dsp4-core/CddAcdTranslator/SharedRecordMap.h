#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Records by model id, copied on write: a read-only map that other catalogues may share (the
// built-in records, read once per process), under the records stored here, which hide a shared
// record of the same id. Storing never touches the shared map, so a catalogue that changes one
// record keeps its own copy of that record only.
//
// Not synchronised: the owner locks.
template <typename Value> class SharedRecordMap {
public:
    using Map = std::map<std::string, Value>;

    SharedRecordMap() = default;
    explicit SharedRecordMap(std::shared_ptr<const Map> shared) : shared_(std::move(shared)) {}
    explicit SharedRecordMap(Map own) : own_(std::move(own)) {}

    // The record stored under `id`, or null; valid until the next store.
    const Value* find(const std::string& id) const {
        const auto own = own_.find(id);
        if (own != own_.end()) {
            return &own->second;
        }
        if (shared_) {
            const auto shared = shared_->find(id);
            if (shared != shared_->end()) {
                return &shared->second;
            }
        }
        return nullptr;
    }

    void store(const std::string& id, Value value) { own_[id] = std::move(value); }

    std::size_t size() const {
        std::size_t count = shared_ ? shared_->size() : 0;
        for (const auto& entry : own_) {
            if (!shared_ || shared_->count(entry.first) == 0) {
                ++count;
            }
        }
        return count;
    }

    // Every record, as one map.
    Map copy() const {
        if (!shared_) {
            return own_;
        }
        Map all = *shared_;
        for (const auto& entry : own_) {
            all[entry.first] = entry.second;
        }
        return all;
    }

    // Every record, as a read-only map to share: the shared map itself while nothing is stored
    // here.
    std::shared_ptr<const Map> share() const {
        if (own_.empty() && shared_) {
            return shared_;
        }
        return std::make_shared<const Map>(copy());
    }

private:
    std::shared_ptr<const Map> shared_;
    Map own_;
};
