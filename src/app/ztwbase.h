#pragma once
// The program's single main window: it owns the application context, holds the bars and the
// page around which the score is edited, carries the menu and the accelerators, answers every
// command through one command table, turns the song's change reports into display updates,
// and writes the window state and settings back when it closes.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/actiontype.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/settingkeys.h"
#include "platform/kit/framewindow.h"
#include "platform/print/printdialog.h"
#include "tools/paletteframe.h"
#include "tools/stavetrackframe.h"

class ISong;
class PageWindow;
class PlayWindow;
class DisplayList;
class IconWindow;
class StatusWindow;
class RulerWindow;
class WorkWindow;
struct RecordingState;
enum class MidiFilterKind : int;

namespace owl {
class TCommandEnabler;
class TPrinter;
class TDropInfo;
}  // namespace owl

namespace zt {
class Context;
class IPersistable;
class IStaveEditor;
namespace dlg {
class RegionEditor;
}
class INoteEditor;
class INotationEditor;
namespace io {
struct LoadResult;
}
namespace dlg {
class ProcessDlg;
}  // namespace dlg
}  // namespace zt

class CZTBaseWnd : public owl::TFrameWindow, public IPaletteFrame, public IStaveTrackFrame {
public:
    // configPath: the "config" command-line option; installationFolder: where the support
    // files and templates are (empty: found from the program's own place).
    CZTBaseWnd(const std::string& title, const std::string& configPath,
               const std::filesystem::path& installationFolder = {});
    ~CZTBaseWnd() override;

    void SetupWindow() override;
    // How the window first shows: maximised when it was closed maximised, otherwise as set up.
    // A window closed minimised comes back in view.
    [[nodiscard]] int GetStartShowCommand() const;
    bool CanClose() override;
    // While Auto Layout runs, its worker owns the song: every command that reaches the frame,
    // also through the messages handled during the run, is refused, and menus show it greyed.
    bool EvCommand(int id, int notifyCode) override;
    bool EvCommandEnable(owl::TCommandEnabler& enabler) override;
    // The process is asked to end (a desktop logout): the settings are written to their file
    // at once, then the window closes as when its close box is pressed.
    void EndSession();
    void EvSize(UINT sizeType, const owl::TSize& size) override;
    // The bars are placed again as the window first shows: before that none of them counts
    // as shown, whatever its setting.
    void EvShowWindow(bool show, UINT status) override;
    void EvSetFocus(owl::TWindow* lostFocus) override;
    // The mouse over another window than the page: the tool's user cursor goes, and a note
    // sounding while dragging stops. The kit's cursor handling follows.
    bool EvSetCursor(owl::TWindow* cursorWindow, UINT hitTest, UINT mouseMsg) override;
    void EvDropFiles(owl::TDropInfo dropInfo) override;

    zt::Context& GetContext() const { return *m_context; }
    PageWindow* GetPageWindow() const { return m_pageWindow; }
    PlayWindow* GetPlayWindow() const { return m_playWindow.get(); }
    IconWindow* GetIconWindow() const { return m_iconWindow.get(); }
    StatusWindow* GetStatusWindow() const { return m_statusWindow.get(); }
    RulerWindow* GetRulerWindow() const { return m_rulerWindow.get(); }
    WorkWindow* GetWorkWindow() const { return m_workWindow.get(); }

    // Places the bars and the page: the bars from the top, the page below them, the status
    // line's 24 pixels at the bottom.
    void LayoutChildren();

