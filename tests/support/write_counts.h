// How often each cell of the chip was erased and written, from the simulated chip's event log
// (hexpush-chip --log, chip_process::log()): a test can show that a download writes a cell at
// most once, the cells that wear out first (program flash endures 1,000 cycles on a 16F87x and
// 10,000 on an A part, data EEPROM 100,000: D130, D120). The log has a "write program AAAA
// VVVV" line for every flash word that an erase/write cycle reaches (a 16F87x's word write: that
// word; an A part's group commit: each of the four words of its group, the words that only came
// from the buffer included) and a "write eeprom AAAA VV" line for every EEPROM byte written; a
// word only loaded into an A part's buffer ("load program") is not written yet and not counted.
#ifndef HEXPUSH_TESTS_SUPPORT_WRITE_COUNTS_H
#define HEXPUSH_TESTS_SUPPORT_WRITE_COUNTS_H

#include <map>
#include <string>
#include <vector>

struct write_counts {
    std::map<unsigned, unsigned> program;  // flash word address -> erase/write cycles
    std::map<unsigned, unsigned> eeprom;   // EEPROM byte, as its word address 2100 + n -> writes

    // The most cycles that any one cell of the two memories took; 0 when none was written.
    unsigned most() const;
};

// Counts the writes in the lines of a module log.
write_counts count_writes(const std::vector<std::string>& log);

#endif
