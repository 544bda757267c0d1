; Runtime library: reals to text and text to reals, WRITEREAL.
;
; STR(x, mode, w, d), STR$ and WRITEREAL(x, mode, w, d):
;   mode 2: fixed point with d decimals (0 to 30), rounded;
;   any other mode: free form, up to 7 significant digits without
;   trailing zeros, in exponent form (1.5E-07, -2.345678E+12) only
;   outside 0.0001 to 9999999;
;   both right-aligned in w columns (wider when the text needs more).
; VAL reads blanks, an optional sign, digits with an optional decimal
; point and an optional exponent (E or e, optional sign, digits); it
; stops at the first character that does not fit and gives 0 when there
; is no digit.

; RSCALE: h, a -> h, a * 10^n for n in D (-63 to 63). Uses RW2, RW3.
RSCALE   STD RW2
         JSR RBURY
         CLR RW3                 ; 0: multiply, 1: divide
         CLR RW3+1               ; the power of the table
         LDD RW2
         BPL RSCALE1
         COMA
         COMB
         ADDD #1
         STD RW2
         INC RW3
RSCALE1  LDD RW2
         BEQ RSCALE9
         LSRD
         STD RW2
         BCC RSCALE3
         LDAB RW3+1
         CMPB #6
         BHS RSCALE9
         ASLB
         ASLB
         LDX #RPOW10
         ABX
         JSR RPUSHK
         TST RW3
         BNE RSCALE2
         JSR R29
         BRA RSCALE3
RSCALE2  JSR R30
RSCALE3  INC RW3+1
         BRA RSCALE1
RSCALE9  JSR RUNBRY
         RTS

; RCVT: h, x -> h, N (3 bytes) e (1 byte), for x not negative: the 7
; decimal digits N and e with x = 0.N * 10^e; x = 0 gives N = 0, e = 1.
; Uses RW0 (the power of ten applied).
RCVT     JSR RBURY
         TSX
         LDAA 0,X
         BNE RCVT1
         LDAA #1
         STAA 3,X
         JMP RCVT9
RCVT1    LDAB 3,X                ; estimate of the decimal exponent
         ADDB #128
         LDAA #77
         MUL
         SUBA #39
         NEGA
         ADDA #6
         TAB
         CLRA
         TSTB
         BPL RCVT1A
         COMA
RCVT1A   STD RW0
         JSR RSCALE
RCVT2    JSR RDUP                ; down into 1E6 <= a < 1E7
         LDX #RK1E7
         JSR RPUSHK
         JSR R46
         BLT RCVT3
         LDX #RK10
         JSR RPUSHK
         JSR R30
         LDD RW0
         SUBD #1
         STD RW0
         BRA RCVT2
RCVT3    JSR RDUP
         LDX #RK1E6
         JSR RPUSHK
         JSR R46
         BGE RCVT4
         LDX #RK10
         JSR RPUSHK
         JSR R29
         LDD RW0
         ADDD #1
         STD RW0
         BRA RCVT3
RCVT4    TSX                     ; rounded to a whole number (from 2^22
         LDAA 3,X                ; on it is one)
         CMPA #23
         BGE RCVT5
         LDX #RKHALF
         JSR RPUSHK
         JSR R27
         JSR R35
         JSR RDUP
         LDX #RK1E7
         JSR RPUSHK
         JSR R46
         BLT RCVT5
         JSR RDROP
         LDX #RK1E6
         JSR RPUSHK
         LDD RW0
         SUBD #1
         STD RW0
RCVT5    TSX                     ; the whole number from the mantissa
         LDAB 3,X
         CMPB #24
         BNE RCVT6
         ASL 2,X
         ROL 1,X
         ROL 0,X
         BRA RCVT8
RCVT6    NEGB
         ADDB #23
RCVT7    TSTB
         BEQ RCVT8
         LSR 0,X
         ROR 1,X
         ROR 2,X
         DECB
         BRA RCVT7
RCVT8    LDAA #7
         SUBA RW0+1
         STAA 3,X
RCVT9    JSR RUNBRY
         RTS

; RDIV10: divides the 3-byte number at Y by 10; B = the remainder.
; Keeps Y.
RDIV10   CLRA
         LDAB 0,Y
         LDX #10
         IDIV
         XGDX
         STAB 0,Y
         XGDX
         TBA
         LDAB 1,Y
         LDX #10
         IDIV
         XGDX
         STAB 1,Y
         XGDX
         TBA
         LDAB 2,Y
         LDX #10
         IDIV
         XGDX
         STAB 2,Y
         XGDX
         RTS

