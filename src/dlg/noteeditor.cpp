#include "dlg/noteeditor.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/articulationnames.h"
#include "core/displaysettings.h"
#include "core/editnoteargs.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/notelengths.h"
#include "core/positiontext.h"
#include "core/resourcestrings.h"
#include "core/sharedtexts.h"
#include "core/userdialogs.h"
#include "display/pagetable.h"
#include "dlg/accidentdlg.h"
#include "dlg/channelpressuredlg.h"
#include "dlg/editmodescope.h"
#include "dlg/editnotedlg.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "notes/channelpressure.h"
#include "notes/note.h"
#include "song/keysiglist.h"
#include "song/octavelines.h"

namespace zt::dlg {

namespace {

constexpr int kLettersInOctave = 7;
constexpr int kOctaves = 10;
constexpr int kChannels = 16;
constexpr int kDrumEntries = 128;

ListChoice FromComboData(const owl::TComboBoxData& data) {
    return {data.GetStrings(), data.GetSelIndex()};
}

bool OneBasedChannels(const IContext& context) {
    const auto* settings = context.GetAppSettings();
    return settings != nullptr && settings->oneBasedChannels;
}

ListChoice Drums(const IContext& context) {
    const auto names = context.GetDrumNames();
    ListChoice drums;
    for (int i = 0; i < kDrumEntries; ++i) {
        const auto index = static_cast<std::size_t>(i);
        drums.items.push_back(index < names.size() && !names[index].empty() ? names[index] : std::to_string(i));
    }
    return drums;
}

ListChoice Durations(const IContext& context, int duration) {
    ListChoice durations;
    if (const auto* table = context.GetDurationNames()) {
        for (const auto& entry : table->GetEntries()) {
            if (durations.selection < 0 && entry.length == duration) {
                durations.selection = static_cast<int>(durations.items.size());
            }
            durations.items.push_back(entry.name);
        }
    }
    if (durations.selection < 0) {
        durations.items.push_back(std::to_string(duration));
        durations.selection = static_cast<int>(durations.items.size()) - 1;
    }
    return durations;
}

ListChoice Patches(const IContext& context, int patch) {
    ListChoice patches{context.GetPatchNames(), -1};
    if (patch < static_cast<int>(patches.items.size())) patches.selection = patch;
    patches.items.emplace_back(kUsePatchFromLayerText);
    if (patch == Note::kTrackPatch) patches.selection = static_cast<int>(patches.items.size()) - 1;
    return patches;
}

// Shown one more than stored when the one-based preference is on, as in the Edit Track dialog.
ListChoice Channels(const IContext& context, int channel) {
    const int shift = OneBasedChannels(context) ? 1 : 0;
    ListChoice channels;
    for (int i = 0; i < kChannels; ++i) channels.items.push_back(std::to_string(i + shift));
    channels.items.emplace_back(kUseChannelFromLayerText);
    if (channel == BaseNoteImpl::kTrackChannel) {
        channels.selection = kChannels;
    } else if (channel < kChannels) {
        channels.selection = channel;
    }
    return channels;
}

std::string AfterTouchText(const Note& note) {
    std::string text;
    for (const auto& point : note.GetAfterTouches()) {
        char group[32];
        std::snprintf(group, sizeof group, "%04lX:%02X ", static_cast<unsigned long>(point.GetOffset()) & 0xFFFFFFFFul,
                      static_cast<unsigned>(point.GetValue()));
        text += group;
    }
    return text;
}

KeyRecord KeyAt(const ISong& song, const Note& note) {
    const auto* keys = song.GetKeySigList();
    return keys ? keys->GetKeyAt(note.GetTick(), note.GetStave()) : KeyRecord{};
}

// The stored channel number of the chosen entry; the note's own when none is chosen.
std::string ChannelValue(const ListChoice& channels, const Note& note) {
    if (channels.selection == kChannels) return kUseChannelFromLayerText;
    if (channels.selection >= 0 && channels.selection < kChannels) return std::to_string(channels.selection);
    return note.GetChannel() == BaseNoteImpl::kTrackChannel ? std::string(kUseChannelFromLayerText)
                                                            : std::to_string(note.GetChannel());
}

std::uint16_t PatchValue(const IContext& context, const ListChoice& patches, const Note& note) {
    const std::string text = SelectedText(patches);
    if (text == kUsePatchFromLayerText) return Note::kTrackPatch;
    const auto names = context.GetPatchNames();
    const auto found = std::find(names.begin(), names.end(), text);
    if (found != names.end()) return static_cast<std::uint16_t>(found - names.begin());
    // Keeping the note's patch: a number past the list would be sent as a status byte.
    BOOST_LOG_TRIVIAL(error) << "unable to find patch " << text << " in patch list";
    return note.GetPatch();
}

bool AllowDoubleDots(const IContext& context) {
    const auto* display = context.GetDisplaySettings();
    return display == nullptr || display->AllowDoubleDottedNotes != 0;
}

}  // namespace

double SidewaysOffsetLimit(double limit, double unitsFactor) {
    if (unitsFactor <= 0) return limit;
    return std::min(limit, MusicObjectImpl::kMaxStoredOffset / unitsFactor);
}

EditNoteArgs NoteArgsOf(IContext& context, const Note& note) {
    const auto song = context.GetSong();
    EditNoteArgs args;
    args.drums = Drums(context);
    args.beatText = song ? BeatText(*song, note.GetTick()) : std::string();
    args.playStartOffset = note.GetPlayStartOffset();
    args.durationOffset = note.GetDurationOffset();
    args.horizontalOffset = note.GetXOffset() / context.GetUnitsFactor();
    args.durations = Durations(context, note.GetDuration());
    if (song) {
        args.tracks = FromComboData(TrackNames(*song, note.GetTrack()));
        args.staves = FromComboData(StaveNames(*song, note.GetStave()));
    }
    args.patches = Patches(context, note.GetPatch());
    args.afterTouchText = AfterTouchText(note);
    const int step = note.GetTone();
    for (int i = 1; i <= kOctaves; ++i) args.octaves.items.push_back(std::to_string(i));
    args.octaves.selection =
        step / kLettersInOctave >= 1 && step / kLettersInOctave <= kOctaves ? step / kLettersInOctave - 1 : -1;
    for (int i = 0; i < kLettersInOctave; ++i) args.notes.items.emplace_back(1, KeySpelling::WholeToneEntry(i).letter);
    args.notes.selection = FloorMod(step, kLettersInOctave);
    const KeyRecord key = song ? KeyAt(*song, note) : KeyRecord{};
    // The pitch the note sounds, with a sign carried from earlier in its bar.
    const int sounding = song ? SoundingSharpOrFlat(*song, note) : note.GetSharpOrFlat();
    args.octaveShift = song ? OctaveShiftOver(*song, note) : 0;
    args.midiPitch = KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(step, sounding)) + args.octaveShift;
    args.accidentalIndex = AccidentalIndexOfKind(note.GetSharpOrFlat());
    args.channels = Channels(context, note.GetChannel());
    args.velocity = note.GetVelocity();
    args.stemDown = note.GetStemDirection() != Note::kStemUp;
    args.headFlipped = note.IsHeadFlipped();
    args.drumHead = note.GetHeadKind() == Note::kDrumHead;
    args.graceNote = note.IsGraceNote() == 1;
    args.tripletNote = note.GetTripletNote() != 0;
    args.hideTail = note.IsTailHidden();
    for (int value : ListArticulations()) {
        if (value == note.GetArticulation()) args.accents.selection = static_cast<int>(args.accents.items.size());
        args.accents.items.push_back(ArticulationName(value));
    }
    return args;
}

