// Writing the records of the song file: stave sub-records, global records and object records.
// Every record is built whole, with the fields a kind does not use written as zero.

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <cmath>

#include "core/enumnames.h"
#include "core/midifilter.h"
#include "core/objecttypes.h"
#include "io/bytereader.h"
#include "io/zt2file.h"
#include "notation/clef.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/pad.h"
#include "notation/scaleregion.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/tieimpl.h"
#include "notes/triplet.h"
#include "song/stave.h"

namespace zt::io {

namespace {

// The lowest bit of the encoded flags is cleared before it reaches the file. WriteNoteRecord does
// the same with its own flag word, so the two must change together.
std::uint16_t FlagWord(const MusicObjectImpl& object) {
    return static_cast<std::uint16_t>(EncodeNoteFlags(object.GetFlags()) & ~1u);
}

void RepeatWord(ByteWriter& out, std::uint16_t word, int times) {
    for (int i = 0; i < times; ++i) out.U16(word);
}

}  // namespace

// Both kinds have three words behind the tick, which is why the clef ends with a zero word. The
// key signature filter governs clefs too, and an object that is neither kind writes nothing.
void ZT2File::WriteStaveSubRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) const {
    if (!PassesWithStave(MidiFilterFlag::KeySignatures) || !IsWritten(*object)) return;
    if (auto keySig = std::dynamic_pointer_cast<KeySig>(object)) {
        int key = keySig->GetKeyNumber();
        out.U16(kKeySigRecordCode);
        WriteTick(out, keySig->GetTick());
        out.S16(static_cast<std::int16_t>(keySig->GetPlayStartOffset()));
        // A word for the sign goes ahead of the key number, and zero counts as positive. Key 2 is
        // stored as 1, 2, and key -3 as 0xFFFF, 0xFFFD.
        out.U16(key >= 0 ? 1 : 0xFFFF);
        out.U16(static_cast<std::uint16_t>(key));
    } else if (auto clef = std::dynamic_pointer_cast<CClef>(object)) {
        out.U16(kClefRecordCode);
        WriteTick(out, clef->GetTick());
        out.U16(static_cast<std::uint16_t>(NormaliseStoredKind(clef->GetClefType())));
        out.U16(static_cast<std::uint16_t>(clef->GetScalePercent()));
        out.U16(0);
    }
}

