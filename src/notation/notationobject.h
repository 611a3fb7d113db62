#pragma once
// The skeleton that the staff notation classes share: membership of the song list their
// list type names, whole-object undo copies, restoring from them, the setter sequence, the
// song lock with its log record, the playing guard, the undo-operation names, the edit
// commands of the main window, drag start, and the page positions and display objects
// that several classes compute alike.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/displayplacement.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iplaystate.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "notation/notationdrawing.h"
#include "notation/operationnames.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/listtype.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"
#include "song/pitchutils.h"
#include "song/stave.h"
#include "song/track.h"

namespace owl {
class TDC;
}

namespace zt {
class INotationEditor;

// The error record of an operation whose song is gone: the source file, a blank, the line
// and " attempting to lock song".
void LogSongLockFailure(const std::string& sourceFile, int line);
// The source file of a class: the class name in lower case with ".cpp".
std::string NotationSourceFile(const std::string& className);

// The lines by which the log knows the song-lock records of the shared list, move, drop and
// add operations of a class, in this order. A class may fix them (Derived::kSongLockLines) so
// that its records keep their lines whatever the code holds; 0 takes the line of the code.
struct SongLockLines {
    int moveTo = 0;
    int isInSongList = 0;
    int addToSongList = 0;
    int removeFromSongList = 0;
    int dropAt = 0;
    int incorporate = 0;
};

// The display kind of the copies of an object drawn on further staves: drawn, never hit.
inline constexpr int kDrawnOnlyCopyKind = DisplayObjectType::SupRegion;
}  // namespace zt

template <typename Derived, int ListTypeValue>
class NotationObject : public MusicObjectImpl {
public:
    using MusicObjectImpl::MusicObjectImpl;

    std::string GetClassName() const override { return zt::ClassNameOf<Derived::kKind>(); }
    int GetListType() const override { return ListTypeValue; }
    int GetDisplayObjectType() const override {
        const auto info = zt::FindObjectKind(Derived::kKind);
        return info ? info->displayKind : 0;
    }

    bool IsInSongList() const override {
        const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::isInSongList, zt::ThisLine()));
        NoteList* list = song ? OwnList(*song) : nullptr;
        return list && list->Contains(std::const_pointer_cast<MusicObjectImpl>(GetSelf()));
    }
    void AddToSongList(int mode) override {
        const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::addToSongList, zt::ThisLine()));
        if (NoteList* list = song ? OwnList(*song) : nullptr) list->Add(GetSelf(), mode);
    }
    void RemoveFromSongList(int mode) override {
        const auto song = LockSongAt(SongLockLine(&zt::SongLockLines::removeFromSongList, zt::ThisLine()));
        if (NoteList* list = song ? OwnList(*song) : nullptr) list->Detach(GetSelf(), mode);
    }

    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    void RestoreUndoData(const zt::IUndoable& snapshot) override {
        const auto* other = dynamic_cast<const Derived*>(&snapshot);
        if (!other) return;
        RestoreBaseUndoData(*other);
        // The next edit takes a fresh snapshot.
        if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
    }

    // A drag opens the class's move operation; everything up to the drop belongs to it.
    void MoveTo(const owl::TPoint&, int) override {
        const int line = SongLockLine(&zt::SongLockLines::moveTo, zt::ThisLine());
        if (const auto song = LockSongAt(line)) song->StartNewOperation(OperationName(zt::NotationOperation::Move));
    }
    void EditPart(int x, int y, int partKind) override { this->Activate(x, y, partKind); }
    void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                     bool erase) override {
        this->DrawDragImage(dc, point, tick, tone, stave, erase);
    }
    void ReDisplay() override {
        if (auto* view = PageView()) view->ShowObject(GetSelf());
    }

