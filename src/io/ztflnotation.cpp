// The song file's records of the notation objects a track holds besides notes: ornaments,
// regions, bar lines met in an object list, texts, lyrics, guitar chords and symbols. Texts,
// lyrics, chords and symbols carry their own length; the others are fixed records.

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <limits>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/midifilter.h"
#include "core/objecttypes.h"
#include "core/resourceids.h"
#include "io/bytereader.h"
#include "io/zt2file.h"
#include "notation/crescendoregion.h"
#include "notation/decrescendoregion.h"
#include "notation/endofsong.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notation/lyric.h"
#include "notation/multibarrestregion.h"
#include "notation/ornament.h"
#include "notation/pedalregion.h"
#include "notation/pedalupregion.h"
#include "notation/repeatcontinue.h"
#include "notation/repeatregion.h"
#include "notation/sharedfont.h"
#include "notation/symbol.h"
#include "notation/symboldefinition.h"
#include "notation/text.h"
#include "platform/kit/textcodec.h"
#include "song/song.h"
#include "song/stave.h"

namespace zt::io {

namespace {

constexpr std::size_t kFontFieldSize = SharedFont::kStoredSize;
// Word counts are 16 bits and the length word (2 N - 2) too: the longest texts that fit.
constexpr std::size_t kMaximumTextLength = 32704;
// A lyric of N bytes takes N + 62 words, so the length word is 2 N + 122. At N = 32706 that is
// 65534, the highest even value 16 bits hold. A text takes N + 64 words, two more, so its limit
// above is two bytes lower. Changing the field layout of either record means working its limit out
// again.
constexpr std::size_t kMaximumLyricLength = 32706;

// The cut applies to the copy that goes into the file; the object in the song keeps its full text.
// A text of exactly the maximum passes unchanged, and a longer one is logged with its real size
// before it is cut.
std::string StoredText(const std::string& text, std::size_t maximum) {
    if (text.size() <= maximum) return text;
    BOOST_LOG_TRIVIAL(error) << "ztflsave text of " << text.size() << " bytes cut to " << maximum;
    return owl::CutText(text, maximum);
}

// An own-length record of W words: its length word 2 W - 2 put in place, zeros to 2 W bytes.
void FinishOwnLengthRecord(ByteWriter& out, ByteWriter& record, std::size_t words) {
    // The word count is a minimum. Taking the larger of the two keeps the unsigned subtraction on
    // the next line from wrapping when the fields already fill more than that. For 74 words and
    // 119 bytes of fields the size is 148, so 29 zeros follow and the length word becomes 146.
    std::size_t size = std::max(2 * words, record.Size());
    record.Zeros(size - record.Size());
    record.PatchU16(2, static_cast<std::uint16_t>(size - 2));
    out.Append(record);
}

}  // namespace

// ---- Reading ----

void ZT2File::ReadOrnamentRecord(const RecordBody& body, const std::shared_ptr<Track>& track) {
    if (!Passes(MidiFilterFlag::Ornament)) return;
    // The fields start behind the two-byte type code. ReadTickField takes the position by
    // reference and leaves it behind the tick, so the offsets that follow count from the tone word
    // and not from the start of the record.
    std::size_t at = 2;
    int tick = ReadTickField(body, at);
    int tone = StoredTone(body.U16(at));
    int staveIndex = body.U16(at + 2);
    int glyph = body.U16(at + 4);
    // Files before revision 46 have no offset word, so it counts as 0 there instead of being taken
    // from whatever stands at that place.
    int offset = m_revision >= 46 ? body.S16(at + 6) : 0;
    auto stave = StaveAt(staveIndex);
    // This test has to come before the clef correction, which dereferences the stave. The two
    // flags tell the loss report whether the stave, the track or both were missing.
    if (!stave || !track) return LoseUnplaced(ids::kLostOrnamentString, !stave, !track);
    tone = ClefCorrected(tone, *stave, tick, 0);
    NoteLinks links{};
    CConnectObject* beamEntry = nullptr;
    // From revision 61 the link ids follow the offset word, in the order NoteFileIds gives them
    // when saving. They are resolved before the ornament is made because its creation takes the
    // links, and the beam entry found on the way is kept for AttachLoadedNote. Older files leave
    // the links empty and the entry null, and the same calls still run.
    if (m_revision >= 61) {
        NoteLinkIds ids{};
        for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = body.U16(at + 8 + 2 * i);
        links = ReadNoteLinks(ids, track, beamEntry);
    }
    auto ornament = CreateOrnament(LoadServices(), track, stave, tick, tone, glyph, offset, links);
    ornament->AddToSongList(0);
    AttachLoadedNote(ornament, links, beamEntry);
    Count("Ornament");
}

// One fixed layout serves the region kinds: type, tick, tone, stave and end tick, then a number
// for repeats and multi-bar rests. The kind picks the class to create. A kind without a class, or
// a missing stave or track, ends in a reported loss, and nothing is added to the song.
void ZT2File::ReadRegionRecord(const RecordBody& body, int kind, const std::shared_ptr<Track>& track) {
    if (!Passes(MidiFilterFlag::Ornament)) return;
    std::size_t at = 2;
    int tick = ReadTickField(body, at);
    int tone = StoredTone(body.U16(at));
    int staveIndex = body.U16(at + 2);
    at += 4;
    int endTick = ReadTickField(body, at);
    // The bare region type has no class to create. It would reach the default case below with the
    // same result, but is caught here so that the log names it.
    if (kind == RegionObjectType) {
        BOOST_LOG_TRIVIAL(error) << "zt2file unexpected object type Region found while loading file";
        return Lose(ids::kLostRegionString, ids::kUnknownKindReasonString);
    }
    auto stave = StaveAt(staveIndex);
    if (!stave || !track) return LoseUnplaced(ids::kLostRegionString, !stave, !track);
    // Both repeat kinds keep the tone as stored. The other kinds have theirs corrected for the
    // clef in force on the stave at the start tick.
    bool repeat = kind == RepeatRegion::ObjectType || kind == RepeatContinue::ObjectType;
    if (!repeat) tone = ClefCorrected(tone, *stave, tick, 3);

    auto* undo = m_context->GetUndoManager();
    std::shared_ptr<MusicObjectImpl> region;
    switch (kind) {
    case PedalRegion::ObjectType:
        region = CreatePedalRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick, endTick,
                                   tone);
        break;
    case CrescendoRegion::ObjectType:
        region = CreateCrescendoRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                       endTick, tone);
        break;
    case DecrescendoRegion::ObjectType:
        region = CreateDecrescendoRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                         endTick, tone);
        break;
    case LowOctaveRegion::ObjectType:
        region = CreateLowOctaveRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                       endTick, tone);
        break;
    case HighOctaveRegion::ObjectType:
        region = CreateHighOctaveRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                        endTick, tone);
        break;
    case PedalUpRegion::ObjectType:
        region = CreatePedalUpRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                     endTick, tone);
        break;
    case RepeatRegion::ObjectType:
        // The position now stands behind the end tick. WriteRegionRecord stores the number as one
        // 16-bit word and fills the rest of the record with zeros, so reading 32 bits here gives
        // the same number: a stored 3 is followed by a zero word and reads as 3.
        region = CreateRepeatRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick, endTick,
                                    tone, body.S32(at));
        break;
    case RepeatContinue::ObjectType:
        region = CreateRepeatContinue(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                      endTick, tone, body.S32(at));
        break;
    case MultiBarRestRegion::ObjectType:
        region = CreateMultiBarRestRegion(zt::ModelServices{m_context, m_song, m_notifier, undo}, track, stave, tick,
                                          endTick, tone, body.S16(at));
        break;
    default:
        return Lose(ids::kLostRegionString, ids::kUnknownKindReasonString);
    }
    region->AddToSongList(0);
    Count("Region");
}

