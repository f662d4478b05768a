; bootloader.asm - HEXPUSH's serial bootloader for the PIC16F877 and 16F876 (the default), with
; `gpasm -p p16f874` (or p16f873) for the 16F874 and 16F873, whose memory is half as big, and
; with `gpasm -p p16f877a` (p16f876a, p16f874a, p16f873a) for the A parts, which write program
; memory in groups of four words.
; Build: gpasm [-p p16f874] [-D CLOCK=20000000] [-D BAUD=9600] [-D BROWN_OUT=1]
;        [-D READ_COMMAND=1] -o boot.hex bootloader.asm
;
; This file holds the memory map, the reset jump, the entry window, the command loop and the
; start of the loaded program; serial.inc, frame.inc, group.inc, marker.inc, self_write.inc and
; read.inc hold the USART, the frame, the group writes, the download marker, the memory access
; and the read command, clock.inc what the clock and the line speed make of the timing.
;
; Memory map (FLASH_WORDS = 8192, or 4096 on the 4K parts; from memory_map.inc: BOOT_WORDS,
; RESET_WORDS, MARKER_WORDS, the addresses ID_BASE, CONFIG_ADDRESS and EEPROM_BASE, and
; BOOT_START, RESET_SLOT and MARKER of FLASH_WORDS). Program memory is kept in aligned groups of
; four words, the unit in which the A parts write it; the reset slot and the marker have groups
; of their own.
;   0x0000 .. 0x0003  the bootloader's own jump, never overwritten
;   BOOT_START (0x1D00, or 0x0D00) up to FLASH_WORDS - 1: the bootloader, refused to frames:
;     BOOT_START + 0..2  the end of start_program
;     BOOT_START + 3     clrf PCLATH          the loaded program is started here, in bank 0
;     RESET_SLOT         RESET_WORDS words    the program's own words for 0x0000 .. 0x0003, which
;                                             run as after a reset (PCLATH 0, bank 0). In this
;                                             file: a jump back into the command loop, so with
;                                             no program loaded the bootloader stays.
;     after the slot     goto 0x0004          reset words that do not jump fall through to 0x0004
;     MARKER             MARKER_WORDS words   the download marker (marker.inc), not in the file
;   BOOT_USED in the listing says how many words the code takes. Nothing is erased: memory that
;   a download does not bring keeps what it held, in the reset slot too.
;
; After a reset the USART is opened and CMD_SYNC is awaited for the entry window (clock.inc):
; CMD_SYNC is answered with REPLY_SYNC and the command loop follows; other bytes are ignored. At
; the end of the window the loaded program starts if the last download was complete (the
; marker), and otherwise the command loop follows. Between frames the command loop answers
; CMD_SYNC with REPLY_SYNC, takes a frame after CMD_WRITE (frame.inc), answers a read after
; CMD_READ (read.inc; without READ_COMMAND, CMD_READ is no command), answers CMD_RUN with
; REPLY_DONE and starts the program, and ignores every other byte.
;
; A program may start the bootloader again with `goto 0x0000`, in any bank and with interrupts
; on: the reset words turn interrupts off before anything else, boot_entry selects bank 0.
;
; Starting the program puts back the reset values of what the bootloader changed (RCSTA 0,
; TXSTA 0x02, SPBRG 0, TRISC 0xFF, PIR1 0, PIR2.EEIF clear, INTCON 0) and clears EECON1 (EEPGD
; and WREN) and EEADRH, which a reset leaves as they are: a program that writes the data
; EEPROM without touching EEPGD then writes the EEPROM, not program memory. It selects bank 0
; and jumps to BOOT_START + 3.
;
; RAM: the frame's data bytes at 0x20..0x3F, the group under way at 0x40..0x47 and the marker's
; at 0x48..0x4F (bank 0, reached through FSR), the variables at 0x70..0x7E; the started program
; finds them as the bootloader left them, and PORTC<6> set. The variables are used in banks 0
; and 2 only, where all the chips map them to the same RAM; in banks 1 and 3 the code keeps what
; it needs in W or STATUS.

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
A_PART          equ     0
        endif
