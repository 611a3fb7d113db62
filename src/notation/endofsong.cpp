/*
 * Restores, edits, places and adds end marks. Both undo paths meet in RestoreBaseUndoData, which
 * copies the four flags before the base fields. Placements does more than report: it can move the
 * mark to the end of its line before working out where the bar is drawn.
 */
#include "notation/endofsong.h"

#include "core/logsource.h"
#include "notation/inotationeditor.h"

EndOfSong::EndOfSong(const zt::ModelServices& services, int tick) : JumpImpl(services, tick, ObjectType) {}

void EndOfSong::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const EndOfSong*>(&snapshot)) {
        m_ignore = other->m_ignore;
        m_endOfPart = other->m_endOfPart;
        m_endOfSong = other->m_endOfSong;
        m_justifySystem = other->m_justifySystem;
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

void EndOfSong::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* other = dynamic_cast<const MusicObjectImpl*>(&snapshot)) RestoreBaseUndoData(*other);
    // Stamps the mark one below the manager's current operation: at operation 7 it gets 6.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void EndOfSong::Activate(int, int, int) {
    auto* editor = notation::Editor(m_services->context);
    if (editor && editor->EditEndOfSong(std::static_pointer_cast<EndOfSong>(GetSelf()))) {
        notation::RebuildPage(m_services->context);
    }
}

std::vector<zt::DisplayPlacement> EndOfSong::Placements() const {
    auto song = LockNamed("endofsong.cpp", zt::ThisLine());
    auto* view = PageView();
    // A mark at a line's end tick belongs to the line it closes, hence the tick before it: a mark
    // at 1920 is looked up at 1919.
    auto line = song && view ? view->FindLine(m_tick - 1) : nullptr;
    if (!line) return {};
    // Laying out a line moves a mark off its last tick to the line's end, as a change of the mark.
    if (m_tick == line->GetEndTick() - 1) const_cast<EndOfSong*>(this)->SetTick(line->GetEndTick());
    int x = line->TickToX(m_tick, zt::kBarMark);
    // Without a bar mark at the tick, the x is interpolated.
    if (x == -1) x = line->TickToX(m_tick, zt::kInterpolatedMark);
    return jump::MakeDisplayObjects(m_services->context, x, line, m_services->context->GetWidth());
}

void EndOfSong::AddNew(EndOfSong& mark, zt::IContext* context) {
    mark.AddToSongList(2);
    notation::RebuildPage(context);
}

std::shared_ptr<EndOfSong> CreateEndOfSong(const zt::ModelServices& services, int tick) {
    return std::make_shared<EndOfSong>(services, tick);
}
