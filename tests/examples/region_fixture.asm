; A program for the examples' include and linker script of one memory size, the processor given
; with -p, PART_INC and REGION_INC (the processor's include and the memory size's) with -D, and
; WORDS (-D WORDS=N) and one of:
;   -D RELOCATABLE=1  relocatable code: the reset words, then one section of N words for each
;                     2K page of the memory size (four on the 8K parts, two on the 4K parts),
;                     and the last two EEPROM bytes that a download may write
;   -D RELOCATABLE=0  absolute code: N words from four below the region's start, then the
;                     include's check
        #include PART_INC
        #include REGION_INC

        if      RELOCATABLE
RESET_WORDS code 0x0000
        clrf    PCLATH
        goto    0x0004
FILL_1  code
        fill    (nop), WORDS
FILL_2  code
        fill    (nop), WORDS
        if      HEXPUSH_FLASH_WORDS > 0x1000
FILL_3  code
        fill    (nop), WORDS
FILL_4  code
        fill    (nop), WORDS
        endif
DATA_EEPROM code HEXPUSH_EEPROM_LAST - 1
        de      0x12, 0x34
        else
        org     HEXPUSH_REGION_START - 4
        fill    (nop), WORDS
        hexpush_below_region
        endif

        end
