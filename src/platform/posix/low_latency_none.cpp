// Hosts whose serial drivers offer no low-latency setting.
#include "platform/posix/low_latency.h"

int ask_low_latency(int) {
    return -1;
}
void restore_low_latency(int, int) {}
