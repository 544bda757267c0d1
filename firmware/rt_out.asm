; Runtime library: formatted output through entry 11.

; ROUTC: writes the character in A through entry 11. Keeps B, X and Y.
ROUTC    PSHY
         PSHX
         PSHB
         PSHA
         JSR RTWRCH
         PULB
         PULX
         PULY
         RTS

; RPRSTR: writes the string at X right-aligned in D columns: blanks in
; front of it when it is shorter. Keeps Y.
RPRSTR   PSHX
         SUBB 0,X
         SBCA #0
         BMI RPRS2
         XGDX
         INX
RPRS1    DEX                     ; X blanks
         BEQ RPRS2
         LDAA #$20
         BSR ROUTC
         BRA RPRS1
RPRS2    PULX
         LDAB 0,X
RPRS3    BEQ RPRS4
         INX
         LDAA 0,X
         BSR ROUTC
         DECB
         BRA RPRS3
RPRS4    RTS

; entry 12: WRITEINT(i, w): i in decimal, right-aligned in w columns
; (wider when it needs more)
R12      TSY
         LDD 4,Y
         CLR 5,Y                 ; digits so far
         TSTA
         BPL R12A
         COMA
         COMB
         ADDD #1
R12A     LDX #10
         IDIV
         ADDB #'0
         PSHB
         INC 5,Y
         XGDX
         SUBD #0                 ; the quotient 0? (a byte shorter than CPD)
         BNE R12A
         TST 4,Y
         BPL R12B
         LDAB #'-
         PSHB
         INC 5,Y
R12B     LDAB 5,Y
         PSHB
         TSX
         LDD 2,Y
         BSR RPRSTR
         JMP REXIT4

; entry 14: WRITESTR(s, w): the string right-aligned in w columns
R14      TSY
         TSX
         LDAB #4
         ABX
         LDD 2,Y
         BSR RPRSTR
         LDX 0,Y
         LDAB 4,Y
         ABY
         LDAB #5
         ABY
         TYS
         JMP 0,X
