; eeprom-counter.asm - a PIC16F877 program (gpasm syntax) that counts its starts in the data
; EEPROM: the example of a program that reads its own program memory and then writes the EEPROM,
; which it does through eeprom_write.inc, with EECON1.EEPGD cleared before every write.
;
; At each start it reads the count from the EEPROM, adds one, reads its version word from its
; own program memory (a table read, which leaves EEPGD set) and writes the count and the version
; into the EEPROM. Then PORTB shows the count's low byte, and the program waits for ever.
;
;   EEPROM 0x00-0x03  the starts since the last download, 32 bits, low byte first (the HEX file
;                     sets them to 0, so a download starts the count afresh)
;   EEPROM 0x04-0x05  the version word of the program that counted, high byte first
;
; Written the way of the 16F84, without clearing EEPGD, these six writes would go to program
; memory 0x0000-0x0005 instead (EEADRH is 0 after the table read): the bootloader's own jump at
; 0x0000-0x0003 would be gone, and the board would no longer enter the bootloader.
;
; The reset words are a start and nothing else, as the bootloader's reset slot wants them
; (docs/firmware.md, "The program's reset words"). Interrupts stay off. It times nothing, so any
; crystal does; the configuration word is that of the bootloader's 20 MHz files. The same words
; run on every chip the bootloader serves, the A parts too.
;
; Build:  gpasm -p p16f877 -a inhx8m -o eeprom-counter.hex eeprom-counter.asm

        #include <p16f877.inc>
        errorlevel -302                 ; "register not in bank 0": banks are chosen with banksel

        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CPD_OFF & _WRT_ENABLE_ON & _DEBUG_OFF & _CP_OFF

        #include "eeprom_write.inc"

COUNT_AT        equ     0x00            ; the EEPROM address of the count's low byte
COUNT_BYTES     equ     4
VERSION_AT      equ     0x04            ; the EEPROM address of the version's high byte
VERSION         equ     0x0102          ; the version word (14 bits)

        cblock  0x20                    ; bank 0
        count:COUNT_BYTES               ; the count, low byte first
        version_high                    ; the version word, as read from program memory
        version_low
        address                         ; the EEPROM address that write_byte writes
        byte                            ; and its byte
        endc

;----------------------------------------------------------------------
        org     0x0000                  ; the reset words
        clrf    PCLATH
        goto    start

        org     0x0004                  ; the interrupt vector (interrupts unused)
        retfie

start
        banksel PORTB
        clrf    PORTB
        banksel TRISB
        clrf    TRISB                   ; PORTB all outputs

        ; The count, from the EEPROM: a read with EEPGD clear.
        movlw   count
        movwf   FSR
        movlw   COUNT_AT
        banksel address
        movwf   address
read_count
        banksel address
        movf    address, W
        banksel EEADR
        movwf   EEADR
        banksel EECON1
        bcf     EECON1, EEPGD
        bsf     EECON1, RD
        banksel EEDATA
        movf    EEDATA, W
        movwf   INDF                    ; FSR reaches count from any bank
        incf    FSR, F
        banksel address
        incf    address, F
        movlw   COUNT_AT + COUNT_BYTES
        xorwf   address, W
        btfss   STATUS, Z
        goto    read_count

        ; One more start.
        incfsz  count, F
        goto    counted
        incfsz  count + 1, F
        goto    counted
        incfsz  count + 2, F
        goto    counted
        incf    count + 3, F
counted

        ; The version word, by a table read of program memory: EEPGD set, and left set.
        banksel EEADRH
        movlw   HIGH (version)
        movwf   EEADRH
        movlw   LOW (version)
        movwf   EEADR
        banksel EECON1
        bsf     EECON1, EEPGD
        bsf     EECON1, RD
        nop                             ; the two instructions after RD are not executed
        nop
        banksel EEDATH
        movf    EEDATH, W
        banksel version_high
        movwf   version_high
        banksel EEDATA
        movf    EEDATA, W
        banksel version_low
        movwf   version_low

        ; The count and the version into the EEPROM.
        movlw   count
        movwf   FSR
        movlw   COUNT_AT
        movwf   address
write_count
        movf    INDF, W
        movwf   byte
        call    write_byte
        incf    FSR, F
        incf    address, F
        movlw   COUNT_AT + COUNT_BYTES
        xorwf   address, W
        btfss   STATUS, Z
        goto    write_count
        movlw   VERSION_AT
        movwf   address
        movf    version_high, W
        movwf   byte
        call    write_byte
        incf    address, F
        movf    version_low, W
        movwf   byte
        call    write_byte

        movf    count, W
        movwf   PORTB                   ; written: the count's low byte on PORTB
done
        goto    done

; write_byte: byte into the EEPROM at address; returns in bank 0.
write_byte
        eeprom_write address, byte
        return

; The version word, where the table read finds it.
version
        data    VERSION

;----------------------------------------------------------------------
        org     0x2100                  ; data EEPROM: the count, 0
        de      0x00, 0x00, 0x00, 0x00

        end
