; Runtime library: FAK and the transcendental functions (radians).
;
; They are built from the real entries on the stack. Arguments are
; reduced to small ranges and evaluated by polynomials; the error is a
; few units of the last mantissa place (see docs/runtime.md). SIN, COS
; and TAN reduce by multiples of pi/2 and lose accuracy for |x| above
; about 10000; ARCSIN and ARCCOS take arguments beyond 1 in magnitude as
; 1; LN of zero or a negative number gives the most negative real; EXP
; beyond the range of reals gives the largest real or 0.

; RPUSHZ: pushes the real 0
RPUSHZ   PULY
         CLRA
         CLRB
         PSHB
         PSHA
         PSHB
         PSHA
         JMP 0,Y

; RPOLY: h, t -> h, P(t) for the polynomial at X: the number of its
; coefficients, then the coefficients from the highest power down.
; Uses RW2 and RW3.
RPOLY    STX RW3
         JSR RBURY
         LDX RW3
         LDAB 0,X
         STAB RW2
         INX
         STX RW3
         JSR RPUSHK
RPOLY1   DEC RW2
         BEQ RPOLY2
         JSR ROVER
         JSR R29
         LDX RW3
         LDAB #4
         ABX
         STX RW3
         JSR RPUSHK
         JSR R27
         BRA RPOLY1
RPOLY2   JSR RSWAP
         JSR RDROP
RUNRT    JSR RUNBRY
         RTS

; RROUND: h, t -> h, t rounded to a whole number (halves away from 0)
RROUND   JSR RBURY
         LDX #RKHALF
         JSR RPUSHK
         TSX
         LDAA 4,X
         ANDA #$80
         ORAA 0,X
         STAA 0,X
         JSR R27
         JSR R35
         BRA RUNRT

; entries 38 and 39: SIN and COS. x = k * pi/2 + r with |r| <= pi/4;
; the quadrant (k, plus 1 for the cosine) picks sin r or cos r and the
; sign. pi/2 comes in three parts: 9 bits, 20 bits and the rest, so that
; x - k * pi/2 is exact to the last place of r near the zeros. RW0 holds
; the quadrant.
R38      CLRA
         BRA RSINC
R39      LDAA #1
RSINC    STAA RW0
         JSR RBURY
         JSR RDUP
         LDX #RK2PI
         JSR RPUSHK
         JSR R29
         JSR RROUND              ; k, x
         JSR RDUP
         JSR R31
         PULA
         PULB
         ADDB RW0
         ANDB #3
         STAB RW0
         JSR RSWAP               ; r = x - k * (pi/2 in three parts; k
         JSR ROVER               ; times the first two is exact for small k)
         LDX #RKPI2A
         JSR RPUSHK
         JSR R29
         JSR R28
         JSR ROVER
         LDX #RKPI2B
         JSR RPUSHK
         JSR R29
         JSR R28
         JSR RSWAP
         LDX #RKPI2C
         JSR RPUSHK
         JSR R29
         JSR R28
         JSR RDUP
         JSR RDUP
         JSR R29                 ; r * r, r
         LDAA RW0
         BITA #1
         BNE RSINC1
         LDX #RPSIN
         JSR RPOLY
         JSR R29
         BRA RSINC2
RSINC1   LDX #RPCOS
         JSR RPOLY
         JSR RSWAP
         JSR RDROP
RSINC2   LDAA RW0
         BITA #2
         BEQ RSINC3
         TSX
         LDAA 0,X
         BEQ RSINC3
         EORA #$80
         STAA 0,X
RSINC3   JSR RUNBRY
         RTS

; entry 40: TAN = SIN / COS
R40      JSR RBURY
         JSR RDUP
         JSR R38
         JSR RSWAP
         JSR R39
         JSR R30
         BRA RSINC3

; entry 43: ARCTAN. For |x| > 1 pi/2 - ARCTAN(1/|x|); above tan 15
; degrees pi/6 + ARCTAN((a * sqrt 3 - 1) / (a + sqrt 3)); then a
; polynomial. RW1: bit 7 the sign, bit 0 the inversion, bit 1 pi/6.
R43      JSR RBURY
         TSX
         LDAA 0,X
         ANDA #$80
         STAA RW1
         LDAA 0,X
         ANDA #$7F
         STAA 0,X
         JSR RDUP
         JSR RPUSH1
         JSR R46
         BLS R43A
         JSR RPUSH1
         JSR RSWAP
         JSR R30
         LDAA RW1
         ORAA #1
         STAA RW1
