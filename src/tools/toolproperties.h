#pragma once
// The choices new notes and rests are made with: note value, dots, stem, articulation,
// accidental, head and the palette's time signature. Not stored on disk: every change is
// announced under a "CurrentToolProperties." name for the palettes to follow.

#include <optional>
#include <string>

#include <boost/signals2/connection.hpp>

#include "core/notelengths.h"

namespace zt {
class IContext;
class INotifier;
}  // namespace zt

// The palette's time signature; -1/-1 while none is chosen.
struct ToolTimeSig {
    int numerator = -1;
    int denominator = -1;
    bool AlternateDisplay = false;

    friend bool operator==(const ToolTimeSig&, const ToolTimeSig&) = default;
};

class ToolProperties {
public:
    ToolProperties(zt::IContext& context, zt::INotifier& notifier);
    ToolProperties(const ToolProperties&) = delete;
    ToolProperties& operator=(const ToolProperties&) = delete;
    ~ToolProperties();

    // Each stores and announces a new value; an equal one is left alone. No range check:
    // values outside the tables are stored and announced by their fallback texts.
    void SetNoteType(int noteType);
    void SetDot(int dot);
    void SetOrientation(int orientation);
    void SetAccent(int accent);
    void SetSharpOrFlat(int sharpOrFlat);
    void SetHeadType(int headType);
    // The flag is announced before the fraction when both change.
    void SetTimeSig(int numerator, int denominator, bool alternateDisplay);

    // The ticks of a note of the current value and dots; 0 while no value is chosen.
    [[nodiscard]] int GetNoteLength() const;

    // "3/4;true".
    [[nodiscard]] static std::string FormatTimeSig(const ToolTimeSig& timeSig);
    // Reads FormatTimeSig's text back; empty when a number is not exactly a decimal integer
    // or a separator is missing.
    [[nodiscard]] static std::optional<ToolTimeSig> ParseTimeSig(const std::string& text);

    // The single-key commands' steps: the value after the current one in each cycle, the
    // first when the current one is the last or not in the cycle.
    void NextNoteType();
    void NextDot();
    void NextSharpOrFlat();
    void NextAccent();
    void NextHeadType();

    zt::IContext& context;
    zt::INotifier& notifier;
    NoteValue NoteType = kInvalidNoteValue;
    int Dot = 0;
    int Orientation = 1;
    int Accent = 1;
    int SharpOrFlat = 1;
    int HeadType = 1;
    ToolTimeSig TimeSig;

private:
    // With divisions matching the note, the division follows the note value (dots ignored).
    void RecomputeDivision();

    boost::signals2::scoped_connection m_dotConnection;
    boost::signals2::scoped_connection m_noteTypeConnection;
};
