#pragma once
// The one application-wide context. The main frame makes it at start-up and destroys it at
// exit; everything else holds a plain pointer to it. Owned objects of the layout, tool and
// dialog code are made by the start-up sequence; until then their getters return null.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/colors.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/iundomanager.h"
#include "core/midifilter.h"
#include "core/programfolders.h"
#include "core/settingkeys.h"
#include "core/supportlists.h"

namespace zt {

class Font;

namespace dlg {
struct SelectArgs;
}

// Number and byte size of the MIDI input buffers.
struct RecordBufferSettings {
    std::int32_t numberOfBuffers = setting::kRecordNumberOfBuffers.fallback;
    std::int32_t sizeOfBuffers = setting::kRecordSizeOfBuffers.fallback;
};

class Context : public IContext {
public:
    // Makes the current tool for a tool type; an empty pointer for an unknown type.
    using MusicToolFactory = std::function<std::shared_ptr<IMusicTool>(IContext*, INotifier*, int)>;
    // Repaints the ruler window, erasing it; the layout code knows the window's class.
    using RulerRepainter = std::function<void(RulerWindow&)>;
    // Makes an empty song from the context's services; with the flag it also holds a 4/4 time
    // signature and a tempo of 120 at tick 0. The song code knows how; installed at start-up.
    using SongMaker = std::function<std::shared_ptr<ISong>(Context&, bool withStartSignatures)>;
    // Clears the page table from page 0 and, with the flag, flushes the display list and
    // clears the ruler list; the layout code knows how.
    using LayoutResetter = std::function<void(Context&, bool flushDisplay)>;

