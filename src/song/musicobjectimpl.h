#pragma once
// The common implementation of every object that sits in a song at a musical position.
// Concrete classes are made by make-shared factories and held by shared references; the
// song, track and stave are weak references locked for each use.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/actiontype.h"
#include "core/ipersistable.h"
#include "core/iselectable.h"
#include "core/iundoable.h"
#include "core/keyrecord.h"
#include "core/modelservices.h"
#include "core/noteflags.h"
#include "platform/geometry.h"
#include "song/itieable.h"
#include "song/linkset.h"
#include "song/positiondelta.h"
#include "song/songobjectfilter.h"

class ISong;
struct BarBeatTick;
// Argument records of the classes that act on them; the base only passes them by.
struct QuantiseRequest;
struct SmartQuantiseRequest;
struct TransposeRequest;
class ToneAndSharpOrFlat;

namespace owl {
class TDC;
}

namespace zt {
class IBeam;
class IContext;
class IDisplayItem;
class INotifier;
class IPageView;
class IUndoManager;
namespace dlg {
struct EditNoteArgs;
struct EditSelectedArgs;
}  // namespace dlg
}  // namespace zt

class MusicObjectImpl : public zt::IPersistable,
                        public zt::ISelectable,
                        public zt::IUndoable,
                        public zt::ITieable,
                        public std::enable_shared_from_this<MusicObjectImpl> {
public:
    // Indexed by the link slots (LinkSet::Slot).
    using Links = LinkSet::Links;
    // Page units: the song file keeps an object's sideways offsets in 16 bits.
    static constexpr int kMaxStoredOffset = 32767;
    using LinkIndex = LinkSet::Slot;
    using enum LinkSet::Slot;

    // The track and stave links are taken by value and moved into place: a link made from a
    // shared reference for the call is not copied a second time.
    MusicObjectImpl(const zt::ModelServices& services, std::weak_ptr<Track> track,
                    std::weak_ptr<Stave> stave, std::int32_t tick, int tone, std::int32_t objectType,
                    NoteFlags flags, bool selected, std::int32_t tripletNote, std::int32_t graceNote,
                    std::int32_t playStartOffset, std::int32_t durationOffset, std::int32_t horizontalOffset,
                    const Links& links, bool hideTail);
    // Snapshots and clones: every field is copied, id and undo operation included; the
    // links are shared, not cloned.
    MusicObjectImpl(const MusicObjectImpl& other);
    MusicObjectImpl& operator=(const MusicObjectImpl&) = delete;
    // Leaves the song's selection when still selected and the song is alive.
    ~MusicObjectImpl() override;

    std::shared_ptr<MusicObjectImpl> GetSelf();
    std::shared_ptr<const MusicObjectImpl> GetSelf() const;
    // The object as a beam, null for any other: no cast across the hierarchy.
    virtual zt::IBeam* AsBeamInterface() { return nullptr; }

    // zt::IPersistable
    int GetListType() const override;
    int GetRankInSongList() const override;
    void MoveToRankInSongList(int rank) override;
    int GetKind() const override = 0;
    int GetObjectType() const override;
    std::string GetClassName() const override = 0;
    zt::SortKey GetSortKey() const override;
    bool IsSameObject(const zt::IPersistable& other) const override;
    int GetId() const override;
    void SetId(int id) override;
    int GetUndoOperation() const override;
    void NotifyRemoved() override;
    void Dump(std::ostream& out) const override = 0;
    bool IsInUndoOperation(int operation) const override;

    // Own operations
    virtual bool IsAnnotation() const;
    // Takes at most one snapshot per undo operation, before the object's first change in it.
    virtual void BuildUndoObject();
    // The object was recorded as added in the operation: undoing it takes the object out of
    // the song whatever its state, so it needs no snapshot in that operation.
    void RecordedAddedIn(int operation) { m_undoOperation = operation; }
    virtual void DetachAttachments();
    virtual int RestrictToTrack(const std::shared_ptr<Track>& track, bool flag);
    virtual int RestrictToStave(const std::shared_ptr<Stave>& stave, bool flag);
    virtual void ClearDrawnFlag();
    // Double click on a display object (x, y, display kind); each class opens its editor.
    virtual void Activate(int x, int y, int partKind);
    // Page handle of a whole object; parts and decorations (kind 1000 and more) get none.
    virtual void DrawHandleAt(int x, int y, int displayKind);
    // The edit command on a part; most classes forward to Activate.
    virtual void EditPart(int x, int y, int partKind);
    // Start of a drag on a display object.
    virtual void MoveTo(const owl::TPoint& point, int partKind);
    // End of a drag: from and to points, the stave and tick under the drop, the display
    // pitch there and the dragged part.
    virtual void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                        int displayPitch, int partKind);
    // Drag feedback: inverting guides through the point.
    virtual void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone,
                               const std::shared_ptr<Stave>& stave, bool erase);
    // Where the drag image for the point is drawn: the origin GetBoundingRect is measured
    // from, so that a tool saves the screen the image covers. The point itself here.
    [[nodiscard]] virtual owl::TPoint DragImageOrigin(const owl::TPoint& point, int /*tick*/,
                                                      const std::shared_ptr<Stave>& /*stave*/) const {
        return point;
    }
    // An inverting box the size of a line space around the tick and tone on the stave.
    virtual void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone,
                             const std::shared_ptr<Stave>& stave, bool erase);
    // Dropping a palette prototype on the page (mode, stave, track, tick, display pitch).
    virtual void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track,
                             int tick, int displayPitch);
    // -1 when no page line holds the tick.
    virtual int GetXPosition(int tick) const;
    virtual owl::TRect GetBoundingRect() const;
    // The ink of a note's dots where the page draws them; none for an object without dots.
    [[nodiscard]] virtual std::optional<owl::TRect> GetDotsInk() const { return std::nullopt; }
    // The ink of the articulation (staccato, accent, ...) a note carries, where it is drawn;
    // none for other objects, which carry none.
    [[nodiscard]] virtual std::optional<owl::TRect> GetArticulationInk() const { return std::nullopt; }
    // Whether a point away from the handle at the anchor still takes the object: a glyph
    // is taken wherever it is drawn. None in the base.
    [[nodiscard]] virtual bool InkHolds(const owl::TPoint& /*anchor*/, const owl::TPoint& /*point*/) const {
        return false;
    }
    virtual void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item);
    void ShowHandleAt(owl::TDC& dc, int x, int y);
    void ShowHandleAtPoint(owl::TDC& dc, const owl::TPoint& point);
    void HideHandleAt(owl::TDC& dc, int x, int y);
    void HideHandleAtPoint(owl::TDC& dc, const owl::TPoint& point);
    // -1: placed without a clef lookup.
    virtual int GetClefTick(int tick) const;
    virtual int GetDisplayObjectType() const;
    virtual int GetEndTick() const;
    virtual int GetEndTick2() const;
    // Song-wide edits reach every object; the base has nothing to do for them.
    virtual void Quantise(const QuantiseRequest& request, bool allowDoubleDots);
    virtual void SelectIfMatching(const SongObjectFilter& criteria);
    virtual void AudioQuantise(const SmartQuantiseRequest& request, int crotchet);
    virtual void VisualQuantise(const SmartQuantiseRequest& request, int crotchet);
    virtual void ApplyEditNote(const zt::dlg::EditNoteArgs& args, bool flag);
    virtual void Transpose(const TransposeRequest& request, bool transposeKeySignatures, bool chromatic);
    // The pitch Transpose would give, unbounded, so that a caller can refuse a move past the
    // MIDI range before anything changes; none for objects Transpose leaves alone.
    virtual std::optional<int> TransposedPitch(const TransposeRequest& request, bool transposeKeySignatures,
                                               bool chromatic) const;
    // The per-object step of Edit Selected: position, track and stave. The flag is for the
    // classes that read durations.
    virtual void ApplyEditSelected(const zt::dlg::EditSelectedArgs& args, bool allowDoubleDots);
    virtual void ApplyEditSelectedPitch(const zt::dlg::EditSelectedArgs& args);
    virtual void TransposeKeySignature(const TransposeRequest& request, bool transposeKeySignatures, bool chromatic);
    virtual void ApplyEditSelectedKey(const zt::dlg::EditSelectedArgs& args);
    // Moves by bars and ticks, keeping the offset within the bar; never before tick 0.
    virtual void ShiftBy(const PositionDelta& delta);
    // After an edit moved or lengthened it: a note that now lasts past a bar line is cut there
    // and tied over it. Other objects have no length to cut.
    virtual void TieOverBarLinesAfterEdit();
    // Adds a bar, beat and tick offset to the object's musical position.
    virtual void MoveByPosition(const BarBeatTick& delta);
    // Texts counting from 1 ("3", "2:120"); "+" or "-" in front makes them relative.
    virtual void MoveToPositionText(const std::string& barText, const std::string& beatText);
    // Setters: refused on a track that is not editable; an equal value changes nothing;
    // otherwise one snapshot per operation, store, change notice.
    virtual void SetTick(int tick);
    virtual void SetTone(std::int16_t tone);
    // Always snapshots; announces only a change of tone, not of the accidental alone.
    virtual void SetToneAndSharpOrFlat(const ToneAndSharpOrFlat& value);
    virtual void SetObjectType(int objectType);
    // Earlier sounding position first; at the same position the lower stored type first.
    virtual bool IsBefore(const zt::IPersistable& other) const;
    virtual bool IsBeforeOrSame(const zt::IPersistable& other) const;
    virtual bool AffectsLayout() const;
    // Whether a music tool carrying the object draws it as it is and takes it away by restoring
    // the screen beneath; otherwise it draws and removes it inverting.
    virtual bool HasOpaqueCursor() const { return false; }
    // Whether the object's display objects draw anything: a hidden object's do not.
    virtual bool IsDrawn() const { return IsVisible(); }
    virtual bool IsOnOneStave() const;
    virtual bool IsOnOneTrack() const;
    virtual std::shared_ptr<zt::ITieable> GetFirstNote() const;
    virtual void DumpTypeAndTick(std::ostream& out) const;
    virtual void SelectContents();
    virtual int GetTailFlag() const;
    virtual bool IsPitched() const;
    virtual bool IsNote() const;
    virtual bool IsMidiNoteOrEvent() const;

    // A beam passes the change on to its notes.
    virtual void SetTrack(const std::shared_ptr<Track>& track);
    virtual void SetStave(const std::shared_ptr<Stave>& stave);
    void SetPlayStartOffset(int offset);
    void SetDurationOffset(int offset);
    // Rounded half away from zero; equal only when the value is the stored whole number.
    void SetHorizontalOffset(double offset);
    void SetGraceNote(int graceNote);
    void SetTripletNote(int tripletNote);
    void SetHideTail(bool hideTail);
    // Not guarded: hiding and printing stay possible on a locked track.
    void SetHidden(bool hidden);
    void SetPrintable(bool printable);
    // Case-insensitive; an unknown name changes nothing.
    void SetTrackByName(const std::string& name);
    void SetStaveByName(const std::string& name);
    // Joins or leaves the song's selection.
    void Select();
    void Deselect();

    // Page position of the object (its x with the horizontal offset); -1 when not on the page.
    int GetX() const override;
    int GetY() const override;
    // Has the page show the object again after a change; nothing in the base.
    virtual void ReDisplay();
    int GetStemEndY() const;

    bool IsSameTickAndType(const std::shared_ptr<const zt::IPersistable>& other) const;
    bool IsSameTickTypeAndStave(const std::shared_ptr<const zt::IPersistable>& other) const;

    // zt::ISelectable
    bool IsSelected() const override;
    // Whether any notation object at all carries the selected flag; lets a list that goes
    // skip looking for selected entries. Never false while one does.
    static bool AnySelected();
    // Counts the stave changes of key signatures and clefs, which keep their place in their
    // list: what indexes that list by stave compares it with the count it was built at.
    static std::uint64_t KeySigListStaveChanges();
    // The same for notes and ornaments, which a note list indexes by stave.
    static std::uint64_t NoteStaveChanges();
    bool MarkSelected() override;
    bool MarkDeselected() override;
    // Every change of the selected flag goes through here, which keeps AnySelected true.
    bool StoreSelected(bool selected) override;
    bool IsInSongList() const override = 0;
    void AddToSongList(int mode) override = 0;
    void RemoveFromSongList(int mode) override = 0;
    void SetFlagBits() override;
    void AddToSelectionSummary(zt::SelectionValues& summary) const override;

    // zt::IUndoable
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override = 0;
    // Each class restores its own fields and then the base ones.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // zt::ITieable
    int GetTick() const override;
    std::int16_t GetTone() const override;
    int GetPitch() const override;
    int GetDuration() const override;
    int GetXOffset() const override;
    bool HasTail() const override;
    int IsGraceNote() const override;
    bool IsHeadFlipped() const override;
    int GetBeamCount(int value) const override;
    bool IsTailHidden() const override;
    std::shared_ptr<Stave> GetStave() const override;
    std::shared_ptr<Track> GetTrack() const override;
    zt::IContext* GetContext() const override;
    std::shared_ptr<zt::ITieable> GetTieLeft() const override;
    std::shared_ptr<zt::ITieable> GetTieRight() const override;
    std::shared_ptr<zt::ITieable> GetSlurLeft() const override;
    std::shared_ptr<zt::ITieable> GetSlurRight() const override;
    std::shared_ptr<zt::ITieable> GetTripletLeft() const override;
    std::shared_ptr<zt::ITieable> GetTripletRight() const override;
    std::shared_ptr<zt::ITieable> GetBeam() const override;
    bool UsesPitchPosition() const override;
    bool IsNoteLike() const override;
    // Whether the object, struck before the line starts inside its bar, draws a part of itself
    // at the line's start: a note held over the break. None by default.
    virtual bool DrawsHeldPartOn(const zt::IPageLine& line) const {
        (void)line;
        return false;
    }
    // The ink of the halves of the ties the object draws between its parts on the line: the one
    // coming in to its part at the line's start, the one going out to the line's end. None by
    // default.
    [[nodiscard]] virtual std::vector<owl::TRect> HeldTieInk(const zt::IPageLine& line) const {
        (void)line;
        return {};
    }
    bool IsText() const override;
    void NotifyChanged() override;
    // Every class makes its own; the base warns and makes none.
    zt::DisplayObjectList CreateDisplayObjects() override;

    // Plain reads of the shared state.
    const NoteFlags& GetFlags() const { return m_flags; }
    int GetPlayStartOffset() const { return m_playStartOffset; }
    int GetDurationOffset() const { return m_durationOffset; }
    int GetTripletNote() const { return m_tripletNote; }
    // The triplet-note flag sounds a note two thirds of its length, but a note that a duration
    // offset already fits into its tuplet (the tuplet tool gives the notes at its ends both)
    // would be shortened twice, its ends sounding shorter than the notes between.
    bool SoundsAsTripletNote() const { return m_tripletNote != 0 && m_durationOffset == 0; }
    // The note dialog's option word; nothing here reads it, but a song file keeps it.
    std::uint16_t GetNoteOption() const { return m_noteOption; }
    std::uint16_t GetMarkWord() const { return m_markWord; }
    // For the song file reader and writer: the stored flags of an object being built, and the
    // file id kept in the mark word while a song is saved. Neither is an undoable edit.
    void SetFlagsUnrecorded(const NoteFlags& flags) { m_flags = flags; }
    void SetNoteOptionUnrecorded(std::uint16_t option) { m_noteOption = option; }
    void SetMarkWord(std::uint16_t word) { m_markWord = word; }
    bool IsHandleShown() const { return m_handleShown != 0; }
    bool IsVisible() const { return m_flags.m_visible; }
    bool IsPrintable() const { return m_flags.m_printable; }
    // The song's notifier and undo manager; none once the object's song is gone, as they may
    // have gone with it.
    zt::INotifier* GetNotifier() const { return IsOrphaned() ? nullptr : m_services->notifier; }
    // The song the object belongs to, or none when it is gone.
    std::shared_ptr<ISong> GetOwnerSong() const { return m_services->song.lock(); }
    // For readers of whole lists: the track reference as it is held, and a link, without a
    // lock or a count taken for each.
    const std::weak_ptr<Track>& GetTrackLink() const { return m_track; }
    const std::weak_ptr<Stave>& GetStaveLink() const { return m_stave; }
    // Whether the object stands on this very stave (never on none): GetStave() == stave
    // without a count taken, for the walks that test every object near a tick.
    bool IsOnStave(const std::shared_ptr<Stave>& stave) const {
        return stave && !m_stave.owner_before(stave) && !stave.owner_before(m_stave);
    }
    // The same for GetTrack() == track.
    bool IsOfTrack(const std::shared_ptr<Track>& track) const {
        return track && !m_track.owner_before(track) && !track.owner_before(m_track);
    }
    const std::shared_ptr<zt::ITieable>& LinkAt(LinkIndex index) const { return m_links[index]; }
    // False when every link but the beam is empty.
    bool HasCurvedLinks() const { return m_links.HasCurves(); }
    zt::IUndoManager* GetUndoManager() const { return IsOrphaned() ? nullptr : m_services->undoManager; }
    // Whether the object was made for a song that no longer exists (one made for none never is).
    bool IsOrphaned() const;
    // What the object was made with, for the objects it makes in turn.
    const zt::ModelServices& Services() const { return *m_services; }

    // Links to ties, slurs, tuplets and the beam, and the operations that join notes.
    void SetTieLeft(const std::shared_ptr<zt::ITieable>& link) override;
    void SetTieRight(const std::shared_ptr<zt::ITieable>& link) override;
    void SetSlurLeft(const std::shared_ptr<zt::ITieable>& link) override;
    void SetSlurRight(const std::shared_ptr<zt::ITieable>& link) override;
    void SetTripletLeft(const std::shared_ptr<zt::ITieable>& link) override;
    void SetTripletRight(const std::shared_ptr<zt::ITieable>& link) override;
    void SetBeam(const std::shared_ptr<zt::ITieable>& link) override;
    int BeamTo(const std::shared_ptr<zt::ITieable>& other, bool refresh) override;
    int TieTo(const std::shared_ptr<zt::ITieable>& other) override;
    int SlurTo(const std::shared_ptr<zt::ITieable>& other) override;
    int AddToTuplet(const std::shared_ptr<zt::ITieable>& other, const std::shared_ptr<zt::ITieable>& tuplet) override;
    int TupletTo(const std::shared_ptr<zt::ITieable>& other, std::int16_t count) override;
    // Fires no notice while a bulk clear runs.
    void ClearBeam() override;
    void JoinBeam(const std::shared_ptr<zt::ITieable>& beam) override;
    int GetStemEndY(bool allowDoubleDots) const override;
    // Chain operations: the change, then the same on the next note along the ties to the
    // right (direction 1) or to the left (any other value).
    virtual void MoveWithTies(int delta, int direction);
    virtual void ShiftToneWithTies(std::int16_t delta, int direction);
    virtual void SetStaveWithTies(const std::shared_ptr<Stave>& stave, int direction);
    // The other objects of its chain of ties, to the left and then to the right, each once.
    std::vector<std::shared_ptr<MusicObjectImpl>> GetTiedObjects() const;
    // Whether the object and everything joined to it are selected, so that a command may take
    // the group apart or move it whole.
    virtual bool ReleaseAttachments(bool includeConnectors);
    // For connectors whose notes changed stave: 0 unchanged, 1 moved to its first note's
    // stave, 16 detached for want of a first note, else the result of RestrictToStave.
    int FixConnectorStave();

