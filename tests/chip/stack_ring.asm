; A test program for the simulated chip's return stack, eight levels in a ring as on silicon
; (DS30292 2.3). Each byte from the line makes it call nine levels deep; every level but the
; deepest, when a call returns into it, sends its number ('1' to '8') and returns in turn. On
; silicon the ninth call's return address overwrote the first's, so the returns go 8 7 6 5 4
; 3 2 1 and the ninth return lands in level 8 again: it sends '8' once more and, the ninth
; return counted, goes back to wait for the next byte. Nine bytes in all: "876543218".
; The sends are written out in place, not called, so that no call of theirs overwrites an
; entry of the ring. Assembled with -D CLOCK=<Hz> -D BAUD=<rate>; BRGH=1.
        list    p=16f877, r=dec
        #include <p16f877.inc>
        errorlevel -302                 ; banks are selected with banksel throughout
        __CONFIG _HS_OSC & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _CP_OFF & _WRT_ENABLE_ON & _DEBUG_OFF

        #include "test_line.inc"

        cblock  0x20                    ; bank 0
        returns                         ; the returns counted since the nine calls
        endc

; W onto the line once the transmitter is empty, in place; bank 0 -> bank 0.
send_w  macro
        local   wait
        banksel TXSTA
wait:
        btfss   TXSTA, TRMT
        goto    wait
        banksel TXREG
        movwf   TXREG
        endm

; Level n: it calls level n + 1; when that returns it counts the return, sends '0' + n and
; returns, unless that was the ninth return.
level   macro   n
        local   back
        call    level_#v(n + 1)
back:
        incf    returns, F
        movlw   '0' + n
        send_w
        movf    returns, W
        xorlw   9
        btfsc   STATUS, Z
        goto    next_byte
        return
        endm

        org     0
        goto    start

        org     4
start:
        open_line

next_byte:
        btfss   PIR1, RCIF
        goto    next_byte
        movf    RCREG, W
        clrf    returns
        call    level_1
        goto    start                   ; never on silicon: the ring brings the ninth return
                                        ; back to level 8

level_1:
        level   1
level_2:
        level   2
level_3:
        level   3
level_4:
        level   4
level_5:
        level   5
level_6:
        level   6
level_7:
        level   7
level_8:
        level   8
level_9:                                ; the ninth call: its return address overwrites the
        return                          ; first's

        end
