; Runtime library: real arithmetic in the board's 4-byte format.
;
; A real is sign and 23-bit mantissa (bytes 0 to 2, the leading mantissa
; bit being bit 6 of byte 0 unless the value is zero) and the exponent as
; a signed byte (byte 3); zero is four zero bytes; on the stack byte 0
; lies on top. The arithmetic works on unpacked copies on the stack:
;   +0 sign ($80 or 0), +1 exponent (a word), +3 mantissa (the three
;   bytes of the format, then eight guard bits); the value is
;   mantissa / 2^31 * 2^exponent.
; Results are rounded to the nearest. Results too large give the largest
; real of their sign (about 1.7E38), results too small give zero; x / 0
; gives the largest real with the sign of x, 0 / 0 gives 0.

; RUNPK: unpacks the real at Y into the unpacked real at X. Keeps X, Y.
RUNPK    LDAA 0,Y
         ANDA #$80
         STAA 0,X
         LDAA 0,Y
         ANDA #$7F
         STAA 3,X
         LDD 1,Y
         STD 4,X
         CLR 6,X
         LDAB 3,Y
         CLRA
         TSTB
         BPL RUNPK1
         COMA
RUNPK1   STD 1,X
         RTS

; RPACK: packs the normalised unpacked real at X into the real at Y,
; rounding to nearest and limiting the exponent. Keeps X, Y.
RPACK    LDAA 3,X
         BEQ RPACKZ
         TST 6,X
         BPL RPACK2
         LDD 4,X
         ADDD #1
         STD 4,X
         BCC RPACK2
         INC 3,X
         BPL RPACK2
         LDAA #$40
         STAA 3,X
         LDD 1,X
         ADDD #1
         STD 1,X
RPACK2   LDD 1,X
         CPD #127
         BGT RPACKM
         CPD #$FF80
         BLT RPACKZ
         STAB 3,Y
         LDAA 3,X
         ORAA 0,X
         STAA 0,Y
         LDD 4,X
         STD 1,Y
         RTS
RPACKM   LDAA 0,X
         ORAA #$7F
         STAA 0,Y
         LDD #$FFFF
         STD 1,Y
         LDAA #$7F
         STAA 3,Y
         RTS
RPACKZ   CLRA
         CLRB
         STD 0,Y
         STD 2,Y
         RTS

; RNORM: normalises the unpacked real at X; a zero mantissa stays zero.
; Keeps X.
RNORM    LDAA 3,X
         ORAA 4,X
         ORAA 5,X
         ORAA 6,X
         BEQ RNORM9
         TST 3,X
         BPL RNORM2
         LSR 3,X
         ROR 4,X
         ROR 5,X
         ROR 6,X
         LDD 1,X
         ADDD #1
         STD 1,X
         RTS
RNORM2   LDAA 3,X
         BITA #$40
         BNE RNORM9
         ASL 6,X
         ROL 5,X
         ROL 4,X
         ROL 3,X
         LDD 1,X
         SUBD #1
         STD 1,X
         BRA RNORM2
RNORM9   RTS

; The frame of entries 27 to 30: the left operand unpacked at +0 (it
; becomes the result), the right one at +8, work bytes at +16 to +21.
; RFADD, RFMUL and RFDIV compute +0 := +0 op +8 for the frame at X.
RFADD    LDAA 11,X
         BEQ RFADD9
         LDAA 3,X
         BNE RFADD1
         LDD 8,X
         STD 0,X
         LDD 10,X
         STD 2,X
         LDD 12,X
         STD 4,X
         LDD 14,X
         STD 6,X
RFADD9   RTS
RFADD1   LDD 1,X
         SUBD 9,X
         BGE RFADD2
         LDD 0,X                 ; the larger exponent first
         LDY 8,X
         STD 8,X
         STY 0,X
         LDD 2,X
         LDY 10,X
         STD 10,X
         STY 2,X
         LDD 4,X
         LDY 12,X
         STD 12,X
         STY 4,X
         LDD 6,X
         LDY 14,X
         STD 14,X
         STY 6,X
         LDD 1,X
         SUBD 9,X
RFADD2   TSTA
         BNE RFADD9
         CMPB #32
         BHS RFADD9
