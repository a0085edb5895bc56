/*
 * Keeps a JSON document and a cursor, which is a stack of pointers from the root down to the open
 * node, with current equal to the top entry. Reads, writes and navigation act on current, while
 * write, isEmpty and getRootNode concern the whole document. The typed get and set overloads log
 * the call and funnel into one shared helper each, which turns library exceptions into warnings.
 * Whole-document reads, beginArray and type errors in beginObject do throw to the caller.
 */
#include "dsp4-core/DspUnitSystem/DspFileJSON.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspFileJSON";

using Json = DspFileJSON::Json;

// Numbers go through the checked readers: a number that the target type cannot hold (a
// document may carry 1e300 where an int is expected, or 4294967296) is a failed conversion
// rather than a value an out-of-range cast would make up. Unit records are read with the
// library's rules otherwise, so a boolean still reads as 0 or 1 here.
template <typename T> T convert(const Json& node) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // A JSON true read as int gives 1 and as float 1.0. The reverse does not hold: a bool
        // target takes the other branch, where the library accepts only a JSON boolean and throws
        // for the number 1.
        return node.is_boolean() ? node.get<T>() : vlx::jsonnumbers::read<T>(node);
    } else {
        return node.get<T>();
    }
}

// Element `index` of an array, or the library's error for a non-array or an index outside it.
const Json& elementAt(const Json& node, int index) {
    // Checked before the cast, which would turn -1 into a huge unsigned index and put that number
    // in the error text.
    if (index < 0) {
        throw std::out_of_range("array index " + std::to_string(index) + " is out of range");
    }
    return node.at(static_cast<std::size_t>(index));
}

const char* boolWord(bool value) {
    return value ? "true" : "false";
}

} // namespace

DspFileJSON::DspFileJSON() {
    resetStack();
}

// The parentheses matter: with braces the library may take the value as an initializer list and
// wrap it in a one-element array.
DspFileJSON::DspFileJSON(Json initial) : document(std::move(initial)) {
    resetStack();
}

void DspFileJSON::resetStack() {
    stack.clear();
    // The root entry is the address of this object's own member, so it stays right when a new
    // value is assigned to document. The entries above it do not, which is why replacing the
    // content has to reset the stack.
    stack.push_back(&document);
    current = &document;
}

void DspFileJSON::push(Json* node) {
    // The node must stay where it is while it is open. ordered_json keeps object members in a
    // vector, so adding a key to a parent may move its children, including an open one. Writing to
    // current itself is fine: only nodes below it can move, and none of those is on the stack.
    stack.push_back(node);
    current = node;
}

void DspFileJSON::pop() {
    // Every pop must close an earlier push; one without leaves the root in place.
    if (stack.size() <= 1) {
        VLX_LOG_WARN("leave without a matching enter at the root");
        return;
    }
    stack.pop_back();
    current = stack.back();
}

// ---- Document ------------------------------------------------------------------------------

void DspFileJSON::read(std::istream& in) {
    document.clear();
    // Done before parsing too: the clear has destroyed the nested nodes, and if the parser throws,
    // the cursor must not be left pointing at them.
    resetStack();
    document = vlx::readJsonInput<Json>(in); // non-strict: stops after the first complete value
    resetStack();
}

void DspFileJSON::write(std::ostream& out) const {
    // The width is taken as the indent and then zeroed, since the stream would otherwise also
    // apply it as padding to the dumped text.
    const std::streamsize width = out.width();
    out.width(0);
    if (width > 0) {
        out << document.dump(static_cast<int>(width), out.fill(), false);
    } else {
        // An indent of -1 means one line without spaces. The last argument leaves non-ASCII
        // characters as UTF-8 instead of escaping them; a stored string that is not valid UTF-8
        // makes dump throw.
        out << document.dump(-1, ' ', false);
    }
}

std::string DspFileJSON::dump() const {
    return current->dump(-1, ' ', false);
}

void DspFileJSON::clear() {
    // The library's clear empties the value but keeps its type: an object becomes {}, not null.
    document.clear();
    resetStack();
}

void DspFileJSON::rewind() {
    resetStack();
}

bool DspFileJSON::isEmpty() {
    // Only null counts as empty. {} and [] give false, and so does an object archive after
    // clear().
    return document.is_null();
}

Json* DspFileJSON::getRootNode() {
    return &document;
}

Json* DspFileJSON::getCurrentNode() {
    return current;
}

// ---- Reading -------------------------------------------------------------------------------