    // The bars shown or hidden, remembered under "Layout.*.Visible", and the frame laid out
    // again (ztwviewcommands.cpp).
    virtual void TogglePlayerWindow();
    virtual void ToggleRulerWindow();
    virtual void ToggleToolBar();
    // The Tools menu: each makes its tool current through the context.
    void CmPointerTool();
    void CmNoteTool();
    void CmTieTool();
    void CmSlurTool();
    void CmTupletTool();
    void CmBeamTool();
    void CmZoomIn();
    void CmLyricTool();
    void CmTextTool();
    // The palette the user last clicked or activated (null: none), announced by its caption
    // as "ZTBaseWnd.CurrentPalette" when it changes.
    void SetCurrentPalette(owl::TWindow* palette) override;
    [[nodiscard]] owl::TWindow* GetCurrentPalette() const override { return m_currentPalette; }
    // The Palette menu's toggles: the palette shown or hidden, remembered under its
    // "Layout.*.Visible" key (ztwviewcommands.cpp).
    void CmToggleNotePalette() override;
    void CmToggleRestPalette() override;
    // The key signature, clef, MIDI, time signature and play mark palettes' toggles.
    void CmToggleKeySignaturePalette() override;
    void ToggleClefPalette() override;
    void CmToggleMidiEventPalette() override;
    void CmToggleTimeSignaturePalette() override;
    void CmTogglePlayerPalette() override;
    void CmToggleOrnamentPalette() override;
    void CmToggleDynamicPalette() override;
    void CmToggleRegionPalette() override;
    void CmToggleSymbolPalette() override;
    void CmToggleGuitarTabPalette() override;
    // Staves, tracks and regions (ztwstavecommands.cpp). Adding and deleting do nothing while
    // the song plays; each change is one undo operation, and the Staves and Tracks palettes
    // refill on the notifier's events 0 and 1.
    void CmToggleStavePalette() override;
    void ToggleTrackPalette() override;
    void CmAddStave();
    // Kind 0 to 4: the stave type of the new stave.
    void CmAddStaveOfKind(int kind);
    void CmAddTrack();
    void CmMergeCurrentTrack();
    void CmDeleteCurrentTrack();
    LRESULT WMDeleteCurrentStave(WPARAM, LPARAM);
    void CmInsertRegion();
    void CmDeleteRegion();
    void CmGoto();
    bool EditStave(const std::shared_ptr<Stave>& stave) override;
    void DeleteStave(const std::shared_ptr<Stave>& stave) override;
    bool EditTrack(const std::shared_ptr<Track>& track) override;
    bool MergeTrack(const std::shared_ptr<Track>& track) override;
    void DeleteTrack(const std::shared_ptr<Track>& track) override;
    [[nodiscard]] zt::dlg::RegionEditor& GetRegionEditor() const { return *m_regionEditor; }
    // The editing modes the context keeps.
    void CmToggleTriplets();
    void CmToggleSnap();
    void CmToggleDivisionsMatchNote();
    void CmToggleShowHandles();
    void CmTogglePlayNoteWhenDragging();

    // Model-change routing: the reports of added, removed or changed objects wait in order
    // for one message posted to this window, handled on the interface thread once the edit is
    // done. A few (zt::kMaxSingleDisplayChanges) are taken to the page one by one; more (a
    // song-wide edit) rebuild the page once.
    void RouteModelChange(zt::ActionType action, const std::shared_ptr<const zt::IPersistable>& object);
    void QueueDisplayChange(zt::ActionType action, int id);
    LRESULT WMDisplayChanges(WPARAM, LPARAM);
    LRESULT WMRefreshDisplayed(WPARAM, LPARAM id);
    LRESULT WMRemoveFromDisplay(WPARAM, LPARAM id);
    LRESULT WMAddToDisplay(WPARAM, LPARAM id);
    // While set, change reports are not turned into messages (bulk changes rebuild once).
    void SetSuppressDisplayUpdates(bool suppress) { m_suppressDisplayUpdates = suppress; }
    [[nodiscard]] bool GetSuppressDisplayUpdates() const { return m_suppressDisplayUpdates; }

