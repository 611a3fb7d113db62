#pragma once
// The metronome's clicks for playback and recording, made as notes without a track that the
// player merges in time order with the song's objects: an accented "down" click on the first
// beat of each bar and an "up" click on the other beats, optionally after a count-in that
// sounds the stretch up to the first bar line again, one bar later each time.

#include <memory>

class Note;

namespace zt {
class IContext;
}

class MetronomeClickGenerator {
public:
    explicit MetronomeClickGenerator(zt::IContext* context);
    ~MetronomeClickGenerator();
    MetronomeClickGenerator(const MetronomeClickGenerator&) = delete;
    MetronomeClickGenerator& operator=(const MetronomeClickGenerator&) = delete;

    // Reads the "Metronome." settings and makes the two click notes; once, before the first click.
    void Setup(bool countInWanted);
    // The next click without taking it; repeated peeks answer the same click. Empty when the
    // next click lies after `to` (when to > from).
    std::shared_ptr<Note> PeekClick(int from, int to);
    // Takes the next click: one of the generator's two notes with its tick set, valid until
    // the next call.
    std::shared_ptr<Note> NextClick(int from, int to);
    // Releases the notes; the generator is no longer started.
    void Reset();

    int GetCountInBars() const { return m_countInBars; }

private:
    void Start(int from);
    std::shared_ptr<Note> Hand(const std::shared_ptr<Note>& click, int tick);

    zt::IContext* m_context;
    int m_countInBars = 0;
    int m_countInDone = 0;
    std::shared_ptr<Note> m_downClick;
    std::shared_ptr<Note> m_upClick;
    std::shared_ptr<Note> m_pendingClick;
    bool m_countInWanted = false;
    bool m_started = false;
    int m_barIndex = 0;
    int m_barStart = 0;
    int m_nextBarStart = 0;
    int m_beatLength = 0;
    int m_position = 0;
    int m_offset = 0;
};
