// The banner that every download run starts with, the usage text, and the texts of --help (the
// usage, then one line per option) and --version.
#ifndef HEXPUSH_DRIVER_BANNER_H
#define HEXPUSH_DRIVER_BANNER_H

void show_banner(void);
void show_usage(void);
void show_help(void);
void show_version(void);

#endif
