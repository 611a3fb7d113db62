#include "song/globallist.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/appsettings.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "platform/dialogs/messagebox.h"
#include "song/iendofsong.h"
#include "song/imarker.h"
#include "song/ipad.h"
#include "song/iscaleregion.h"
#include "song/itimesig.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"
#include "song/playrangemarkers.h"

namespace {

using Object = std::shared_ptr<MusicObjectImpl>;

Object AsObject(const NoteList::Entry& entry) {
    return std::dynamic_pointer_cast<MusicObjectImpl>(entry);
}

bool IsKind(const NoteList::Entry& entry, int kind) {
    return entry && entry->GetKind() == kind;
}

// A tick worked out in 64 bits, held to what an int holds.
int ClampToTick(std::int64_t tick) {
    return static_cast<int>(std::clamp<std::int64_t>(tick, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// At least one tick, so that a damaged song or setting never divides by zero.
int BeatLength(int denominator, int ticksPerCrotchet) {
    return std::max(1, ticksPerCrotchet * 4 / denominator);
}

int BarLength(int numerator, int denominator, int ticksPerCrotchet) {
    return std::max(1, BeatLength(denominator, ticksPerCrotchet) * numerator);
}

// The first bar line at or after the tick, counting bars of the length from the boundary. For
// a tick before the boundary the truncating division may give an earlier line.
std::int64_t NextBarLine(std::int64_t boundary, std::int64_t tick, std::int64_t length) {
    return boundary + ((tick - boundary - 1 + length) / length) * length;
}

const char* MarkerName(unsigned code) {
    switch (code) {
    case zt::kRecordFromMarker:
        return "Record From";
    case zt::kRecordToMarker:
        return "Record To";
    case zt::kPlayFromMarker:
        return "Play From";
    case zt::kPlayToMarker:
        return "Play To";
    default:
        return "";
    }
}

}  // namespace

GlobalList::GlobalList(const zt::ModelServices& services) : NoteList(services) {}

GlobalList::~GlobalList() = default;

GlobalList::Meter GlobalList::DefaultMeter() const {
    Meter meter{4, 4};
    const AppSettings* settings = m_context ? m_context->GetAppSettings() : nullptr;
    if (settings) {
        if (settings->defaultTimeSigNumerator != 0) meter.numerator = settings->defaultTimeSigNumerator;
        if (settings->defaultTimeSigDenominator != 0) meter.denominator = settings->defaultTimeSigDenominator;
    }
    return meter;
}

GlobalList::Meter GlobalList::MeterOf(const Object& timeSig) const {
    return MeterOf(dynamic_cast<const zt::ITimeSig*>(timeSig.get()));
}

GlobalList::Meter GlobalList::MeterOf(const zt::ITimeSig* fields) const {
    if (!fields || fields->GetNumerator() < 1 || fields->GetDenominator() < 1) return DefaultMeter();
    return {fields->GetNumerator(), fields->GetDenominator()};
}

int GlobalList::BarLengthOf(const zt::ITimeSig* fields, int ticksPerCrotchet) const {
    const Meter meter = MeterOf(fields);
    return BarLength(meter.numerator, meter.denominator, ticksPerCrotchet);
}

int GlobalList::GetBarLength(const Object& timeSig, int ticksPerCrotchet) const {
    return BarLengthOf(dynamic_cast<const zt::ITimeSig*>(timeSig.get()), ticksPerCrotchet);
}

const std::vector<GlobalList::TimeSigEntry>& GlobalList::TimeSigs() const {
    const std::lock_guard lock(m_timeSigsLock);
    if (m_timeSigsBuilt && m_timeSigsFilings == GetFilings()) return m_timeSigs;
    m_timeSigs.clear();
    for (const auto& [key, entry] : m_entries) {
        if (!IsKind(entry, zt::kTimeSigKind)) continue;
        auto* object = dynamic_cast<MusicObjectImpl*>(entry.get());
        if (object) m_timeSigs.push_back({&entry, object, dynamic_cast<const zt::ITimeSig*>(object)});
    }
    m_timeSigsBuilt = true;
    m_timeSigsFilings = GetFilings();
    return m_timeSigs;
}

// The walks of TimeToBar and BarToTime along every time signature, made once as if to the end
// of time: each step's state and how far the walk had reached by then. A question's own walk
// is the same up to the first step that reaches its tick or bar, which a search finds; the
// answer follows from that step's state as the walk's own arithmetic gives it.
struct GlobalList::MeterTable {
    // TimeToBar's walk, the state before the step of a time signature.
    struct BarStep {
        std::int64_t reach;  // the latest boundary or next bar line up to this step
        std::int64_t bars;
        std::int64_t boundary;
        std::int64_t length;
    };
    // BarToTime's walk, the state after the step of a time signature.
    struct TimeStep {
        std::int64_t reach;  // the most bars counted up to this step
        std::int64_t bars;
        std::int64_t result;
        std::int64_t length;  // of the bars counted in this step
    };
    struct WalkEnd {
        std::int64_t bars;
        std::int64_t boundary;
        std::int64_t length;
    };

    int ticksPerCrotchet = 0;
    std::vector<TimeSigEntry> timeSigs;
    std::vector<BarStep> barSteps;
    WalkEnd barEnd{};
    std::vector<TimeStep> timeSteps;
    WalkEnd timeEnd{};
    // By tick: each tick with the highest list index of the time signatures at or before it.
    std::vector<std::pair<int, std::size_t>> inForce;

    [[nodiscard]] TimeSigEntry EntryAt(int tick) const {
        const auto after = std::upper_bound(inForce.begin(), inForce.end(), tick,
                                            [](int at, const auto& item) { return at < item.first; });
        return after == inForce.begin() ? TimeSigEntry{} : timeSigs[std::prev(after)->second];
    }

    [[nodiscard]] int TimeToBar(int tick) const {
        const std::int64_t target = tick;
        const auto step = std::partition_point(barSteps.begin(), barSteps.end(),
                                               [target](const BarStep& at) { return at.reach < target; });
        if (step == barSteps.end()) {
            const std::int64_t rest = barEnd.boundary < target ? (target - barEnd.boundary) / barEnd.length : 0;
            return static_cast<int>(barEnd.bars + rest);
        }
        if (step->boundary >= target) return static_cast<int>(step->bars);
        return static_cast<int>(step->bars + (target - step->boundary) / step->length);
    }

    [[nodiscard]] int BarToTime(int bar) const {
        if (bar <= 0) return 0;
        const auto step = std::partition_point(timeSteps.begin(), timeSteps.end(),
                                               [bar](const TimeStep& at) { return at.reach < bar; });
        if (step == timeSteps.end()) return ClampToTick(timeEnd.boundary + (bar - timeEnd.bars) * timeEnd.length);
        return ClampToTick(step->result - (step->bars - bar) * step->length);
    }
};

std::shared_ptr<const GlobalList::MeterTable> GlobalList::MakeMeterTable(int ticksPerCrotchet) const {
    auto table = std::make_shared<MeterTable>();
    table->ticksPerCrotchet = ticksPerCrotchet;
    table->timeSigs = TimeSigs();
    std::int64_t bars = 0;
    std::int64_t boundary = 0;
    std::int64_t length = BarLengthOf(nullptr, ticksPerCrotchet);
    std::int64_t reach = std::numeric_limits<std::int64_t>::min();
    for (const TimeSigEntry& timeSig : table->timeSigs) {
        const std::int64_t start = timeSig.object->GetTick();
        MeterTable::BarStep step{0, bars, boundary, length};
        reach = std::max(reach, boundary);
        if (start > 0) {
            const std::int64_t next = NextBarLine(boundary, start, length);
            reach = std::max(reach, next);
            bars += (next - boundary) / length;
            boundary = next;
        } else {
            boundary = start;
        }
        step.reach = reach;
        table->barSteps.push_back(step);
        length = BarLengthOf(timeSig.fields, ticksPerCrotchet);
    }
    table->barEnd = {bars, boundary, length};

    bars = 0;
    boundary = 0;
    length = GetBarLengthAt(0, ticksPerCrotchet);
    reach = 0;
    for (const TimeSigEntry& timeSig : table->timeSigs) {
        const std::int64_t start = timeSig.object->GetTick();
        std::int64_t result = start;
        if (start > 0) {
            result = NextBarLine(boundary, start, length);
            bars += (result - boundary) / length;
        }
        reach = std::max(reach, bars);
        table->timeSteps.push_back({reach, bars, result, length});
        boundary = result;
        length = BarLengthOf(timeSig.fields, ticksPerCrotchet);
    }
    table->timeEnd = {bars, boundary, length};

    for (std::size_t i = 0; i < table->timeSigs.size(); ++i)
        table->inForce.emplace_back(table->timeSigs[i].object->GetTick(), i);
    std::stable_sort(table->inForce.begin(), table->inForce.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < table->inForce.size(); ++i)
        table->inForce[i].second = std::max(table->inForce[i].second, table->inForce[i - 1].second);
    return table;
}

std::shared_ptr<const GlobalList::MeterTable> GlobalList::HeldMeter() const {
    if (!m_meterHeld.load(std::memory_order_acquire)) return nullptr;
    const std::lock_guard lock(m_timeSigsLock);
    return m_heldMeter;
}

GlobalList::MeterHold::MeterHold(const GlobalList& list, int ticksPerCrotchet) : m_list(list) {
    if (list.HeldMeter()) return;
    auto table = list.MakeMeterTable(ticksPerCrotchet);
    const std::lock_guard lock(list.m_timeSigsLock);
    if (list.m_heldMeter) return;
    list.m_heldMeter = std::move(table);
    list.m_meterHeld.store(true, std::memory_order_release);
    m_holding = true;
}

GlobalList::MeterHold::~MeterHold() {
    if (!m_holding) return;
    const std::lock_guard lock(m_list.m_timeSigsLock);
    m_list.m_meterHeld.store(false, std::memory_order_release);
    m_list.m_heldMeter.reset();
}

GlobalList::TimeSigEntry GlobalList::TimeSigEntryAt(int tick) const {
    if (const auto table = HeldMeter()) return table->EntryAt(tick);
    const auto& timeSigs = TimeSigs();
    for (auto it = timeSigs.rbegin(); it != timeSigs.rend(); ++it) {
        if (it->object->GetTick() <= tick) return *it;
    }
    return {};
}

int GlobalList::GetBarLengthAt(int tick, int ticksPerCrotchet) const {
    return BarLengthOf(TimeSigEntryAt(tick).fields, ticksPerCrotchet);
}

int GlobalList::GetBeatLengthAt(int tick, int ticksPerCrotchet) const {
    const Meter meter = MeterOf(TimeSigEntryAt(tick).fields);
    return BeatLength(meter.denominator, ticksPerCrotchet);
}

namespace {

// The last object of the kind at or before the tick, in key order. The keys are tick x 200 +
// tone + 300 with 16-bit tones, and keys from 2^63 up (ticks below 0) sort last: those are
// looked at first, then the entries from the highest key the tick can have downwards.
Object LastOfKindAtOrBefore(const NoteList::Entries& entries, int tick, int kind) {
    // The kind first: it is a plain call, the cast a walk of the class tree.
    const auto matches = [tick, kind](const NoteList::Entry& entry) {
        if (!IsKind(entry, kind)) return false;
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        return object && object->GetTick() <= tick;
    };
    if (tick < 0) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (matches(it->second)) return AsObject(it->second);
        }
        return nullptr;
    }
    const auto wrapped = entries.lower_bound(zt::SortKey{1} << 63);
    for (auto it = entries.end(); it != wrapped;) {
        --it;
        if (matches(it->second)) return AsObject(it->second);
    }
    const std::int64_t highest = static_cast<std::int64_t>(tick) * 200 + INT16_MAX + 300;
    for (auto it = entries.upper_bound(static_cast<zt::SortKey>(highest)); it != entries.begin();) {
        --it;
        if (matches(it->second)) return AsObject(it->second);
    }
    return nullptr;
}

}  // namespace

Object GlobalList::GetTimeSigAt(int tick) const {
    const TimeSigEntry timeSig = TimeSigEntryAt(tick);
    if (!timeSig.object) return nullptr;
    // The entry's own count, so that the answer lives as long as the caller holds it.
    return {*timeSig.entry, timeSig.object};
}

int GlobalList::TimeToBar(int tick, int ticksPerCrotchet) const {
    if (const auto table = HeldMeter(); table && table->ticksPerCrotchet == ticksPerCrotchet) {
        return table->TimeToBar(tick);
    }
    const std::int64_t target = tick;
    std::int64_t bars = 0;
    std::int64_t boundary = 0;
    std::int64_t length = BarLengthOf(nullptr, ticksPerCrotchet);
    for (const TimeSigEntry& timeSig : TimeSigs()) {
        if (boundary >= target) break;
        const std::int64_t start = timeSig.object->GetTick();
        if (start > 0) {
            const std::int64_t next = NextBarLine(boundary, start, length);
            bars += (std::min(next, target) - boundary) / length;
            boundary = next;
        } else {
            boundary = start;
        }
        length = BarLengthOf(timeSig.fields, ticksPerCrotchet);
    }
    if (boundary < target) bars += (target - boundary) / length;
    return static_cast<int>(bars);
}

int GlobalList::BarToTime(int bar, int ticksPerCrotchet) const {
    if (const auto table = HeldMeter(); table && table->ticksPerCrotchet == ticksPerCrotchet) {
        return table->BarToTime(bar);
    }
    std::int64_t result = 0;
    std::int64_t boundary = 0;
    std::int64_t bars = 0;
    std::int64_t length = GetBarLengthAt(0, ticksPerCrotchet);
    for (const TimeSigEntry& timeSig : TimeSigs()) {
        if (bars >= bar) break;
        const std::int64_t start = timeSig.object->GetTick();
        result = start;
        if (start > 0) {
            result = NextBarLine(boundary, start, length);
            bars += (result - boundary) / length;
            if (bars > bar) result -= (bars - bar) * length;
        }
        boundary = result;
        length = BarLengthOf(timeSig.fields, ticksPerCrotchet);
    }
    if (bars < bar) result += (bar - bars) * length;
    return ClampToTick(result);
}

BarBeatTick GlobalList::TimeToPosition(int tick, int ticksPerCrotchet) const {
    BarBeatTick position;
    position.bar = TimeToBar(tick, ticksPerCrotchet);
    const int start = BarToTime(position.bar, ticksPerCrotchet);
    const int beatLength = GetBeatLengthAt(tick, ticksPerCrotchet);
    position.beat = (tick - start) / beatLength;
    position.tick = (tick - start) % beatLength;
    return position;
}

int GlobalList::PositionToTime(const BarBeatTick& position, int ticksPerCrotchet) const {
    const int start = BarToTime(position.bar, ticksPerCrotchet);
    return ClampToTick(static_cast<std::int64_t>(start) +
                       static_cast<std::int64_t>(position.beat) * GetBeatLengthAt(start, ticksPerCrotchet) +
                       position.tick);
}

Object GlobalList::FindFirstAfter(int tick, int kind) const {
    // The list is sorted by tick x 200 + tone + 300 with 16-bit tones: nothing later than the
    // tick sorts before the lowest key of the next tick, so the search starts there.
    const std::int64_t lowest = (static_cast<std::int64_t>(tick) + 1) * 200 + INT16_MIN + 300;
    auto it = lowest > 0 ? m_entries.lower_bound(static_cast<zt::SortKey>(lowest)) : m_entries.begin();
    for (; it != m_entries.end(); ++it) {
        if (!IsKind(it->second, kind)) continue;
        const auto* object = dynamic_cast<const MusicObjectImpl*>(it->second.get());
        if (object && object->GetTick() > tick) return AsObject(it->second);
    }
    return nullptr;
}

TimeSigInfo GlobalList::GetNextTimeSigInfo(int tick) const {
    const auto timeSig = FindFirstAfter(tick, zt::kTimeSigKind);
    const auto* fields = dynamic_cast<const zt::ITimeSig*>(timeSig.get());
    if (!fields) return {};
    TimeSigInfo info;
    info.tick = timeSig->GetTick();
    info.numerator = fields->GetNumerator();
    info.denominator = fields->GetDenominator();
    const int layoutWidth = m_context ? m_context->GetWidth() : 0;
    info.width = (info.numerator < 10 && info.denominator < 10 ? 2 : 4) * layoutWidth;
    info.compound = info.numerator % 3 == 0 && info.denominator == 8;
    info.valid = true;
    return info;
}

ScaleRegionInfo GlobalList::MakeScaleRegionInfo(const Object& region) const {
    const auto* fields = dynamic_cast<const zt::IScaleRegion*>(region.get());
    if (!fields) return {};
    ScaleRegionInfo info;
    info.found = true;
    info.extent = fields->GetExtent();
    info.value = fields->GetFactor();
    if (fields->IsRelativeToGlobalWidth()) {
        const int staveSize = m_context ? m_context->GetStaveSize() : 100;
        info.value = zt::RoundToInt(static_cast<double>(fields->GetFactor()) * staveSize / 100.0);
    }
    info.tick = region->GetTick();
    return info;
}

ScaleRegionInfo GlobalList::GetScaleRegionAt(int tick) const {
    return MakeScaleRegionInfo(LastOfKindAtOrBefore(m_entries, tick, zt::kScaleRegionKind));
}

ScaleRegionInfo GlobalList::GetNextScaleRegion(int tick) const {
    return MakeScaleRegionInfo(FindFirstAfter(tick, zt::kScaleRegionKind));
}

PadInfo GlobalList::GetNextPad(int tick) const {
    const auto pad = FindFirstAfter(tick, zt::kPadKind);
    const auto* fields = dynamic_cast<const zt::IPad*>(pad.get());
    if (!fields) return {};
    const int layoutWidth = m_context ? m_context->GetWidth() : 0;
    return {true, zt::RoundToInt(fields->GetWidth() * static_cast<double>(layoutWidth) * 0.5), pad->GetTick()};
}

EndMarkInfo GlobalList::GetNextEndOfSong(int tick) const {
    const auto mark = FindFirstAfter(tick, zt::kEndOfSongKind);
    const auto* fields = dynamic_cast<const zt::IEndOfSong*>(mark.get());
    if (!fields) return {};
    // "End of Song" alone ends the song's layout (GetEndOfSongTime) but breaks no line of its own.
    return {true, fields->IsJustifySystem(), fields->IsEndOfPart() || fields->IsIgnore(), mark->GetTick()};
}

int GlobalList::GetEndOfSongTime() const {
    const auto mark = AsObject(FindLastIf([](const Entry& entry) {
        if (!IsKind(entry, zt::kEndOfSongKind)) return false;
        const auto* fields = dynamic_cast<const zt::IEndOfSong*>(entry.get());
        return fields && fields->IsEndOfSong();
    }));
    return mark ? mark->GetTick() : -1;
}

void GlobalList::ApplyPlayRangeMarkers() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    PlayRangeMarkers* range = song ? song->GetPlayRangeMarkers() : nullptr;
    if (!range) return;
    // Only a kind that has a stored marker is set from it: the range markers the user placed
    // from the palette or moved on the page are no stored objects, and must not go back to 0
    // each time the play window takes the song's range.
    const AppSettings* settings = m_context->GetAppSettings();
    const bool report = settings && settings->setDeletedMarkerToZero != 0;
    for (const auto& [key, entry] : m_entries) {
        const auto* marker = dynamic_cast<const zt::IMarker*>(entry.get());
        const auto object = AsObject(entry);
        if (!marker || !object || object->GetKind() != zt::kMarkerKind) continue;
        const unsigned code = marker->GetMarkerCode();
        if (report) {
            MessageBox(nullptr, std::string(MarkerName(code)) + " setting to " + std::to_string(object->GetTick()),
                       "debug", MB_OK);
        }
        switch (code) {
        case zt::kRecordFromMarker:
            range->SetRecordFrom(object->GetTick());
            break;
        case zt::kRecordToMarker:
            range->SetRecordTo(object->GetTick());
            break;
        case zt::kPlayFromMarker:
            range->SetPlayFrom(object->GetTick());
            break;
        case zt::kPlayToMarker:
            range->SetPlayTo(object->GetTick());
            break;
        default:
            break;
        }
    }
}

std::unique_ptr<GlobalList> CreateGlobalList(const zt::ModelServices& services) {
    return std::make_unique<GlobalList>(services);
}
