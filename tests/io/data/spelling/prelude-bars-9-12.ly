\version "2.24.0"
\language "english"
\header { tagline = ##f }
% C, E flat, A and B7 struck again in quavers, as an E minor prelude's left hand plays them.
global = { \key e \minor \time 2/2 \tempo 2 = 40 s1*4 \bar "|." }
right = { c''1 ~ | c''2 b'4. a'8 | b'1 | e''2 ds''2 | }
left = {
  <c e a>8 q q q q q q q ~ | q q q q <c ef a> q q q | <b, ds a> q q q q q q q | <e g b>2 <b, ds a>2 |
}
music = \new PianoStaff <<
  \new Staff = "rh" << \global \clef treble \right >>
  \new Staff = "lh" << \global \clef bass \left >>
>>
\score { \music \layout { } }
\score { \music \midi { } }
