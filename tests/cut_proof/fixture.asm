; fixture.asm - the program that the cut proof downloads, as two files that differ in a few
; words: file A (-D IDENTITY=0x41, "A") and file B (-D IDENTITY=0x42, "B"). B changes a reset
; word, the word that loads the identity, a word of the table and an EEPROM byte. Started, the
; program says at once which file it is: it opens the line and sends its identity byte about
; every 20 ms, for ever, so that a host on the line hears which program a board starts. What
; the host sends it, it reads and drops: gpsim keeps the bytes that the USART holds across a
; reset (silicon does not), and the bootloader would find them there after the next one.
;
; Its data words carry the protocol's command bytes in their low bytes (E3, ED, EA, E9, E4, E7:
; in the two reset words that never run, in a table and in the data EEPROM), so that a frame
; that a damaged byte makes the bootloader read as commands puts them in its way.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate> -D IDENTITY=<byte>; the same file serves every
; chip the bootloader does.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"

#if IDENTITY == 0x41
CHANGED_RESET_BYTE      equ     0xE3
CHANGED_TABLE_BYTE      equ     0xEA
#else
CHANGED_RESET_BYTE      equ     0xED
CHANGED_TABLE_BYTE      equ     0xE9
#endif

        cblock  0x20
        outer
        inner
        endc

        org     0x0000
        clrf    PCLATH
        goto    start
        retlw   CHANGED_RESET_BYTE      ; data: never run, the goto above leaves first
        retlw   0xEA

        org     0x0004
start:
        ; TX high at once: the bootloader leaves RC6 an input, which gpsim takes for low, and a
        ; long low there is a start bit to the host. Then a short pause before the USART: in
        ; gpsim a USART opened within a few cycles of the bootloader's closing it after its
        ; last reply stays silent, its TX pin low.
        banksel PORTC
        bsf     PORTC, 6
        banksel TRISC
        bcf     TRISC, 6
        banksel PORTC
        movlw   100                     ; 300 cycles
        movwf   outer
settle:
        decfsz  outer, F
        goto    settle
        open_line
again:
        movlw   IDENTITY
        movwf   TXREG                   ; empty by now: the last byte left 20 ms ago
        movlw   130                     ; 130 x 777 cycles: 20 ms at 20 MHz
        movwf   outer
pause_outer:
        clrf    inner
pause_inner:
        decfsz  inner, F
        goto    pause_inner
        btfsc   RCSTA, OERR             ; what the host sends is read and dropped
        bcf     RCSTA, CREN
        bsf     RCSTA, CREN
        btfsc   PIR1, RCIF
        movf    RCREG, W
        decfsz  outer, F
        goto    pause_outer
        goto    again

; A table that nothing reads: its low bytes are command bytes.
        org     0x0040
        retlw   0xE3
        retlw   0xED
        retlw   CHANGED_TABLE_BYTE
        retlw   0xE9
        retlw   0xE4
        retlw   0xE7
        retlw   0xED
        retlw   0xE3

        org     0x2100
        de      0xE3, 0xED, 0xEA, 0xE9, 0xE4, 0xE7, IDENTITY, 0x5A
        end
