// The identity that --skip-unchanged, --verify and --read ask first, after the search.
//
// learn_identity sends the identity request (protocol/identity_request.h) and returns its
// outcome. When no identity came (silence, or no intact reply), it calls the bootloader again
// (protocol/phases.h) before it returns, since to one without the command the request was a byte
// that means nothing and may have spoilt its session; it says nothing: what the run does then,
// and whether it says so, is the caller's.
#ifndef HEXPUSH_DRIVER_IDENTITY_FIRST_H
#define HEXPUSH_DRIVER_IDENTITY_FIRST_H

#include "protocol/identity_request.h"

identity_outcome learn_identity(bootloader_identity* identity);

#endif
