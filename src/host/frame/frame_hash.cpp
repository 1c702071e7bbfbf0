// XXH3-64 of what a frame shows, compiled in from xxHash's header. On x86 a graphics frame's
// pixels and colour table are hashed as the one input they make, in place: the pixels end on a
// stripe's edge, so each of XXH3's 64-byte stripes lies in one of the two, and the long hash's
// loop runs over them as over one buffer, without the streaming state's copies, through the
// widest vector unit this CPU has (AVX-512 or AVX2, chosen once at run time; SSE2 otherwise), as
// the system's dispatching library would choose. Elsewhere (the page's WebAssembly, where the
// program's size counts more) and for text frames, through the header's streaming state.
#include "host/frame/frame_hash.h"

#if defined(__x86_64__) && defined(__GNUC__)
// The vector kernels each with its own target, as xxHash's x86 dispatch builds them.
#define XXH_X86DISPATCH
#define XXH_DISPATCH_AVX2 1
#define XXH_DISPATCH_AVX512 1
#define XXH_TARGET_AVX2 __attribute__((__target__("avx2")))
#define XXH_TARGET_AVX512 __attribute__((__target__("avx512f")))
#define QB_HASH_DISPATCH 1
#endif
#define XXH_INLINE_ALL
#pragma GCC diagnostic push
#ifndef __clang__
// GCC 12 takes the AVX-512 header's own undefined vectors for uninitialised values once they
// are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#ifdef QB_HASH_DISPATCH
#include <immintrin.h>
#endif
#include <xxhash.h>
#pragma GCC diagnostic pop

namespace host {

#ifdef QB_HASH_DISPATCH
namespace {

constexpr std::size_t kStripe = XXH_STRIPE_LEN;
constexpr std::size_t kStripesPerBlock =
    (XXH_SECRET_DEFAULT_SIZE - kStripe) / XXH_SECRET_CONSUME_RATE;
constexpr std::size_t kBlock = kStripe * kStripesPerBlock;
constexpr std::size_t kGraphicsBytes = vga::kScreenBytes + vga::kDacBytes;
static_assert(vga::kScreenBytes % kStripe == 0 && vga::kDacBytes >= kStripe &&
              kGraphicsBytes > XXH3_MIDSIZE_MAX);

// XXH3_hashLong_64b over pixels then dac as one input, stripe by stripe: what XXH3_64bits of
// the two copied end to end returns.
#define QB_GRAPHICS_HASH(name, target, accumulate, scramble)                                   \
  target std::uint64_t name(const xxh_u8* pixels, const xxh_u8* dac) {                         \
    XXH_ALIGN(64) xxh_u64 acc[XXH_ACC_NB] = XXH3_INIT_ACC;                                     \
    const xxh_u8* const secret = XXH3_kSecret;                                                 \
    constexpr std::size_t blocks = (kGraphicsBytes - 1) / kBlock;                              \
    for (std::size_t b = 0; b < blocks; ++b) {                                                 \
      for (std::size_t n = 0; n < kStripesPerBlock; ++n) {                                     \
        const std::size_t at = b * kBlock + n * kStripe;                                       \
        accumulate(acc, at < vga::kScreenBytes ? pixels + at : dac + (at - vga::kScreenBytes), \
                   secret + n * XXH_SECRET_CONSUME_RATE);                                      \
      }                                                                                        \
      scramble(acc, secret + XXH_SECRET_DEFAULT_SIZE - kStripe);                               \
    }                                                                                          \
    constexpr std::size_t stripes = (kGraphicsBytes - 1 - blocks * kBlock) / kStripe;          \
    static_assert(blocks * kBlock >= vga::kScreenBytes);                                       \
    for (std::size_t n = 0; n < stripes; ++n) {                                                \
      accumulate(acc, dac + (blocks * kBlock - vga::kScreenBytes + n * kStripe),               \
                 secret + n * XXH_SECRET_CONSUME_RATE);                                        \
    }                                                                                          \
    accumulate(acc, dac + vga::kDacBytes - kStripe,                                            \
               secret + XXH_SECRET_DEFAULT_SIZE - kStripe - XXH_SECRET_LASTACC_START);         \
    return XXH3_mergeAccs(acc, secret + XXH_SECRET_MERGEACCS_START,                            \
                          xxh_u64{kGraphicsBytes} * XXH_PRIME64_1);                            \
  }

QB_GRAPHICS_HASH(graphics_avx512, XXH_TARGET_AVX512, XXH3_accumulate_512_avx512,
                 XXH3_scrambleAcc_avx512)
QB_GRAPHICS_HASH(graphics_avx2, XXH_TARGET_AVX2, XXH3_accumulate_512_avx2, XXH3_scrambleAcc_avx2)
QB_GRAPHICS_HASH(graphics_sse2, , XXH3_accumulate_512_sse2, XXH3_scrambleAcc_sse2)

using GraphicsHash = std::uint64_t (*)(const xxh_u8*, const xxh_u8*);
GraphicsHash pick_graphics_hash() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return graphics_avx512;
  if (__builtin_cpu_supports("avx2")) return graphics_avx2;
  return graphics_sse2;
}
const GraphicsHash graphics_hash = pick_graphics_hash();
#undef QB_GRAPHICS_HASH

}  // namespace
#endif

std::uint64_t FrameHash(const vga::FrameView& frame) {
#ifdef QB_HASH_DISPATCH
  if (frame.mode == vga::kModeGraphics) return graphics_hash(frame.pixels, frame.dac);
#endif
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  if (frame.mode == vga::kModeGraphics) {
    XXH3_64bits_update(&state, frame.pixels, vga::kScreenBytes);
  } else {
    XXH3_64bits_update(&state, frame.text, vga::kTextBytes);
    const std::uint8_t cursor[3] = {frame.cursor_column, frame.cursor_row,
                                    static_cast<std::uint8_t>(frame.cursor_on)};
    XXH3_64bits_update(&state, cursor, sizeof cursor);
  }
  XXH3_64bits_update(&state, frame.dac, vga::kDacBytes);
  return XXH3_64bits_digest(&state);
}

std::uint64_t FrameHash(const vga::Frame& frame) {
  return FrameHash(vga::ViewOf(frame));
}

}  // namespace host
