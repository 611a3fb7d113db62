\version "2.24.0"
\language "english"
\include "articulate.ly"
% A waltz's melody at 152 crotchets a minute, as articulate plays it: each acciaccatura takes
% its time from the note before it, a 32nd's place ahead of the beat, which the ticks alone
% cannot tell from a double-dotted figure's last note.
% The MIDI file (lilypond writes acciaccatura-waltz.midi): acciaccatura-waltz.mid
global = { \key f \major \time 3/4 \tempo 4 = 152 s2.*4 \bar "|." }
right = \fixed c'' {
  c2 f4 | \acciaccatura gs8 a2 g4 | bf,2 e4 | \acciaccatura fs8 g2. |
}
\score { \articulate << \new Staff << \global \clef treble \right >> >> \midi { } }
