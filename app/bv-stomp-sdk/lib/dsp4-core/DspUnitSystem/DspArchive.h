#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

class IDspFileImpl;

// Key/value archive over one JSON document with a cursor: units read and write their
// parameters through it, hosts load and save presets, the budget table is read from it.
//
// Reading is forgiving: a missing key or a value of the wrong type logs a warning and leaves
// the caller's variable as it was, so callers preload their defaults. Writing creates what is
// missing. Navigation pushes onto a stack of pointers into the document: close what you opened
// before writing at an outer level, because values on the stack must not move.
//
// Objects keep their members in insertion order, and text is written in that order.
// Used by one thread at a time.
class DspArchive {
public:
    // An archive over JSON null.
    DspArchive();
    // Text goes through the outside-input reader of JsonInput.h, nesting limit included.
    // Strict parse: only whitespace may follow the value. Throws the JSON library's parse error.
    explicit DspArchive(const std::string& text);
    DspArchive(const char* text, std::size_t length);
    // Non-strict: stops after the first complete value. Throws the JSON library's parse error.
    explicit DspArchive(std::istream& in);

    // An archive over a copy of an already-parsed value, without a round trip through text;
    // object members come in the value's own order. Named, not a constructor: a JSON value
    // converts from a string, so a constructor would make a string argument ambiguous.
    static DspArchive fromJson(const nlohmann::json& value);
    static DspArchive fromJson(const nlohmann::ordered_json& value);

    // A copy has the same content and a fresh cursor on its root.
    DspArchive(const DspArchive& other);
    DspArchive& operator=(const DspArchive& other);
    ~DspArchive();

    // The whole document as compact text.
    std::string toString() const;

    void read(std::istream& in);
    // Pretty-printed with the stream's field width and fill character when the width is above 0.
    void write(std::ostream& out) const;
    // Compact text of the value under the cursor.
    std::string dump() const;
    void clear();
    void rewind();

    void get(const std::string& key, bool& value);
    void get(const std::string& key, double& value);
    void get(const std::string& key, float& value);
    void get(const std::string& key, int& value);
    void get(const std::string& key, std::string& value);

    nlohmann::ordered_json* getRootNode();
    nlohmann::ordered_json* getCurrentNode();
    const nlohmann::ordered_json* getCurrentNode() const;

    void remove(int index);
    void remove(const std::string& key);

    void replace(const std::string& key, const std::string& value);
    // Without this a string literal would pick the bool overload.
    void replace(const std::string& key, const char* value) { replace(key, std::string(value)); }
    void replace(const std::string& key, const bool& value);
    void replace(const std::string& key, const double& value);
    void replace(const std::string& key, const int& value);
    void replace(const std::string& key, const float& value);
    void replace(const std::string& key, const DspArchive& value);
    void replace(int index, const DspArchive& value);

    // A non-empty key writes a member; the empty key appends to an array.
    void set(const std::string& key, const DspArchive& value);
    void set(const std::string& key, const std::string& value);
    void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    void set(const std::string& key, const bool& value);
    void set(const std::string& key, const double& value);
    void set(const std::string& key, const int& value);
    void set(const std::string& key, const float& value);

    bool enterObject(const std::string& key);
    void leaveObject();
    void beginObject(const std::string& key);
    void endObject();
    void beginArray(const std::string& key);
    void endArray();
    int getArraySize();
    bool enterArrayItem(int index);

    bool getArrayItem(int index, bool& value);
    bool getArrayItem(int index, double& value);
    bool getArrayItem(int index, float& value);
    bool getArrayItem(int index, int& value);
    bool getArrayItem(int index, std::string& value);

    bool isEmpty();

private:
    explicit DspArchive(IDspFileImpl* file);

    IDspFileImpl* impl;
};

std::ostream& operator<<(std::ostream& out, const DspArchive& archive);
std::istream& operator>>(std::istream& in, DspArchive& archive);
