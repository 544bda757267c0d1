; Runtime library: FAK and the transcendental functions (radians).
;
; SIN, COS, TAN and EXP have fixed-point kernels of their own (below) and
; round once, at the end: within a few tenths of a unit of the last place
; over their usual ranges; so do LN, ARCTAN, ARCSIN and ARCCOS on these
; kernels (rt_lnk.asm, in the top page, rt_atk.asm and rt_ask.asm). FAK is
; built from the real entries on the stack. EXP beyond the range of reals
; gives the largest real or 0.

; The kernels of SIN, COS and EXP work in fixed point in a frame of FSIZE
; bytes on the stack (X after RFRAME): two 32-bit fractions FA and FB, their
; product FP, the argument as a fixed-point number FXR (16 whole bits, 56
; fraction bits), its multiple FK of the reduction constant, the sign FSG,
; the exponent word FE of the result and the quadrant FQ. The argument
; lies at FARG, where the result goes. Only one rounding, at the end.
FA       EQU 0
FB       EQU 4
FP       EQU 8
FCNT     EQU 13
FXR       EQU 14
FK       EQU 23
FSG      EQU 25
FE       EQU 26
FQ       EQU 28
FSIZE    EQU 29
FARG     EQU 31

; The reduction records of FRED and FFIX without their byte 0 (C lies
; below 256): Y points one byte before them. They stand before their use,
; as the Assembler computes expressions of known labels only.
RCPI2    DB $01,$92,$1F,$B5,$44,$42,$D1,$84
         DW $00C9,$FF36,$00CA
RCLN2    DB $00,$B1,$72,$17,$F7,$D1,$CF,$7A
         DW $00B0,$0000,$00B3

; RFRAME: opens the frame below the caller's return address, X on it, with
; A in FQ.
RFRAME   PULY
         PSHA                    ; A becomes FQ
         TSX
         XGDX
         SUBD #FSIZE-1
         XGDX
         TXS
         JMP 0,Y

; FMUL: FP = FA * FB (fractions of 32 bits), the top 32 bits of the
; product; the partial products below its fourth byte are left out, so
; that it is at most 4 units of its last place too small. Keeps X and Y.
FMUL     CLRA
         CLRB
         STD FP,X
         STAA FP+2,X
         LDAA FA+3,X
         LDAB FB,X
         MUL
         STD FP+3,X
         LDAA FA+2,X
         LDAB FB+1,X
         MUL
         ADDD FP+3,X
         STD FP+3,X
         BCC FMUL1
         INC FP+2,X
FMUL1    LDAA FA+1,X
         LDAB FB+2,X
         MUL
         ADDD FP+3,X
         STD FP+3,X
         BCC FMUL2
         INC FP+2,X
FMUL2    LDAA FA,X
         LDAB FB+3,X
         MUL
         ADDD FP+3,X
         STD FP+3,X
         BCC FMUL3
         INC FP+2,X
FMUL3    LDAA FA+2,X
         LDAB FB,X
         MUL
         ADDD FP+2,X
         STD FP+2,X
         BCC FMUL4
         INC FP+1,X
FMUL4    LDAA FA+1,X
         LDAB FB+1,X
         MUL
         ADDD FP+2,X
         STD FP+2,X
         BCC FMUL5
         INC FP+1,X
FMUL5    LDAA FA,X
         LDAB FB+2,X
         MUL
         ADDD FP+2,X
         STD FP+2,X
         BCC FMUL6
         INC FP+1,X
FMUL6    LDAA FA+1,X
         LDAB FB,X
         MUL
         ADDD FP+1,X
         STD FP+1,X
         BCC FMUL7
         INC FP,X
FMUL7    LDAA FA,X
         LDAB FB+1,X
         MUL
         ADDD FP+1,X
         STD FP+1,X
         BCC FMUL8
         INC FP,X
FMUL8    LDAA FA,X
         LDAB FB,X
         MUL
         ADDD FP,X
         STD FP,X
         RTS

; FPOLY: FB = P(FA) for the polynomial at Y: the number of its steps, then
; its coefficients (fractions of 32 bits) from the highest power down; each
; step is t = c - FA * t. Uses FCNT.
FPOLY    LDAA 0,Y
         STAA FCNT,X
         LDD 1,Y
         STD FB,X
         LDD 3,Y
         STD FB+2,X
FPOLY1   LDAB #4
         ABY
         JSR FMUL
         LDD 3,Y
         SUBD FP+2,X
         STD FB+2,X
         LDD 1,Y
         SBCB FP+1,X
         SBCA FP,X
         STD FB,X
         DEC FCNT,X
         BNE FPOLY1
         RTS

