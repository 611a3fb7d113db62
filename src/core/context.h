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
#include "core/notefieldtexts.h"

class StatusWindow;

namespace zt {

class Font;

namespace dlg {
struct SelectArgs;
}

// Number and byte size of the MIDI input buffers.
struct RecordBufferSettings {
    std::int32_t numberOfBuffers = 2;
    std::int32_t sizeOfBuffers = 10240;
};

class Context : public IContext {
public:
    // Makes the current tool for a tool type; an empty pointer for an unknown type.
    using MusicToolFactory = std::function<std::shared_ptr<IMusicTool>(IContext*, INotifier*, int)>;
    // Repaints the ruler window, erasing it; the layout code knows the window's class.
    using RulerRepainter = std::function<void(RulerWindow&)>;

    // Members at their initial values, with no settings store and no notifier.
    Context();
    // Takes the notifier and the settings store; with a store, the context's own settings,
    // the preferences, the display settings and the colours are read from it.
    Context(std::unique_ptr<INotifier> notifier, std::shared_ptr<IConfig> settings);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int GetDumpMode() const override { return dumpMode; }
    std::shared_ptr<ISong> GetSong() const override { return song_; }
    DisplayList* GetDisplayList() const override { return displayList_.get(); }
    double GetZoom() const override { return zoom_; }
    void SetZoom(double zoom) override;
    int GetMarkerTick() const override { return markerTick_; }
    void SetMarkerTick(int tick) override { markerTick_ = tick; }
    std::int16_t GetMarkerPitch() const override { return markerPitch_; }
    void SetMarkerPitch(std::int16_t pitch) override { markerPitch_ = pitch; }
    int GetGuitarTabIndex() const override { return guitarTabIndex_; }
    void SetGuitarTabIndex(int index) override;
    std::shared_ptr<SymbolDefinition> GetCurrentSymbol() const override { return currentSymbol_; }
    void SetCurrentSymbol(std::shared_ptr<SymbolDefinition> symbol) override { currentSymbol_ = std::move(symbol); }
    int GetPageCount() const override { return pageCount_; }
    void SetPageCount(int count) override { pageCount_ = count; }
    ToolProperties* GetToolProperties() override { return toolProperties_.get(); }
    const ToolProperties* GetToolPropertiesConst() const override { return toolProperties_.get(); }
    LOGFONTA GetCurrentFont() const override { return currentFont_; }
    void SetCurrentFont(LOGFONTA font) override { currentFont_ = font; }
    int GetTicksPerDivision() const override { return ticksPerDivision_; }
    void SetTicksPerDivision(int ticks) override;
    CZTBaseWnd* GetMainWindow() const override { return mainWindow_; }
    void SetMainWindow(CZTBaseWnd* window) override { mainWindow_ = window; }
    void SetMainWindowHandle(WindowHandle handle) override { mainWindowHandle_ = handle; }
    WindowHandle GetMainWindowHandle() const override { return mainWindowHandle_; }
    PlayWindow* GetPlayWindow() const override { return playWindow_; }
    void SetPlayWindow(PlayWindow* window) override { playWindow_ = window; }
    bool IsPlayBusy() const override { return playBusy_; }
    void SetPlayBusy(bool busy) override { playBusy_ = busy; }
    PageWindow* GetPageWindow() const override { return pageWindow_; }
    void SetPageWindow(PageWindow* window) override { pageWindow_ = window; }
    IPageView* GetPageView() const override { return pageView_; }
    void SetPageView(IPageView* view) override { pageView_ = view; }
    IPlayState* GetPlayState() const override { return playState_; }
    void SetPlayState(IPlayState* state) override { playState_ = state; }
    INotationEditor* GetNotationEditor() const override { return notationEditor_; }
    void SetNotationEditor(INotationEditor* editor) override { notationEditor_ = editor; }
    IconWindow* GetIconWindow() const override { return iconWindow_; }
    void SetIconWindow(IconWindow* window) override { iconWindow_ = window; }
    RulerWindow* GetRulerWindow() const override { return rulerWindow_; }
    void SetRulerWindow(RulerWindow* window) override { rulerWindow_ = window; }
    std::shared_ptr<IMusicTool> GetMusicTool() const override { return musicTool_; }
    void SetMusicTool(int toolType) override;
    IFont* GetStaveTitleFont() const override;
    int GetDrawTarget() const override { return drawTarget_; }
    IPageSize* GetPageSize() const override { return pageSize_.get(); }
    PageTable* GetBarLayoutTable() const override { return pageTable_.get(); }
    int GetWidth() const override { return width_; }
    int GetStaveSize() const override { return staveSize_; }
    void SetStaveSize(int size) override { staveSize_ = size; }
    int GetHorizontalScale() const override { return horizontalScale_; }
    void SetHorizontalScale(int scale) override { horizontalScale_ = scale; }
    RulerList* GetPageLayout() const override { return rulerList_.get(); }
    int GetStaveTitlePosition() const override { return staveTitlePosition_; }
    AppSettings* GetAppSettings() const override { return appSettings_.get(); }
    int GetSnap() const override { return snap_; }
    void SetSnap(int snap) override;
    bool GetDivisionsMatchNote() const override { return divisionsMatchNote_; }
    void SetDivisionsMatchNote(bool match) override;
    bool GetPlayNoteWhenDragging() const override { return playNoteWhenDragging_; }
    void SetPlayNoteWhenDragging(bool play) override;
    bool GetShowHandles() const override { return showHandles_; }
    void SetShowHandles(bool show) override;
    bool GetUseTriplets() const override { return useTriplets_; }
    void SetUseTriplets(bool use) override;
    double GetDivisionFactor() const override { return divisionFactor_; }
    void SetDivisionFactor(double factor) override;
    DisplaySettings* GetDisplaySettings() const override { return displaySettings_.get(); }
    ResourceStrings* GetResourceStrings() const override { return resourceStrings_.get(); }
    data::AddStaveArgs* GetAddStaveArgs() const override { return addStaveArgs_.get(); }
    bool GetDragOnlySelectedNotes() const override { return dragOnlySelectedNotes_; }
    bool GetReservedFlag() const override { return reservedFlag_; }
    void SetReservedFlag(bool flag) override { reservedFlag_ = flag; }
    double GetUnitsFactor() const override { return unitsFactor_; }
    void SetUnitsFactor(double factor) override { unitsFactor_ = factor; }
    std::shared_ptr<IConfig> GetConfig() const override;
    NameList GetDrumNames() const override { return drumNames; }
    NameList GetPatchNames() const override { return patchNames; }
    RecordPatchTable GetRecordPatchTable() const override { return recordPatchTable; }
    DurationNameTable* GetDurationNames() const override { return durationNames_.get(); }
    SymbolDefinitionList* GetSymbolDefinitions() override { return &symbolDefinitions; }
    GuitarTabDefinitionList GetGuitarTabDefinitions() const override { return guitarTabDefinitions; }
    NameList GetControlChangeNames() const override { return controlChangeNames; }
    LOGFONTA GetGuitarTabFont() const override { return guitarTabFont_; }
    void SetGuitarTabFont(LOGFONTA font) override { guitarTabFont_ = font; }
    LOGFONTA GetFontTemplate() const override { return fontTemplate_; }
    COLORREF GetRulerDivisionColor() const override { return colors.rulerDivision; }
    void SetRulerDivisionColor(COLORREF color) override { colors.rulerDivision = color; }
    COLORREF GetRulerBarColor() const override { return colors.rulerBar; }
    void SetRulerBarColor(COLORREF color) override { colors.rulerBar = color; }
    COLORREF GetPageColor() const override { return colors.page; }
    COLORREF GetMarginColor() const override { return colors.margin; }
    COLORREF GetHandleColor() const override { return colors.handle; }
    COLORREF GetHighlightColor() const override { return colors.highlight; }
    int GetZoomStep() const override { return zoomStep_; }
    bool GetDisableWarnings() const override { return disableWarnings_; }
    int GetEditMode() const override { return editMode_; }
    int ExchangeEditMode(int mode) override;
    void SetStaveTitleFont(const IFont* font) override;
    void SetDrawTarget(int target) override { drawTarget_ = target; }
    void SetWidth(int width) override { width_ = width; }
    void SetStaveTitlePosition(int position) override { staveTitlePosition_ = position; }
    void SetAddStaveArgs(const data::AddStaveArgs& args) override;
    void SetDisableWarnings(bool disable) override { disableWarnings_ = disable; }
    DeviceNumber GetNotePlayerDevice() const override;
    int GetCrotchetDuration() const override { return crotchetDuration_; }
    void SetCrotchetDuration(int ticks) override { crotchetDuration_ = ticks; }
    int GetDragNotePlayDuration() const override { return dragNotePlayDuration_; }
    void SetDragNotePlayDuration(int ticks) override { dragNotePlayDuration_ = ticks; }
    void SetSongFilePath(const std::filesystem::path& path) override { songFilePath_ = path; }
    std::filesystem::path GetSongFilePath() const override { return songFilePath_; }
    std::filesystem::path GetSongFileName() const override { return songFilePath_.filename(); }
    std::string GetCaption() const override;
    void SetApplicationTitle(const std::string& name) override;
    std::string GetApplicationTitle() const override { return applicationTitle_; }
    std::string GetSongTitle() const override { return songTitle_; }
    std::string GetComposer() const override { return composer_; }
    std::string GetUserString1() const override { return userString1_; }
    std::string GetUserString2() const override { return userString2_; }
    std::string GetUserString3() const override { return userString3_; }
    std::string GetCopyright() const override { return copyright_; }
    void SetSongTitle(const std::string& text) override { songTitle_ = text; }
    void SetComposer(const std::string& text) override { composer_ = text; }
    void SetUserString1(const std::string& text) override { userString1_ = text; }
    void SetUserString2(const std::string& text) override { userString2_ = text; }
    void SetUserString3(const std::string& text) override { userString3_ = text; }
    void SetCopyright(const std::string& text) override { copyright_ = text; }
    ClipboardFormat GetClipboardFormat() const override { return clipboardFormat_; }
    void SetClipboardFormat(ClipboardFormat format) override { clipboardFormat_ = format; }
    INotifier* GetNotifier() const override { return notifier_.get(); }
    IUndoManager* GetUndoManager() const override { return undoManager_.get(); }
    void DumpSettings(std::ostream& out) override;

