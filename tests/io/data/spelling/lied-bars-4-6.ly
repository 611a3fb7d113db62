\version "2.24.0"
\language "english"
% Bars 4-6 of a Lied in B minor typeset here: the piano's right hand repeats C sharp, E, A sharp
% in quavers for half a bar, then C sharp, F sharp, A sharp, under the voice's A sharp, B, C sharp.
global = { \key b \minor \time 12/8 \tempo 4. = 50 s1.*3 \bar "|." }
voice = {
  e''4. d''4 cs''8 b'2. |
  as'4. b'8 cs''4 ~ cs''4 b'8 r4. |
  r4. d''4 d''8 fs''2. |
}
right = {
  <e' g' b'>8 q q q q q <d' fs' b'> q q q q q |
  <cs' e' as'>8 q q q q q <cs' fs' as'> q q q q q |
  <d' fs' b'>8 q q q q q <d' fs' a'> q q q q q |
}
left = {
  <e,, e,>4. b,,4. <fs,, fs,>4. d,4. |
  <fs,, fs,>4. cs,4. <fs,, fs,>4. as,,4. |
  <b,, b,>4. fs,4. <d, d>4. a,4. |
}
\score {
  <<
    \new Staff = "voice" << \global \clef treble \voice >>
    \new PianoStaff <<
      \new Staff = "rh" << \global \clef treble \right >>
      \new Staff = "lh" << \global \clef bass \left >>
    >>
  >>
  \midi { }
}
