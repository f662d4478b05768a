; A program for a bootloader to load and start: it writes four data EEPROM bytes the way code
; for the older PICs without self-write does (the 16C84 and 16F84 have no EEPGD and no EEADRH):
; EEADR, EEDATA, WREN, the 55h/AAh sequence and WR, then it waits for WR to clear, without ever
; touching EECON1.EEPGD or EEADRH. After the last byte it sets RB0 (one edge for
; hexpush-chip --watch=rb0) and waits for ever.
;
;   EEPROM 0x60 = C0, 0x61 = C1, 0x62 = C2, 0x63 = C3
;
; What it shows: a bootloader that starts it with EECON1.EEPGD still set from its own program
; writes makes these writes go to program memory instead, to the words EEADRH:EEADR: 0x0060 up
; with EEADRH 0 (past the program's own code, so that it still ends with its edge), the
; bootloader's own region with EEADRH left at its page. One that leaves EEADRH other than 0
; sends them to the wrong EEPROM bytes too (gpsim takes EEADRH into the EEPROM's address).
; The reset words jump to the program's code at 0x0004 up, so the bootloader's region
; (0x1D00-0x1FFF, or 0x0D00-0x0FFF on the 4K parts) is never touched: the same file fits every
; chip the bootloader serves. Interrupts stay off.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

FIRST_BYTE      equ     0x60            ; the first EEPROM address written
FIRST_VALUE     equ     0xC0            ; its value; each next byte holds one more
BYTES           equ     4

        cblock  0x70                    ; common RAM, the same in every bank
        address
        value
        left
        endc

        org     0                       ; the reset words: PCLATH is 0 when they run
        goto    start

        org     4
start:
        banksel PORTB
        bcf     PORTB, 0
        banksel TRISB
        bcf     TRISB, 0
        movlw   FIRST_BYTE
        movwf   address
        movlw   FIRST_VALUE
        movwf   value
        movlw   BYTES
        movwf   left

next_byte:
        banksel EEADR                   ; bank 2; EEADRH is left as it is
        movf    address, W
        movwf   EEADR
        movf    value, W
        movwf   EEDATA
        banksel EECON1                  ; bank 3; EEPGD is left as it is
        bsf     EECON1, WREN
        movlw   0x55
        movwf   EECON2
        movlw   0xAA
        movwf   EECON2
        bsf     EECON1, WR
write_wait:
        btfsc   EECON1, WR
        goto    write_wait
        incf    address, F
        incf    value, F
        decfsz  left, F
        goto    next_byte

        banksel PORTB
        bsf     PORTB, 0                ; done: the one edge on RB0
done:
        goto    done

        end
