#pragma once
// One named voice of a song: the MIDI channel, patch, volume and pitch offset its objects
// play with, the colour they are drawn in, and the visible, printable and editable switches.
// Tracks take part in undo, selection and change notices like notation objects do, and are
// always held by shared references.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/actiontype.h"
#include "core/ipersistable.h"
#include "core/iselectable.h"
#include "core/iundoable.h"
#include "core/modelservices.h"
#include "platform/wintypes.h"
#include "song/displayobject.h"
#include "song/listtype.h"
#include "song/objectkinds.h"

class ISong;
class NoteList;

namespace zt {
class IContext;
class INotifier;
class IUndoManager;
}  // namespace zt

struct TrackFlags {
    // 1 for every track the program makes; kept and stored, read by nothing else.
    std::int32_t value = 1;
    bool visible = true;
    bool printable = true;
    bool editable = true;

    TrackFlags() = default;
    TrackFlags(std::int32_t value, bool visible, bool printable, bool editable)
        : value(value), visible(visible), printable(printable), editable(editable) {}
};

class Track : public zt::IUndoable,
              public zt::IPersistable,
              public zt::ISelectable,
              public std::enable_shared_from_this<Track> {
public:
    static constexpr int kKind = zt::kTrackKind;
    static constexpr int ObjectType = zt::TrackObjectType;
    static constexpr int ListType = zt::kTrackListType;
    static constexpr const char* kClassName = "track";

    // Called with each entry of the song's note and extras lists, the list and its name.
    using ObjectVisitor = std::function<void(const std::shared_ptr<zt::IPersistable>& entry, NoteList& list,
                                             const std::string& listName)>;

    Track(const zt::ModelServices& services, const std::string& name, int channel, int patch,
          const std::string& instrumentName, COLORREF color, std::uint8_t reserved, int volume,
          std::int16_t pitchOffset, const TrackFlags& flags);
    // Everything but the undo operation, the selection and the mark, which start afresh.
    Track(const Track& other);
    Track& operator=(const Track&) = delete;
    ~Track() override;

    // Reads.
    const std::string& GetName() const { return m_name; }
    const std::string& GetInstrumentName() const { return m_instrumentName; }
    int GetChannel() const { return m_channel; }
    int GetPatch() const { return m_patch; }
    int GetVolume() const { return m_volume; }
    int GetCurrentVolume() const { return m_currentVolume; }
    std::int16_t GetPitchOffset() const { return m_pitchOffset; }
    COLORREF GetColor() const { return m_color; }
    std::uint8_t GetReserved() const { return m_reserved; }
    const TrackFlags& GetFlags() const { return m_flags; }
    std::uint16_t GetFlagWord() const { return m_flagWord; }
    bool IsVisible() const { return m_flags.visible; }
    bool IsPrintable() const { return m_flags.printable; }
    bool IsEditable() const { return m_flags.editable; }
    bool IsMarked() const { return m_marked; }
    // Whether the two tracks carry the same name, letter case counting.
    bool NameEquals(const Track& other) const { return m_name == other.m_name; }
    void SetMarked(bool marked) { m_marked = marked; }
    zt::IContext* GetContext() const { return m_context; }
    // Black when printing or writing a metafile with "Print.AllColorsToBlack" on.
    COLORREF GetDisplayColor() const;
    // Visible on the screen and in metafiles, printable on the printer.
    bool IsShownInOutput() const;
    // The display objects of the track's objects on the page in view, those of the song's note
    // list before those of its extras list; none when the track is not shown.
    zt::DisplayObjectList GetDisplayObjects() const;
    zt::DisplayObjectList GetDisplayObjectsInRange(int first, int last) const;

    // Undoable setters: a track that is not editable refuses all but SetEditable; an equal
    // value changes nothing; otherwise one snapshot per operation, store, change notice.
    void SetHidden(bool hidden);
    void SetEditable(bool editable);
    void SetPrintable(bool printable);
    void SetName(const std::string& name);
    void SetInstrumentName(const std::string& name);
    void SetChannel(int channel);
    void SetPatch(int patch);
    void SetVolume(int volume);
    void SetCurrentVolume(int volume);
    // The player's start: the current volume becomes the volume. Playing is no edit, so this
    // takes no undo step, announces nothing and also acts on a locked track.
    void ResetCurrentVolume() { m_currentVolume = m_volume; }
    void SetPitchOffset(std::int16_t offset);
    void SetColor(COLORREF color);

    // Takes at most one snapshot per undo operation, before the track's first change in it.
    void BuildUndoObject();
    // Every entry of the note list, then of the extras list; the visitor picks the track's own.
    void ForEachObject(const ObjectVisitor& visitor) const;
    // Puts the notation objects on this track into the song's selection, or takes them out.
    void SelectAllObjects();
    void DeselectAllObjects();

    // zt::IUndoable
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    int GetKind() const override;
    zt::SortKey GetSortKey() const override;
    bool IsSameObject(const zt::IPersistable& other) const override;
    int GetId() const override;
    void SetId(int id) override;
    int GetUndoOperation() const override;
    void NotifyRemoved() override;
    bool MarkDeselected() override;
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    void Dump(std::ostream& out) const override;
    bool IsInUndoOperation(int operation) const override;
    bool IsInSongList() const override;
    void RestoreBaseUndoData(const zt::IPersistable& source) override;
    // The mode is the notation objects' business; a track simply enters or leaves the list.
    void AddToSongList(int mode = 0) override;
    void RemoveFromSongList(int mode = 0) override;

    // zt::IPersistable
    int GetListType() const override;
    int GetObjectType() const override;
    std::string GetClassName() const override;

    // zt::ISelectable
    bool IsSelected() const override;
    bool MarkSelected() override;
    bool StoreSelected(bool selected) override;
    void SetFlagBits() override;
    void AddToSelectionSummary(zt::SelectionValues& summary) const override;

private:
    // The common path of every setter but SetEditable, which skips the editable test.
    template <typename T>
    void Change(T& field, const T& value, bool evenWhenLocked = false);
    void FireChanged(zt::ActionType action);
    std::shared_ptr<ISong> LockSong(int line) const;
    void ChangeSelection(bool select, int line);

    std::uint16_t m_flagMask = 1;
    zt::ContextLink m_context;
    // A track may be held past its song and list (a dialog, a tool, an undo record): it reaches
    // the notifier and the undo manager only while they exist.
    zt::NotifierLink m_notifier;
    zt::UndoManagerLink m_undoManager;
    std::int32_t m_id = 0;
    std::int32_t m_undoOperation = -1;
    TrackFlags m_flags;
    std::uint16_t m_flagWord = 0;
    std::int32_t m_channel;
    bool m_selected = false;
    std::int32_t m_patch;
    std::int16_t m_pitchOffset;
    COLORREF m_color;
    std::uint8_t m_reserved;
    std::int32_t m_volume;
    std::int32_t m_currentVolume;
    std::string m_name;
    std::string m_instrumentName;
    bool m_marked = false;
};

std::shared_ptr<Track> MakeTrack(const zt::ModelServices& services, const std::string& name, int channel, int patch,
                                 const std::string& instrumentName, COLORREF color, std::uint8_t reserved, int volume,
                                 std::int16_t pitchOffset, const TrackFlags& flags);
