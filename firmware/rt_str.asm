; Runtime library: strings and memory blocks.
;
; A string on the stack is its length byte on top and its characters
; below it, in memory order; in memory a string is the length byte
; followed by the characters. Results are limited to 255 characters.
; The scratch words RW0 to RW3 hold return addresses and pointers.

; entry 49: LENGTH/LEN: the string becomes its length (an integer)
R49      PULX
         PULB
         TSY
         ABY
         TYS
         CLRA
         PSHB
         PSHA
         JMP 0,X

; entry 50: the address on top becomes the string stored there
R50      PULY
         PULX
         LDAB 0,X
         ABX
         TSTB
R50A     BEQ R50B
         LDAA 0,X
         PSHA
         DEX
         DECB
         BRA R50A
R50B     LDAA 0,X
         PSHA
         JMP 0,Y

; entry 51: stores the string below the capacity word (on top) at the
; address below the string, at most capacity characters; removes all
R51      TSX
         LDAB 4,X
         ABX
         LDY 5,X                 ; the destination
         TSX
         LDAB 4,X                ; the length, cut to the capacity
         LDAA 2,X
         BNE R51A
         CMPB 3,X
         BLS R51A
         LDAB 3,X
R51A     STAB 0,Y
R51B     TSTB
         BEQ R51C
         LDAA 5,X
         INY
         STAA 0,Y
         INX
         DECB
         BRA R51B
R51C     TSX
         LDY 0,X
         LDAB 4,X
         ABX
         LDAB #7
         ABX
         TXS
         JMP 0,Y

; RSTEND: X = address of a string; gives X = the address after its last
; character and B = its length. Keeps A and Y.
RSTEND   LDAB 0,X
         ABX
         INX
         RTS

; RMOVEUP: jumped to with a string built on top of the stack; moves it
; up so that it ends right before the address in RW1 and returns to the
; address in RW2 with the string on top.
RMOVEUP  TSX
         BSR RSTEND              ; X = end of the built string, B = length
         LDY RW1
RMOVUP1  DEX
         DEY
         LDAA 0,X
         STAA 0,Y
         DECB
         CMPB #$FF
         BNE RMOVUP1
         TYS
         LDY RW2
         JMP 0,Y

; entry 52: CONCAT: two strings become one, the first one's characters
; first; characters beyond 255 are dropped
R52      PULY
         STY RW2
         TSX                     ; the second string (on top)
         STX RW0
         BSR RSTEND
         STX RW3                 ; the first string
         LDAA 0,X                ; k = min(n2, 255 - n1)
         COMA
         CBA
         BHS R52A
         TAB
R52A     LDX RW0
         STAB 0,X                ; k in the place of n2
         LDX RW3
         BSR RSTEND
         STX RW1                 ; the result ends there
         LDX RW0                 ; the second string's first k characters
         LDAB 0,X
         ABX
         INX
R52B     TSTB
         BEQ R52C
         DEX
         LDAA 0,X
         PSHA
         DECB
         BRA R52B
R52C     LDX RW1                 ; the first string's characters
         LDY RW3
         LDAB 0,Y
R52D     TSTB
         BEQ R52E
         DEX
         LDAA 0,X
         PSHA
         DECB
         BRA R52D
R52E     LDAA 0,Y                ; the length n1 + k
         LDX RW0
         ADDA 0,X
         PSHA
         BRA RMOVEUP

; entry 53: COPY/MID$: the string below start and count (on top) becomes
; its part from start (counted from 1) with count characters; a start
; below 1 counts as 1; a start beyond the end or a count below 1 gives
; the empty string; the part ends at the string's end at the latest
R53      PULY
         STY RW2
         TSX                     ; 0 count, 2 start, 4 the string
         STX RW0
         LDAB 4,X
         ABX
         LDAB #5
         ABX
         STX RW1                 ; the string's end
         LDX RW0
         LDD 2,X
         BGT R53A
         LDD #1
R53A     TSTA
         BNE R53E
         CMPB 4,X
         BHI R53E
         STAB 3,X                ; start
         NEGB
         ADDB 4,X
         INCB
         STAB 2,X                ; characters from start to the end
         LDD 0,X
         BLE R53E
         TSTA
         BNE R53B
         CMPB 2,X
         BLS R53C
R53B     LDAB 2,X
R53C     STAB 1,X                ; the count
         LDAB 3,X
         ABX
         LDY RW0
         LDAB 1,Y
         ABX
         INX
         INX
         INX
         INX                     ; X = after the part's last character
R53D     DEX
         LDAA 0,X
         PSHA
         DECB
         BNE R53D
         LDAA 1,Y
         BRA R53F
R53E     CLRA
R53F     PSHA
         JMP RMOVEUP

; entry 54: POS: the position (from 1) of the first string in the second
; (on top), 0 if it does not occur or is empty
R54      PULY
         STY RW2
         TSX
         STX RW0                 ; the text T
         JSR RSTEND
         STX RW1                 ; the pattern P
         LDAB 0,X
         BEQ R54NO
         CLRA
         STD RW3
         XGDX
         SUBD RW3
         STD RW3                 ; the last place to try
         LDX RW0