; FRED: FXR = |x| - FK * C for the argument x at FARG (exponent -32 to 15)
; and the constant record at Y: C (16 whole and 56 fraction bits; its
; bytes 1 and 2, C * 2^8 cut, give the estimate of FK), the word added to
; x * 2^8 before the estimate of a positive x (for rounding), then the
; bounds of FFIX. Keeps Y.
FRED     PSHY
         CLRA
         CLRB
         STD FXR,X
         STD FXR+2,X
         STD FXR+4,X
         STD FXR+6,X
         STAA FXR+8,X
         LDAB #15                ; x * 2^8 = M * 2^-(15 - e)
         SUBB FARG+3,X
         PSHB
         LSRB
         LSRB
         LSRB
         PSHX
         PULY
         ABY
         LDAA FARG,X
         ANDA #$7F
         STAA FXR,Y
         LDD FARG+1,X
         STD FXR+1,Y
         PULB
         ANDB #7
         BEQ FRED2
FRED1    LSR FXR,Y
         ROR FXR+1,Y
         ROR FXR+2,Y
         ROR FXR+3,Y
         DECB
         BNE FRED1
FRED2    PULY
         PSHX
         TST FXR,X
         BNE FRED3
         LDD FXR+1,X              ; below 256: one division
         TST FARG,X
         BMI FRED21
         ADDD 9,Y
         BCS FRED3
FRED21   LDX 1,Y
         IDIV
         XGDX
         BRA FRED4
FRED3    LDD FXR,X                ; from 256 on: two digits of FK
         LDX 1,Y
         IDIV
         PSHX
         LDX 1,Y
         FDIV
         XGDX
         TAB
         TSX
         LDAA 1,X
         PULX
FRED4    PULX
         STD FK,X                ; FXR - FK * C, by the bytes of FK
         TSTA
         BEQ FROWL
         STAA RW0
         PSHB
         LDAB #FXR+7
         BSR FROW
         PULB

; FROWL: FXR = FXR - B * C. FROW: subtracts RW0 times the bytes 1 to 8 of
; the constant C (Y on the record) from the 8 bytes of the frame ending at
; B; RW1 holds the carry. Both keep X and Y. The byte FXR is left as it
; is: once FK is known, no one reads it.
FROWL    STAB RW0
         LDAB #FXR+8
FROW     PSHX
         PSHY
         ABX
         LDAB #8
         STAB RW2
         ABY
         CLR RW1
FROW1    LDAA 0,Y
         LDAB RW0
         MUL
         ADDB RW1
         ADCA #0
         STAA RW1
         LDAA 0,X
         SBA
         STAA 0,X
         BCC FROW2
         INC RW1
FROW2    DEX
         DEY
         DEC RW2
         BNE FROW1
         PULY
         PULX
         RTS

; FREDF: FRED, then FFIX (SIN, COS and TAN). FFIX: brings FXR into the
; bounds of the record at Y (its bytes 11-14: FXR * 2^8 at least the first
; word and below the second), adding or subtracting C and counting FK
FREDF    JSR FRED
FFIX     LDD FXR+1,X
         CPD 11,Y
         BLT FFIX1
         CPD 13,Y
         BLT FFIXX
         LDAB #1
         BSR FROWL
         LDD FK,X
         ADDD #1
         BRA FFIX2
FFIX1    BSR FNEG                ; FXR + C = -(-FXR - C)
         LDAB #1
         BSR FROWL
         BSR FNEG
         LDD FK,X
         SUBD #1
FFIX2    STD FK,X
         BRA FFIX
FFIXX    RTS

; FNEG: FXR = -FXR (from the byte FXR+1 on)
FNEG     PSHX
         LDAB #FXR+8
         ABX
         LDAB #8
         CLC
FNEG1    LDAA #0
         SBCA 0,X
         STAA 0,X
         DEX
         DECB
         BNE FNEG1
         PULX
         RTS

; FNORM: FA = the fraction FXR (from its bit -1 on) shifted left until its
; top bit is set (48 shifts at most), FE = minus the shift; then FP = FA *
; FB by FMUL (SIN, COS and TAN take that product next)
FNORM    CLRB
FNORM1   TST FXR+2,X
         BMI FNORM2
         ASL FXR+8,X
         ROL FXR+7,X
         ROL FXR+6,X
         ROL FXR+5,X
         ROL FXR+4,X
         ROL FXR+3,X
         ROL FXR+2,X
         INCB
         CMPB #48
         BNE FNORM1
FNORM2   CLRA
         NEGB
         SBCA #0
         STD FE,X
         JSR FXRFA               ; and FA = FXR+2..5, in the top page
         JMP FMUL

; FPACK: the result FP * 2^(FE - 32) with the sign in bit 7 of FSG, rounded
; to the nearest real, at FARG; beyond the range of reals the largest one
; of the sign or 0. Then closes the frame and returns from the entry.
; FPACKB: the same for FB. The kernels' results lie above 2^-2 or are 0,
; so that normalising them bit by bit takes a step or two.
FPACKB   LDD FB,X
         STD FP,X
         LDD FB+2,X
         STD FP+2,X
