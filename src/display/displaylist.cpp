/*
 * Holds the page's display objects in m_objects, paints them, answers clicks on them and follows
 * edits of the song. An edit removes or remakes the object's entries, lays out the notes around it
 * again and invalidates the areas touched, or asks for a rebuild of the page when more than that
 * moves. ShowObjects measures what each entry inks and keeps it in m_inks; the same records later
 * widen the areas that RemoveEntries and ShowObjectOnDisplay invalidate, so that old ink is
 * repainted too. Drawing and band selection walk a copy of the list, because the calls they make
 * may change it.
 */
#include "display/displaylist.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "display/contentspacing.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "notation/inotationeditor.h"
#include "notation/verticalclearance.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/kit/application.h"
#include "platform/kit/windefs.h"
#include "platform/kit/window.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/musicobjectimpl.h"
#include "song/stave.h"
#include "song/track.h"

namespace {

constexpr int kEditSelectedNotesCommand = 216;
// "Debug.ShowObjectExtents": frames after each drawing, and a second pass over everything.
constexpr int kExtentsFrames = 2;
// The setting is a bit mask: 1 draws everything twice, 2 adds the frames, and 3 does both.
constexpr int kExtentsSecondPass = 1;

// The comparisons are strict, so rectangles that only share an edge do not meet: a right side of
// 100 misses a left side of 100. Both are expected with left <= right and top <= bottom.
bool EntryMeets(const owl::TRect& a, const owl::TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Encloses(const owl::TRect& outer, const owl::TRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Both arguments count as real areas. An empty (0, 0, 0, 0) would stretch the result to the
// origin, which is why RecordInk joins the measured bounds only when something was drawn.
owl::TRect Union(const owl::TRect& a, const owl::TRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Entries without an object match no id, so removing by id leaves them in place.
bool HasId(const zt::IDisplayable& entry, int id) {
    const auto object = entry.GetMusicObject();
    return object && object->GetId() == id;
}

// Kinds from kFirstPartKind on are parts of an object; band selection and DrawHandles pass over
// them.
bool IsWholeObject(const zt::IDisplayable& entry) {
    return zt::ToDisplayObjectType(entry.GetKind()) < zt::kFirstPartKind;
}

// An object after the end-of-song mark carries the page on to its bar: coming or going, it
// changes where the page ends.
bool LiesAfterEndOfSong(const zt::IContext* context, const MusicObjectImpl& object) {
    // A missing song and a missing mark both end as -1. With the mark at 3840, an object at 3840
    // does not lie after it and one at 3841 does.
    const auto song = context ? context->GetSong() : nullptr;
    const auto* globals = song ? song->GetGlobalList() : nullptr;
    const int end = globals ? globals->GetEndOfSongTime() : -1;
    return end != -1 && object.GetTick() > end;
}

}  // namespace

DisplayList::DisplayList(zt::IContext* context, zt::INotifier* notifier) : m_context(context) {
    if (!notifier) return;
    // Staves, tracks, a new song and the division settings change the whole layout.
    for (int key : {0, 1}) m_connections.push_back(notifier->ConnectEvent(key, [this] { SetNeedsRebuild(true); }));
    for (const char* name : {"Context.TicksPerDivision", "Context.DivisionFactor"}) {
        m_connections.push_back(notifier->Subscribe(name, true, [this](const std::string&) { SetNeedsRebuild(true); }));
    }
    // The value arrives as text: "true" shows the handles, anything else hides them.
    m_connections.push_back(notifier->Subscribe("Context.ShowHandles", true, [this](const std::string& value) {
        if (value == "true") {
            ShowAllHandles();
        } else {
            HideAllHandles();
        }
    }));
}

// The subscriptions capture this, so they have to end with the list; a later notice would call
// into a destroyed object.
DisplayList::~DisplayList() {
    for (auto& connection : m_connections) connection.disconnect();
}

// SetNeedsRebuild also withdraws any leave to keep the lines, so the next layout cannot reuse
// them.
void DisplayList::Flush() {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " flushing display list";
    SetNeedsRebuild(true);
    m_objects.clear();
    m_inks.clear();
}

void DisplayList::AddObjects(const zt::DisplayObjectList& objects) {
    for (const auto& object : objects) {
        if (object) m_objects.push_back(object);
    }
}

void DisplayList::AddMissingObjects(const zt::DisplayObjectList& objects) {
    using Key = std::tuple<const MusicObjectImpl*, int, const zt::IPageLine*, int, int>;
    // The same object at (100, 50) on another line has a different key and is added; on the same
    // line with the same kind it is skipped.
    const auto keyOf = [](const zt::IDisplayable& entry) {
        const auto point = entry.GetPosition();
        return Key{entry.GetMusicObject().get(), entry.GetKind(), entry.GetLineRuler().get(), point.x, point.y};
    };
    // Filled once from the list and not extended below, so two equal entries within the objects
    // passed in are both added.
    std::set<Key> held;
    for (const auto& entry : m_objects) {
        if (entry && entry->GetMusicObject()) held.insert(keyOf(*entry));
    }
    for (const auto& object : objects) {
        if (!object) continue;
        // Entries without an object are the line's furniture, made for this line alone.
        if (object->GetMusicObject() && held.contains(keyOf(*object))) continue;
        m_objects.push_back(object);
    }
}

// Unlike RemoveEntries this invalidates nothing. A null line would take out every entry whose
// ruler is missing or is not a Ruler, since the cast gives null for those.
void DisplayList::RemoveObjectsOfRuler(const std::shared_ptr<Ruler>& line) {
    std::erase_if(m_objects, [&line](const Entry& entry) {
        return std::dynamic_pointer_cast<Ruler>(entry->GetLineRuler()) == line;
    });
}

void DisplayList::Invalidate(const owl::TRect& rect) const {
    if (auto* window = m_context ? m_context->GetPageWindow() : nullptr) window->InvalidateLogicalRect(rect);
}

// Invalidating comes first, while the entries are still there to give their rectangles and ink.
// The predicate is asked twice about an entry and has to answer the same both times.
void DisplayList::RemoveEntries(const std::function<bool(const zt::IDisplayable&)>& matches) {
    for (const auto& entry : m_objects) {
        if (matches(*entry)) Invalidate(ReachOf(*entry));
    }
    std::erase_if(m_objects, [&matches](const Entry& entry) { return matches(*entry); });
}

bool DisplayList::Shows(const MusicObjectImpl& object) const {
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [&object](const Entry& entry) { return entry->GetMusicObject().get() == &object; });
}

void DisplayList::AddObjectToDisplay(int id) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " AddObjectToDisplay with id " << id;
    if (std::any_of(m_objects.begin(), m_objects.end(), [id](const Entry& entry) { return HasId(*entry, id); })) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaylist") << " object with id " << id << " already in list";
        return;
    }
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto found = song ? song->GetObjectById(id) : nullptr;
    if (!found) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaylist") << " unable to find object with id " << id;
        return;
    }
    const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(found);
    if (!object) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("displaylist") << " unable to cast object " << id
                                 << " to MusicObjectImpl";
        return;
    }
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " beat " << object->GetTick();
    // These objects change the layout beyond their own entries, so none are made here and the page
    // is laid out anew.
    if (notation::MovesClearedSigns(*object) || LiesAfterEndOfSong(m_context, *object)) {
        RebuildPage();
        return;
    }
    AddObjects(object->CreateDisplayObjects());
    ShowObjectOnDisplay(object);
    // The object's entries have to be in the list by now: NeighboursOf measures from their
    // rectangles and finds nobody for an object without any.
    Relayout(NeighboursOf(*object));
    // A note or rest changes how its line is spaced: left at the line's old marks, its head
    // could stand on a neighbour's. The next paint spaces the line for it.
    if (ContentSpacing::SpacesFor(*object)) RebuildPage();
}