EEPROM_BYTES    equ     FLASH_WORDS / 32        ; 256 bytes on the 8K parts, 128 on the 4K parts

#include "memory_map.inc"
#include "replies.inc"
#include "protocol.inc"
#include "clock.inc"

        if      LOW (BOOT_START(FLASH_WORDS)) != 0
        error   "the address checks want the bootloader's region to start on a 256-word boundary"
        endif
        if      RESET_WORDS != 4 || (RESET_SLOT(FLASH_WORDS) & 3) != 0 || LOW (RESET_SLOT(FLASH_WORDS)) + RESET_WORDS > 0x100
        error   "the reset slot must be one aligned group of four words inside one 256-word block"
        endif
        if      MARKER_WORDS != 4 || (MARKER(FLASH_WORDS) & 3) != 0 || MARKER_OFFSET + MARKER_WORDS != BOOT_WORDS
        error   "the marker must be the region's last aligned group of four words"
        endif

; The configuration word: HS oscillator (XT up to 4 MHz), watchdog off, power-up timer on,
; brown-out reset on (BROWN_OUT=0: off, for boards below the brown-out voltage), no low-voltage
; programming, no code or data protection, self-write of all program memory enabled (the WRT
; bit of the 16F87x, WRT1:WRT0 of the A parts, whose names differ), debugger off.
        ifndef  BROWN_OUT
#define BROWN_OUT 1
        endif
; The read command (read.inc) is in unless READ_COMMAND=0: a product whose code must stay
; unreadable leaves it out, and its bootloader then ignores CMD_READ like any unknown byte.
        ifndef  READ_COMMAND
#define READ_COMMAND 1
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
        if      A_PART
CONFIG_WRT      equ     _WRT_OFF                ; A parts: no write protection
        else
CONFIG_WRT      equ     _WRT_ENABLE_ON          ; 16F87x: EECON writes allowed
        endif
        __CONFIG CONFIG_OSC & _WDT_OFF & _PWRTE_ON & CONFIG_BOR & _LVP_OFF & _CPD_OFF & CONFIG_WRT & _DEBUG_OFF & _CP_OFF

buffer          equ     0x20            ; the frame's data bytes, up to 32
GROUP           equ     0x40            ; the group of four words under way, each high byte first
MARKER_BUFFER   equ     0x48            ; the marker's four words, likewise

        cblock  0x70
        frame_high                      ; the frame's first word address
        frame_low
        frame_bytes                     ; its N
        sum                             ; its checksum, less the data bytes received; then a
                                        ; scratch byte of the writes
        left                            ; bytes still to take or to walk
        word_high                       ; the address of the word under way
        word_low
        data_high                       ; that word; while the frame comes in: its line errors
        data_low
        kind                            ; where it goes (frame.inc)
        group_high                      ; the group under way (group.inc); bit 7 set: none
        group_low
        changes                         ; scratch of the group writes
        group_dirty                     ; bit 0: a word of the group under way differs from flash
        family_known                    ; bit 0: the chip has shown its family (group.inc)
        endc
window_0        equ     frame_high      ; the entry window's counters, used before any frame
window_1        equ     frame_low
window_2        equ     frame_bytes
gap_0           equ     word_low        ; the frame's byte gap counters, used before the walk
gap_1           equ     word_high

; The bootloader's own jump, in the reset words. Interrupts go off first: a program that jumps
; here may have them on, and none may run while the bootloader has the chip.
        org     0x0000
        clrf    INTCON
        movlw   HIGH (boot_entry)
        movwf   PCLATH
        goto    boot_entry

        org     BOOT_START(FLASH_WORDS)
start_tail                              ; bank 0, from start_program
        clrf    PIR1
        bcf     PIR2, EEIF
        clrf    INTCON
