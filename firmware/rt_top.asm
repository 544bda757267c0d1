; The slots of the runtime system's top page ($FE00-$FFBD, SYS6811H.DCD,
; firmware/sys6811h.asm): SYS6811L reaches the routines there only through
; the JMPs of the page's own table, slot k at $FE00 + 3k, so that the two
; code files can be assembled and changed apart. Each name here is the
; name of the routine its slot jumps to (a test holds the two tables
; alike); the top page gets SYS6811L's names but these.
RLNK     EQU $FE00               ; LN (entry 45, rt_lnk.asm)
FDIVK    EQU $FE03               ; the division kernel (rt_lnk.asm)
FSQ      EQU $FE06               ; FP squared (rt_lnk.asm)
FPULB    EQU $FE09               ; FB pulled from the stack (rt_lnk.asm)
FXRFA    EQU $FE0C               ; FA = FXR+2..5 (rt_lnk.asm)
