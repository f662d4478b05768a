// The assembly half of RUNNER.COM (runner.cpp): running a program through DOS, and the hook on
// INT 21h that plays the break key for it.
    .code16

// int exec_program(const char* path, void* parameter_block): INT 21h 4B00h. Returns 0 once the
// program has ended, or DOS's error code. DOS may return with any SS:SP, so they are kept here.
    .section .text.exec_program, "ax"
    .globl exec_program
exec_program:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    movw 8(%ebp), %dx
    movw 12(%ebp), %bx
    movw %ss, %cs:saved_ss
    movl %esp, %cs:saved_esp
    movw $0x4B00, %ax
    int $0x21
    cli
    movw %cs:saved_ss, %ss
    movl %cs:saved_esp, %esp
    sti
    popw %es
    popw %ds
    jc 1f
    xorw %ax, %ax
1:
    movzwl %ax, %eax
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
saved_esp:
    .long 0
saved_ss:
    .word 0

// dos_call_hook: INT 21h while armed. The program's first call of function 0Bh (character input
// status) first records vector 0x0C, the interrupt controller's mask and COM1's modem control
// register as they are, then issues INT 23h, as DOS does when that call finds a Ctrl-C typed.
// Every call then goes on to DOS.
    .section .text.dos_call_hook, "ax"
    .globl dos_call_hook, previous_dos_call, break_record
dos_call_hook:
    cmpb $0x0B, %ah
    jne 1f
    cmpb $0, %cs:break_record + 5
    jne 1f
    movb $1, %cs:break_record + 5
    pushl %eax
    pushw %ds
    xorw %ax, %ax
    movw %ax, %ds
    movl 0x30, %eax
    movl %eax, %cs:break_record
    inb $0x21, %al
    movb %al, %cs:break_record + 4
    pushw %dx
    movw $0x3FC, %dx
    inb %dx, %al
    movb %al, %cs:break_record + 6
    popw %dx
    popw %ds
    popl %eax
    int $0x23
1:
    ljmp *%cs:previous_dos_call
previous_dos_call:
    .long 0
// vector 0x0C (offset, segment), mask, whether the break was raised, and COM1's MCR
break_record:
    .long 0
    .byte 0, 0, 0

    .section .note.GNU-stack, "", @progbits
