#pragma once
// The application context: the one object through which every part of the program reaches
// the shared state (song, settings, notifier, undo manager, display list, page layout,
// windows, current tool, support lists, fonts, colours and song information).
// Everything else holds a plain pointer to it and never owns it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/isongholder.h"
#include "core/notetonerange.h"
#include "core/supportlists.h"
#include "platform/wintypes.h"

// Classes of the model, layout, player, window and tool code that the context hands out.
class ISong;
class DisplayList;
class PageTable;
class RulerList;
class PageWindow;
class IconWindow;
class RulerWindow;
class PlayWindow;
class IMusicTool;
class ToolProperties;
class SymbolDefinition;
class DurationNameTable;
struct AppSettings;
struct DisplaySettings;
struct MidiFilter;
enum class MidiFilterKind : int;
class ResourceStrings;

namespace owl {
class TWindow;
}

namespace zt {

// What the page is drawn for (IContext::GetDrawTarget); the metafile target also serves the
// clipboard's page picture.
inline constexpr int kScreenTarget = 1;
inline constexpr int kPrinterTarget = 2;
inline constexpr int kMetafileTarget = 4;

class IConfig;
class INotifier;
class IUndoManager;
class IFont;
class IPageSize;
class IPageView;
class IPlayState;
class INotationEditor;
class IStaveEditor;
class INoteEditor;
class GuitarTabDefinition;

namespace data {
struct AddStaveArgs;
}

// A window as the window kit knows it: the main frame hands over its own window object.
using WindowHandle = owl::TWindow*;
// The id of a registered clipboard format.
using ClipboardFormat = UINT;
// A MIDI device number.
using DeviceNumber = UINT;

// Model objects hold the context through a ContextLink, which watches the lifetime the
// context hands out through enable_shared_from_this.
class IContext : public ISongHolder, public std::enable_shared_from_this<IContext> {
public:
    virtual ~IContext() = default;