; The frame of entry 25 (X): 0 the text (at most 63 characters), 80 the
; digits D0 to D7 (D0 takes a carry of the rounding), 88 the text's
; length, 89 a position, 90 the significant digits, 91 the decimal
; exponent e (x = 0.D1D2...D7 * 10^e), 92 the return address, 94 d,
; 96 w, 98 mode, 100 x.
; RAPP: appends the character A to the text. Keeps X.
RAPP     PSHX
         LDAB 88,X
         CMPB #63
         BHS RAPP9
         INC 88,X
         ABX
         STAA 0,X
RAPP9    PULX
         RTS
; RDIGIT: A = the digit character of position B (0 outside D0 to D7).
; Keeps X.
RDIGIT   TSTB
         BMI RDIGIT9
         CMPB #7
         BGT RDIGIT9
         PSHX
         ABX
         LDAA 80,X
         PULX
         ADDA #'0
         RTS
RDIGIT9  LDAA #'0
         RTS
; RAPPD: appends the digit of position 89; the condition codes of A
; minus the position. Keeps X.
RAPPD    PSHA
         LDAB 89,X
         BSR RDIGIT
         BSR RAPP
         PULA
         LDAB 89,X
         CBA
         RTS

; entry 25: STR/STR$: the real, mode, width and decimals become the text
R25      TSX                     ; 0 return, 2 d, 4 w, 6 mode, 8 x
         LDD 10,X
         PSHB
         PSHA
         LDAA 8,X
         ANDA #$7F
         LDAB 9,X
         PSHB
         PSHA
         JSR RCVT
         TSX
         XGDX
         SUBD #88
         XGDX
         TXS
         TSX
         CLR 80,X                ; the digits from N
         LDAA #7
         STAA 0,X
R25A     TSY
         LDAB #88
         ABY
         JSR RDIV10
         TSX
         STAB 1,X
         LDAB 0,X
         ABX
         TSY
         LDAA 1,Y
         STAA 80,X
         TSX
         DEC 0,X
         BNE R25A
         CLR 88,X                ; the text is empty
         LDD 94,X                ; decimals 0 to 30
         BPL R25B
         CLRA
         CLRB
R25B     TSTA
         BNE R25C
         CMPB #30
         BLS R25D
R25C     LDAB #30
R25D     STAB 95,X
         TST 100,X               ; the sign
         BPL R25E
         TST 81,X
         BEQ R25E
         LDAA #'-
         JSR RAPP
R25E     LDD 98,X
         CPD #2
         BEQ R25F
         JMP RFREE
R25F     LDAA 91,X               ; fixed: round at position e + d + 1
         ADDA 95,X
         INCA
         BLE R25H
         CMPA #7
         BHI R25H
         TAB
         PSHX
         ABX
         LDAA 80,X
         CMPA #5
         BLO R25G
R25F1    DEX
         INC 80,X
         LDAA 80,X
         CMPA #10
         BNE R25G
         CLR 80,X
         BRA R25F1
R25G     PULX
R25H     LDAB #1                 ; the whole part: from D0 after a carry
         TST 80,X
         BEQ R25I
         CLRB
R25I     STAB 89,X
         LDAA 91,X
         CMPA 89,X
         BGE R25J
         LDAA #'0
         JSR RAPP
         BRA R25K
R25J     LDAA 91,X
         JSR RAPPD
         BLE R25K
         INC 89,X
         BRA R25J
R25K     TST 95,X                ; the decimals
         BNE RDN1
         JMP R25DONE
RDN1     EQU *
         LDAA #'.
         JSR RAPP
         LDAA 91,X
         STAA 89,X
R25L     INC 89,X
         LDAA #127
         JSR RAPPD
         DEC 95,X
         BNE R25L
         JMP R25DONE
; the free form
RFREE    TST 81,X
         BNE RFREE1
         LDAA #'0
         JSR RAPP
         JMP R25DONE
RFREE1   LDAB #7                 ; significant digits
RFREE2   PSHX
         ABX
         TST 80,X
         PULX
         BNE RFREE3
         DECB
         BRA RFREE2