    // Members at their initial values, with no settings store and no notifier.
    Context();
    // Takes the notifier and the settings store; with a store, the context's own settings,
    // the preferences, the display settings and the colours are read from it.
    Context(std::shared_ptr<INotifier> notifier, std::shared_ptr<IConfig> settings);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int GetDumpMode() const override { return m_dumpMode; }
    std::shared_ptr<ISong> GetSong() const override { return m_song; }
    DisplayList* GetDisplayList() const override { return m_displayList; }
    void SetDisplayList(DisplayList* list) override { m_displayList = list; }
    double GetZoom() const override { return m_zoom; }
    void SetZoom(double zoom) override;
    int GetMarkerTick() const override { return m_markerTick; }
    void SetMarkerTick(int tick) override { m_markerTick = tick; }
    std::int16_t GetMarkerPitch() const override { return m_markerPitch; }
    void SetMarkerPitch(std::int16_t pitch) override { m_markerPitch = pitch; }
    int GetGuitarTabIndex() const override { return m_guitarTabIndex; }
    void SetGuitarTabIndex(int index) override;
    std::shared_ptr<SymbolDefinition> GetCurrentSymbol() const override { return m_currentSymbol; }
    void SetCurrentSymbol(std::shared_ptr<SymbolDefinition> symbol) override { m_currentSymbol = std::move(symbol); }
    int GetPageCount() const override { return m_pageCount; }
    void SetPageCount(int count) override { m_pageCount = count; }
    ToolProperties* GetToolProperties() override { return m_toolProperties.get(); }
    const ToolProperties* GetToolPropertiesConst() const override { return m_toolProperties.get(); }
    // Made by the start-up, whose folder knows the class; held here for the context's life.
    void SetToolProperties(std::shared_ptr<ToolProperties> properties) { m_toolProperties = std::move(properties); }
    LOGFONTA GetCurrentFont() const override { return m_currentFont; }
    void SetCurrentFont(LOGFONTA font) override { m_currentFont = font; }
    bool GetPrintAbort() const override { return m_printAbort; }
    void SetPrintAbort(bool abort) override { m_printAbort = abort; }
    int GetTicksPerDivision() const override { return m_ticksPerDivision; }
    void SetTicksPerDivision(int ticks) override;
    void SetMainWindowHandle(WindowHandle handle) override { m_mainWindowHandle = handle; }
    WindowHandle GetMainWindowHandle() const override { return m_mainWindowHandle; }
    PlayWindow* GetPlayWindow() const override { return m_playWindow; }
    void SetPlayWindow(PlayWindow* window) override { m_playWindow = window; }
    bool IsPlayBusy() const override { return m_playBusy; }
    void SetPlayBusy(bool busy) override { m_playBusy = busy; }
    PageWindow* GetPageWindow() const override { return m_pageWindow; }
    void SetPageWindow(PageWindow* window) override { m_pageWindow = window; }
    IPageView* GetPageView() const override { return m_pageView; }
    void SetPageView(IPageView* view) override { m_pageView = view; }
    IPlayState* GetPlayState() const override { return m_playState; }
    void SetPlayState(IPlayState* state) override { m_playState = state; }
    INotationEditor* GetNotationEditor() const override { return m_notationEditor; }
    void SetNotationEditor(INotationEditor* editor) override { m_notationEditor = editor; }
    IStaveEditor* GetStaveEditor() const override { return m_staveEditor; }
    void SetStaveEditor(IStaveEditor* editor) override { m_staveEditor = editor; }
    INoteEditor* GetNoteEditor() const override { return m_noteEditor; }
    void SetNoteEditor(INoteEditor* editor) override { m_noteEditor = editor; }
    IconWindow* GetIconWindow() const override { return m_iconWindow; }
    void SetIconWindow(IconWindow* window) override { m_iconWindow = window; }
    RulerWindow* GetRulerWindow() const override { return m_rulerWindow; }
    void SetRulerWindow(RulerWindow* window) override { m_rulerWindow = window; }
    std::shared_ptr<IMusicTool> GetMusicTool() const override { return m_musicTool; }
    void SetMusicTool(int toolType) override;
    IFont* GetStaveTitleFont() const override;
    int GetDrawTarget() const override { return m_drawTarget; }
    IPageSize* GetPageSize() const override { return m_pageSize.get(); }
    PageTable* GetBarLayoutTable() const override { return m_pageTable.get(); }
    void SetBarLayoutTable(std::shared_ptr<PageTable> table) override { m_pageTable = std::move(table); }
    int GetWidth() const override { return m_width; }
    int GetStaveSize() const override { return m_staveSize; }
    void SetStaveSize(int size) override { m_staveSize = size; }
    int GetHorizontalScale() const override { return m_horizontalScale; }
    void SetHorizontalScale(int scale) override { m_horizontalScale = scale; }
    RulerList* GetPageLayout() const override { return m_rulerList.get(); }
    void SetPageLayout(std::shared_ptr<RulerList> lines) override { m_rulerList = std::move(lines); }
    int GetStaveTitlePosition() const override { return m_staveTitlePosition; }
    AppSettings* GetAppSettings() const override { return m_appSettings.get(); }
    int GetSnap() const override { return m_snap; }
    void SetSnap(int snap) override;
    bool GetDivisionsMatchNote() const override { return m_divisionsMatchNote; }
    void SetDivisionsMatchNote(bool match) override;
    bool GetPlayNoteWhenDragging() const override { return m_playNoteWhenDragging; }
    void SetPlayNoteWhenDragging(bool play) override;
    bool GetShowHandles() const override { return m_showHandles; }
    void SetShowHandles(bool show) override;
    bool GetUseTriplets() const override { return m_useTriplets; }
    void SetUseTriplets(bool use) override;
    double GetDivisionFactor() const override { return m_divisionFactor; }
    void SetDivisionFactor(double factor) override;
    DisplaySettings* GetDisplaySettings() const override { return m_displaySettings.get(); }
    ResourceStrings* GetResourceStrings() const override { return m_resourceStrings.get(); }
    data::AddStaveArgs* GetAddStaveArgs() const override { return m_addStaveArgs.get(); }
    bool GetDragOnlySelectedNotes() const override { return m_dragOnlySelectedNotes; }
    bool GetReservedFlag() const override { return m_reservedFlag; }
    void SetReservedFlag(bool flag) override { m_reservedFlag = flag; }
    double GetUnitsFactor() const override { return m_unitsFactor; }
    void SetUnitsFactor(double factor) override { m_unitsFactor = factor; }
    std::string GetUnitsName() const override { return m_unitsName; }
    // One page number: the page in view is the one laid out, printed and whose texts are drawn.
    int GetCurrentPage() const override { return m_pageCount; }
    void SetCurrentPage(int page) override { m_pageCount = page; }
    std::shared_ptr<IConfig> GetConfig() const override;
    NameList GetDrumNames() const override { return m_supportLists.drumNames; }
    NameList GetPatchNames() const override { return m_supportLists.patchNames; }
    RecordPatchTable GetRecordPatchTable() const override { return m_supportLists.recordPatchTable; }
    DurationNameTable* GetDurationNames() const override { return m_durationNames.get(); }
    SymbolDefinitionList* GetSymbolDefinitions() override { return &m_supportLists.symbolDefinitions; }
    GuitarTabDefinitionList GetGuitarTabDefinitions() const override { return m_supportLists.guitarTabDefinitions; }
    GuitarTabDefinitionList* GetGuitarTabDefinitionList() override { return &m_supportLists.guitarTabDefinitions; }
    NameList GetControlChangeNames() const override { return m_supportLists.controlChangeNames; }
    LOGFONTA GetGuitarTabFont() const override { return m_guitarTabFont; }
    void SetGuitarTabFont(LOGFONTA font) override { m_guitarTabFont = font; }
    LOGFONTA GetFontTemplate() const override { return m_fontTemplate; }
    COLORREF GetRulerDivisionColor() const override { return m_colors.rulerDivision; }
    void SetRulerDivisionColor(COLORREF color) override { m_colors.rulerDivision = color; }
    COLORREF GetRulerBarColor() const override { return m_colors.rulerBar; }
    void SetRulerBarColor(COLORREF color) override { m_colors.rulerBar = color; }
    COLORREF GetRulerTripletColor() const override { return m_colors.rulerTriplet; }
    COLORREF GetRulerMarkerColor() const override { return m_colors.rulerMarker; }
    COLORREF GetPageColor() const override { return m_colors.page; }
    COLORREF GetMarginColor() const override { return m_colors.margin; }
    COLORREF GetHandleColor() const override { return m_colors.handle; }
    COLORREF GetHighlightColor() const override { return m_colors.highlight; }
    int GetZoomStep() const override { return m_zoomStep; }
    bool GetDisableWarnings() const override { return m_disableWarnings; }
    int GetEditMode() const override { return m_editMode; }
    int ExchangeEditMode(int mode) override;
    void SetStaveTitleFont(const IFont* font) override;
    void SetDrawTarget(int target) override { m_drawTarget = target; }
    void SetWidth(int width) override { m_width = width; }
    void SetStaveTitlePosition(int position) override { m_staveTitlePosition = position; }
    void SetAddStaveArgs(const data::AddStaveArgs& args) override;
    void SetDisableWarnings(bool disable) override { m_disableWarnings = disable; }
    DeviceNumber GetNotePlayerDevice() const override;
    int GetCrotchetDuration() const override { return m_crotchetDuration; }
    void SetCrotchetDuration(int ticks) override { m_crotchetDuration = ticks; }
    int GetDragNotePlayDuration() const override { return m_dragNotePlayDuration; }
    void SetDragNotePlayDuration(int ticks) override { m_dragNotePlayDuration = ticks; }
    NoteToneRange GetNoteToneRange() const override { return m_noteToneRange; }
    void SetNoteToneRange(NoteToneRange range) override { m_noteToneRange = range; }
    int GetCurrentLowestPitch() const override { return m_currentLowestPitch; }
    void SetCurrentLowestPitch(int pitch) override { m_currentLowestPitch = pitch; }
    void SetSongFilePath(const std::filesystem::path& path) override { m_songFilePath = path; }
    std::filesystem::path GetSongFilePath() const override { return m_songFilePath; }
    std::filesystem::path GetSongFileName() const override { return m_songFilePath.filename(); }
    std::string GetCaption() const override;
    void SetApplicationTitle(const std::string& name) override;
    std::string GetApplicationTitle() const override { return m_applicationTitle; }
    std::string GetSongTitle() const override { return m_songTitle; }
    std::string GetComposer() const override { return m_composer; }
    std::string GetUserString1() const override { return m_userString1; }
    std::string GetUserString2() const override { return m_userString2; }
    std::string GetUserString3() const override { return m_userString3; }
    std::string GetCopyright() const override { return m_copyright; }
    void SetSongTitle(const std::string& text) override { m_songTitle = text; }
    void SetComposer(const std::string& text) override { m_composer = text; }
    void SetUserString1(const std::string& text) override { m_userString1 = text; }
    void SetUserString2(const std::string& text) override { m_userString2 = text; }
    void SetUserString3(const std::string& text) override { m_userString3 = text; }
    void SetCopyright(const std::string& text) override { m_copyright = text; }
    ClipboardFormat GetClipboardFormat() const override { return m_clipboardFormat; }
    void SetClipboardFormat(ClipboardFormat format) override { m_clipboardFormat = format; }
    INotifier* GetNotifier() const override { return m_notifier.get(); }
    IUndoManager* GetUndoManager() const override { return m_undoManager.get(); }
    void DumpSettings(std::ostream& out) override;
    // Reads the configuration file again and the application settings from it. A file that
    // cannot be read is logged and changes nothing.
    void LoadConfiguration();

