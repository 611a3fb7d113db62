#pragma once
// The song's list of time signatures, tempos, markers, pads, scale regions and bar-line
// objects ("globalslist"), with the time base: bars and beats follow from the time
// signatures held here. Every conversion takes the ticks per crotchet.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/modelservices.h"
#include "core/positiontext.h"
#include "song/notelist.h"

class MusicObjectImpl;

namespace zt {
class ITimeSig;
}

struct TimeSigInfo {
    int tick = 0;
    int width = 0;
    int numerator = 0;
    int denominator = 0;
    bool compound = false;
    bool valid = false;
};

struct ScaleRegionInfo {
    bool found = false;
    int extent = 0;
    int value = 1;
    int tick = 0;
};

struct PadInfo {
    bool found = false;
    int width = 1;
    int tick = 0;
};

struct EndMarkInfo {
    bool found = false;
    bool justifySystem = false;
    bool endsLine = false;  // "End of Part" or "End of Song"
    int tick = 0;
};

class GlobalList : public NoteList {
public:
    // While a hold lives, the bar arithmetic (TimeToBar, BarToTime, GetBarLengthAt,
    // GetBeatLengthAt, GetTimeSigAt) answers from a table of the time signatures made when it
    // began: a search in place of a walk along them for each question, with the same answers.
    // Meanwhile neither the time signatures nor the default one may change. The automatic
    // layout holds it for its run, which asks for every note and changes no time signature.
    // A hold made while another lives changes nothing.
    class MeterHold {
    public:
        MeterHold(const GlobalList& list, int ticksPerCrotchet);
        ~MeterHold();
        MeterHold(const MeterHold&) = delete;
        MeterHold& operator=(const MeterHold&) = delete;

    private:
        const GlobalList& m_list;
        bool m_holding = false;
    };

    GlobalList(const zt::ModelServices& services);
    ~GlobalList() override;

    // The bar length of the time signature (an empty one: the default time signature).
    int GetBarLength(const std::shared_ptr<MusicObjectImpl>& timeSig, int ticksPerCrotchet) const;
    int GetBarLengthAt(int tick, int ticksPerCrotchet) const;
    int GetBeatLengthAt(int tick, int ticksPerCrotchet) const;
    // The time signature in force at the tick; empty when none.
    std::shared_ptr<MusicObjectImpl> GetTimeSigAt(int tick) const;
    // 0-based bar holding the tick; a time signature counts from the first bar line at or
    // after its tick.
    int TimeToBar(int tick, int ticksPerCrotchet) const;
    // A bar or position beyond the ticks an int holds answers the last tick, never a wrapped one.
    int BarToTime(int bar, int ticksPerCrotchet) const;
    // The tick of the bar line at or before the tick: the start of the bar holding it.
    int BarStartAt(int tick, int ticksPerCrotchet) const {
        return BarToTime(TimeToBar(tick, ticksPerCrotchet), ticksPerCrotchet);
    }
    // The tick of the first bar line at or after the tick.
    int BarLineFrom(int tick, int ticksPerCrotchet) const {
        const int start = BarStartAt(tick, ticksPerCrotchet);
        return start < tick ? start + GetBarLengthAt(tick, ticksPerCrotchet) : tick;
    }
    BarBeatTick TimeToPosition(int tick, int ticksPerCrotchet) const;
    int PositionToTime(const BarBeatTick& position, int ticksPerCrotchet) const;

    // "After" is strictly later; "at" the last one at or before the tick.
    TimeSigInfo GetNextTimeSigInfo(int tick) const;
    ScaleRegionInfo GetScaleRegionAt(int tick) const;
    ScaleRegionInfo GetNextScaleRegion(int tick) const;
    PadInfo GetNextPad(int tick) const;
    EndMarkInfo GetNextEndOfSong(int tick) const;
    // The tick of the last end-of-song mark in the "End of Song" mode; -1 when none.
    int GetEndOfSongTime() const;
    // Copies the stored range markers into the song's play-range markers, before playing or
    // recording; a kind without a stored marker keeps its range marker where it is.
    void ApplyPlayRangeMarkers() const;

private:
    struct Meter {
        int numerator;
        int denominator;
    };
    // A listed time signature: the list's own entry, alive while the table is current.
    struct TimeSigEntry {
        const Entry* entry = nullptr;
        MusicObjectImpl* object = nullptr;
        // Null for one that is no zt::ITimeSig: it counts as the default.
        const zt::ITimeSig* fields = nullptr;
    };

    Meter DefaultMeter() const;
    // A damaged time signature (a numerator or denominator below 1) counts as the default.
    Meter MeterOf(const std::shared_ptr<MusicObjectImpl>& timeSig) const;
    Meter MeterOf(const zt::ITimeSig* fields) const;
    int BarLengthOf(const zt::ITimeSig* fields, int ticksPerCrotchet) const;
    // The time signatures in list order, so that the bar arithmetic, asked for every note
    // of a layout, walks these few instead of the whole list. Built again after the list
    // changed; their ticks and fields are read as they are at each question.
    const std::vector<TimeSigEntry>& TimeSigs() const;
    // The last in list order at or before the tick; no object for none.
    TimeSigEntry TimeSigEntryAt(int tick) const;
    // The table of the hold in force; none without a hold.
    struct MeterTable;
    [[nodiscard]] std::shared_ptr<const MeterTable> HeldMeter() const;
    [[nodiscard]] std::shared_ptr<const MeterTable> MakeMeterTable(int ticksPerCrotchet) const;
    std::shared_ptr<MusicObjectImpl> FindFirstAfter(int tick, int kind) const;
    ScaleRegionInfo MakeScaleRegionInfo(const std::shared_ptr<MusicObjectImpl>& region) const;

    // The layout's worker asks while the window thread may read too.
    mutable std::mutex m_timeSigsLock;
    mutable std::vector<TimeSigEntry> m_timeSigs;
    mutable bool m_timeSigsBuilt = false;
    mutable std::uint64_t m_timeSigsFilings = 0;
    // Set while a hold lives, so that the questions asked without one take no lock for it.
    mutable std::atomic<bool> m_meterHeld = false;
    mutable std::shared_ptr<const MeterTable> m_heldMeter;
};

std::unique_ptr<GlobalList> CreateGlobalList(const zt::ModelServices& services);
