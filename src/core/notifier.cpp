/*
 * Delivers announcements to subscribers over Boost signals, with one channel per event key, cursor
 * key and text pattern, and a single one each for actions and progress. Connecting creates a keyed
 * channel, which then stays; firing an event or cursor key that was never connected just logs an
 * error. Texts are matched by regular expression, and the last value is kept per pattern for
 * replay to later subscribers. Actions and events can be held by nested counts and go out, merged,
 * when the last hold is released.
 */
#include "core/notifier.h"

#include <map>
#include <optional>
#include <regex>
#include <string>

#include <boost/log/trivial.hpp>
#include <boost/signals2/signal.hpp>

#include "core/logsource.h"

namespace zt {

namespace {

using EventSignal = boost::signals2::signal<void()>;
using CursorSignal = boost::signals2::signal<void(const CursorLocation&)>;
using ActionSignal = boost::signals2::signal<void(ActionType, std::shared_ptr<const IPersistable>)>;
using ProgressSignal = boost::signals2::signal<void(ProgressType)>;
using TextSignal = boost::signals2::signal<void(const std::string&)>;

}  // namespace

// Declared in the order in which the channels are built; members are destroyed in reverse,
// so the last values go first and the event channels last.
struct Notifier::Channels {
    // A text channel compiles its pattern on the first announcement, so that an invalid
    // pattern raises to whoever announces, and later announcements reuse the compiled form.
    struct TextChannel {
        TextSignal signal;
        std::optional<std::regex> expression;
    };

    std::map<int, EventSignal> events;
    std::map<int, CursorSignal> cursors;
    ActionSignal action;
    ProgressSignal progress;
    std::map<std::string, TextChannel> texts;
    // Keyed by the pattern, not the announced name, so a pattern matching several names replays
    // whichever came last.
    std::map<std::string, std::string> lastValues;
};

Notifier::Notifier() : m_channels(std::make_unique<Channels>()) {}

// Defined here because the unique_ptr needs the complete Channels type to delete it, and the
// header only declares it.
Notifier::~Notifier() = default;

// The signal gets a copy of the handler, which may be called again here for the replay. Values are
// recorded only for patterns that have a channel, so the first subscriber to a pattern gets no
// replay.
INotifier::Connection Notifier::Subscribe(const std::string& pattern, bool callWithLastValue, TextHandler handler) {
    Channels::TextChannel& channel = m_channels->texts[pattern];
    Connection connection = channel.signal.connect(handler);
    if (!callWithLastValue) {
        return connection;
    }
    const auto last = m_channels->lastValues.find(pattern);
    if (last != m_channels->lastValues.end()) {
        // A copy: the handler may announce something that replaces the stored value.
        const std::string value = last->second;
        handler(value);
    }
    return connection;
}

INotifier::Connection Notifier::ConnectProgress(ProgressHandler handler) {
    return m_channels->progress.connect(std::move(handler));
}

INotifier::Connection Notifier::ConnectAction(ActionHandler handler) {
    return m_channels->action.connect(std::move(handler));
}

INotifier::Connection Notifier::ConnectCursor(int key, CursorHandler handler) {
    return m_channels->cursors[key].connect(std::move(handler));
}

INotifier::Connection Notifier::ConnectEvent(int key, EventHandler handler) {
    return m_channels->events[key].connect(std::move(handler));
}

void Notifier::Notify(const std::string& name, const std::string& value) {
    // Map nodes stay put when handlers subscribe to new patterns during the walk.
    for (auto& [pattern, channel] : m_channels->texts) {
        if (!channel.expression) {
            // If the pattern does not compile, the exception leaves the optional empty and the
            // next announcement tries again.
            channel.expression.emplace(pattern, std::regex::ECMAScript);
        }
        // The whole name must match: the pattern "song" does not accept "songs", but "song.*"
        // does.
        if (!std::regex_match(name, *channel.expression)) {
            continue;
        }
        channel.signal(value);
        // Stored after the handlers have run, so when one throws the earlier value remains.
        m_channels->lastValues[pattern] = value;
    }
}

void Notifier::FireProgress(ProgressType progress) {
    m_channels->progress(progress);
}

void Notifier::FireAction(ActionType action, std::shared_ptr<const IPersistable> object) {
    if (m_actionHolds > 0) {
        // Only the fact is kept: the type and object are dropped, and subscribers later get one
        // Changed with a null object.
        m_actionsHeld = true;
        return;
    }
    m_channels->action(action, std::move(object));
}

void Notifier::HoldActions() {
    ++m_actionHolds;
}

void Notifier::ReleaseActions() {
    // Zero is tested before the decrement, so an unmatched release changes nothing. After two
    // holds the first release takes the count to 1 and returns; only the second can send.
    if (m_actionHolds == 0 || --m_actionHolds > 0 || !m_actionsHeld) return;
    // Cleared before sending, or a handler that itself holds and releases would find the flag
    // still set and send Changed again.
    m_actionsHeld = false;
    m_channels->action(ActionType::Changed, nullptr);
}

void Notifier::FireCursor(int key, const CursorLocation& location) {
    const auto found = m_channels->cursors.find(key);
    if (found == m_channels->cursors.end()) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("notifier", 53) << " could  not find notifier";
        return;
    }
    found->second(location);
}

void Notifier::HoldEvents() {
    ++m_eventHolds;
}

void Notifier::ReleaseEvents() {
    if (m_eventHolds == 0 || --m_eventHolds > 0) return;
    // The loop walks its own set, so a handler may hold again: FireEvent then puts the remaining
    // keys back into m_heldEvents without disturbing the walk.
    const std::set<int> held = std::move(m_heldEvents);
    m_heldEvents.clear();
    for (const int key : held) FireEvent(key);
}

void Notifier::FireEvent(int key) {
    if (m_eventHolds > 0) {
        // A set, so a key fired ten times under a hold goes out once, and the release follows
        // ascending keys rather than the order of firing.
        m_heldEvents.insert(key);
        return;
    }
    const auto found = m_channels->events.find(key);
    if (found == m_channels->events.end()) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("notifier", 34) << " could  not find notifier";
        return;
    }
    found->second();
}

// Each call makes a separate hub without channels, so publishers and subscribers must share the
// same pointer to reach each other.
std::shared_ptr<INotifier> MakeNotifier() {
    return std::make_shared<Notifier>();
}

}  // namespace zt
