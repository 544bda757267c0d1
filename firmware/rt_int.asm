; Runtime library: integer arithmetic and the word-wide bit operations.
;
; All entries take their operands from the stack below the return address
; (the left operand pushed first) and leave the 16-bit result in their
; place, high byte at the lower address.

; REXIT: common end of the entries. Y = the entry's stack frame (TSY at
; its start, so 0,Y is the return address), B = number of argument bytes
; to remove; a result lies in the highest bytes of the argument area.
; REXIT2 and REXIT4 remove 2 and 4 bytes.
REXIT2   LDAB #2
         BRA REXIT
REXIT4   LDAB #4
REXIT    LDX 0,Y
         ABY
         INY
         INY
         TYS
         JMP 0,X
; REXITC: the same, ending with the condition codes of CMPA #1 (A = 0:
; less, 1: equal, 2: greater, as signed and as unsigned comparison).
REXITC   LDX 0,Y
         ABY
         INY
         INY
         TYS
         CMPA #1
         JMP 0,X

; entry 5: product, the low 16 bits of it (signed and unsigned alike)
R05      TSY
         LDAA 5,Y                ; left low times right high
         LDAB 2,Y
         MUL
         STAB 2,Y
         LDAA 4,Y                ; left high times right low
         LDAB 3,Y
         MUL
         ADDB 2,Y
         STAB 2,Y
         LDAA 5,Y                ; the low bytes
         LDAB 3,Y
         MUL
         ADDA 2,Y
         STD 4,Y
         LDAB #2
         BRA REXIT

; entry 6: quotient, truncated toward zero; x DIV 0 gives 0
R06      BSR RIDIV
         TSY
         BRA REXIT2
; entry 7: remainder, with the sign of the left operand; x MOD 0 gives x
R07      BSR RIDIV
         TSY
         LDD 2,Y
         BRA R47A

; entry 8: 1 if the integer is not zero, else 0
R08      TSY
         LDD 2,Y
         BEQ R08A
         LDD #1
R08A     STD 2,Y
R08B     CLRB
         BRA REXIT

; entry 47: bitwise or
R47      TSY
         LDD 2,Y
         ORAA 4,Y
         ORAB 5,Y
R47A     STD 4,Y
         LDAB #2
         BRA REXIT
; entry 48: bitwise and
R48      TSY
         LDD 2,Y
         ANDA 4,Y
         ANDB 5,Y
         BRA R47A
; entry 80: bitwise exclusive or
R80      TSY
         LDD 2,Y
         EORA 4,Y
         EORB 5,Y
         BRA R47A
; entry 81: bitwise complement
R81      TSY
         COM 2,Y
         COM 3,Y
         BRA R08B

; RIDIV: the signed division for entries 6 and 7. Caller's frame: 2,X the
; divisor, 4,X the dividend (X after TSX in the caller). Leaves the
; quotient in the dividend's place and the remainder in the divisor's.
RIDIV    TSX
         LDD 4,X
         BNE RIDIV1
         LDD 6,X                 ; by zero: quotient 0, remainder x
         STD 4,X
         CLR 6,X
         CLR 7,X
         RTS
RIDIV1   LDAA 6,X                ; sign of the remainder
         PSHA
         EORA 4,X                ; sign of the quotient
         PSHA
         TSX                     ; 0 quotient sign, 1 remainder sign,
         LDD 6,X                 ; 2 return, 4 caller's return, 6 b, 8 a
         BPL RIDIV2
         COMA
         COMB
         ADDD #1
RIDIV2   STD 6,X
         LDD 8,X
         BPL RIDIV3
         COMA
         COMB
         ADDD #1
RIDIV3   LDX 6,X
         IDIV
         XGDY                    ; Y = remainder
         XGDX                    ; D = quotient
         TSX
         TST 0,X
         BPL RIDIV4
         COMA
         COMB
         ADDD #1
RIDIV4   STD 8,X
         XGDY
         TST 1,X
         BPL RIDIV5
         COMA
         COMB
         ADDD #1
RIDIV5   STD 6,X
         INS
         INS
         RTS
