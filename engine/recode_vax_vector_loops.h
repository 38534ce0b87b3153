// The loops of VAX F and G with their IEEE partners, written once over the lanes of a vector
// (Lanes<Word>): recode_vax_vector.cpp includes this file in the namespace of each instruction
// set, inside the region compiled for it, after that set's Lanes. A vector whose lanes are all
// everyday numbers, which move exactly by one addition, takes one comparison and one branch;
// the others are worked out whole in their vector, and counted by popcounts of its masks.
// No include guard and no includes: the including file has them.

// x / 2^kShift rounded as the kernel rounds (recode_vax.h's ShiftedRight).
template <class L, Rounding kRounding, int kShift>
[[gnu::always_inline]] inline typename L::V ShiftedRight(typename L::V x) {
  using Word = typename L::Word;
  const typename L::V kept = L::template Right<kShift>(x);
  if constexpr (kRounding == Rounding::kTruncate) return kept;
  constexpr Word kHalf = Word{1} << (kShift - 1);
  const typename L::V rest = L::And(x, L::Set((Word{1} << kShift) - 1));
  return L::Add(kept, L::template Right<kShift>(
                          L::Add(L::Add(rest, L::Set(kHalf - 1)), L::And(kept, L::Set(1)))));
}

// The lanes of exponents 0, 1 and 2 (`low`) of a vector of VAX words in the register image's
// order: the indefinite, zero, or the IEEE subnormals, and their kinds counted.
template <class Ieee, Rounding kRounding, bool kCount,
          class L = Lanes<typename VaxPartner<Ieee>::Word>>
[[gnu::always_inline]] inline typename L::V VaxLow(typename L::V p, typename L::V magnitude,
                                                   typename L::M low, typename L::V everyday,
                                                   KindCounts& kinds) {
  using P = VaxPartner<Ieee>;
  using V = typename L::V;
  using M = typename L::M;
  const V sign = L::And(p, L::Set(P::kSignMask));
  const V significand = L::Or(L::And(magnitude, L::Set(P::kFractionMask)), L::Set(P::kHiddenBit));
  const M byTwo = L::Less(magnitude, L::Set(2 * P::kHiddenBit));
  const V kept = L::Select(byTwo, ShiftedRight<L, kRounding, 2>(significand),
                           ShiftedRight<L, kRounding, 1>(significand));
  const M zeroField = L::Less(magnitude, L::Set(P::kHiddenBit));
  const M reserved = L::MAnd(zeroField, L::Test(p, L::Set(P::kSignMask)));
  V x = L::Select(low, L::Or(sign, kept), everyday);
  x = L::Select(zeroField, L::Select(reserved, L::Set(P::kIndefinite), L::Zero()), x);
  if constexpr (kCount) {
    const M rest = L::Test(significand, L::Select(byTwo, L::Set(3), L::Set(1)));
    const M rounded = L::MClear(L::MAnd(low, rest), zeroField);
    MaskTally tally(kinds);
    tally.Add(kReservedOperandRead, L::Bits(reserved));
    tally.Add(kDirtyZeroRead,
              L::Bits(L::MClear(L::MAnd(zeroField, L::Test(magnitude, magnitude)), reserved)));
    tally.Add(kRounded, L::Bits(rounded));
    tally.Add(kUnderflowedToSubnormal,
              L::Bits(L::MAnd(rounded, L::Less(kept, L::Set(P::kHiddenBit)))));
  }
  return x;
}

// The elements after the last whole vector, one at a time through the portable kernel, counted
// into the same counters.
template <class Kernel, bool kSwapIn, bool kSwapOut, bool kCount>
void Rest(const std::byte* in, std::byte* out, std::size_t elements, KindCounts& kinds) {
  using Word = typename Kernel::Source;
  for (std::size_t i = 0; i < elements; ++i) {
    typename Kernel::Flags flags;
    const Word result =
        Kernel::template Convert<false>(LoadWord<Word, kSwapIn>(in + sizeof(Word) * i), flags);
    StoreWord<kSwapOut>(out + sizeof(Word) * i, result);
    if constexpr (kCount) {
      kinds.lost += (flags & kLosses) != 0 ? 1 : 0;
      for (auto bits = flags; bits != 0; bits &= bits - 1) ++kinds.byBit[std::countr_zero(bits)];
    }
  }
}