FPACK    LDD FP,X
         BNE FPACK2
         LDD FP+2,X
         BEQ FPACKZ
FPACK2   LDD FE,X
FPACK3   TST FP,X
         BMI FPACK4
         ASL FP+3,X
         ROL FP+2,X
         ROL FP+1,X
         ROL FP,X
         SUBD #1
         BRA FPACK3
FPACK4   STD FE,X
         LDD FP+1,X              ; round at bit 8
         ADDD #1
         STD FP+1,X
         BCC FPACK5
         INC FP,X
         BNE FPACK5
         ROR FP,X                ; carried out: 2^32
         LDD FE,X
         ADDD #1
         STD FE,X
FPACK5   LSR FP,X
         ROR FP+1,X
         ROR FP+2,X
         LDD FE,X
         ADDD #128
         TSTA
         BEQ FPACK6
         BMI FPACKZ
         LDD #$7FFF              ; above: the largest real
         STD FP,X
         STAB FP+2,X
         LDAB #$7F
         BRA FPACK7
FPACK6   LDAB FE+1,X
FPACK7   STAB FARG+3,X
         LDAA FP,X
         ORAA FSG,X
         STAA FARG,X
         LDD FP+1,X
         STD FARG+1,X
         BRA RFCLOSE
FPACKZ   CLRA
         CLRB
         STD FARG,X
FPACKZ2  STD FARG+2,X

; RFCLOSE: closes the frame at X and returns from the entry
RFCLOSE  XGDX
         ADDD #FSIZE
         XGDX
         TXS
         RTS

; entry 44: EXP: -x = FK * ln 2 + r with r from 0 to 0.7,
; e^x = 2^-FK * e^-r, e^-r / 2 by its polynomial. Results beyond the range
; of reals come from FPACK: the largest real or 0.
R44      JSR RFRAME
         CLR FSG,X
         LDAA FARG+3,X
         CMPA #$E0
         BLT RONE                ; below 2^-33: 1
         CMPA #8
         BLT R44B
         LDAA #8                 ; from 128 on: as if below 256 (the
         STAA FARG+3,X           ; result lies beyond the reals anyway)
R44B     LDY #RCLN2-1
         JSR FRED
         TST FARG,X
         BMI R44A                ; x < 0: -x = FK * ln 2 + FXR
         JSR FNEG                ; x > 0: -x = -FK * ln 2 + FXR
         CLRA
         CLRB
         SUBD FK,X
         STD FK,X
R44A     JSR FFIX
         JSR FXRFA
         LDY #RPEXP
         JSR FPOLY               ; e^-r / 2
         LDD #1
         SUBD FK,X
         STD FE,X
         JMP FPACKB

; RONE: the result 1, then closes the frame and returns from the entry
RSCS     TST FQ,X                ; below 2^-11: sin x = x, cos x = 1
         BEQ RFCLOSE
RONE     LDD #$4000
         STD FARG,X
         LDD #1
         BRA FPACKZ2


; entries 38 and 39: SIN and COS. |x| = FK * pi/2 + r with |r| < 0.79;
; the quadrant FQ (FK, plus 1 for the cosine) picks sin r or cos r and
; the sign. sin r = r * (1 - z * S(z)), cos r = 1 - z * C(z), z = r * r,
; the last steps of their polynomials having the coefficient 1 - 2^-32.
; From 2^15 on x is first taken modulo 2 * pi in reals, for TAN (entry
; 40, A = $80) as well.
R40      LDAA #$80
         DB $21                  ; BRN: steps over the CLRA
R38      CLRA
         BRA RSC
R39      TSX                     ; the cosine is even
         BCLR 2,X $80
         LDAA #1
RSC      TSX
         LDAB 5,X
         CMPB #15
         BLE RSC1
         STAA RW0
         JSR RBURY
         LDX #RK2PI
         JSR RPUSHK
         JSR R29
         JSR R36
         LDX #RKTPI
         JSR RPUSHK
         JSR R29
         JSR RUNBRY
         LDAA RW0
         BRA RSC
RSC1     TSTA
         BMI RTNK1
RSC0     JSR RFRAME
         LDAB FARG,X
         ANDB #$80
         STAB FSG,X
         LDAA FARG+3,X
         CMPA #$F6
         BLT RSCS
         BCLR FARG,X $80         ; on with |x|
         LDY #RCPI2-1
         JSR FREDF
         LDAB FK+1,X
         ADDB FQ,X
         STAB FQ,X
         TST FXR+1,X
         BPL RSC2
         JSR FNEG
         LDAB FQ,X
         BITB #1
         BNE RSC2
         EORB #2                 ; the sine is odd
