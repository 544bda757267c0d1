; Runtime library: sets of 32 bytes, one bit per element 0 to 255.
; Element e is bit e AND 7 (bit 0 the lowest) of byte e / 8, byte 0 lying
; at the lowest address (on top of the stack).

; entries 60, 61, 62: union, difference, intersection of the set below
; and the set on top
R60      TSY
         TSX
         LDAB #32
R60A     LDAA 2,X
         ORAA 34,X
         STAA 34,X
         INX
         DECB
         BNE R60A
         BRA RSETX
R61      TSX                     ; the set on top complemented: then as 62
         LDAB #32
R61A     COM 2,X
         INX
         DECB
         BNE R61A
R62      TSY
         TSX
         LDAB #32
R62A     LDAA 2,X
         ANDA 34,X
         STAA 34,X
         INX
         DECB
         BNE R62A
RSETX    LDAB #32
         JMP REXIT

; entries 63, 64: the set below is a subset (<=) or a superset (>=) of
; the set on top: a BOOLEAN in place of both. A superset's complement is
; a subset of the other's complement: 64 complements both, then as 63.
R64      TSX
         LDAB #64
R64A     COM 2,X
         INX
         DECB
         BNE R64A
R63      TSY
         TSX
         LDAB #32
R63A     LDAA 2,X
         COMA
         ANDA 34,X
         BNE RSETF
         INX
         DECB
         BNE R63A
RSETT    LDAA #1
         BRA RSETB
RSETF    CLRA
RSETB    STAA 65,Y
         LDAB #63
         JMP REXIT

; entry 65: IN: the element (a word below the set) is in the set; an
; element outside 0 to 255 is in no set
R65      TSY
         LDD 34,Y
         TSTA
         BNE R65N
         TBA
         LSRA
         LSRA
         LSRA
         ANDB #7
         TSX
         PSHB
         TAB
         ABX
         PULB
         LDAA #1
R65A     TSTB
         BEQ R65B
         ASLA
         DECB
         BRA R65A
R65B     ANDA 2,X
         BEQ R65C
         LDAA #1
R65C     STAA 35,Y
         LDAB #33
         JMP REXIT
R65N     CLRA
         BRA R65C

; RSETBIT: sets the bit of element B in the set at X. Keeps X.
RSETBIT  PSHX
         PSHB
         LSRB
         LSRB
         LSRB
         ABX
         PULB
         ANDB #7
         LDAA #1
RSETBT1  TSTB
         BEQ RSETBT2
         ASLA
         DECB
         BRA RSETBT1
RSETBT2  ORAA 0,X
         STAA 0,X
         PULX
         RTS

; entry 66: adds the element (a byte on top) to the set below it
R66      TSY
         TSX
         INX
         INX
         INX
         LDAB 2,Y
         BSR RSETBIT
         LDAB #1
         JMP REXIT

; entry 67: adds the elements from the low bound (the byte below) to the
; high bound (the byte on top) to the set below them; none if low > high
R67      TSY
R67A     LDAB 3,Y
         CMPB 2,Y
         BHI R67B
         TSX
         LDAB #4
         ABX
         LDAB 3,Y
         BSR RSETBIT
         LDAB 3,Y
         CMPB 2,Y
         BEQ R67B
         INC 3,Y
         BRA R67A
R67B     JMP REXIT2
