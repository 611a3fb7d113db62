\version "2.24.0"
\header { title = "Swung anticipations" tagline = ##f }
% Written straight, played swung (scripts/played-midi --swing): a note on the beat, then an
% off-beat of the third beat held to the bar line. Swung, the off-beat stands where a minim
% triplet's last note does.
upper = \relative c'' {
  \clef treble \key c \major \time 4/4 \tempo 4 = 120
  c2 r8 d8~ d4 | c4. r8 r8 e8~ e4 | c2~ c8 d8~ d4 | e4 r4 r8 f8~ f4 | e1 \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 4/4
  c4 e g e | c4 e g e | f4 a c a | g4 b d b | c1 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
