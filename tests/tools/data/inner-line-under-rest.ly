\version "2.24.0"
\language "english"
\include "articulate.ly"
#(set! ac:normalFactor '(1 . 1))
\header { tagline = ##f }
% Inner semiquavers going on under a melody's quaver rest, into a bar of the melody alone.
global = { \key a \minor \time 2/4 \tempo 4 = 76 s2*4 \bar "|." }
right = << { b'4. r8 | e''4 d''8 c''8 | gs'4. r8 | a''4 g''8 f''8 } \\ {
  b16 e' gs' e' b e' gs' e' | c' e' a' e' c' e' a' e' | b d' e' d' b d' e' d' | s2 } >>
left = { e,8 b, e b, | a,8 e a e | e,8 b, e e, | d,8 a, d a, }
music = \new PianoStaff <<
  \new Staff = "rh" << \global \clef treble \right >>
  \new Staff = "lh" << \global \clef bass \left >>
>>
\score { \music \layout { } }
\score { \articulate \music \midi { } }