RFREE3   STAB 90,X
         LDAA 91,X
         CMPA #7
         BGT RFREXP
         CMPA #$FD
         BLT RFREXP
         TSTA
         BGT RFREE5
         LDAA #'0                ; 0.000ddd
         JSR RAPP
         LDAA #'.
         JSR RAPP
         LDAA 91,X
         STAA 89,X
RFREE4   TST 89,X
         BEQ RFREE4A
         LDAA #'0
         JSR RAPP
         INC 89,X
         BRA RFREE4
RFREE4A  LDAA #1
         STAA 89,X
RFREE4B  LDAA 90,X
         JSR RAPPD
         BNE RDN2
         JMP R25DONE
RDN2     EQU *
         INC 89,X
         BRA RFREE4B
RFREE5   LDAA #1                 ; ddd.ddd
         STAA 89,X
RFREE6   LDAA 91,X
         JSR RAPPD
         BEQ RFREE7
         INC 89,X
         BRA RFREE6
RFREE7   LDAA 90,X
         CMPA 91,X
         BGT RDN3
         JMP R25DONE
RDN3     EQU *
         LDAA #'.
         JSR RAPP
RFREE8   INC 89,X
         LDAA 90,X
         JSR RAPPD
         BNE RFREE8
         JMP R25DONE
RFREXP   LDAA #1                 ; d.ddddddE+xx
         STAA 89,X
         LDAA #1
         JSR RAPPD
         LDAA 90,X
         CMPA #1
         BEQ RFREXP2
         LDAA #'.
         JSR RAPP
RFREXP1  INC 89,X
         LDAA 90,X
         JSR RAPPD
         BNE RFREXP1
RFREXP2  LDAA #'E
         JSR RAPP
         LDAB 91,X
         DECB
         LDAA #'+
         TSTB
         BPL RFREXP3
         NEGB
         LDAA #'-
RFREXP3  STAB 89,X
         JSR RAPP
         LDAB 89,X
         LDAA #'0
RFREXP4  CMPB #10
         BLO RFREXP5
         SUBB #10
         INCA
         BRA RFREXP4
RFREXP5  STAB 89,X
         JSR RAPP
         LDAA 89,X
         ADDA #'0
         JSR RAPP
; the text, right-aligned in w columns, becomes the result
R25DONE  LDD 92,X
         STD RW2
         XGDX
         ADDD #104
         STD RW1
         TSX
         LDAA 88,X               ; blanks: w - length, limited
         STAA RW0
         LDD 96,X
         SUBB 88,X
         SBCA #0
         BPL R25M
         CLRA
         CLRB
R25M     TSTA
         BEQ R25N
         LDAB #$FF
R25N     LDAA RW0
         COMA
         CBA
         BHS R25O
         TAB
R25O     STAB RW0+1
         LDAB RW0
         ABX
R25P     DEX
         LDAA 0,X
         PSHA
         DECB
         BNE R25P
         LDAB RW0+1
R25Q     BEQ R25R
         LDAA #$20
         PSHA
         DECB
         BRA R25Q
R25R     LDAA RW0
         ADDA RW0+1
         PSHA
         JMP RMOVEUP

; entry 13: WRITEREAL(x, mode, w, d): the text of entry 25, written
R13      TSX
         LDAB #10
         ABX
         INX
         INX
R13A     DEX
         LDAA 0,X
         PSHA
         DECB
         BNE R13A
         JSR R25
         TSX
         CLRA
         CLRB
         JSR RPRSTR
         TSX
         LDAB 0,X
         ABX
         INX
         LDY 0,X
         LDAB #12
         ABX
         TXS
         JMP 0,Y

; VAL's reading: RW0 the next character, RW1 the characters left
RVPEEK   LDD RW1
         BEQ RVPEEK9
         LDX RW0
         LDAA 0,X
         RTS
RVPEEK9  CLRA
         RTS
RVNEXT   LDD RW1
         BEQ RVNEXT9
         SUBD #1
         STD RW1
         LDX RW0
         INX
         STX RW0
RVNEXT9  RTS
; RVDIG: h, acc -> h, acc * 10 + A while fewer than 8 significant
; digits were taken; C set when the digit was dropped. RW2: bit 0 of
; the high byte set when a digit was seen; RW3: the high byte counts the
; significant digits, the low byte holds the digit.
RVDIG    STAA RW3+1
         LDAA RW2
         ORAA #1
         STAA RW2
         LDAA RW3
         CMPA #8
         BLO RVDIG1
         SEC
         RTS
