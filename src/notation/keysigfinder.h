#pragma once
// The key signature in force at a tick on the finder's stave (on any stave for none): the key
// a reader sees there, and the one the stave's notes sound in.

#include <memory>

#include "core/keyrecord.h"
#include "notation/basefinder.h"

class Stave;

class KeySigFinder : public BaseFinder {
public:
    // The list is the current song's "keySiglist", which Rewind fetches again each time.
    KeySigFinder(zt::IContext* context, const std::shared_ptr<Stave>& stave, const NoteList* keySigList);
    ~KeySigFinder() override;

    // The key signature's key record, or the default key "Defaults.KeySignature".
    KeyRecord FindKeySigForBeat(int tick);

    void Rewind() override;
    bool FindFirst() override;

protected:
    bool Takes(const zt::IPersistable& entry) const override;

private:
    std::shared_ptr<Stave> m_stave;
};

KeyRecord FindKeySigForBeat(KeySigFinder& finder, int tick);
