\version "2.24.0"
\language "english"
% A siciliano in 6/8: a note held over the middle of the bar, a silent second beat, a hemiola
% of three crotchets against two dotted crotchets, a note held to the fourth quaver. The played
% copy: scripts/played-midi siciliano.mid siciliano-played.mid --ticks 6 --held 0.85 0.85 --seed 3
\score {
  \new PianoStaff <<
    \new Staff = "rh" { \key g \minor \time 6/8
      a'4.~ a'8 bf'8 c''8 | bf'4. r4. | bf'4 c''4 d''4 | c''4. bf'4 a'8 | g'4.~ g'8 r8 r8 \bar "|." }
    \new Staff = "lh" { \clef bass \key g \minor \time 6/8
      f,8 c f a f c | bf,8 f bf d' bf f | g,4. f,4. | ef,4. d,4. | g,8 d g bf g d }
  >>
  \midi { \tempo 4. = 46 }
}