// Each kind writes its type, its tick and then exactly 14 bytes. A time signature has two bytes,
// one word and five flag words; a tempo has one word and six flag words. A changed branch must
// keep to 14 bytes, because nothing here pads the record afterwards.
void ZT2File::WriteGlobalRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) const {
    if (!object || !IsWritten(*object)) return;
    int type = object->GetObjectType();
    // Tests the filter before it writes the type and tick, so a kind that is filtered out leaves
    // the output untouched. Each branch that writes must call it ahead of its own fields and stop
    // when it returns false.
    auto start = [&](MidiFilterFlag flag) {
        if (!PassesWithStave(flag)) return false;
        out.U16(static_cast<std::uint16_t>(type));
        WriteTick(out, object->GetTick());
        return true;
    };
    std::uint16_t flags = FlagWord(*object);
    // Both the class and the type number must match. An object that passes the cast but reports
    // another type moves on to the later branches, and one that matches none of them writes
    // nothing.
    if (auto timeSig = std::dynamic_pointer_cast<TimeSig>(object); timeSig && type == TimeSig::ObjectType) {
        if (!start(MidiFilterFlag::TimeSignatures)) return;
        out.U8(static_cast<std::uint8_t>(timeSig->GetNumerator()));
        out.U8(static_cast<std::uint8_t>(timeSig->GetDenominator()));
        out.U16(timeSig->IsAlternateDisplay() ? 1 : 0);
        RepeatWord(out, flags, 5);
    } else if (auto tempo = std::dynamic_pointer_cast<Tempo>(object); tempo && type == Tempo::ObjectType) {
        if (!start(MidiFilterFlag::Tempo)) return;
        out.U16(tempo->GetTempo());
        RepeatWord(out, flags, 6);
    } else if (type == JumpObjectType) {
        BOOST_LOG_TRIVIAL(error) << "ztflsave unexpected object type Jump found while saving file";
    } else if (auto end = std::dynamic_pointer_cast<EndOfSong>(object); end && type == EndOfSong::ObjectType) {
        if (!start(MidiFilterFlag::Tempo)) return;
        out.S32(0);
        out.U16(flags);
        for (bool on : {end->IsIgnore(), end->IsEndOfPart(), end->IsEndOfSong(), end->IsJustifySystem()})
            out.U16(on ? 1 : 0);
    } else if (type == RepeatStartObjectType || type == RepeatEndObjectType || type == DoubleBarObjectType) {
        if (!start(MidiFilterFlag::Tempo)) return;
        out.S32(0);
        RepeatWord(out, flags, 5);
    } else if (auto pad = std::dynamic_pointer_cast<Pad>(object); pad && type == Pad::ObjectType) {
        if (!start(MidiFilterFlag::Tempo)) return;
        out.S32(pad->GetWidth());
        RepeatWord(out, flags, 5);
    } else if (auto space = std::dynamic_pointer_cast<ScaleRegion>(object); space && type == ScaleRegion::ObjectType) {
        if (!start(MidiFilterFlag::Tempo)) return;
        out.S32(space->GetFactor());
        out.U16(space->IsRelativeToGlobalWidth() ? 1 : 0);
        auto stave = space->GetStave();
        // 0xFFFF stands for a scale region without a stave, so that it is not mistaken for one on
        // a stave with a real number.
        out.U16(stave ? static_cast<std::uint16_t>(stave->GetNumber()) : 0xFFFF);
        int extent = space->GetExtent();
        // Extents 1 and 2 are stored as they are, and other values become 0.
        out.U16(static_cast<std::uint16_t>(extent == 1 || extent == 2 ? extent : 0));
        out.U16(0);
        out.U16(0);
    }
}

void ZT2File::WriteObjectRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    if (!object) return;
    // The type number picks the writer from the codec table. A type without an entry is passed
    // over without a message.
    if (const auto* codec = FindObjectRecordCodec(object->GetObjectType())) codec->write(*this, out, object);
}

void ZT2File::PadFixedRecord(ByteWriter& out, std::size_t start) {
    // The start must be the output size taken before the record's first byte. Limiting the written
    // size to the fixed size keeps the unsigned subtraction from wrapping: a record that already
    // fills it gets no zeros.
    out.Zeros(kFixedRecordSize - std::min(kFixedRecordSize, out.Size() - start));
}

// The id 255 means no link in the file, so it is not handed out. The first test covers a counter
// that starts at 255, the second moves it on as soon as it gets there: after 254 is given out the
// counter stands at 256.
std::uint16_t ZT2File::TakeFileId() {
    if (m_nextFileId == 255) ++m_nextFileId;
    std::uint16_t id = m_nextFileId++;
    if (m_nextFileId == 255) ++m_nextFileId;
    return id;
}

namespace {

// A null note counts as not selected, so when part of a song is saved, a connector with a missing
// end is left out.
bool Selected(const std::shared_ptr<zt::ITieable>& note) {
    return note && note->IsSelected();
}

// Articulations 1 to 4 are stored one lower, but the last two do not follow that pattern: 5 stays
// 5 and 6 becomes 4. Values outside 1 to 6 are stored as 255.
std::uint16_t ArticulationCode(int articulation) {
    constexpr std::uint16_t codes[] = {0, 1, 2, 3, 5, 4};
    return articulation >= 1 && articulation <= 6 ? codes[articulation - 1] : 255;
}

std::uint16_t HeadTypeCode(int headKind) {
    return headKind == 1 ? 0 : headKind == 2 ? 1 : 255;
}

// The file id a connector got in this save, or 255 when it has none.
std::uint16_t FileIdOf(const std::shared_ptr<zt::ITieable>& link) {
    const auto* object = AsNotationObject(link.get());
    // A mark word of 0 means that the connector got no record in this save. The link is then
    // written as none, so the file does not point to a record it lacks.
    return object && object->GetMarkWord() != 0 ? object->GetMarkWord() : 255;
}

}  // namespace

