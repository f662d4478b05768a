// The two check bytes that end the replies to the read, identity and checksum commands: S1 and
// S2 over the request's bytes after its command byte, as received, and then every byte of the
// reply before them. Both start at 0, and for each byte b: S1 = S1 + b, then S2 = S2 + S1, modulo
// 256; so a changed byte and a swapped pair of bytes are both caught.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_CHECK_SUMS_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_CHECK_SUMS_H

#include <array>
#include <cstdint>
#include <vector>

namespace target {

class check_sums {
  public:
    void add(std::uint8_t b) {
        s1_ = static_cast<std::uint8_t>(s1_ + b);
        s2_ = static_cast<std::uint8_t>(s2_ + s1_);
    }
    void add(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes)
            add(b);
    }
    std::array<std::uint8_t, 2> bytes() const { return {s1_, s2_}; }

  private:
    std::uint8_t s1_ = 0, s2_ = 0;
};

}  // namespace target

#endif
