/* The layout of our .COM programs: code in the program segment, data in a segment of its own.
 *
 * DOS loads a .COM file at offset 0x100 of the segment that holds the program segment prefix
 * and jumps to its first byte. The code is linked there. The data (constants, initialised
 * variables, .bss and the stack) is linked at offset 0 of the segment that begins at the first
 * paragraph after the code, so each of the two can use up to 64 KiB: the start-up code sets
 * DS = SS = ES = CS + code_paragraphs. In the file the data's initial contents follow the code;
 * .bss and the stack lie beyond the end of the file and are zeroed or set up at start. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(program_entry)

STACK_SIZE = 0x1000;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.program_entry))
        *(.text .text.*)
    }
    . = ALIGN(16);
    code_end = .;
    code_paragraphs = code_end >> 4;

    .data 0 : AT(code_end) {
        /* No object may sit at offset 0, where a pointer to it would be a null pointer. */
        LONG(0)
        *(.rodata .rodata.*)
        *(.data .data.*)
        . = ALIGN(4);
        init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
        KEEP(*(.init_array .ctors))
        init_array_end = .;
    }
    file_end = code_end + SIZEOF(.data);

    .bss (NOLOAD) : {
        . = ALIGN(4);
        bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        bss_end = .;
        . += STACK_SIZE;
        . = ALIGN(16);
        stack_top = .;
    }
    /* What the program keeps of the memory that DOS gave it, counted from the prefix. */
    program_paragraphs = code_paragraphs + (stack_top >> 4);

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .dtors)
    }
}

ASSERT(code_end <= 0x10000, "the code does not fit in one 64 KiB segment")
/* 32-bit stack addressing must never see SP wrap: keep the top below 64 KiB. */
ASSERT(stack_top < 0x10000, "data, .bss and stack do not fit in one 64 KiB segment")
ASSERT(file_end - 0x100 <= 65280, "the program is too large for a .COM file")
