// Asking a serial driver to pass received bytes on at once rather than on its own timer, where
// the driver offers that (USB adapters often hold bytes back for milliseconds otherwise).
#ifndef HEXPUSH_PLATFORM_POSIX_LOW_LATENCY_H
#define HEXPUSH_PLATFORM_POSIX_LOW_LATENCY_H

// Returns the driver's flags as they were, to give back later, or -1 when it has no such setting.
int ask_low_latency(int fd);
void restore_low_latency(int fd, int saved_flags);

#endif