void DisplayList::RefreshObject(int id) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " RefreshObject id " << id;
    // Without this return the id would count as not found and be added to an empty list.
    if (m_objects.empty()) {
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " list is empty";
        return;
    }
    const auto first =
        std::find_if(m_objects.begin(), m_objects.end(), [id](const Entry& entry) { return HasId(*entry, id); });
    if (first == m_objects.end()) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaylist") << " object id " << id << " not found in display list";
        AddObjectToDisplay(id);
        return;
    }
    // Held as a shared pointer of its own, because RemoveEntries below invalidates the iterator
    // while the object is still needed.
    const auto object = (*first)->GetMusicObject();
    if (object->GetObjectType() == Stave::ObjectType) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("displaylist") << " object id " << id
                                   << " type stave cannot be refreshed";
        return;
    }
    if (notation::MovesClearedSigns(*object)) {
        RebuildPage();
        return;
    }
    // Neighbours are gathered at the old place and again at the new one. If a note moves from
    // beside A to beside B, both are laid out again, A without it and B with it. The merge skips
    // duplicates, which would lay an object out twice.
    auto neighbours = NeighboursOf(*object);
    RemoveEntries([id](const zt::IDisplayable& entry) { return HasId(entry, id); });
    AddObjects(object->CreateDisplayObjects());
    object->ReDisplay();
    for (auto& now : NeighboursOf(*object)) {
        if (std::find(neighbours.begin(), neighbours.end(), now) == neighbours.end()) neighbours.push_back(std::move(now));
    }
    Relayout(neighbours);
}

