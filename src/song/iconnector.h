#pragma once
// What the object base reads of a tie, slur or tuplet: the two notes it joins. The
// connector classes come after the song model and implement it.

#include <memory>

namespace zt {

class ITieable;

class IConnector {
public:
    virtual ~IConnector() = default;

    // Empty when the note no longer exists.
    virtual std::shared_ptr<ITieable> GetFromNote() const = 0;
    virtual std::shared_ptr<ITieable> GetToNote() const = 0;
    // Undoable; the link already held changes nothing.
    virtual void SetFromNote(const std::shared_ptr<ITieable>& note) = 0;
    virtual void SetToNote(const std::shared_ptr<ITieable>& note) = 0;
};

}  // namespace zt