void ZT2File::WriteNoteFileIds(ByteWriter& out, const MusicObjectImpl& object) {
    for (std::uint16_t id : NoteFileIds(object)) out.U16(id);
}

ZT2File::NoteLinkIds ZT2File::NoteFileIds(const MusicObjectImpl& object) {
    // The links' order is the file's: tie, slur and tuplet, left and right, then the beam.
    NoteLinkIds ids;
    ids.fill(255);
    // Most notes have no curved link at all.
    if (object.HasCurvedLinks()) {
        // The link index is also the place in the file, so the order of the LinkIndex values is
        // part of the format. The beam is handled outside the loop because HasCurvedLinks does not
        // speak for it.
        for (int index = MusicObjectImpl::TieLeft; index < MusicObjectImpl::BeamLink; ++index)
            ids[static_cast<std::size_t>(index)] =
                FileIdOf(object.LinkAt(static_cast<MusicObjectImpl::LinkIndex>(index)));
    }
    ids[MusicObjectImpl::BeamLink] = FileIdOf(object.LinkAt(MusicObjectImpl::BeamLink));
    return ids;
}

void ZT2File::WriteConnectorRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    // A kind names one class: no cast across the hierarchy for each of a song's connectors.
    const int kind = object ? object->GetKind() : 0;
    auto* connector = kind == Tie::kKind || kind == Slur::kKind || kind == Triplet::kKind
                          ? static_cast<TieImpl*>(object.get())
                          : nullptr;
    if (!connector || (m_filter && !m_filter->PassesNoteOnOff()) || (object->GetMarkWord() & 1)) return;
    // When part of a song is saved, a connector goes along if it and the notes at both its ends
    // are selected. Otherwise the file would hold a connector whose other end is not there.
    if (!m_wholeSong &&
        !(object->IsSelected() && Selected(connector->GetFromNote()) && Selected(connector->GetToNote())))
        return;
    // The id goes into the record and into the object's mark word. Notes and ornaments written
    // later find it there through FileIdOf, so connectors have to be written first.
    std::uint16_t id = TakeFileId();
    object->SetMarkWord(id);
    // Written in place, then zeros to the fixed size.
    const std::size_t start = out.Size();
    out.U16(static_cast<std::uint16_t>(object->GetObjectType()));
    out.U16(id);
    out.U16(connector->GetFlip() == 1 ? 0 : 1);
    out.U16(static_cast<std::uint16_t>(connector->GetStartCurveExtension()));
    out.U16(static_cast<std::uint16_t>(connector->GetEndCurveExtension()));
    out.U16(static_cast<std::uint16_t>(connector->GetCurvature()));
    out.S16(static_cast<std::int16_t>(connector->GetStartCurveOffset()));
    out.S16(static_cast<std::int16_t>(connector->GetEndCurveOffset()));
    // The count is stored for tuplets; ties and slurs have 0 in its place. The cast relies on the
    // kind tested at the top.
    out.U16(kind == Triplet::kKind ? static_cast<std::uint16_t>(static_cast<Triplet*>(connector)->GetCount()) : 0);
    PadFixedRecord(out, start);
}