template <typename T> void DspFileJSON::getValue(const std::string& key, T& value, const char* missingFormat) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "get", key.c_str());
    if (!current->is_object()) {
        // A node that is not an object is reported like a missing key. The format must hold
        // exactly one %s, since the key is the only argument.
        vlx::VelmarLogger::logAt("Warn", VLX_SOURCE_PATH, __LINE__, missingFormat, key.c_str());
        return;
    }
    const auto it = current->find(key);
    if (it == current->end()) {
        vlx::VelmarLogger::logAt("Warn", VLX_SOURCE_PATH, __LINE__, missingFormat, key.c_str());
        return;
    }
    try {
        // The conversion finishes before the assignment, so when it throws, value keeps the
        // caller's default: an int preset to -1 stays -1 if the document holds 1e300.
        value = convert<T>(*it);
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to get value at key \"%s\": %s", key.c_str(), e.what());
    }
}

void DspFileJSON::get(const std::string& key, bool& value) {
    getValue(key, value, "Key not found: \"%s\".");
}
void DspFileJSON::get(const std::string& key, double& value) {
    getValue(key, value, "Failed to get value at key \"%s\".");
}
void DspFileJSON::get(const std::string& key, float& value) {
    getValue(key, value, "Failed to get value at key \"%s\".");
}
void DspFileJSON::get(const std::string& key, int& value) {
    getValue(key, value, "Failed to get value at key \"%s\".");
}
void DspFileJSON::get(const std::string& key, std::string& value) {
    getValue(key, value, "Failed to get value at key \"%s\".");
}

template <typename T> bool DspFileJSON::getItem(int index, T& value) {
    vlx::VelmarLogger::log(kTag, "%s(%d)", "getArrayItem", index);
    try {
        // A node that is not an array, a bad index and a wrong element type all throw inside this
        // try, so each ends in a warning and false.
        value = convert<T>(elementAt(*current, index));
        return true;
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to get value at index %d: %s", index, e.what());
        return false;
    }
}

bool DspFileJSON::getArrayItem(int index, bool& value) {
    return getItem(index, value);
}
bool DspFileJSON::getArrayItem(int index, double& value) {
    return getItem(index, value);
}
bool DspFileJSON::getArrayItem(int index, float& value) {
    return getItem(index, value);
}
bool DspFileJSON::getArrayItem(int index, int& value) {
    return getItem(index, value);
}
bool DspFileJSON::getArrayItem(int index, std::string& value) {
    return getItem(index, value);
}

// ---- Writing -------------------------------------------------------------------------------

void DspFileJSON::setValue(const std::string& key, Json value) {
    try {
        // An empty key on an object, or a named key on an array, is a library type error: it is
        // logged and nothing is written. Setting an existing key keeps its place among the
        // members; a new key goes last.
        if (key.empty()) {
            current->push_back(std::move(value)); // null becomes an array
        } else {
            (*current)[key] = std::move(value); // null becomes an object
        }
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to set value at key \"%s\": %s", key.c_str(), e.what());
    }
}

void DspFileJSON::set(const std::string& key, const DspArchive& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, DspArchive)", "set", key.c_str());
    setValue(key, *value.getCurrentNode()); // a deep copy, taken before anything changes here
}
void DspFileJSON::set(const std::string& key, const std::string& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %s)", "set", key.c_str(), value.c_str());
    setValue(key, value);
}
void DspFileJSON::set(const std::string& key, const bool& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %s)", "set", key.c_str(), boolWord(value));
    setValue(key, value);
}
void DspFileJSON::set(const std::string& key, const double& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %.3f)", "set", key.c_str(), value);
    // The log shows three decimals, but the value is stored in full. NaN and infinity are written
    // as null in the text, because JSON has no form for them.
    setValue(key, value);
}
void DspFileJSON::set(const std::string& key, const int& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %d)", "set", key.c_str(), value);
    setValue(key, static_cast<std::int64_t>(value));
}
void DspFileJSON::set(const std::string& key, const float& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %.3f)", "set", key.c_str(), static_cast<double>(value));
    // Widening is exact, so reading back into a float gives the same value, but the text shows the
    // float's real value: 0.1f is written as 0.10000000149011612.
    setValue(key, static_cast<double>(value));
}

void DspFileJSON::replaceValue(const std::string& key, Json value) {
    // An absent key is created, not refused. An empty key names a member called "" here, whereas
    // setValue appends to an array.
    try {
        (*current)[key] = std::move(value);
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to replace value at key %s: %s", key.c_str(), e.what());
    }
}

