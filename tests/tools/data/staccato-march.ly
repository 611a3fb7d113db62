\version "2.24.0"
\language "english"
\include "articulate.ly"
global = { \key bf \major \time 2/4 \tempo 4 = 112 }
right = \fixed c' {
  <d' f'>8-. <d' f'>8-. \acciaccatura e'8 f'8-. d'8-. |
  <ef' g'>8-. <ef' g'>8-. <ef' a'>8-. <ef' c''>8-. |
  <d' bf'>4 <d' f'>8-. r8 |
  \acciaccatura b8 c'8-. d'8-. ef'8-. <a c'>8-. |
  <d f bf>8-. r8 f8-. r8 |
}
left = \fixed c {
  <bf,, bf,>8-. r8 <f, f>8-. r8 |
  <ef, ef>8-. r8 <c, c>8-. r8 |
  <f, f>8-. r8 <bf,, bf,>8-. r8 |
  <f, f>8-. r8 <f,, f,>8-. r8 |
  <bf,, bf,>8-. r8 <f,, f,>8-. r8 |
}
music = \new PianoStaff <<
  \new Staff = "rh" << \global \clef treble \right >>
  \new Staff = "lh" << \global \clef bass \left >>
>>
\score { \articulate \music \midi { } }
