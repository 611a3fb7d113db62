\version "2.24.0"
\language "english"
\include "articulate.ly"
% A waltz's melody at 152 crotchets a minute, as articulate plays it: each acciaccatura takes
% its time from the note before it, a 32nd's place ahead of the beat, which the ticks alone
% cannot tell from a double-dotted figure's last note; the mordent is two notes of a 32nd's
% length before its main note. Both hands on one track and one channel, as a one-track copy
% holds them: scripts/one-track-midi waltz-ornaments.midi waltz-ornaments.mid
global = { \key f \major \time 3/4 \tempo 4 = 152 s2.*6 \bar "|." }
right = \fixed c'' {
  c2 f4 | \acciaccatura gs8 a2 g4 | bf,2 e4 | \acciaccatura fs8 g2. | c2\mordent d4 | c2. |
}
left = \fixed c {
  f,4 <a c'> <a c'> | c4 <a c'> <a c'> | g,4 <e g bf> <e g bf> | c4 <e g bf> <e g bf> |
  c4 <e g bf> <e g bf> | f,4 <a c'> <a c'> |
}
\score {
  \articulate \new PianoStaff <<
    \new Staff = "rh" << \global \clef treble \right >>
    \new Staff = "lh" << \global \clef bass \left >>
  >>
  \midi { }
}