    virtual int GetDumpMode() const = 0;
    // The page's display list, installed by the page window that owns it; empty without one.
    virtual DisplayList* GetDisplayList() const = 0;
    virtual void SetDisplayList(DisplayList* list) = 0;
    virtual double GetZoom() const = 0;
    // Clamped to the display settings' zoom limits; repaints the ruler when it changes.
    virtual void SetZoom(double zoom) = 0;
    virtual int GetMarkerTick() const = 0;
    virtual void SetMarkerTick(int tick) = 0;
    virtual std::int16_t GetMarkerPitch() const = 0;
    virtual void SetMarkerPitch(std::int16_t pitch) = 0;
    virtual int GetGuitarTabIndex() const = 0;
    virtual void SetGuitarTabIndex(int index) = 0;
    virtual std::shared_ptr<SymbolDefinition> GetCurrentSymbol() const = 0;
    virtual void SetCurrentSymbol(std::shared_ptr<SymbolDefinition> symbol) = 0;
    virtual int GetPageCount() const = 0;
    virtual void SetPageCount(int count) = 0;
    virtual ToolProperties* GetToolProperties() = 0;
    virtual const ToolProperties* GetToolPropertiesConst() const = 0;
    virtual LOGFONTA GetCurrentFont() const = 0;
    virtual void SetCurrentFont(LOGFONTA font) = 0;
    // Set when the person asks to stop a print or copy; while it is set, a printed page's
    // objects are no longer drawn.
    virtual bool GetPrintAbort() const = 0;
    virtual void SetPrintAbort(bool abort) = 0;
    virtual int GetTicksPerDivision() const = 0;
    // Announces "Context.TicksPerDivision" when the value changes.
    virtual void SetTicksPerDivision(int ticks) = 0;
    virtual void SetMainWindowHandle(WindowHandle handle) = 0;
    virtual WindowHandle GetMainWindowHandle() const = 0;
    virtual PlayWindow* GetPlayWindow() const = 0;
    virtual void SetPlayWindow(PlayWindow* window) = 0;
    // Set by the play window while it plays or records: joining, dropping and placing
    // objects then do nothing. Clear where nothing plays.
    virtual bool IsPlayBusy() const = 0;
    virtual void SetPlayBusy(bool busy) = 0;
    virtual PageWindow* GetPageWindow() const = 0;
    virtual void SetPageWindow(PageWindow* window) = 0;
    // The page window as the model code reaches it; empty until the application installs it.
    virtual IPageView* GetPageView() const = 0;
    virtual void SetPageView(IPageView* view) = 0;
    // The play window as the model tells it of moved range markers; empty until the
    // application installs it.
    virtual IPlayState* GetPlayState() const = 0;
    virtual void SetPlayState(IPlayState* state) = 0;
    // The main window's edit commands on notation objects; empty until the application
    // installs them.
    virtual INotationEditor* GetNotationEditor() const = 0;
    virtual void SetNotationEditor(INotationEditor* editor) = 0;
    // The main window's Edit Stave and Stave Titles commands; empty until the application
    // installs them.
    virtual IStaveEditor* GetStaveEditor() const = 0;
    virtual void SetStaveEditor(IStaveEditor* editor) = 0;
    // The edit dialogs of notes and MIDI events; empty until the application installs them.
    virtual INoteEditor* GetNoteEditor() const = 0;
    virtual void SetNoteEditor(INoteEditor* editor) = 0;
    virtual IconWindow* GetIconWindow() const = 0;
    virtual void SetIconWindow(IconWindow* window) = 0;
    virtual RulerWindow* GetRulerWindow() const = 0;
    virtual void SetRulerWindow(RulerWindow* window) = 0;
    virtual std::shared_ptr<IMusicTool> GetMusicTool() const = 0;
    // Makes the tool of that type current (1 Pointer .. 10 Text) and announces "Context.MusicTool".
    virtual void SetMusicTool(int toolType) = 0;
    virtual IFont* GetStaveTitleFont() const = 0;
    virtual int GetDrawTarget() const = 0;
    virtual IPageSize* GetPageSize() const = 0;
    virtual PageTable* GetBarLayoutTable() const = 0;
    // The page layout installs the page table and the page's lines; the context keeps them.
    virtual void SetBarLayoutTable(std::shared_ptr<PageTable> table) = 0;
    // The stave line spacing in page units (1/50 mm).
    virtual int GetWidth() const = 0;
    virtual int GetStaveSize() const = 0;
    virtual void SetStaveSize(int size) = 0;
    virtual int GetHorizontalScale() const = 0;
    virtual void SetHorizontalScale(int scale) = 0;
    virtual RulerList* GetPageLayout() const = 0;
    virtual void SetPageLayout(std::shared_ptr<RulerList> lines) = 0;
    virtual int GetStaveTitlePosition() const = 0;
    virtual AppSettings* GetAppSettings() const = 0;
    virtual int GetSnap() const = 0;
    virtual void SetSnap(int snap) = 0;
    virtual bool GetDivisionsMatchNote() const = 0;
    virtual void SetDivisionsMatchNote(bool match) = 0;
    virtual bool GetPlayNoteWhenDragging() const = 0;
    virtual void SetPlayNoteWhenDragging(bool play) = 0;
    virtual bool GetShowHandles() const = 0;
    virtual void SetShowHandles(bool show) = 0;
    virtual bool GetUseTriplets() const = 0;
    virtual void SetUseTriplets(bool use) = 0;
    virtual double GetDivisionFactor() const = 0;
    virtual void SetDivisionFactor(double factor) = 0;
    virtual DisplaySettings* GetDisplaySettings() const = 0;
    virtual ResourceStrings* GetResourceStrings() const = 0;
    virtual data::AddStaveArgs* GetAddStaveArgs() const = 0;
    virtual bool GetDragOnlySelectedNotes() const = 0;
    virtual bool GetReservedFlag() const = 0;
    virtual void SetReservedFlag(bool flag) = 0;
    // Page units per displayed unit: 50 mm, 500 cm, 1270 inches, 211.6667 picas, 17.63889 points.
    virtual double GetUnitsFactor() const = 0;
    virtual void SetUnitsFactor(double factor) = 0;
    // The name of the displayed unit: "mm", "cm", "inches", "picas" or "points".
    virtual std::string GetUnitsName() const = 0;
    // The number (1 and up) of the page being shown, laid out or printed: the page number that
    // GetPageCount holds, under the name the page's texts read it by.
    virtual int GetCurrentPage() const = 0;
    virtual void SetCurrentPage(int page) = 0;
    // Throws std::runtime_error while no settings store exists.
    virtual std::shared_ptr<IConfig> GetConfig() const = 0;
    virtual NameList GetDrumNames() const = 0;
    virtual NameList GetPatchNames() const = 0;
    virtual RecordPatchTable GetRecordPatchTable() const = 0;
    virtual DurationNameTable* GetDurationNames() const = 0;
    virtual SymbolDefinitionList* GetSymbolDefinitions() = 0;
    virtual GuitarTabDefinitionList GetGuitarTabDefinitions() const = 0;
    // The context's own list, for the song file reader that adds the definitions it carries.
    virtual GuitarTabDefinitionList* GetGuitarTabDefinitionList() = 0;
    virtual NameList GetControlChangeNames() const = 0;
    virtual LOGFONTA GetGuitarTabFont() const = 0;
    virtual void SetGuitarTabFont(LOGFONTA font) = 0;
    virtual LOGFONTA GetFontTemplate() const = 0;
    virtual COLORREF GetRulerDivisionColor() const = 0;
    virtual void SetRulerDivisionColor(COLORREF color) = 0;
    virtual COLORREF GetRulerBarColor() const = 0;
    virtual void SetRulerBarColor(COLORREF color) = 0;
    virtual COLORREF GetRulerTripletColor() const = 0;
    virtual COLORREF GetRulerMarkerColor() const = 0;
    // The paper inside and outside the margins, selection handles and highlighted handles.
    virtual COLORREF GetPageColor() const = 0;
    virtual COLORREF GetMarginColor() const = 0;
    virtual COLORREF GetHandleColor() const = 0;
    virtual COLORREF GetHighlightColor() const = 0;
    // The zoom step (20): zooming out by n grows the view by step x n / 8 percent each way.
    virtual int GetZoomStep() const = 0;
    virtual bool GetDisableWarnings() const = 0;
    // 2 while a command edits many objects, 1 while a dialog's result is applied, else 0.
    virtual int GetEditMode() const = 0;
    // Stores the new mode and returns the previous one.
    virtual int ExchangeEditMode(int mode) = 0;
    // Keeps its own copy of the font; the caller keeps the argument.
    virtual void SetStaveTitleFont(const IFont* font) = 0;
    // kScreenTarget, kPrinterTarget or kMetafileTarget (below).
    virtual void SetDrawTarget(int target) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetStaveTitlePosition(int position) = 0;
    virtual void SetAddStaveArgs(const data::AddStaveArgs& args) = 0;
    virtual void SetDisableWarnings(bool disable) = 0;
    virtual DeviceNumber GetNotePlayerDevice() const = 0;
    virtual int GetCrotchetDuration() const = 0;
    virtual void SetCrotchetDuration(int ticks) = 0;
    virtual int GetDragNotePlayDuration() const = 0;
    virtual void SetDragNotePlayDuration(int ticks) = 0;
    // The range the last song load allowed ("Limits.LowestPitch" to "Limits.HighestPitch"); it
    // stays in force after the load for the Select command's pitch range and the notes recorded
    // from the keyboard. The default range before any load.
    [[nodiscard]] virtual NoteToneRange GetNoteToneRange() const = 0;
    virtual void SetNoteToneRange(NoteToneRange range) = 0;
    // The tone of newly placed MIDI events: the lowest pitch the last song load allowed,
    // kLowestPitchBeforeLoad before any.
    [[nodiscard]] virtual int GetCurrentLowestPitch() const = 0;
    virtual void SetCurrentLowestPitch(int pitch) = 0;
    virtual void SetSongFilePath(const std::filesystem::path& path) = 0;
    virtual std::filesystem::path GetSongFilePath() const = 0;
    virtual std::filesystem::path GetSongFileName() const = 0;
    virtual std::string GetCaption() const = 0;
    virtual void SetApplicationTitle(const std::string& name) = 0;
    virtual std::string GetApplicationTitle() const = 0;
    virtual std::string GetSongTitle() const = 0;
    virtual std::string GetComposer() const = 0;
    virtual std::string GetUserString1() const = 0;
    virtual std::string GetUserString2() const = 0;
    virtual std::string GetUserString3() const = 0;
    virtual std::string GetCopyright() const = 0;
    virtual void SetSongTitle(const std::string& text) = 0;
    virtual void SetComposer(const std::string& text) = 0;
    virtual void SetUserString1(const std::string& text) = 0;
    virtual void SetUserString2(const std::string& text) = 0;
    virtual void SetUserString3(const std::string& text) = 0;
    virtual void SetCopyright(const std::string& text) = 0;
    virtual ClipboardFormat GetClipboardFormat() const = 0;
    virtual void SetClipboardFormat(ClipboardFormat format) = 0;
    virtual INotifier* GetNotifier() const = 0;
    // The MIDI filter of a kind as loaded at start-up; null when none was loaded.
    virtual const MidiFilter* GetMidiFilter(MidiFilterKind kind) const = 0;
    virtual IUndoManager* GetUndoManager() const = 0;
    // Writes the song's dump header to the stream.
    virtual void DumpSettings(std::ostream& out) = 0;
};

}  // namespace zt
