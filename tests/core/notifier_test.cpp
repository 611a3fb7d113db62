/*
 * Checks how a Notifier routes announcements to connected handlers. Text notices go by regular
 * expression over a name, while events and cursor moves go by key, and actions and progress reach
 * whoever is connected. Handlers run inside the announcing call, so the tests read the results
 * straight after it. A notifier also keeps state between calls: the last value each pattern text
 * received, and the notices held back while a hold object lives.
 */
#include "core/notifier.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace zt {
namespace {

// Collects what every handler it makes receives, tagged with the handler's name.
struct Calls {
    std::vector<std::string> seen;
    INotifier::TextHandler Handler(const std::string& tag) {
        return [this, tag](const std::string& value) { seen.push_back(tag + "=" + value); };
    }
};

TEST(NotifierTest, MatchingPatternsRunInAscendingOrderAndEachKeepsTheValue) {
    Notifier notifier;
    Calls calls;
    // Connected first, but "Context\..*" sorts after "Context.Snap" ('\' after 'S').
    notifier.Subscribe("Context\\..*", false, calls.Handler("section"));
    notifier.Subscribe("Context.Snap", false, calls.Handler("exact"));
    // Handlers under the same pattern text run in the order they subscribed.
    notifier.Subscribe("Context.Snap", false, calls.Handler("exact2"));
    notifier.Subscribe("File\\..*", false, calls.Handler("file"));

    notifier.Notify("Context.Snap", "false");
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"exact=false", "exact2=false", "section=false"}));

    calls.seen.clear();
    // With the flag set, Subscribe calls the new handler at once with the value last received
    // under that pattern text. The File pattern has matched nothing yet, so its late handler stays
    // silent.
    notifier.Subscribe("Context.Snap", true, calls.Handler("late exact"));
    notifier.Subscribe("Context\\..*", true, calls.Handler("late section"));
    notifier.Subscribe("File\\..*", true, calls.Handler("late file"));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"late exact=false", "late section=false"}));

    calls.seen.clear();
    // This name matches only the section pattern, whose kept value becomes "true". The exact
    // pattern still has "false" from the earlier notice, and the two later subscribers each get
    // their own pattern's value.
    notifier.Notify("Context.ShowHandles", "true");
    notifier.Subscribe("Context.Snap", true, calls.Handler("later exact"));
    notifier.Subscribe("Context\\..*", true, calls.Handler("later section"));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"section=true", "late section=true", "later exact=false",
                                                    "later section=true"}));
}

// Values are stored with patterns, not with names. A notice sent before its pattern was subscribed
// is therefore lost, and "Context\.Snap" starts without a value although it matches the very same
// name.
TEST(NotifierTest, LastValueGoesOnlyToSubscribersOfTheSamePatternText) {
    Notifier notifier;
    Calls calls;
    notifier.Notify("Context.Snap", "before anyone listened");
    notifier.Subscribe("Context.Snap", true, calls.Handler("first"));
    EXPECT_TRUE(calls.seen.empty());

    notifier.Notify("Context.Snap", "false");
    calls.seen.clear();
    notifier.Subscribe("Context\\.Snap", true, calls.Handler("same name, other pattern"));
    notifier.Subscribe("Context.Snap", false, calls.Handler("without the flag"));
    EXPECT_TRUE(calls.seen.empty());

    notifier.Subscribe("Context.Snap", true, calls.Handler("with the flag"));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"with the flag=false"}));
}

