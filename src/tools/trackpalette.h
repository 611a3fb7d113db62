#pragma once
// The "Tracks" palette: the song's tracks, sorted by their entry text (flags included), with
// their editable, visible and printable flags. Choosing an entry makes that track current;
// New, Edit, Merge and Delete act through the main window. It refills on the notifier's track
// event.

#include <memory>
#include <string>

#include "core/inotifier.h"
#include "tools/namelistpalette.h"

class Track;

class TrackPalette : public NameListPalette {
public:
    static constexpr int kListId = 2500;
    static constexpr int kNewId = 2501;
    static constexpr int kEditId = 2502;
    static constexpr int kMergeId = 2503;
    static constexpr int kDeleteId = 2504;

    TrackPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~TrackPalette() override;

    [[nodiscard]] std::string GetClassName() const override { return "TrackPalette"; }
    void SetupWindow() override;
    // Clears the list's selection.
    void ResetButtons() override;
    void OnClose() override;

    void FillList();
    [[nodiscard]] static std::string EntryOf(const Track& track);

private:
    [[nodiscard]] std::shared_ptr<Track> SelectedTrack() const;
    void SelectionChanged();
    void DoubleClicked();

    zt::INotifier::Connection m_refill;
};