    // Names the edition and version; follows the application title and heads the start-up log.
    static constexpr const char* kBuildLabel = "Zentavo 2.6 for Linux";

    // Reads the eight drawing colours from the settings (start-up) and writes them back (the
    // main frame, when it closes).
    void LoadColors() { zt::LoadColors(*this); }
    void SaveColors() { zt::SaveColors(*this); }

    // Reads the eight MIDI filters (start-up) and writes them back (the main
    // frame, before it may close); a missing filter is saved as the default one.
    void LoadMidiFilters();
    void SaveMidiFilters();
    const MidiFilter* GetMidiFilter(MidiFilterKind kind) const override {
        const auto found = m_midiFilters.find(kind);
        return found == m_midiFilters.end() ? nullptr : &found->second;
    }

    // Replaces the page size by a new one with the dialog record's defaults.
    void ResetPageSize();
    void SetSong(std::shared_ptr<ISong> song) override { m_song = std::move(song); }
    // File New, and the start of loading a song: replaces the song by a new empty one and
    // resets the song's texts, zoom and layout values. "Debug.FileNewTest" chooses the
    // optional steps (0x10 flush the display, 0x20 add 4/4 and tempo 120, 0x40 one page).
    // Without a song maker installed the song stays as it is.
    void NewSong() override;
    void SetSongMaker(SongMaker maker) { m_songMaker = std::move(maker); }
    void SetLayoutResetter(LayoutResetter resetter) { m_layoutResetter = std::move(resetter); }
    // Chooses the default MIDI output device, stores it as play, metronome, pass-through and
    // note-player device (configuration and settings record) and tells the user which; with no
    // device it says so and changes nothing.
    void SetDefaultMidiOutDevices();
    // The same for the record input device (input device 0).
    void SetDefaultMidiInDevice();

