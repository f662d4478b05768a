// The self-write times that --write-time gives the simulated chip, by family. The chips
// themselves, the names --chip takes (gpsim's processor is "p" + the name), their memory, their
// family and the firmware file each runs, are the firmware's parts table
// (simulators/common/parts.h).
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_WRITE_TIMES_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_WRITE_TIMES_H

#include "simulators/common/parts.h"

namespace chip {

// How long a self-write takes on silicon, in seconds, by the datasheet's figures for a family:
// a program-memory erase/write (TPEW, the CPU halted through it; on the A parts one per group of
// four) and a data EEPROM erase/write (TDEW, the CPU running on).
struct write_times {
    double program;
    double eeprom;
};

struct family_write_times {
    write_times typical;
    write_times max;
};

// PIC16F87x (DS30292) and PIC16F87xA (DS39582), DC characteristics: TPEW (D133) and TDEW
// (D122), 4 ms typical and 8 ms at most in both families.
constexpr family_write_times F87X_WRITE_TIMES = {{4e-3, 4e-3}, {8e-3, 8e-3}};
constexpr family_write_times F87XA_WRITE_TIMES = {{4e-3, 4e-3}, {8e-3, 8e-3}};

constexpr const family_write_times& write_times_of(pic_family family) {
    return family == pic_family::f87xa ? F87XA_WRITE_TIMES : F87X_WRITE_TIMES;
}

}  // namespace chip

#endif
