// The write and verify phases of --skip-unchanged, between the search and the start command.
//
// The bootloader's identity is asked first (driver/identity_first.h). Without one (silence, or
// no intact reply), a line on standard error says so, since nothing can be skipped, and the
// whole image goes as without --skip-unchanged (with --verify, read back as ever). With it, an
// image that does not fit the part is refused before anything more is sent (protocol/image_fit.h).
// A bootloader without the checksum command then takes the whole image, after a line on standard
// error; one with it is sent only the runs whose checksum differs (protocol/send_plan.h), and
// --verify compares by checksums (protocol/checksum_verify.h).
#ifndef HEXPUSH_DRIVER_CHANGED_DOWNLOAD_H
#define HEXPUSH_DRIVER_CHANGED_DOWNLOAD_H

void write_changed_runs(void);

#endif