protected:
    enum class LockSeverity { Debug, Error };
    // The song for the duration of one operation; when it is gone, logs the source name,
    // the line and " attempting to lock song" and answers empty.
    std::shared_ptr<ISong> LockSong(int line, LockSeverity severity) const;
    // Fires the object-change notice for this object.
    void FireAction(int actionType);
    // False when the object's track exists and is locked against edits.
    bool IsEditAllowed() const;
    // The common path of the plain setters: guard, equality, snapshot, store, notice.
    template <typename T>
    void Change(T& field, const T& value, bool guarded = true) {
        if (guarded && !IsEditAllowed()) return;
        if (field == value) return;
        BuildUndoObject();
        field = value;
        FireAction(static_cast<int>(zt::ActionType::Changed));
    }
    // Edit Selected's position text, absolute or relative to the object's position.
    void MoveToEditedPosition(const std::string& text);
    // The key signature in force at the object's tick on its stave; all zero when none is.
    KeyRecord KeyInForce(const ISong& song) const;
    // The installed page view of the context, or none.
    zt::IPageView* PageView() const;
    // Every stave change of a listed object goes through here.
    void StoreStave(const std::weak_ptr<Stave>& stave);

    // Ordered by size, the references first and the bytes last, so that no field is padded
    // and a note's own first fields fill the last word: a long song holds tens of thousands
    // of notes, and a note then takes 16 bytes less of the heap.
    // The context, song, notifier and undo manager, one copy shared by the objects made with them.
    std::shared_ptr<const zt::ModelServices> m_services;
    std::weak_ptr<Track> m_track;
    std::weak_ptr<Stave> m_stave;
    LinkSet m_links;
    std::int32_t m_id;
    std::int32_t m_undoOperation;
    std::int32_t m_tick;
    std::int32_t m_playStartOffset;
    std::int32_t m_durationOffset;
    std::int32_t m_graceNote;
    std::int32_t m_horizontalOffset;
    std::int32_t m_objectType;
    std::int32_t m_tripletNote;
    NoteFlags m_flags;
    std::uint16_t m_markWord;
    std::int16_t m_tone;
    std::uint16_t m_noteOption = 0;
    // Read freely; written only through StoreSelected.
    bool m_selected;
    std::uint8_t m_drawn;
    std::uint8_t m_handleShown;
    bool m_hideTail;
};

