; Runtime library: reals to text and text to reals, WRITEREAL.
;
; STR(x, mode, w, d), STR$ and WRITEREAL(x, mode, w, d) write the exact
; value of x, rounded half up at the last place shown:
;   mode 2: fixed point with d decimals (0 to 30);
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
         CLRA                    ; RW3: 0 multiply, 1 divide; RW3+1: the
         CLRB                    ; power of the table
         STD RW3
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
         BRSET RW3 $01 RSCALE2   ; (RW3 is 0 or 1)
         JSR R29
         BRA RSCALE3
RSCALE2  JSR R30
RSCALE3  INC RW3+1
         BRA RSCALE1
RSCALE9  JSR RUNBRY
         RTS

; Entry 25 writes the exact decimal expansion of x: x = M * 2^(e-23) is
; laid into a 40-byte fixed-point number, bytes 0-19 the whole part and
; 20-39 the fraction (the text area serves for it). The whole part gives
; two digits per division by 100, the fraction two digits per
; multiplication by 100; since every digit is exact, rounding half up at
; a place needs only the digit that follows it.
;
; The frame of entry 25 (X):
RFD      EQU 64                  ; the digits D0 to D40 (D0 takes a carry)
RFPOS    EQU 106                 ; a digit position
RFSIG    EQU 107                 ; the digits D1 ... there are
RFE      EQU 108                 ; the decimal exponent: x = 0.D1D2... * 10^e
RFMAX    EQU 109                 ; the digits wanted (free form)
RFFRL    EQU 110                 ; the pairs of decimals wanted (fixed form)
RFRET    EQU 112                 ; the return address
RFDEC    EQU 114                 ; d, w, mode, x: the arguments
RFW      EQU 116
RFMODE   EQU 118
RFX      EQU 120
RFEND    EQU 124
; The text goes from the frame's second byte to Y, at most to RW3 (63
; characters).

; RDIGIT: A = the digit character of position B ('0' outside D0 to the
; last digit). Keeps X.
RDIGIT   TSTB
         BMI RDIGIT9
         CMPB RFSIG,X
         BHI RDIGIT9
         PSHX
         ABX
         LDAA RFD,X
         PULX
         ADDA #'0
         RTS
RDIGIT9  LDAA #'0
         RTS
; RAPPD: appends the digit of the position RFPOS; the condition codes of
; A minus the position. Keeps X.
RAPPD    PSHA
         LDAB RFPOS,X
         BSR RDIGIT
         JSR RAPP
         PULA
         CMPA RFPOS,X
         RTS
; RAPPN: appends the digits D1 to D(A), with a point after the digit B
; (none for B = 0 or B >= A). Keeps X.
RAPPN    PSHX
         STAA RW0
         STAB RW0+1
         CLRB
RAPPN1   INX
         INCB
         LDAA RFD,X
         JSR RAPPC
         CMPB RW0
         BEQ RAPPN9
         CMPB RW0+1
         BNE RAPPN1
         LDAA #'.
         JSR RAPP
         BRA RAPPN1
RAPPN9   PULX
         RTS
; RPUT: the digit A becomes the next digit; RPUT2: the digits A and B.
; Keep X.
RPUT     PSHX
         INC RFSIG,X
         LDAB RFSIG,X
         ABX
         STAA RFD,X
         PULX
         RTS
RPUT2    PSHX
         PSHB
         LDAB RFSIG,X
         ABX
         PULB
         STAA RFD+1,X
         STAB RFD+2,X
         PULX
         INC RFSIG,X
         INC RFSIG,X
         RTS
; RSPLIT: B (0 to 99) -> A its tens, B its units
RSPLIT   LDAA #$FF
RSPLIT1  INCA
         SUBB #10
         BCC RSPLIT1
         ADDB #10
         RTS
; RDRND: rounds the digits half up at position B: when the digit there
; is 5 or more, the digit before it goes up by one, with the carry.
; Keeps X.
RDRND    TSTB
         BLE RDRND9
         CMPB RFSIG,X
         BHI RDRND9
         PSHX
         ABX
         LDAA RFD,X
         CMPA #5
         BLO RDRND8
RDRND1   DEX
         INC RFD,X
         LDAA RFD,X
         CMPA #10
         BNE RDRND8
         CLR RFD,X
         BRA RDRND1
RDRND8   PULX
RDRND9   RTS