// Collects the object's own note and ornament entries as heads, then takes the other objects of
// the stave that have such an entry near a head on the same line. Near means less than two widths
// away: with a width of 10 and a head from 100 to 110, an entry starting at 125 is near and one
// starting at 130 is not. An object with several near entries is reported once, and one without a
// stave has no neighbours.
std::vector<std::shared_ptr<MusicObjectImpl>> DisplayList::NeighboursOf(const MusicObjectImpl& object) const {
    std::vector<std::shared_ptr<MusicObjectImpl>> found;
    const auto stave = object.GetStave();
    if (!stave) return found;
    const int reach = m_context ? 2 * m_context->GetWidth() : 0;
    const auto isPlaced = [](const zt::IDisplayable& entry) {
        return entry.GetKind() == zt::DisplayObjectType::Note || entry.GetKind() == zt::DisplayObjectType::Ornament;
    };
    std::vector<const zt::IDisplayable*> heads;
    for (const auto& entry : m_objects) {
        if (isPlaced(*entry) && entry->GetMusicObject().get() == &object) heads.push_back(entry.get());
    }
    for (const auto& entry : m_objects) {
        if (!isPlaced(*entry)) continue;
        auto other = entry->GetMusicObject();
        if (!other || other.get() == &object || other->GetStave() != stave) continue;
        const auto rect = entry->GetRect();
        const bool near = std::any_of(heads.begin(), heads.end(), [&](const zt::IDisplayable* head) {
            const auto at = head->GetRect();
            return head->GetLineRuler() == entry->GetLineRuler() && rect.left < at.right + reach &&
                   at.left - reach < rect.right;
        });
        if (near && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(std::move(other));
    }
    return found;
}

// RemoveEntries invalidates the old places and ShowObjectOnDisplay the new ones; a hidden object
// gets only the first. The remade entries go to the end of the list, so they now paint over those
// that stayed and come after them in hit tests. The shared pointers in the vector keep the objects
// alive while they have no entries.
void DisplayList::Relayout(const std::vector<std::shared_ptr<MusicObjectImpl>>& objects) {
    for (const auto& object : objects) {
        const auto* raw = object.get();
        RemoveEntries([raw](const zt::IDisplayable& entry) { return entry.GetMusicObject().get() == raw; });
        AddObjects(object->CreateDisplayObjects());
        ShowObjectOnDisplay(object);
    }
}

void DisplayList::ClearObjectFromDisplay(int id) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " ClearObjectFromDisplay with id " << id;
    const auto first =
        std::find_if(m_objects.begin(), m_objects.end(), [id](const Entry& entry) { return HasId(*entry, id); });
    // The object is taken from the list and not from the song, so clearing also works when the
    // song no longer finds the id.
    const auto object = first == m_objects.end() ? nullptr : (*first)->GetMusicObject();
    // Gathered before the removal, since afterwards the object has no heads left to measure from.
    const auto neighbours = object ? NeighboursOf(*object) : std::vector<std::shared_ptr<MusicObjectImpl>>{};
    RemoveEntries([id](const zt::IDisplayable& entry) { return HasId(entry, id); });
    if (object && LiesAfterEndOfSong(m_context, *object)) {
        RebuildPage();
        return;
    }
    Relayout(neighbours);
}

void DisplayList::ClearObjectFromDisplayByObject(const std::shared_ptr<MusicObjectImpl>& object) {
    if (object) ClearObjectFromDisplay(*object);
}

// Matches by address, not by id. The caller has to keep the object alive through the call, because
// its tick is still read after its entries are gone.
void DisplayList::ClearObjectFromDisplay(const MusicObjectImpl& object) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " ClearObjectFromDisplay with object id "
                            << object.GetId();
    const auto neighbours = NeighboursOf(object);
    RemoveEntries([&object](const zt::IDisplayable& entry) { return entry.GetMusicObject().get() == &object; });
    if (LiesAfterEndOfSong(m_context, object)) {
        RebuildPage();
        return;
    }
    Relayout(neighbours);
}