RFADD3   TSTB
         BEQ RFADD4
         LSR 11,X
         ROR 12,X
         ROR 13,X
         ROR 14,X
         DECB
         BRA RFADD3
RFADD4   LDAA 0,X
         CMPA 8,X
         BNE RFADD5
         LDD 5,X
         ADDD 13,X
         STD 5,X
         LDD 3,X
         ADCB 12,X
         ADCA 11,X
         STD 3,X
         JMP RNORM
RFADD5   LDD 5,X
         SUBD 13,X
         STD 5,X
         LDD 3,X
         SBCB 12,X
         SBCA 11,X
         STD 3,X
         BCC RFADD6
         COM 3,X
         COM 4,X
         COM 5,X
         COM 6,X
         LDD 5,X
         ADDD #1
         STD 5,X
         LDD 3,X
         ADCB #0
         ADCA #0
         STD 3,X
         LDAA 0,X
         EORA #$80
         STAA 0,X
RFADD6   JMP RNORM

RFMUL    LDAA 3,X
         BEQ RFMUL9
         LDAA 11,X
         BNE RFMUL1
         CLR 3,X
RFMUL9   RTS
RFMUL1   LDAA 0,X
         EORA 8,X
         STAA 0,X
         LDD 1,X
         ADDD 9,X
         STD 1,X
         CLRA
         CLRB
         STD 16,X
         STD 18,X
         STD 20,X
         LDAA 3,X
         LDAB 11,X
         MUL
         ADDD 16,X
         STD 16,X
         LDAA 3,X
         LDAB 12,X
         MUL
         ADDD 17,X
         STD 17,X
         BCC RFM01
         INC 16,X
RFM01    EQU *
         LDAA 3,X
         LDAB 13,X
         MUL
         ADDD 18,X
         STD 18,X
         BCC RFM02
         INC 17,X
         BNE RFM02
         INC 16,X
RFM02    EQU *
         LDAA 4,X
         LDAB 11,X
         MUL
         ADDD 17,X
         STD 17,X
         BCC RFM10
         INC 16,X
RFM10    EQU *
         LDAA 4,X
         LDAB 12,X
         MUL
         ADDD 18,X
         STD 18,X
         BCC RFM11
         INC 17,X
         BNE RFM11
         INC 16,X
RFM11    EQU *
         LDAA 4,X
         LDAB 13,X
         MUL
         ADDD 19,X
         STD 19,X
         BCC RFM12
         INC 18,X
         BNE RFM12
         INC 17,X
         BNE RFM12
         INC 16,X
RFM12    EQU *
         LDAA 5,X
         LDAB 11,X
         MUL
         ADDD 18,X
         STD 18,X
         BCC RFM20
         INC 17,X
         BNE RFM20
         INC 16,X
RFM20    EQU *
         LDAA 5,X
         LDAB 12,X
         MUL
         ADDD 19,X
         STD 19,X
         BCC RFM21
         INC 18,X
         BNE RFM21
         INC 17,X
         BNE RFM21
         INC 16,X
RFM21    EQU *
         LDAA 5,X
         LDAB 13,X
         MUL
         ADDD 20,X
         STD 20,X
         BCC RFM22
         INC 19,X
         BNE RFM22
         INC 18,X
         BNE RFM22
         INC 17,X
         BNE RFM22
         INC 16,X
RFM22    EQU *
         ASL 20,X
         ROL 19,X
         ROL 18,X
         ROL 17,X
         ROL 16,X
         LDD 16,X
         STD 3,X
         LDD 18,X
         STD 5,X
         JMP RNORM

RFDIV    LDAA 11,X
         BNE RFDIV1
         LDAA 3,X                ; by zero
         BEQ RFDIV9
         LDD #200
         STD 1,X
RFDIV9   RTS
RFDIV1   LDAA 3,X
         BEQ RFDIV9
         LDAA 0,X
         EORA 8,X
         STAA 0,X
         LDD 1,X
         SUBD 9,X
         STD 1,X
         LDD 3,X                 ; the remainder starts as the dividend
         STD 16,X
         LDD 5,X
         STD 18,X
         CLRA
         CLRB
         STD 3,X
         STD 5,X
         LDAB #32
