#include "core/undo.h"

#include <algorithm>
#include <utility>

#include "core/appsettings.h"
#include "core/flagscope.h"
#include "core/icontext.h"
#include "core/ipersistable.h"
#include "core/iundoable.h"
#include "core/iundomanager.h"
#include "core/undorecordingpause.h"
#include "core/userdialogs.h"

namespace {

bool IsMarker(const UndoObject& record) {
    return record.GetKind() == UndoKind::Marker;
}

std::string TopMarkerDescription(const std::deque<UndoObject>& list) {
    const auto top = std::find_if(list.rbegin(), list.rend(), IsMarker);
    return top == list.rend() ? "" : top->GetDescription();
}

// The marker at which a step over the list stops: the first one below the newest record.
std::string StepDescription(const std::deque<UndoObject>& list) {
    const auto newestRecord = std::find_if_not(list.rbegin(), list.rend(), IsMarker);
    const auto opening = std::find_if(newestRecord, list.rend(), IsMarker);
    return opening == list.rend() ? "" : opening->GetDescription();
}

}  // namespace

Undo::Undo(zt::IContext* context, zt::IUndoManager* manager)
    : m_context(context),
      m_manager(manager),
      m_makeProgressWindow([] { return zt::UserDialogs().MakeProgressWindow(); }) {}

Undo::~Undo() = default;

void Undo::Add(std::shared_ptr<zt::IUndoable> object, std::shared_ptr<zt::IUndoable> savedCopy,
               const std::string& description) {
    if (m_manager && !m_manager->IsEnabled()) return;
    // A change or a removal is recorded before it happens, while the object still stands in
    // its place.
    if (object && savedCopy) {
        const int rank = object->GetRankInSongList();
        m_undoList.push_back(UndoObject::Changed(std::move(object), SavedCopy{std::move(savedCopy)}, rank));
    } else if (object) {
        m_undoList.push_back(UndoObject::Added(std::move(object)));
    } else if (savedCopy) {
        const int rank = savedCopy->GetRankInSongList();
        m_undoList.push_back(UndoObject::Removed(std::move(savedCopy), rank));
    } else {
        m_undoList.push_back(UndoObject::Marker(description));
        ++m_markerCount;
    }
    TrimIfTooLong();
}

void Undo::TrimIfTooLong() {
    // Any negative limit means none, so that a stray value cannot wipe the history. A record
    // added by a handler that runs while the window pumps messages must not start a second
    // trimming: the first would then go on with a stale excess and cut far below the limit.
    if (m_trimming || m_limit < 0 || m_markerCount <= 5) return;
    const long long records = static_cast<long long>(m_undoList.size());
    if (records - m_limit <= m_limit) return;
    if (m_undoList.size() < m_lengthAfterTrim + static_cast<std::size_t>(m_limit)) return;
    // The newest operation that recorded anything is one undo step however long it is: its
    // marker and records stay, also when markers after it (the closing one that Undo writes,
    // an operation that recorded nothing) come last.
    const auto lastRecord = std::find_if_not(m_undoList.rbegin(), m_undoList.rend(), IsMarker);
    const auto newestMarker = std::find_if(lastRecord, m_undoList.rend(), IsMarker);
    long long removable = newestMarker == m_undoList.rend() ? 0 : m_undoList.rend() - newestMarker - 1;

    long long excess = records - m_limit;
    const zt::FlagScope scope(m_trimming);
    std::unique_ptr<zt::IProgressWindow> window;
    if (m_makeProgressWindow && ShowTrimming() && std::this_thread::get_id() == m_windowThread) {
        window = m_makeProgressWindow();
        if (window) window->SetText(kTrimmingText);
    }
    // Past the excess, keep removing until the list starts at an operation boundary.
    while (!m_undoList.empty() && removable > 0) {
        if (excess <= 0 && m_undoList.front().GetKind() == UndoKind::Marker) break;
        DropOldest();
        --excess;
        --removable;
        if (window) window->PumpMessages();
    }
    // Cut short by the open operation: not worth another try on each record it adds.
    m_lengthAfterTrim = excess > 0 ? m_undoList.size() : 0;
}

bool Undo::ShowTrimming() const {
    const AppSettings* preferences = m_context ? m_context->GetAppSettings() : nullptr;
    return preferences && preferences->showUndoTrim;
}

void Undo::WalkUndoList() const {
    for (const auto& record : m_undoList) record.Visit();
}

void Undo::Clear() {
    ClearUndoList();
}

std::string Undo::UndoLast() {
    m_direction = Direction::Undo;
    auto description = Step(m_undoList, m_redoList, Direction::Undo);
    m_lengthAfterTrim = std::min(m_lengthAfterTrim, m_undoList.size());
    return description;
}

