; bootloader.asm - HEXPUSH's serial bootloader for the PIC16F877, 876, 877A and 876A (the
; default), with `gpasm -p p16f874` (or p16f873, p16f874a, p16f873a) for the 4K parts, whose
; memory is half as big. One file serves both families: every part writes program memory in
; aligned groups of four words, each word with the whole EECON sequence (group.inc).
; Build: gpasm [-p p16f874] [-D CLOCK=20000000] [-D BAUD=9600] [-D BROWN_OUT=1]
;        [-D READ_COMMAND=1] [-D IDENTIFY_COMMAND=1] [-D CHECKSUM_COMMAND=READ_COMMAND]
;        [-D ENTRY_MS=1000] [-D IDLE_MS=3000] -o boot.hex bootloader.asm
;
; This file holds the memory map, the RAM, the reset jump, the entry and the end of the start of
; the loaded program; session.inc the command loop, its sessions and the start, serial.inc the
; USART, request.inc what the requests share (their bytes, their span and the walk over it),
; address.inc where an address lies, frame.inc and group.inc the frame and its group writes,
; marker.inc the download marker, self_write.inc the memory access, read.inc the read and the
; requests it shares with the checksum, checksum.inc and identify.inc those two commands,
; clock.inc what the clock and the line speed make of the timing.
;
; Memory map (FLASH_WORDS = 8192, or 4096 on the 4K parts; from memory_map.inc: BOOT_WORDS,
; RESET_WORDS, the addresses ID_BASE, CONFIG_ADDRESS and EEPROM_BASE, and BOOT_START and
; RESET_SLOT of FLASH_WORDS):
;   0x0000 .. 0x0003  the bootloader's own jump, never overwritten
;   BOOT_START (0x1E00, or 0x0E00) up to FLASH_WORDS - 1: the bootloader, refused to frames:
;     BOOT_START + 0..2  the end of start_program
;     BOOT_START + 3     clrf PCLATH          the loaded program is started here, in bank 0
;     RESET_SLOT         RESET_WORDS words    the program's own words for 0x0000 .. 0x0003, which
;                                             run as after a reset (PCLATH 0, bank 0). Blank in
;                                             this file (3FFF, addlw 0xFF): it is written only
;                                             by downloads, so it reads back as blank on a chip
;                                             that holds only the bootloader.
;     after the slot     goto 0x0004          reset words that do not jump fall through to 0x0004
;   BOOT_USED in the listing says how many words the code takes: with the read, the identity
;   and the checksum commands 511 (512 on the 4K parts); 458 (459) without the read, which
;   leaves the checksum out too.
;   Nothing is erased: memory that a download does not bring keeps what it held. The download
;   marker is the data EEPROM's last two bytes (marker.inc).
;
; After a reset, or a program's `goto 0x0000` (in any bank and with interrupts on: the reset
; words turn interrupts off before anything else), the bootloader saves STATUS at
; BOOT_STATUS_RAM (its TO and PD: why the chip reset) and EECON1 at BOOT_EECON1_RAM (its WRERR:
; an EEPROM write that a reset cut), before any clrwdt and any write of EECON1, sets OPTION_REG
; to its reset value 0xFF (the prescaler to the watchdog, so a program's short watchdog period
; cannot expire in a self-write's stall), makes RC6 and RC7 the USART's and opens it, and waits
; for an EEPROM write that the program began; then the command loop (session.inc) begins, with
; no session open, and its entry window.
;
; Starting the program (session.inc) puts back the reset values of what the bootloader changed
; (RCSTA 0, TXSTA 0x02, SPBRG 0, TRISC 0xFF, PIE1 0, PIE2 0, PIR1 0, PIR2 0, INTCON 0) and clears
; EECON1 (EEPGD and WREN) and EEADRH, which a reset leaves as they are: a program that writes the
; data EEPROM without touching EEPGD then writes the EEPROM, not program memory. It selects bank 0
; and jumps to BOOT_START, which clears PCLATH and runs into the reset slot.
;
; RAM, 57 bytes: the image of a frame's groups at 0x20..0x47 (bank 0, reached through FSR), the
; frame gap's two counters at 0x48..0x49 (bank 0), six bytes at 0x150..0x155 (bank 2; on the
; 4K parts that is RAM of bank 0 too, at 0x50..0x55: the idle count, the counts and kinds of a
; frame and of a walk, get_bytes' count and a scratch byte), seven at 0x70..0x76 (the session's
; flags, a request's four bytes and the check bytes S1 S2), and the two bytes saved at entry at
; 0x7E and 0x7F. The wait for the last stop bit before the start counts in PIE1, which it leaves
; 0, and takes no RAM. The started program finds the RAM as the bootloader left it. The 4K parts show 0x70..0x7F in banks
; 0 and 2 only (banks 1 and 3 have other RAM there): the variables are used in banks 0 and 2,
; and a program reads 0x7E and 0x7F there too; the 8K parts show them in every bank. The
; command loop and the memory accesses run in bank 2, the USART's routines (serial.inc) switch
; to banks 0 and 1 and back.

        errorlevel -215                 ; a processor given with -p replaces this default
        list    p=16f877
        radix   dec                     ; plain numbers here and on the command line are decimal
        errorlevel -302                 ; "not in bank 0": the banks are set by hand, noted

        ifdef   __16F877
#include <p16f877.inc>
FLASH_WORDS     equ     0x2000
        endif
        ifdef   __16F876
#include <p16f876.inc>
FLASH_WORDS     equ     0x2000
        endif
        ifdef   __16F874
#include <p16f874.inc>
FLASH_WORDS     equ     0x1000
        endif
        ifdef   __16F873
#include <p16f873.inc>
FLASH_WORDS     equ     0x1000
        endif
        ifdef   __16F877A
#include <p16f877a.inc>
FLASH_WORDS     equ     0x2000
A_PART          equ     1
        endif
        ifdef   __16F876A
#include <p16f876a.inc>
FLASH_WORDS     equ     0x2000
A_PART          equ     1
        endif
        ifdef   __16F874A
#include <p16f874a.inc>
FLASH_WORDS     equ     0x1000
A_PART          equ     1
        endif
        ifdef   __16F873A
#include <p16f873a.inc>
FLASH_WORDS     equ     0x1000
A_PART          equ     1
        endif
        ifndef  FLASH_WORDS
        error   "the bootloader is for the 16F873, 16F874, 16F876 and 16F877 and their A parts"
        endif
        ifndef  A_PART
A_PART          equ     0               ; the family, which the code does not look at
        endif
EEPROM_BYTES    equ     FLASH_WORDS / 32        ; 256 bytes on the 8K parts, 128 on the 4K parts

#include "memory_map.inc"
#include "replies.inc"
#include "protocol.inc"
#include "clock.inc"

        if      RESET_WORDS != 4 || (RESET_SLOT(FLASH_WORDS) & 3) != 0 || LOW (RESET_SLOT(FLASH_WORDS)) + RESET_WORDS > 0x100
        error   "the reset slot must be one aligned group of four words inside one 256-word block"
        endif

; The configuration word: HS oscillator (XT up to 4 MHz), watchdog off, power-up timer on,
; brown-out reset on (BROWN_OUT=0: off, for boards below the brown-out voltage), no low-voltage
; programming, no code or data protection, self-write of all program memory enabled (bit 9 set,
; and on the A parts bit 10 too: the 16F87x's WRT, the A parts' WRT1:WRT0 = 11), debugger off.
; It is the same word on both families.
        ifndef  BROWN_OUT
#define BROWN_OUT 1
        endif
; The read command (read.inc) is in unless READ_COMMAND=0: a product whose code must stay
; unreadable leaves it out, and its bootloader then takes CMD_READ for a stray byte.
        ifndef  READ_COMMAND
#define READ_COMMAND 1
        endif
; The identity command (identify.inc) is in unless IDENTIFY_COMMAND=0. The checksum command
; (checksum.inc) is in when the read is, unless CHECKSUM_COMMAND=0: a build without the read
; leaves it out too unless CHECKSUM_COMMAND=1 asks for it, as the checksum of one word tells
; that word. A command left out is a stray byte, and the identity's commands byte says which
; are in.
        ifndef  IDENTIFY_COMMAND
#define IDENTIFY_COMMAND 1
        endif
        ifndef  CHECKSUM_COMMAND
#define CHECKSUM_COMMAND READ_COMMAND
        endif
        if      BROWN_OUT
CONFIG_BOR      equ     _BODEN_ON
        else
CONFIG_BOR      equ     _BODEN_OFF
        endif
        if      CLOCK > 4000000
CONFIG_OSC      equ     _HS_OSC
        else
CONFIG_OSC      equ     _XT_OSC
        endif
        __CONFIG CONFIG_OSC & _WDT_OFF & _PWRTE_ON & CONFIG_BOR & _LVP_OFF & _CPD_OFF & _DEBUG_OFF & _CP_OFF

IMAGE           equ     0x20            ; bank 0, through FSR: a frame's groups, up to five: 40
                                        ; bytes, each word high byte first (group.inc)
FRAME_DATA      equ     IMAGE + 6       ; where a frame's data goes: the image's word 3, so that
                                        ; its first group's image starts 0..3 words below
gap_low         equ     0x48            ; bank 0: the counters of one frame gap (serial.inc)
gap_high        equ     0x49

        cblock  0x150                   ; bank 2 (on the 4K parts the same RAM as 0x50 of bank 0)
        idle                            ; frame gaps left until the idle end (session.inc)
        cm2                             ; a frame's N - 2 (group.inc)
        kind                            ; where a word or a span lies (address.inc)
        n_low                           ; a span's words after the first (request.inc), then
                                        ; the walk's count
        left                            ; bytes still to take (get_bytes)
        scratch                         ; a word's kind, the compare's differences, the marker's S
        endc

        cblock  0x70                    ; banks 0 and 2 on every part
        flags                           ; the session's state: the F_ bits below
        word_high                       ; a request's bytes after its command byte (get_bytes):
        word_low                        ; the first word's address, which the span keeps and
        count                           ; the walk and the group writes move on; a request's N
        sum                             ; a frame's checksum
        s1                              ; the check bytes of a reply (check_add)
        s2
        endc
sum_high        equ     cm2             ; a checksum's sums A and B (checksum.inc): RAM that
sum_low         equ     left            ; only frames and get_bytes use, and the request's N
b_high          equ     count           ; once the span has taken it
b_low           equ     sum
        if      s2 >= BOOT_STATUS_RAM || BOOT_EECON1_RAM != BOOT_STATUS_RAM + 1 || BOOT_EECON1_RAM > 0x7F
        error   "the variables must leave BOOT_STATUS_RAM and BOOT_EECON1_RAM at the top of 0x70..0x7F"
        endif

F_OPEN          equ     0               ; flags: a session is open (CMD_SYNC answered)
F_CLEAN         equ     1               ; and has had no stray byte and no refusal
F_FRAMES        equ     2               ; it had a frame accepted
F_PENDING       equ     3               ; a request was cut: a byte other than a command gets F5
F_SYNCED        equ     4               ; CMD_SYNC answered, no gap or other byte since
F_LINE          equ     5               ; a byte with a framing error or an overrun
F_SLOTTED       equ     6               ; a frame of this session went into the reset slot
F_SUM           equ     7               ; the request is a checksum: the walk adds its words
                                        ; into A and B and its bytes into S1 and S2 (request.inc)

; The bootloader's own jump, in the reset words. Interrupts go off first, INTCON cleared whole
; (the reset value that the started program finds): a program that jumps here may have them on,
; and none may run while the bootloader has the chip. Of STATUS only Z changes before it is
; saved; TO and PD, the reset's cause, are kept. The jump sets PCLATH<4:3>, the bootloader's page, without W: a
; program that comes here by a goto had them 00, and one that comes by a return may have left
; them set, which gives no other page (the 4K parts do not look at PCLATH<4>); PCLATH<2:0> do
; not matter, as the bootloader makes no computed jump. So on the 4K parts, whose page needs
; one bit, W takes STATUS here already.
        if      FLASH_WORDS == 0x1000
        if      (HIGH (boot_entry) & 0x18) != 0x08
        error   "the reset words want the bootloader in page 1"
        endif
        else
        if      (HIGH (boot_entry) & 0x18) != 0x18
        error   "the reset words want the bootloader in page 3"
        endif
        endif
        org     0x0000
        clrf    INTCON                  ; interrupts off, and their enables and flags cleared
        if      FLASH_WORDS == 0x1000
        movf    STATUS, w               ; as the reset or the program left it
        bsf     PCLATH, 3
        goto    boot_status
        else
        bsf     PCLATH, 3
        bsf     PCLATH, 4
        goto    boot_entry
        endif

        org     BOOT_START(FLASH_WORDS)
start_tail                              ; bank 0, from start_program
        clrf    RCSTA
        clrf    PIR1
        clrf    PIR2
        clrf    PCLATH
        if      $ != RESET_SLOT(FLASH_WORDS)
        error   "the reset slot is out of place"
        endif
        org     RESET_SLOT(FLASH_WORDS) + RESET_WORDS   ; the slot: blank in this file
        goto    0x0004 & 0x7FF          ; PCLATH is 0 here

boot_entry                              ; any bank
        if      FLASH_WORDS != 0x1000
        movf    STATUS, w               ; as the reset or the program left it
        endif
boot_status                             ; STATUS in W
        clrf    STATUS                  ; bank 0, IRP 0
        movwf   BOOT_STATUS_RAM
        bsf     STATUS, RP0
        bsf     STATUS, RP1             ; bank 3
        movf    EECON1, w
        call    write_wait              ; a data EEPROM write that the program began; -> bank 2
        movwf   BOOT_EECON1_RAM         ; EECON1 as it was before the wait (W is kept)
        movlw   0xFF
        bsf     STATUS, RP0             ; bank 3
        movwf   OPTION_REG              ; the prescaler to the watchdog, as after a reset
        bcf     STATUS, RP1             ; bank 1
        movwf   TRISC                   ; RC6 and RC7 to the USART, which drives TX itself
        movlw   SPBRG_VALUE
        movwf   SPBRG
        movlw   (1 << TXEN) | (BRGH_VALUE << BRGH)
        movwf   TXSTA
        bcf     STATUS, RP0             ; bank 0
        movlw   (1 << SPEN) | (1 << CREN)
        movwf   RCSTA
        clrf    flags                   ; no session open
        bsf     STATUS, RP1             ; bank 2, where the command loop runs
        movlw   ENTRY_PERIODS
        goto    loop_set

#include "session.inc"
#include "request.inc"
#include "address.inc"
#include "frame.inc"
#include "group.inc"
#include "marker.inc"
#include "self_write.inc"
#include "serial.inc"
#include "read.inc"
        if      CHECKSUM_COMMAND
#include "checksum.inc"
        endif
        if      IDENTIFY_COMMAND
#include "identify.inc"
        endif

        if      $ > FLASH_WORDS
        error   "the bootloader has outgrown its region"
        endif
BOOT_USED       equ     $ - BOOT_START(FLASH_WORDS)

        end