RFDIV2   PSHB
         ASL 6,X
         ROL 5,X
         ROL 4,X
         ROL 3,X
         LDAA 19,X
         SUBA 14,X
         LDAA 18,X
         SBCA 13,X
         LDAA 17,X
         SBCA 12,X
         LDAA 16,X
         SBCA 11,X
         BCS RFDIV3
         LDD 18,X
         SUBD 13,X
         STD 18,X
         LDD 16,X
         SBCB 12,X
         SBCA 11,X
         STD 16,X
         INC 6,X
RFDIV3   ASL 19,X
         ROL 18,X
         ROL 17,X
         ROL 16,X
         PULB
         DECB
         BNE RFDIV2
         JMP RNORM

; entries 27 to 30: sum, difference, product and quotient of the real
; below and the real on top
R27      CLRB
         BRA RBIN
R28      LDAB #1
         BRA RBIN
R29      LDAB #2
         BRA RBIN
R30      LDAB #3
RBIN     PSHB
         TSX
         XGDX
         SUBD #22
         XGDX
         TXS
         TSX                     ; 0 frame, 22 op, 23 return, 25 b, 29 a
         TSY
         LDAB #29
         ABY
         JSR RUNPK
         TSY
         LDAB #25
         ABY
         LDAB #8
         ABX
         JSR RUNPK
         TSX
         LDAB 22,X
         BEQ RBIN1
         DECB
         BEQ RBIN0
         DECB
         BEQ RBIN2
         JSR RFDIV
         BRA RBIN3
RBIN0    LDAA 8,X
         EORA #$80
         STAA 8,X
RBIN1    JSR RFADD
         BRA RBIN3
RBIN2    JSR RFMUL
RBIN3    TSX
         TSY
         LDAB #29
         ABY
         JSR RPACK
         LDD 23,X
         STD 27,X
         LDAB #27
         ABX
         TXS
         RTS

; entry 46: compares the real below with the real on top; removes both;
; the condition codes as for a signed comparison of left with right
R46      TSY                     ; 2 right, 6 left
         LDAA 6,Y
         EORA 2,Y
         BPL R46A
         LDAA #2                 ; signs differ: the negative one is less
         TST 6,Y
         BPL R46X
         CLRA
         BRA R46X
R46A     LDAA 6,Y                ; magnitudes; zero below all others
         BEQ R46Z
         LDAA 2,Y
         BEQ R46G
         LDAA 9,Y
         CMPA 5,Y
         BLT R46L
         BGT R46G
         LDAA 6,Y
         ANDA #$7F
         LDAB 2,Y
         ANDB #$7F
         CBA
         BLO R46L
         BHI R46G
         LDD 7,Y
         CPD 3,Y
         BLO R46L
         BHI R46G
         LDAA #1
         BRA R46X
R46Z     LDAA 2,Y
         BEQ R46E
R46L     CLRA
         BRA R46N
R46E     LDAA #1
         BRA R46X
R46G     LDAA #2
R46N     TST 6,Y                 ; negative: the larger magnitude is less
         BPL R46X
         NEGA
         ADDA #2
R46X     LDAB #8
         JMP REXITC

; entry 9: a real becomes the integer 1 if it is not zero, else 0
R09      TSY
         CLRA
         CLRB
         TST 2,Y
         BEQ R09A
         INCB
R09A     STD 4,Y
         LDAB #2
         JMP REXIT

; entry 31: TRUNC: a real becomes an integer, truncated toward zero;
; exact from -65535 to 65535 (modulo 65536), beyond that 32767 or -32768
R31      TSY
         LDAA 2,Y
         BEQ R31Z
         LDAB 5,Y
         BLE R31Z
         CMPB #16
         BGT R31M
         BEQ R31F
         NEGB
         ADDB #15
         STAB 5,Y                ; shifts to the right
         LDAA 2,Y
         ANDA #$7F
         LDAB 3,Y
R31A     TST 5,Y
         BEQ R31S
         LSRD
         DEC 5,Y
         BRA R31A
R31F     LDAA 4,Y
         ASLA
         LDAA 2,Y
         ANDA #$7F
         LDAB 3,Y
         ROLB
         ROLA
R31S     TST 2,Y
         BPL R31W
         COMA
         COMB
         ADDD #1
