\version "2.24.0"
\language "english"
\include "articulate.ly"
#(set! ac:normalFactor '(1 . 1))
\header { tagline = ##f }
% A melody held and struck staccato over triplet semiquavers of the same hand.
global = { \key a \minor \time 2/4 \tempo 4 = 76 s2*3 \bar "|." }
right = << { c'''4 b''8( a''8) | gs''4 ~ gs''8 b''8 | a''8-. e''8-. c''8-. b'8-. } \\ {
  \tuplet 3/2 8 { e'16 a' c'' e' a' c'' e' a' c'' e' a' c'' } |
  \tuplet 3/2 8 { e' gs' b' e' gs' b' e' gs' b' e' gs' b' } |
  \tuplet 3/2 8 { e' a' c'' e' a' c'' e' a' c'' e' a' c'' } } >>
left = { a,,8 e, a,, e, | e,8 b,, e, b,, | a,,8 e, a,, e, }
music = \new PianoStaff <<
  \new Staff = "rh" << \global \clef treble \right >>
  \new Staff = "lh" << \global \clef bass \left >>
>>
\score { \music \layout { } }
\score { \articulate \music \midi { } }
