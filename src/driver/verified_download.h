// The write and verify phases of --verify without --skip-unchanged, between the search and the
// start command.
//
// The bootloader's identity is asked first (driver/identity_first.h). Without one, the whole
// image goes and is read back word by word (protocol/verify.h), as by a bootloader that was
// never asked, and nothing more is said: the verify that was asked for happens all the same.
// With it, an image that does not fit the part is refused before any frame
// (protocol/image_fit.h); then the whole image goes, and is verified by the checksums of its
// runs where the identity lists the checksum command (protocol/checksum_verify.h), by reads
// where it does not.
#ifndef HEXPUSH_DRIVER_VERIFIED_DOWNLOAD_H
#define HEXPUSH_DRIVER_VERIFIED_DOWNLOAD_H

void write_and_verify(void);

#endif