    // Installed by the tool code at start-up; without one, no tool can be made current.
    void SetMusicToolFactory(MusicToolFactory factory) { m_musicToolFactory = std::move(factory); }
    // Installed with the ruler window at start-up; without one a zoom change repaints nothing.
    void SetRulerRepainter(RulerRepainter repainter) { m_rulerRepainter = std::move(repainter); }

    // What the support files gave; the support-file reader fills it.
    SupportLists& GetSupportLists() { return m_supportLists; }
    const SupportLists& GetSupportLists() const { return m_supportLists; }
    // Settled by the start-up; the support-file reader moves the support folder when the user
    // picks a file elsewhere.
    ProgramFolders& GetFolders() { return m_folders; }
    const ProgramFolders& GetFolders() const { return m_folders; }
    const std::filesystem::path& GetUserDataFolder() const { return m_folders.userData; }
    const std::filesystem::path& GetSupportFolder() const { return m_folders.support; }
    const std::filesystem::path& GetDocumentationFolder() const { return m_folders.documentation; }
    const std::filesystem::path& GetPrototypeFilePath() const { return m_folders.prototypeSong; }
    // Set when the start-up found no configuration file to use: the shut-down then tells the
    // user that the settings were not saved.
    void SetWarnUnsavedSettings(bool warn) { m_warnUnsavedSettings = warn; }

