#pragma once
// A key signature at a tick on one stave, in force until the next one on that stave, with
// the key names that dialogs and menus show and the stave positions of its accidentals.

#include <memory>
#include <string>
#include <vector>

#include "core/keyrecord.h"
#include "core/modelservices.h"
#include "core/tones.h"
#include "notation/notationobject.h"
#include "song/ikeysig.h"
#include "song/listtype.h"

struct TransposeRequest;

// Keys are named by an index 0..14: the signed number of accidentals + 7.
inline constexpr int kKeyCount = 15;
inline constexpr int kCMajorIndex = 7;
// The index of the name; any other text gives C major's.
[[nodiscard]] int KeyNameToIndex(const std::string& name);
// "C Major/A Minor" for an index outside 0..14.
[[nodiscard]] std::string KeyIndexToName(int index);
// index - 7 for 0..13; 7 for 14 and for anything else.
[[nodiscard]] int KeyIndexToAccidentals(int index);
[[nodiscard]] std::vector<int> MakeKeyIndexOrder();
// The key combo's order: C major, the sharp keys upward, then the flat keys.
[[nodiscard]] std::vector<int> MakeKeyComboOrder();

// The music-font glyphs of a key signature's accidentals (kinds kFlatKind and kSharpKind).
inline constexpr char kSharpGlyph = 109;
inline constexpr char kFlatGlyph = 110;
inline constexpr char kNaturalGlyph = 111;

// The stave steps (half spaces, growing downward from the middle line) of the first count
// sharps (kind 3) or flats (kind 2) on a stave of the clef type (0 treble, 1 bass, 2 alto,
// 3 tenor); counts beyond 7 give 7 positions.
[[nodiscard]] std::vector<int> AccidentalPositions(int kind, int count, int clefType);
// The steps of the naturals that cancel the previous key before the new one.
[[nodiscard]] std::vector<int> CancellationPositions(int previousKind, int previousCount, int newKind, int newCount,
                                                     int clefType);

class KeySig : public NotationObject<KeySig, zt::kKeySigListType>, public zt::IKeySig {
public:
    static constexpr int kKind = zt::kKeySigKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kKeySigKind);

    KeySig(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick, const KeyRecord& key,
           int playStartOffset);

    // Key number, minor flag (the companion value) and octave carry.
    const KeyRecord& GetKeyRecord() const { return m_key; }
    int GetKeyNumber() const override { return m_key.key; }
    // |key|, at most 7 even for a damaged key number.
    int GetAccidentalCount() const;
    // Compares and stores the key and the minor flag; the octave carry travels with copies only.
    void SetKey(const KeyRecord& key);
    // Moves the tonic by the semitones, spelled with flats when the key has flats.
    void TransposeBy(int semitones);
    void TransposeKeySignature(const TransposeRequest& request, bool transposeKeySignatures, bool chromatic) override;
    // The Edit Selected record's two pitch texts: nothing when either is "[multiple]"; else a
    // snapshot, and when either is relative ("+2", "-1") a transposition by the second.
    // Raises std::invalid_argument or std::out_of_range when the second is no whole number.
    void ApplyEditSelectedKey(const zt::dlg::EditSelectedArgs& args) override;
    // A key signature's stave step is fixed.
    void SetTone(std::int16_t) override {}

    int GetKind() const override { return kKind; }
    void Dump(std::ostream&) const override {}
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;
    // Moves back to the snapshot's stave and tick and takes its key and mode.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;

    void Activate(int x, int y, int partKind) override;
    void EditPart(int x, int y, int partKind) override;
    // Moves even while the song plays.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // Sets the prototype's key on a signature already at the tick on the stave, or adds a copy.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // The x of the line's key-signature mark at the tick and the stave's middle line.
    int GetX() const override;
    int GetY() const override;
    zt::DisplayObjectList CreateDisplayObjects() override;

private:
    // The key signature in force on the stave just before this one, when the naturals that
    // cancel it are to be drawn.
    std::shared_ptr<KeySig> CancelledKeySig(const ISong& song) const;
    // The clef type in force on the stave at the tick.
    int ClefTypeAt(const ISong& song, int tick) const;
    // Draws the naturals; answers how many.
    int DrawCancellation(owl::TDC& dc, int x, int y, const KeySig& previous, int clefType) const;

    KeyRecord m_key;
};

std::shared_ptr<KeySig> CreateKeySig(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick,
                                     const KeyRecord& key, int playStartOffset = 0);
