#pragma once
// The song's list of key signatures and clefs ("keySiglist"), with the key signature and
// clef in force at a tick on a stave. An empty stave matches objects on any stave.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/keyrecord.h"
#include "core/modelservices.h"
#include "song/notelist.h"

class MusicObjectImpl;

namespace zt {
class IClef;
class IKeySig;
}

struct KeySigInfo {
    int tick = 0;
    int width = 0;
    bool valid = false;
};

struct ClefInfo {
    int tick = 0;
    int width = 0;
    bool valid = false;
};

class KeySigList : public NoteList {
public:
    KeySigList(const zt::ModelServices& services);
    ~KeySigList() override;

    Entry Add(const Entry& object, int mode) override;
    int Attach(const Entry& object) override;

    // The key signature (a KeySig) or clef (a CClef) in force; empty when none.
    std::shared_ptr<MusicObjectImpl> GetKeySigAt(int tick, const std::shared_ptr<Stave>& stave) const;
    // The key of the key signature in force, as pitch spelling reads it; all zero when none is.
    KeyRecord GetKeyAt(int tick, const std::shared_ptr<Stave>& stave) const;
    std::shared_ptr<MusicObjectImpl> GetClefAt(int tick, const std::shared_ptr<Stave>& stave) const;
    // The code (ClefType) of that clef, none when none is in force: for the many lookups that
    // only read it.
    std::optional<int> GetClefTypeAt(int tick, const std::shared_ptr<Stave>& stave) const;
    // GetClefTypeAt's answer, with the ticks it holds for: from the clef in force (the least int
    // when none is) up to the stave's next clef (the greatest int when none comes).
    struct ClefSpan {
        std::optional<int> type;
        int from = 0;
        int to = 0;
    };
    ClefSpan GetClefSpanAt(int tick, const std::shared_ptr<Stave>& stave) const;
    KeySigInfo GetKeySigInfoAt(int tick, const std::shared_ptr<Stave>& stave) const;
    // The first key signature after the tick, with room for the naturals that cancel the key in
    // force when "Display.CancelKeySignatures" is on.
    KeySigInfo GetNextKeySigInfo(int tick, const std::shared_ptr<Stave>& stave) const;
    ClefInfo GetNextClef(int tick, const std::shared_ptr<Stave>& stave) const;

    static bool IsAtOrBeforeTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry);
    static bool IsKeySigAtOrBefore(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry);
    static bool IsAfterTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry);

private:
    // A listed object as the index files it: the list's own entry, which lives as long as
    // the index is current.
    struct Filed {
        int tick = 0;
        const Entry* entry = nullptr;
        MusicObjectImpl* object = nullptr;
        // The key signature's fields; null for a clef.
        const zt::IKeySig* key = nullptr;
        // The clef's; null for a key signature.
        const zt::IClef* clef = nullptr;
    };
    // The objects of one type on one stave, in list order.
    struct Bucket {
        std::vector<Filed> filed;
        // List order is tick order unless an object lies below tick -1 (its key wraps).
        bool ticksRising = true;
    };
    // The listed objects by type and stave, so that a lookup on a stave searches that stave's
    // few changes instead of walking the whole list. The stave is null for the bucket that
    // holds the type's objects of every stave.
    struct Index {
        bool built = false;
        std::uint64_t filings = 0;
        std::uint64_t staveChanges = 0;
        std::map<std::pair<int, const Stave*>, Bucket> buckets;
    };
    using Query = Filed (*)(const Bucket& bucket, int tick);
    // The last in list order at or before the tick; the first after it.
    static Filed LastAtOrBefore(const Bucket& bucket, int tick);
    static Filed FirstAfter(const Bucket& bucket, int tick);
    // The one of the least tick after the tick, whatever the order they were filed in.
    static Filed LeastAfter(const Bucket& bucket, int tick);

    // The object of the type in force, when it is of the kind.
    Filed FindInForce(int tick, int objectType, int kind, const std::shared_ptr<Stave>& stave) const;
    Filed KeySigInForce(int tick, const std::shared_ptr<Stave>& stave) const;
    // The object that the query picks from the bucket of the type and stave; empty for none.
    Filed Lookup(Query query, int tick, int objectType, const std::shared_ptr<Stave>& stave) const;
    static std::shared_ptr<MusicObjectImpl> Share(const Filed& filed);
    static int AccidentalsOf(const Filed& keySig);
    // The naturals a key signature draws before its own signs, cancelling the one in force on
    // its stave before it: where the display setting asks for them, or where it has no signs of
    // its own (a change to C major would otherwise show nothing at all).
    int NaturalsBefore(const Filed& keySig, const std::shared_ptr<Stave>& stave) const;
    [[nodiscard]] bool CancelsAlways() const;
    void BuildIndex() const;

    // Built on the first lookup after a change; lookups may come from a worker while the
    // window thread reads too.
    mutable std::mutex m_indexLock;
    mutable Index m_index;
};

std::unique_ptr<KeySigList> CreateKeySigList(const zt::ModelServices& services);