    // Names the edition and version; follows the application title and heads the start-up log.
    static constexpr const char* kBuildLabel = "Zentavo 2.6 for Linux";

    // Reads the eight drawing colours from the settings (start-up) and writes them back (the
    // main frame, when it closes).
    void LoadColors() { zt::LoadColors(*this); }
    void SaveColors() { zt::SaveColors(*this); }

    // Reads the eight MIDI filters into midiFilters (start-up) and writes them back (the main
    // frame, before it may close); a missing filter is saved as the default one.
    void LoadMidiFilters();
    void SaveMidiFilters();

    // Replaces the page size by a new one with the dialog record's defaults.
    void ResetPageSize();
    // Makes the song current (start-up, File New, loading); the previous one is released.
    void SetSong(std::shared_ptr<ISong> song) { song_ = std::move(song); }
    // Chooses the default MIDI output device, stores it as play, metronome, pass-through and
    // note-player device (configuration and settings record) and tells the user which; with no
    // device it says so and changes nothing.
    void SetDefaultMidiOutDevices();
    // The same for the record input device (input device 0).
    void SetDefaultMidiInDevice();

    // Installed by the tool code at start-up; without one, no tool can be made current.
    void SetMusicToolFactory(MusicToolFactory factory) { musicToolFactory_ = std::move(factory); }
    // Installed with the ruler window at start-up; without one a zoom change repaints nothing.
    void SetRulerRepainter(RulerRepainter repainter) { rulerRepainter_ = std::move(repainter); }

