// Start-up code of our .COM programs (layout in com_program.ld).
//
// DOS enters at CS:0100 with CS = DS = ES = SS = the program segment prefix and all free memory
// given to the program. This code refuses a processor older than the 386 (the compiled code uses
// 32-bit registers), keeps only the memory the program needs, zeroes .bss (DOS does not), copies
// the command tail out of the prefix, points DS, ES and SS at the data segment and calls
// program_start, which does not return.
    .code16
    .section .text.program_entry, "ax"
    .globl program_entry
program_entry:
    // An 8086 keeps FLAGS bits 12-15 set; a 286 in real mode keeps bits 12-14 clear.
    pushfw
    popw %cx
    movw %cx, %ax
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je not_386
    movw %cx, %ax
    orw $0x7000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %cx
    popfw
    testw $0x7000, %ax
    jz not_386

    // Resize the program's memory block (ES = the prefix) to what it uses.
    movw $program_paragraphs, %bx
    movb $0x4A, %ah
    int $0x21
    jc no_memory

    movw %cs, %ax
    addw $code_paragraphs, %ax
    movw %ax, %es
    cld
    movw $bss_start, %di
    movw $bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    // The command tail: length byte at 0x80, text from 0x81, closed by a carriage return.
    movw $0x80, %si
    movw $command_tail, %di
    movw $128, %cx
    rep movsb

    movw %es, %ax
    movw %ax, %ds
    movw %ax, %ss
    movl $stack_top, %esp       // SS changed: no interrupt until after this instruction
    xorl %ebp, %ebp
    calll program_start

not_386:
    movw $cpu_message, %dx
    jmp fail
no_memory:
    movw $memory_message, %dx
fail:
    // DS is still the prefix's segment, which is also the code's.
    movb $0x09, %ah
    int $0x21
    movw $0x4C01, %ax
    int $0x21

cpu_message:
    .ascii "This program needs a 386 or later processor.\r\n$"
memory_message:
    .ascii "Not enough memory to run this program.\r\n$"

    .section .note.GNU-stack, "", @progbits
