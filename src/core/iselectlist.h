#pragma once
// An ordered list of shared references to selectable song objects: the song's selection,
// or a short-lived gathering of objects for one operation.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/selectionvalues.h"

class MusicObjectImpl;

namespace zt {

class ISelectable;
class IDisplayUpdater;

class ISelectList {
public:
    using Entry = std::shared_ptr<ISelectable>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    virtual ~ISelectList() = default;

    virtual std::unique_ptr<ISelectList> Clone() const = 0;
    virtual void Add(const Entry& entry, bool keep) = 0;
    // Adds each entry as Add with keep does. The selection marks many at once without a change
    // notice each and rebuilds the page once for them (see kMaxSingleDisplayChanges).
    virtual void AddAll(std::vector<Entry> entries) = 0;
    virtual void Remove(ISelectable& object) = 0;
    virtual void Remove(const Entry& entry) = 0;
    // Empties the list; the selection deselects its entries as AddAll marks them.
    virtual void Clear() = 0;
    virtual void DeleteObjects() = 0;
    virtual std::shared_ptr<MusicObjectImpl> GetEarliest() const = 0;
    // (latest, earliest)
    virtual std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>> GetLatestAndEarliest()
        const = 0;
    virtual std::shared_ptr<MusicObjectImpl> GetEarliestOnStave() const = 0;
    // (latest tick, earliest tick), 0 where there is no such object
    virtual std::pair<int, int> GetTickRange() const = 0;
    virtual SelectionValues GetSelectionValues() const = 0;
    virtual iterator begin() = 0;
    virtual const_iterator begin() const = 0;
    virtual iterator end() = 0;
    virtual const_iterator end() const = 0;
    // Appends without any test or marking.
    virtual void Append(const Entry& entry) = 0;
    // Room for that many entries in all, so that appending them copies none.
    virtual void Reserve(std::size_t count) = 0;
    // Empties the list without touching the marks.
    virtual void Discard() = 0;
    // Takes out the entries that meet the test, the others keeping their order, without
    // touching the marks: in place, where a long selection copied out and back would take as
    // much fresh memory again.
    virtual void DiscardIf(const std::function<bool(const Entry&)>& test) = 0;
    virtual int size() const = 0;
    virtual bool empty() const = 0;
    // The page that deleting objects and marking many at once update; without one only the
    // song changes.
    virtual void SetDisplayUpdater(IDisplayUpdater* updater) = 0;
};

}  // namespace zt