; entry 25: STR/STR$: the real, mode, width and decimals become the text
R25      TSX                     ; 0 return, 2 d, 4 w, 6 mode, 8 x
         XGDX
         SUBD #RFRET
         XGDX
         TXS                     ; (X stays the frame)
         CLRA                    ; no digits; D0 to D9 are zero
         CLRB
         STAA RFSIG,X
         STD RFD,X
         STD RFD+2,X
         STD RFD+4,X
         STD RFD+6,X
         STD RFD+8,X
         INCB
         STAB RFE,X
         LDD RFDEC,X             ; decimals 0 to 30
         BPL R25B
         CLRA
         CLRB
R25B     TSTA
         BNE R25C
         CMPB #30
         BLS R25D
R25C     LDAB #30
R25D     STAB RFDEC+1,X
         ADDB #2                 ; fixed form: (d + 2) / 2 pairs wanted
         LSRB
         LDAA #255
         STD RFMAX,X
         LDD RFMODE,X
         CPD #2
         BEQ R25E
         LDD #$08FF              ; free form: 8 digits wanted
         STD RFMAX,X
R25E     LDAB RFX,X
         ANDB #$7F
         BNE R25F
         JMP RFORM               ; zero
R25F     CLRA                    ; RW1: the top bytes of M, shifted
         STD RW1
         CLR RFE,X
         LDAB RFX+3,X            ; j = (182 - exponent) / 8: the byte
         CLRA                    ; that takes the last bit of M
         TSTB
         BPL R25H
         COMA
R25H     COMA
         COMB
         ADDD #183
         LSRD
         LSRD
         LSRD
         STAB RW0                ; j
         TSY
         ABY
         DEY
         DEY
         DEY                     ; Y = byte j - 3
         LDAB RFX+3,X            ; shifted left by (exponent + 1) mod 8
         INCB
         ANDB #7
         STAB RW2
         LDD RFX+1,X
R25I     DEC RW2
         BMI R25J
         LSLD
         ROL RW1+1
         ROL RW1
         BRA R25I
R25J     STD 2,Y
         LDD RW1
         STD 0,Y
         LDAA #19                ; the whole part: bytes j - 3 to 19
         SUBA RW0
         BLE R25L
         PSHY
R25K     CLR 4,Y                 ; bytes j + 1 to 19 are zero
         INY
         DECA
         BNE R25K
         PULY
R25L     LDAA #23
         SUBA RW0
         BLE R25Q                ; no whole part
         STAA RW1
R25M     TST 0,Y                 ; leading zero bytes drop out
         BNE R25N
         INY
         DEC RW1
         BNE R25M
         BRA R25O
R25N     LDAA RW1                ; divided by 100: two digits, units first
         STAA RW1+1
         PSHY
         CLRA
R25N1    LDAB 0,Y
         LDX #100
         IDIV
         XGDX
         STAB 0,Y
         XGDX
         TBA
         INY
         DEC RW1+1
         BNE R25N1
         PULY
         TSX
         JSR RSPLIT
         PSHA
         TBA
         PULB
         JSR RPUT2
         BRA R25M
R25O     LDAB RFSIG,X            ; the top digit may be a leading zero
         BEQ R25Q
         ABX
         TST RFD,X
         TSX
         BNE R25O1
         DEC RFSIG,X
R25O1    LDAB RFSIG,X            ; the whole part's digits, turned round
         STAB RFE,X
         TSY
         ABY
         LSRB
         BEQ R25Q
         STAB RW1
R25P     LDAA RFD+1,X
         LDAB RFD,Y
         STAA RFD,Y
         STAB RFD+1,X
         INX
         DEY
         DEC RW1
         BNE R25P
         TSX
R25Q     LDAB RW0                ; the fraction: bytes 20 to j
         CMPB #20
         BLO R25T1
         STAB RW2+1              ; its last byte that is not zero
         SUBB #3
         CMPB #20
         BHS R25R
         LDAB #20
R25R     STAB RW2                ; its first byte that may not be zero
         CLR RW3                 ; the pairs of decimals so far
R25S     LDAA RW3                ; enough digits?
         CMPA RFFRL,X
         BHS RFORM
         LDAA RFSIG,X
         CMPA RFMAX,X
         BHS RFORM
R25T     LDAB RW2+1              ; the zero bytes at the end drop out
         CMPB RW2
R25T1    BLO RFORM               ; the fraction is used up
         ABX
         TST 0,X
         BNE R25U
         TSX
         DEC RW2+1
         BRA R25T
R25U     SUBB RW2                ; times 100, from the last byte up
         INCB
         CLRA
         STD RW1
