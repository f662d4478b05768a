; A test program for the simulated chip's USART as silicon has it. It opens the line as the
; datasheet asks (DS30292 10.0: TRISC<7:6> set, the USART drives TX itself) and answers every
; byte from the line with that byte + 1, except:
;   'I'  keeps TRISC<6> set from now on (as after a reset), answered 'J'
;   'O'  keeps TRISC<6> cleared from now on (RC6 an output, as older code has it), answered 'P'
;   'R'  releases RC6 to the port: SPEN cleared, the port drives RC6 low for about four
;        frames and then high, then the USART is opened again and 'S' answered. The host hears
;        the low as a break (a 00 with a framing error) before the 'S'.
;   'L'  runs the baud-rate generator at its low speed (BRGH cleared, TXEN kept) for about
;        three of its slow periods, then at the line's speed again, answered 'M'
;   'C'  cuts a byte short: writes 00 to TXREG and at once turns the transmitter off (TXSTA
;        cleared) and on again, then sends TXSTA as read after each of those two writes and
;        the count (2 bytes, high first) of the polls that found TRMT clear before the first
;        of them could go, in place of an answer: 02 26 00 00, the transmitter reset by
;        TXEN's clearing (its shift register empty, the 00 never sent).
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate>; BRGH=1.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"
RELEASE         equ     'R'
TX_INPUT        equ     'I'
TX_OUTPUT       equ     'O'
CUT             equ     'C'
LOW_SPEED       equ     'L'
; wait's counts for about four frames and about one (a frame: 10 bits of CLOCK / 4 / BAUD cycles)
FOUR_FRAMES     equ     (40 * CLOCK) / (4 * 768 * BAUD) + 1
ONE_FRAME       equ     (10 * CLOCK) / (4 * 768 * BAUD) + 1

        cblock  0x20                    ; bank 0, where they are used
        byte
        tx_output                       ; bit 0: TRISC<6> cleared while the USART is open
        txsta_off                       ; TXSTA after the transmitter was turned off
        txsta_on                        ; and after it was turned on again
        count_h
        count_l
        delay_0
        delay_1
        endc

        org     0
        goto    start

        org     4
start:
        clrf    tx_output
        call    open_usart

next_byte:
        call    getc
        movwf   byte
        xorlw   CUT
        btfsc   STATUS, Z
        goto    cut
        movf    byte, W
        xorlw   RELEASE
        btfsc   STATUS, Z
        call    release
        movf    byte, W
        xorlw   LOW_SPEED
        btfsc   STATUS, Z
        call    low_speed
        movf    byte, W
        xorlw   TX_INPUT
        btfsc   STATUS, Z
        bcf     tx_output, 0
        movf    byte, W
        xorlw   TX_OUTPUT
        btfsc   STATUS, Z
        bsf     tx_output, 0
        call    set_tx_direction
        incf    byte, W
        call    send
        goto    next_byte

; The USART opened at the line's speed, TRISC<6> as tx_output says. Returns in bank 0.
open_usart:
        open_line
set_tx_direction:                       ; bank 0 -> bank 0
        movf    tx_output, W
        banksel TRISC
        bsf     TRISC, 6
        andlw   1
        btfss   STATUS, Z
        bcf     TRISC, 6
        banksel PORTC
        return

; SPEN cleared: RC6 is the port's. The port drives it low for about four frames, then high for
; one, and the USART takes it back. Returns in bank 0.
release:
        banksel RCSTA
        clrf    RCSTA
        banksel PORTC
        bcf     PORTC, 6
        banksel TRISC
        bcf     TRISC, 6
        banksel PORTC
        movlw   FOUR_FRAMES
        call    wait
        banksel PORTC
        bsf     PORTC, 6
        movlw   ONE_FRAME
        call    wait
        goto    open_usart

; BRGH cleared for about three periods of the generator at its low speed (64 cycles of the clock
; a bit, not 16), then set again. Bank 0 -> bank 0.
low_speed:
        banksel TXSTA
        movlw   (1 << TXEN)
        movwf   TXSTA
        banksel PORTC
        movlw   ONE_FRAME
        call    wait
        banksel TXSTA
        movlw   (1 << TXEN) | (1 << BRGH)
        movwf   TXSTA
        banksel PORTC
        return

; TXREG written and the transmitter turned off at once, and on again; what TXSTA read and
; how long TRMT stayed clear then go on the line. Bank 0 -> next_byte. TXSTA is in bank 1,
; TXREG and the variables in bank 0.
cut:
        bsf     STATUS, RP0             ; bank 1
cut_idle:
        btfss   TXSTA, TRMT
        goto    cut_idle
        bcf     STATUS, RP0             ; bank 0
        clrf    TXREG
        bsf     STATUS, RP0             ; bank 1
        clrf    TXSTA
        movf    TXSTA, W
        bcf     STATUS, RP0             ; bank 0
        movwf   txsta_off
        bsf     STATUS, RP0             ; bank 1
        movlw   (1 << TXEN) | (1 << BRGH)
        movwf   TXSTA
        movf    TXSTA, W
        bcf     STATUS, RP0             ; bank 0
        movwf   txsta_on
        clrf    count_h
        clrf    count_l
cut_wait:                               ; up to 4096 polls, longer than a frame
        bsf     STATUS, RP0             ; bank 1
        btfsc   TXSTA, TRMT
        goto    cut_report
        bcf     STATUS, RP0             ; bank 0
        incf    count_l, F
        btfsc   STATUS, Z
        incf    count_h, F
        btfss   count_h, 4
        goto    cut_wait
cut_report:
        bcf     STATUS, RP0             ; bank 0
        movf    txsta_off, W
        call    send
        movf    txsta_on, W
        call    send
        movf    count_h, W
        call    send
        movf    count_l, W
        call    send
        goto    next_byte

; About W times 768 instruction cycles. Bank 0.
wait:
        movwf   delay_1
        clrf    delay_0
wait_loop:
        decfsz  delay_0, F
        goto    wait_loop
        decfsz  delay_1, F
        goto    wait_loop
        return

; The next byte from the line into W; returns in bank 0.
getc:
        banksel RCSTA
        btfss   RCSTA, OERR
        goto    getc_wait
        bcf     RCSTA, CREN
        bsf     RCSTA, CREN
getc_wait:
        btfss   PIR1, RCIF
        goto    getc_wait
        movf    RCREG, W
        return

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
