; Runtime library: LN on the fixed-point kernels of rt_math.asm, with the
; division kernel FDIVK: within one unit of the last place, one rounding.
; Both lie in the runtime system's top page (sys6811h.asm), LN as entry
; 45, with FXRFA, which LN shares with kernels in SYS6811L.

; FDIVK: FP = FA / (2 * FB) for FB from 1/2 to 1 (its top bit set). The
; reciprocal h = 1 / (2 * FB) to 16 bits by FDIV, never too large, then
; one Newton step h' = h * (1 + e) with e = 1 - 2 * FB * h, so that h' is
; too small by h * e^2 (below 2^-26.8 of it); last the product FA * h'.
FDIVK    LDD FA+2,X
         PSHB
         PSHA
         LDD FA,X
         PSHB
         PSHA
         PSHX
         LDX FB,X
         LDD #$7FFE
         FDIV
         XGDX
         PULX
         STD FA,X                ; FA = h
         CLRA
         CLRB
         STD FA+2,X
         JSR FMUL
         CLRA                    ; FB = e / 2 = 1/2 - FB * h, at least 0
         CLRB
         SUBD FP+2,X
         STD FB+2,X
         LDD #$8000
         SBCB FP+1,X
         SBCA FP,X
         STD FB,X
         JSR FMUL
         LDD FP+2,X              ; FA = h + 2 * FP
         LSLD
         XGDY
         LDD FP,X
         ROLB
         ROLA
         XGDY
         ADDD FA+2,X
         STD FA+2,X
         XGDY
         ADCB FA+1,X
         ADCA FA,X
         STD FA,X
         BSR FPULB
         JMP FMUL

; FPULB: FB = the four bytes the caller pushed last (the high word last)
FPULB    PULY
         PULA
         PULB
         STD FB,X
         PULA
         PULB
         STD FB+2,X
         JMP 0,Y

; FDIVSQ: the quotient of FDIVK kept in FXR+2..5 (for FXRFA), FP = its
; square. FSQ: the same for FP.
FDIVSQ   JSR FDIVK
FSQ      LDD FP,X
         STD FA,X
         STD FB,X
         STD FXR+2,X
         LDD FP+2,X
         STD FA+2,X
         STD FB+2,X
         STD FXR+4,X
         JMP FMUL
; FXRFA: FA = the bytes 2 to 5 of FXR (EXP, ARCTAN and ARCSIN/ARCCOS reach
; it through its slot)
FXRFA    LDD FXR+2,X
         STD FA,X
         LDD FXR+4,X
         STD FA+2,X
         RTS

; RLNK: LN (entry 45) on the kernels: x = m * 2^E with m from sqrt(1/2)
; to sqrt 2, ln x = E * ln 2 + ln m, ln m = 2 * s * Q(s^2) with s = (m -
; 1) / (m + 1) and Q(z) = ARTANH(sqrt z) / sqrt z, whose polynomial (all
; its terms positive) is taken in 4 (Z - z), where its terms alternate.
; F is the mantissa as a fraction (1/2 to 1): from sqrt(1/2) on m = F, a
; = 1 - F, m + 1 = 1 + F; below, m = 2 * F, a = F - 1/2, (m + 1) / 2 = 1
; + a, so that |s| = a / (1 + y) with y = F or a. For E = 0 a is
; normalised first, so that results near 0 keep their own last places;
; else |ln x| / 2 = |E| * ln 2 / 2 +- |ln m| / 2 in five bytes (a whole
; byte and 32 fraction bits), whose whole byte is then shifted right into
; the fraction. FK holds E, FE+1 the shift k of a, FQ bit 7 the sign of
; ln m.
RLNK     JSR RFRAME
         LDAA FARG,X
         BGT LNK1
         LDD #$FFFF              ; zero or negative: the most negative real
         STD FARG,X
         LDD #$FF7F
         JMP FPACKZ2
LNK1     LDAB FARG+3,X
         CLRA
         TSTB
         BPL LNK2
         COMA
LNK2     STD FK,X
         LDD FARG+1,X            ; FB = F
         LSLD
         STD FB+1,X
         LDAA FARG,X
         ROLA
         STAA FB,X
         CLR FB+3,X
         CLR FQ,X
         LDD FB,X
         CPD #$B505
         BHS LNK3
         BCLR FB,X $80           ; below sqrt(1/2): a = F - 1/2, E - 1
         LDD FK,X
         SUBD #1
         STD FK,X
         LDD FB,X
         STD FA,X
         LDD FB+2,X
         STD FA+2,X
         BRA LNK4
