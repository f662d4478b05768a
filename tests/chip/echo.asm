; A test program for the simulated chip: it answers every byte from the line with that byte + 1,
; toggling RB0 as each byte arrives, so that a test can see bytes, speeds and edges. A few bytes
; do more before they are answered:
;   00  sends 00, 01, 02 ... on the line for ever, until a reset (a chip that talks to nobody)
;   01  writes the program word 0800 = 1234 (self-write of flash)
;   03  writes the data EEPROM byte 10 = A5
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate>; BRGH=1.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"

        cblock  0x20
        counter
        endc

        org     0
        goto    start

        org     4
start:
        banksel PORTB
        clrf    PORTB
        banksel TRISB
        bcf     TRISB, 0
        open_line

next_byte:
        btfsc   RCSTA, OERR
        goto    overrun
        btfss   PIR1, RCIF
        goto    next_byte
        movlw   0x01
        xorwf   PORTB, F                ; RB0 toggles for each byte
        movf    RCREG, W
        btfsc   STATUS, Z
        goto    stream
        movwf   counter
        xorlw   0x01
        btfsc   STATUS, Z
        call    write_flash
        movf    counter, W
        xorlw   0x03
        btfsc   STATUS, Z
        call    write_eeprom
        incf    counter, W
        call    send
        goto    next_byte

overrun:
        bcf     RCSTA, CREN
        bsf     RCSTA, CREN
        goto    next_byte

; W onto the line once the transmitter is empty; returns in bank 0.
send:
        banksel TXSTA
send_wait:
        btfss   TXSTA, TRMT
        goto    send_wait
        banksel TXREG
        movwf   TXREG
        return

stream:
        clrf    counter
stream_next:
        movf    counter, W
        call    send
        incf    counter, F
        goto    stream_next

write_flash:
        banksel EEADR
        movlw   0x08
        movwf   EEADRH
        clrf    EEADR
        movlw   0x12
        movwf   EEDATH
        movlw   0x34
        movwf   EEDATA
        banksel EECON1
        bsf     EECON1, EEPGD
        goto    write_unlock

write_eeprom:
        banksel EEADR
        clrf    EEADRH                  ; gpsim takes it into the EEPROM's address too
        movlw   0x10
        movwf   EEADR
        movlw   0xA5
        movwf   EEDATA
        banksel EECON1
        bcf     EECON1, EEPGD
write_unlock:
        bsf     EECON1, WREN
        movlw   0x55
        movwf   EECON2
        movlw   0xAA
        movwf   EECON2
        bsf     EECON1, WR
        nop
        nop
write_wait:
        btfsc   EECON1, WR
        goto    write_wait
        bcf     EECON1, WREN
        banksel PORTB
        return

        end