void DspFileJSON::replace(const std::string& key, const std::string& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %s)", "replace", key.c_str(), value.c_str());
    replaceValue(key, value);
}
void DspFileJSON::replace(const std::string& key, const bool& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %s)", "replace", key.c_str(), boolWord(value));
    replaceValue(key, value);
}
void DspFileJSON::replace(const std::string& key, const double& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %.3f)", "replace", key.c_str(), value);
    replaceValue(key, value);
}
void DspFileJSON::replace(const std::string& key, const int& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %d)", "replace", key.c_str(), value);
    replaceValue(key, static_cast<std::int64_t>(value));
}
void DspFileJSON::replace(const std::string& key, const float& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, %.3f)", "replace", key.c_str(), static_cast<double>(value));
    replaceValue(key, static_cast<double>(value));
}
void DspFileJSON::replace(const std::string& key, const DspArchive& value) {
    vlx::VelmarLogger::log(kTag, "%s(%s, DspArchive)", "replace", key.c_str());
    replaceValue(key, *value.getCurrentNode());
}

void DspFileJSON::replace(int index, const DspArchive& value) {
    vlx::VelmarLogger::log(kTag, "%s(%d, DspArchive)", "replace", index);
    if (index < 0) {
        // Widened to a size this would try to grow the array to billions of elements.
        VLX_LOG_WARN("Failed to replace value at index %d: %s", index, "negative index");
        return;
    }
    // Copied before the array changes, because value may be this same archive, and growing the
    // array could move the source.
    Json copy = *value.getCurrentNode();
    try {
        // Null is let through because indexing turns it into an array. Writing index 3 of a
        // two-element array gives four elements, with null at index 2.
        if (!current->is_null() && !current->is_array()) {
            throw std::domain_error(std::string("cannot replace an element of ") + current->type_name());
        }
        (*current)[static_cast<std::size_t>(index)] = std::move(copy); // extends with nulls
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to replace value at index %d: %s", index, e.what());
    }
}

void DspFileJSON::remove(const std::string& key) {
    vlx::VelmarLogger::log(kTag, "%s(%s)", "remove", key.c_str());
    try {
        // Erasing an absent key does nothing and logs no warning; only a node that is not an
        // object ends in the catch.
        current->erase(key);
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to remove value at key %s: %s", key.c_str(), e.what());
    }
}

void DspFileJSON::remove(int index) {
    vlx::VelmarLogger::log(kTag, "%s(%d)", "remove", index);
    try {
        elementAt(*current, index); // the library's error for a non-array or a bad index
        // Later elements move down by one, so several removals should run from the highest index
        // to the lowest.
        current->erase(static_cast<std::size_t>(index));
    } catch (const std::exception& e) {
        VLX_LOG_WARN("Failed to remove value at index %d: %s", index, e.what());
    }
}

// ---- Navigation ----------------------------------------------------------------------------

bool DspFileJSON::enterObject(const std::string& key) {
    if (!current->is_object()) {
        return false;
    }
    const auto it = current->find(key);
    if (it == current->end()) {
        return false;
    }
    // The member's type is not checked, so this also opens arrays, whose elements are then read
    // through enterArrayItem or getArrayItem.
    push(&*it);
    return true;
}

bool DspFileJSON::enterArrayItem(int index) {
    // The sign test comes before the cast, so a negative index is never compared as a huge
    // unsigned one.
    if (!current->is_array() || index < 0 || static_cast<std::size_t>(index) >= current->size()) {
        return false;
    }
    push(&(*current)[static_cast<std::size_t>(index)]);
    return true;
}

void DspFileJSON::leaveObject() {
    // The three closing calls are the same pop: the stack does not record whether a level was
    // opened as an object, an array or an item.
    pop();
}
void DspFileJSON::endObject() {
    pop();
}
void DspFileJSON::endArray() {
    pop();
}

int DspFileJSON::getArraySize() {
    // Null gives 0, but a scalar gives 1 and an object its member count, so a positive size does
    // not prove that this is an array.
    return static_cast<int>(current->size());
}

void DspFileJSON::beginObject(const std::string& key) {
    Json* member = nullptr;
    if (key.empty()) {
        // Records of an array: a type error on an object or scalar reaches the caller.
        current->push_back(Json::object());
        // Its address is taken after the append, which may have moved the earlier elements.
        member = &current->back();
    } else {
        try {
            // A new member turns into an object at the first named set; if nothing is written
            // before endObject, it stays null in the document.
            member = &(*current)[key]; // created as null when absent; existing content kept
        } catch (const nlohmann::json::type_error&) {
            // Happens when a key is used on an array or scalar. Nothing was pushed, so the caller
            // must not call endObject for it.
            throw;
        } catch (const std::exception&) {
            VLX_LOG_ERROR("Unable to push key");
            return;
        }
    }
    push(member);
}

void DspFileJSON::beginArray(const std::string& key) {
    Json& member = (*current)[key];
    // Unlike beginObject, this drops what the member held. Records are then added with
    // beginObject(""), each closed by endObject before endArray.
    member = Json::array();
    push(&member);
}