    // The not-busy rule: enabled unless the song plays or records or Auto Layout runs.
    void CeNotBusy(owl::TCommandEnabler& enabler);
    [[nodiscard]] bool IsPlaying() const;
    // Busy while Auto Layout's worker changes the song: the frame refuses and greys every
    // command and does not close, and the window is disabled, so that no click, key or
    // dropped file reaches anything in it (palettes, player bar, page). Dialogs opened
    // meanwhile are windows of their own.
    [[nodiscard]] bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy);

    // Page navigation, the keyboard marker's arrow keys, redrawing, and the two layout scales
    // of the tool bar (ztwnavcommands.cpp).
    void CmGotoStart();
    void CmGotoEnd();
    void CmPageUp();
    void CmPageDown();
    void CmPreviousPage();
    void CmNextPage();
    void CmLeft();
    void CmRight();
    void CmUp();
    void CmDown();
    void CmDoubleDivisionFactor();
    void CmHalveDivisionFactor();
    void CmNarrower();
    void CmWider();
    void CmRedraw();
    void CmRefresh();
    // Auto Layout (ztwautolayout.cpp): asks which steps to run, then lays out the selection
    // on a worker while this thread keeps handling messages; one undo operation.
    void CmAutoLayout();
    // The "Processing..." dialog of the run in progress, or null.
    [[nodiscard]] zt::dlg::ProcessDlg* GetProgressDialog() const { return m_progressDialog; }

    // File commands.
    void CmFileNew();
    void CmFileOpen();
    void CmFileOpenSpecial();
    void OpenRecentFile(int n);
    void CmFileMerge();
    void CmFileSave();
    void CmFileSaveAs();
    void CmFileSaveAsSpecial();
    void CmViewHelp();
    void CmWhatsNew();
    // Help, About: the About box with the build number and label.
    void CmHelpAbout();
    // The dialogs that edit settings only (ztwsettings.cpp): MIDI import, MIDI devices and
    // the metronome.
    void CmMidiImport();
    void CmMidiDevices();
    void CmMetronome();
    void RegisterSettingsCommands(const std::function<void(int, std::function<void()>)>& command);
    // Settings, Display and Settings, User (ztwpreferences.cpp): the display and user
    // preferences dialogs; OK stores and writes the settings and redraws the page.
    void CmDisplayPreferences();
    void CmUserPreferences();
    void RegisterPreferencesCommands(const std::function<void(int, std::function<void()>)>& command);
    void RedrawPreferencesPage();
    bool OpenSongFile(const std::filesystem::path& path, MidiFilterKind filter);
    bool SaveSong();
    bool SaveSongAs();
    // Save As with the dialog opened on this name and its folder.
    bool SaveSongAsOffering(const std::filesystem::path& offered);
    // The name the save dialog offers for the song's file.
    [[nodiscard]] static std::filesystem::path OfferedSongFile(const std::filesystem::path& path);
    bool SaveSongToPath(const std::filesystem::path& path);
    // After a save into the song's own file: the one changed state the caption and the save
    // question read is cleared, and the caption told.
    void MarkSongSaved();
    // Tests show the Opening window of every open at once.
    void SetOpenProgressDelay(std::chrono::milliseconds after) { m_openProgressAfter = after; }
    // Writes the song to the path through the filter, by the path's kind; the failure is told.
    // The song's own file and changed mark stay as they are.
    bool WriteSongTo(const std::filesystem::path& path, MidiFilterKind filter);
    // Says so and answers true when the file may not be written over.
    bool RefuseReadOnly(const std::filesystem::path& path);
    // The user's answer to the save question once it was acted on.
    enum class SaveAnswer { Saved, NotSaved, Cancel };
    SaveAnswer AskSaveChanges();
    void UpdateCaption();
    void BuildRecentFilesMenu();
    void RemoveRecentFilesMenu();
    void AddToRecentFiles(const std::string& path);
    void OpenPrototypeSong();

    // The clipboard commands (ztwclipboard.cpp). Objects travel as a temporary song file whose
    // path the clipboard holds under the format "ztw".
    void CmEditCut();
    void CmEditCopy();
    void CmCopyPage();
    void CmEditPaste();
    void CmPasteSpecial();
    void CmEditClear();
    // Opens and empties the clipboard, adds the page's picture when "MetaFile.UseCopyOperation"
    // asks for it, and the selection's song file with times relative to baseTick.
    void CopySelectionToClipboard(int baseTick);
    // Writes the selection's song file and puts its path on the already open clipboard; false
    // (after telling the user, where the command says so) when nothing was put there.
    bool WriteClipboardSong(int baseTick);
    // Merges the clipboard's song file into the song at position, through the MIDI filter of
    // that kind; loaderValue and loaderFlag are the loader's bar and at-bar arguments.
    void PasteFromClipboard(MidiFilterKind filterKind, int loaderValue, int position, bool loaderFlag);
    // Deletes the selection as the undo operation "Clear".
    void ClearSelection();
    // Draws the page into a picture and puts it on the clipboard, which the caller has opened
    // and emptied; a file name also writes the picture there.
    void CopyPageAsMetaFile(const std::string& fileName);
    // Ctrl+W: the page's picture to an SVG file when "MetaFile.WriteToFile" is set, else to
    // the clipboard.
    void CmWriteMetaFile();
    // That file: "MetaFile.FileName" when the user named one, else the song's name with ".svg"
    // beside the song (in the music folder for a song never saved).
    [[nodiscard]] std::filesystem::path PictureFilePath() const;

    // Selection, undo, page set-up, the information commands and the marker keys
    // (ztweditcommands.cpp).
    void CmSelectAll();
    void CmDeselectAll();
    void CmEditUndo();
    void CmEditRedo();
    void CmPageSetup();
    void CmCompositionInfo();
    void CmShowDirectories();
    void CmShowStatistics();
    void CmNextOrnament();
    void CmTabKey();
    void CmShiftTabKey();
    void CmEnterKey();
    void CmEscapeKey();

    [[nodiscard]] bool GetStepRecord() const { return m_stepRecord; }

    // Player commands: the play window does the work; these apply the song's range markers
    // and keep the step-record flag and the auto-rewind and auto-repeat switches.
    void CmPlay();
    void CmPlayCurrentTrack();
    void CmPlayCurrentStave();
    void CmPlaySelection();
    void CmRecord();
    void CmStepRecord();
    void CmPause();
    void CmRewind();
    void CmAutoRewind();
    void CmAutoRepeat();
    void CmResetDevices();
    void CePlay(owl::TCommandEnabler& enabler);
    void CePause(owl::TCommandEnabler& enabler);
    void CeRecord(owl::TCommandEnabler& enabler);

    // The operations on the selection, the MIDI filters, the debug dumps, the configuration
    // reload and the Undo and Redo states (ztwopcommands.cpp). Each operation does nothing
    // while the song plays.
    void CmEditSelectedNotes();
    void CmQuantise();
    void CmTranspose();
    void CmShift();
    void CmCompressExpand();
    // The dialog opens with the values used last in this run (kept by the region editor).
    void CmReplicate();
    // Pastes the selection count times, bars and beats (crotchets) apart, from the keyboard
    // marker when it is set, else from bar `bars` on, as one undo operation "Replicate".
    void Replicate(int bars, int beats, int count);
    void CmTranslatePatches();
    void CmReservedSongOperation();
    void CmMidiFilters();
    // "ztw.dag" and "ztw.dmp" in the current folder, replacing older ones.
    void CmDumpTrackList();
    void CmDumpContext();
    void CmReloadConfig();
    void CeEditUndo(owl::TCommandEnabler& enabler);
    void CeEditRedo(owl::TCommandEnabler& enabler);
    void CeAlwaysChecked(owl::TCommandEnabler& enabler);

    // The single keys that choose how new notes are made (the tool properties).
    void CmBreve();
    void CmMinim();
    void CmCrotchet();
    void CmQuaver();
    void CmSemiQuaver();
    void SetToolNoteValue(int value);
    void HandNoteChoiceToNotes();
    void CmNextNoteValue();
    void CmCycleDot();
    void CmCycleSharpOrFlat();
    void CmCycleAccent();
    void CmCycleHeadType();
    void CmFlipStem();
    // Space: the current tool presses at the keyboard marker.
    void CmSpaceKey();

    // The player's and the recorder's messages, posted by the play window's callbacks.
    LRESULT WMPlayPosition(WPARAM, LPARAM tick);
    LRESULT WMPlayerTick(WPARAM, LPARAM);
    LRESULT WMPlayerFinished(WPARAM run, LPARAM);
    LRESULT WMStopPlayer(WPARAM, LPARAM);
    LRESULT WMStartMidiIn(WPARAM, LPARAM);
    LRESULT WMStopMidiIn(WPARAM, LPARAM);
    // Recording: set-up once the record input is open, the time and the short messages and
    // system-exclusive buffers of the input, and the end of a recording (any player notice).
    LRESULT WMStartRecording(WPARAM, LPARAM value);
    LRESULT WMRecordPosition(WPARAM, LPARAM milliseconds);
    LRESULT WMMidiInShortMsg(WPARAM, LPARAM message);
    LRESULT WMMidiInLongData(WPARAM tag, LPARAM header);
    LRESULT WMPlayerNotify(WPARAM code, LPARAM value);
    [[nodiscard]] bool GetSpeedRecord() const { return m_speedRecord; }
    [[nodiscard]] const RecordingState& GetRecordingState() const { return *m_recording; }

    // Select and Layout (ztwselectlayout.cpp). Select opens with the context's last choices.
    void CmSelect();
    void CmLayout();
    void RegisterSelectLayoutCommands(const std::function<void(int, std::function<void()>)>& command);

