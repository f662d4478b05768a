; A test program for the simulated chip's watchdog, run with the watchdog on in its
; configuration word. At the power-on it takes two bytes from the line, clearing the watchdog
; while it waits: OPTION_REG's value for the watchdog's prescaler and a count of clears, which
; it keeps in RAM through every later reset. At every start it then sends one report byte,
; REPORT with STATUS's TO and PD as the reset left them (set after the power-on, TO clear after
; a watchdog reset), gives OPTION_REG its value, and clears the watchdog that many times about
; 5 ms apart (under the watchdog's shortest period on silicon, 7 ms), sending '.' after each;
; then it waits without clrwdt until the watchdog resets the chip, which starts it again. So
; the line carries, per start, the report and as many dots as the count says.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate>; BRGH=1.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_ON & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"

REPORT          equ     0x60            ; the report's bits beside TO and PD
PAUSE_LOOPS     equ     33              ; 33 x 256 x 3 cycles: about 5 ms at 20 MHz

        cblock  0x20                    ; bank 0; a reset leaves RAM as it was
        report
        option_bits                     ; from the line at the power-on
        clear_count                     ; from the line at the power-on
        clears
        outer
        inner
        endc

        org     0
        goto    start

        org     4
start:
        movf    STATUS, W               ; TO and PD before clrwdt sets them
        andlw   (1 << NOT_TO) | (1 << NOT_PD)
        iorlw   REPORT
        banksel report
        movwf   report
        open_line
        btfss   report, NOT_TO          ; a watchdog reset: the settings are in RAM
        goto    settled
        call    receive
        movwf   option_bits
        call    receive
        movwf   clear_count
settled:
        clrwdt                          ; as the datasheet asks before the prescaler moves
        movf    option_bits, W
        banksel OPTION_REG
        movwf   OPTION_REG
        banksel report
        movf    report, W
        call    send
        movf    clear_count, W
        movwf   clears
clear_next:
        movf    clears, F
        btfsc   STATUS, Z
        goto    run_out
        call    pause
        clrwdt
        movlw   '.'
        call    send
        decf    clears, F
        goto    clear_next
run_out:
        goto    run_out                 ; until the watchdog resets the chip

; The next byte from the line into W, clearing the watchdog while it waits; bank 0 -> bank 0.
receive:
        clrwdt
        btfss   PIR1, RCIF
        goto    receive
        movf    RCREG, W
        return

; About 5 ms; bank 0 -> bank 0.
pause:
        movlw   PAUSE_LOOPS
        movwf   outer
pause_outer:
        clrf    inner
pause_inner:
        decfsz  inner, F
        goto    pause_inner
        decfsz  outer, F
        goto    pause_outer
        return

; W onto the line once the transmitter is empty; bank 0 -> bank 0.
send:
        banksel TXSTA
send_wait:
        btfss   TXSTA, TRMT
        goto    send_wait
        banksel TXREG
        movwf   TXREG
        return

        end
