; Runtime library: TAN on the fixed-point kernels of SIN and COS, with
; the division kernel FDIVK of rt_lnk.asm and the helpers RSGN, FPFA,
; FNRM1 and RSTFE of rt_atk.asm, with one rounding. Like LN there it
; waits outside SYS6811L until the runtime has room for it
; (docs/runtime.md); the runtime tests call it as entry 95.

; RTNKS: turns the sign of the result
RTNKS    LDAB FSG,X
         EORB #$80
         STAB FSG,X
         RTS

; RTNK: TAN (entry 40) on the kernels. |x| = k * pi/2 + r as for SIN and
; COS (FRED, FFIX), |r| below 0.79; sin |r| and cos |r| by their
; polynomials, unrounded, and one division: tan |r| for an even k, cot
; |r| for an odd one. The sign: that of x, turned for r below 0 and for an
; odd k. From 2^15 on the TAN built from SIN and COS; below 2^-12 the
; result is x. Bit 0 of FK+1: k odd.
RTNK     TSX
         LDAB 5,X
         CMPB #15
         BLE RTNK1
         JMP R40
RTNK1    JSR RFRAME
         JSR RSGN                ; below 2^-12: x
         LDY #RCPI2-1
         JSR FRED
         JSR FFIX
         BRCLR FK+1,X $01 RTNK3
         BSR RTNKS               ; odd k: cot
RTNK3    TST FXR+1,X
         BPL RTNK4
         JSR FNEG
         BSR RTNKS               ; r below 0
RTNK4    LDD FXR+2,X             ; z = r * r
         STD FP,X
         LDD FXR+4,X
         STD FP+2,X
         JSR FSQ
         JSR FPFA
         LDY #RPCOS
         JSR FPOLY               ; cos |r|, kept on the stack
         LDD FB+2,X
         PSHB
         PSHA
         LDD FB,X
         PSHB
         PSHA
         LDY #RPSIN
         JSR FPOLY
         JSR FNORM
         JSR FMUL                ; sin |r| = FP * 2^FE
         LDAB FE+1,X
         JSR FNRM1               ; with its top bit set: FP * 2^B
         STAB FE+1,X
         JSR FPULB               ; FB = cos |r|
         BRCLR FK+1,X $01 RTNK6
         LDD FB,X                ; cot = cos / sin, 2^-B
         STD FA,X
         LDD FB+2,X
         STD FA+2,X
         LDD FP,X
         STD FB,X
         LDD FP+2,X
         STD FB+2,X
         NEG FE+1,X
         BRA RTNK7
RTNK6    JSR FPFA                ; tan = sin / cos
RTNK7    JSR FDIVK
         LDAB FE+1,X
         INCB
         JSR RSTFE
         JMP FPACK
