#pragma once
// The song's list of key signatures and clefs ("keySiglist"), with the key signature and
// clef in force at a tick on a stave. An empty stave matches objects on any stave.

#include <memory>

#include "core/keyrecord.h"
#include "core/modelservices.h"
#include "song/notelist.h"

class MusicObjectImpl;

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
    KeySigInfo GetKeySigInfoAt(int tick, const std::shared_ptr<Stave>& stave) const;
    // The first key signature after the tick, with room for the naturals that cancel the key in
    // force when "Display.CancelKeySignatures" is on.
    KeySigInfo GetNextKeySigInfo(int tick, const std::shared_ptr<Stave>& stave) const;
    ClefInfo GetNextClef(int tick, const std::shared_ptr<Stave>& stave) const;

    static bool IsAtOrBeforeTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry);
    static bool IsKeySigAtOrBefore(int tick, int objectType, const std::shared_ptr<Stave>& stave,
                                   const Entry& entry);
    static bool IsAfterTick(int tick, int objectType, const std::shared_ptr<Stave>& stave, const Entry& entry);

private:
    std::shared_ptr<MusicObjectImpl> FindInForce(int tick, int objectType, int kind,
                                                 const std::shared_ptr<Stave>& stave) const;
};

std::unique_ptr<KeySigList> CreateKeySigList(const zt::ModelServices& services);