void DisplayList::RebuildPage() {
    SetNeedsRebuild(true);
    if (auto* window = m_context ? m_context->GetPageWindow() : nullptr) window->Refresh();
}

void DisplayList::RedrawPage() {
    // Worked out before the flag is set. Lines are kept when no rebuild was pending or when the
    // pending one kept them already; a full rebuild asked for earlier (flag true, lines not kept)
    // stays a full one.
    const bool kept = !m_needsRebuild || m_linesKept;
    m_needsRebuild = true;
    m_linesKept = kept;
    if (auto* window = m_context ? m_context->GetPageWindow() : nullptr) window->Refresh();
}

void DisplayList::ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object) {
    if (!object) return;
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " ShowObjectOnDisplay id " << object->GetId();
    if (!object->IsVisible()) {
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " object is hidden";
        return;
    }
    // An entry not drawn yet has no ink record, so only its rectangle is invalidated here;
    // ShowObjects reports what it inks beyond that.
    for (const auto& entry : m_objects) {
        if (entry->GetMusicObject() != object) continue;
        const auto rect = ReachOf(*entry);
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("displaylist") << " invalidating id " << object->GetId() << " at beat "
                                << object->GetTick() << " loc " << rect.left << "," << rect.top << "," << rect.right
                                << "," << rect.bottom;
        Invalidate(rect);
    }
}

int DisplayList::ExtentsBits() const {
    return PreferencesOf(m_context).showObjectExtents;
}

void DisplayList::DrawEntry(owl::TDC& dc, zt::IDisplayable& entry, int extentsBits) const {
    entry.Draw(dc);
    if (extentsBits & kExtentsFrames) entry.DrawExtents(dc);
}

std::vector<owl::TRect> DisplayList::ShowObjects(owl::TDC& dc, const owl::TRect& clip) {
    auto* window = m_context ? m_context->GetPageWindow() : nullptr;
    auto* view = m_context ? m_context->GetPageView() : nullptr;
    const int extents = ExtentsBits();
    // One pixel more than the handle's half size, in page units, the same margin that
    // ShowHandlesInRect uses.
    const int handleReach = view ? view->DeviceToLogicalLength(view->HandleHalfSize() + 1) : 0;
    ForgetInksOfOtherMappings(dc);
    // Drawing may change the list (a text measuring itself lays its line out again).
    const auto objects = m_objects;
    std::vector<owl::TRect> newInk;
    if (window) window->StartDraw(dc);
    const bool printing = m_context && m_context->GetDrawTarget() == zt::kPrinterTarget;
    {
        // RecordInk reads and resets the context's bounds after each drawing, so a measured
        // rectangle belongs to one entry alone.
        const owl::TBoundsGuard bounds(dc);
        for (const auto& entry : objects) {
            // Leaves the loop and not the method, so that StartDraw is still matched by EndDraw.
            if (printing && m_context->GetPrintAbort()) break;
            const Ink* known = KnownInk(*entry);
            // With a rectangle from 100 to 120 and known ink from 92, the entry is still drawn for
            // a clip that ends at 95.
            if (known && !EntryMeets(ReachOf(*entry, known), clip)) continue;
            DrawEntry(dc, *entry, extents);
            if (const auto grown = RecordInk(dc, entry, handleReach)) newInk.push_back(*grown);
        }
    }
    // Handles are drawn after the measured loop and through a context of their own, so they are
    // not measured as ink; RecordInk allows for their square itself.
    if (m_context && m_context->GetShowHandles() && m_context->GetDrawTarget() != zt::kPrinterTarget) {
        ShowHandlesInRect(clip);
    }
    if (window) window->EndDraw(dc);
    if (extents & kExtentsSecondPass) {
        for (const auto& entry : objects) DrawEntry(dc, *entry, extents);
    }
    return newInk;
}

const DisplayList::Ink* DisplayList::KnownInk(const zt::IDisplayable& entry) const {
    const auto found = m_inks.find(&entry);
    return found == m_inks.end() || found->second.entry.expired() ? nullptr : &found->second;
}

owl::TRect DisplayList::ReachOf(const zt::IDisplayable& entry) const {
    return ReachOf(entry, KnownInk(entry));
}

// Normalized before joining, because Union compares left with left and right with right and would
// misjudge a flipped rectangle.
owl::TRect DisplayList::ReachOf(const zt::IDisplayable& entry, const Ink* ink) {
    const owl::TRect rect = entry.GetRect().Normalized();
    return ink ? Union(rect, ink->rect) : rect;
}