namespace {

// A note placed past the last page the song can show could be found again only by Undo: the
// pages reach to the song's end or the page limit, whichever lies further.
bool LiesOnSongPages(IContext& context, const ISong& song, std::optional<int> tick) {
    if (!tick) return true;
    if (*tick < 0) return false;
    if (*tick <= song.GetSongEndTime()) return true;
    auto* table = context.GetBarLayoutTable();
    if (!table || !table->CanLayOutPages()) return true;
    const int songEndPage = std::max(table->FindPage(song.GetSongEndTime()), 1);
    const int lastPage = std::max(table->GetMaxPages(), songEndPage);
    const bool found = table->FindPage(*tick, lastPage) != -1;
    // The walk laid other pages' lines out: the page shown is laid out again, with its ruler.
    if (auto* view = context.GetPageView()) view->RebuildPage();
    return found;
}

}  // namespace

bool EditNote(IContext& context, const std::shared_ptr<Note>& note) {
    const auto song = context.GetSong();
    if (!note || !song || IsSongPlaying(context)) return false;
    EditNoteArgs args = NoteArgsOf(context, *note);
    const KeyRecord key = KeyAt(*song, *note);
    if (EditNoteDlg(context.GetMainWindowHandle(), args, context, key.key, note->GetBeam() != nullptr).Execute() !=
        IDOK) {
        return false;
    }
    args.trackName = SelectedText(args.tracks);
    args.staveName = SelectedText(args.staves);
    args.channelText = ChannelValue(args.channels, *note);
    args.accentText = SelectedText(args.accents);
    args.patch = PatchValue(context, args.patches, *note);
    args.octave = SafeStringToInt(SelectedText(args.octaves));
    args.noteText = SelectedText(args.notes);
    args.durationText = SelectedText(args.durations);
    const std::optional<int> moved = note->TickOfPosition(args.beatText);
    if (!LiesOnSongPages(context, *song, moved)) {
        UserDialogs().ShowMessage(ids::kNoteBeyondSongString, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The notes tied before follow the start (below); they cannot go before the song.
    if (moved && note->TiedChainStart() + (*moved - note->GetTick()) < 0) {
        UserDialogs().ShowMessage(ids::kTiedChainBeforeSongString, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (args.selectAttached) note->SelectAttached();
    song->StartNewOperation(LoadResString(ids::kEditNoteString));
    const int tick = note->GetTick();
    const int end = tick + note->GetDuration();
    {
        EditModeScope editing(context, 1);
        note->ApplyEditNote(args, AllowDoubleDots(context));
    }
    // The note is edited whether or not it is selected: its beam and other connectors follow it.
    song->FixAttachmentsWith(note);
    // A tied chain stays whole: the notes tied before follow the start, those after the end.
    note->MoveTiedPartnersBefore(tick);
    note->MoveTiedPartnersAfter(end);
    if (note->GetTick() != tick || note->GetTick() + note->GetDuration() != end) note->TieOverBarLinesAfterEdit();
    return true;
}

bool NoteEditor::EditNote(const std::shared_ptr<Note>& note) {
    return dlg::EditNote(m_context, note);
}

bool NoteEditor::EditAccidental(const std::shared_ptr<Note>& note) {
    return dlg::EditAccidental(m_context, note);
}

bool NoteEditor::EditEvent(const std::shared_ptr<EventImpl>& event) {
    return EditObjectByType(m_context, event).accepted;
}

}  // namespace zt::dlg
