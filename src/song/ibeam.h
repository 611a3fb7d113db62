#pragma once
// What the object base and the lists ask of a beam when they join notes to it or check it
// after loading. The beam class comes after the song model and implements it.

#include <memory>
#include <vector>

namespace zt {

class ITieable;

// How far `count` beam lines reach from the stem ends towards the heads, in hundredths of a
// spacing: each line is half a spacing thick, the next one 3/4 of a spacing further in.
constexpr int BeamDepth(int count) {
    return count > 0 ? (count - 1) * 75 + 50 : 0;
}

class IBeam {
public:
    virtual ~IBeam() = default;

    // Takes the note into the beam's order (by tick, then step); the caller sets the note's
    // beam link.
    virtual void AddNote(const std::shared_ptr<ITieable>& note) = 0;
    // Every note joins the other beam; this one is left empty.
    virtual void TransferNotesTo(const std::shared_ptr<ITieable>& other) = 0;
    // Recomputes the stave steps of the beam line from the notes.
    virtual void ComputeGeometry() = 0;
    // The notes joined that still exist, in the beam's order.
    virtual std::vector<std::shared_ptr<ITieable>> GetLiveNotes() const = 0;
    // How many of them there are, without collecting them.
    virtual int CountLiveNotes() const = 0;
    // Stave steps of the line at the first and at the last note.
    virtual int GetLeftEnd() const = 0;
    virtual int GetRightEnd() const = 0;
};

}  // namespace zt