R31W     STD 4,Y
         LDAB #2
         JMP REXIT
R31Z     CLRA
         CLRB
         BRA R31W
R31M     LDD #$7FFF
         TST 2,Y
         BPL R31W
         LDD #$8000
         BRA R31W

; entry 32: FLOAT: an integer becomes a real
R32      TSX
         XGDX
         SUBD #10
         XGDX
         TXS
         TSX                     ; 0 unpacked, 8 return copy, 10 return, 12 int
         LDD 10,X
         STD 8,X
         LDAA 12,X
         ANDA #$80
         STAA 0,X
         LDD 12,X
         BPL R32A
         COMA
         COMB
         ADDD #1
R32A     STD 3,X
         CLR 5,X
         CLR 6,X
         LDD #15
         STD 1,X
         JSR RNORM
         TSY
         LDAB #10
         ABY
         JSR RPACK
         LDAB #8
         ABX
         TXS
         RTS

; entry 35: the whole-number part of a real (truncated toward zero)
R35      TSY
         LDAA 2,Y
         BEQ R35X
         LDAB 5,Y
         BLE R35Z
         CMPB #23
         BGE R35X
         NEGB
         ADDB #23                ; fraction bits
         ANDA #$80
         PSHA
         LDAA 2,Y
         ANDA #$7F
         STAA 2,Y
         PSHB
R35A     LSR 2,Y
         ROR 3,Y
         ROR 4,Y
         DECB
         BNE R35A
         PULB
R35B     ASL 4,Y
         ROL 3,Y
         ROL 2,Y
         DECB
         BNE R35B
         PULA
         ORAA 2,Y
         STAA 2,Y
R35X     RTS
R35Z     CLRA
         CLRB
         STD 2,Y
         STD 4,Y
         RTS

; Stack helpers for routines built from the entries above; h is the
; helper's own return address.
; RBURY: h, ret, x -> h, x, ret (the routine's return address below its
; real argument, so that entries can work on the argument directly)
RBURY    TSX
         LDY 2,X
         LDD 4,X
         STD 2,X
         LDD 6,X
         STD 4,X
         STY 6,X
         RTS
; RUNBRY: h, x, ret -> h, ret, x
RUNBRY   TSX
         LDY 6,X
         LDD 4,X
         STD 6,X
         LDD 2,X
         STD 4,X
         STY 2,X
         RTS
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
; ROVER: a, b -> b, a, b
ROVER    PULY
         TSX
         LDAB #4
         ABX
         BRA RPUSHK1
; RSWAP: a, b -> b, a
RSWAP    TSX
         LDD 2,X
         LDY 6,X
         STD 6,X
         STY 2,X
         LDD 4,X
         LDY 8,X
         STD 8,X
         STY 4,X
         RTS
; RDROP: a ->
RDROP    PULY
         PULX
         PULX
         JMP 0,Y
; RHALF: a -> a / 2
RHALF    TSX
         LDAA 2,X
         BEQ RHALF9
         DEC 5,X
RHALF9   RTS

; entry 33: SQR, the square
R33      JSR RBURY
         JSR RDUP
         JSR R29
         JSR RUNBRY
         RTS

; entry 36: FRAC, the real minus its whole-number part
R36      JSR RBURY
         JSR RDUP
         JSR R35
         JSR R28
         JSR RUNBRY
         RTS

; entry 34: SQRT by Newton's iteration from a start value with half the
; exponent; the square root of a negative number gives 0
R34      JSR RBURY
         TSX
         LDAA 0,X
         BEQ R34X
         BPL R34A
         CLRA
         CLRB
         STD 0,X
         STD 2,X
         BRA R34X
R34A     LDX #5                  ; the count of steps, as a third value
         PSHX
         PSHX
         JSR RSWAP
         JSR RDUP                ; y, x, count
         TSX
         LDAA 3,X
         ASRA
         ADCA #0
         STAA 3,X
R34B     JSR ROVER               ; y := (y + x / y) / 2
         JSR ROVER
         JSR R30
         JSR R27
         JSR RHALF
         TSX
         DEC 9,X
         BNE R34B
         JSR RSWAP
         JSR RDROP
         JSR RSWAP
         JSR RDROP
R34X     JSR RUNBRY
         RTS