namespace {

// The 45-word font of texts and lyrics from revision 35; older ones take the font template.
SharedFont ReadRecordFont(const RecordBody& body, std::size_t& at, int revision) {
    // A record older than this has no font words, so the position must stay where it is: the next
    // field follows directly. From 35 on the caller's position moves by the full font size,
    // whatever the words hold.
    if (revision < 35) return {};
    SharedFont font(ZT2File::UnpackFontWords(RecordBody(body.From(at))));
    at += kFontFieldSize;
    return font;
}

// From revision 29 the fields start at byte 4, behind the type code and the length word that
// FinishOwnLengthRecord puts at byte 2. In older records they start at byte 2, directly behind the
// type code. The four own-length readers all begin here.
std::size_t OwnLengthFieldsStart(int revision) {
    return revision >= 29 ? 4 : 2;
}

}  // namespace

void ZT2File::ReadTextRecord(const RecordBody& body, const std::shared_ptr<Track>& track) {
    if (!Passes(MidiFilterFlag::Lyrics)) return;
    std::size_t at = OwnLengthFieldsStart(m_revision);
    // A text stands at a place on the page: its tick and tone mean nothing.
    at += TickFieldSize() + 2;
    SharedFont font = ReadRecordFont(body, at, m_revision);
    // These values stand for files that lack the fields: before revision 42 a text gets position
    // 0, 0 and placement 0, and before 62 alignment 0. Each block moves the position past its own
    // fields, so the text that follows is found at every revision.
    std::pair<int, int> position{0, 0};
    int placement = 0;
    int alignment = 0;
    if (m_revision >= 42) {
        position = {body.U16(at), body.U16(at + 2)};
        placement = body.S16(at + 4);
        at += 6;
    }
    if (m_revision >= 62) {
        alignment = body.U16(at);
        at += 2;
    }
    std::string text = body.Text(at, std::numeric_limits<std::size_t>::max());
    // A text belongs to a track but to no stave, so the stave is reported as present and the track
    // alone can be the cause of the loss.
    if (!track) return LoseUnplaced(ids::kLostTextString, false, true);
    auto made = CreateText(LoadServices(), track, position, placement, text, font, alignment);
    made->AddToSongList(0);
    Count("Text");
}

