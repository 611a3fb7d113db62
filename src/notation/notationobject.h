#pragma once
// The skeleton that the staff notation classes share: membership of the song list their
// list type names, whole-object undo copies, restoring from them and the setter sequence.

#include <memory>

#include "core/iundomanager.h"
#include "song/globallist.h"
#include "core/isong.h"
#include "song/keysiglist.h"
#include "song/listtype.h"
#include "song/musicobjectimpl.h"
#include "song/track.h"

template <typename Derived, int ListTypeValue>
class NotationObject : public MusicObjectImpl {
public:
    using MusicObjectImpl::MusicObjectImpl;

    int GetListType() const override { return ListTypeValue; }

    bool IsInSongList() const override {
        const auto song = LockSong(__LINE__, LockSeverity::Error);
        NoteList* list = song ? OwnList(*song) : nullptr;
        return list && list->Contains(std::const_pointer_cast<MusicObjectImpl>(GetSelf()));
    }
    void AddToSongList(int mode) override {
        const auto song = LockSong(__LINE__, LockSeverity::Error);
        if (NoteList* list = song ? OwnList(*song) : nullptr) list->Add(GetSelf(), mode);
    }
    void RemoveFromSongList(int mode) override {
        const auto song = LockSong(__LINE__, LockSeverity::Error);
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
        if (m_undoManager) m_undoOperation = m_undoManager->GetOperationNumber() - 1;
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

private:
    static NoteList* OwnList(ISong& song) {
        if constexpr (ListTypeValue == zt::KeySigListType) {
            return song.GetKeySigList();
        } else {
            return song.GetGlobalList();
        }
    }
};