protected:
    // The net under every command: a handler that throws is logged, the user told, and the
    // song put back as it was before the command (ztwcommands.cpp).
    void CommandStarting(int id, int notifyCode) override;
    void CommandFailed(int id, int notifyCode, const std::string& what) override;
    void CommandEnded(int id, int notifyCode) override;

private:
    // Where the undo list stood when a command began, one for each command being dispatched.
    struct CommandUndoMark {
        std::weak_ptr<ISong> song;
        ISong::UndoMark undo;
    };
    // Undoes what the failed command recorded in the song it began with.
    void RestoreBeforeCommand(const CommandUndoMark& mark);

    void RegisterCommands();
    void RegisterUnbuiltCommands();
    void RegisterPlayerCommands(const std::function<void(int, std::function<void()>)>& command);
    void RegisterPlayerMessages();
    void RegisterViewCommands(const std::function<void(int, std::function<void()>)>& command);
    void RegisterNavCommands(const std::function<void(int, std::function<void()>)>& command);
    void RegisterStaveCommands(const std::function<void(int, std::function<void()>)>& command);
    // Lays out and shows the page (from 1), then redraws it.
    void ShowPageNumber(int page);
    // The display objects made again, then the whole page painted without erasing; the page
    // is laid out again unless its lines were laid out just now (TakeFoundPageLines).
    void RedrawPage(bool linesLaidOut = false);
    // Whether the walk to the page shown laid it out: the line list then holds its lines alone.
    bool TakeFoundPageLines();
    // The page that holds the song's end; 1 for a song without one.
    [[nodiscard]] int LastSongPage() const;
    // Whether LastSongPage() is at most the page, with no more of the song laid out than the
    // page after it.
    [[nodiscard]] bool SongEndsBy(int page) const;
    void RegisterClipboardCommands(const std::function<void(int, std::function<void()>)>& command);
    void RegisterEditCommands(const std::function<void(int, std::function<void()>)>& command);
    void PasteAtMarker(MidiFilterKind kind);
    // False, telling the user, when LacksCurrentStaveFor says so.
    bool HasStaveToPasteOnto(MidiFilterKind kind);
    // True when the filter puts what a song file brings on the current stave and no stave is
    // current: the native loader would then leave every note out without a word.
    [[nodiscard]] bool LacksCurrentStaveFor(MidiFilterKind kind) const;
    void ForgetClipboardFile(const std::filesystem::path& newest);
    void ApplyMetaFileRecalc();
    void UndoOrRedo(bool undo);
    void RegisterAutoLayoutCommands(const std::function<void(int, std::function<void()>)>& command);
    void ToggleBar(owl::TWindow* bar, const zt::setting::BoolKey& key);
    // The work window's palette of that layout name shown or hidden; no relayout follows.
    void TogglePalette(const std::string& layoutName);
    // Sets the check mark of a command in the menu bar's pop-up at that position.
    void CheckMenuItem(int menuPosition, int commandId, bool checked);
    void CheckToolItem(int menuPosition, int commandId, int toolType);
    void CreateBars();
    void RegisterToolPropertyCommands(const std::function<void(int, std::function<void()>)>& command);
    void RegisterRecordingMessages();
    void RegisterOperationCommands(const std::function<void(int, std::function<void()>)>& command);
    void RegisterUndoStateEnablers();
    void CeUndoSide(owl::TCommandEnabler& enabler, bool undo);
    // Ends a recording; the record devices are closed too unless the recording that ends
    // makes way for one whose input is already open.
    void EndRecording(bool closeDevices);
    void StartNoteBuilder(RecordingState& state);
    void RecordChannelMessage(RecordingState& state, DWORD message);
    void AttachRecorded(RecordingState& state, const std::shared_ptr<zt::IPersistable>& object);
    void ContinueSysEx(RecordingState& state, const std::vector<std::uint8_t>& data);
    // The play group's common start: step recording off, the range taken from the markers.
    bool PreparePlay();
    void ToggleAutoSwitch(bool& member, int commandId);
    // Stops playback and waits, handling messages, until the player has ended.
    void StopPlayerForClose();
    // The window's state, the palettes, colours and filters into the settings, as closing does.
    void StoreClosingSettings();
    void InstallEditors();
    void SubscribeToNotifier();
    void RestoreSavedLocation();
    void ConfigureMidiDevicesOnce();
    void AfterSongReplaced();
    void UpdatePlayerBar();
    void ResetScroll();
    // The objects a load made, unless warnings are off; and, whatever the settings, what it left
    // out of a damaged file.
    void ShowLoadReport(const zt::io::LoadResult& result, const std::filesystem::path& path, std::size_t bufferSize);
    // A song read with parts left out differs from its file: it opens as changed, and Save asks
    // before it replaces the file.
    void MarkOpenedDamaged(const std::filesystem::path& path);
    // A change outside the undoable operations: the song differs from its file all the same.
    void MarkSongChanged();
    // "Unable to open file X." and the reason, for a load that failed.
    void ShowLoadFailure(const std::string& what, const std::filesystem::path& path, const std::string& reason);
    [[nodiscard]] int RecentFileCount() const;
    [[nodiscard]] DisplayList* GetDisplayList() const;

    std::vector<CommandUndoMark> m_commandMarks;
    std::unique_ptr<zt::Context> m_context;
    zt::INotifier* m_notifier = nullptr;
    std::unique_ptr<zt::IStaveEditor> m_staveEditor;
    std::unique_ptr<zt::INoteEditor> m_noteEditor;
    std::unique_ptr<zt::INotationEditor> m_notationEditor;
    std::unique_ptr<zt::dlg::RegionEditor> m_regionEditor;
    std::unique_ptr<IconWindow> m_iconWindow;
    std::unique_ptr<StatusWindow> m_statusWindow;
    std::unique_ptr<PlayWindow> m_playWindow;
    std::unique_ptr<RulerWindow> m_rulerWindow;
    std::unique_ptr<WorkWindow> m_workWindow;
    PageWindow* m_pageWindow = nullptr;  // the work window's
    owl::TWindow* m_currentPalette = nullptr;
    bool m_stepRecord = false;
    bool m_suppressDisplayUpdates = false;
    struct DisplayChange {
        zt::ActionType action;
        int id;
    };
    // Edits may report from other threads than the interface's.
    std::mutex m_displayChangesMutex;
    std::vector<DisplayChange> m_displayChanges;
    bool m_busy = false;
    zt::dlg::ProcessDlg* m_progressDialog = nullptr;  // owned by the Auto Layout run
    int m_lastTicksPerDivision = 0;
    // The recent-file items now in the File menu, and whether their separator is there.
    int m_recentItemsShown = 0;
    // The file the current song was read from with parts left out; empty otherwise.
    std::filesystem::path m_damagedSongFile;
    // How long an open runs before its Opening window shows.
    std::chrono::milliseconds m_openProgressAfter{400};
    std::vector<zt::INotifier::Connection> m_connections;
    bool m_speedRecord = false;
    std::unique_ptr<RecordingState> m_recording;
    // The song file of this program's last copy to the clipboard.
    std::filesystem::path m_clipboardFile;

    // Printing, printer set-up and the font for new text (ztwprint.cpp).
    void RegisterPrintCommands(const std::function<void(int, std::function<void()>)>& command);
    void CmFilePrint();
    void CmPrinterSetup();
    void CmCurrentFont();
    LRESULT WMAbortPrint(WPARAM, LPARAM);
    // The song's name for what is printed or written from it: its file's name without the
    // extension, or "Untitled".
    [[nodiscard]] std::string SongDocumentName() const;
    // The Quantise dialog's value as the user last chose it (empty: not yet).
    std::string m_quantiseValue;
    // The printer Printer Setup chose (the system's default until then); every print uses it.
    std::unique_ptr<owl::TPrinter> m_printer;
};

// The backup copy of a song file: the same name with ".~" and the old extension without its
// dot ("a.ztw" gives "a.~ztw"; no extension gives ".~").
[[nodiscard]] std::filesystem::path MakeBackupPath(const std::filesystem::path& path);
// Copies the file to its backup, replacing an older one only once the copy is whole; false
// when that failed, the older backup then as it was, and the cause, when asked for, said.
bool MakeBackupCopy(const std::filesystem::path& path, std::string* cause = nullptr);
