; A program for the bootloader to load and start, which leaves the watchdog short for the
; bootloader: it opens the USART at the bootloader's speed and sends REPORT and OPTION_REG as it
; found it, then gives the prescaler to TMR0 (OPTION_REG PSA clear, after a clrwdt as the
; datasheet asks), so that the watchdog runs at its base period (7 to 33 ms on silicon, shorter
; than a self-write's 8 ms stall with a few more around it), toggles RB0 and goes back to the
; bootloader with goto 0x0000. A bootloader that sets OPTION_REG at its entry starts it again with
; OPTION_REG FF (prescaler to the watchdog); one that keeps it as it finds it may be reset by the
; watchdog in the middle of the next download.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate> (default 20 MHz, 9600 baud).
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_ON & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"
REPORT          equ     0x4F            ; the report's first byte

        cblock  0x20
        found_option
        endc

        org     0
        goto    start

        org     4
start:
        banksel OPTION_REG
        movf    OPTION_REG, W
        banksel found_option
        movwf   found_option
        open_line
        movlw   REPORT
        call    send
        movf    found_option, W
        call    send
        banksel TXSTA
sent:                                   ; the report leaves the line before the bootloader has it
        btfss   TXSTA, TRMT
        goto    sent
        banksel TRISB
        bcf     TRISB, 0
        clrwdt
        movlw   b'11010000'             ; TMR0 on the clock, the prescaler (1:2) to TMR0
        movwf   OPTION_REG
        banksel PORTB
        movlw   0x01
        xorwf   PORTB, F
        clrf    PCLATH
        goto    0x0000

; W onto the line once the transmitter is empty; returns in bank 0.
send:
        banksel TXSTA
send_wait:
        btfss   TXSTA, TRMT
        goto    send_wait
        banksel TXREG
        movwf   TXREG
        return

        end
