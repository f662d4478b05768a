; A test program for the simulated chip's self-writes: it takes commands of five bytes from the
; line, OP AH AL DH DL, and answers each with four, CH CL RH RL:
;   'W'  writes the program word DH:DL at AH:AL
;   'E'  writes the data EEPROM byte DL at AL
;   'R'  writes nothing
; then reads back the word at AH:AL (program memory for W and R, the EEPROM byte for E) into
; RH:RL. CH:CL counts the polls of EECON1.WR that found it still set after the write (0 for R):
; none when the CPU was halted through the write, many when it ran on. RB0 is high from just
; before the unlock sequence until WR is seen clear, so its edges time the write.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate>; BRGH=1.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"

; The command's bytes are used in banks 0 and 2, the poll count in banks 1 and 3 only: the 8K
; parts show 0x70..0x7F in every bank, but the 4K parts show it in banks 0 and 2 only, banks 1
; and 3 sharing other RAM there, and WR is polled in bank 3.
        cblock  0x70
        op
        adr_h
        adr_l
        dat_h
        dat_l
        count_h
        count_l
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

command:
        call    getc
        movwf   op
        call    getc
        movwf   adr_h
        call    getc
        movwf   adr_l
        call    getc
        movwf   dat_h
        call    getc
        movwf   dat_l
        banksel EECON1
        clrf    count_h
        clrf    count_l
        banksel EEADR
        movf    adr_h, W
        movwf   EEADRH
        movf    adr_l, W
        movwf   EEADR
        movf    dat_h, W
        movwf   EEDATH
        movf    dat_l, W
        movwf   EEDATA
        movf    op, W
        xorlw   'R'
        btfsc   STATUS, Z
        goto    read_back
        banksel PORTB
        bsf     PORTB, 0
        movf    op, W
        xorlw   'W'
        movlw   (1 << WREN)             ; EEPGD and WREN are set with the whole register: gpsim
        btfsc   STATUS, Z               ; leaves a bsf of EEPGD out on the 4K-word parts
        movlw   (1 << EEPGD) | (1 << WREN)
        banksel EECON1
        movwf   EECON1
        movlw   0x55
        movwf   EECON2
        movlw   0xAA
        movwf   EECON2
        bsf     EECON1, WR
        nop
        nop
write_wait:
        btfss   EECON1, WR
        goto    write_done
        incf    count_l, F
        btfsc   STATUS, Z
        incf    count_h, F
        goto    write_wait
write_done:
        bcf     EECON1, WREN
        banksel PORTB
        bcf     PORTB, 0

read_back:
        movf    op, W
        xorlw   'E'
        movlw   (1 << EEPGD)
        btfsc   STATUS, Z
        movlw   0
        banksel EECON1
        movwf   EECON1
        bsf     EECON1, RD
        nop
        nop
        banksel EEDATA
        movf    EEDATH, W
        movwf   dat_h
        movf    EEDATA, W
        movwf   dat_l
        movf    op, W
        xorlw   'E'
        btfsc   STATUS, Z
        clrf    dat_h                   ; an EEPROM byte has no high byte
        banksel EECON1
        movf    count_h, W
        call    send
        banksel EECON1
        movf    count_l, W
        call    send
        movf    dat_h, W
        call    send
        movf    dat_l, W
        call    send
        goto    command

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
