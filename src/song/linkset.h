#pragma once
// The seven links of a notation object to its connectors, each a shared reference. The beam
// is kept in place; the six curved links (tie, slur and tuplet, left and right) are kept
// apart and only once one is set: most notes have none, and a long song's notes are smaller
// without room for them.

#include <array>
#include <memory>

namespace zt {
class ITieable;
}

class LinkSet {
public:
    // The slots, in the order song files store a note's links.
    enum Slot : int { TieLeft, TieRight, SlurLeft, SlurRight, TripletLeft, TripletRight, BeamLink };
    static constexpr int kCount = BeamLink + 1;
    using Links = std::array<std::shared_ptr<zt::ITieable>, kCount>;

    LinkSet() = default;
    explicit LinkSet(const Links& links);
    // Copies share the connectors.
    LinkSet(const LinkSet& other);
    LinkSet& operator=(const LinkSet& other);
    LinkSet(LinkSet&&) noexcept = default;
    LinkSet& operator=(LinkSet&&) noexcept = default;
    ~LinkSet();

    // An empty reference for a link not set. Inline: a save asks every note for all seven.
    const std::shared_ptr<zt::ITieable>& operator[](int index) const {
        if (index == kBeamIndex) return m_beam;
        return m_curves ? (*m_curves)[static_cast<std::size_t>(index)] : kNone;
    }
    void Set(int index, const std::shared_ptr<zt::ITieable>& link);
    // Whether a curved link was ever set; without one, all six are empty.
    bool HasCurves() const { return m_curves != nullptr; }

private:
    static constexpr int kBeamIndex = BeamLink;
    using Curves = std::array<std::shared_ptr<zt::ITieable>, kBeamIndex>;

    // Made at compile time, so asking for it costs no check that it was made.
    static const std::shared_ptr<zt::ITieable> kNone;

    std::shared_ptr<zt::ITieable> m_beam;
    std::unique_ptr<Curves> m_curves;
};