LNK3     BSET FQ,X $80           ; a = 1 - F
         CLRA
         CLRB
         SUBD FB+2,X
         STD FA+2,X
         LDD #0
         SBCB FB+1,X
         SBCA FB,X
         STD FA,X
LNK4     SEC                     ; FB = (1 + y) / 2
         ROR FB,X
         ROR FB+1,X
         ROR FB+2,X
         ROR FB+3,X
         CLRB                    ; FA = a * 2^k, k = 1 for E <> 0
LNK5     INCB
         ASL FA+3,X
         ROL FA+2,X
         ROL FA+1,X
         ROL FA,X
         LDY FK,X
         BNE LNK6
         TST FA,X
         BMI LNK6
         CMPB #24
         BNE LNK5
         JMP FPACKZ              ; x = 1
LNK6     STAB FE+1,X
         JSR FDIVSQ              ; t = |s| * 2^k, FP = t^2
         LDAB FE+1,X             ; 4z = t^2 / 4^(k - 1)
         DECB
         ASLB
         BEQ LNK7A
LNK7     LSR FP,X
         ROR FP+1,X
         ROR FP+2,X
         ROR FP+3,X
         DECB
         BNE LNK7
LNK7A    CLRA                    ; w = 4 (Z - z)
         CLRB
         SUBD FP+2,X
         STD FA+2,X
         LDD #$1EC0
         SBCB FP+1,X
         SBCA FP,X
         STD FA,X
         LDY #RPLNK
         JSR FPOLY               ; Q(z) / 2
         JSR FXRFA
         JSR FMUL                ; |ln m| = FP * 2^(2 - k)
         LDD FK,X
         BNE LNK8
         LDAA FQ,X               ; E = 0: ln x = ln m
         STAA FSG,X
         CLRA
         LDAB #2
         SUBB FE+1,X
         SBCA #0
         BRA LNK14
LNK8     ANDA #$80               ; the result has the sign of E
         STAA FSG,X
         BPL LNK9
         NEGB
LNK9     STAB RW0                ; |E|
         EORA FQ,X               ; ln m of the other sign: RW1 = $FF and
         ASLA                    ; FP = -|ln m| / 2 (one unit of 2^-32
         SBCA #0                 ; low)
         STAA RW1
         BEQ LNK10
         COM FP,X
         COM FP+1,X
         COM FP+2,X
         COM FP+3,X
LNK10    LDAA #$58               ; FXR+2..6 = |E| * ln 2 / 2 (ln 2 / 2 to
         LDAB RW0                ; 32 bits, $58B90BFC)
         MUL
         STD FXR+2,X
         LDAA #$0B
         LDAB RW0
         MUL
         STD FXR+4,X
         LDAA #$FC
         LDAB RW0
         MUL
         STAB FXR+6,X
         TAB
         CLRA
         ADDD FXR+4,X
         STD FXR+4,X
         LDAA #$B9
         LDAB RW0
         MUL
         ADDD FXR+3,X
         STD FXR+3,X
         BCC LNK11
         INC FXR+2,X
LNK11    LDD FP+2,X              ; B, FP = |ln x| / 2 (B the whole part)
         ADDD FXR+5,X
         STD FP+2,X
         LDD FP,X
         ADCB FXR+4,X
         ADCA FXR+3,X
         STD FP,X
         LDAB FXR+2,X
         ADCB RW1
         LDAA #1                 ; A = the exponent: 1 + the shifts of B
LNK12    TSTB                    ; into FP
         BEQ LNK13
         LSRB
         ROR FP,X
         ROR FP+1,X
         ROR FP+2,X
         ROR FP+3,X
         INCA
         BRA LNK12
LNK13    TAB
         CLRA
LNK14    STD FE,X
         JMP FPACK

; Q(Z - w / 4) / 2 for w from 0 to 4Z = $1EC0 / 2^16 (fitted at Chebyshev
; nodes, 2^-31 off)
RPLNK    DB 3
         DB $00,$4C,$AD,$B3,$01,$B4,$F6,$87,$0B,$10,$53,$E3,$81,$4E,$0A,$1F