RSC2     BITB #2
         BEQ RSC3
         BSR FNEGS
RSC3     BSR FXRSQ               ; z = r * r
         LDY #RPSIN
         BRCLR FQ,X $01 RSC4
         LDY #RPCOS
RSC4     JSR FPOLY
         BRSET FQ,X $01 RSC5
         JSR FNORM               ; and the product
         JMP FPACK
RSC5     CLRA                    ; the cosine: FB * 2^0
         CLRB
         STD FE,X
         JMP FPACKB

; FXRSQ: FP = the square of the bytes 2 to 5 of FXR (FB holds them), and
; FA = FP (SIN, COS and TAN go on with the polynomial in it)
FXRSQ    LDD FXR+2,X
         STD FA,X
         STD FB,X
         LDD FXR+4,X
         STD FA+2,X
         STD FB+2,X
         JSR FMUL
         JMP FPFA

; FNEGS: turns the sign of the result (SIN, COS and TAN)
FNEGS    LDAB FSG,X
         EORB #$80
         STAB FSG,X
         RTS

; TAN (entry 40) on the kernels: |x| = k * pi/2 + r as for SIN and COS
; (FRED, FFIX), |r| below 0.79; sin |r| and cos |r| by their
; polynomials, unrounded, and one division: tan |r| for an even k, cot
; |r| for an odd one. The sign: that of x, turned for r below 0 and for an
; odd k. Below 2^-12 the result is x. Bit 0 of FK+1: k odd.
RTNK1    JSR RFRAME
         JSR RSGN                ; below 2^-12: x
         LDY #RCPI2-1
         JSR FREDF
         BRCLR FK+1,X $01 RTNK3
         BSR FNEGS               ; odd k: cot
RTNK3    TST FXR+1,X
         BPL RTNK4
         JSR FNEG
         BSR FNEGS               ; r below 0
RTNK4    BSR FXRSQ               ; z = r * r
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
         JSR FNORM               ; sin |r| = FP * 2^FE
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

; RBEND: the end of FAK, built from the real entries (it comes by BRA):
; the result back above the return address
RBEND    BSR RUNBRY
         RTS

; Stack helpers for the routines built from the real entries; they stand
; amid their most frequent callers, which reach them by BSR. h is the
; helper's own return address.
; RBURY: h, ret, x -> h, x, ret (the routine's return address below its
; real argument, so that entries can work on the argument directly)
RBURY    TSX
RBURY1   LDY 2,X
         LDD 4,X
         STD 2,X
         LDD 6,X
         STD 4,X
         STY 6,X
         RTS
; RUNBRY: h, x, ret -> h, ret, x, the three words turned as by RBURY
; twice
RUNBRY   TSX
         BSR RBURY1
         BRA RBURY1
; RPUSH1: pushes 1
RPUSH1   LDX #RKONE
; RPUSHK: pushes the real at X
RPUSHK   PULY
RPUSHK1  LDD 2,X
         PSHB
         PSHA
         LDD 0,X
         PSHB
         PSHA
         JMP 0,Y
; RDUP: a -> a, a
RDUP     PULY
         TSX
         BRA RPUSHK1

; entry 37: FAK(n): n! as a real; 0 for n < 0, the largest real from 34
; on (n is taken as 34 from there: 34! already lies beyond the range of
; reals, so the product saturates). RW0 holds n, RW1 the factor.
R37      PULY
         PULA
         PULB
         PSHY
         CPD #34
         BLE R37B
         LDD #34
R37B     STD RW0
         BSR RPUSH1
         TST RW0
         BPL R37C
         TSX                     ; below 0: the 1 on top becomes 0, and
         CLR 0,X                 ; no factor follows
         CLR 3,X
R37C     LDX #1
R37A     INX
         CPX RW0
         BGT R37X
         STX RW1
         PSHX
         JSR R32
         JSR R29
         LDX RW1
         BRA R37A
R37X     BRA RBEND

; constants
RKONE    DB $40,$00,$00,$01
RK2PI    DB $51,$7C,$C2,$00
RKTPI    DB $64,$87,$ED,$03
; the polynomials of FPOLY
RPSIN    DB 3
         DB $00,$0C,$C9,$7B,$02,$22,$0D,$FF,$2A,$AA,$A8,$92,$FF,$FF,$FF,$FF
RPCOS    DB 4
         DB $00,$01,$9A,$22,$00,$5B,$03,$45,$0A,$AA,$AA,$5A,$7F,$FF,$FF,$FE
         DB $FF,$FF,$FF,$FF
RPEXP    DB 6
         DB $00,$20,$31,$B2,$01,$05,$04,$CD,$05,$4F,$C0,$B2,$15,$53,$FD,$10
         DB $3F,$FF,$D8,$36,$7F,$FF,$FE,$44,$7F,$FF,$FF,$FD