template <class Ieee, Rounding kRounding, bool kSwapOut, bool kCount, bool kStream>
void VaxToIeeeOf(const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts* counts) {
  using P = VaxPartner<Ieee>;
  using Word = typename P::Word;
  using L = Lanes<Word>;
  using V = typename L::V;
  using M = typename L::M;
  KindCounts kinds;
  const std::size_t vectors = elements / L::kLanes;
  for (std::size_t v = 0; v < vectors; ++v) {
    const V p = L::VaxWords(L::Load(in + sizeof(V) * v));
    const V magnitude = L::Clear(p, L::Set(P::kSignMask));
    const M low = L::Less(magnitude, L::Set(3 * P::kHiddenBit));
    V x = L::Sub(p, L::Set(P::kTwoFields));
    if (L::Any(low)) [[unlikely]] {
      x = VaxLow<Ieee, kRounding, kCount>(p, magnitude, low, x, kinds);
    }
    if constexpr (kSwapOut) x = L::ByteSwapped(x);
    if constexpr (kStream) {
      L::Stream(out + sizeof(V) * v, x);
    } else {
      L::Store(out + sizeof(V) * v, x);
    }
  }
  const std::size_t done = vectors * L::kLanes;
  Rest<VaxToIeee<Ieee, kRounding>, false, kSwapOut, kCount>(
      in + sizeof(Word) * done, out + sizeof(Word) * done, elements - done, kinds);
  if constexpr (kCount) kinds.AddTo(*counts, elements);
  if constexpr (kStream) _mm_sfence();
}

// The lanes of an IEEE vector outside the everyday binades: subnormals, the partner's largest
// binade, infinities and NaNs, written as IEEE to VAX writes them, and their kinds counted.
template <class Ieee, bool kCount, class L = Lanes<typename VaxPartner<Ieee>::Word>>
[[gnu::always_inline]] inline typename L::V IeeeUnusual(typename L::V x, typename L::V magnitude,
                                                        typename L::V everyday, KindCounts& kinds) {
  using P = VaxPartner<Ieee>;
  using V = typename L::V;
  using M = typename L::M;
  const V sign = L::And(x, L::Set(P::kSignMask));
  const M nan = L::Less(L::Set(P::kExponentMask), magnitude);
  const M beyond = L::MClear(L::NotLess(magnitude, L::Set(P::kExponentMask - P::kHiddenBit)), nan);
  const M subnormal = L::Less(magnitude, L::Set(P::kHiddenBit));
  const M second = L::Less(magnitude, L::Set(P::kHiddenBit >> 1));
  const M belowVax = L::Less(magnitude, L::Set(P::kHiddenBit >> 2));
  // The leading 1 of a subnormal from the VAX smallest normal up moved to the hidden bit.
  const V normalized =
      L::Select(second,
                L::Or(L::And(L::template Left<2>(magnitude), L::Set(P::kFractionMask)),
                      L::Set(P::kHiddenBit)),
                L::Or(L::And(L::template Left<1>(magnitude), L::Set(P::kFractionMask)),
                      L::Set(2 * P::kHiddenBit)));
  V vax = L::Select(subnormal, L::Select(belowVax, L::Zero(), L::Or(sign, normalized)), everyday);
  vax = L::Select(beyond, L::Or(sign, L::Set(P::kLargest)), vax);
  vax = L::Select(nan, L::Set(P::kSignMask), vax);
  if constexpr (kCount) {
    MaskTally tally(kinds);
    tally.Add(kZeroSignDropped, L::Bits(L::Equal(x, L::Set(P::kSignMask))));
    tally.Add(kUnderflowedToZero, L::Bits(L::MAnd(belowVax, L::Test(magnitude, magnitude))));
    tally.Add(kOverflowed, L::Bits(beyond));
    tally.Add(kNanAsReserved, L::Bits(nan));
    tally.Add(kNanQuieted, L::Bits(L::MClear(nan, L::Test(x, L::Set(Ieee::kQuietBit)))));
    tally.Add(kNanPayloadTruncated, L::Bits(L::MAnd(nan, L::Test(x, L::Set(Ieee::kQuietBit - 1)))));
    // Only the indefinite reads back as itself, and it is negative.
    tally.Add(kLost, L::Bits(L::MClear(nan, L::Test(x, L::Set(P::kSignMask)))));
  }
  return vax;
}

template <class Ieee, bool kSwapIn, bool kCount, bool kStream>
void IeeeToVaxOf(const std::byte* in, std::byte* out, std::size_t elements, RecodeCounts* counts) {
  using P = VaxPartner<Ieee>;
  using Word = typename P::Word;
  using L = Lanes<Word>;
  using V = typename L::V;
  using M = typename L::M;
  KindCounts kinds;
  const std::size_t vectors = elements / L::kLanes;
  for (std::size_t v = 0; v < vectors; ++v) {
    V x = L::Load(in + sizeof(V) * v);
    if constexpr (kSwapIn) x = L::ByteSwapped(x);
    const V magnitude = L::Clear(x, L::Set(P::kSignMask));
    const M unusual = L::Outside(magnitude, P::kHiddenBit, P::kExponentMask - P::kHiddenBit);
    V vax = L::Add(x, L::Set(P::kTwoFields));
    if (L::Any(unusual)) [[unlikely]] {
      vax = IeeeUnusual<Ieee, kCount>(x, magnitude, vax, kinds);
    }
    vax = L::VaxWords(vax);
    if constexpr (kStream) {
      L::Stream(out + sizeof(V) * v, vax);
    } else {
      L::Store(out + sizeof(V) * v, vax);
    }
  }
  const std::size_t done = vectors * L::kLanes;
  Rest<IeeeToVax<Ieee>, kSwapIn, false, kCount>(in + sizeof(Word) * done, out + sizeof(Word) * done,
                                                elements - done, kinds);
  if constexpr (kCount) kinds.AddTo(*counts, elements);
  if constexpr (kStream) _mm_sfence();
}