protected:
    // Refused on a locked track; an equal value changes nothing; else one snapshot per
    // operation, store, change notice.
    template <typename T, typename U>
    bool Change(T& field, const U& value) {
        return ChangeStoring(field, value, value);
    }
    // The same for setters that compare the value given but store a corrected one.
    template <typename T, typename U, typename V>
    bool ChangeStoring(T& field, const U& given, const V& stored) {
        if (const auto track = GetTrack(); track && !track->IsEditable()) return false;
        if (field == static_cast<T>(given)) return false;
        BuildUndoObject();
        field = static_cast<T>(stored);
        FireAction(2);
        return true;
    }
    // The line of a shared operation's song-lock record: the class's own when it fixes one.
    static constexpr int SongLockLine(int zt::SongLockLines::*operation, int shared) {
        if constexpr (requires { Derived::kSongLockLines; }) {
            const int fixed = Derived::kSongLockLines.*operation;
            return fixed != 0 ? fixed : shared;
        } else {
            return shared;
        }
    }
    // The song for one operation; when it is gone, the class's log record and empty.
    std::shared_ptr<ISong> LockSongAt(int line) const {
        auto song = m_services->song.lock();
        if (!song) zt::LogSongLockFailure(SourceFile(), line);
        return song;
    }
    // No object is added or moved while the song plays.
    bool IsSongPlaying() const { return m_services->context && m_services->context->IsPlayBusy(); }
    std::string OperationName(zt::NotationOperation operation) const {
        return zt::NotationOperationName(Derived::kKind, operation);
    }
    zt::INotationEditor* Editor() const {
        return m_services->context ? m_services->context->GetNotationEditor() : nullptr;
    }
    std::shared_ptr<Derived> Self() { return std::static_pointer_cast<Derived>(GetSelf()); }
    // The stave spacing, in page units.
    int Spacing() const { return m_services->context ? m_services->context->GetWidth() : 0; }
    // Rebuilds the page's display objects and repaints it without erasing.
    void RefreshPage() const {
        if (auto* view = PageView()) view->RebuildPage();
    }
    std::shared_ptr<zt::IPageLine> FindLine(int tick) const {
        auto* view = PageView();
        return view ? view->FindLine(tick) : nullptr;
    }
    // The x of the line's Bar mark at the tick, else the x between the marks around it.
    int BarOrTickX(int tick) const {
        const auto line = FindLine(tick);
        return line ? notation::BarOrTickX(*line, tick) : -1;
    }
    // The x of the object's tick on its stave, without its horizontal offset; -1 off the page.
    int TickXOnStave() const {
        auto* view = PageView();
        const auto position = view ? view->GetObjectPosition(m_tick, m_tone, GetStave()) : zt::PagePosition{};
        return position.valid ? position.x : -1;
    }
    // The y of the stave's reference line (display pitch 35) at the object's tick; empty off
    // the page.
    std::optional<int> StaveReferenceY() const {
        auto* view = PageView();
        const auto position = view ? view->GetObjectPosition(m_tick, -1, GetStave()) : zt::PagePosition{};
        return position.valid ? std::optional<int>(position.y) : std::nullopt;
    }
    // The stave's reference y on the line: its middle line.
    int StaveYOnLine(const zt::IPageLine& line, const Stave& stave) const {
        return line.GetTop() + StaveOffsetOn(line, stave) + (stave.GetSpaceAbove() + 2) * Spacing();
    }
    // Drag feedback of key signatures and clefs: the bounding rectangle at the stave's
    // reference point under the tick, as a dotted inverting outline.
    void DrawXorBoundsOnStave(owl::TDC& dc, int tick, const std::shared_ptr<Stave>& stave) const {
        const auto line = FindLine(tick);
        auto* view = PageView();
        if (!line || !view || !stave) return;
        const auto box = this->GetBoundingRect().OffsetBy(this->GetXPosition(tick), StaveYOnLine(*line, *stave));
        view->DrawXorRect(dc, {box.left, box.top}, {box.right, box.bottom});
    }
    // The bounding rectangle at the anchor, as one display object on the line.
    std::shared_ptr<zt::IDisplayable> PlaceAt(const std::shared_ptr<zt::IPageLine>& line, int x, int y, int kind,
                                              int index = -1) {
        return CreateDisplayObject({x, y}, this->GetBoundingRect().OffsetBy(x, y), GetSelf(), kind, line, index);
    }
    // Display objects on the line of the object's tick, one for each placement asked for.
    zt::DisplayObjectList Place(const std::vector<zt::DisplayPlacement>& placements) {
        zt::DisplayObjectList placed;
        const auto line = FindLine(m_tick);
        for (const auto& p : placements)
            placed.push_back(CreateDisplayObject(p.anchor, p.rect, GetSelf(), p.kind, line, p.index));
        return placed;
    }
    // One display object on each stave of the line, in stave order, at x: the first of the
    // class's display kind, the others drawn only.
    zt::DisplayObjectList PlaceOnEveryStave(const std::shared_ptr<zt::IPageLine>& line, int x) {
        zt::DisplayObjectList placed;
        auto* view = PageView();
        if (!view || !line) return placed;
        for (auto stave = line->GetFirstStave(); stave; stave = view->GetNextStaveOnLine(*stave)) {
            const int kind = placed.empty() ? GetDisplayObjectType() : zt::kDrawnOnlyCopyKind;
            placed.push_back(PlaceAt(line, x, StaveYOnLine(*line, *stave), kind));
        }
        return placed;
    }
    // Restores a snapshot that may stand on another track: the object leaves its list
    // before and joins it again after, so that it is listed under the right track.
    void RestoreUndoDataAcrossTracks(const zt::IUndoable& snapshot) {
        const auto* other = dynamic_cast<const Derived*>(&snapshot);
        const auto track = GetTrack();
        const auto otherTrack = other ? other->GetTrack() : nullptr;
        const bool moves = track && otherTrack && track != otherTrack;
        if (moves) this->RemoveFromSongList(0);
        NotationObject::RestoreUndoData(snapshot);
        if (moves) this->AddToSongList(0);
    }
    // The tone under a page y on the stave, on the line of the tick, read as the object is
    // drawn: through its own lookup tick, so without a clef but for objects that follow one.
    // The object's own tone where no line holds the tick.
    int DisplayPitchAt(int tick, const std::shared_ptr<Stave>& stave, int y) const {
        const auto line = FindLine(tick);
        if (!line) return m_tone;
        const int clefTick = this->GetClefTick(tick);
        const int pitch = line->YToDisplayPitch(stave, y, clefTick);
        return clefTick < 0 ? std::max(DisplayPitchToPitch(stave, kDisplayPitchPlacement, pitch), 0) : pitch;
    }
    // The drop of an object placed by display pitch: tick, tone and stave, then the notice.
    void DropOnStave(int tick, int displayPitch, const std::shared_ptr<Stave>& stave) {
        SetTick(tick);
        SetTone(static_cast<std::int16_t>(displayPitch));
        MusicObjectImpl::SetStave(stave);
        FireAction(2);
    }
    // The handle of a selected object at its anchor, after the object is drawn.
    void DrawSelectionHandle(owl::TDC& dc, int x, int y) {
        m_handleShown = 0;
        if (m_selected) ShowHandleAt(dc, x, y);
    }

private:
    std::string SourceFile() const {
        if constexpr (requires { Derived::kSourceFile; }) {
            return Derived::kSourceFile;
        } else {
            return zt::NotationSourceFile(GetClassName());
        }
    }
    static NoteList* OwnList(ISong& song) {
        if constexpr (ListTypeValue == zt::kKeySigListType) {
            return song.GetKeySigList();
        } else if constexpr (ListTypeValue == zt::kNoteListType) {
            return song.GetNoteList();
        } else {
            return song.GetGlobalList();
        }
    }
};
