/*
 * Declares a JSON store that can be read and written as a whole or walked node by node. Keyed and
 * indexed calls come in one overload per value type, and the enter, begin, leave and end calls
 * bracket the work on a nested object or array. The document owns the nodes, while the cursor and
 * its stack hold plain addresses into it, so the three have to change together.
 */
#pragma once

#include <deque>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/IDspFileImpl.h"

// The JSON document behind every DspArchive, insertion-ordered. The cursor is the top of a
// stack of pointers into the document whose bottom entry is the root; a pop with only the root
// left is ignored, so an unbalanced leave can never lose the root.
class DspFileJSON : public IDspFileImpl {
public:
    using Json = nlohmann::ordered_json;

    DspFileJSON();
    explicit DspFileJSON(Json document);

    void read(std::istream& in) override;
    void write(std::ostream& out) const override;
    std::string dump() const override;
    void clear() override;
    void rewind() override;

    // The variable passed as value selects the overload. A non-const reference binds to its exact
    // type alone, so a variable of another type, such as a long, does not compile.
    void get(const std::string& key, bool& value) override;
    void get(const std::string& key, double& value) override;
    void get(const std::string& key, float& value) override;
    void get(const std::string& key, int& value) override;
    void get(const std::string& key, std::string& value) override;

    Json* getRootNode() override;
    Json* getCurrentNode() override;

    void remove(int index) override;
    void remove(const std::string& key) override;

    void replace(const std::string& key, const std::string& value) override;
    void replace(const std::string& key, const bool& value) override;
    void replace(const std::string& key, const double& value) override;
    void replace(const std::string& key, const int& value) override;
    void replace(const std::string& key, const float& value) override;
    void replace(const std::string& key, const DspArchive& value) override;
    void replace(int index, const DspArchive& value) override;

    void set(const std::string& key, const DspArchive& value) override;
    // Text has to arrive as a std::string. For a bare string literal C++ prefers the built-in
    // pointer-to-bool conversion over building a std::string, so the bool overload would be
    // chosen.
    void set(const std::string& key, const std::string& value) override;
    void set(const std::string& key, const bool& value) override;
    void set(const std::string& key, const double& value) override;
    void set(const std::string& key, const int& value) override;
    void set(const std::string& key, const float& value) override;

    bool enterObject(const std::string& key) override;
    void leaveObject() override;
    void beginObject(const std::string& key) override;
    void endObject() override;
    void beginArray(const std::string& key) override;
    void endArray() override;
    int getArraySize() override;
    bool enterArrayItem(int index) override;

    bool getArrayItem(int index, bool& value) override;
    bool getArrayItem(int index, double& value) override;
    bool getArrayItem(int index, float& value) override;
    bool getArrayItem(int index, int& value) override;
    bool getArrayItem(int index, std::string& value) override;

    bool isEmpty() override;

private:
    template <typename T> void getValue(const std::string& key, T& value, const char* missingFormat);
    template <typename T> bool getItem(int index, T& value);
    void setValue(const std::string& key, Json value);
    void replaceValue(const std::string& key, Json value);
    void push(Json* node);
    void pop();
    void resetStack();

    // Assigning a new value keeps the root's address but destroys the nodes below it, so pointers
    // to those nodes must be dropped from the stack at the same time.
    Json document;
    Json* current = nullptr;
    // An ordered_json object keeps its members in a vector, so adding a key can move the siblings.
    // Growing the node on top is harmless to the stack, because it holds none of that node's
    // children; growing an ancestor could leave the entries above it dangling.
    std::deque<Json*> stack;
};