// The expression has to cover the name from first to last character and in the same case. A prefix
// such as "Context" delivers nothing unless it ends in something like ".*".
TEST(NotifierTest, PatternMustMatchTheWholeName) {
    struct Case {
        const char* pattern;
        const char* name;
        bool delivered;
    };
    const Case cases[] = {
        {"Context", "Context.Snap", false},
        {"Context.Sna", "Context.Snap", false},
        {"ontext.Snap", "Context.Snap", false},
        {"context.snap", "Context.Snap", false},
        {"Context.Snap", "Context.Snap", true},
        {"Context.S.*", "Context.Snap", true},
        {"PageWindow\\.(Paint|Scroll)", "PageWindow.Scroll", true},
        {"PageWindow\\.(Paint|Scroll)", "PageWindow.MarkerPos", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        Notifier notifier;
        Calls calls;
        notifier.Subscribe(c.pattern, false, calls.Handler("h"));
        notifier.Notify(c.name, "v");
        EXPECT_EQ(calls.seen.size(), c.delivered ? 1u : 0u);
    }
}

// Subscribe takes the unbalanced parenthesis without complaint. The error comes out of Notify, so
// one bad pattern hits the code that announces and not the code that subscribed.
TEST(NotifierTest, InvalidPatternRaisesToTheAnnouncer) {
    Notifier notifier;
    notifier.Subscribe("Context.(", false, [](const std::string&) {});
    EXPECT_THROW(notifier.Notify("Context.Snap", "true"), std::regex_error);
}

TEST(NotifierTest, HandlerThatDisconnectsItselfIsNotCalledAgain) {
    Notifier notifier;
    int textCalls = 0;
    int eventCalls = 0;
    int otherCalls = 0;
    // Both connections are declared ahead of the handlers, which capture them by reference. They
    // are assigned when the connect call returns, before anything is announced, so each handler
    // finds its own live connection.
    INotifier::Connection text;
    INotifier::Connection event;
    text = notifier.Subscribe("Context.Snap", false, [&](const std::string&) {
        ++textCalls;
        text.disconnect();
    });
    event = notifier.ConnectEvent(StaveListChanged, [&] {
        ++eventCalls;
        // Cutting a connection while its own event is being delivered must not cost the other
        // handlers their call: the counter connected after this one still reaches 3.
        event.disconnect();
    });
    notifier.ConnectEvent(StaveListChanged, [&] { ++otherCalls; });

    for (int i = 0; i < 3; ++i) {
        notifier.Notify("Context.Snap", "true");
        notifier.FireEvent(StaveListChanged);
    }
    EXPECT_EQ(textCalls, 1);
    EXPECT_EQ(eventCalls, 1);
    EXPECT_EQ(otherCalls, 3);
}

// The staves handler was connected between the two track handlers and is skipped, as is cursor key
// 7 when key 0 fires.
TEST(NotifierTest, KeyedChannelsReachOnlyTheirKeyInConnectionOrder) {
    Notifier notifier;
    std::vector<std::string> seen;
    notifier.ConnectEvent(TrackListChanged, [&] { seen.push_back("tracks a"); });
    notifier.ConnectEvent(StaveListChanged, [&] { seen.push_back("staves"); });
    notifier.ConnectEvent(TrackListChanged, [&] { seen.push_back("tracks b"); });
    notifier.ConnectCursor(0, [&](const CursorLocation& at) { seen.push_back("cursor " + std::to_string(at.tick)); });
    notifier.ConnectCursor(7, [&](const CursorLocation&) { seen.push_back("cursor 7"); });

    notifier.FireEvent(TrackListChanged);
    CursorLocation location;
    location.tick = 960;
    notifier.FireCursor(0, location);
    EXPECT_EQ(seen, (std::vector<std::string>{"tracks a", "tracks b", "cursor 960"}));
}

TEST(NotifierTest, ActionAndProgressHandlersReceiveTheirArguments) {
    Notifier notifier;
    std::vector<ActionType> actions;
    std::vector<std::shared_ptr<const IPersistable>> objects;
    std::vector<ProgressType> progress;
    notifier.ConnectAction([&](ActionType action, std::shared_ptr<const IPersistable> object) {
        actions.push_back(action);
        objects.push_back(std::move(object));
    });
    notifier.ConnectProgress([&](ProgressType p) { progress.push_back(p); });

    // Shares ownership with a stand-in, so that the handler's copy can be told apart from others.
    auto owner = std::make_shared<int>(0);
    const std::shared_ptr<const IPersistable> object(owner, nullptr);
    notifier.FireAction(ActionType::Removed, object);
    notifier.FireAction(ActionType::Changed, nullptr);
    notifier.FireProgress(ProgressType::Advanced);

    EXPECT_EQ(actions, (std::vector<ActionType>{ActionType::Removed, ActionType::Changed}));
    ASSERT_EQ(objects.size(), 2u);
    // The object pointer itself is null, so comparing get() would prove nothing. Two shared
    // pointers of which neither orders before the other share one control block, and that shows
    // the handler received the owner passed to FireAction.
    EXPECT_FALSE(objects[0].owner_before(owner) || owner.owner_before(objects[0]));
    // A use count of 0 means a shared pointer without any owner, which is how a plain nullptr
    // arrives.
    EXPECT_EQ(objects[1].use_count(), 0);
    EXPECT_EQ(progress, (std::vector<ProgressType>{ProgressType::Advanced}));
}

// Held notices, nested or not, come out as one notice without an object when the last hold
// ends; a hold that saw none sends nothing, and notices flow again after it.
TEST(NotifierTest, HeldActionsComeOutAsOneNoticeWithoutObjectWhenTheLastHoldEnds) {
    Notifier notifier;
    std::vector<std::pair<ActionType, bool>> seen;
    notifier.ConnectAction([&](ActionType action, std::shared_ptr<const IPersistable> object) {
        // The test objects hold a null pointer with an owner, so the use count, and not a null
        // check, tells whether an object came along.
        seen.emplace_back(action, object.use_count() > 0);
    });
    const auto owner = std::make_shared<int>(0);
    const std::shared_ptr<const IPersistable> object(owner, nullptr);
    {
        const ActionHold empty(&notifier);
    }
    EXPECT_TRUE(seen.empty());
    {
        const ActionHold outer(&notifier);
        {
            const ActionHold inner(&notifier);
            // Three notices are sent under the holds, two here and one after the inner hold has
            // ended. None may get through until the outer hold ends.
            notifier.FireAction(ActionType::Added, object);
            notifier.FireAction(ActionType::Removed, object);
        }
        notifier.FireAction(ActionType::Added, object);
        EXPECT_TRUE(seen.empty()) << "the outer hold still holds";
    }
    // The kinds Added and Removed are not kept: what comes out is a single Changed, so a receiver
    // has to look at the whole state again.
    EXPECT_EQ(seen, (std::vector<std::pair<ActionType, bool>>{{ActionType::Changed, false}}));
    notifier.FireAction(ActionType::Added, object);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), std::make_pair(ActionType::Added, true));
    // A hold built on a null notifier is allowed and does nothing, both when made and when
    // destroyed.
    const ActionHold none(nullptr);
}

