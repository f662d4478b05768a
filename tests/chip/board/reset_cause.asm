; A program for the bootloader to load and start, which tells the line why the chip last reset:
; at its start it takes STATUS and EECON1 as the bootloader found them at its entry
; (BOOT_STATUS_RAM and BOOT_EECON1_RAM, memory_map.inc), opens the USART at the bootloader's
; speed and sends REPORT, that STATUS and that EECON1. Then it sets EEPGD in EECON1, which a
; reset other than a power-on keeps (and which the bootloader clears at its first EEPROM read),
; and waits without clrwdt: with the watchdog on, the watchdog resets the chip, the bootloader
; starts the program again, and it reports again.
; Assembled with -D CLOCK=<Hz> -D BAUD=<rate> (default 20 MHz, 9600 baud).
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"
        #include "memory_map.inc"
REPORT          equ     0x52            ; the report's first byte

        cblock  0x20
        entry_status
        entry_eecon1
        endc

        org     0
        goto    start

        org     4
start:                                  ; bank 0, as the bootloader starts a program
        movf    BOOT_STATUS_RAM, W
        movwf   entry_status
        movf    BOOT_EECON1_RAM, W
        movwf   entry_eecon1
        open_line
        movlw   REPORT
        call    send
        movf    entry_status, W
        call    send
        movf    entry_eecon1, W
        call    send
        banksel EECON1
        movlw   1 << EEPGD
        movwf   EECON1
        banksel PORTB
wait:
        goto    wait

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
