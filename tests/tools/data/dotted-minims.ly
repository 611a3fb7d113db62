\version "2.24.0"
\language "english"
\header { title = "Dotted minims" tagline = ##f }
% A waltz's dotted minims beside a minim and a crotchet before real rests. The played copy
% lets each note go at three quarters of its value: scripts/played-midi dotted-minims.mid
% dotted-minims-played.mid --held 0.72 0.76 --seed 2
upper = \fixed c'' {
  \clef treble \key f \major \time 3/4 \tempo 4 = 138
  c2 f4 | a2. | g4 r4 r4 | f2 r4 | bf,2 e4 | f2. \bar "|."
}
lower = \fixed c {
  \clef bass \key f \major \time 3/4
  f,4 <a c'> <a c'> | f,4 <a c'> <a c'> | c4 <e g bf> <e g bf> | f,4 <a c'> <a c'> |
  c4 <e g bf> <e g bf> | <f, c>2. \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
