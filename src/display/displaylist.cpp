#include "display/displaylist.h"

#include <algorithm>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pen.h"
#include "song/displayobjecttype.h"
#include "song/musicobjectimpl.h"
#include "song/track.h"

namespace {

bool Meets(const owl::TRect& a, const owl::TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::shared_ptr<Ruler> LineOf(const zt::IDisplayable& object) {
    return std::dynamic_pointer_cast<Ruler>(object.GetLineRuler());
}

}  // namespace

int PageItem::GetTick() const {
    const int kind = GetKind();
    if (kind == zt::DisplayObjectType::StaveBar || kind == zt::DisplayObjectType::BarNumber) return GetIndex();
    const auto object = GetObject();
    return object ? object->GetTick() : 0;
}

int PageItem::GetFirstIndexOfLine() const {
    const auto line = m_object->GetLineRuler();
    return line ? line->GetStartTick() : 0;
}

int PageItem::GetLastIndexOfLine() const {
    const auto line = m_object->GetLineRuler();
    return line ? line->GetEndTick() : 0;
}

DisplayList::DisplayList(zt::IContext* context, zt::INotifier* notifier) : m_context(context) {
    if (!notifier) return;
    // Staves, tracks, a new song and the division settings change the whole layout.
    for (int key : {0, 1}) m_connections.push_back(notifier->ConnectEvent(key, [this] { m_needsRebuild = true; }));
    for (const char* name : {"Context.TicksPerDivision", "Context.DivisionFactor"}) {
        m_connections.push_back(notifier->Subscribe(name, true, [this](const std::string&) { m_needsRebuild = true; }));
    }
}

DisplayList::~DisplayList() {
    for (auto& connection : m_connections) connection.disconnect();
}

void DisplayList::Flush() {
    BOOST_LOG_TRIVIAL(info) << "displaylist.cpp " << __LINE__ << " flushing display list";
    m_needsRebuild = true;
    m_objects.clear();
}

void DisplayList::AddObjects(const zt::DisplayObjectList& objects) {
    for (const auto& object : objects) {
        if (object) m_objects.emplace_back(object);
    }
}

void DisplayList::RemoveObjectsOfRuler(const std::shared_ptr<Ruler>& line) {
    std::erase_if(m_objects, [&line](const PageItem& item) { return LineOf(*item.GetDisplayable()) == line; });
}

void DisplayList::ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object) {
    if (!object) return;
    BOOST_LOG_TRIVIAL(info) << "displaylist.cpp " << __LINE__ << " ShowObjectOnDisplay id " << object->GetId();
    auto* window = m_context ? m_context->GetPageWindow() : nullptr;
    if (!object->IsVisible() || !window) return;
    for (const auto& item : m_objects) {
        if (item.GetObject() == object) window->InvalidateLogicalRect(item.GetRect());
    }
}

void DisplayList::ShowObjects(owl::TDC& dc, const owl::TRect& clip) {
    for (const auto& item : m_objects) {
        if (Meets(item.GetRect().Normalized(), clip)) Draw(dc, item);
    }
}

void DisplayList::DrawAll(owl::TDC& dc) {
    // Drawing may change the list.
    const auto objects = m_objects;
    for (const auto& item : objects) Draw(dc, item);
}

void DisplayList::ForEach(const std::function<void(const PageItem&)>& visit) const {
    for (const auto& item : m_objects) visit(item);
}

void DisplayList::Draw(owl::TDC& dc, const PageItem& item) const {
    const auto object = item.GetObject();
    if (!object || !object->IsVisible()) return;
    const auto position = item.GetPosition();
    const auto track = object->GetTrack();
    if (!track) {
        object->Draw(dc, position.x, position.y, item);
        return;
    }
    // Objects of a track draw in its colour; a second context on the handle puts the pen and
    // brush back.
    const owl::TColor colour(track->GetDisplayColor());
    owl::TBrush brush(colour);
    owl::TPen pen(colour, 1, PS_SOLID);
    owl::TDC scope(dc.GetHDC());
    const owl::TColor previous = scope.SetTextColor(colour);
    scope.SelectObject(static_cast<HBRUSH>(brush));
    scope.SelectObject(static_cast<HPEN>(pen));
    object->Draw(scope, position.x, position.y, item);
    scope.SetTextColor(previous);
}
