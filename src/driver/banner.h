// The banner that every run starts with, and the usage text.
#ifndef HEXPUSH_DRIVER_BANNER_H
#define HEXPUSH_DRIVER_BANNER_H

extern const char* const VERSION_TEXT;

void show_banner(void);
void show_usage(void);

#endif
