/*
 * Answers which tempo holds at a tick by asking the base finder for the tempo object there and
 * falling back on the preference when it gives none.
 */
#include "notation/tempofinder.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "notation/tempo.h"
#include "song/globallist.h"

namespace {

std::uint16_t DefaultTempo(zt::IContext* context) {
    return PreferencesOf(context).defaultTempo;
}

}  // namespace

TempoFinder::TempoFinder(zt::IContext* context, const GlobalList* globalList)
    : BaseFinder(context, Tempo::ObjectType, globalList) {}

std::uint16_t TempoFinder::GetTempoAt(int tick) {
    const auto* tempo = dynamic_cast<const Tempo*>(GetMusicObjectAt(tick).get());
    return tempo ? tempo->GetTempo() : DefaultTempo(m_context);
}

bool TempoFinder::FindFirst() {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    // The probe never joins the list; it only lends its comparison to the search among the entries
    // at tick 0, so a first tempo that starts later does not count.
    const auto probe = CreateTempo(zt::ModelServices{m_context, song, m_context ? m_context->GetNotifier() : nullptr,
                                                     m_context ? m_context->GetUndoManager() : nullptr},
                                   0, DefaultTempo(m_context));
    return m_list->FindAtTick(0, [&probe](const NoteList::Entry& entry) { return probe->IsSameTickAndType(entry); }) !=
           nullptr;
}
