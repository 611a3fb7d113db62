// Reading the records of the song file: the object record envelope, the stave sub-records
// (key signatures and clefs) and the global records (time signatures, tempos, end marks, bar
// lines, pads and custom spaces).

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>
#include <utility>

#include "core/enumnames.h"
#include "core/icontext.h"
#include "core/keyrecord.h"
#include "core/logsource.h"
#include "core/midifilter.h"
#include "core/objecttypes.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "io/bytereader.h"
#include "io/zt2file.h"
#include "notation/clef.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/pad.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "notation/scaleregion.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::io {

namespace {

// Offsets in the record tables count from the record's code; the body starts after it.
constexpr std::size_t kCodeSize = ZT2File::kCodeSize;

// The time signatures that the oldest files name by index.
constexpr std::pair<int, int> kOldTimeSignatures[] = {{4, 4}, {3, 4}, {2, 4}, {4, 8}, {3, 8}, {2, 8}};

constexpr int kMaximumKey = 7;

// The global record codes of files before revision 48; key signatures only in revision 24.
enum OldGlobalCode : std::uint16_t { kOldKeySigCode = 1, kOldTimeSigCode = 2, kOldTempoCode = 3, kOldPadCode = 4 };

int KeyFromStored(std::uint16_t accidentalCode, std::uint16_t count) {
    int key = static_cast<std::int8_t>(count & 0xFF);
    if (key >= 0 && MapFileAccidental(accidentalCode) != 3) key = -key;
    return key;
}

// The next record's code: the last word of every chained body.
std::uint16_t NextCode(const RecordBody& body) {
    return body.U16(body.Size());
}

}  // namespace

void ZT2File::ReadObjectList(ByteReader& in, const std::shared_ptr<Track>& track) {
    std::uint16_t code = in.U16();
    while (code != kEndCode) {
        // A song is read into a new one: stopped, the song in use stays as it was.
        if ((++m_recordsRead & 0xFFF) == 0 && m_progress && !m_progress->Continue(in.Position(), m_bytesToRead))
            throw LoadStopped();
        ReadObjectRecord(in, track, code);
        code = in.U16();
    }
}

void ZT2File::ReadObjectRecord(ByteReader& in, const std::shared_ptr<Track>& track, std::uint16_t code) {
    int kind = NoteObjectType;
    int leadTick = 0;
    std::size_t size = 0;
    std::size_t origin = kCodeSize;
    if (m_revision >= 28) {
        kind = ObjectTypeFromFileCode(static_cast<std::int16_t>(code));
        if (m_revision >= 29 && HasOwnLength(kind)) {
            std::uint16_t length = in.U16();
            if (length < 2) throw LoadFailure("A record's length is " + std::to_string(length) + ".");
            size = length - 2u;
            origin += 2;
        } else {
            size = m_revision >= 29 ? FixedBodySize(m_revision) : 22;
        }
        if (kind == OrnamentObjectType && m_revision <= 32) kind = NoteObjectType;
    } else {
        size = FixedBodySize(m_revision);
        leadTick = ScaleTick(code) + m_tickOffset;
    }
    RecordBody body(in.Take(size), origin);
    // A type without a reader costs only its body.
    if (const auto* codec = FindObjectRecordCodec(kind))
        codec->read(*this, {in, body, kind, leadTick, track});
    else
        Lose(ids::kLostRecordString, ids::kUnknownKindReasonString);
}

std::uint16_t ZT2File::ReadKeySigRecord(ByteReader& in, const std::shared_ptr<Stave>& stave) {
    RecordBody body(in.Take(StaveSubRecordBodySize(m_revision)), kCodeSize);
    std::size_t at = 6;
    int tick = 0;
    if (m_revision >= 30) {
        tick = ReadObjectTick(body, 2);
    } else {
        tick = ScaleTick(body.U16(2));
        at = 4;
    }
    int playStart = 0;
    if (m_revision >= 65) {
        playStart = body.S16(6);
        at = 8;
    }
    int key = KeyFromStored(body.U16(at), body.U16(at + 2));
    std::uint16_t next = NextCode(body);
    if (!PassesWithStave(MidiFilterFlag::KeySignatures)) return next;
    if (!stave) {
        LoseUnplaced(ids::kLostKeySigString, true, false);
        return next;
    }
    if (key < -kMaximumKey || key > kMaximumKey) {
        ReportError(LoadResString(ids::kLoadFileString), "Key signature of " + std::to_string(key) + " accidentals.");
        Lose(ids::kLostKeySigString, ids::kOutOfRangeReasonString);
        return next;
    }
    auto keySig = CreateKeySig(LoadServices(), stave, tick, KeyRecord{key, 0, 0}, playStart);
    AddCounted(m_song->GetKeySigList(), keySig, "Key");
    return next;
}

