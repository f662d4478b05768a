// Counting the writes of a module log (see write_counts.h).
#include "tests/support/write_counts.h"

#include <stdlib.h>

#include <algorithm>
#include <sstream>

unsigned write_counts::most() const {
    unsigned m = 0;
    for (const auto& memory : {program, eeprom})
        for (const auto& [address, count] : memory)
            m = std::max(m, count);
    return m;
}

write_counts count_writes(const std::vector<std::string>& log) {
    write_counts counts;
    for (const std::string& line : log) {
        std::istringstream words(line);
        std::string event, memory, address;
        if (!(words >> event >> memory >> address) || event != "write")
            continue;
        const unsigned cell = static_cast<unsigned>(strtoul(address.c_str(), nullptr, 16));
        if (memory == "program")
            counts.program[cell]++;
        else if (memory == "eeprom")
            counts.eeprom[cell]++;
    }
    return counts;
}