// Counted or not, chosen once a call, and a large output aligned and written around the caches.
template <bool kCount, auto kPlain, auto kStreamed, class Word>
[[gnu::always_inline]] inline void Streamed(const std::byte* in, std::byte* out,
                                            std::size_t elements, RecodeCounts* counts) {
  const std::size_t before =
      BeforeStreamed<sizeof(typename Lanes<Word>::V)>(out, elements, sizeof(Word));
  kPlain(in, out, before, counts);
  if (before < elements) {
    kStreamed(in + sizeof(Word) * before, out + sizeof(Word) * before, elements - before, counts);
  }
}

template <class Ieee, Rounding kRounding, bool kSwapOut>
void VaxToIeeeLoop(const std::byte* in, std::byte* out, std::size_t elements,
                   RecodeCounts* counts) {
  using Word = typename VaxPartner<Ieee>::Word;
  if (counts != nullptr) {
    Streamed<true, &VaxToIeeeOf<Ieee, kRounding, kSwapOut, true, false>,
             &VaxToIeeeOf<Ieee, kRounding, kSwapOut, true, true>, Word>(in, out, elements, counts);
  } else {
    Streamed<false, &VaxToIeeeOf<Ieee, kRounding, kSwapOut, false, false>,
             &VaxToIeeeOf<Ieee, kRounding, kSwapOut, false, true>, Word>(in, out, elements, counts);
  }
}

template <class Ieee, bool kSwapIn>
void IeeeToVaxLoop(const std::byte* in, std::byte* out, std::size_t elements,
                   RecodeCounts* counts) {
  using Word = typename VaxPartner<Ieee>::Word;
  if (counts != nullptr) {
    Streamed<true, &IeeeToVaxOf<Ieee, kSwapIn, true, false>,
             &IeeeToVaxOf<Ieee, kSwapIn, true, true>, Word>(in, out, elements, counts);
  } else {
    Streamed<false, &IeeeToVaxOf<Ieee, kSwapIn, false, false>,
             &IeeeToVaxOf<Ieee, kSwapIn, false, true>, Word>(in, out, elements, counts);
  }
}

// The loop of a pair, or null for another pair.
inline Loop ChooseLoop(ArrayFormat from, ArrayFormat to, Rounding rounding, Orders orders) {
  using enum ArrayFormat;
  using formats::Binary32;
  using formats::Binary64;
  const bool nearest = rounding == Rounding::kNearest;
  if (from == kVaxF && to == kBinary32) {
    static constexpr Loop kLoops[2][2] = {{&VaxToIeeeLoop<Binary32, Rounding::kTruncate, false>,
                                           &VaxToIeeeLoop<Binary32, Rounding::kTruncate, true>},
                                          {&VaxToIeeeLoop<Binary32, Rounding::kNearest, false>,
                                           &VaxToIeeeLoop<Binary32, Rounding::kNearest, true>}};
    return kLoops[nearest][orders.swapOut];
  }
  if (from == kVaxG && to == kBinary64) {
    static constexpr Loop kLoops[2][2] = {{&VaxToIeeeLoop<Binary64, Rounding::kTruncate, false>,
                                           &VaxToIeeeLoop<Binary64, Rounding::kTruncate, true>},
                                          {&VaxToIeeeLoop<Binary64, Rounding::kNearest, false>,
                                           &VaxToIeeeLoop<Binary64, Rounding::kNearest, true>}};
    return kLoops[nearest][orders.swapOut];
  }
  // VAX holds every IEEE partner's value it has room for exactly: both roundings are one.
  if (from == kBinary32 && to == kVaxF) {
    static constexpr Loop kLoops[2] = {&IeeeToVaxLoop<Binary32, false>,
                                       &IeeeToVaxLoop<Binary32, true>};
    return kLoops[orders.swapIn];
  }
  if (from == kBinary64 && to == kVaxG) {
    static constexpr Loop kLoops[2] = {&IeeeToVaxLoop<Binary64, false>,
                                       &IeeeToVaxLoop<Binary64, true>};
    return kLoops[orders.swapIn];
  }
  return nullptr;
}
