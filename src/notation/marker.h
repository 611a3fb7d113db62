#pragma once
// One end of the play or record range at a tick. The song's four range markers are markers
// held outside every list; a marker never joins a song list itself.

#include <memory>

#include "notation/notationobject.h"
#include "song/imarker.h"
#include "song/listtype.h"

class Marker : public NotationObject<Marker, zt::GlobalsListType>, public zt::IMarker {
public:
    static constexpr int Kind = 292;
    static constexpr int ObjectType = 16;

    Marker(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
           zt::IUndoManager* undoManager, int tick, unsigned code, int objectType = ObjectType);

    // 34 "Record From", 35 "Record To", 36 "Play From", 37 "Play To"; also the music-font
    // character that draws it.
    unsigned GetMarkerCode() const override { return m_code; }

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Marker"; }
    void Dump(std::ostream&) const override {}
    bool IsInSongList() const override { return false; }
    void AddToSongList(int) override {}
    void RemoveFromSongList(int) override {}
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

private:
    unsigned m_code;
};

std::shared_ptr<Marker> CreateMarker(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                     zt::INotifier* notifier, zt::IUndoManager* undoManager, int tick, unsigned code);
