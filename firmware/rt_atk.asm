; Runtime library: ARCTAN on the fixed-point kernels of rt_math.asm and
; the division kernel FDIVK of rt_lnk.asm, with one rounding, and the
; helpers it shares with TAN (rt_math.asm), ARCSIN and ARCCOS (rt_ask.asm).
; It is entry 43 of SYS6811L.

; ARCTAN(c) / 2 for c = 1/4, 1/2, 3/4 (before its use, as the Assembler
; computes expressions of known labels only)
RATKT    DB $1F,$5B,$75,$F9,$3B,$58,$CE,$0B,$52,$5E,$3E,$8D

; RSGN: FSG = the sign of the argument, which is then cleared, and on
; as RATKF; below 2^-12 in magnitude the result is the argument itself:
; RSGN closes the frame and returns from the entry
RSGN     LDAA FARG,X
         ANDA #$80
         STAA FSG,X
         LDAB FARG+3,X
         CMPB #$F4
         BGE RSGN1
         JMP RFCLOSE
RSGN1    BCLR FARG,X $80

; RATKF: FB and FP = the mantissa of the argument as a fraction (1/2 to
; 1), B = the exponent of the argument (and the flags of it)
RATKF    LDD FARG+1,X
         LSLD
         STD FB+1,X
         STD FP+1,X
         LDAA FARG,X
         ROLA
         STAA FB,X
         STAA FP,X
         CLRA
         STAA FB+3,X
         STAA FP+3,X
         LDAB FARG+3,X
         RTS

; RSTFE: FE = B as a word (B signed)
RSTFE    CLRA
         TSTB
         BPL RSTFE1
         COMA
RSTFE1   STD FE,X
         RTS

; FPFA: FA = FP; A = the byte FP
FPFA     LDD FP+2,X
         STD FA+2,X
         LDD FP,X
         STD FA,X
         RTS

; RATK: ARCTAN (entry 43) on the kernels. t = |x| below 1, else t = 1 / |x|
; (FDIVK), and ARCTAN |x| = pi/2 - ARCTAN t. With c the top quarter of t
; (0, 1/4, 1/2 or 3/4, cut) ARCTAN t = ARCTAN c + ARCTAN u, u = (t - c) /
; (1 + t * c) from 0 to 1/4 (t - c exact), ARCTAN u = u * (1 - z * S(z)),
; z = u * u, S of degree 3. The sum goes as its half (below 1), from the
; table of ARCTAN(c) / 2; with c = 0 and |x| below 1 the last product is
; taken with the mantissa of x itself, so that small results keep their
; own last places. Below 2^-12 the result is x. FQ bit 0: t = 1 / |x|
; (pi/2 less the result), bit 1: pi less the result (for ARCCOS); FK+1:
; c / 2.
RATK     CLRA
         JSR RFRAME
         BSR RSGN                ; F, the mantissa as a fraction
         BLE RATKN               ; below 1: t = F * 2^e
         INC FQ,X                ; from 1 on: t = 1 / (2F) * 2^(1 - e)
         NEGB
         INCB
         PSHB
         LDD #$FFFF
         STD FA,X
         STD FA+2,X
         JSR FDIVK
         PULB
; RATKN: ARCTAN from t = N * 2^B (B from -32 to 0) with N in FP, its top
; bit set (or N = 0), FQ as above: N is kept for the last product, FE = B
RATKN    BSR RSTFE
         LDD FP,X
         STD FXR+6,X
         LDD FP+2,X
         STD FXR+8,X
         LDAB FE+1,X
         NEGB
         JSR RSHFP               ; FP = t
; RATKU: ARCTAN from t in FP (below 1) on, FQ as above; with FQ = 0 the
; last product takes N (FXR+6..9, t normalised) and FE
RATKU    BSR FPFA                ; FA = t, FB = c / 2
         ANDA #$C0
         LSRA
         STAA FB,X
         STAA FK+1,X
         BEQ RATKU1              ; c = 0: u = t
         CLRA
         CLRB
         STAA FB+1,X
         STD FB+2,X
         JSR FMUL                ; t * c / 2
         BCLR FA,X $C0           ; t - c
         LDD FP,X                ; FB = (1 + t * c) / 2
         ORAA #$80
         STD FB,X
         LDD FP+2,X
         STD FB+2,X
         JSR FDIVK               ; u
RATKU1   JSR FSQ                 ; u kept, FP = z
         BSR FPFA
         LDY #RPATK
         JSR FPOLY               ; 1 - z * S(z)
         LDAA FQ,X
         ORAA FK+1,X
         BNE RATK7
         LDD FXR+6,X             ; c = 0: N * (1 - z * S(z))
         STD FA,X
         LDD FXR+8,X
         STD FA+2,X
         JSR FMUL
         JMP FPACK
RATK7    JSR FXRFA               ; ARCTAN u
         JSR FMUL
         BSR RSHF1               ; half of it and half of ARCTAN c
         LDAB FK+1,X
         BEQ RATK7A
         LSRB
         LSRB
         LSRB
         LDY #RATKT-4
         ABY
         LDD 2,Y
         ADDD FP+2,X
         STD FP+2,X
         LDD 0,Y
         ADCB FP+1,X
         ADCA FP,X
         STD FP,X
RATK7A   LDD #1
         STD FE,X
         BRCLR FQ,X $01 RATK8
         BSR RPI4M               ; pi/2 less the result
RATK8    BRCLR FQ,X $02 RATK9
         BSR RSHF1               ; pi less the result, as its quarter
         BSR RPI4M
         INC FE+1,X
RATK9    JMP FPACK

; RSHFP: FP shifted right B times (B taken unsigned: from 33 on FP is 0,
; after up to 255 shifts of 29 cycles). RSHF1: once.
RSHF1    LDAB #1
RSHFP    TSTB
         BEQ RSHFP3
RSHFP2   LSR FP,X
         ROR FP+1,X
         ROR FP+2,X
         ROR FP+3,X
         DECB
         BNE RSHFP2
RSHFP3   RTS

; RPI4M: FP = pi/4 - FP
RPI4M    LDD #$DAA2
         SUBD FP+2,X
         STD FP+2,X
         LDD #$C90F
         SBCB FP+1,X
         SBCA FP,X
         STD FP,X
         RTS

; FNRM1: FP shifted left once unless its top bit is set, B counted down
; for the shift. FSHL: FP shifted left once. Both keep A.
FNRM1    TST FP,X
         BMI FSHL1
         DECB
FSHL     ASL FP+3,X
         ROL FP+2,X
         ROL FP+1,X
         ROL FP,X
FSHL1    RTS

; S(z) = (1 - ARCTAN(sqrt z) / sqrt z) / z for z from 0 to 1/16 (fitted at
; Chebyshev nodes, z * S(z) 2^-30.6 off), then the last step 1 - 2^-32
RPATK    DB 4
         DB $19,$BB,$EF,$6A,$24,$77,$C7,$89,$33,$32,$DF,$21,$55,$55,$55,$2B
         DB $FF,$FF,$FF,$FF
