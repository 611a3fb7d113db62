/*
 * Turns a signed key number, flats below zero and sharps above, into accidentals on a stave, and
 * lets the signature be edited, transposed, dragged and undone. CountOf and KindOf split the
 * number into a count and a kind; AccidentalPositions turns these and the clef in force into stave
 * steps, and Draw sets glyphs there, after any naturals that cancel the previous key. TransposeBy
 * and ApplyEditSelectedKey end in SetKey, which takes the undo snapshot before it writes;
 * TransposeKeySignature and Incorporate write the key record directly.
 */
#include "notation/keysig.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "core/cleftype.h"
#include "core/displaysettings.h"
#include "core/editselectedargs.h"
#include "core/helpers.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "notation/clef.h"
#include "notation/inotationeditor.h"
#include "platform/gdi/dc.h"

namespace {

// The position in this array is the key index, so the order is fixed: entry 7 must stay C major,
// with one more flat per step down and one more sharp per step up. KeyNameToIndex compares the
// whole text, so a changed spelling here no longer matches names held elsewhere.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "C flat Major/A flat Minor", "G flat Major/E flat Minor", "D flat Major/B flat Minor", "A flat Major/F Minor",
    "E flat Major/C Minor",      "B flat Major/G Minor",      "F Major/D Minor",           "C Major/A Minor",
    "G Major/E Minor",           "D Major/B Minor",           "A Major/F# Minor",          "E Major/C# Minor",
    "B Major/G# Minor",          "F# Major/D# Minor",         "C# Major/A# Minor"};

constexpr int kMaxAccidentals = 7;
using Pattern = std::array<int, kMaxAccidentals>;
// Steps relative to the first accidental, in the order in which signs join a key: for sharps F, C,
// G, D, A, E, B. The C stands 3 steps below the F, the G one step above it.
constexpr Pattern kSharpPattern = {0, 3, -1, 2, 5, 1, 4};
constexpr Pattern kFlatPattern = {0, -3, 1, -2, 2, -1, 3};
// The tenor clef starts its sharps low and climbs. With the ordinary pattern and the offset 2 the
// fifth sharp would fall on step 7, below the bottom line at 4; this one stays within -4 to 2.
constexpr Pattern kTenorSharpPattern = {0, -4, -1, -5, -2, -6, -3};

constexpr int kTrebleClef = zt::ClefCode(zt::ClefType::Treble);
constexpr int kBassClef = zt::ClefCode(zt::ClefType::Bass);
constexpr int kAltoClef = zt::ClefCode(zt::ClefType::Alto);
constexpr int kTenorClef = zt::ClefCode(zt::ClefType::Tenor);

// A damaged file may hold any key number; it never draws more than seven accidentals.
int ClampedCount(int count) {
    return std::clamp(count, 0, kMaxAccidentals);
}

int CountOf(int key) {
    // The range is tested before std::abs, since the absolute value of the smallest int does not
    // fit in an int.
    return key < -kMaxAccidentals || key > kMaxAccidentals ? kMaxAccidentals : std::abs(key);
}

int KindOf(int key) {
    // Key 0 counts as the sharp kind. It has no signs to draw, but the kind still matters when
    // CancellationPositions compares it with the previous key.
    return key < 0 ? kFlatKind : kSharpKind;
}

// The step of the first sharp, F, on each clef: -4 is the top line in treble. An unknown clef type
// gets 0, the middle line.
int SharpOffset(int clefType) {
    switch (clefType) {
    case kTrebleClef:
        return -4;
    case kBassClef:
        return -2;
    case kAltoClef:
        return -3;
    case kTenorClef:
        return 2;
    default:
        return 0;
    }
}

// The step of the first flat, B: the middle line in treble, 2 steps below it in bass. One pattern
// serves the flats of all four clefs.
int FlatOffset(int clefType) {
    switch (clefType) {
    case kTrebleClef:
        return 0;
    case kBassClef:
        return 2;
    case kAltoClef:
        return 1;
    case kTenorClef:
        return -1;
    default:
        return 0;
    }
}

void DrawGlyph(owl::TDC& dc, int x, int y, char glyph) {
    // The glyph is a lone char without a terminating zero, so the length 1 must be passed along.
    dc.TextOut(x, y, &glyph, 1);
}

}  // namespace