std::optional<owl::TRect> DisplayList::RecordInk(owl::TDC& dc, const Entry& entry, int handleReach) {
    const owl::TPoint at = entry->GetPosition();
    // A selected object shows a handle there, drawn outside paints too.
    owl::TRect reach(at.x - handleReach, at.y - handleReach, at.x + handleReach, at.y + handleReach);
    owl::TRect inked;
    // Without DCB_SET nothing was drawn and the handle square alone is recorded. DCB_RESET empties
    // the bounds for the next entry.
    if (dc.GetBoundsRect(inked, DCB_RESET) == DCB_SET) reach = Union(reach, inked);
    const Ink* known = KnownInk(*entry);
    // Decided before the assignment below, which overwrites the record that known points to. With
    // 10 to 50 known, ink from 10 to 55 has grown; ink from 10 to 45 has not, yet the record
    // shrinks to it.
    const bool grew = !known || !Encloses(known->rect, reach);
    m_inks[entry.get()] = Ink{entry, reach};
    return grew ? std::optional(reach) : std::nullopt;
}

// The window and viewport extents together stand for the mapping, and a change in either drops all
// records, so every entry is drawn and measured afresh. The sweep at the end waits until the
// records far outnumber the entries: with 100 entries it runs from 265 records on.
void DisplayList::ForgetInksOfOtherMappings(const owl::TDC& dc) {
    const auto mapping = std::make_pair(dc.GetWindowExt(), dc.GetViewportExt());
    if (mapping != m_inkMapping) m_inks.clear();
    m_inkMapping = mapping;
    // Entries let go of leave their records behind; now and then they are swept out.
    if (m_inks.size() > 2 * m_objects.size() + 64)
        std::erase_if(m_inks, [](const auto& record) { return record.second.entry.expired(); });
}

// Neither clips nor records ink, so what the page window's paints have measured stays as it was.
void DisplayList::DrawAll(owl::TDC& dc) {
    auto* window = m_context ? m_context->GetPageWindow() : nullptr;
    const int extents = ExtentsBits();
    // Messages handled while playing can change the list.
    const auto objects = m_objects;
    if (window) window->StartDraw(dc);
    for (const auto& entry : objects) {
        DrawEntry(dc, *entry, extents);
        // While playing, waiting messages are handled after each entry, so that a long drawing
        // does not hold them up.
        if (m_context && m_context->IsPlayBusy()) {
            if (auto* application = owl::TApplication::Current()) application->PumpWaitingMessages();
        }
    }
    if (window) window->EndDraw(dc);
    if (extents & kExtentsSecondPass) {
        for (const auto& entry : objects) DrawEntry(dc, *entry, extents);
    }
}

DisplayList::Entry DisplayList::FindObjectAt(int x, int y, const HitAction& action) const {
    const zt::HitProbe probe{x, y, PreferencesOf(m_context).pickArea};
    const auto hit = std::find_if(m_objects.begin(), m_objects.end(),
                                  [&probe](const Entry& entry) { return entry->HitTest(probe); });
    if (hit == m_objects.end()) return nullptr;
    // A copy of the pointer, because the action may change the list and leave the iterator
    // dangling; the entry returned stays alive even if it was removed meanwhile.
    const Entry found = *hit;
    if (action) action(found->GetMusicObject(), found->GetKind());
    return found;
}

DisplayList::Entry DisplayList::ProbeObjectAt(int x, int y) const {
    return FindObjectAt(x, y, {});
}

DisplayList::Entry DisplayList::EditObjectAt(int x, int y) const {
    return FindObjectAt(x, y, [x, y](const std::shared_ptr<MusicObjectImpl>& object, int kind) {
        if (object) object->Activate(x, y, kind);
    });
}

DisplayList::Entry DisplayList::PressObjectAt(int x, int y) const {
    // Runs without an action because the handle needs the entry's position, which an action is not
    // given.
    const Entry found = FindObjectAt(x, y, {});
    const auto object = found ? found->GetMusicObject() : nullptr;
    if (!object) return found;
    // Where every handle of the object stands, not under the mouse: hiding it looks only there.
    const owl::TPoint at = found->GetPosition();
    object->DrawHandleAt(at.x, at.y, found->GetKind());
    return found;
}