std::string Undo::RedoLast() {
    m_direction = Direction::Redo;
    return Step(m_redoList, m_undoList, Direction::Redo);
}

void Undo::MoveMarker(const UndoObject& marker, std::deque<UndoObject>& to, Direction direction) {
    m_markerCount += direction == Direction::Undo ? -1 : 1;
    to.push_back(marker);
}

std::string Undo::Step(std::deque<UndoObject>& from, std::deque<UndoObject>& to, Direction direction) {
    if (from.empty()) return "";
    zt::UndoRecordingPause pause(m_manager);

    auto takeNewest = [&from] {
        UndoObject record = std::move(from.back());
        from.pop_back();
        return record;
    };

    UndoObject record = takeNewest();
    // Markers on top belong to operations that recorded nothing; pass over them.
    while (record.GetKind() == UndoKind::Marker && !from.empty()) {
        MoveMarker(record, to, direction);
        record = takeNewest();
    }
    for (;;) {
        if (record.GetKind() == UndoKind::Marker) {
            MoveMarker(record, to, direction);
            return record.GetDescription();
        }
        Revert(record, &to);
        if (from.empty()) return "";
        record = takeNewest();
    }
}

void Undo::Revert(const UndoObject& record, std::deque<UndoObject>* to) {
    const auto& object = record.GetObject();
    switch (record.GetKind()) {
    // Records are reverted newest first, so each finds the entries of its key as they stood
    // right after its change: its recorded place among them is its old place.
    case UndoKind::Changed:
        if (object && record.GetSavedCopy()) {
            if (to)
                to->push_back(
                    UndoObject::Changed(object, SavedCopy{object->CreateUndoCopy()}, object->GetRankInSongList()));
            object->RestoreUndoData(*record.GetSavedCopy());
            if (record.GetRank() >= 0) object->MoveToRankInSongList(record.GetRank());
            object->MarkDeselected();
        }
        break;
    case UndoKind::Added:
        if (object) {
            if (to) to->push_back(UndoObject::Removed(object, object->GetRankInSongList()));
            object->RemoveFromSongList(0);
        }
        break;
    case UndoKind::Removed:
        if (object) {
            object->AddToSongList(0);
            if (record.GetRank() >= 0) object->MoveToRankInSongList(record.GetRank());
            // It left the song perhaps selected, but the step starts from an empty selection:
            // as a restored change, it comes back deselected, not drawn as chosen while no
            // command would act on it.
            object->MarkDeselected();
            if (to) to->push_back(UndoObject::Added(object));
        }
        break;
    case UndoKind::Marker:
    case UndoKind::None:
        break;
    }
}

UndoPosition Undo::GetPosition() const {
    return m_dropped + static_cast<UndoPosition>(m_undoList.size());
}

void Undo::RevertTo(UndoPosition position) {
    zt::UndoRecordingPause pause(m_manager);
    while (!m_undoList.empty() && GetPosition() > position) {
        const UndoObject record = std::move(m_undoList.back());
        m_undoList.pop_back();
        if (record.GetKind() == UndoKind::Marker) --m_markerCount;
        Revert(record, nullptr);
    }
    m_lengthAfterTrim = std::min(m_lengthAfterTrim, m_undoList.size());
}

void Undo::DropOldest() {
    m_undoList.pop_front();
    ++m_dropped;
}

std::string Undo::GetUndoDescription() const {
    return TopMarkerDescription(m_undoList);
}

std::string Undo::GetRedoDescription() const {
    return TopMarkerDescription(m_redoList);
}

std::string Undo::GetUndoStepDescription() const {
    return StepDescription(m_undoList);
}

std::string Undo::GetRedoStepDescription() const {
    return StepDescription(m_redoList);
}

void Undo::NextOperation() {}

void Undo::ClearUndoList() {
    m_dropped += static_cast<UndoPosition>(m_undoList.size());
    m_undoList.clear();
    m_lengthAfterTrim = 0;
}

void Undo::ClearUndoList2() {
    ClearUndoList();
}

void Undo::ClearRedoList() {
    m_redoList.clear();
}

int Undo::GetUndoCount() const {
    return static_cast<int>(m_undoList.size());
}

int Undo::GetRedoCount() const {
    return static_cast<int>(m_redoList.size());
}

bool Undo::IsUndoEmpty() const {
    return m_undoList.empty();
}

bool Undo::IsRedoEmpty() const {
    return m_redoList.empty();
}

void Undo::SetLimit(int limit) {
    m_limit = limit;
}

int Undo::GetLimit() const {
    return m_limit;
}

void Undo::SetProgressWindowMaker(zt::ProgressWindowMaker maker) {
    m_makeProgressWindow = std::move(maker);
}