R25U1    LDAA 0,X
         LDAB #100
         MUL
         ADDB RW1
         ADCA #0
         STAB 0,X
         STAA RW1
         DEX
         DEC RW1+1
         BNE R25U1
         INC RW3
         LDAB RW1                ; what goes over the top
         LDAA RW2
         CMPA #20
         BEQ R25V                ; two digits
         STAB 0,X                ; into the byte above: two zeros
         BEQ R25U2
         DEC RW2
R25U2    CLRB
R25V     TSX
         JSR RSPLIT
         TST RFSIG,X
         BNE R25V2
         TSTA                    ; before the first significant digit
         BNE R25V2               ; zeros only lower the exponent
         DEC RFE,X
         TBA
         BNE R25V1
         DEC RFE,X
         BRA R25S
R25V1    JSR RPUT
         BRA R25S
R25V2    PSHB                    ; two digits
         LDAB RFSIG,X
         ABX
         PULB
         STAA RFD+1,X
         STAB RFD+2,X
         TSX
         INC RFSIG,X
         INC RFSIG,X
         BRA R25S
; the digits become the text
RFORM    TSY
         LDAB #64
         ABY
         STY RW3
         TSY
         INY
         LDAA RFX,X              ; the sign
         BPL RFORM1
         ANDA #$7F
         BEQ RFORM1
         LDAA #'-
         BSR RAPP
RFORM1   LDD RFMODE,X
         CPD #2
         BNE RFREE
R25W     LDAB RFE,X              ; fixed: rounded at position e + d + 1
         ADDB RFDEC+1,X
         INCB
         JSR RDRND
         LDAB #1                 ; the whole part: from D0 after a carry
         TST RFD,X
         BEQ R25X
         CLRB
R25X     STAB RFPOS,X
         LDAA RFE,X
         CMPA RFPOS,X
         BGE R25Y
         LDAA #'0
         BSR RAPP
         BRA R25Z
R25Y     LDAA RFE,X
         JSR RAPPD
         BLE R25Z
         INC RFPOS,X
         BRA R25Y
R25Z     TST RFDEC+1,X           ; the decimals
         BEQ R25Z2
         LDAA #'.
         BSR RAPP
         LDAA RFE,X
         STAA RFPOS,X
R25Z1    INC RFPOS,X
         LDAA #127
         JSR RAPPD
         DEC RFDEC+1,X
         BNE R25Z1
R25Z2    JMP R25DONE
; RAPPC: appends the digit A as its character. RAPP: appends the
; character A to the text. Both keep B, X. RAPP lies amid its callers,
; most of which reach it by BSR.
RAPPC    ADDA #'0
RAPP     CPY RW3
         BHS RAPP9
         STAA 0,Y
         INY
RAPP9    RTS
; the free form
RFREE    TST RFSIG,X
         BNE RFREE0
         LDAA #'0
         BSR RAPP
         BRA R25DONE
RFREE0   LDAB #8                 ; rounded to 7 digits
         JSR RDRND
         TST RFD,X
         BEQ RFREE1
         CLR RFD,X               ; 9999999.5 became 10000000
         INC RFD+1,X
         INC RFE,X
RFREE1   LDAB RFSIG,X            ; at most 7 digits, no trailing zeros
         CMPB #7
         BLS RFREE2
         LDAB #7
RFREE2   PSHX
         ABX
         TST RFD,X
         PULX
         BNE RFREE3
         DECB
         BRA RFREE2
RFREE3   STAB RFSIG,X
         LDAA RFE,X
         CMPA #7
         BGT RFREXP
         CMPA #$FD
         BLT RFREXP
         TSTA
         BGT RFREE5
         LDAA #'0                ; 0.000ddd
         BSR RAPP
         LDAA #'.
         BSR RAPP
         LDAB RFE,X
         BEQ RFREE4A
         LDAA #'0
RFREE4   BSR RAPP
         INCB
         BNE RFREE4
RFREE4A  LDAA RFSIG,X
         CLRB
         BRA RFREE9
RFREE5   LDAA RFSIG,X            ; ddd.ddd: a point after digit e only
         LDAB RFE,X              ; when more digits follow
         CBA
         BHI RFREE9
         TBA
         BRA RFREE9
RFREXP   LDAA RFSIG,X            ; d.ddddddE+xx
         LDAB #1
         JSR RAPPN
         LDAA #'E
         BSR RAPP
         LDAA #'+
         LDAB RFE,X
         DECB
         BPL RFREXP3
         NEGB
         LDAA #'-
