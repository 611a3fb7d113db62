/*
 * Every mocked method can carry expectations. Without a configured action, gmock returns a
 * default-constructed Connection, and handlers passed in are not called.
 */
#pragma once
// A notifier whose calls a test can expect; connections it hands out are empty.

#include <gmock/gmock.h>

#include "core/inotifier.h"

// HoldActions and ReleaseActions are not mocked, so calls to them run the INotifier versions and
// cannot be expected here.
class MockNotifier : public zt::INotifier {
public:
    MOCK_METHOD(Connection, Subscribe, (const std::string&, bool, TextHandler), (override));
    MOCK_METHOD(Connection, ConnectProgress, (ProgressHandler), (override));
    MOCK_METHOD(Connection, ConnectAction, (ActionHandler), (override));
    MOCK_METHOD(Connection, ConnectCursor, (int, CursorHandler), (override));
    MOCK_METHOD(Connection, ConnectEvent, (int, EventHandler), (override));
    MOCK_METHOD(void, Notify, (const std::string&, const std::string&), (override));
    MOCK_METHOD(void, FireProgress, (zt::ProgressType), (override));
    MOCK_METHOD(void, FireAction, (zt::ActionType, std::shared_ptr<const zt::IPersistable>), (override));
    MOCK_METHOD(void, FireCursor, (int, const zt::CursorLocation&), (override));
    MOCK_METHOD(void, FireEvent, (int), (override));
};
