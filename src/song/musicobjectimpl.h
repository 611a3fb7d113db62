#pragma once
// The common implementation of every object that sits in a song at a musical position.
// Concrete classes are made by make-shared factories and held by shared references; the
// song, track and stave are weak references locked for each use.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/ipersistable.h"
#include "core/iselectable.h"
#include "core/iundoable.h"
#include "core/noteflags.h"
#include "song/itieable.h"

class ISong;

namespace zt {
class IContext;
class INotifier;
class IUndoManager;
}  // namespace zt

class MusicObjectImpl : public zt::IPersistable,
                        public zt::ISelectable,
                        public zt::IUndoable,
                        public zt::ITieable,
                        public std::enable_shared_from_this<MusicObjectImpl> {
public:
    // In this order: TieLeft, TieRight, SlurLeft, SlurRight, TripletLeft, TripletRight, Beam.
    using Links = std::array<std::shared_ptr<zt::ITieable>, 7>;
    enum LinkIndex { TieLeft, TieRight, SlurLeft, SlurRight, TripletLeft, TripletRight, BeamLink };

    MusicObjectImpl(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                    zt::IUndoManager* undoManager, const std::weak_ptr<Track>& track,
                    const std::weak_ptr<Stave>& stave, std::int32_t tick, int tone,
                    std::int32_t objectType, NoteFlags flags, bool selected, std::int32_t tripletNote,
                    std::int32_t graceNote, std::int32_t playStartOffset, std::int32_t durationOffset,
                    std::int32_t horizontalOffset, const Links& links, bool hideTail);
    // Snapshots and clones: every field is copied, id and undo operation included; the
    // links are shared, not cloned.
    MusicObjectImpl(const MusicObjectImpl& other);
    MusicObjectImpl& operator=(const MusicObjectImpl&) = delete;
    // Leaves the song's selection when still selected and the song is alive.
    ~MusicObjectImpl() override;

    std::shared_ptr<MusicObjectImpl> GetSelf();
    std::shared_ptr<const MusicObjectImpl> GetSelf() const;

    // zt::IPersistable
    int GetListType() const override;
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
    virtual void DetachAttachments();
    virtual int RestrictToTrack(const std::shared_ptr<Track>& track, bool flag);
    virtual int RestrictToStave(const std::shared_ptr<Stave>& stave, bool flag);
    virtual void ClearDrawnFlag();
    // -1: placed without a clef lookup.
    virtual int GetClefTick(int tick) const;
    virtual int GetDisplayObjectType() const;
    virtual int GetEndTick() const;
    virtual int GetEndTick2() const;
    // Earlier sounding position first; at the same position the lower stored type first.
    virtual bool IsBefore(const zt::IPersistable& other) const;
    virtual bool IsBeforeOrSame(const zt::IPersistable& other) const;
    virtual bool AffectsLayout() const;
    virtual bool IsOnOneStave() const;
    virtual bool IsOnOneTrack() const;
    virtual std::shared_ptr<zt::ITieable> GetFirstNote() const;
    virtual void DumpTypeAndTick(std::ostream& out) const;
    virtual void SelectContents();
    virtual int GetTailFlag() const;
    virtual bool IsPitched() const;
    virtual bool IsNote() const;
    virtual bool IsMidiNoteOrEvent() const;
    // Setter sequence: refused on a locked track, nothing on an equal value, else one snapshot
    // per operation, re-keyed in its song list without further undo records, change notice.
    virtual void SetTick(int tick);

    bool IsSameTickAndType(const std::shared_ptr<const zt::IPersistable>& other) const;
    bool IsSameTickTypeAndStave(const std::shared_ptr<const zt::IPersistable>& other) const;

    // zt::ISelectable
    bool IsSelected() const override;
    bool MarkSelected() override;
    bool MarkDeselected() override;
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
    bool IsText() const override;
    void NotifyChanged() override;

    // Plain reads of the shared state.
    const NoteFlags& GetFlags() const { return m_flags; }
    int GetPlayStartOffset() const { return m_playStartOffset; }
    int GetDurationOffset() const { return m_durationOffset; }
    int GetTripletNote() const { return m_tripletNote; }
    std::uint16_t GetMarkWord() const { return m_markWord; }
    bool IsHandleShown() const { return m_handleShown != 0; }
    zt::INotifier* GetNotifier() const { return m_notifier; }
    zt::IUndoManager* GetUndoManager() const { return m_undoManager; }

protected:
    enum class LockSeverity { Debug, Error };
    // The song for the duration of one operation; when it is gone, logs the source name,
    // the line and " attempting to lock song" and answers empty.
    std::shared_ptr<ISong> LockSong(int line, LockSeverity severity) const;
    // Fires the object-change notice for this object.
    void FireAction(int actionType);

    std::weak_ptr<ISong> m_song;
    zt::INotifier* m_notifier;
    zt::IUndoManager* m_undoManager;
    std::int32_t m_id;
    std::int32_t m_undoOperation;
    bool m_selected;
    NoteFlags m_flags;
    std::uint16_t m_markWord;
    zt::IContext* m_context;
    std::int32_t m_tick;
    std::int32_t m_playStartOffset;
    std::int32_t m_durationOffset;
    std::int32_t m_graceNote;
    std::int32_t m_horizontalOffset;
    std::int16_t m_tone;
    std::int32_t m_objectType;
    std::uint8_t m_drawn;
    std::uint8_t m_handleShown;
    std::weak_ptr<Track> m_track;
    std::weak_ptr<Stave> m_stave;
    std::int32_t m_tripletNote;
    bool m_hideTail;
    Links m_links;
};