    // Members that other parts read or write directly.
    RecordBufferSettings recordBufferSettings;
    bool useSavedLocation = false;
    std::string unitsName{"mm"};
    StatusWindow* statusWindow = nullptr;
    std::array<std::int32_t, 7> userPreferencesRecord{};
    std::shared_ptr<dlg::SelectArgs> selectArgs;
    NoteFieldTexts noteFieldTexts;
    std::map<MidiFilterKind, MidiFilter> midiFilters;
    ContextColors colors;
    int dumpMode = 0;
    void* instanceHandle = nullptr;  // the program's module; resources are found without it here
    WindowHandle ownerWindowHandle = nullptr;
    int fileListSize = 5;  // entries of the recent-file menu, 0..10
    NameList drumNames;
    NameList patchNames;
    RecordPatchTable recordPatchTable{};
    SymbolDefinitionList symbolDefinitions;
    GuitarTabDefinitionList guitarTabDefinitions;
    NameList controlChangeNames;
    std::filesystem::path userDataFolder;
    std::filesystem::path supportFolder;
    std::filesystem::path userSupportFolder;
    std::filesystem::path examplesFolder;
    std::filesystem::path documentationFolder;
    std::filesystem::path prototypeSongPath;
    std::filesystem::path configFilePath;

    const std::filesystem::path& GetUserDataFolder() const { return userDataFolder; }
    const std::filesystem::path& GetSupportFolder() const { return supportFolder; }
    const std::filesystem::path& GetDocumentationFolder() const { return documentationFolder; }
    const std::filesystem::path& GetPrototypeFilePath() const { return prototypeSongPath; }

protected:
    // Repaints the ruler window (with erasing) after the zoom changed.
    virtual void RepaintRuler();

private:
    void ReadSettings();
    void Announce(const std::string& name, const std::string& value);