    // The eight MIDI filters by kind, as loaded at start-up and edited by the filter dialogs.
    std::map<MidiFilterKind, MidiFilter>& GetMidiFilters() { return m_midiFilters; }
    const std::map<MidiFilterKind, MidiFilter>& GetMidiFilters() const { return m_midiFilters; }
    ContextColors& GetColors() { return m_colors; }
    const ContextColors& GetColors() const { return m_colors; }
    const RecordBufferSettings& GetRecordBufferSettings() const { return m_recordBufferSettings; }
    void SetRecordBufferSettings(const RecordBufferSettings& settings) { m_recordBufferSettings = settings; }
    // 1 writes the song's dump when it is saved, 2 also the objects' own lines.
    void SetDumpMode(int mode) { m_dumpMode = mode; }
    void SetUnitsName(std::string name) { m_unitsName = std::move(name); }
    // Entries of the recent-file menu, 0..10.
    int GetFileListSize() const { return m_fileListSize; }
    void SetFileListSize(int size) { m_fileListSize = size; }
    // The preferences dialog's packed choices, kept between its openings.
    const std::array<std::int32_t, 7>& GetUserPreferencesRecord() const { return m_userPreferencesRecord; }
    void SetUserPreferencesRecord(const std::array<std::int32_t, 7>& record) { m_userPreferencesRecord = record; }
    // The Select dialog's last choices; empty until it was first used.
    const std::shared_ptr<dlg::SelectArgs>& GetSelectArgs() const { return m_selectArgs; }
    void SetSelectArgs(std::shared_ptr<dlg::SelectArgs> args) { m_selectArgs = std::move(args); }

    // Writes the preferences into the store and the store to the configuration file now, as
    // the context does when it goes (a session that ends may not wait for that).
    void SaveSettingsNow();

protected:
    // Repaints the ruler window (with erasing) after the zoom changed.
    virtual void RepaintRuler();

private:
    void ReadSettings();
    // Writes the settings to the configuration file; tells the user when they cannot be saved.
    void SaveSettings();
    void Announce(const std::string& name, const std::string& value);