RVDIG1   TSTA
         BNE RVDIG2
         TST RW3+1
         BEQ RVDIG9
RVDIG2   INC RW3
         JSR RBURY
         LDX #RK10
         JSR RPUSHK
         JSR R29
         CLRA
         LDAB RW3+1
         PSHB
         PSHA
         JSR R32
         JSR R27
         JSR RUNBRY
RVDIG9   CLC
         RTS

; entry 26: VAL: the string becomes the real it spells (0 if none)
R26      TSX
         LDAB 2,X
         CLRA
         STD RW1
         INX
         INX
         INX
         STX RW0
         XGDX
         ADDD RW1
         SUBD #4
         PSHB
         PSHA                    ; where the result goes
         CLRA
         CLRB
         STD RW2                 ; sign and digits seen; decimal shift
         STD RW3
         PSHB
         PSHA
         PSHB
         PSHA                    ; the value so far: 0
R26B     JSR RVPEEK
         CMPA #$20
         BNE R26C
         JSR RVNEXT
         BRA R26B
R26C     CMPA #'-
         BNE R26D
         LDAA #$80
         STAA RW2
         BRA R26E
R26D     CMPA #'+
         BNE R26F
R26E     JSR RVNEXT
R26F     JSR RVPEEK              ; the whole part
         SUBA #'0
         CMPA #9
         BHI R26H
         JSR RVDIG
         BCC R26G
         INC RW2+1
R26G     JSR RVNEXT
         BRA R26F
R26H     ADDA #'0
         CMPA #'.
         BNE R26X
         JSR RVNEXT
R26I     JSR RVPEEK              ; the fraction
         SUBA #'0
         CMPA #9
         BHI R26W
         JSR RVDIG
         BCS R26J
         DEC RW2+1
R26J     JSR RVNEXT
         BRA R26I
R26W     ADDA #'0
R26X     CLR RW3+1
         LDAB RW2
         BITB #1
         BNE R26X1
         JMP R26Z
R26X1    CMPA #'E
         BEQ R26K
         CMPA #'e
         BNE R26S
R26K     JSR RVNEXT              ; the exponent
         JSR RVPEEK
         CMPA #'-
         BNE R26L
         LDAA RW2
         ORAA #$40
         STAA RW2
         BRA R26M
R26L     CMPA #'+
         BNE R26N
R26M     JSR RVNEXT
R26N     JSR RVPEEK
         SUBA #'0
         CMPA #9
         BHI R26S
         LDAB RW3+1
         CMPB #10
         BLO R26O
         LDAA #99
         BRA R26P
R26O     PSHA
         LDAA #10
         MUL
         PULA
         ABA
R26P     STAA RW3+1
         JSR RVNEXT
         BRA R26N
R26S     TST RW2                 ; the sign
         BPL R26S1
         TSX
         LDAA 0,X
         BEQ R26S1
         EORA #$80
         STAA 0,X
R26S1    CLRA                    ; the power of ten: shift +- exponent
         LDAB RW3+1
         PSHB
         LDAB RW2
         BITB #$40
         PULB
         BEQ R26T
         NEGB
         COMA
         TSTB
         BNE R26T
         CLRA
R26T     PSHB
         PSHA
         LDAB RW2+1
         CLRA
         TSTB
         BPL R26U
         COMA
R26U     TSX
         ADDD 0,X
         INS
         INS
         CPD #63
         BLE R26V
         LDD #63
R26V     CPD #$FFC1
         BGE R26Y
         LDD #$FFC1
R26Y     JSR RSCALE
R26Z     TSX                     ; 0 value, 4 its place, 6 return
         LDY 6,X
         LDD 2,X
         LDX 4,X
         STD 2,X
         TSX
         LDD 0,X
         LDX 4,X
         STD 0,X
         TXS
         JMP 0,Y

; constants
RK10     DB $50,$00,$00,$04
RK1E6    DB $7A,$12,$00,$14
RK1E7    DB $4C,$4B,$40,$18
RKHALF   DB $40,$00,$00,$00
RPOW10   EQU *
         DB $50,$00,$00,$04
         DB $64,$00,$00,$07
         DB $4E,$20,$00,$0E
         DB $5F,$5E,$10,$1B
         DB $47,$0D,$E5,$36
         DB $4E,$E2,$D7,$6B
