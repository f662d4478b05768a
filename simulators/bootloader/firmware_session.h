// The session state of the bootloader firmware's command loop, as its flags byte holds it, and
// the rule that it keeps with them.
//
// An answered sync (EA) opens a new session: open, and clean. The commands other than EA act only
// in an open session; in a closed one they are stray bytes, as is any byte of the command loop
// that is no command. A stray byte or a refusal makes the session dirty, and the run command (ED)
// is accepted only in an open, clean session that took a frame or holds a complete program
// (firmware_writes.h, the marker); otherwise it is refused with REFUSE_SESSION. A frame or request
// dropped for a late byte leaves pending_f5: the next byte, unless it is a command, is answered
// REFUSE_INCOMPLETE. Of several EA close together only the first is answered: just_synced holds
// until FRAME_GAP of silence or another byte. The idle end closes the session.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_FIRMWARE_SESSION_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_FIRMWARE_SESSION_H

#include <cstdint>

#include "simulators/bootloader/clock.h"

namespace target {

// The firmware's IDLE_MS unless built otherwise (hexpush-target --idle-ms).
constexpr std::chrono::milliseconds DEFAULT_IDLE{3000};

struct firmware_session {
    bool open = false;
    bool dirty = false;
    bool frames = false;  // a frame was accepted
    bool pending_f5 = false;
    bool just_synced = false;
    std::uint8_t slot_brought = 0;  // bit n: a frame brought the program's word n (the slot's)

    // An answered EA: everything cleared but what says that it was just answered.
    void open_new() { *this = firmware_session{true, false, false, false, true, 0}; }

    // Whether a run command may start the program, given the marker.
    bool run_accepted(bool marker_complete) const {
        return open && !dirty && (frames || marker_complete);
    }
};

}  // namespace target

#endif
