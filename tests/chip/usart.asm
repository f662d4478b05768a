; A test program for the simulated chip's USART as silicon has it. It opens the line as the
; datasheet asks (DS30292 10.0: TRISC<7:6> set, the USART drives TX itself) and answers every
; byte from the line with that byte + 1, except:
;   'I'  keeps TRISC<6> set from now on (as after a reset), answered 'J'
;   'O'  keeps TRISC<6> cleared from now on (RC6 an output, as older code has it), answered 'P'
;   'R'  releases RC6 to the port: SPEN cleared, the port drives RC6 low for about four
;        frames and then high, then the USART is opened again and 'S' answered. The host hears
;        the low as a break (a 00 with a framing error) before the 'S'.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate>; BRGH=1.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"
RELEASE         equ     'R'
TX_INPUT        equ     'I'
TX_OUTPUT       equ     'O'
; wait's counts for about four frames and about one (a frame: 10 bits of CLOCK / 4 / BAUD cycles)
FOUR_FRAMES     equ     (40 * CLOCK) / (4 * 768 * BAUD) + 1
ONE_FRAME       equ     (10 * CLOCK) / (4 * 768 * BAUD) + 1

        cblock  0x70                    ; seen from every bank
        byte
        tx_output                       ; bit 0: TRISC<6> cleared while the USART is open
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
        xorlw   RELEASE
        btfsc   STATUS, Z
        call    release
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
set_tx_direction:                       ; returns in bank 0
        banksel TRISC
        bsf     TRISC, 6
        btfsc   tx_output, 0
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
        movlw   FOUR_FRAMES
        call    wait
        banksel PORTC
        bsf     PORTC, 6
        movlw   ONE_FRAME
        call    wait
        goto    open_usart

; About W times 768 instruction cycles. Any bank.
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
