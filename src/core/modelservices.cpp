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

}  // namespace zt
