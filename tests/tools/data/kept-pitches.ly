\version "2.24.0"
\language "english"
% A sign tied over the bar line, and a grace note's sign: the notes after them in the bar keep
% their own pitch.
\score {
  \new Staff \fixed c' {
    \key ef \major \time 4/4 \tempo 4 = 100
    g4 af bf b~ | b2 c'8 bf g4 | \acciaccatura fs8 g2 f4 ef | ef1 \bar "|."
  }
  \layout { }
  \midi { }
}
