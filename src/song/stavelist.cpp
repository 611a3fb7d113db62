#include "song/stavelist.h"

#include <algorithm>

#include "core/actiontype.h"
#include "core/inotifier.h"
#include "core/positiontext.h"
#include "song/objectids.h"
#include "song/stave.h"

StaveList::StaveList(zt::IContext* context, zt::INotifier* notifier, zt::IUndoManager* undoManager)
    : m_context(context), m_notifier(notifier), m_undoManager(undoManager) {}

StaveList::~StaveList() = default;

int StaveList::AddStave(const std::shared_ptr<Stave>& stave) {
    if (!stave) return 0;
    int assigned = 0;
    if (stave->GetId() == 0) {
        assigned = zt::NextObjectId();
        stave->SetId(assigned);
    }
    m_staves.push_back(stave);
    Renumber();
    if (m_notifier) {
        m_notifier->FireEvent(zt::StaveListChanged);
        m_notifier->FireAction(zt::ActionType::Added, stave);
    }
    return assigned;
}

void StaveList::Renumber() {
    std::stable_sort(m_staves.begin(), m_staves.end(),
                     [](const auto& a, const auto& b) { return a->GetNumber() < b->GetNumber(); });
    int number = 0;
    for (const auto& stave : m_staves) stave->SetNumber(number++);
}

void StaveList::RemoveStave(const std::shared_ptr<Stave>& stave) {
    if (!stave) return;
    if (m_currentStave.lock() == stave) m_currentStave.reset();
    const auto removed = std::erase(m_staves, stave);
    if (removed > 0 && m_notifier) m_notifier->FireEvent(zt::StaveListChanged);
}

std::shared_ptr<Stave> StaveList::FindStaveByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    const std::string wanted = ToLowerCopy(name);
    const auto found = std::find_if(m_staves.begin(), m_staves.end(),
                                    [&wanted](const auto& stave) { return ToLowerCopy(stave->GetName()) == wanted; });
    return found == m_staves.end() ? nullptr : *found;
}

std::shared_ptr<Stave> StaveList::FindStaveById(int id) const {
    const auto found =
        std::find_if(m_staves.begin(), m_staves.end(), [id](const auto& stave) { return stave->GetId() == id; });
    return found == m_staves.end() ? nullptr : *found;
}

std::shared_ptr<Stave> StaveList::SetCurrentStave(const std::shared_ptr<Stave>& stave) {
    m_currentStave = stave;
    return stave;
}
