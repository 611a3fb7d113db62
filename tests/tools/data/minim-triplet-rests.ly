\version "2.24.0"
\header { title = "Minim triplets with rests" tagline = ##f }
% Three minims in the time of two with a rest at one of their places: opening with a rest over
% bass crotchets and over a silent bass, ending with one, in 4/4, 2/2, and in 3/2 over the
% bar's second and third minims; and two notes, the second held over the last two places.
upper = \relative c'' {
  \clef treble \key c \major \time 4/4 \tempo 4 = 72
  \tuplet 3/2 { r2 e2 d2 } | c1 | \tuplet 3/2 { r2 g'2 f2 } | e1 |
  \tuplet 3/2 { c2 d2 r2 } | e1 | \tuplet 3/2 { c2 d1 } | e1 |
  \time 2/2
  \tuplet 3/2 { r2 e2 d2 } | c1 |
  \time 3/2
  g'2 \tuplet 3/2 { a2 g2 f2 } | \tuplet 3/2 { r2 e2 d2 } c2 | c2 \tuplet 3/2 { r2 d2 e2 } | c1. \bar "|."
}
lower = \relative c {
  \clef bass \key c \major \time 4/4
  c4 e g e | c1 | r1 | c1 |
  c4 e g e | c1 | c4 e g e | c1 |
  \time 2/2
  c2 g'2 | c,1 |
  \time 3/2
  e2 c2 e2 | c2 e2 g2 | e2 g2 c,2 | c1. \bar "|."
}
\score {
  \new PianoStaff << \new Staff = "up" \upper \new Staff = "down" \lower >>
  \layout { }
  \midi { }
}