RFREXP3  BSR RAPP
         JSR RSPLIT
         JSR RAPPC
         TBA
         JSR RAPPC
         BRA R25DONE
RFREE9   JSR RAPPN
; the text, right-aligned in w columns, becomes the result: without
; blanks its length byte goes right before it, else it is pushed again
; behind the blanks
R25DONE  TSX
         STX RW0
         XGDY
         SUBD RW0
         DECB
         STAB RW0                ; the text's length
         LDD RFRET,X
         STD RW2
         XGDX
         ADDD #RFEND
         STD RW1
         TSX
         LDD RFW,X               ; blanks: w - length, limited
         SUBB RW0
         SBCA #0
         BPL R25M0
         CLRA
         CLRB
R25M0    TSTA
         BEQ R25N0
         LDAB #$FF
R25N0    LDAA RW0
         COMA
         CBA
         BHS R25O0
         TAB
R25O0    STAB RW0+1
         BNE R25P0
         LDAA RW0
         STAA 0,X
         JMP RMOVEUP
R25P0    LDAB RW0
         ABX
R25P1    LDAA 0,X
         PSHA
         DEX
         DECB
         BNE R25P1
         LDAB RW0+1
         LDAA #$20
R25Q0    PSHA
         DECB
         BNE R25Q0
         LDAA RW0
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
; RVPDIG: A = the next character minus '0'; BHI after it: no digit
RVPDIG   BSR RVPEEK
         SUBA #'0
         CMPA #9
         RTS
RVPEEK   LDX RW1
         BEQ RVPEEK9
         LDX RW0
         LDAA 0,X
         RTS
RVPEEK9  CLRA
         RTS
RVNEXT   LDX RW1
         BEQ RVNEXT9
         DEX
         STX RW1
         LDX RW0
         INX
         STX RW0
RVNEXT9  RTS
; RVDIG: h, acc -> h, acc * 10 + A while fewer than 8 significant
; digits were taken; C set when the digit was dropped. RW2: bit 0 of
; the high byte set when a digit was seen; RW3: the high byte counts the
; significant digits, the low byte holds the digit.
RVDIG    STAA RW3+1
         BSET RW2 $01
         LDAA RW3
         CMPA #8
         BLO RVDIG1
         SEC
         RTS
RVDIG1   TSTA
         BNE RVDIG2
         BRCLR RW3+1 $FF RVDIG9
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
R26B     BSR RVPEEK
         CMPA #$20
         BNE R26C
         BSR RVNEXT
         BRA R26B
R26C     CMPA #'-
         BNE R26D
         BSET RW2 $80
         BRA R26E
R26D     CMPA #'+
         BNE R26F
R26E     BSR RVNEXT
R26F     JSR RVPDIG              ; the whole part
         BHI R26H
         BSR RVDIG
         BCC R26G
         INC RW2+1
R26G     JSR RVNEXT
         BRA R26F
R26H     ADDA #'0
         CMPA #'.
         BNE R26X
         JSR RVNEXT
R26I     JSR RVPDIG              ; the fraction
         BHI R26W
         JSR RVDIG
         BCS R26J
         DEC RW2+1
R26J     JSR RVNEXT
         BRA R26I
R26W     ADDA #'0
R26X     CLR RW3+1
         BRCLR RW2 $01 R26Z      ; no digit: 0
         CMPA #'E
         BEQ R26K
         CMPA #'e
         BNE R26S
R26K     JSR RVNEXT              ; the exponent
         JSR RVPEEK
         CMPA #'-
         BNE R26L
         BSET RW2 $40
         BRA R26M
R26L     CMPA #'+
         BNE R26N
R26M     JSR RVNEXT
R26N     JSR RVPDIG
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
R26S     BRCLR RW2 $80 R26S1     ; the sign
         TSX
         LDAA 0,X
         BEQ R26S1
         EORA #$80
         STAA 0,X
R26S1    LDAB RW3+1              ; the power of ten: shift +- exponent
         CLRA
         BRCLR RW2 $40 R26T
         NEGB
         SBCA #0
R26T     STD RW3
         LDAB RW2+1
         CLRA
         TSTB
         BPL R26U
         COMA
R26U     ADDD RW3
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
RKHALF   DB $40,$00,$00,$00
RPOW10   EQU *
RK10     DB $50,$00,$00,$04
         DB $64,$00,$00,$07
         DB $4E,$20,$00,$0E
         DB $5F,$5E,$10,$1B
         DB $47,$0D,$E5,$36
         DB $4E,$E2,$D7,$6B
