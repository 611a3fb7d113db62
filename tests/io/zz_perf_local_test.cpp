/*
 * Times two passes over the same MIDI bytes, a bare read of each track's events and then an import
 * into a song, and prints both durations; a second test prints object sizes. Neither test asserts
 * anything.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <boost/log/core.hpp>
#include <fstream>
#include <iterator>
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "support/song_world.h"
TEST(ZzPerfLocal, Orchestral) {
    std::ifstream in("/tmp/midi-a-orch.mid", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Keeps log output out of the timings. Boost's log core is one per process, so logging stays
    // off for later tests too.
    boost::log::core::get()->set_logging_enabled(false);
    auto t0 = std::chrono::steady_clock::now();
    zt::io::SmfFile f; f.OpenBytes(bytes);
    for (std::size_t i = 0; i < f.TrackCount(); ++i) { zt::io::SmfTrack t; t.Open(f, i); zt::io::SmfEvent e; while (t.ReadEvent(e) == 0) {} }
    auto t1 = std::chrono::steady_clock::now();
    // Built after t1, so its set-up counts towards the import time.
    zt::test::SongWorld world;
    zt::io::MidiFile file(&world.context, "Zentavo");
    auto r = file.LoadBytes(bytes, "orch.mid", 0, false, nullptr);
    auto t2 = std::chrono::steady_clock::now();
    std::printf("parse %.2f ms import %.2f ms notes %d ok %d\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count(), r.counts["Note"], r.success);
}
#include "notes/note.h"
#include "notes/event.h"
TEST(ZzPerfLocal, Sizes) { std::printf("Note %zu Event %zu MOI %zu\n", sizeof(Note), sizeof(Event), sizeof(MusicObjectImpl)); }