// The sign a note sounds with: its own, or where it has none the last sign written earlier
// in its bar on the same step of its stave (by any track), as a reader of the page takes it;
// 1 (none) when neither. Playback, export and every command that reads a pitch use this.
int SoundingSharpOrFlat(const ISong& song, const MusicObjectImpl& note);

// The signs that a line starting inside a bar (after a bar too wide for the line before)
// restates, as engravers do after such a break: for each note from the line's start to the end
// tick that has no sign of its own and is the first of its step on its stave on the line, the
// sign its step sounds with from earlier in the bar. Empty for a line that starts at a bar line.
std::unordered_map<const MusicObjectImpl*, int> RestatedSigns(const ISong& song, int lineStart, int end);

// The notation object behind a song list's entry, null for anything else: a kind of the kind
// table names a notation class, so only other entries are cast across the hierarchy.
MusicObjectImpl* AsNotationObject(zt::IPersistable* entry);
const MusicObjectImpl* AsNotationObject(const zt::IPersistable* entry);
// The same for an entry of a selection.
MusicObjectImpl* AsNotationObject(zt::ISelectable* entry);
// The same for a connector's or a note's link.
const MusicObjectImpl* AsNotationObject(const zt::ITieable* link);

// The object as a T when it is one. Most objects asked for are of class T itself, which a
// comparison of the class settles; only the others take the search through the hierarchy.
template <class T>
T* ObjectAs(MusicObjectImpl* object) {
    if (object && typeid(*object) == typeid(T)) return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}
// The object as a T by its kind number alone, for a class T::kKind names and no class
// derives from: for walks that meet every kind of object, where a search through the
// hierarchy for each would cost more than the walk.
template <class T>
const T* KindAs(const MusicObjectImpl* object) {
    return object && object->GetKind() == T::kKind ? static_cast<const T*>(object) : nullptr;
}
template <class T>
std::shared_ptr<T> ObjectAs(const std::shared_ptr<MusicObjectImpl>& object) {
    T* as = ObjectAs<T>(object.get());
    return as ? std::shared_ptr<T>(object, as) : nullptr;
}