std::uint16_t ZT2File::ReadClefRecord(ByteReader& in, const std::shared_ptr<Stave>& stave) {
    RecordBody body(in.Take(StaveSubRecordBodySize(m_revision)), kCodeSize);
    int tick = 0;
    int type = 0;
    if (m_revision >= 30) {
        tick = ReadObjectTick(body, 2);
        type = NormaliseStoredKind(body.U16(6));
    } else {
        tick = ScaleTick(body.U16(2));
        type = NormaliseStoredKind(body.U16(4));
    }
    std::uint16_t next = NextCode(body);
    if (!PassesWithStave(MidiFilterFlag::KeySignatures)) return next;
    if (!stave) {
        LoseUnplaced(ids::kLostClefString, true, false);
        return next;
    }
    auto clef = CreateClef(LoadServices(), stave, tick, type);
    // Older files carry no size; theirs, and a size the clef dialog would not allow, stay at
    // the clef's default.
    if (int size = body.U16(8); m_revision >= 61 && size >= 10 && size <= 200) clef->SetScalePercent(size);
    m_song->GetKeySigList()->Attach(clef);
    Count("Clef");
    return next;
}

void ZT2File::AddCounted(NoteList* list, const std::shared_ptr<MusicObjectImpl>& object, const char* kind) {
    if (m_placed.AddFirst(*list, object)) Count(kind);
}

