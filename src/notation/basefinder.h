#pragma once
// Walks a song list forward and answers which object of one stored type is in force at a
// tick: the last one at or before it. A question behind the current position starts again
// from the beginning of the list.

#include <cstdint>
#include <memory>

#include "song/notelist.h"

namespace zt {
class IContext;
class IPersistable;
}  // namespace zt

class BaseFinder {
public:
    BaseFinder(zt::IContext* context, int objectType, const NoteList* list);
    BaseFinder(const BaseFinder&) = delete;
    BaseFinder& operator=(const BaseFinder&) = delete;
    virtual ~BaseFinder();

    void Restart();
    // Empty when none is in force; empty, with a logged and shown warning, for a tick before 0
    // or at the end of time.
    std::shared_ptr<zt::IPersistable> GetMusicObjectAt(int tick);
    void SeekTo(int tick) { (void)GetMusicObjectAt(tick); }

    virtual void Rewind() = 0;
    // Whether an object of the kind stands at tick 0.
    virtual bool FindFirst() = 0;

protected:
    // Whether the walk counts this entry of the list: one of the finder's type.
    virtual bool Takes(const zt::IPersistable& entry) const;

    struct Point {
        std::int32_t tick = 0;
        std::shared_ptr<zt::IPersistable> object;
    };

    bool m_started = false;
    Point m_current;
    Point m_next;
    zt::IContext* m_context;
    int m_objectType;
    const NoteList* m_list;
    NoteList::Entries::const_iterator m_position;
};
