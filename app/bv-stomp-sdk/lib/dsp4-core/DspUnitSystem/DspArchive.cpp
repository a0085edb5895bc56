/*
 * Forwards each archive operation to one heap-allocated document object, which holds both the JSON
 * and the cursor. The constructors, the copies and fromJson all create a DspFileJSON and store it
 * in impl, which this class owns and the destructor deletes. Copying and assigning work on the
 * other archive's root, whereas passing an archive to set or replace takes only the value under
 * its cursor.
 */
#include "dsp4-core/DspUnitSystem/DspArchive.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "dsp4-core/DspUnitSystem/DspFileJSON.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"

namespace {

DspFileJSON* parseStrict(const char* text, std::size_t length) {
    // A parse error leaves through the calling constructor before impl is set; the language
    // releases the storage of the failed new expression, so nothing is left to delete.
    return new DspFileJSON(vlx::parseJsonInput<DspFileJSON::Json>(std::string_view(text, length)));
}

} // namespace

DspArchive::DspArchive() : impl(new DspFileJSON()) {}

DspArchive::DspArchive(const std::string& text) : impl(parseStrict(text.data(), text.size())) {}

DspArchive::DspArchive(const char* text, std::size_t length) : impl(parseStrict(text, length)) {}

// Takes ownership: the pointer must come from new and belong to no other archive, because the
// destructor deletes it.
DspArchive::DspArchive(IDspFileImpl* file) : impl(file) {}

DspArchive DspArchive::fromJson(const nlohmann::json& value) {
    // The conversion walks the source in its own order, which for nlohmann::json is sorted by key:
    // an object built as b, a arrives here as a, b. The ordered_json overload keeps insertion
    // order.
    return DspArchive(new DspFileJSON(DspFileJSON::Json(value)));
}

DspArchive DspArchive::fromJson(const nlohmann::ordered_json& value) {
    return DspArchive(new DspFileJSON(value));
}

DspArchive::DspArchive(std::istream& in) : impl(nullptr) {
    auto* file = new DspFileJSON();
    try {
        file->read(in);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the half-read
        // file has to be deleted here before the error goes on.
        delete file;
        throw;
    }
    impl = file;
}

// The copy holds the same document as the text form would give back, without the round trip
// through text (a preset load copies archives per node).
DspArchive::DspArchive(const DspArchive& other) : impl(new DspFileJSON(*other.impl->getRootNode())) {}

DspArchive& DspArchive::operator=(const DspArchive& other) {
    // Beyond saving a deep copy, this keeps the cursor of a self-assigned archive where it is; the
    // path below would put it back on the root.
    if (this == &other) {
        return *this;
    }
    // Built before the old one goes, so a failure leaves this archive as it was.
    IDspFileImpl* copy = new DspFileJSON(*other.impl->getRootNode());
    delete impl;
    impl = copy;
    return *this;
}

DspArchive::~DspArchive() {
    delete impl;
}

std::string DspArchive::toString() const {
    std::ostringstream out;
    // Width 0 makes write choose the compact form.
    out.width(0);
    impl->write(out);
    return out.str();
}

void DspArchive::read(std::istream& in) {
    impl->read(in);
}
void DspArchive::write(std::ostream& out) const {
    impl->write(out);
}
std::string DspArchive::dump() const {
    return impl->dump();
}
void DspArchive::clear() {
    impl->clear();
}
void DspArchive::rewind() {
    impl->rewind();
}

void DspArchive::get(const std::string& key, bool& value) {
    impl->get(key, value);
}
void DspArchive::get(const std::string& key, double& value) {
    impl->get(key, value);
}
void DspArchive::get(const std::string& key, float& value) {
    impl->get(key, value);
}
void DspArchive::get(const std::string& key, int& value) {
    impl->get(key, value);
}
void DspArchive::get(const std::string& key, std::string& value) {
    impl->get(key, value);
}

nlohmann::ordered_json* DspArchive::getRootNode() {
    // Points into the document owned by impl, so it is invalid once this archive is assigned to or
    // destroyed. Changes made through it must not move or remove a node that is still open on the
    // cursor's stack.
    return impl->getRootNode();
}
nlohmann::ordered_json* DspArchive::getCurrentNode() {
    return impl->getCurrentNode();
}
const nlohmann::ordered_json* DspArchive::getCurrentNode() const {
    return impl->getCurrentNode();
}

void DspArchive::remove(int index) {
    impl->remove(index);
}
void DspArchive::remove(const std::string& key) {
    impl->remove(key);
}

void DspArchive::replace(const std::string& key, const std::string& value) {
    impl->replace(key, value);
}
void DspArchive::replace(const std::string& key, const bool& value) {
    impl->replace(key, value);
}
void DspArchive::replace(const std::string& key, const double& value) {
    impl->replace(key, value);
}
void DspArchive::replace(const std::string& key, const int& value) {
    impl->replace(key, value);
}
void DspArchive::replace(const std::string& key, const float& value) {
    impl->replace(key, value);
}
void DspArchive::replace(const std::string& key, const DspArchive& value) {
    // Copies the value under the argument's cursor, not its whole document; rewind the argument
    // first if the whole is meant.
    impl->replace(key, value);
}
void DspArchive::replace(int index, const DspArchive& value) {
    impl->replace(index, value);
}

void DspArchive::set(const std::string& key, const DspArchive& value) {
    impl->set(key, value);
}
void DspArchive::set(const std::string& key, const std::string& value) {
    impl->set(key, value);
}
void DspArchive::set(const std::string& key, const bool& value) {
    impl->set(key, value);
}
void DspArchive::set(const std::string& key, const double& value) {
    impl->set(key, value);
}
void DspArchive::set(const std::string& key, const int& value) {
    impl->set(key, value);
}
void DspArchive::set(const std::string& key, const float& value) {
    impl->set(key, value);
}

bool DspArchive::enterObject(const std::string& key) {
    // True means that a level was opened and needs one leaveObject. After false the cursor has not
    // moved, and a leave would close the level outside.
    return impl->enterObject(key);
}
void DspArchive::leaveObject() {
    impl->leaveObject();
}
void DspArchive::beginObject(const std::string& key) {
    impl->beginObject(key);
}
void DspArchive::endObject() {
    impl->endObject();
}
void DspArchive::beginArray(const std::string& key) {
    impl->beginArray(key);
}
void DspArchive::endArray() {
    impl->endArray();
}
int DspArchive::getArraySize() {
    return impl->getArraySize();
}
bool DspArchive::enterArrayItem(int index) {
    return impl->enterArrayItem(index);
}

bool DspArchive::getArrayItem(int index, bool& value) {
    // Unlike get, the item readers report failure to the caller as well as logging it; on false
    // the variable is unchanged.
    return impl->getArrayItem(index, value);
}
bool DspArchive::getArrayItem(int index, double& value) {
    return impl->getArrayItem(index, value);
}
bool DspArchive::getArrayItem(int index, float& value) {
    return impl->getArrayItem(index, value);
}
bool DspArchive::getArrayItem(int index, int& value) {
    return impl->getArrayItem(index, value);
}
bool DspArchive::getArrayItem(int index, std::string& value) {
    return impl->getArrayItem(index, value);
}

bool DspArchive::isEmpty() {
    return impl->isEmpty();
}

std::ostream& operator<<(std::ostream& out, const DspArchive& archive) {
    // Honours the stream's width: with std::setw(4) before the archive the text is indented by 4,
    // without it the text is compact.
    archive.write(out);
    return out;
}

std::istream& operator>>(std::istream& in, DspArchive& archive) {
    archive.read(in);
    return in;
}
