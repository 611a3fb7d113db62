#pragma once
// What the selection and the plain object lists share: the entries, the time queries, the
// summary and the deletion of the listed objects.

#include <vector>

#include "core/iselectlist.h"
#include "core/modelservices.h"

namespace zt {

class IContext;
class IUndoManager;

class SelectListBase : public ISelectList {
public:
    std::shared_ptr<MusicObjectImpl> GetEarliest() const override;
    std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>> GetLatestAndEarliest() const override;
    std::shared_ptr<MusicObjectImpl> GetEarliestOnStave() const override;
    std::pair<int, int> GetTickRange() const override;
    SelectionValues GetSelectionValues() const override;
    iterator begin() override;
    const_iterator begin() const override;
    iterator end() override;
    const_iterator end() const override;
    void Append(const Entry& entry) override;
    void Reserve(std::size_t count) override;
    void Discard() override;
    void DiscardIf(const std::function<bool(const Entry&)>& test) override;
    int size() const override;
    bool empty() const override;
    void SetDisplayUpdater(IDisplayUpdater* updater) override;

protected:
    SelectListBase(IContext* context, std::vector<Entry> entries);

    // Removes every entry for the object, keeping the order of the rest.
    void EraseAll(const ISelectable& object);
    bool Contains(const ISelectable& object) const;
    // Deletes every listed object from the song; deselects each first when asked.
    void DeleteListed(bool deselect);

    ContextLink m_context;
    std::vector<Entry> m_entries;
    IDisplayUpdater* m_displayUpdater = nullptr;
};

}  // namespace zt
