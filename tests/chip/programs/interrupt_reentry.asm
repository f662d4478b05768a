; A program for a bootloader to load and start: an interrupt-driven USART program that goes back
; to the bootloader with `goto 0x0000` as soon as a byte arrives, in as bad a state as a program
; can leave the chip in. It opens the USART at the bootloader's own speed (BRGH 1), sends READY
; (5A) once it runs, enables RCIE, PEIE and GIE and waits in bank 3 with IRP set. Its handler
; takes every received byte and sets a flag; the main loop then starts a data EEPROM write
; (EEPROM 0x7E = A7) and, without waiting for it, jumps to 0x0000 with:
;   GIE, PEIE and RCIE set (a byte that arrives then interrupts at once, into this handler)
;   bank 3 and IRP set (STATUS 0xE0 | flags): the bootloader's RAM and FSR point elsewhere
;   EECON1 with WREN and WR set (the write still under way), EEADR 0x7E, EEDATA A7
;   PCLATH 0x07 (bits 4:3 clear, as the goto needs; the rest left from the main loop)
;   the USART on, TXSTA, RCSTA, SPBRG and TRISC as this program set them
;
; What it shows: a bootloader whose entry at 0x0000 does not first clear INTCON loses the line's
; bytes to this handler (RCREG read, RCIF cleared) and never answers the host, or runs the
; handler in the middle of its own code; one that does not select bank 0 (and clear IRP) before
; it uses its RAM writes the wrong registers; one that touches EECON1 or the EEPROM's registers
; before the write has finished spoils the byte 0x7E. A bootloader that copes answers the
; host's next sync, takes a new download, and the EEPROM holds 0x7E = A7.
;
; The reset words jump to the program's code, which sits at 0x0004 up (the handler first), far
; below the bootloader's region: the same file fits every chip the bootloader serves. Run on its
; own (as a chip's firmware), its own 0x0000 starts it again: it waits for that EEPROM write to
; finish and sends READY again.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate> (default 20 MHz, 9600 baud).
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected by hand, noted
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"
READY           equ     0x5A            ; sent once the program runs
EE_ADDRESS      equ     0x7E            ; the EEPROM byte written on the way out (4K parts too)
EE_VALUE        equ     0xA7

        cblock  0x70                    ; common RAM, the same in every bank
        w_save
        status_save
        flag                            ; bit 0: a byte has arrived
        endc

        org     0                       ; the reset words: PCLATH is 0 when they run
        goto    start

        org     4                       ; the interrupt vector
handler:
        movwf   w_save
        swapf   STATUS, W
        clrf    STATUS                  ; bank 0
        movwf   status_save
        btfsc   RCSTA, OERR
        goto    overrun
        btfss   PIR1, RCIF
        goto    handler_end
        movf    RCREG, W                ; takes the byte, clears RCIF
        bsf     flag, 0
handler_end:
        swapf   status_save, W
        movwf   STATUS
        swapf   w_save, F
        swapf   w_save, W
        retfie
overrun:
        bcf     RCSTA, CREN
        bsf     RCSTA, CREN
        bsf     flag, 0
        goto    handler_end

start:
        clrf    INTCON                  ; when started again by its own 0x0000
        clrf    flag
        banksel EECON1
ee_wait:                                ; the write it started on its way out, if it did
        btfsc   EECON1, WR
        goto    ee_wait
        banksel TRISC
        bsf     TRISC, 7
        open_line
        banksel PIE1
        bsf     PIE1, RCIE
        banksel TXREG
        movlw   READY
        movwf   TXREG
        movlw   (1 << GIE) | (1 << PEIE)
        movwf   INTCON

        bsf     STATUS, IRP             ; bank 3, and indirect addressing in banks 2 and 3
        bsf     STATUS, RP1
        bsf     STATUS, RP0
        movlw   0x07                    ; a goto takes only PCLATH<4:3>
        movwf   PCLATH
wait:                                   ; bank 3
        btfss   flag, 0
        goto    wait

        bcf     STATUS, RP0             ; bank 2
        clrf    EEADRH
        movlw   EE_ADDRESS
        movwf   EEADR
        movlw   EE_VALUE
        movwf   EEDATA
        bsf     STATUS, RP0             ; bank 3
        bcf     EECON1, EEPGD
        bsf     EECON1, WREN
        bcf     INTCON, GIE             ; no interrupt inside the sequence
        movlw   0x55
        movwf   EECON2
        movlw   0xAA
        movwf   EECON2
        bsf     EECON1, WR
        bsf     INTCON, GIE
        goto    0x0000                  ; bank 3, IRP, interrupts on, the write under way

        end
