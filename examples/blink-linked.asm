; blink-linked.asm - blink.asm as relocatable code, for gplink with the script that keeps a
; program out of HEXPUSH's bootloader region on a PIC16F877 (or 16F876, 16F877A, 16F876A):
; RB0 toggles about every half second with a 20 MHz crystal.
;
; Build, with hexpush-16f877.inc and hexpush-16f877.lkr beside it (examples/ of the package, or
; examples/ in a build folder):
;   gpasm -c -p p16f877 blink-linked.asm
;   gplink -a inhx8m -s hexpush-16f877.lkr -o blink-linked.hex blink-linked.o

        #include <p16f877.inc>
        #include "hexpush-16f877.inc"
        errorlevel -302         ; "register not in bank 0" reminders

        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_OFF & _LVP_OFF & _CPD_OFF & _WRT_ON & _DEBUG_OFF & _CP_OFF

        udata
cnt_lo  res     1
cnt_mid res     1
cnt_hi  res     1

; The reset words: a start and nothing else, PCLATH set for the page of start (the bootloader
; runs them from its reset slot, docs/firmware.md).
RESET_WORDS code 0x0000
        movlw   HIGH start
        movwf   PCLATH
        goto    start

INTERRUPT code 0x0004
        retfie

MAIN    code
start:
        banksel TRISB
        clrf    TRISB           ; PORTB all outputs
        banksel PORTB
        clrf    PORTB
loop:
        movlw   0x01            ; toggle RB0
        xorwf   PORTB, f
        call    delay
        pagesel loop
        goto    loop

; about 13 * 256 * 256 * 3 cycles, 0.5 s at 20 MHz
delay:
        banksel cnt_hi
        movlw   D'13'
        movwf   cnt_hi
        clrf    cnt_mid
        clrf    cnt_lo
dly:
        decfsz  cnt_lo, f
        goto    dly
        decfsz  cnt_mid, f
        goto    dly
        decfsz  cnt_hi, f
        goto    dly
        return

EEDATA  code    0x2100
        de      "HEXPUSH", 0x00

        end
