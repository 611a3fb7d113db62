/*
 * Tells whether the global list holds an entry at tick 0 that matches a temporary time signature
 * built from the preferences' default values.
 */
#include "notation/timesigfinder.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "notation/timesig.h"
#include "song/globallist.h"

TimeSigFinder::TimeSigFinder(zt::IContext* context, const GlobalList* globalList)
    : BaseFinder(context, TimeSig::ObjectType, globalList) {}

bool TimeSigFinder::FindFirst() {
    const AppSettings& settings = PreferencesOf(m_context);
    const int numerator = settings.defaultTimeSigNumerator;
    const int denominator = settings.defaultTimeSigDenominator;
    const auto song = m_context ? m_context->GetSong() : nullptr;
    // The probe is not added to the list here; without a context its song, notifier and undo
    // manager are null.
    const auto probe = CreateTimeSig(zt::ModelServices{m_context, song, m_context ? m_context->GetNotifier() : nullptr,
                                                       m_context ? m_context->GetUndoManager() : nullptr},
                                     0, numerator, denominator, false);
    // Only presence is reported: m_position stays where it was, and Rewind sets it to the list's
    // start.
    return m_list->FindAtTick(0, [&probe](const NoteList::Entry& entry) { return probe->IsSameTickAndType(entry); }) !=
           nullptr;
}