R43A     JSR RDUP
         LDX #RKT15
         JSR RPUSHK
         JSR R46
         BLS R43B
         JSR RDUP
         LDX #RKSQ3
         JSR RPUSHK
         JSR R29
         JSR RPUSH1
         JSR R28
         JSR RSWAP
         LDX #RKSQ3
         JSR RPUSHK
         JSR R27
         JSR R30
         LDAA RW1
         ORAA #2
         STAA RW1
R43B     JSR RDUP
         JSR RDUP
         JSR R29
         LDX #RPATN
         JSR RPOLY
         JSR R29
         LDAA RW1
         BITA #2
         BEQ R43C
         LDX #RKPI6
         JSR RPUSHK
         JSR R27
R43C     LDAA RW1
         BITA #1
         BEQ R43D
         JSR RPUSHP
         JSR RSWAP
         JSR R28
R43D     LDAA RW1
         BPL R43E
         TSX
         LDAA 0,X
         BEQ R43E
         EORA #$80
         STAA 0,X
R43E     JSR RUNBRY
         RTS

; entry 41: ARCSIN = ARCTAN(x / SQRT(1 - x * x)); +-pi/2 for |x| >= 1
R41      JSR RBURY
         TSX
         LDAA 0,X
         ANDA #$80
         STAA RW1
         JSR RDUP
         TSX
         LDAA 0,X
         ANDA #$7F
         STAA 0,X
         JSR RPUSH1
         JSR R46
         BLO R41A
         JSR RDROP
         JSR RPUSHP
         TSX
         LDAA 0,X
         ORAA RW1
         STAA 0,X
         BRA R41X
R41A     JSR RDUP                ; 1 - x * x as (1 - x) * (1 + x)
         JSR RPUSH1
         JSR RSWAP
         JSR R28
         JSR ROVER
         JSR RPUSH1
         JSR R27
         JSR R29
         JSR R34
         JSR R30
         JSR R43
R41X     BRA R43E

; entry 42: ARCCOS = pi/2 - ARCSIN; from 0.5 to 1, where that difference
; would cancel, 2 * ARCSIN(SQRT((1 - x) / 2)) with 1 - x exact
R42      JSR RBURY
         TSX
         LDAA 0,X
         BLE R42P                ; zero or negative
         LDAA 3,X
         BNE R42P                ; not from 0.5 to 1
         JSR RPUSH1
         JSR RSWAP
         JSR R28
         TSX
         DEC 3,X                 ; halved
         JSR R34
         JSR R41
         TSX
         INC 3,X                 ; doubled
         BRA R42X
R42P     JSR R41
         JSR RPUSHP
         JSR RSWAP
         JSR R28
R42X     BRA R41X

; entry 44: EXP: x = n * ln 2 + r, e^x = 2^n * e^r, e^r by its series
; up to r^8; RW0 holds n. Results beyond the range of reals come from n:
; the largest real or 0.
R44      JSR RBURY
         TSX
         LDAA 3,X                ; from 128 on in magnitude: out of range
         CMPA #8
         BLT R44B
         TST 0,X
         BMI R44Z
         JMP R44M
R44B     JSR RDUP
         LDX #RKLOG2E
         JSR RPUSHK
         JSR R29
         JSR RROUND
         JSR RDUP
         JSR R31
         PULA
         PULB
         STD RW0
         JSR RSWAP
         JSR ROVER
         LDX #RKLN2A
         JSR RPUSHK
         JSR R29
         JSR R28
         JSR RSWAP
         LDX #RKLN2B
         JSR RPUSHK
         JSR R29
         JSR R28
         LDX #RPEXP
         JSR RPOLY
         TSX                     ; times 2^n
         LDAB 3,X
         CLRA
         TSTB
         BPL R44C
         COMA
R44C     ADDD RW0
         CPD #127
         BGT R44M
         CPD #$FF80
         BLT R44Z
         STAB 3,X
         BRA R44X
R44M     JSR RDROP
         JSR RPUSHM
         BRA R44X
R44Z     JSR RDROP
         JSR RPUSHZ
R44X     JSR RUNBRY
         RTS

