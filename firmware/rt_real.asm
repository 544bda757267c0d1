; Runtime library: real arithmetic in the board's 4-byte format.
;
; A real is sign and 23-bit mantissa (bytes 0 to 2, the leading mantissa
; bit being bit 6 of byte 0 unless the value is zero) and the exponent as
; a signed byte (byte 3); zero is four zero bytes; on the stack byte 0
; lies on top. + - * / and SQRT give the exact result rounded to the
; nearest real, ties to the even mantissa. Results too large give the
; largest real of their sign (about 1.7E38), results too small give zero;
; x / 0 gives the largest real with the sign of x, 0 / 0 gives 0.
;
; The entries 27 to 30 work in the frame of their call (X after TSX):
; 0 return address, 2 right operand, 6 left operand. They build the
; result as sign and mantissa at 6-8 (the sign in bit 7 of byte 6, the
; leading bit in bit 6), the round byte at 5 (the bits below the
; mantissa; bit 0 set as well when anything nonzero lay further below),
; and end in RFIN.

; RFINE: rounds the mantissa at 6-8 of the frame at X to the nearest, ties
; to even, with the exponent the signed byte at 9, and ends the entry:
; the result replaces the left operand.
; RFIN: the same with the exponent in D (a word; in Y at RFINY), limited
; to the range of reals.
RFINY    XGDY
RFIN     ADDD #128               ; -128 to 127 become 0 to 255
RFINB    TSTA                    ; (the exponent plus 128 in D)
         BNE RFIN3
         EORB #$80
         STAB 9,X
RFINE    LDAA 5,X
         BPL RBEXIT              ; below the half: down
         CMPA #$80
         BNE RFIN1               ; above the half: up
         LDAA 8,X                ; just the half: to the even mantissa
         LSRA
         BCC RBEXIT
RFIN1    INC 8,X
         BNE RBEXIT
         INC 7,X
         BNE RBEXIT
         INC 6,X
         LDAA 6,X
         BITA #$7F
         BNE RBEXIT
         EORA #$C0               ; the mantissa overflowed: 0.5, one up
         STAA 6,X                ; (the carry went into the sign bit)
         INC 9,X
         BVS RFINM
