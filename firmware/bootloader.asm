; bootloader.asm - HEXPUSH's serial bootloader for the PIC16F877 and 16F876 (the default), and
; with `gpasm -p p16f874` (or p16f873) for the 16F874 and 16F873, whose memory is half as big.
; Build: gpasm [-p p16f874] [-D CLOCK=20000000] [-D BAUD=9600] -o boot.hex bootloader.asm
;
; This file holds the memory map, the reset jump, the entry window, the command loop and the
; start of the loaded program; serial.inc, frame.inc and self_write.inc hold the USART, the frame
; and the memory writes, clock.inc what the clock and the line speed make of the timing.
;
; Memory map (FLASH_WORDS = 8192, or 4096 on the 4K parts; from memory_map.inc: BOOT_WORDS,
; RESET_SLOT_OFFSET, RESET_WORDS, and the addresses ID_BASE, CONFIG_ADDRESS and EEPROM_BASE):
;   0x0000 .. 0x0003  the bootloader's own jump, never overwritten
;   BOOT_START = FLASH_WORDS - BOOT_WORDS (0x1F00, or 0x0F00) up to FLASH_WORDS - 1: the
;   bootloader, refused to frames. Its first words are fixed:
;     BOOT_START + 0   clrf PCLATH          the loaded program is started here, in bank 0
;     RESET_SLOT       RESET_WORDS words    the program's own words for 0x0000 .. 0x0003, which
;                                           run as after a reset (PCLATH 0, bank 0). In this
;                                           file: a jump back into the command loop, so with
;                                           no program loaded the bootloader stays.
;     after the slot   goto 0x0004          reset words that do not jump fall through to 0x0004
;   The code takes 232 of the region's 256 words (0x1F00 .. 0x1FE7), 236 on the 4K parts
;   (0x0F00 .. 0x0FEB), which check the end of their smaller EEPROM too; BOOT_USED in the
;   listing says how many. Nothing is erased: memory that a download does not
;   bring keeps what it held, in the reset slot too.
;
; After a reset the USART is opened and CMD_SYNC is awaited for the entry window (clock.inc):
; CMD_SYNC is answered with REPLY_SYNC and the command loop follows; other bytes are ignored;
; at the end of the window the loaded program starts. Between frames the command loop answers
; CMD_SYNC with REPLY_SYNC, takes a frame after CMD_WRITE (frame.inc), answers CMD_RUN with
; REPLY_DONE and starts the program, and ignores every other byte.
;
; Starting the program puts back the reset values of what the bootloader changed (RCSTA 0,
; TXSTA 0x02, SPBRG 0, TRISC 0xFF, PIR1 0, PIR2.EEIF clear; EECON1.WREN is clear after each
; write), selects bank 0 and jumps to BOOT_START.
;
; RAM: the frame's data bytes at 0x20..0x3F (bank 0, reached through FSR), the variables at
; 0x70..0x7A; the started program finds them as the bootloader left them, and PORTC<6> set.
; The variables are used in banks 0 and 2 only, where all four chips map them to the same RAM;
; in banks 1 and 3 the code keeps what it needs in W or STATUS.

        errorlevel -215                 ; a processor given with -p replaces this default
        list    p=16f877
        radix   dec                     ; plain numbers here and on the command line are decimal
        errorlevel -302                 ; "not in bank 0": the banks are set by hand, noted

        ifdef   __16F877
#include <p16f877.inc>
FLASH_WORDS     equ     0x2000
EEPROM_BYTES    equ     0x100
        endif
        ifdef   __16F876
#include <p16f876.inc>
FLASH_WORDS     equ     0x2000
EEPROM_BYTES    equ     0x100
        endif
        ifdef   __16F874
#include <p16f874.inc>
FLASH_WORDS     equ     0x1000
EEPROM_BYTES    equ     0x80
        endif
        ifdef   __16F873
#include <p16f873.inc>
FLASH_WORDS     equ     0x1000
EEPROM_BYTES    equ     0x80
        endif
        ifndef  FLASH_WORDS
        error   "the bootloader is for the 16F873, 16F874, 16F876 and 16F877"
        endif

#include "memory_map.inc"
#include "replies.inc"
#include "protocol.inc"
#include "clock.inc"

BOOT_START      equ     FLASH_WORDS - BOOT_WORDS
RESET_SLOT      equ     BOOT_START + RESET_SLOT_OFFSET

        if      LOW (BOOT_START) != 0
        error   "the address checks want the bootloader's region to start on a 256-word boundary"
        endif
        if      RESET_WORDS != 4 || LOW (RESET_SLOT) + RESET_WORDS > 0x100
        error   "the reset slot must hold the four reset words inside one 256-word block"
        endif

; HS oscillator (XT up to 4 MHz), watchdog off, power-up timer and brown-out reset on, no
; low-voltage programming, no code or data protection, self-write of program memory enabled,
; debugger off.
        if      CLOCK > 4000000
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CPD_OFF & _WRT_ENABLE_ON & _DEBUG_OFF & _CP_OFF
        else
        __CONFIG _XT_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CPD_OFF & _WRT_ENABLE_ON & _DEBUG_OFF & _CP_OFF
        endif

buffer          equ     0x20            ; the frame's data bytes, up to 32

        cblock  0x70
        frame_high                      ; the frame's first word address
        frame_low
        frame_bytes                     ; its N
        sum                             ; its checksum, less the data bytes received
        left                            ; bytes still to take or to walk
        storing                         ; 0: the walk only sorts addresses; 1: it stores
        word_high                       ; the address of the word under way
        word_low
        data_high                       ; that word
        data_low
        kind                            ; where it goes (frame.inc)
        endc
window_0        equ     frame_high      ; the entry window's counters, used before any frame
window_1        equ     frame_low
window_2        equ     frame_bytes

; The bootloader's own jump, in the reset words.
        org     0x0000
        movlw   HIGH (boot_entry)
        movwf   PCLATH
        goto    boot_entry
        nop

        org     BOOT_START
run_program                             ; bank 0, from start_program
        clrf    PCLATH
        ; The reset slot, as long as no program is loaded: back into the command loop.
        movlw   HIGH (stay)
        movwf   PCLATH
        goto    stay
        nop
        if      $ != RESET_SLOT + RESET_WORDS
        error   "the reset slot is out of place"
        endif
        goto    0x0004 & 0x7FF          ; PCLATH is 0 here

boot_entry                              ; after a reset: bank 0, PCLATH on this page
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
        goto    start_program

run_command
        movlw   REPLY_DONE
        call    putc
start_program                           ; bank 0
        call    tx_idle                 ; bank 1: the last reply has left the line
        clrf    TXSTA                   ; reads back 0x02: TRMT is set by the idle transmitter
        clrf    SPBRG
        movlw   0xFF
        movwf   TRISC
        bcf     STATUS, RP0             ; bank 0
        clrf    RCSTA
        clrf    PIR1
        bcf     PIR2, EEIF
        goto    run_program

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
        xorlw   CMD_RUN ^ CMD_WRITE
        btfss   STATUS, Z
        goto    command_loop
        ; CMD_WRITE: the frame follows (frame.inc)
#include "frame.inc"
#include "self_write.inc"
#include "serial.inc"

        if      $ > FLASH_WORDS
        error   "the bootloader has outgrown its region"
        endif
BOOT_USED       equ     $ - BOOT_START

        end
