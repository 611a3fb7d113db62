/*
 * Routes a link by slot index to the beam member or to a heap array that is allocated for the
 * first non-null curved link. Copying duplicates that array, so each set has its own slots.
 */
#include "song/linkset.h"

#include <algorithm>

#include "song/itieable.h"

LinkSet::LinkSet(const Links& links) : m_beam(links[kBeamIndex]) {
    for (int index = 0; index < kBeamIndex; ++index) {
        if (links[index]) Set(index, links[index]);
    }
}

LinkSet::LinkSet(const LinkSet& other)
    : m_beam(other.m_beam), m_curves(other.m_curves ? std::make_unique<Curves>(*other.m_curves) : nullptr) {}

LinkSet& LinkSet::operator=(const LinkSet& other) {
    if (this == &other) return *this;
    m_beam = other.m_beam;
    if (!other.m_curves) {
        // An array already made is emptied, not released, so HasCurves stays true here although
        // all six slots are null.
        if (m_curves) m_curves->fill(nullptr);
    } else if (m_curves) {
        *m_curves = *other.m_curves;
    } else {
        m_curves = std::make_unique<Curves>(*other.m_curves);
    }
    return *this;
}

LinkSet::~LinkSet() = default;

constinit const std::shared_ptr<zt::ITieable> LinkSet::kNone;

void LinkSet::Set(int index, const std::shared_ptr<zt::ITieable>& link) {
    if (index == kBeamIndex) {
        m_beam = link;
        return;
    }
    if (!m_curves) {
        if (!link) return;
        m_curves = std::make_unique<Curves>();
    }
    (*m_curves)[static_cast<std::size_t>(index)] = link;
}