// Held events, nested or not, go out once each, in key order, when the last hold ends.
TEST(NotifierTest, HeldEventsGoOutOnceEachWhenTheLastHoldEnds) {
    Notifier notifier;
    std::vector<std::string> seen;
    notifier.ConnectEvent(TrackListChanged, [&] { seen.push_back("tracks"); });
    notifier.ConnectEvent(StaveListChanged, [&] { seen.push_back("staves"); });
    {
        const EventHold outer(&notifier);
        {
            const EventHold inner(&notifier);
            // Repeats of one key collapse into one event, so these three calls and the stave event
            // below lead to two deliveries. The staves come first although they were fired last.
            for (int i = 0; i < 3; ++i) notifier.FireEvent(TrackListChanged);
        }
        notifier.FireEvent(StaveListChanged);
        EXPECT_TRUE(seen.empty()) << "the outer hold still holds";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"staves", "tracks"}));
    notifier.FireEvent(TrackListChanged);
    EXPECT_EQ(seen.size(), 3u);
    const EventHold none(nullptr);
}

// Firing a key that nobody has connected is reported in the log and does not throw. The message is
// compared to the letter, double space included.
TEST(NotifierTest, FiringAnUnknownKeyWritesOneErrorRecord) {
    Notifier notifier;
    int calls = 0;
    notifier.ConnectEvent(StaveListChanged, [&] { ++calls; });
    notifier.ConnectCursor(0, [&](const CursorLocation&) { ++calls; });
    {
        // Each capture has a block of its own, so the records of one step cannot be counted in the
        // next.
        test::LogCapture log;
        notifier.FireEvent(TrackListChanged);
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_EQ(log.Records()[0].severity, "error");
        EXPECT_EQ(log.Records()[0].message, "notifier 34 could  not find notifier");
    }
    {
        test::LogCapture log;
        notifier.FireCursor(3, CursorLocation{});
        EXPECT_EQ(log.Text(), "notifier 53 could  not find notifier\n");
    }
    {
        test::LogCapture log;
        notifier.FireEvent(StaveListChanged);
        notifier.FireCursor(0, CursorLocation{});
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(calls, 2);
}

// The connection is declared outside the block and survives the notifier. It then reports itself
// as not connected, and a further disconnect has no effect.
TEST(NotifierTest, ConnectionsMayOutliveTheNotifier) {
    INotifier::Connection connection;
    {
        auto notifier = MakeNotifier();
        connection = notifier->Subscribe("Context.Snap", false, [](const std::string&) {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.disconnect();
}

}  // namespace
}  // namespace zt
