// The two ways into the program from outside its own flow: the serial receive interrupt and
// DOS's break interrupt (INT 23h). Both enter with any DS and SS; compiled code expects
// DS = ES = SS = the data segment (CS + code_paragraphs) and calls with 32-bit return addresses.
    .code16

// serial_interrupt_entry: the address that the vector table holds for the receive interrupt.
// Entered with interrupts disabled; they stay disabled, so it never nests and one stack and one
// pair of save slots suffice. Saves every register it or the handler may change, runs
// interrupt_target on its own 1024-byte stack and returns to the interrupted code with iret.
    .section .text.serial_interrupt_entry, "ax"
    .globl serial_interrupt_entry
serial_interrupt_entry:
    pushw %ds
    pushw %es
    pushal
    movw %cs, %ax
    addw $code_paragraphs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ss, interrupted_ss
    movl %esp, interrupted_esp
    movw %ax, %ss
    movl $interrupt_stack_top, %esp
    cld
    calll *interrupt_target
    movw interrupted_ss, %ss
    movl interrupted_esp, %esp
    popal
    popw %es
    popw %ds
    iret

    .section .bss.serial_interrupt_entry, "aw", @nobits
    .balign 4
interrupted_esp:
    .skip 4
interrupted_ss:
    .skip 2
    .balign 4
interrupt_stack:
    .skip 1024
interrupt_stack_top:

// break_entry: DOS's INT 23h, issued when a DOS call finds Ctrl-C or Ctrl-Break. The first
// break runs take_break on the program's own stack, from its top: the interrupted frames are
// abandoned, since take_break ends the process. A break that comes while that is under way
// returns to DOS with every register as it was, and DOS carries on with its call.
    .section .text.break_entry, "ax"
    .globl break_entry
break_entry:
    cmpb $0, %cs:break_taken
    jne 1f
    movb $1, %cs:break_taken
    movw %cs, %ax
    addw $code_paragraphs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ax, %ss
    movl $stack_top, %esp
    cld
    calll take_break
1:
    iret
break_taken:
    .byte 0

    .section .note.GNU-stack, "", @progbits