// The layout differs from a text's in that the tick, tone and stave count, and a horizontal offset
// replaces the page position and placement. The tone goes to the lyric without the clef correction
// that ornaments, guitar chords and symbols get.
void ZT2File::ReadLyricRecord(const RecordBody& body, const std::shared_ptr<Track>& track) {
    if (!Passes(MidiFilterFlag::Lyrics)) return;
    std::size_t at = OwnLengthFieldsStart(m_revision);
    int tick = ReadTickField(body, at);
    int tone = StoredTone(body.U16(at));
    int staveIndex = body.U16(at + 2);
    at += 4;
    SharedFont font = ReadRecordFont(body, at, m_revision);
    int offset = 0;
    int alignment = 0;
    if (m_revision >= 42) {
        offset = body.S16(at);
        at += 2;
    }
    if (m_revision >= 62) {
        alignment = body.U16(at);
        at += 2;
    }
    std::string text = body.Text(at, std::numeric_limits<std::size_t>::max());
    // An empty lyric is dropped without a loss report. Testing this before the placement means
    // that an empty one on a missing stave is not reported either.
    if (text.empty()) return;
    auto stave = StaveAt(staveIndex);
    if (!stave || !track) return LoseUnplaced(ids::kLostLyricString, !stave, !track);
    auto lyric = CreateLyric(LoadServices(), track, stave, tick, tone, offset, text, font, alignment);
    lyric->AddToSongList(0);
    Count("Lyric");
}

