/*
 * Sets the operations a document storage must offer so that an archive can work on it without
 * knowing its format. Callers move a cursor into objects and array items, read or write relative
 * to it, and move it back out. The cursor is state shared by all these calls, so each successful
 * enter needs its matching leave before the next sibling is reached.
 */
#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

class DspArchive;

// The storage behind a DspArchive: a document with a cursor. DspArchive forwards every call
// unchanged, so the operations and their failure rules are documented on DspFileJSON, the one
// implementation. Reading by key or index never throws; writing logs and skips what the
// cursor's value cannot take.
class IDspFileImpl {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IDspFileImpl() = default;

    virtual void read(std::istream& in) = 0;
    virtual void write(std::ostream& out) const = 0;
    virtual std::string dump() const = 0;
    virtual void clear() = 0;
    virtual void rewind() = 0;

    // The value is a non-const reference, so its type must match an overload exactly. Callers
    // preload it with a default and rely on a missing key leaving it unchanged.
    virtual void get(const std::string& key, bool& value) = 0;
    virtual void get(const std::string& key, double& value) = 0;
    virtual void get(const std::string& key, float& value) = 0;
    virtual void get(const std::string& key, int& value) = 0;
    virtual void get(const std::string& key, std::string& value) = 0;

    virtual nlohmann::ordered_json* getRootNode() = 0;
    virtual nlohmann::ordered_json* getCurrentNode() = 0;

    virtual void remove(int index) = 0;
    virtual void remove(const std::string& key) = 0;

    virtual void replace(const std::string& key, const std::string& value) = 0;
    // A string literal passed as the value binds to this overload, since pointer to bool is a
    // standard conversion and beats the one to std::string. Pass a std::string for text; the same
    // holds for set.
    virtual void replace(const std::string& key, const bool& value) = 0;
    virtual void replace(const std::string& key, const double& value) = 0;
    virtual void replace(const std::string& key, const int& value) = 0;
    virtual void replace(const std::string& key, const float& value) = 0;
    virtual void replace(const std::string& key, const DspArchive& value) = 0;
    virtual void replace(int index, const DspArchive& value) = 0;

    virtual void set(const std::string& key, const DspArchive& value) = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void set(const std::string& key, const bool& value) = 0;
    virtual void set(const std::string& key, const double& value) = 0;
    virtual void set(const std::string& key, const int& value) = 0;
    virtual void set(const std::string& key, const float& value) = 0;

    virtual bool enterObject(const std::string& key) = 0;
    virtual void leaveObject() = 0;
    virtual void beginObject(const std::string& key) = 0;
    virtual void endObject() = 0;
    virtual void beginArray(const std::string& key) = 0;
    virtual void endArray() = 0;
    virtual int getArraySize() = 0;
    // An item entered here is left with leaveObject, as an object is.
    virtual bool enterArrayItem(int index) = 0;

    virtual bool getArrayItem(int index, bool& value) = 0;
    virtual bool getArrayItem(int index, double& value) = 0;
    virtual bool getArrayItem(int index, float& value) = 0;
    virtual bool getArrayItem(int index, int& value) = 0;
    virtual bool getArrayItem(int index, std::string& value) = 0;

    virtual bool isEmpty() = 0;
};