RBEXIT   LDY 0,X                 ; the return address (bytes the entry
         LDAB #6                 ; pushed go as well); the right operand
         ABX
         TXS                     ; goes
         JMP 0,Y
RFIN3    BPL RFINM               ; above the range: the largest real
         ADDD #1                 ; one below: only a mantissa of all ones
         BNE RZERO               ; rounded up reaches the smallest real
         LDAA 5,X
         BPL RZERO
         LDD 7,X
         ADDD #1
         BNE RZERO
         LDAB 6,X
         ORAB #$80
         INCB
         BNE RZERO
         LDAA 6,X                ; B = 0
         ANDA #$80
         ORAA #$40
         STD 6,X
         LDD #$0080
         STD 8,X
         BRA RBEXIT
RFINM    LDAA 6,X                ; above: the largest real of the sign
         ORAA #$7F
         LDAB #$FF
         STD 6,X
         LDD #$FF7F
         STD 8,X
         BRA RBEXIT
RZERO    CLRA
         CLRB
         STD 6,X
         STD 8,X
         BRA RBEXIT
RADDV    BMI RBEXIT              ; the left is far larger: it stays
RCOPY    LDD 2,X                 ; the right is the result
         STD 6,X
         LDD 4,X
         STD 8,X
RBEXJ    BRA RBEXIT

; entries 27 and 28: sum and difference of the real below (left) and the
; real on top (right)
R27      TSX
         LDAA 2,X
         BNE RADD1
         BRA RBEXIT              ; x + 0
R28      TSX
         LDAA 2,X
         BEQ RBEXIT              ; x - 0
         EORA #$80
         STAA 2,X
RADD1    LDAB 6,X
         BEQ RCOPY               ; 0 + y
         EORB 2,X
         PSHB                    ; bit 7: the signs differ
         LDAA 9,X
         SUBA 5,X
         BVS RADDV
         BPL RADD2
         LDD 2,X                 ; the larger exponent to the left
         LDY 6,X
         STY 2,X
         STD 6,X
         LDD 4,X
         LDY 8,X
         STY 4,X
         STD 8,X
         LDAA 9,X
         SUBA 5,X
RADD2    CMPA #25
         BHS RBEXJ               ; the right is below half a unit
         PSHA                    ; the distance
         TAB
         ANDB #7                 ; the bits of the distance
         BEQ RADD0
         CMPB #5
         BLO RADD3
         NEGB                    ; 5 to 7 bits: 0 T M L, 8 - bits to the left
         ADDB #8
         CLRA
         XGDY
         LDD 3,X
         STD 4,X
         LDAB 2,X
         ANDB #$7F
         CLRA
RADDL    ASL 5,X                 ; 0 T M L at A, B, 4, 5
         ROL 4,X
         ROLB
         ROLA
         DEY
         BNE RADDL
         BRA RADD5
RADD0    CLR 5,X                 ; the guard byte
         LDD 2,X
         ANDA #$7F
         BRA RADD5
RADD3    CLR 5,X                 ; the guard byte
         CLRA
         XGDY
         LDD 2,X
         ANDA #$7F
RADDR    LSRD                    ; T M L 0 at A, B, 4, 5
         ROR 4,X
         ROR 5,X
         DEY
         BNE RADDR
RADD5    STD 2,X                 ; then by the bytes
         PULA
         CMPA #8
         BLO RADD6
RADD51   LDAB 5,X                ; one byte: the guard becomes sticky
         BEQ RADD52
         LDAB #1
RADD52   ORAB 4,X
         STAB 5,X
         LDY 2,X
         STY 3,X
         CLR 2,X
         SUBA #8
         CMPA #8
         BHS RADD51
RADD6    PULB
         TSTB
         BMI RSUB
         LDD 7,X                 ; the magnitudes add
         ADDD 3,X
         STD 7,X
         LDAA 6,X                ; (the sign stays in bit 7)
         ADCA 2,X
         TAB
         EORB 6,X
         BMI RADDC               ; the sum carried into the sign bit
RADD7    STAA 6,X
RADD71   JMP RFINE
RADDC    RORA                    ; one place to the right (for a negative
         ORAA #$40               ; sum the carry lies in C)
         ROR 7,X
         ROR 8,X
         ROR 5,X
         BCC RADD61
         LDAB 5,X
         ORAB #1
         STAB 5,X
RADD61   STAA 6,X
         INC 9,X
         BVC RADD71
         JMP RFINM
RSUB     NEG 5,X                 ; the magnitudes subtract
         LDD 7,X
         SBCB 4,X
         SBCA 3,X
         STD 7,X
         LDAA 6,X                ; (the sign stays in bit 7)
         SBCA 2,X
         TAB
         EORB 6,X
         BPL RSUB2
         EORA #$7F               ; the right was larger (same exponent):
         COM 7,X                 ; the sign turns and the magnitude is
         COM 8,X                 ; negated
         INC 8,X
         BNE RSUB2
         INC 7,X
         BNE RSUB2
         INCA
RSUB2    BITA #$40
         BNE RADD7
         TAB                     ; cancellation: normalise
         ANDB #$80
         STAB 2,X                ; the sign aside
         EORA 2,X
         TAB
         ORAB 7,X
         ORAB 8,X
         ORAB 5,X
         BEQ RZEROJ
         PSHA
         CLRA
         LDAB 9,X
         BPL RSUB3
         COMA
RSUB3    XGDY
         PULA
RSUB4    DEY
         ASL 5,X
         ROL 8,X
         ROL 7,X
         ROLA
         BITA #$40
         BEQ RSUB4
         ORAA 2,X
         STAA 6,X
         JMP RFINY
RZEROJ   JMP RZERO

; RMULH: the product of RMULP but for its lowest partial product.
RMULH    LDAA 14,X               ; A1 * B2 at 3-4
         LDAB 11,X
         MUL
         STD 3,X
         LDAA 14,X               ; A1 * B1 at 2-3
         LDAB 10,X
         MUL
         ADDB 3,X
         ADCA #0
         STD 2,X
         LDAA 15,X               ; A2 * B1 at 3-4 (the sum stays below 2^24)
         LDAB 10,X
         MUL
         ADDD 3,X
         STD 3,X
         BCC RMULH1
         INC 2,X
RMULH1   LDAA 13,X               ; A0 * B1 at 1-2
         LDAB 10,X
         MUL
         ADDB 2,X
         ADCA #0
         STD 1,X
         LDAA 13,X               ; A0 * B2 at 2-3 (the sum stays below 2^32)
         LDAB 11,X
         MUL
         ADDD 2,X
         STD 2,X
         BCC RMULH2
         INC 1,X
RMULH2   LDAA 13,X               ; A0 * B0 at 0-1
         LDAB 9,X
         MUL
         ADDB 1,X
         ADCA #0
         STD 0,X
         LDAA 14,X               ; A1 * B0 at 1-2
         LDAB 9,X
         MUL
         ADDD 1,X
         STD 1,X
         BCC RMULH3
         INC 0,X
RMULH3   LDAA 15,X               ; A2 * B0 at 2-3
         LDAB 9,X
         MUL
         ADDD 2,X
         STD 2,X
         BCC RMULH4
         INC 1,X
         BNE RMULH4
         INC 0,X
RMULH4   RTS

; entry 29: product of the real below and the real on top. The right
; mantissa loses its sign, the left one is doubled (its top bit at bit
; 23, its sign shifted out); RMULH forms their product but for its
; lowest partial product in seven work bytes on the stack, 0 to 4 (5
; for the lowest byte), the sign at 6; the frame then lies at 7: 9-11
; the right mantissa, 12 its exponent, 13-15 the left one, 16 its
; exponent. A product below 2^46 is shifted one place to the left. The
; missing part is below 2^16 (2^17 shifted), so the round byte at 3
; decides alone unless it lies next to the half ($7E-$80): then, and
; when the exponent leaves the range of a byte or rounding up carries
; out of the low word, RMULX rounds the whole product. (Next to a unit
; the missing part may carry into the last place: rounding up then
; gives what rounding the whole product down would.)
R29      TSX
         LDAA 6,X
         BEQ RZEROJ              ; 0 * y
         LDAB 2,X
         BEQ RZEROJ              ; x * 0
         EORA 2,X
         ANDA #$80
         ANDB #$7F
         STAB 2,X
         ASL 8,X
         ROL 7,X
         ROL 6,X
         PSHA                    ; 6: the sign
         PSHX                    ; 0-5
         PSHX
         PSHX
         TSX
         BSR RMULH
         LDAA 16,X               ; the exponent
         ADDA 12,X
         BVS RMULX
         BRSET 0,X $40 RMULT
         DECA                    ; below 2^46: one place to the left
         BVS RMULX
         ASL 3,X
         ROL 2,X
         ROL 1,X
         ROL 0,X
RMULT    LDY 1,X                 ; the low word of the mantissa
         LDAB 3,X                ; the round byte
         BPL RMULT2
         CMPB #$80
         BEQ RMULX
         INY                     ; above the half: up (a carry beyond the
         BEQ RMULX               ; low word goes the whole way)
         BRA RMULT3
RMULT2   CMPB #$7E
         BHS RMULX
RMULT3   STAA 16,X               ; the exponent
         STY 14,X
         LDAA 0,X
         ORAA 6,X
         STAA 13,X
         LDY 7,X                 ; the return address; the work bytes and
         LDAB #13                ; the right operand go
         ABX
         TXS
         JMP 0,Y

; RMULX: the whole product (the operands at 9-11 and 13-15 of the frame
; of entry 29 at X, still as they came), rounded once by RFIN.
RMULX    BSR RMULP
         LDAB 16,X               ; the exponent: ea + eb as a word
         CLRA
         ADDB 12,X
         BGE RMULX6
         COMA
RMULX6   XGDY
         LDAA 0,X
         BITA #$40
         BNE RMULX7
         ASL 4,X                 ; below 2^46: one place to the left
         ROL 3,X
         ROL 2,X
         ROL 1,X
         ROLA
         DEY
RMULX7   ORAA 6,X                ; the sign
         STAA 13,X
         LDD 1,X
         STD 14,X
         LDD 4,X                 ; the round byte, sticky
         BEQ RMULX8
         BSET 3,X $01
RMULX8   LDAA 3,X
         STAA 12,X
         LDAB #7                 ; the work bytes go
         ABX
         TXS
         XGDY
         JMP RFIN

; RMULP: the product of the 24-bit numbers B at 9-11 and A at 13-15 of
; the frame at X into 0-5. RMULH forms it into 0-4 but for the lowest
; partial product A2 * B2 (below 2^16), which RMULL adds. Each partial
; product of RMULH goes where the sum so far takes it without a carry
; beyond the bytes already written. Keep X.
RMULP    JSR RMULH
RMULL    LDAA 15,X
         LDAB 11,X
         MUL
         ADDA 4,X
         STD 4,X
         BCC RMULL1
         INC 3,X
         BNE RMULL1
         INC 2,X
         BNE RMULL1
         INC 1,X
         BNE RMULL1
         INC 0,X
RMULL1   RTS
; entry 30: quotient of the real below by the real on top. The divisor
; mantissa is doubled (its top bit at bit 23, at 16-18); the quotient is
; found as two 16-bit digits with FDIV. Work bytes on the stack: 0-4 the
; dividend N of a digit, 5-6 the top word of the divisor plus 1, 7-8 a
; digit, 9-10 the exponent, 11 the sign, 12-13 the first digit; the frame
; lies at 14.
R30      TSX
         LDAA 6,X
         BNE RDIV0
         JMP RBEXIT              ; 0 / y = 0
RDIV0    LDAB 2,X                ; a divisor without its leading bit (no
         BITB #$40               ; real the runtime makes) counts as 0
         BNE RDIV1
         JMP RFINM               ; x / 0: the largest real of the sign of x
RDIV1    XGDX                    ; 14 work bytes
         SUBD #14
         XGDX
         TXS
         CLRA
         CLRB
         STD 3,X
         LDAA 16,X
         EORA 20,X
         ANDA #$80
         STAA 11,X
         LDAA 23,X               ; the exponent: ea - eb as a word
         EORA #$80
         LDAB 19,X
         EORB #$80
         SBA
         TAB
         LDAA #0
         SBCA #0
         STD 9,X
         LDAA 16,X
         ANDA #$7F
         STAA 16,X
         LDAA 20,X
         ANDA #$7F
         STAA 20,X
         STAA 0,X                ; N = a * 2^16 if a < b
         LDD 21,X
         STD 1,X
         SUBD 17,X
         LDAA 20,X
         SBCA 16,X
         BCS RDIV2
         LSR 0,X                 ; else N = a * 2^15, one exponent up
         ROR 1,X
         ROR 2,X
         ROR 3,X
         INC 10,X
         BNE RDIV2
         INC 9,X
RDIV2    ASL 18,X                ; the divisor doubled
         ROL 17,X
         ROL 16,X
         LDD 16,X
         ADDD #1
         STD 5,X
         BSR RDIGX
         LDD 7,X
         STD 12,X
         LDD 2,X                 ; the second digit estimated
         LDX 5,X
         BEQ RDIV3
         FDIV
         XGDX
RDIV3    TSX
         CMPB #$7B               ; safe unless near a rounding boundary
         BLO RDIV5
         CMPB #$81
         BLO RDIV4
         CMPB #$FB
         BLO RDIV5
RDIV4    LDD 2,X                 ; exactly: N = R * 2^16
         STD 0,X
         LDAA 4,X
         STAA 2,X
         CLR 3,X
         CLR 4,X
         BSR RDIGX
         LDAA 7,X
         STAA 22,X
         LDAA 2,X                ; sticky from the remainder
         ORAA 3,X
         ORAA 4,X
         BEQ RDIV45
         LDAA #1
RDIV45   ORAA 8,X
         STAA 19,X
         BRA RDIV6
RDIV5    STAA 22,X
         STAB 19,X               ; the round byte
RDIV6    LDD 12,X
         ORAA 11,X               ; the sign
         STD 20,X
         LDY 9,X                 ; the exponent
         LDAB #14                ; the work bytes go
         ABX
         TXS
         JMP RFINY

; RDIGX: one exact digit of the division for the frame of entry 30 at X:
; q = N / B' (16 bits) at 7-8, the remainder N - q * B' at 1-4 (below
; B', so that 1 is zero). With N = N0 * 2^24 + N2 * 2^16 + N3 (N0 a word,
; N2 a byte, N3 a word) and B' = H * 2^8 + L (H a word, L a byte), FDIV
; gives N0 * 2^16 = q * (H + 1) + r; then s = r + N2 * 2^8 is reduced
; below H + 1, one more q each time, so that q * (H + 1) + s = N0 * 2^16
; + N2 * 2^8. This q is never too large (at most 3 too small, mostly
; exact), and since q * B' = 2^8 * (N0 * 2^16 + N2 * 2^8 - s - q) + q * L
; the remainder is N3 + 2^8 * (s + q) - q * L: two MULs. Keeps X.
RDIGX    LDD 0,X
         PSHX
         LDX 5,X
         BEQ RDIGX0              ; H + 1 = 2^16: q = N0, r = 0, s < H + 1
         FDIV
         XGDX
         XGDY                    ; q
         XGDX                    ; r
         PULX
         ADDA 2,X                ; s = r + N2 * 2^8
         BCS RDIGXS
RDIGXT   CPD 5,X
         BLO RDIGX1
RDIGXS   SUBD 5,X
         INY
         BRA RDIGXT
RDIGX0   XGDY                    ; q
         PULX
         LDAA 2,X                ; s = N2 * 2^8
         CLRB
RDIGX1   CLR 1,X
         STY 7,X
         ADDD 7,X                ; s + q (17 bits)
         ROL 1,X
         ADDB 3,X                ; + N3
         ADCA #0
         STD 2,X
         BCC RDIGX2
         INC 1,X
RDIGX2   LDAA 7,X                ; - q * L
         LDAB 18,X
         MUL
         STD 20,X
         LDD 2,X
         SUBD 20,X
         STD 2,X
         BCC RDIGX3
         DEC 1,X
RDIGX3   LDAA 8,X
         LDAB 18,X
         MUL
         STD 20,X
         LDD 3,X
         SUBD 20,X
         STD 3,X
         BCC RDIGX4
         LDD 1,X
         SUBD #1
         STD 1,X
RDIGX4   LDD 3,X                 ; while R >= B': R - B', q + 1
         SUBD 17,X
         STD 3,X
         LDD 1,X
         SBCB 16,X
         SBCA #0
         BCS RDIGX5
         STD 1,X
         INY
         BRA RDIGX4
RDIGX5   LDD 3,X                 ; the last subtraction undone
         ADDD 17,X
         STD 3,X
         STY 7,X
         RTS

; entry 46: compares the real below with the real on top; removes both;
; the condition codes as for a signed comparison of left with right.
; Alike signs compare the magnitudes: the exponents (zero below all),
; then the mantissas.
R46      TSX                     ; 2 right, 6 left
         LDAA 6,X
         EORA 2,X
         BPL R46A
         LDAA #2                 ; signs differ: the negative one is less
         BRA R46E
R46A     LDAA 9,X
         EORA #$80
         TST 6,X
         BNE R46B
         CLRA
R46B     LDAB 5,X
         EORB #$80
         TST 2,X
         BNE R46C
         CLRB
R46C     CBA
         BNE R46D
         LDAA 6,X
         CMPA 2,X
         BNE R46D
         LDD 7,X
         CPD 3,X
         BNE R46D
         LDAA #1                 ; equal
         BRA R46X
R46D     LDAA #2                 ; C: the left magnitude is less
         BCC R46E
         CLRA
R46E     TST 6,X                 ; negative: the larger magnitude is less
         BPL R46X
         EORA #2
R46X     TSY
         LDAB #8
         JMP REXITC

; entry 9: a real becomes the integer 1 if it is not zero, else 0
R09      TSX
         CLRA
         CLRB
         TST 2,X
         BEQ R31W
         INCB
         BRA R31W

; entry 31: TRUNC: a real becomes an integer, truncated toward zero;
; exact from -65535 to 65535 (modulo 65536), beyond that 32767 or -32768
R31      TSX                     ; 2 the real
         LDAA 2,X
         BEQ R31Z
         LDAB 5,X
         BLE R31Z                ; below 1: 0
         CMPB #16
         BGT R31M
         NEGB
         ADDB #16
         STAB 5,X                ; shifts to the right: 16 - e
         LDAA 4,X
         ASLA                    ; the top 16 mantissa bits
         LDAA 2,X
         ANDA #$7F
         LDAB 3,X
         ROLB
         ROLA
         TST 5,X
         BEQ R31S
R31A     LSRD
         DEC 5,X
         BNE R31A
R31S     TST 2,X
         BPL R31W
         COMA
         COMB
         ADDD #1
R31W     STD 4,X
         PULY
         INS
         INS
         JMP 0,Y
R31Z     CLRA
         CLRB
         BRA R31W
R31M     LDD #$7FFF
         TST 2,X
         BPL R31W
         COMA                    ; $8000
         COMB
         BRA R31W

; entry 32: FLOAT: an integer (signed) becomes a real, exactly
R32      DES
         DES
         TSX                     ; 0 room, 2 return address, 4 integer
         LDD 2,X
         STD 0,X
         LDAB 4,X
         ANDB #$80
         STAB 2,X                ; the sign
         LDD 4,X
         BEQ R32Z
         BPL R32A
         COMA
         COMB
         ADDD #1
R32A     LDY #16
         TSTA
         BMI R32C
R32B     DEY
         ASLD
         BPL R32B
R32C     LSRD                    ; A, B: the top 15 mantissa bits, C: the last
         STAB 3,X
         LDAB #0
         RORB
         STAB 4,X
         ORAA 2,X
         STAA 2,X
         XGDY
         STAB 5,X
         RTS
R32Z     STD 2,X
         STD 4,X
         RTS

; entry 35: the whole-number part of a real (truncated toward zero):
; its fraction bits cleared
R35      TSX                     ; 2 the real
         LDAA 2,X
         BEQ R35X
         LDAB 5,X
         BLE R35Z                ; below 1: 0
         SUBB #23
         BGE R35X                ; no fraction bits
         NEGB                    ; 1 to 22 fraction bits
         INX
         INX
         INX
         INX                     ; the last mantissa byte
R35A     CMPB #8
         BLO R35B
         CLR 0,X
         DEX
         SUBB #8
         BRA R35A
R35B     LDAA #$FF
         TSTB
         BEQ R35X
R35C     ASLA
         DECB
         BNE R35C
         ANDA 0,X
         STAA 0,X
R35X     RTS
R35Z     CLRA                    ; 0
         CLRB
         BRA R32Z

; entry 33: SQR, the square
R33      JSR RBURY
         JSR RDUP
         JSR R29
R33X     JSR RUNBRY
         RTS

; entry 36: FRAC, the real minus its whole-number part
R36      JSR RBURY
         JSR RDUP
         BSR R35
         JSR R28
         BRA R33X

; entry 34: SQRT, the root rounded to the nearest; the square root of a
; negative number gives 0. With x = M * 2^(2k - 24), M of 24 bits from
; 2^22 on: U = M * 2^6 at 10-13 of the work frame (Y), s = sqrt U to 15
; bits by four Newton steps from 2^15 - 1, then y = (s + U / s) * 2^8,
; 8 bits below the root's last place (at 3-6, with 2^8 added for the
; rounding): the mantissa is y / 2^9. Only when y lies within a few
; units of a rounding boundary the exact test of the square decides.
; Work: 0 the exponent, 1-2 s, 3-6 y.
R34      TSX
         LDAA 2,X
         BEQ R35X                ; SQRT 0 = 0
         BMI R35Z                ; of a negative number: 0
         LDAB 5,X
         CLR 5,X
         ASRB                    ; the root's exponent
         BCC R34B
         INCB                    ; odd: U = m * 2^6
         BSR R34S
R34B     BSR R34S                ; even: U = m * 2^7
         PSHX
         PSHX
         PSHX
         PSHX
         TSY
         STAB 0,Y
         LDD #$7FFF              ; s from above: the root lies below 2^15
         STD 1,Y
         BSR RSQN                ; four Newton steps
         BSR RSQN
         BSR RSQN
         BSR RSQN
         BSR RSQD                ; U / s to 16.16 bits
         STX 3,Y
         LDX 1,Y
         FDIV
         STX 5,Y
         LDD 5,Y                 ; y = s * 2^16 + U / s, plus 2^8
         ADDD #$0100
         STD 5,Y
         LDD 3,Y
         ADCB 2,Y
         ADCA 1,Y
         BCS R34M
         STD 3,Y
         LDD 5,Y                 ; the 9 bits below the mantissa
         ANDA #1
         CPD #20
         BLS R34L                ; just above a boundary
         CPD #509
         BHS R34H                ; just below one
R34W     LDD 3,Y                 ; the mantissa: y / 2^9
         LSRA
         RORB
         STD 10,Y
         LDAA 5,Y
         RORA
         STAA 12,Y
         LDAA 0,Y
         STAA 13,Y
         PULX
         PULX
         PULX
         PULX
         RTS
R34M     LDD #$FFFF              ; the root lies below 2^24 - 1
         STD 3,Y
         STAA 5,Y
         BRA R34W

; R34C: D = the bytes 4 and 5 of y with bit 0 set (2m + 1, below the top
; byte)
R34C     LDAB 5,Y
         ORAB #1
         LDAA 4,Y
         RTS
; R34S: the argument at 2-5 of X shifted right once
R34S     LSR 2,X
         ROR 3,X
         ROR 4,X
         ROR 5,X
         RTS
; RSQN: a Newton step s := (s + U / s) / 2
RSQN     BSR RSQD
         XGDX
         ADDD 1,Y
         RORA
         RORB
         STD 1,Y
         RTS
; RSQD: X := U / s, D := the remainder (U < s * 2^16)
RSQD     LDD 10,Y
         LDX 1,Y
         FDIV
         ADDD 12,Y
         BCC RSQD2
RSQD1    SUBD 1,Y
         INX
RSQD2    CPD 1,Y
         BHS RSQD1
         RTS

; Near a boundary c (2m - 1 below the mantissa m, 2m + 1 above it): the
; root is at least c if c^2 < V = U * 2^18 (c is odd: never equal), that
; is if the top 4 bytes of c^2 lie below 4U, or those bytes divided by 4
; below U.
R34L     BSR R34C                ; c = 2m - 1
         SUBD #2
         BRA R34K
R34H     BSR R34C                ; c = 2m + 1
         CLC
R34K     PSHB                    ; c at 13-15, then at 9-11
         PSHA
         LDAA 3,Y
         SBCA #0
         PSHA
         PSHA
         TSX
         LDD 2,X
         PSHB
         PSHA
         LDAA 1,X
         PSHA
         PSHX                    ; 16 work bytes in all
         PSHX
         PSHX
         PSHX
         DES
         TSX
         JSR RMULP
         LDAB #2                 ; the top 4 bytes of c^2 / 4, below U
R34K1    LSR 0,X                 ; exactly when those of c^2 lie below 4U
         ROR 1,X
         ROR 2,X
         ROR 3,X
         DECB
         BNE R34K1
         LDAB 15,X               ; 2m' = c - 1, or c + 1 if c^2 < 4U
         DECB
         STAB 5,Y
         LDD 13,X
         STD 3,Y
         LDD 2,X
         SUBD 12,Y
         LDD 0,X
         SBCB 11,Y
         SBCA 10,Y
         BCC R34Z
         LDD 4,Y
         ADDD #2
         STD 4,Y
         BCC R34Z
         INC 3,Y
R34Z     LDAA #8
R34Z0    PULX
         DECA
         BNE R34Z0
R34V     JMP R34W
