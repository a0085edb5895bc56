#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

// What a stand-in algorithm (one whose DSP body is still to come) received through its setters:
// the value and flag of the last call of each setter and of the last call of any, so that tests
// can tell that a unit forwarded a control to the right setter with the right flag, and the names
// of the latest calls in their order (at most kRecentCalls of them). The finished algorithms do
// not keep one.
namespace amp {

using SetterValue = std::variant<float, int, bool, std::string>;

// The flag beside the value: none for a setter that takes the value alone.
enum class SetterFlag { none, cleared, set };

struct SetterCall {
    std::string setter;
    SetterValue value;
    SetterFlag flag = SetterFlag::none;
};

class SetterLog {
public:
    // The last call of `setter`, or null when it was never called.
    const SetterCall* lastCallOf(const std::string& setter) const {
        const auto found = calls.find(setter);
        return found == calls.end() ? nullptr : &found->second;
    }
    // The last call of any setter, or null before the first.
    const SetterCall* lastCall() const { return last.empty() ? nullptr : lastCallOf(last); }
    // How many setter calls there were in all.
    long callCount() const { return count; }
    // The setters of the latest calls, oldest first: at most the last kRecentCalls.
    static constexpr std::size_t kRecentCalls = 64;
    const std::vector<std::string>& recentCalls() const { return recent; }

protected:
    // Called on the thread that owns the algorithm, from its setters (never from process).
    void record(const char* setter, SetterValue value, SetterFlag flag) {
        calls[setter] = SetterCall{setter, std::move(value), flag};
        last = setter;
        ++count;
        if (recent.size() == kRecentCalls) {
            recent.erase(recent.begin());
        }
        recent.emplace_back(setter);
    }
    static SetterFlag flagOf(bool immediate) { return immediate ? SetterFlag::set : SetterFlag::cleared; }

private:
    std::map<std::string, SetterCall> calls;
    std::string last;
    std::vector<std::string> recent;
    long count = 0;
};

} // namespace amp
