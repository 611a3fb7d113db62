#pragma once
// A key signature at a tick on one stave, in force until the next one on that stave.

#include <memory>

#include "notation/notationobject.h"
#include "core/keyrecord.h"
#include "song/ikeysig.h"
#include "song/listtype.h"

class KeySig : public NotationObject<KeySig, zt::KeySigListType>, public zt::IKeySig {
public:
    static constexpr int Kind = 286;
    static constexpr int ObjectType = 1;

    KeySig(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
           zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick, const KeyRecord& key,
           int playStartOffset);

    // Key number, minor flag (the companion value) and octave carry.
    const KeyRecord& GetKeyRecord() const { return m_key; }
    int GetKeyNumber() const override { return m_key.key; }
    int GetCompanionValue() const override { return m_key.companion; }
    int GetAccidentalCount() const;
    // Compares and stores the key and the minor flag; the octave carry travels with copies only.
    void SetKey(const KeyRecord& key);

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "KeySig"; }
    void Dump(std::ostream&) const override {}
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    KeyRecord m_key;
};

std::shared_ptr<KeySig> CreateKeySig(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                     zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick,
                                     const KeyRecord& key, int playStartOffset = 0);