void ZT2File::ReadGuitarTabRecord(const RecordBody& body, const std::shared_ptr<Track>& track) {
    if (!Passes(MidiFilterFlag::GuitarTab)) return;
    std::size_t at = OwnLengthFieldsStart(m_revision);
    int tick = ReadTickField(body, at);
    int tone = StoredTone(body.U16(at));
    int staveIndex = body.U16(at + 2);
    at += 4;
    // Files before revision 64 have no display words, so their chords show both the name and the
    // matrix. In those files the definition starts directly behind the stave word, and the
    // position is left there.
    bool showName = true;
    bool showMatrix = true;
    if (m_revision >= 64) {
        showName = body.U16(at) != 0;
        showMatrix = body.U16(at + 2) != 0;
        at += 4;
    }
    // The definition takes up the rest of the record. It is unpacked before the stave and track
    // are looked at, so a definition that does not fit raises a LoadFailure even for a chord that
    // could not have been placed.
    auto definition = zt::GuitarTabDefinition::FromBytes(body.From(at));
    if (!definition) throw LoadFailure("A guitar chord's definition runs past its record.");
    auto stave = StaveAt(staveIndex);
    if (!stave || !track) return LoseUnplaced(ids::kLostGuitarChordString, !stave, !track);
    tone = ClefCorrected(tone, *stave, tick, 0);
    // A definition of a name already known does not replace the known one.
    IContext* context = m_context;
    // The deferred work holds its own copy of the definition because the local one ends with this
    // method. The context is held as a plain pointer and has to outlive the work. The event is
    // fired when the list really gained a definition, so a known name causes no notification.
    Defer([context, copy = *definition] {
        if (!zt::AddGuitarTabDefinition(*context->GetGuitarTabDefinitionList(), copy)) return;
        if (auto* notifier = context->GetNotifier()) notifier->FireEvent(GuitarTabDefinitionsChanged);
    });
    // The chord is given the definition's name and not the definition itself. With a name the list
    // already knew, it therefore refers to the known definition, even if the file's own differs.
    auto chord = CreateGuitarTab(LoadServices(), track, stave, tick, tone, definition->GetName(), showName, showMatrix);
    chord->AddToSongList(0);
}

void ZT2File::ReadSymbolRecord(const RecordBody& body, const std::shared_ptr<Track>& track) {
    if (!Passes(MidiFilterFlag::GuitarTab)) return;
    std::size_t at = OwnLengthFieldsStart(m_revision);
    int tick = ReadTickField(body, at);
    int tone = StoredTone(body.U16(at));
    int staveIndex = body.U16(at + 2);
    int offset = body.S16(at + 4);
    at += 6;
    std::shared_ptr<SymbolDefinition> definition;
    // Here a definition that is too short shows as an out_of_range exception, not as a null result
    // as for guitar chords. It is turned into the same LoadFailure, so the caller meets one kind
    // of error for both.
    try {
        definition = SymbolDefinition::FromBytes(body.From(at));
    } catch (const std::out_of_range&) {
        throw LoadFailure("A symbol's definition runs past its record.");
    }
    auto stave = StaveAt(staveIndex);
    if (!stave || !track) return LoseUnplaced(ids::kLostSymbolString, !stave, !track);
    tone = ClefCorrected(tone, *stave, tick, 0);
    std::string name = definition->GetName();
    // A known definition wins over the file's, and the symbol takes the name as the list has it.
    // The file's definition is then dropped.
    if (auto known = FindSymbolDefinition(*m_context->GetSymbolDefinitions(), name)) {
        name = known->GetName();
    } else {
        IContext* context = m_context;
        // The name is looked up again when the deferred work runs. Two symbols in one file may
        // share a new name: both find it unknown while reading and both queue their definition,
        // then the first adds it and the second finds it and stops. Without the second lookup the
        // list would hold it twice.
        Defer([context, definition] {
            auto* list = context->GetSymbolDefinitions();
            if (FindSymbolDefinition(*list, definition->GetName())) return;
            list->push_back(definition);
            if (auto* notifier = context->GetNotifier()) notifier->FireEvent(SymbolDefinitionsChanged);
        });
    }
    auto symbol = CreateSymbol(LoadServices(), track, stave, tick, tone, name, offset);
    symbol->AddToSongList(0);
}