    std::shared_ptr<ISong> m_song;
    // The page window and its display list, held by the window while it lives.
    DisplayList* m_displayList = nullptr;
    PageWindow* m_pageWindow = nullptr;
    IPageView* m_pageView = nullptr;
    IPlayState* m_playState = nullptr;
    INotationEditor* m_notationEditor = nullptr;
    IStaveEditor* m_staveEditor = nullptr;
    INoteEditor* m_noteEditor = nullptr;
    IconWindow* m_iconWindow = nullptr;
    RulerWindow* m_rulerWindow = nullptr;
    int m_markerTick = 0;
    std::int16_t m_markerPitch = 0;
    int m_pageCount = 1;
    int m_crotchetDuration = setting::kLimitsCrotchetDuration.fallback;
    int m_dragNotePlayDuration = setting::kLimitsDragNotePlayDuration.fallback;
    NoteToneRange m_noteToneRange;
    int m_currentLowestPitch = kLowestPitchBeforeLoad;
    LOGFONTA m_currentFont{};
    int m_horizontalScale = 130;  // percent
    int m_editMode = 0;
    std::unique_ptr<Font> m_staveTitleFont;
    int m_drawTarget = kScreenTarget;
    std::unique_ptr<IPageSize> m_pageSize;
    int m_width = 100;
    int m_staveSize = 100;
    bool m_reservedFlag = false;
    bool m_divisionsMatchNote = setting::kPreferencesDivisionsMatchNote.fallback;
    std::shared_ptr<PageTable> m_pageTable;
    std::shared_ptr<RulerList> m_rulerList;
    int m_staveTitlePosition = 0;
    std::unique_ptr<AppSettings> m_appSettings;
    std::unique_ptr<DisplaySettings> m_displaySettings;
    std::unique_ptr<ResourceStrings> m_resourceStrings;
    std::unique_ptr<data::AddStaveArgs> m_addStaveArgs;
    // Shared with the songs made here, which may outlive the context.
    std::shared_ptr<IUndoManager> m_undoManager;
    std::shared_ptr<INotifier> m_notifier;
    // The lifetime ContextLinks watch; it ends at the close of the destructor's body.
    std::shared_ptr<IContext> m_lifetime;
    std::shared_ptr<ToolProperties> m_toolProperties;
    WindowHandle m_mainWindowHandle = nullptr;
    bool m_disableWarnings = setting::kPreferencesDisableWarnings.fallback;
    double m_zoom = 1.0;
    const int m_zoomStep = 20;
    ClipboardFormat m_clipboardFormat = 0;
    int m_guitarTabIndex = 0;
    std::shared_ptr<SymbolDefinition> m_currentSymbol;
    std::filesystem::path m_songFilePath;
    std::string m_applicationTitle;
    std::unique_ptr<DurationNameTable> m_durationNames;
    bool m_dragOnlySelectedNotes = setting::kModesDragOnlySelectedNotes.fallback;
    PlayWindow* m_playWindow = nullptr;
    bool m_playBusy = false;
    LOGFONTA m_guitarTabFont{};
    LOGFONTA m_fontTemplate{};
    int m_snap = setting::kModesSnap.fallback ? 1 : 0;
    int m_ticksPerDivision = setting::kLimitsCrotchetDuration.fallback / setting::kLimitsDivisionGap.fallback;
    bool m_playNoteWhenDragging = false;
    bool m_showHandles = setting::kPreferencesShowHandles.fallback;
    bool m_printAbort = false;
    bool m_useTriplets = false;
    double m_divisionFactor = setting::kPreferencesDivisionFactor.fallback;
    double m_unitsFactor = setting::kPreferencesUnits.fallback;
    std::shared_ptr<IMusicTool> m_musicTool;
    MusicToolFactory m_musicToolFactory;
    RulerRepainter m_rulerRepainter;
    SongMaker m_songMaker;
    LayoutResetter m_layoutResetter;
    std::shared_ptr<IConfig> m_config;
    std::string m_songTitle{"Untitled Composition"};
    std::string m_composer;
    std::string m_userString1;
    std::string m_userString2;
    std::string m_userString3;
    std::string m_copyright;
    SupportLists m_supportLists;
    ProgramFolders m_folders;
    bool m_warnUnsavedSettings = false;
    std::map<MidiFilterKind, MidiFilter> m_midiFilters;
    ContextColors m_colors;
    RecordBufferSettings m_recordBufferSettings;
    int m_dumpMode = 0;
    std::string m_unitsName{"mm"};
    int m_fileListSize = setting::kPreferencesFileListSize.fallback;
    bool m_useSavedLocation = setting::kPreferencesUseSavedLocation.fallback;
    std::array<std::int32_t, 7> m_userPreferencesRecord{};
    std::shared_ptr<dlg::SelectArgs> m_selectArgs;
};

}  // namespace zt
