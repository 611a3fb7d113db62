#pragma once
// Typing words onto the page. A click places the keyboard marker and starts a new lyric
// there; the characters arrive from the status line's text field, which announces its whole
// text on every change ("StatusEdit.Char"). The entry is drawn on the page as it grows and
// added to the song, as its own undoable edit, when it is finished: by Enter, by a new click,
// or by Tab and Shift+Tab, which also start the next syllable a division later or earlier,
// so that a verse is typed without the mouse. Escape drops the entry.
//
// "LyricTool.EditText" announces "begin" when an entry starts (the status line opens and
// focuses its field) and "end" when typing stops.

#include <memory>
#include <string>

#include "core/musictooltype.h"
#include "tools/musictool.h"

class LyricTool : public MusicToolBase {
public:
    LyricTool(zt::IContext* context, zt::INotifier* notifier);
    // An entry in progress is dropped, as by Escape.
    ~LyricTool() override;

    int GetType() const override { return kLyricToolType; }
    // Cursor resource 1007.
    void LoadCursor() override;
    // Places the marker at the point and starts a new entry there, finishing one in progress.
    bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) override;
    bool OnLButtonUpAt(owl::TDC& dc, int x, int y, unsigned keys) override;
    // Finishes an entry in progress as Enter does; the page window then makes the pointer current.
    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool IsDragging() const override { return false; }
    // The tool places what is typed, never a prototype.
    void SetDragObject(std::shared_ptr<MusicObjectImpl>) override {}

    void OnEscapeKey() override;
    void OnTabKey() override;
    void OnShiftTabKey() override;
    void OnEnterKey() override;

    // A new, empty object at the entry point; the one in progress is finished first.
    virtual void CreateTextObject();

    // Read by tests.
    [[nodiscard]] std::shared_ptr<MusicObjectImpl> GetTextObject() const { return m_textObject; }
    [[nodiscard]] const std::string& GetEditText() const { return m_editText; }
    [[nodiscard]] owl::TPoint GetEntryPoint() const { return m_pressPoint; }

protected:
    // The field's text changed: the entry is drawn again with it.
    void TextChanged(const std::string& text);
    // Paints the entry's box white; remembers the widest box painted.
    void EraseEntry(owl::TDC& dc);
    // Has the page repaint all that the entry covered.
    void InvalidateEntry();
    // Paints the page under all that the entry covered at once, the entry gone.
    void RepaintUnderEntry(PageWindow& page);
    // Adds the entry to the song when it holds text and has somewhere to go, then drops it.
    virtual void FinishEntry();
    // Whether the entry may be added: a lyric needs a stave and a track.
    [[nodiscard]] virtual bool CanAdd() const;
    // The entry's text as the object keeps it.
    void SetEntryText(const std::string& text);
    // Escape's behaviour: the entry goes without a trace, typing ends.
    void DropEntry();
    void AnnounceEditText(const char* value);
    void ReleaseConnections();
    [[nodiscard]] zt::INotifier::Connection SubscribeToField();

    std::shared_ptr<MusicObjectImpl> m_textObject;
    int m_drawnWidth = 0;
    std::string m_editText;
    zt::INotifier::Connection m_charConnection;
    zt::INotifier::Connection m_markerConnection;

private:
    // Finishes the syllable, moves the marker a division (direction +1 or -1) and starts the next.
    void NextSyllable(int direction);
};