// ---- Writing ----

void ZT2File::WriteOrnamentRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto ornament = std::dynamic_pointer_cast<Ornament>(object);
    if (!ornament || !IsWritten(*ornament, MidiFilterFlag::Ornament)) return;
    // Written in place, then zeros to the fixed size.
    const std::size_t start = out.Size();
    out.U16(Ornament::ObjectType);
    WriteTick(out, ornament->GetTick());
    out.S16(ornament->GetTone());
    out.U16(static_cast<std::uint16_t>(StaveNumberOf(*ornament)));
    out.U16(static_cast<std::uint16_t>(ornament->GetGlyph()));
    out.S16(static_cast<std::int16_t>(ornament->GetXOffset()));
    // The ids come from the mark words that the connector and beam records set when they are
    // written. Those records must therefore go out before the ornament's, or its links are stored
    // as 255, meaning none.
    WriteNoteFileIds(out, *ornament);
    PadFixedRecord(out, start);
}

// The object is used without a null test; WriteObjectRecord, which reaches the writers through the
// codec table, has already turned null away.
void ZT2File::WriteBarLineRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    if (!IsWritten(*object, MidiFilterFlag::Ornament)) return;
    // Written in place, then zeros to the fixed size.
    const std::size_t start = out.Size();
    out.U16(static_cast<std::uint16_t>(object->GetObjectType()));
    WriteTick(out, object->GetTick());
    out.S16(object->GetTone());
    // Bar lines store zero where other records hold the stave number, and four more zero bytes
    // follow. The end of song then adds its four switches as one word each; for other bar lines
    // these words stay zero through the padding.
    out.U16(0);
    out.S32(0);
    if (auto end = std::dynamic_pointer_cast<EndOfSong>(object))
        for (bool on : {end->IsIgnore(), end->IsEndOfPart(), end->IsEndOfSong(), end->IsJustifySystem()})
            out.U16(on ? 1 : 0);
    PadFixedRecord(out, start);
}

void ZT2File::WriteRegionRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto region = std::dynamic_pointer_cast<RegionImpl>(object);
    if (!region || !IsWritten(*region, MidiFilterFlag::Ornament)) return;
    // Written in place, then zeros to the fixed size.
    const std::size_t start = out.Size();
    out.U16(static_cast<std::uint16_t>(region->GetObjectType()));
    WriteTick(out, region->GetTick());
    out.S16(region->GetTone());
    out.U16(static_cast<std::uint16_t>(StaveNumberOf(*region)));
    WriteTick(out, region->GetEnd());
    // The value -1 marks a region kind without a number. Nothing is written for it, and the
    // padding leaves zeros in that place.
    int number = -1;
    if (auto repeat = std::dynamic_pointer_cast<RepeatRegion>(region)) number = repeat->GetNumber();
    if (auto more = std::dynamic_pointer_cast<RepeatContinue>(region)) number = more->GetNumber();
    if (auto rest = std::dynamic_pointer_cast<MultiBarRestRegion>(region)) number = rest->GetNumber();
    if (number >= 0) out.U16(static_cast<std::uint16_t>(number));
    PadFixedRecord(out, start);
}

void ZT2File::WriteTextRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto text = std::dynamic_pointer_cast<Text>(object);
    if (!text || !IsWritten(*text, MidiFilterFlag::Text)) return;
    std::string value = StoredText(text->GetText(), kMaximumTextLength);
    ByteWriter record;
    record.U16(Text::ObjectType);
    record.U16(0);  // the length word, put in place by the finish
    WriteTick(record, text->GetTick());
    record.S16(text->GetTone());
    PackFontWords(record, text->GetFont().GetLogFont());
    auto [x, y] = text->GetPosition();
    record.U16(static_cast<std::uint16_t>(x));
    record.U16(static_cast<std::uint16_t>(y));
    record.S16(static_cast<std::int16_t>(text->GetPlacement()));
    record.U16(static_cast<std::uint16_t>(text->GetAlignment()));
    // The extra byte ends the text with a zero, so the reader can ask for it without a length
    // limit although more zeros follow.
    record.Text(value, value.size() + 1);
    // The record is sized by the text's length in words, not bytes, so about half of a long record
    // is zeros. A text of 10 bytes gives 74 words, which is 148 bytes and a length word of 146.
    FinishOwnLengthRecord(out, record, value.size() + 64);
}

