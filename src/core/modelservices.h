#pragma once
// What a model object reaches beyond its own fields: the context, its song, the notifier it
// announces through and the undo manager it records in. The factories take one record.

#include <memory>

class ISong;

namespace zt {

class IContext;
class INotifier;
class IUndoManager;

// A service as a model object holds it. A song, and so what it made, may outlive the context,
// notifier or undo manager it was made with (a test tearing down, a track kept by a dialog):
// the link reads as none once the service is gone, so nothing reaches a destroyed one. It
// watches the lifetime the service hands out (weak_from_this) and takes no share, so it keeps
// nothing alive and forms no cycle through the undo records. A service that never handed out
// a lifetime (one a test keeps on its stack) is trusted as a plain pointer: its owner outlives
// what it gave it to.
template <class Service>
class ServiceLink {
public:
    ServiceLink() = default;
    // Implicit: a service pointer is what callers have at hand.
    ServiceLink(Service* service);  // NOLINT(google-explicit-constructor)

    // Checked on every use, without a count taken: services end on the window thread only.
    [[nodiscard]] Service* get() const { return m_tracked && m_lifetime.expired() ? nullptr : m_service; }
    operator Service*() const { return get(); }  // NOLINT(google-explicit-constructor)
    Service* operator->() const { return get(); }
    Service& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether both watch the same service in the same way.
    [[nodiscard]] bool IsSameLink(const ServiceLink& other) const {
        return m_service == other.m_service && m_tracked == other.m_tracked &&
               !m_lifetime.owner_before(other.m_lifetime) && !other.m_lifetime.owner_before(m_lifetime);
    }

private:
    Service* m_service = nullptr;
    std::weak_ptr<Service> m_lifetime;
    bool m_tracked = false;
};

using ContextLink = ServiceLink<IContext>;
using NotifierLink = ServiceLink<INotifier>;
using UndoManagerLink = ServiceLink<IUndoManager>;

extern template class ServiceLink<IContext>;
extern template class ServiceLink<INotifier>;
extern template class ServiceLink<IUndoManager>;

// A share of a shared-owned service (the notifier, the undo manager), for an owner that must
// keep it alive; none for one kept on a stack. The service's type must be complete here.
template <class Service>
std::shared_ptr<Service> ShareOf(Service* service) {
    return service ? service->weak_from_this().lock() : nullptr;
}

// Copied into every object made for a song; an empty song stands for an object made for none
// (a palette's prototype, a metronome click).
struct ModelServices {
    ContextLink context;
    std::weak_ptr<ISong> song;
    INotifier* notifier = nullptr;
    IUndoManager* undoManager = nullptr;
};

// One shared copy of the services for all the objects made with them: a long song's objects
// hold a reference each instead of a copy. The copy the calling thread handed out last is
// answered again while the services are the same.
std::shared_ptr<const ModelServices> ShareServices(const ModelServices& services);

}  // namespace zt
