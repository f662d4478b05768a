; blink.asm - minimal PIC16F877 test program for HEXPUSH
;
; Toggles RB0 (PORTB bit 0) roughly every half second with a software
; delay loop, assuming a 20 MHz crystal (HS oscillator).  The code sits
; at the bottom of program memory (0x0000..) and stays well clear of
; the top of the 8K-word space, where a resident bootloader would live.
;
; Besides the program words, the HEX file carries:
;   - the configuration word (word address 0x2007, byte address 0x400E)
;   - a few data-EEPROM bytes (word address 0x2100, byte address 0x4200)
;
; Build:  gpasm -p p16f877 -a inhx8m -o blink.hex blink.asm

        #include <p16f877.inc>
        errorlevel -302         ; "register not in bank 0" reminders

        ; HS crystal, no watchdog, power-up timer on, brown-out reset off,
        ; RB3 as plain I/O (no LVP), no code/data protection, flash
        ; self-write left enabled, debugger off.
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_OFF & _LVP_OFF & _CPD_OFF & _WRT_ON & _DEBUG_OFF & _CP_OFF

        cblock  0x20            ; bank 0 general-purpose RAM
        cnt_lo
        cnt_mid
        cnt_hi
        endc

;----------------------------------------------------------------------
        org     0x0000          ; reset vector
        clrf    PCLATH          ; make sure we are in page 0
        goto    start

        org     0x0004          ; interrupt vector (interrupts unused)
        retfie

start:
        bcf     STATUS, RP1     ; bank 1
        bsf     STATUS, RP0
        clrf    TRISB           ; PORTB all outputs
        bcf     STATUS, RP0     ; back to bank 0
        clrf    PORTB

loop:
        movlw   0x01            ; toggle RB0
        xorwf   PORTB, f
        call    delay
        goto    loop

; delay: about 13 * 256 * 256 * 3 cycles ~= 2.5 M cycles ~= 0.5 s @ 20 MHz
delay:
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

;----------------------------------------------------------------------
        org     0x2100          ; data EEPROM
        de      "HEXPUSH", 0x00
        de      0x01, 0x02, 0x55, 0xAA

        end
