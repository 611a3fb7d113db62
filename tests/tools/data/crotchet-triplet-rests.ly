\version "2.24.0"
\header { title = "Crotchet triplets with rests" tagline = ##f }
% Three crotchets in the time of two that end with a rest, on the first, second and third
% beats, beside ones with a rest first or in the middle. The played copy:
% scripts/played-midi crotchet-triplet-rests.mid crotchet-triplet-rests-played.mid --held 0.8 0.9 --seed 1
upper = \relative c'' {
  \clef treble \key c \major \time 4/4 \tempo 4 = 80
  \tuplet 3/2 { c4 d4 r4 } e2 | c4 \tuplet 3/2 { e4 d4 r4 } g,4 | e'2 \tuplet 3/2 { f4 e4 r4 } |
  c4 \tuplet 3/2 { e4 r4 c4 } b4 | c2 \tuplet 3/2 { r4 d4 e4 } | c1 \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 4/4
  c2 g'2 | c,2 g'2 | c,2 f2 | c2 g'2 | c,2 g'2 | c,1 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