; entry 45: LN: x = m * 2^E with m from sqrt(1/2) to sqrt 2;
; ln x = E * ln 2 + 2 * ARTANH((m - 1) / (m + 1)) by its series; RW0
; holds E
R45      JSR RBURY
         TSX
         LDAA 0,X
         BEQ R45N
         BPL R45A
R45N     JSR RDROP
         JSR RPUSHM
         TSX
         LDAA 0,X
         ORAA #$80
         STAA 0,X
         JMP R45X
R45A     LDAB 3,X
         CLR 3,X
         CLRA
         TSTB
         BPL R45B
         COMA
R45B     STD RW0
         LDD 0,X                 ; below sqrt(1/2) (to 16 bits): m * 2
         CPD #$5A83
         BHS R45C
         INC 3,X
         LDD RW0
         SUBD #1
         STD RW0
R45C     JSR RDUP
         JSR RPUSH1
         JSR R28
         JSR RSWAP
         JSR RPUSH1
         JSR R27
         JSR R30
         JSR RDUP
         JSR RDUP
         JSR R29
         LDX #RPLN
         JSR RPOLY
         JSR R29
         LDD RW0
         PSHB
         PSHA
         JSR R32
         LDX #RKLN2
         JSR RPUSHK
         JSR R29
         JSR R27
R45X     JSR RUNBRY
         RTS

; entry 37: FAK(n): n! as a real; 0 for n < 0, the largest real from 35
; on. RW0 holds n, RW1 the factor.
R37      TSX
         LDY 0,X
         LDD 2,X
         STD 0,X
         STY 2,X
         PULA
         PULB
         STD RW0
         JSR RPUSH1
         LDD RW0
         BMI R37Z
         CPD #34
         BGT R37M
         LDD #2
         STD RW1
R37A     LDD RW1
         CPD RW0
         BGT R37X
         PSHB
         PSHA
         JSR R32
         JSR R29
         LDD RW1
         ADDD #1
         STD RW1
         BRA R37A
R37Z     JSR RDROP
         JSR RPUSHZ
         BRA R37X
R37M     JSR RDROP
         JSR RPUSHM
R37X     BRA R45X

; constants
RKONE    DB $40,$00,$00,$01
RK2PI    DB $51,$7C,$C2,$00
RKPI2A   DB $64,$80,$00,$01
RKPI2B   DB $7E,$D5,$10,$F5
RKPI2C   DB $42,$D1,$84,$DF
RKPI2    DB $64,$87,$ED,$01
RKPI6    DB $43,$05,$49,$00
RKT15    DB $44,$98,$51,$FF
RKSQ3    DB $6E,$D9,$EC,$01
RKMAX    DB $7F,$FF,$FF,$7F
RKLOG2E  DB $5C,$55,$1E,$01
RKLN2A   DB $58,$B9,$00,$00
RKLN2B   DB $5F,$DF,$47,$ED
RKLN2    DB $58,$B9,$0C,$00
RPSIN    DB 5
         DB $5C,$77,$8F,$EE
         DB $E8,$06,$80,$F4
         DB $44,$44,$44,$FA
         DB $D5,$55,$55,$FE
         DB $40,$00,$00,$01
RPCOS    DB 5
         DB $68,$06,$80,$F1
         DB $DB,$05,$B0,$F7
         DB $55,$55,$55,$FC
         DB $C0,$00,$00,$00
         DB $40,$00,$00,$01
RPATN    DB 6
         DB $DD,$17,$46,$FD
         DB $71,$C7,$1C,$FD
         DB $C9,$24,$92,$FE
         DB $66,$66,$66,$FE
         DB $D5,$55,$55,$FF
         DB $40,$00,$00,$01
RPEXP    DB 9
         DB $68,$06,$80,$F1
         DB $68,$06,$80,$F4
         DB $5B,$05,$B0,$F7
         DB $44,$44,$44,$FA
         DB $55,$55,$55,$FC
         DB $55,$55,$55,$FE
         DB $40,$00,$00,$00
         DB $40,$00,$00,$01
         DB $40,$00,$00,$01
RPLN     DB 5
         DB $71,$C7,$1C,$FE
         DB $49,$24,$92,$FF
         DB $66,$66,$66,$FF
         DB $55,$55,$55,$00
         DB $40,$00,$00,$02
