/*
 * Looks up the key that holds at a tick for one stave, or for any stave when none is given.
 * FindKeySigForBeat relies on the base class's search, which this class narrows through Takes, and
 * falls back to the default key from the preferences.
 */
#include "notation/keysigfinder.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "notation/keysig.h"
#include "song/keysiglist.h"

namespace {

int DefaultKey(zt::IContext* context) {
    return PreferencesOf(context).defaultKeySignature;
}

}  // namespace

KeySigFinder::KeySigFinder(zt::IContext* context, const std::shared_ptr<Stave>& stave, const NoteList* keySigList)
    : BaseFinder(context, KeySig::ObjectType, keySigList), m_stave(stave) {}

KeySigFinder::~KeySigFinder() {
    m_stave.reset();
}

void KeySigFinder::Rewind() {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    // Without a song or its list the earlier list stays in use, so m_list must not be null. The
    // position is taken afterwards, since an iterator into the former list is no use in another.
    if (song && song->GetKeySigList()) m_list = song->GetKeySigList();
    m_position = m_list->begin();
}

bool KeySigFinder::Takes(const zt::IPersistable& entry) const {
    if (!BaseFinder::Takes(entry)) return false;
    const auto* keySig = dynamic_cast<const MusicObjectImpl*>(&entry);
    // With a stave set, an entry that is no MusicObjectImpl is refused, as its stave cannot be
    // asked.
    return !m_stave || (keySig && keySig->IsOnStave(m_stave));
}

KeyRecord KeySigFinder::FindKeySigForBeat(int tick) {
    const auto* keySig = dynamic_cast<const KeySig*>(GetMusicObjectAt(tick).get());
    if (keySig) return keySig->GetKeyRecord();
    return {DefaultKey(m_context), 0, 0};
}

bool KeySigFinder::FindFirst() {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const NoteList* list = song && song->GetKeySigList() ? song->GetKeySigList() : m_list;
    // The probe supplies tick 0 and the object type for the comparison; its key is a mere filler.
    // m_stave is not consulted and m_position does not move.
    const auto probe = CreateKeySig(zt::ModelServices{m_context, song, m_context ? m_context->GetNotifier() : nullptr,
                                                      m_context ? m_context->GetUndoManager() : nullptr},
                                    {}, 0, {DefaultKey(m_context), 0, 0});
    return list->FindAtTick(0, [&probe](const NoteList::Entry& entry) { return probe->IsSameTickAndType(entry); }) !=
           nullptr;
}

KeyRecord FindKeySigForBeat(KeySigFinder& finder, int tick) {
    return finder.FindKeySigForBeat(tick);
}