std::uint16_t ZT2File::ReadGlobalRecord(ByteReader& in, std::uint16_t code) {
    RecordBody body(in.Take(GlobalRecordBodySize(m_revision)), kCodeSize);
    int tick = ReadObjectTick(body, 2);
    std::uint16_t next = NextCode(body);
    if (m_revision < 48) {
        ReadOldGlobalRecord(body, code, tick);
        return next;
    }
    auto* globals = m_song->GetGlobalList();
    auto* notifier = m_notifier;
    auto* undo = m_context->GetUndoManager();
    auto withFlags = [&](const std::shared_ptr<MusicObjectImpl>& object, std::size_t offset, const char* kind) {
        if (m_revision >= 70) object->SetFlagsUnrecorded(DecodeNoteFlags(body.U16(offset)));
        if (kind) return AddCounted(globals, object, kind);
        globals->Add(object, 2);
    };
    switch (code) {
    case TimeSigObjectType: {
        int numerator = body.U8(6);
        int denominator = body.U8(7);
        bool alternate = m_revision >= 67 && body.S16(8) == 1;
        if (!PassesWithStave(MidiFilterFlag::TimeSignatures)) break;
        if (numerator == 0 || denominator == 0) {
            Lose(ids::kLostTimeSigString, ids::kOutOfRangeReasonString);
            break;
        }
        withFlags(CreateTimeSig(zt::ModelServices{m_context, m_song, notifier, undo}, tick, numerator, denominator,
                                alternate),
                  10, "Time");
        break;
    }
    case TempoObjectType:
        if (!PassesWithStave(MidiFilterFlag::Tempo) || !TakesTempo(body.U16(6))) break;
        withFlags(CreateTempo(zt::ModelServices{m_context, m_song, notifier, undo}, tick, body.U16(6)), 8, "Tempo");
        break;
    case JumpObjectType:
        BOOST_LOG_TRIVIAL(error) << "ztflload unexpected object type Jump found while loading file";
        Lose(ids::kLostRecordString, ids::kUnknownKindReasonString);
        break;
    case EndOfSongObjectType: {
        auto end = CreateEndOfSong(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
        if (m_revision >= 70) end->SetFlagsUnrecorded(DecodeNoteFlags(body.U16(10)));
        if (m_revision >= 50) {
            bool late = m_revision >= 73;
            end->SetIgnore(late ? body.S16(12) == 1 : true);
            end->SetEndOfPart(late && body.S16(14) == 1);
            end->SetEndOfSong(late && body.S16(16) == 1);
            end->SetJustifySystem(late ? body.S16(18) == 1 : true);
        }
        globals->Add(end, 2);
        break;
    }
    case RepeatStartObjectType:
    case RepeatEndObjectType:
    case DoubleBarObjectType:
        ReadBarLineRecord(body, code, tick);
        break;
    case PadObjectType:
        withFlags(CreatePad(zt::ModelServices{m_context, m_song, notifier, undo}, tick, body.S32(6)), 10, nullptr);
        break;
    case ScaleRegionObjectType: {
        bool relative = m_revision >= 50 && body.U16(10) == 1;
        std::shared_ptr<Stave> stave;
        if (int index = body.S16(12); m_revision >= 63 && index >= 0) stave = StaveAt(index);
        int extent = 0;
        if (int bits = body.U16(14); m_revision >= 74) extent = (bits & 1) ? 1 : (bits & 2) ? 2 : 0;
        globals->Add(CreateScaleRegion(zt::ModelServices{m_context, m_song, notifier, undo}, stave, tick, body.S32(6),
                                       relative, extent),
                     2);
        break;
    }
    default:
        Lose(ids::kLostRecordString, ids::kUnknownKindReasonString);
        break;
    }
    return next;
}

// Bar lines and end marks live in the global list; an object list may hold them all the same.
void ZT2File::ReadObjectListBarLine(const RecordBody& body, int kind) {
    if (!Passes(MidiFilterFlag::Ornament)) return;
    int tick = ReadObjectTick(body, 2);
    auto* notifier = m_notifier;
    auto* undo = m_context->GetUndoManager();
    std::shared_ptr<MusicObjectImpl> line;
    if (kind == EndOfSongObjectType) {
        auto end = CreateEndOfSong(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
        end->SetIgnore(m_revision >= 61 ? body.S16(14) == 1 : true);
        end->SetEndOfPart(m_revision >= 73 && body.S16(16) == 1);
        end->SetEndOfSong(m_revision >= 73 && body.S16(18) == 1);
        end->SetJustifySystem(m_revision >= 73 ? body.S16(20) == 1 : true);
        line = end;
    } else if (kind == RepeatStartObjectType) {
        line = CreateRepeatStart(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
    } else if (kind == RepeatEndObjectType) {
        line = CreateRepeatEnd(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
    } else {
        line = CreateDoubleBar(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
    }
    // Merged into one of its kind at the tick, as its global record is: a second one there
    // would be merged away the next time the song is read.
    m_song->GetGlobalList()->Add(line, 2);
}

void ZT2File::ReadBarLineRecord(const RecordBody& body, int code, int tick) {
    auto* notifier = m_notifier;
    auto* undo = m_context->GetUndoManager();
    std::shared_ptr<MusicObjectImpl> line;
    if (code == RepeatStartObjectType)
        line = CreateRepeatStart(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
    if (code == RepeatEndObjectType) line = CreateRepeatEnd(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
    if (code == DoubleBarObjectType) line = CreateDoubleBar(zt::ModelServices{m_context, m_song, notifier, undo}, tick);
    if (!line) return;
    if (m_revision >= 70) line->SetFlagsUnrecorded(DecodeNoteFlags(body.U16(10)));
    m_song->GetGlobalList()->Add(line, 2);
}

// Revisions 25 to 47 knew three global kinds under codes of their own.
void ZT2File::ReadOldGlobalRecord(const RecordBody& body, std::uint16_t code, int tick) {
    std::size_t field = m_revision >= 30 ? 6 : 4;
    auto* notifier = m_notifier;
    auto* undo = m_context->GetUndoManager();
    auto* globals = m_song->GetGlobalList();
    if (code == kOldTimeSigCode) {
        int numerator = body.U8(field);
        int denominator = body.U8(field + 1);
        if (m_revision <= 26) {
            std::uint16_t index = body.U16(field);
            if (index >= std::size(kOldTimeSignatures)) {
                ReportError(LoadResString(ids::kLoadFileString), LoadResString(ids::kInvalidEventString));
                Lose(ids::kLostTimeSigString, ids::kOutOfRangeReasonString);
                return;
            }
            std::tie(numerator, denominator) = kOldTimeSignatures[index];
        }
        if (!PassesWithStave(MidiFilterFlag::TimeSignatures)) return;
        if (numerator == 0 || denominator == 0) {
            Lose(ids::kLostTimeSigString, ids::kOutOfRangeReasonString);
            return;
        }
        AddCounted(
            globals,
            CreateTimeSig(zt::ModelServices{m_context, m_song, notifier, undo}, tick, numerator, denominator, false),
            "Time");
    } else if (code == kOldTempoCode) {
        if (!PassesWithStave(MidiFilterFlag::Tempo) || !TakesTempo(body.U16(field))) return;
        AddCounted(globals, CreateTempo(zt::ModelServices{m_context, m_song, notifier, undo}, tick, body.U16(field)),
                   "Tempo");
    } else if (code == kOldPadCode) {
        // The oldest pads have room for a 16-bit width only.
        int width = m_revision >= 30 ? body.S32(field) : body.S16(field);
        globals->Add(CreatePad(zt::ModelServices{m_context, m_song, notifier, undo}, tick, width), 2);
    } else {
        Lose(ids::kLostRecordString, ids::kUnknownKindReasonString);
    }
}

// Revision 24: key and time signatures only, each entry a code, a time and its values.
void ZT2File::ReadOldGlobalSection(ByteReader& in) {
    auto* notifier = m_notifier;
    auto* undo = m_context->GetUndoManager();
    for (std::uint16_t code = in.U16(); code != kEndCode; code = in.U16()) {
        int tick = ScaleTick(in.U16());
        if (code == kOldKeySigCode) {
            std::uint16_t accidental = in.U16();
            int key = KeyFromStored(accidental, in.U16());
            if (!PassesWithStave(MidiFilterFlag::KeySignatures)) continue;
            if (key < -kMaximumKey || key > kMaximumKey) {
                ReportError(LoadResString(ids::kLoadFileString), LoadResString(ids::kInvalidEventString));
                Lose(ids::kLostKeySigString, ids::kOutOfRangeReasonString);
                continue;
            }
            for (std::size_t number : {1u, 2u}) {
                auto keySig = CreateKeySig(zt::ModelServices{m_context, m_song, notifier, undo}, m_staveTable[number],
                                           tick, KeyRecord{key, 0, 0}, 0);
                AddCounted(m_song->GetKeySigList(), keySig, "Key");
            }
            continue;
        }
        if (code != kOldTimeSigCode) {
            ReportError(LoadResString(ids::kLoadFileString), LoadResString(ids::kInvalidEventString));
            Lose(ids::kLostRecordString, ids::kUnknownKindReasonString);
            in.U16();
        }
        std::uint16_t index = in.U16();
        if (index >= std::size(kOldTimeSignatures)) {
            ReportError(LoadResString(ids::kLoadFileString), LoadResString(ids::kInvalidEventString));
            if (code == kOldTimeSigCode) Lose(ids::kLostTimeSigString, ids::kOutOfRangeReasonString);
            continue;
        }
        if (!PassesWithStave(MidiFilterFlag::TimeSignatures)) continue;
        auto [numerator, denominator] = kOldTimeSignatures[index];
        AddCounted(
            m_song->GetGlobalList(),
            CreateTimeSig(zt::ModelServices{m_context, m_song, notifier, undo}, tick, numerator, denominator, false),
            "Time");
    }
}

namespace {

constexpr std::uint16_t kNoLink = 255;

// The string-table kind of a connector or beam, for the load's losses.
int LossKindOf(const MusicObjectImpl& object) {
    if (object.GetKind() == Tie::kKind) return ids::kLostTieString;
    if (object.GetKind() == Slur::kKind) return ids::kLostSlurString;
    if (object.GetKind() == Triplet::kKind) return ids::kLostTupletString;
    return ids::kLostBeamString;
}

// The load made each pending object and each link itself, so the kind tells the class: no cast
// across the hierarchy for each of a long song's thousands of beams and connectors.
bool IsConnectorKind(int kind) {
    return kind == Tie::kKind || kind == Slur::kKind || kind == Triplet::kKind;
}

TieImpl* AsConnector(MusicObjectImpl* object) {
    return object && IsConnectorKind(object->GetKind()) ? static_cast<TieImpl*>(object) : nullptr;
}

TieImpl* AsConnector(const std::shared_ptr<zt::ITieable>& link) {
    return link ? AsConnector(static_cast<MusicObjectImpl*>(link.get())) : nullptr;
}

Beam* AsBeam(MusicObjectImpl* object) {
    return object && object->GetKind() == Beam::kKind ? static_cast<Beam*>(object) : nullptr;
}

Beam* AsBeam(const std::shared_ptr<zt::ITieable>& link) {
    return link ? AsBeam(static_cast<MusicObjectImpl*>(link.get())) : nullptr;
}

// A pending connector that has not got both its notes, or a beam that has none yet.
bool IsUnfinished(const CConnectObject& entry) {
    if (AsBeam(entry.object.get())) return !entry.secondEndAttached;
    return !entry.firstEndAttached || !entry.secondEndAttached;
}

// Stored articulation and head type codes and the values they stand for.
int ArticulationFromStored(std::uint16_t code) {
    constexpr int values[] = {1, 2, 3, 4, 6, 5};
    return code < std::size(values) ? values[code] : 0;
}

int HeadTypeFromStored(std::uint16_t code) {
    return code == 0 ? 1 : code == 1 ? 2 : 0;
}

// Lets an earlier note's track be edited while the load turns a tie round: a track the file
// marks as not editable refuses the note's setters, which left the tie half turned, joined to
// one note at both ends and lost when the song was written.
class TrackEditableWhile {
public:
    explicit TrackEditableWhile(const std::shared_ptr<zt::ITieable>& note) {
        auto* object = note ? dynamic_cast<MusicObjectImpl*>(note.get()) : nullptr;
        auto track = object ? object->GetTrack() : nullptr;
        if (!track || track->IsEditable()) return;
        track->SetEditable(true);
        m_track = std::move(track);
    }
    ~TrackEditableWhile() {
        if (m_track) m_track->SetEditable(false);
    }
    TrackEditableWhile(const TrackEditableWhile&) = delete;
    TrackEditableWhile& operator=(const TrackEditableWhile&) = delete;

private:
    std::shared_ptr<Track> m_track;
};

// After a tie was turned round: the note that starts it holds it as its right tie, the note
// that ends it as its left one.
void PutTieOnItsSide(const std::shared_ptr<zt::ITieable>& note, const std::shared_ptr<zt::ITieable>& tie,
                     bool asRight) {
    if (!note) return;
    auto wrong = asRight ? note->GetTieLeft() : note->GetTieRight();
    if (wrong != tie) return;
    auto left = note->GetTieLeft();
    auto right = note->GetTieRight();
    note->SetTieLeft(right);
    note->SetTieRight(left);
}

}  // namespace

void ZT2File::DropPendingEntry(std::uint16_t fileId, const std::shared_ptr<Track>& track, bool beam) {
    auto found = FindConnectObject(m_pendingLinks, fileId);
    if (found == m_pendingLinks.end()) return;
    if ((*found)->object->GetTrack() == track)
        ReportError(LoadResString(ids::kLoadFileString),
                    LoadResString(beam ? ids::kDuplicateBeamString : ids::kDuplicateTieString));
    if (IsUnfinished(**found)) Lose(LossKindOf(*(*found)->object), ids::kIdTwiceReasonString);
    // The id is taken over by the new record, whatever its kind: a tie, slur or tuplet that got
    // one of its notes so far would stay in the song with a missing end (a beam keeps its notes).
    ReleasePendingEntry(**found);
    m_pendingLinks.erase(found);
}

void ZT2File::ReadConnectorRecord(const RecordBody& body, int kind, const std::shared_ptr<Track>& track) {
    if (m_filter && !m_filter->PassesNoteOnOff()) return;
    std::uint16_t fileId = body.U16(2);
    int flip = body.U16(4) == 0 ? 1 : 0;
    bool tie = kind == TieObjectType;
    int startHeight = tie ? 2 : 15;
    int endHeight = tie ? 2 : 15;
    int curveHeight = tie ? 4 : 20;
    if (m_revision >= 59) {
        startHeight = body.U16(6);
        endHeight = body.U16(8);
        curveHeight = body.U16(10);
    }
    DropPendingEntry(fileId, track, false);

    std::shared_ptr<TieImpl> connector;
    if (kind == TieObjectType)
        connector = CreateTie(LoadServices(), track, {}, nullptr, nullptr, flip, startHeight, endHeight, curveHeight);
    else if (kind == SlurObjectType)
        connector = CreateSlur(LoadServices(), track, {}, nullptr, nullptr, flip, startHeight, endHeight, curveHeight);
    else
        connector =
            CreateTriplet(LoadServices(), track, {}, nullptr, nullptr, flip, startHeight, endHeight, curveHeight);
    if (m_revision >= 61) {
        connector->SetStartCurveOffset(body.S16(12));
        connector->SetEndCurveOffset(body.S16(14));
        // A tuplet of no notes could not be drawn; such a count keeps the default.
        if (connector->GetKind() == Triplet::kKind && body.U16(16) > 0)
            static_cast<Triplet*>(connector.get())->SetCount(body.U16(16));
    }
    m_pendingLinks.push_back(MakeConnectObject(fileId, connector));
}

void ZT2File::ReadBeamRecord(const RecordBody& body, const std::shared_ptr<Track>& track) {
    if (m_filter && !m_filter->PassesNoteOnOff()) return;
    std::uint16_t fileId = body.U16(2);
    int first = body.S16(4);
    int second = body.S16(6);
    if (m_revision < 61) {
        first -= 65;
        second -= 65;
    }
    int stemDirection = body.U16(8) == 0 ? 1 : 0;
    DropPendingEntry(fileId, track, true);
    auto beam = CreateBeam(LoadServices(), track, {}, first, second, stemDirection);
    m_pendingLinks.push_back(MakeConnectObject(fileId, beam));
}

void ZT2File::ReadNoteRecord(ByteReader& in, const RecordBody& body, int leadTick,
                             const std::shared_ptr<Track>& track) {
    // Each field follows the ones before it; which fields a file has depends on its revision.
    // They are read from a copy of the fixed record, zeros past the body's end, as the body
    // reads them: one check for the record instead of one for each word.
    std::array<std::uint8_t, kFixedRecordSize - kCodeSize> fixed;
    body.CopyTo(fixed, kCodeSize);
    std::size_t at = 2;
    auto word = [&fixed, &at ]() __attribute__((always_inline)) {
        std::uint16_t value = 0;
        const std::size_t field = at - kCodeSize;
        if (field + 1 < fixed.size()) value = static_cast<std::uint16_t>(fixed[field] | (fixed[field + 1] << 8));
        at += 2;
        return value;
    };
    int tick = leadTick;
    if (m_revision >= 28) {
        tick = ReadObjectTick(body, 2);
        at = m_revision >= 30 ? 6 : 4;
    }
    int playStart = 0;
    int durationOffset = 0;
    int horizontalOffset = 0;
    if (m_revision >= 56) {
        playStart = static_cast<std::int16_t>(word());
        durationOffset = static_cast<std::int16_t>(word());
        horizontalOffset = static_cast<std::int16_t>(word());
    }
    int tone = static_cast<std::int16_t>(word());
    if (m_revision < 61) tone -= 65;
    // Held in 16 bits, as the file holds it: a longer note keeps the longest length rather than
    // wrapping round to a short one.
    int duration = std::min(ScaleTick(word()), 0xFFFF);
    int velocity = word() & 0xFF;
    int patch = word();
    int channel = word() & 0xFF;
    NoteFlags flags = DecodeNoteFlags(static_cast<std::uint16_t>(word() & ~1u));
    std::shared_ptr<Stave> otherStave;
    const auto& stave = StaveOf(m_revision >= 25 ? word() >> 8 : 1, otherStave);
    std::array<std::uint16_t, 7> ids;
    ids.fill(kNoLink);
    if (m_revision >= 45) {
        for (auto& id : ids) id = word();
    } else if (m_revision >= 28) {
        ids[0] = word();
        ids[1] = word();
        ids[6] = word();
    }
    int stemDirection = 1;
    bool headFlipped = false;
    if (m_revision >= 34) {
        stemDirection = word() == 0 ? 1 : 0;
        headFlipped = word() != 0;
    }
    int tripletNote = m_revision >= 49 ? word() : 0;
    int graceNote = m_revision >= 56 && word() == 1 ? 1 : 0;
    bool showAccidental = false;
    int accidentalOffset = 0;
    if (m_revision >= 54) {
        std::uint16_t show = word();
        if (m_revision >= 58 && m_revision < 72) {
            showAccidental = (show & 0xFF) != 0;
            accidentalOffset = static_cast<std::int8_t>(show >> 8);
        } else {
            showAccidental = show != 0;
        }
    }
    if (m_revision >= 72) accidentalOffset = static_cast<std::int16_t>(word());
    int articulation = 1;
    int headKind = 1;
    if (m_revision >= 55) {
        articulation = ArticulationFromStored(word());
        headKind = HeadTypeFromStored(word());
    }
    std::uint16_t option = m_revision >= 69 ? word() : 0;
    int count = m_revision >= 39 ? word() : 0;
    if (m_countFix && m_countFix->at == in.Position()) {
        count = static_cast<int>(m_countFix->count);
        Mend(ids::kLostNoteString, ids::kWrongCountReasonString);
    }

    Note::AfterTouches points;
    if (count > 0) {
        RecordBody block(in.Take(static_cast<std::size_t>(count) * 6));
        for (int i = 0; i < count; ++i)
            points.emplace_back(ScaleTick(block.S32(static_cast<std::size_t>(i) * 6)),
                                block.S16(static_cast<std::size_t>(i) * 6 + 4));
    }
    bool inRange = tone >= m_lowestPitch && tone <= m_highestPitch;
    if (!inRange || !stave || !track || (m_filter && !m_filter->PassesNoteOnOff())) {
        ReportError(LoadResString(ids::kLoadFileString), LoadResString(ids::kNoteOutOfRangeString));
        if (m_filter && !m_filter->PassesNoteOnOff()) return;
        if (!inRange)
            Lose(ids::kLostNoteString, ids::kOutOfRangeReasonString);
        else
            LoseUnplaced(ids::kLostNoteString, !stave, !track);
        return;
    }
    // Only a note that is placed takes its connectors' ends: one left out must leave them
    // open, so that a connector without its other note is dropped at the end of the load.
    // Made in place: no second array of seven links to move from and let go.
    CConnectObject* beamEntry = nullptr;
    const NoteLinks links = m_revision >= 28 ? ReadNoteLinks(ids, track, beamEntry) : NoteLinks{};
    bool editable = track->IsEditable();
    if (!editable) track->SetEditable(true);
    auto note = CreateNote(LoadServices(), track, stave,
                           {.tick = tick,
                            .tone = tone,
                            .flags = flags,
                            .channel = channel,
                            .graceNote = graceNote,
                            .tripletNote = tripletNote,
                            .playStartOffset = playStart,
                            .durationOffset = durationOffset,
                            .horizontalOffset = horizontalOffset},
                           {.duration = duration,
                            .velocity = velocity,
                            .patch = patch,
                            .stemDirection = stemDirection,
                            .headFlipped = headFlipped,
                            .headKind = headKind,
                            .articulation = articulation,
                            .showAccidental = showAccidental,
                            .afterTouches = std::move(points),
                            .accidentalOffset = accidentalOffset},
                           links);
    note->SetNoteOptionUnrecorded(option);
    // The one reference the load holds is handed on as each step needs it, never copied: a
    // long song's notes would each count it up and down again.
    auto* persistable = static_cast<IPersistable*>(note.get());
    std::shared_ptr<ITieable> tieable(std::move(note));
    AttachLoadedNote(tieable, links, beamEntry);
    // Filed by the load, which holds the note and the song it is made for: no lock of the song
    // through the note, nor a reference the note takes to itself.
    m_song->GetNoteList()->Add(NoteList::Entry(std::move(tieable), persistable), 0);
    Count("Note");
    if (!editable) track->SetEditable(false);
}

namespace {

// The name a connector kind is counted under in the load's result.
const char* ConnectorCountName(int kind) {
    if (kind == Tie::kKind) return "Ties";
    if (kind == Slur::kKind) return "Slurs";
    return "Triplets";
}

}  // namespace

ZT2File::NoteLinks ZT2File::ReadNoteLinks(const NoteLinkIds& ids,
                                          const std::shared_ptr<Track>& track, CConnectObject*& beamEntry) {
    static constexpr int kinds[] = {Tie::kKind, Tie::kKind, Slur::kKind, Slur::kKind, Triplet::kKind, Triplet::kKind};
    NoteLinks links{};
    for (std::size_t i = 0; i < MusicObjectImpl::BeamLink; ++i)
        if (ids[i] != kNoLink) links[i] = AttachConnectorEnd(kinds[i], ids[i], static_cast<int>(i % 2), track);
    const std::uint16_t beamId = ids[MusicObjectImpl::BeamLink];
    if (beamId == kNoLink) return links;
    auto found = FindConnectObject(m_pendingLinks, beamId);
    if (found == m_pendingLinks.end()) {
        BOOST_LOG_TRIVIAL(error) << "zt2file missing beam id " << beamId << " while loading file";
        LoseMissingLink(ids::kLostBeamString, beamId);
        return links;
    }
    auto* beam = AsBeam((*found)->object.get());
    if (!beam) return links;
    links[MusicObjectImpl::BeamLink] = (*found)->object;
    beamEntry = found->get();
    // The beam's later notes join the beam that their first one put in the song; only a
    // beam not yet placed needs a look at its notes.
    if ((*found)->secondEndAttached) return links;
    if (beam->CountLiveNotes() > 0) {
        BOOST_LOG_TRIVIAL(info) << "zt2file dropping non-empty beam while loading file";
        return links;
    }
    beam->SetTrack(track);
    beam->AddToSongList(0);
    Count("Beam");
    (*found)->secondEndAttached = true;
    return links;
}

std::shared_ptr<ITieable> ZT2File::AttachConnectorEnd(int kind, std::uint16_t fileId, int end,
                                                      const std::shared_ptr<Track>& track) {
    auto found = FindConnectObject(m_pendingLinks, fileId);
    if (found == m_pendingLinks.end()) {
        ReportError(LoadResString(ids::kLoadFileString), LoadResString(ids::kTieLeftNotStoredString));
        LoseMissingLink(kind == Tie::kKind    ? ids::kLostTieString
                        : kind == Slur::kKind ? ids::kLostSlurString
                                              : ids::kLostTupletString,
                        fileId);
        return nullptr;
    }
    auto& entry = **found;
    bool& attached = end == 0 ? entry.firstEndAttached : entry.secondEndAttached;
    if (entry.object->GetKind() != kind || attached) {
        // A third note names it, or a note names it as another kind: the link is not made.
        Lose(LossKindOf(*entry.object), ids::kIdTwiceReasonString);
        return nullptr;
    }
    entry.object->SetTrack(track);
    if (!entry.firstEndAttached && !entry.secondEndAttached) {
        entry.object->AddToSongList(0);
        Count(ConnectorCountName(kind));
    }
    attached = true;
    return entry.object;
}

void ZT2File::AttachLoadedNote(const std::shared_ptr<ITieable>& note, const NoteLinks& links,
                               CConnectObject* beamEntry) {
    using Link = MusicObjectImpl::LinkIndex;
    if (auto* tie = AsConnector(links[Link::TieLeft])) {
        tie->SetToNote(note);
        if (auto start = tie->GetFromNote(); start && start->GetTick() > note->GetTick()) {
            const TrackEditableWhile editable(start);
            tie->SetFromNote(note);
            tie->SetToNote(start);
            PutTieOnItsSide(note, links[Link::TieLeft], true);
            PutTieOnItsSide(start, links[Link::TieLeft], false);
        }
    }
    if (auto* tie = AsConnector(links[Link::TieRight])) {
        tie->SetFromNote(note);
        if (auto finish = tie->GetToNote(); finish && finish->GetTick() < note->GetTick()) {
            const TrackEditableWhile editable(finish);
            tie->SetFromNote(finish);
            tie->SetToNote(note);
            PutTieOnItsSide(finish, links[Link::TieRight], true);
            PutTieOnItsSide(note, links[Link::TieRight], false);
        }
    }
    for (auto [left, right] :
         {std::pair{Link::SlurLeft, Link::SlurRight}, std::pair{Link::TripletLeft, Link::TripletRight}}) {
        if (auto* connector = AsConnector(links[left])) connector->SetToNote(note);
        if (auto* connector = AsConnector(links[right])) connector->SetFromNote(note);
    }
    // The beam's notes are put in order when its entry is released, if they did not come in order.
    auto* beam = AsBeam(links[Link::BeamLink]);
    if (!beam || !beamEntry) return;
    beam->AppendNote(note);
    const int tick = note->GetTick();
    const int tone = note->GetTone();
    auto& entry = *beamEntry;
    if (entry.notesAppended > 0 && (tick < entry.lastTick || (tick == entry.lastTick && tone < entry.lastTone)))
        entry.notesInOrder = false;
    ++entry.notesAppended;
    entry.lastTick = tick;
    entry.lastTone = tone;
}

void ZT2File::UnhookPendingConnector(const CConnectObject& entry) {
    if (entry.firstEndAttached && entry.secondEndAttached) return;
    auto* connector = AsConnector(entry.object.get());
    if (!connector) return;
    auto start = connector->GetFromNote();
    auto finish = connector->GetToNote();
    int kind = connector->GetKind();
    auto clear = [kind](const std::shared_ptr<ITieable>& note, bool right) {
        if (!note) return;
        if (kind == Tie::kKind) right ? note->SetTieRight(nullptr) : note->SetTieLeft(nullptr);
        if (kind == Slur::kKind) right ? note->SetSlurRight(nullptr) : note->SetSlurLeft(nullptr);
        if (kind == Triplet::kKind) right ? note->SetTripletRight(nullptr) : note->SetTripletLeft(nullptr);
    };
    clear(start, true);
    clear(finish, false);
}

void ZT2File::ReleasePendingEntry(const CConnectObject& entry) {
    // No note joins the beam after this. The notes a load appends all live on in the song's
    // list, so those that came in order are in order.
    if (auto* beam = AsBeam(entry.object.get())) {
        if (!entry.notesInOrder) beam->FinishAppending();
        if (entry.secondEndAttached && entry.notesAppended < 2) m_shortBeams.push_back(entry.object);
    }
    UnhookPendingConnector(entry);
    // A connector with one note only would be drawn and played from a missing end.
    bool half = entry.firstEndAttached != entry.secondEndAttached;
    if (!half || !AsConnector(entry.object.get()) || !entry.object->IsInSongList()) return;
    entry.object->RemoveFromSongList(0);
    Uncount(ConnectorCountName(entry.object->GetKind()), 1);
}

void ZT2File::ResolvePendingLinks() {
    for (const auto& entry : m_pendingLinks) {
        // A beam that got a note joined the song; one left with a single note is taken out below.
        if (IsUnfinished(*entry)) Lose(LossKindOf(*entry->object), ids::kNoteMissingReasonString);
        ReleasePendingEntry(*entry);
    }
    m_pendingLinks.clear();
    m_missingLinks.clear();
    // A song that had no extras before holds the beams of this load only: the short ones are
    // known, and the list need not be walked for them.
    auto* extras = m_song->GetExtrasList();
    int unused = m_extrasFromFileOnly ? extras->EraseBeams(m_shortBeams) : extras->FixBeams();
    m_shortBeams.clear();
    BOOST_LOG_TRIVIAL(error) << zt::LogAt("zt2file") << " " << unused << " unused beams found in list";
    Uncount("Beam", unused);
    for (int i = 0; i < unused; ++i) Lose(ids::kLostBeamString, ids::kNoteMissingReasonString);
}

void ZT2File::LoseMissingLink(int kind, std::uint16_t fileId) {
    if (m_missingLinks.insert({kind, fileId}).second) Lose(kind, ids::kNotInFileReasonString);
}

}  // namespace zt::io