    // Owned objects of the layout code; made by the start-up sequence.
    std::shared_ptr<DisplayList> displayList_;
    std::shared_ptr<ISong> song_;
    PageWindow* pageWindow_ = nullptr;
    IPageView* pageView_ = nullptr;
    IPlayState* playState_ = nullptr;
    INotationEditor* notationEditor_ = nullptr;
    IconWindow* iconWindow_ = nullptr;
    RulerWindow* rulerWindow_ = nullptr;
    int markerTick_ = 0;
    std::int16_t markerPitch_ = 0;
    int pageCount_ = 1;
    int crotchetDuration_ = 240;
    int dragNotePlayDuration_ = 24;
    LOGFONTA currentFont_{};
    int horizontalScale_ = 130;  // percent
    int editMode_ = 0;
    std::unique_ptr<Font> staveTitleFont_;
    int drawTarget_ = 1;
    std::unique_ptr<IPageSize> pageSize_;
    int width_ = 100;
    int staveSize_ = 100;
    bool reservedFlag_ = false;
    bool divisionsMatchNote_ = true;
    std::shared_ptr<PageTable> pageTable_;
    std::shared_ptr<RulerList> rulerList_;
    int staveTitlePosition_ = 0;
    std::unique_ptr<AppSettings> appSettings_;
    std::unique_ptr<DisplaySettings> displaySettings_;
    std::unique_ptr<ResourceStrings> resourceStrings_;
    std::unique_ptr<data::AddStaveArgs> addStaveArgs_;
    std::unique_ptr<IUndoManager> undoManager_;
    std::unique_ptr<INotifier> notifier_;
    std::shared_ptr<ToolProperties> toolProperties_;
    CZTBaseWnd* mainWindow_ = nullptr;
    WindowHandle mainWindowHandle_ = nullptr;
    bool disableWarnings_ = true;
    double zoom_ = 1.0;
    const int zoomStep_ = 20;
    ClipboardFormat clipboardFormat_ = 0;
    int guitarTabIndex_ = 0;
    std::shared_ptr<SymbolDefinition> currentSymbol_;
    std::filesystem::path songFilePath_;
    std::string applicationTitle_;
    std::unique_ptr<DurationNameTable> durationNames_;
    bool dragOnlySelectedNotes_ = true;
    PlayWindow* playWindow_ = nullptr;
    bool playBusy_ = false;
    LOGFONTA guitarTabFont_{};
    LOGFONTA fontTemplate_{};
    int snap_ = 1;
    int ticksPerDivision_ = 240;
    bool playNoteWhenDragging_ = false;
    bool showHandles_ = false;
    bool useTriplets_ = false;
    double divisionFactor_ = 1.0;
    double unitsFactor_ = 50.0;
    std::shared_ptr<IMusicTool> musicTool_;
    MusicToolFactory musicToolFactory_;
    RulerRepainter rulerRepainter_;
    std::shared_ptr<IConfig> config_;
    std::string songTitle_{"Untitled Composition"};
    std::string composer_;
    std::string userString1_;
    std::string userString2_;
    std::string userString3_;
    std::string copyright_;
};

}  // namespace zt
