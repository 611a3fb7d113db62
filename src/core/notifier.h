#pragma once
// The one publish/subscribe hub of the program (see INotifier). The signal types live in
// notifier.cpp so that this header stays light for everything that includes it.

#include <memory>
#include <set>

#include "core/inotifier.h"

namespace zt {

class Notifier : public INotifier {
public:
    Notifier();
    ~Notifier() override;

    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    Connection Subscribe(const std::string& pattern, bool callWithLastValue, TextHandler handler) override;
    Connection ConnectProgress(ProgressHandler handler) override;
    Connection ConnectAction(ActionHandler handler) override;
    Connection ConnectCursor(int key, CursorHandler handler) override;
    Connection ConnectEvent(int key, EventHandler handler) override;
    void Notify(const std::string& name, const std::string& value) override;
    void FireProgress(ProgressType progress) override;
    void FireAction(ActionType action, std::shared_ptr<const IPersistable> object) override;
    void FireCursor(int key, const CursorLocation& location) override;
    void FireEvent(int key) override;
    void HoldActions() override;
    void ReleaseActions() override;
    void HoldEvents() override;
    void ReleaseEvents() override;

private:
    struct Channels;
    std::unique_ptr<Channels> m_channels;
    int m_actionHolds = 0;
    bool m_actionsHeld = false;
    int m_eventHolds = 0;
    std::set<int> m_heldEvents;
};

std::shared_ptr<INotifier> MakeNotifier();

}  // namespace zt
