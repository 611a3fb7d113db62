#pragma once
// The publish/subscribe hub: a text channel keyed by name patterns, an object-change
// channel, a progress channel, and integer-keyed cursor and event channels.
// Connections are Boost.Signals2 connections; the heavy signal header stays in notifier.cpp.

#include <functional>
#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>

#include "core/actiontype.h"
#include "core/cursorlocation.h"

namespace zt {

class IPersistable;

// Progress of a long operation; nothing connects to it yet.
enum class ProgressType { Started, Advanced, Finished };

// Shared by the context and by every song made with it, so that a song never outlives the hub
// its objects announce through; a song takes its share from the hub itself.
class INotifier : public std::enable_shared_from_this<INotifier> {
public:
    using Connection = boost::signals2::connection;
    using TextHandler = std::function<void(const std::string&)>;
    using ProgressHandler = std::function<void(ProgressType)>;
    using ActionHandler = std::function<void(ActionType, std::shared_ptr<const IPersistable>)>;
    using CursorHandler = std::function<void(const CursorLocation&)>;
    using EventHandler = std::function<void()>;

    virtual ~INotifier() = default;

    virtual Connection Subscribe(const std::string& pattern, bool callWithLastValue, TextHandler handler) = 0;
    virtual Connection ConnectProgress(ProgressHandler handler) = 0;
    virtual Connection ConnectAction(ActionHandler handler) = 0;
    virtual Connection ConnectCursor(int key, CursorHandler handler) = 0;
    virtual Connection ConnectEvent(int key, EventHandler handler) = 0;
    virtual void Notify(const std::string& name, const std::string& value) = 0;
    virtual void FireProgress(ProgressType progress) = 0;
    virtual void FireAction(ActionType action, std::shared_ptr<const IPersistable> object) = 0;
    virtual void FireCursor(int key, const CursorLocation& location) = 0;
    virtual void FireEvent(int key) = 0;
    // While held (holds nest), object notices are not sent one by one: when the last hold ends
    // after any came, one notice goes instead, ActionType::Changed with no object: any object of
    // the song may have been added, changed or removed (the page is built again). A load's tens
    // of thousands of objects each cost every listener a call otherwise; what the player bar
    // shows of a new song (its range and markers) is set by whoever opened it.
    virtual void HoldActions() {}
    virtual void ReleaseActions() {}
    // While held (holds nest), each event key fired goes out once when the last hold ends, in
    // the order of the keys: an import that adds ten thousand tracks has the palettes that list
    // them filled once, not once a track.
    virtual void HoldEvents() {}
    virtual void ReleaseEvents() {}
};

// Holds a kind of notices for its scope; no notifier holds nothing.
template <void (INotifier::*Hold)(), void (INotifier::*Release)()>
class NotifierHold {
public:
    explicit NotifierHold(INotifier* notifier) : m_notifier(notifier) {
        if (m_notifier) (m_notifier->*Hold)();
    }
    ~NotifierHold() {
        if (m_notifier) (m_notifier->*Release)();
    }
    NotifierHold(const NotifierHold&) = delete;
    NotifierHold& operator=(const NotifierHold&) = delete;

private:
    INotifier* m_notifier;
};

// The object notices (see INotifier::HoldActions).
using ActionHold = NotifierHold<&INotifier::HoldActions, &INotifier::ReleaseActions>;
// The event channels (see INotifier::HoldEvents).
using EventHold = NotifierHold<&INotifier::HoldEvents, &INotifier::ReleaseEvents>;

// Keys of the event channels.
enum NotifierEventKey : int {
    StaveListChanged = 0,
    TrackListChanged = 1,
    // The context's guitar chord or symbol definitions grew (the palettes list them).
    GuitarTabDefinitionsChanged = 2,
    SymbolDefinitionsChanged = 3,
};

}  // namespace zt
