#include "song/stave.h"

#include <ostream>

#include "core/iundomanager.h"
#include "core/isong.h"
#include "song/stavelist.h"

namespace {

NoteFlags FlagsFor(bool visible, bool printable) {
    NoteFlags flags;
    flags.m_visible = visible;
    flags.m_printable = printable;
    return flags;
}

}  // namespace

Stave::Stave(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
             zt::IUndoManager* undoManager, const Layout& layout, const std::string& title, int number, bool visible,
             bool printable)
    : MusicObjectImpl(context, song, notifier, undoManager, {}, {}, -1, -1, ObjectType, FlagsFor(visible, printable),
                      false, 0, 0, 0, 0, 0, {}, false),
      m_number(number),
      m_layout(layout),
      m_title(title) {}

Stave::Stave(const Stave& other)
    : MusicObjectImpl(other),
      m_number(other.m_number),
      m_layout(other.m_layout),
      m_screenOffset(other.m_screenOffset),
      m_title(other.m_title) {}

void Stave::SetNumber(int number) { Change(m_number, number); }

zt::SortKey Stave::GetSortKey() const { return static_cast<zt::SortKey>(static_cast<std::int64_t>(m_number)); }

void Stave::Dump(std::ostream& out) const { out << "Stave\t" << m_number << '\t' << m_title << '\n'; }

bool Stave::IsInSongList() const {
    const auto song = LockSong(__LINE__, LockSeverity::Error);
    return song && song->GetStaveList() && song->GetStaveList()->FindStaveByName(m_title) != nullptr;
}

void Stave::AddToSongList(int) {
    const auto song = LockSong(__LINE__, LockSeverity::Error);
    if (song && song->GetStaveList()) {
        song->GetStaveList()->AddStave(std::static_pointer_cast<Stave>(GetSelf()));
    }
}

void Stave::RemoveFromSongList(int) {
    const auto song = LockSong(__LINE__, LockSeverity::Error);
    if (song && song->GetStaveList()) {
        song->GetStaveList()->RemoveStave(std::static_pointer_cast<Stave>(GetSelf()));
    }
}

std::shared_ptr<zt::IUndoable> Stave::CreateUndoCopy() const { return std::make_shared<Stave>(*this); }

void Stave::RestoreUndoData(const zt::IUndoable& snapshot) {
    const auto* other = dynamic_cast<const Stave*>(&snapshot);
    if (!other) return;
    RestoreBaseUndoData(*other);
    if (m_undoManager) m_undoOperation = m_undoManager->GetOperationNumber() - 1;
}

void Stave::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    const auto* other = dynamic_cast<const Stave*>(&snapshot);
    if (!other) return;
    m_number = other->m_number;
    m_layout = other->m_layout;
    m_screenOffset = other->m_screenOffset;
    m_title = other->m_title;
    MusicObjectImpl::RestoreBaseUndoData(*other);
}

std::shared_ptr<Stave> MakeStave(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                 zt::IUndoManager* undoManager, const Stave::Layout& layout,
                                 const std::string& title, int number, bool visible, bool printable) {
    return std::make_shared<Stave>(context, song, notifier, undoManager, layout, title, number, visible, printable);
}
