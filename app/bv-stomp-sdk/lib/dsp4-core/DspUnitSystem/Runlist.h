#pragma once

#include <vector>

class IDspUnit;

// The double-buffered run order of a host. Edits change the edit list only; commit makes it
// the active list that processing and the run-order lookups see. Processing and editing must
// not run at the same time: commit swaps the lists with plain stores.
class Runlist {
public:
    using List = std::vector<IDspUnit*>; // not owned

    Runlist();
    Runlist(const Runlist&) = delete;
    Runlist& operator=(const Runlist&) = delete;

    void pushBack(IDspUnit* unit);
    void pushFront(IDspUnit* unit);
    // Before the first occurrence of `before`; appended when it is absent or null.
    void insertBefore(IDspUnit* unit, IDspUnit* before);
    void remove(IDspUnit* unit);
    // The first occurrence; an absent unit logs "doh" and changes nothing.
    void replace(IDspUnit* oldUnit, IDspUnit* newUnit);
    int indexOf(IDspUnit* unit) const;
    // The unit after the first occurrence; null when last or absent.
    IDspUnit* next(IDspUnit* unit) const;
    IDspUnit* back() const;
    void clear();
    // Drops every edit since the last commit.
    void revert();

    List copyActive() const;
    void commit();
    void process();

private:
    List a;
    List b;
    List* active;
    List* edit;
};