int KeyNameToIndex(const std::string& name) {
    const auto found = std::find(kKeyNames.begin(), kKeyNames.end(), name);
    return found == kKeyNames.end() ? kCMajorIndex : static_cast<int>(found - kKeyNames.begin());
}

std::string KeyIndexToName(int index) {
    return index >= 0 && index < kKeyCount ? kKeyNames[static_cast<std::size_t>(index)] : kKeyNames[kCMajorIndex];
}

int KeyIndexToAccidentals(int index) {
    // Index 14 may share the fallback because 14 - 7 is 7 as well.
    return index >= 0 && index < kKeyCount - 1 ? index - kCMajorIndex : 7;
}

std::vector<int> MakeKeyIndexOrder() {
    std::vector<int> order(kKeyCount);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<int> MakeKeyComboOrder() {
    // Each value is a key index and its place is the combo row: row 8 holds index 6, F major. A
    // selected row must pass through this table before it is used as an index.
    return {7, 8, 9, 10, 11, 12, 13, 14, 6, 5, 4, 3, 2, 1, 0};
}

std::vector<int> AccidentalPositions(int kind, int count, int clefType) {
    const bool sharps = kind == kSharpKind;
    // Only tenor sharps need their own pattern. Two sharps in treble give {0, 3} - 4 = {-4, -1};
    // two flats in bass give {0, -3} + 2 = {2, -1}.
    const Pattern& pattern = !sharps ? kFlatPattern : clefType == kTenorClef ? kTenorSharpPattern : kSharpPattern;
    const int offset = sharps ? SharpOffset(clefType) : FlatOffset(clefType);
    std::vector<int> positions;
    for (int i = 0; i < ClampedCount(count); ++i) positions.push_back(pattern[static_cast<std::size_t>(i)] + offset);
    return positions;
}

std::vector<int> CancellationPositions(int previousKind, int previousCount, int newKind, int newCount, int clefType) {
    auto previous = AccidentalPositions(previousKind, previousCount, clefType);
    // Sharps and flats share no signs, so a change of kind cancels the whole previous key.
    if (previousKind != newKind) return previous;
    const auto kept = static_cast<std::size_t>(ClampedCount(newCount));
    // Within one kind the smaller key's signs are the first ones of the larger, so just the tail
    // is cancelled. From 4 sharps to 2 in treble, {-4, -1, -5, -2} leaves {-5, -2}. A key that
    // grows or stays equal cancels nothing, and this test also keeps the iterator below from
    // passing the end.
    if (previous.size() <= kept) return {};
    return {previous.begin() + static_cast<std::ptrdiff_t>(kept), previous.end()};
}

KeySig::KeySig(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick, const KeyRecord& key,
               int playStartOffset)
    : NotationObject(services, {}, stave, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, playStartOffset, 0, 0, {},
                     false),
      m_key(key) {}

int KeySig::GetAccidentalCount() const {
    return CountOf(m_key.key);
}

void KeySig::SetKey(const KeyRecord& key) {
    if (!IsEditAllowed()) return;
    if (key.key == m_key.key && key.companion == m_key.companion) return;
    // The snapshot must come before the two writes, or undo would bring back the new key. An
    // unchanged key has already returned, so it leaves no snapshot and fires no action.
    BuildUndoObject();
    m_key.key = key.key;
    m_key.companion = key.companion;
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void KeySig::TransposeBy(int semitones) {
    if (!IsEditAllowed() || semitones == 0) return;
    // The transposition runs on a copy, so that SetKey still finds the old key in m_key: changed
    // in place, the two would compare equal and SetKey would return without a snapshot.
    KeyRecord moved = m_key;
    // The last field is 0 for a key with flats and 1 otherwise, so C major is treated like the
    // sharp keys.
    const TransposeRequest request{semitones, m_key.companion, static_cast<std::uint8_t>(m_key.key < 0 ? 0 : 1)};
    KeySpelling::TransposeKey(moved, request);
    SetKey({moved.key, m_key.companion, m_key.octave});
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void KeySig::TransposeKeySignature(const TransposeRequest& request, bool transposeKeySignatures, bool) {
    // Works on m_key in place and takes no snapshot here, unlike the path through SetKey.
    if (IsEditAllowed() && transposeKeySignatures) KeySpelling::TransposeKey(m_key, request);
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void KeySig::ApplyEditSelectedKey(const zt::dlg::EditSelectedArgs& args) {
    const std::string& first = args.octaveText;
    const std::string& second = args.noteText;
    // The two texts are the octave and note fields of the arguments; a "multiple" in either one
    // ends the call before any snapshot.
    if (zt::dlg::IsMultiple(first) || zt::dlg::IsMultiple(second)) return;
    BuildUndoObject();
    // A sign in either text is enough, but the amount is read from the second alone: "+1" and "3"
    // move the key by 3 semitones. Without a sign in either, the key stays as it is.
    if (!zt::StartsWithSign(first) && !zt::StartsWithSign(second)) return;
    std::size_t used = 0;
    const int semitones = std::stoi(second, &used);
    // std::stoi stops at the first character that is no digit, so "2x" would pass as 2; comparing
    // the characters used, 1, with the length, 2, rejects it. Text without a leading number, the
    // empty one included, already throws inside std::stoi.
    if (used != second.size()) throw std::invalid_argument("not a whole number of semitones: " + second);
    TransposeBy(semitones);
}

void KeySig::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // The octave is left out because SetKey does not change it. For a snapshot of another type the
    // key stays, but the base class still restores its own part.
    if (const auto* other = dynamic_cast<const KeySig*>(&snapshot)) {
        m_key.key = other->m_key.key;
        m_key.companion = other->m_key.companion;
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

void KeySig::RestoreUndoData(const zt::IUndoable& snapshot) {
    const auto* other = dynamic_cast<const KeySig*>(&snapshot);
    if (!other) return;
    SetStave(other->GetStave());
    SetTick(other->GetTick());
    m_key.key = other->m_key.key;
    m_key.companion = other->m_key.companion;
    // The edit dialog changes the play start offset too.
    m_playStartOffset = other->m_playStartOffset;
    // Sets the stamp one below the current operation number, so this object no longer counts as
    // stamped by the current operation.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void KeySig::Activate(int, int, int) {
    if (IsSongPlaying()) return;
    auto* editor = Editor();
    if (editor && editor->EditKeySig(Self())) RefreshPage();
}

void KeySig::EditPart(int, int, int) {
    if (auto* editor = Editor()) editor->EditKeySig(Self());
}

void KeySig::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>& stave, int tick, int, int) {
    // Taken before the move, as RestoreUndoData reads the old tick and stave from the snapshot.
    BuildUndoObject();
    SetTick(tick);
    // A drop beside every stave keeps the one the signature has.
    if (stave) SetStave(stave);
    RefreshPage();
}

void KeySig::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>& stave, bool) {
    DrawXorBoundsOnStave(dc, tick, stave);
}

void KeySig::Incorporate(int, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>&, int tick, int) {
    if (IsSongPlaying()) return;
    const auto song = LockSongAt(zt::ThisLine());
    if (!song || !song->GetKeySigList()) return;
    // The probe is never added to the song; it just carries the tick, type and stave that the
    // search compares with each entry.
    const auto probe = CreateKeySig(Services(), stave, tick, m_key);
    const auto existing = std::dynamic_pointer_cast<KeySig>(song->GetKeySigList()->FindAtTick(
        tick, [&probe](const auto& entry) { return probe->IsSameTickTypeAndStave(entry); }));
    if (existing) {
        // The operation starts before the snapshot, so that the snapshot belongs to this addition
        // and not to the previous operation.
        song->StartNewOperation(OperationName(zt::NotationOperation::Add));
        existing->BuildUndoObject();
        // The octave is not copied to an existing signature; a new one gets it through the copy
        // constructor below.
        existing->m_key.key = m_key.key;
        existing->m_key.companion = m_key.companion;
        existing->SetStave(stave);
        existing->SetTick(tick);
    } else {
        auto copy = std::make_shared<KeySig>(*this);
        // A copy of a listed signature must not share its id.
        copy->SetId(0);
        copy->SetStave(stave);
        copy->SetTick(tick);
        song->StartNewOperation(OperationName(zt::NotationOperation::Add));
        copy->AddToSongList(2);
    }
    RefreshPage();
}

int KeySig::GetXPosition(int tick) const {
    return BarOrTickX(tick);
}

std::shared_ptr<KeySig> KeySig::CancelledKeySig(const ISong& song) const {
    // Without the setting, a key of no signs still shows its naturals: else the change is unseen.
    const bool always = DisplaySettingsOf(m_services->context).CancelKeySignatures != 0;
    if ((!always && GetAccidentalCount() > 0) || !song.GetKeySigList()) return nullptr;
    // Looks one tick back because at m_tick the search could find this signature itself: one at
    // tick 960 asks for the key in force at 959.
    return std::dynamic_pointer_cast<KeySig>(song.GetKeySigList()->GetKeySigAt(m_tick - 1, GetStave()));
}

int KeySig::ClefTypeAt(const ISong& song, int tick) const {
    const auto stave = GetStave();
    if (song.GetKeySigList()) {
        if (const auto clef = std::dynamic_pointer_cast<CClef>(song.GetKeySigList()->GetClefAt(tick, stave))) {
            return clef->GetClefType();
        }
    }
    // Without a clef in the list the stave's own type serves as the clef type, and without a
    // stave, treble.
    return stave ? stave->GetStaveType() : kTrebleClef;
}

owl::TRect KeySig::GetBoundingRect() const {
    const auto song = LockSongAt(zt::ThisLine());
    if (!song) return {};
    const int s = Spacing();
    int n = GetAccidentalCount();
    // Counts every sign of the previous key, though fewer naturals may be drawn: from 4 sharps to
    // 2, n is 6 while 4 glyphs appear. The box is therefore wide enough in either case.
    if (const auto previous = CancelledKeySig(*song)) n += previous->GetAccidentalCount();
    // Relative to the drawing point. With a spacing of 8 and two signs the box runs from -4 to -4
    // + 8 * 3 = 20 across and from -32 to 32 down.
    return {-(s / 2), -4 * s, -(s / 2) + s * (n + 1), 4 * s};
}

int KeySig::DrawCancellation(owl::TDC& dc, int x, int y, const KeySig& previous, int clefType) const {
    const int s = Spacing();
    const auto positions = CancellationPositions(KindOf(previous.m_key.key), previous.GetAccidentalCount(),
                                                 KindOf(m_key.key), GetAccidentalCount(), clefType);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // One spacing per glyph across, half a spacing per step down. The product is formed before
        // halving, so an odd spacing loses less: 3 steps of 7 give 21 / 2 = 10, not 3 * 3 = 9.
        DrawGlyph(dc, x + static_cast<int>(i) * s, y + s / 2 + positions[i] * s / 2, kNaturalGlyph);
    }
    return static_cast<int>(positions.size());
}

void KeySig::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto song = LockSongAt(zt::ThisLine());
    if (!song) return;
    const int s = Spacing();
    // An item index other than -1 is taken as the tick at which to look up the clef, in place of
    // the signature's own.
    const int clefType = ClefTypeAt(*song, item.GetIndex() == -1 ? m_tick : item.GetIndex());
    int left = x;
    if (item.GetKind() == GetDisplayObjectType()) {
        // Naturals are drawn just for items of the signature's own display kind. The returned
        // count shifts the new accidentals right, so they start after the last natural.
        if (const auto previous = CancelledKeySig(*song)) left += DrawCancellation(dc, x, y, *previous, clefType) * s;
    }
    const auto positions = AccidentalPositions(KindOf(m_key.key), GetAccidentalCount(), clefType);
    const char glyph = m_key.key < 0 ? kFlatGlyph : kSharpGlyph;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        DrawGlyph(dc, left + static_cast<int>(i) * s, y + s / 2 + positions[i] * s / 2, glyph);
    }
    DrawSelectionHandle(dc, x, y);
}

int KeySig::GetX() const {
    const auto line = FindLine(m_tick);
    return line ? line->TickToX(m_tick, zt::kKeySigMark) : -1;
}

int KeySig::GetY() const {
    return StaveReferenceY().value_or(-1);
}

zt::DisplayObjectList KeySig::CreateDisplayObjects() {
    const int x = GetX();
    const int y = GetY();
    // GetX and GetY answer -1 when there is no line or no stave reference; either one means there
    // is no place to draw.
    if (x < 0 || y < 0) return {};
    return {PlaceAt(FindLine(m_tick), x, y, GetDisplayObjectType())};
}

std::shared_ptr<KeySig> CreateKeySig(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick,
                                     const KeyRecord& key, int playStartOffset) {
    return std::make_shared<KeySig>(services, stave, tick, key, playStartOffset);
}
