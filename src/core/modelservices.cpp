#include "core/modelservices.h"

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/iundomanager.h"

namespace zt {

template <class Service>
ServiceLink<Service>::ServiceLink(Service* service)
    : m_service(service), m_lifetime(service ? service->weak_from_this() : std::weak_ptr<Service>{}) {
    // An expired lifetime still shares its service's control block; one never handed out shares none.
    static const std::weak_ptr<Service> none;
    m_tracked = m_lifetime.owner_before(none) || none.owner_before(m_lifetime);
}

template class ServiceLink<IContext>;
template class ServiceLink<INotifier>;
template class ServiceLink<IUndoManager>;

namespace {

bool SameServices(const ModelServices& one, const ModelServices& other) {
    return one.notifier == other.notifier && one.undoManager == other.undoManager &&
           one.context.IsSameLink(other.context) && !one.song.owner_before(other.song) &&
           !other.song.owner_before(one.song);
}

}  // namespace

std::shared_ptr<const ModelServices> ShareServices(const ModelServices& services) {
    // Objects are made on the window thread and on the layout's worker, each from its own copy.
    thread_local std::shared_ptr<const ModelServices> last;
    if (!last || !SameServices(*last, services)) last = std::make_shared<const ModelServices>(services);
    return last;
}

}  // namespace zt