void ZT2File::WriteLyricRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto lyric = std::dynamic_pointer_cast<Lyric>(object);
    if (!lyric || !IsWritten(*lyric, MidiFilterFlag::Lyrics)) return;
    std::string value = StoredText(lyric->GetText(), kMaximumLyricLength);
    ByteWriter record;
    record.U16(Lyric::ObjectType);
    record.U16(0);
    WriteTick(record, lyric->GetTick());
    record.S16(lyric->GetTone());
    record.U16(static_cast<std::uint16_t>(StaveNumberOf(*lyric)));
    PackFontWords(record, lyric->GetFont().GetLogFont());
    record.S16(static_cast<std::int16_t>(lyric->GetXOffset()));
    record.U16(static_cast<std::uint16_t>(lyric->GetAlignment()));
    record.Text(value, value.size() + 1);
    // A lyric's fields need one word less than a text's, and its record is two words shorter: 10
    // bytes of text give 72 words, 144 bytes and a length word of 142.
    FinishOwnLengthRecord(out, record, value.size() + 62);
}

void ZT2File::WriteGuitarTabRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto chord = std::dynamic_pointer_cast<GuitarTab>(object);
    if (!chord || !IsWritten(*chord, MidiFilterFlag::GuitarTab)) return;
    auto definition = zt::FindGuitarTabDefinition(m_context->GetGuitarTabDefinitions(), chord->GetName());
    // The record carries the whole definition, not just the name, so a chord whose definition is
    // not in the list cannot be stored. It is left out of the file without a message.
    if (!definition) return;
    auto packed = definition->ToBytes();
    ByteWriter record;
    record.U16(GuitarTab::ObjectType);
    record.U16(0);
    WriteTick(record, chord->GetTick());
    record.S16(chord->GetTone());
    record.U16(static_cast<std::uint16_t>(StaveNumberOf(*chord)));
    record.U16(chord->IsShowName() ? 1 : 0);
    record.U16(chord->IsShowMatrix() ? 1 : 0);
    record.Append(packed);
    // The nine words cover the fields ahead of the definition. A packed definition of 40 bytes
    // gives 29 words, so the record has 58 bytes and a length word of 56.
    FinishOwnLengthRecord(out, record, packed.size() / 2 + 9);
}

void ZT2File::WriteSymbolRecord(ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& object) {
    auto symbol = std::dynamic_pointer_cast<Symbol>(object);
    if (!symbol || !IsWritten(*symbol, MidiFilterFlag::GuitarTab)) return;
    auto definition = FindSymbolDefinition(*m_context->GetSymbolDefinitions(), symbol->GetName());
    // As with guitar chords, a symbol whose definition is not in the list is left out without a
    // message.
    if (!definition) return;
    // The packed form is the three lengths (each cut to what it holds) and 12 bytes.
    auto packed = definition->ToBytes();
    ByteWriter record;
    record.U16(Symbol::ObjectType);
    record.U16(0);
    WriteTick(record, symbol->GetTick());
    record.S16(symbol->GetTone());
    record.U16(static_cast<std::uint16_t>(StaveNumberOf(*symbol)));
    record.S16(static_cast<std::int16_t>(symbol->GetXOffset()));
    record.Append(packed);
    // Adding 3 before halving rounds an odd packed size up, so the record still ends on a whole
    // word. Packed sizes of 21 and 22 bytes both give 22 words, which is 44 bytes and a length
    // word of 42.
    FinishOwnLengthRecord(out, record, (packed.size() + 3) / 2 + 10);
}

}  // namespace zt::io