R54L     INX
         CPX RW3
         BHI R54NO
         PSHX
         LDY RW1
         LDAB 0,Y
R54C     LDAA 0,X
         INY
         CMPA 0,Y
         BNE R54N
         INX
         DECB
         BNE R54C
         PULX
         XGDX
         SUBD RW0
         BRA R54R
R54N     PULX
         BRA R54L
R54NO    CLRA
         CLRB
R54R     LDX RW1
         PSHB
         LDAB 0,X
         ABX
         PULB
         DEX
         STD 0,X
         TXS
         LDY RW2
         JMP 0,Y

; entry 55: compares the string below with the one on top, character by
; character (codes unsigned), a shorter one that begins the other being
; less; removes both; the condition codes as for a signed and an
; unsigned comparison of left with right
R55      PULY
         STY RW2
         TSX
         STX RW1                 ; right
         JSR RSTEND
         STX RW0                 ; left
         JSR RSTEND
         STX RW3                 ; end of both
         LDX RW0
         LDY RW1
         LDAB #1
         LDAA 0,X
         CMPA 0,Y
         BEQ R55A
         BHI R55B
         CLRB
         BRA R55A
R55B     LDAB #2
         LDAA 0,Y
R55A     PSHB                    ; the outcome if one begins the other
         TAB
R55L     TSTB
         BEQ R55D
         INX
         INY
         LDAA 0,X
         CMPA 0,Y
         BNE R55X
         DECB
         BRA R55L
R55X     LDAA #2                 ; (the stack is set anew at R55E)
         BCC R55E
         CLRA
         BRA R55E
R55D     PULA
R55E     LDX RW3
         TXS
         LDY RW2
         CMPA #1
         JMP 0,Y

; entry 78: a string value argument becomes a block of 21 bytes (the
; length byte and up to 20 characters), as a STRING parameter occupies
R78      PULY
         STY RW0
         TSX
         LDAB 0,X
         CMPB #20
         BHI R78B
         LDAA #20
         SBA
         TSY                     ; the string moves down by 20 - n
R78A     TSTA
         BEQ R78C
         DES
         DECA
         BRA R78A
R78C     TSX
         INCB
R78D     LDAA 0,Y
         STAA 0,X
         INX
         INY
         DECB
         BNE R78D
R78X     LDY RW0
         JMP 0,Y
R78B     ABX                     ; longer: the first 20 characters stay
         TSY
         LDAB #20
         ABY
R78E     LDAA 0,Y
         STAA 0,X
         DEX
         DEY
         DECB
         BNE R78E
         LDAA #20
         STAA 0,X
         TXS
         BRA R78X

; entry 79: the 21-byte result block of a STRING function becomes a
; string on the stack; keeps Y (the function's return address)
R79      PULX
         STX RW1
         STY RW0
         TSY
         XGDY
         ADDD #20
         XGDY                    ; Y = last byte of the block
         TSX
         LDAB 0,X
         CMPB #20
         BLS R79A
         LDAB #20
         STAB 0,X
R79A     ABX
         INCB
R79B     LDAA 0,X
         STAA 0,Y
         DEX
         DEY
         DECB
         BNE R79B
         INY
         TYS
         LDY RW0
         LDX RW1
         JMP 0,X

; entry 20: the address on top becomes the B bytes stored there
R20      PULY
         PULX
         ABX
R20A     DEX
         LDAA 0,X
         PSHA
         DECB
         BNE R20A
         JMP 0,Y
; entry 21: the same with the size as a word on top
R21      PULY
         PULA
         PULB
         STD RW0
         PULX
         XGDX
         ADDD RW0
         XGDX
R21A     LDD RW0
         BEQ R21B
         SUBD #1
         STD RW0
         DEX
         LDAA 0,X
         PSHA
         BRA R21A
R21B     JMP 0,Y
; entry 22: stores the B bytes on top at the address below them
R22      PULY
         TSX
         ABX
         LDX 0,X
R22A     PULA
         STAA 0,X
         INX
         DECB
         BNE R22A
R22X     INS
         INS
         JMP 0,Y
; entry 23: the same with the size as a word on top
R23      PULY
         PULA
         PULB
         STD RW0
         TSX
         XGDX
         ADDD RW0
         XGDX
         LDX 0,X
R23A     LDD RW0
         BEQ R22X
         SUBD #1
         STD RW0
         PULA
         STAA 0,X
         INX
         BRA R23A
; entry 24: compares two blocks of the size on top (left below right),
; byte by byte from the lowest address; removes all; condition codes as
; for entry 55
R24      PULY
         STY RW2
         PULA
         PULB
         STD RW0                 ; the size
         TSX
         XGDX
         ADDD RW0
         STD RW1                 ; the left block
         ADDD RW0
         STD RW3                 ; the end of both
         TSX                     ; X = right, Y = left
         LDY RW1
R24A     LDD RW0
         BEQ R24Q
         SUBD #1
         STD RW0
         LDAA 0,Y
         CMPA 0,X
         BNE R24X
         INX
         INY
         BRA R24A
R24Q     LDAA #1                 ; the ends of entry 55
         JMP R55E
R24X     JMP R55X