// The first case that fits wins: a selected object among several posts the command for the whole
// selection, otherwise the notation editor is offered the object, and if it declines the object
// edits the part that was hit.
DisplayList::Entry DisplayList::EditSelectionAt(int x, int y) const {
    return FindObjectAt(x, y, [this, x, y](const std::shared_ptr<MusicObjectImpl>& object, int kind) {
        if (!object) return;
        const auto song = m_context ? m_context->GetSong() : nullptr;
        const auto* selection = song ? song->GetSelectList() : nullptr;
        if (object->IsSelected() && selection && selection->size() > 1) {
            // Posted and not sent, so the command runs after this click has been dealt with.
            if (auto* main = m_context->GetMainWindowHandle())
                main->PostMessage(WM_COMMAND, kEditSelectedNotesCommand, 0);
            return;
        }
        auto* editor = m_context ? m_context->GetNotationEditor() : nullptr;
        if (editor && editor->EditObjectByType(object).handled) return;
        object->EditPart(x, y, kind);
    });
}

void DisplayList::SelectObjectsInRect(owl::TDC& dc, int x1, int y1, int x2, int y2) {
    // The band can be pulled in any direction, so its corners are put in order: 300 and 100 give
    // left 100 and right 300.
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    const auto song = m_context ? m_context->GetSong() : nullptr;
    auto* selection = song ? song->GetSelectList() : nullptr;
    // Selecting reports a change, which may refresh the object's entries in this list.
    const auto objects = m_objects;
    for (const auto& entry : objects) {
        const auto at = entry->GetPosition();
        if (!(left < at.x && at.x < right && top < at.y && at.y < bottom)) continue;
        const auto object = entry->GetMusicObject();
        if (!object || object->GetKind() == Stave::kKind || !IsWholeObject(*entry)) continue;
        // An object without a track passes; only a track that is not editable keeps its objects
        // out.
        if (const auto track = object->GetTrack(); track && !track->IsEditable()) continue;
        if (selection) selection->Add(object, false);
    }
    DrawHandles(dc);
}

void DisplayList::DrawHandles(owl::TDC& dc) {
    for (const auto& entry : m_objects) {
        const auto object = entry->GetMusicObject();
        if (!object || !IsWholeObject(*entry)) continue;
        // An object that is neither selected nor showing a handle is left alone, so nothing is
        // erased where nothing was drawn.
        if (object->IsSelected()) {
            object->ShowHandleAtPoint(dc, entry->GetPosition());
        } else if (object->IsHandleShown()) {
            object->HideHandleAtPoint(dc, entry->GetPosition());
        }
    }
}

// Null is an ordinary answer here and the callers then do nothing. Only a window that exists but
// is not yet created stops it early; with no window at all the view decides.
std::unique_ptr<owl::TDC> DisplayList::MakeClientDC() const {
    if (auto* window = m_context ? m_context->GetPageWindow() : nullptr; window && !window->IsCreated()) return nullptr;
    auto* view = m_context ? m_context->GetPageView() : nullptr;
    return view ? view->MakeClientDC() : nullptr;
}

void DisplayList::ShowAllHandles() {
    const auto dc = MakeClientDC();
    if (!dc) return;
    for (const auto& entry : m_objects) entry->ShowHandle(*dc);
    // Comes last so that selected objects end up with their handles drawn, whatever the loop did
    // before.
    DrawHandles(*dc);
}

void DisplayList::HideAllHandles() {
    const auto dc = MakeClientDC();
    if (!dc) return;
    for (const auto& entry : m_objects) entry->HideHandle(*dc);
    DrawHandles(*dc);
}

void DisplayList::ShowHandlesInRect(const owl::TRect& rect) {
    const auto dc = MakeClientDC();
    if (!dc) return;
    // A context was made, so m_context and its view are known to exist.
    auto* view = m_context->GetPageView();
    const int margin = view->DeviceToLogicalLength(view->HandleHalfSize() + 1);
    // A handle is a square about its entry's position, so one centred just outside still reaches
    // in. With a margin of 4, a rectangle from 100 to 200 takes in positions from 96 to 203.
    const owl::TRect area = rect.Normalized().InflatedBy(margin, margin);
    for (const auto& entry : m_objects) {
        const auto at = entry->GetPosition();
        if (area.left <= at.x && at.x < area.right && area.top <= at.y && at.y < area.bottom) entry->ShowHandle(*dc);
    }
}

// Walks the list itself and not a copy, so visit must not add or remove entries.
void DisplayList::ForEach(const std::function<void(const zt::IDisplayable&)>& visit) const {
    for (const auto& entry : m_objects) visit(*entry);
}
