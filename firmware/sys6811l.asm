; SYS6811L - runtime system with monitor of the DRAL-light board
;
; Lies at RUNTIME ($8000) and ends below CODE ($A000). It starts with the
; table of the 93 runtime entries, three bytes each (JMP); translated
; programs call the runtime system only through these entries. Entry 0 is
; the cold start: the boot block starts the system there, and the reset
; vector points to it. What does not fit below CODE lives in the top page,
; $FE00-$FFBD (sys6811h.asm, SYS6811H.DCD), reached through its slots
; (rt_top.asm).
;
; docs/firmware.md describes the memory map, the monitor's protocol, the
; trace and the breakpoints.
;
         ORG $8000
         JMP R00
         JMP R01
         JMP R02
         JMP R03
         JMP R04
         JMP R05
         JMP R06
         JMP R07
         JMP R08
         JMP R09
         JMP R10
         JMP R11
         JMP R12
         JMP R13
         JMP R14
         JMP R15
         JMP R16
         JMP R17
         JMP R18
         JMP R19
         JMP R20
         JMP R21
         JMP R22
         JMP R23
         JMP R24
         JMP R25
         JMP R26
         JMP R27
         JMP R28
         JMP R29
         JMP R30
         JMP R31
         JMP R32
         JMP R33
         JMP R34
         JMP R35
         JMP R36
         JMP R37
         JMP R38
         JMP R39
         JMP R40
         JMP R41
         JMP R42
         JMP R43
         JMP R44
         JMP R45
         JMP R46
         JMP R47
         JMP R48
         JMP R49
         JMP R50
         JMP R51
         JMP R52
         JMP R53
         JMP R54
         JMP R55
         JMP R56
         JMP R57
         JMP R58
         JMP R59
         JMP R60
         JMP R61
         JMP R62
         JMP R63
         JMP R64
         JMP R65
         JMP R66
         JMP R67
         JMP R68
         JMP R69
         JMP R70
         JMP R71
         JMP R72
         JMP R73
         JMP R74
         JMP R75
         JMP R76
         JMP R77
         JMP R78
         JMP R79
         JMP R80
         JMP R81
         JMP R82
         JMP R83
         JMP R84
         JMP R85
         JMP R86
         JMP R87
         JMP R88
         JMP R89
         JMP R90
         JMP R91
         JMP R92
; the system: names (with the slots of the top page), line, cold start,
; monitor, program control, terminal
         INCL SYS_DEFS.ASM
         INCL RT_TOP.ASM
         INCL SYS_LINE.ASM
         INCL SYS_COLD.ASM
         INCL SYS_CMD.ASM
         INCL SYS_RUN.ASM
         INCL SYS_TERM.ASM
; the runtime library
; (its rt_*.asm files are included here, before the entry table)
         INCL RT_CELLS.ASM
         INCL RT_INT.ASM
         INCL RT_STR.ASM
         INCL RT_OUT.ASM
         INCL RT_REAL.ASM
         INCL RT_CONV.ASM
         INCL RT_MATH.ASM
         INCL RT_ATK.ASM
         INCL RT_ASK.ASM
         INCL RT_SET.ASM
         INCL RT_HEAP.ASM
         INCL RT_BOARD.ASM
; the entry table last: it names the routines defined above
         INCL RT_TABLE.ASM
SYSEND   RTS
