#pragma once
// The song's staves in their order (by number, renumbered 0, 1, 2, ... on every addition),
// the current stave that "Play Current Stave" plays, and the lookup by name. The page
// layout's questions about the staves of a line are the page layout's own.

#include <memory>
#include <string>
#include <vector>

class Stave;

namespace zt {
class IContext;
class INotifier;
class IUndoManager;
}  // namespace zt

class StaveList {
public:
    using Staves = std::vector<std::shared_ptr<Stave>>;

    StaveList(zt::IContext* context, zt::INotifier* notifier, zt::IUndoManager* undoManager);
    StaveList(const StaveList&) = delete;
    StaveList& operator=(const StaveList&) = delete;
    ~StaveList();

    // Gives a stave without an id the next id; answers that id, 0 when it had one.
    int AddStave(const std::shared_ptr<Stave>& stave);
    void RemoveStave(const std::shared_ptr<Stave>& stave);
    // Letter case ignored; empty for an empty name.
    std::shared_ptr<Stave> FindStaveByName(const std::string& name) const;
    std::shared_ptr<Stave> FindStaveById(int id) const;
    std::shared_ptr<Stave> SetCurrentStave(const std::shared_ptr<Stave>& stave);
    std::shared_ptr<Stave> GetCurrentStave() const { return m_currentStave.lock(); }

    const Staves& GetStaves() const { return m_staves; }
    Staves::const_iterator begin() const { return m_staves.begin(); }
    Staves::const_iterator end() const { return m_staves.end(); }
    int size() const { return static_cast<int>(m_staves.size()); }
    bool empty() const { return m_staves.empty(); }

private:
    void Renumber();

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    zt::IUndoManager* m_undoManager;
    Staves m_staves;
    std::weak_ptr<Stave> m_currentStave;
};
