; SYS6811H - the runtime system's top page
;
; Lies at $FE00 and ends at or below $FFBD, below the start address of the
; program burnt last ($FFBE) and the interrupt vectors ($FFC0). It holds
; the parts of the runtime system that do not fit below CODE in SYS6811L.
; It begins with its table of slots, a JMP each at $FE00 + 3k: SYS6811L
; calls into this page only through them (their names: rt_top.asm). This
; page calls SYS6811L's routines directly: SYSNAMES.INC, written by the
; build from SYS6811L's debug information, names all of them.
;
         INCL SYSNAMES.INC
         ORG $FE00
         JMP RLNK                ; $FE00: LN (entry 45)
         JMP FDIVK               ; $FE03: the division kernel
         JMP FSQ                 ; $FE06: FP squared
         JMP FPULB               ; $FE09: FB pulled from the stack
         JMP FXRFA               ; $FE0C: FA = FXR+2..5
; the routines of the top page
         INCL RT_LNK.ASM
SYSHEND  EQU *