run_program
        clrf    PCLATH
        if      $ != RESET_SLOT(FLASH_WORDS)
        error   "the reset slot is out of place"
        endif
        ; The reset slot, as long as no program is loaded: back into the command loop. The read
        ; command knows these four words (SLOT_SHIPPED_0..3 in read.inc): a slot that holds them
        ; reads as blank.
        movlw   HIGH (stay)
        movwf   PCLATH
        goto    stay
        nop
        goto    0x0004 & 0x7FF          ; PCLATH is 0 here

boot_entry                              ; after a reset, or a program's goto 0x0000
        clrf    STATUS                  ; bank 0, IRP 0
        bsf     STATUS, RP0
        bsf     STATUS, RP1             ; bank 3
        call    unlock_write_wait       ; a data EEPROM write that the program began ends first
        clrf    STATUS                  ; bank 0
        clrf    family_known
        call    serial_open
        movlw   LOW (WINDOW_0)
        movwf   window_0
        movlw   LOW (WINDOW_1)
        movwf   window_1
        movlw   LOW (WINDOW_2)
        movwf   window_2
window                                  ; 13 cycles without a byte
        call    rx_poll
        btfss   STATUS, C
        goto    window_count
        xorlw   CMD_SYNC
        btfsc   STATUS, Z
        goto    answer_sync
window_count
        decfsz  window_0, f
        goto    window
        decfsz  window_1, f
        goto    window
        decfsz  window_2, f
        goto    window
        bsf     STATUS, RP1             ; bank 2
        call    marker_is_done          ; only a complete download starts
        bcf     STATUS, RP1             ; bank 0
        btfss   STATUS, Z
        goto    command_loop
        goto    start_program

run_command                             ; bank 0
        bsf     STATUS, RP1             ; bank 2
        call    marker_set              ; the download is complete
        movlw   WRITE_FAILED
        btfss   STATUS, Z
        goto    reply
        movlw   REPLY_DONE
        call    putc                    ; -> bank 0
start_program                           ; bank 0
        call    tx_idle                 ; bank 1: the last reply has left the line
        clrf    TXSTA                   ; reads back 0x02: TRMT is set by the idle transmitter
        clrf    SPBRG
        movlw   0xFF
        movwf   TRISC
        bsf     STATUS, RP1             ; bank 3
        clrf    EECON1                  ; EEPGD and WREN clear
        bcf     STATUS, RP0             ; bank 2
        clrf    EEADRH
        clrf    STATUS                  ; bank 0
        clrf    RCSTA
        goto    start_tail

stay                                    ; the reset slot's jump with no program loaded
        call    serial_open
        goto    command_loop

answer_sync
        movlw   REPLY_SYNC
reply                                   ; sends W, any bank; then the next command
        call    putc

command_loop                            ; bank 0
        call    getc
        xorlw   CMD_SYNC
        btfsc   STATUS, Z
        goto    answer_sync
        xorlw   CMD_SYNC ^ CMD_RUN
        btfsc   STATUS, Z
        goto    run_command
        if      READ_COMMAND
        xorlw   CMD_RUN ^ CMD_READ
        btfsc   STATUS, Z
        goto    read_command
        xorlw   CMD_READ ^ CMD_WRITE
        else
        xorlw   CMD_RUN ^ CMD_WRITE
        endif
        btfss   STATUS, Z
        goto    command_loop
        goto    frame                   ; CMD_WRITE: the frame (frame.inc), in any include order

#include "frame.inc"
#include "group.inc"
#include "marker.inc"
#include "self_write.inc"
#include "serial.inc"
        if      READ_COMMAND
#include "read.inc"
        endif

        if      $ > MARKER(FLASH_WORDS)
        error   "the bootloader has outgrown its region"
        endif
BOOT_USED       equ     $ - BOOT_START(FLASH_WORDS)

        end