void ZT2File::WriteBeamRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto beam = ObjectAs<Beam>(object);
    if (!beam || (m_filter && !m_filter->PassesNoteOnOff()) || (object->GetMarkWord() & 1)) return;
    if (!m_wholeSong) {
        if (!beam->IsSelected()) return;
        // One unselected note is enough to leave the beam out of a partial save, even if the beam
        // itself is selected.
        for (const auto& note : beam->GetLiveNotes())
            if (!Selected(note)) return;
    }
    std::uint16_t id = TakeFileId();
    object->SetMarkWord(id);
    // Written in place, then zeros to the fixed size.
    const std::size_t start = out.Size();
    out.U16(Beam::ObjectType);
    out.U16(id);
    out.U16(static_cast<std::uint16_t>(beam->GetLeftEnd()));
    out.U16(static_cast<std::uint16_t>(beam->GetRightEnd()));
    out.U16(beam->GetTailFlag() == 1 ? 0 : 1);
    PadFixedRecord(out, start);
    BOOST_LOG_TRIVIAL(info) << "ztflsave saving beam";
}

void ZT2File::WriteNoteRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    // A plain pointer: a shared one costs two atomic counts for each of a long song's notes.
    auto* note = ObjectAs<Note>(object.get());
    if (!note || (m_filter && !m_filter->PassesNoteOnOff()) || !IsWritten(*note) || (note->GetMarkWord() & 1)) return;
    const auto word = [](auto value) { return static_cast<std::uint16_t>(value); };
    // The tick is split into two words, the low one first. A stored tick of 70000 becomes 4464 and
    // 1, since 65536 + 4464 = 70000.
    const auto tick = static_cast<std::uint32_t>(StoredTick(note->GetTick()));
    const auto ids = NoteFileIds(*note);
    const auto& points = note->GetAfterTouches();
    // Without a filter the aftertouch points are saved. When a filter holds them back, the count
    // in the record's last word is 0 too, so that word agrees with what follows the record.
    const bool withPoints = !m_filter || m_filter->PassesAfterTouch();
    // The record fills its fixed size exactly.
    const std::array<std::uint16_t, kFixedRecordSize / 2> record{
        word(Note::ObjectType),
        word(tick & 0xFFFF),
        word(tick >> 16),
        word(note->GetPlayStartOffset()),
        word(note->GetDurationOffset()),
        word(note->GetXOffset()),
        word(note->GetTone()),
        word(m_timeScale == 1.0 ? note->GetDuration() : std::lround(note->GetDuration() / m_timeScale)),
        note->GetVelocity(),
        note->GetPatch(),
        note->GetChannel(),
        word(EncodeNoteFlags(note->GetFlags()) & ~1u),
        word(StaveNumberOf(*note) << 8),
        ids[0],
        ids[1],
        ids[2],
        ids[3],
        ids[4],
        ids[5],
        ids[6],
        word(note->GetTailFlag() == 1 ? 0 : 1),
        word(note->IsHeadFlipped() ? 1 : 0),
        word(note->GetTripletNote()),
        word(note->IsGraceNote() == 1 ? 1 : 0),
        word(note->GetShowAccidental() ? 1 : 0),
        word(note->GetAccidentalOffset()),
        ArticulationCode(note->GetArticulation()),
        HeadTypeCode(note->GetHeadKind()),
        note->GetNoteOption(),
        word(withPoints ? points.size() : 0)};
    StoreWords(out, record);
    // The lowest bit of the mark word says that this note is written. The test at the top looks at
    // it, so a note met again in the same save does not get a second record.
    note->SetMarkWord(static_cast<std::uint16_t>(note->GetMarkWord() | 1));
    if (!withPoints) return;
    // The points follow the fixed record, six bytes each: a 32-bit offset and a 16-bit value. Two
    // points add 12 bytes. Offsets are divided by the time scale like the note's duration, so both
    // stay in the same unit.
    for (const auto& point : points) {
        out.S32(static_cast<std::int32_t>(point.GetOffset() / m_timeScale));
        out.S16(static_cast<std::int16_t>(point.GetValue()));
    }
}

}  // namespace zt::io
