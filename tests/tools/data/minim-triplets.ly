\version "2.24.0"
\header { title = "Minim triplets" tagline = ##f }
% Three minims in the time of two over a 4/4 bar: whole, opening with a rest over a held bass
% note, and holding its middle place over the bar's second half.
upper = \relative c'' {
  \clef treble \key c \major \time 4/4 \tempo 4 = 72
  \tuplet 3/2 { c2 d2 e2 } | f1 | \tuplet 3/2 { e2 d2 c2 } | b1 |
  \tuplet 3/2 { c2 e2 g2 } | c,1 \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 4/4
  c1 | \tuplet 3/2 { a2 b2 c2 } | << { \tuplet 3/2 { r2 e2 d2 } } \\ { g,1 } >> | g2 f2 |
  e1 | c1 \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
