#pragma once
// Orthogonal wavelets: Daubechies (extremal phase, small taps first),
// Symlets and Coiflets.  Each lowpass is the standard filter rounded once to
// the nearest double; the highpass is its quadrature mirror.
#include "../filters.hpp"

namespace vorl::dwt {

template <> struct FilterBank<daubechies::Daubechies1> {
  // Must stay above analysis_highpass, whose initialiser reads it; a static constexpr member
  // cannot use one declared later in the class.
  static constexpr Taps<2> analysis_lowpass = {
      0.7071067811865476, 0.7071067811865476};
  // Reversal leaves two equal taps as they are, so only the sign at position 0 changes: about
  // {-0.7071, 0.7071}.
  static constexpr Taps<2> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies2> {
  static constexpr Taps<4> analysis_lowpass = {
      -0.12940952255126037, 0.2241438680420134, 0.8365163037378079, 0.48296291314453416};
  // Reversed, the taps are about {0.4830, 0.8365, 0.2241, -0.1294}; negating positions 0 and 2
  // gives {-0.4830, 0.8365, -0.2241, -0.1294}. The last tap keeps its own minus sign because
  // position 3 is odd.
  static constexpr Taps<4> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies3> {
  // The taps of an orthogonal lowpass sum to the square root of 2 and their squares to 1, up to
  // rounding, which is a quick check after touching a literal.
  static constexpr Taps<6> analysis_lowpass = {
      0.03522629188570953, -0.08544127388202666, -0.13501102001025458, 0.45987750211849154,
      0.8068915093110925, 0.33267055295008263};
  static constexpr Taps<6> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies4> {
  static constexpr Taps<8> analysis_lowpass = {
      -0.010597401785069032, 0.0328830116668852, 0.030841381835560764, -0.18703481171909309,
      -0.027983769416859854, 0.6308807679298589, 0.7148465705529157, 0.2303778133088965};
  static constexpr Taps<8> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies5> {
  // The order matters: analysis applies tap m to position 2k + c - m, so listing the taps
  // backwards would select a different filter even though their sum stays the same.
  static constexpr Taps<10> analysis_lowpass = {
      0.0033357252854737712, -0.012580751999081999, -0.006241490212798274,
      0.07757149384004572, -0.032244869584638375, -0.24229488706638203, 0.13842814590132074,
      0.7243085284377729, 0.6038292697971896, 0.16010239797419293};
  // The width is even, so the ends swap with one sign change: highpass[0] is -0.1601..., the
  // negated last lowpass tap, and highpass[9] is 0.0033..., the first one unchanged.
  static constexpr Taps<10> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies6> {
  static constexpr Taps<12> analysis_lowpass = {
      -0.0010773010853084796, 0.004777257510945511, 0.0005538422011614961,
      -0.03158203931748603, 0.027522865530305727, 0.09750160558732304, -0.12976686756726194,
      -0.22626469396543983, 0.31525035170919763, 0.7511339080210954, 0.49462389039845306,
      0.11154074335010947};
  static constexpr Taps<12> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies7> {
  // W / 2 is 7, which is odd, so the kernels use c = 1: a lane of 20 samples gives floor((20 + 14
  // - 1) / 2) = 16 coefficients per band.
  static constexpr Taps<14> analysis_lowpass = {
      0.00035371379997452024, -0.0018016407040474908, 0.0004295779729213665,
      0.01255099855609984, -0.01657454163066688, -0.03802993693501441, 0.08061260915108308,
      0.07130921926683026, -0.22403618499387498, -0.14390600392856498, 0.4697822874051931,
      0.7291320908462351, 0.3965393194819173, 0.07785205408500918};
  static constexpr Taps<14> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies8> {
  // Here W / 2 is even and c = 0, so outputs 0 to 7 of the non-periodic analysis reach before the
  // lane and need the boundary rule; output 8 starts at position 16 - 15 = 1.
  static constexpr Taps<16> analysis_lowpass = {
      -0.00011747678412476953, 0.0006754494064505693, -0.00039174037337694705,
      -0.004870352993451574, 0.008746094047405777, 0.013981027917398282,
      -0.044088253930794755, -0.017369301001807547, 0.12874742662047847,
      0.0004724845739132828, -0.2840155429615469, -0.015829105256349306, 0.5853546836542067,
      0.6756307362972898, 0.31287159091429995, 0.05441584224310401};
  static constexpr Taps<16> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies9> {
  static constexpr Taps<18> analysis_lowpass = {
      3.93473203162716e-05, -0.0002519631889427101, 0.00023038576352319597,
      0.0018476468830562265, -0.00428150368246343, -0.004723204757751397,
      0.022361662123679096, 0.00025094711483145197, -0.06763282906132997,
      0.03072568147933338, 0.14854074933810638, -0.09684078322297646, -0.2932737832791749,
      0.13319738582500756, 0.6572880780513005, 0.6048231236901112, 0.24383467461259034,
      0.038077947363878345};
  static constexpr Taps<18> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<daubechies::Daubechies10> {
  // The count in Taps must match the list by hand: an extra literal is a compile error, but a
  // missing one compiles and leaves the last tap zero.
  static constexpr Taps<20> analysis_lowpass = {
      -1.3264202894521244e-05, 9.358867032006959e-05, -0.00011646685512928545,
      -0.0006858566949597116, 0.001992405295185056, 0.001395351747052901,
      -0.010733175483330575, 0.0036065535669561697, 0.033212674059341,
      -0.029457536821875813, -0.07139414716639708, 0.09305736460357235, 0.12736934033579325,
      -0.19594627437737705, -0.24984642432731538, 0.2811723436605775, 0.6884590394536035,
      0.5272011889317256, 0.1881768000776915, 0.026670057900555554};
  static constexpr Taps<20> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<symlet::Symlet4> {
  // Same width as Daubechies4 but a different filter, with its largest tap at position 4 instead
  // of 6. Kernels are templates over the width and not the wavelet, so both run through the same
  // instances.
  static constexpr Taps<8> analysis_lowpass = {
      0.032223100604051466, -0.012603967262031304, -0.09921954357663353,
      0.29785779560530606, 0.8037387518051321, 0.497618667632775, -0.029635527646002493,
      -0.07576571478950221};
  static constexpr Taps<8> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<symlet::Symlet5> {
  static constexpr Taps<10> analysis_lowpass = {
      0.027333068344998768, 0.02951949092570626, -0.039134249302313844, 0.19939753397685558,
      0.7234076904040407, 0.633978963456792, 0.01660210576451085, -0.17532808990805623,
      -0.021101834024689042, 0.019538882735249827};
  static constexpr Taps<10> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<symlet::Symlet6> {
  static constexpr Taps<12> analysis_lowpass = {
      -0.00780070832503238, 0.0017677118642540077, 0.04472490177078139,
      -0.02106029251237085, -0.07263752278637658, 0.3379294217281658, 0.787641141028651,
      0.49105594192797375, -0.04831174258569806, -0.11799011114852002,
      0.0034907120842221626, 0.015404109327044824};
  // The largest lowpass tap, 0.7876... at position 6, lands at 11 - 6 = 5, an odd position, and
  // stays positive.
  static constexpr Taps<12> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<coiflet::Coiflet2> {
  // Coiflets here take six taps per order, not two: 12 for order 2 and 18 for order 3.
  static constexpr Taps<12> analysis_lowpass = {
      -0.000720549445520347, -0.001823208870911032, 0.005611434819368834,
      0.02368017194684777, -0.059434418646431085, -0.07648859907828076, 0.41700518442323903,
      0.8127236354494135, 0.38611006682276283, -0.0673725547237256, -0.04146493678687178,
      0.01638733646320364};
  static constexpr Taps<12> analysis_highpass = quadrature_mirror(analysis_lowpass);
};
template <> struct FilterBank<coiflet::Coiflet3> {
  static constexpr Taps<18> analysis_lowpass = {
      -3.4599773197272774e-05, -7.0983302506379e-05, 0.0004662169598204029,
      0.0011175187708306303, -0.002574517688136797, -0.009007976136730624,
      0.015880544863669452, 0.03455502757329773, -0.08230192710629981, -0.07179982161915484,
      0.42848347637737, 0.7937772226260872, 0.4051769024091182, -0.06112339000297254,
      -0.06577191128146936, 0.023452696142077165, 0.0077825964256727454,
      -0.0037935128643808015};
  // The largest lowpass tap, 0.7937... at position 11, moves to 17 - 11 = 6, an even position, and
  // so becomes negative.
  static constexpr Taps<18> analysis_highpass = quadrature_mirror(analysis_lowpass);
};

}  // namespace vorl::dwt
