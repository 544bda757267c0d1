; The terminal of a program: the host's screen and keyboard, through the
; host's service requests:
;   a character      the host shows it and echoes it; we wait for the echo
;   $01              key query: the host answers $01 (a key waits) or $00
;   $02              key read: the host answers the key's code
;   $1E row column   cursor placement; the host echoes each of the three
; Characters $00 to $06 and $1E are requests and cannot be written; they
; are left out.
;
; Stack effects of the entries (S+1 is the top after the return address):
;   10 WRITELN    -                line end (CR, LF)
;   11 WRITECHR   char -           one character
;   15 GOTOXY     x y -            cursor to column x, row y (words)
;   16 UPCASE     char - char      upper case, also of the umlauts
;   17 READCHR    - char           a key, without echo
;   18 READSTR    - string         a line with echo (at most 80 characters),
;                                  the length byte on top
;   19 KEYPRESSED - flag           1 if a key waits, else 0
; All of them keep X and Y.

; entry 10
SWRLN    PSHA
         LDAA #13
         BSR SOUTCH
         LDAA #10
         BSR SOUTCH
         PULA
         RTS

; entry 11
SWRCH    PSHX
         TSX
         LDAA 4,X
         BSR SOUTCH
         LDD 2,X                 ; the return address over the argument
         STD 3,X
         PULX
         INS
         RTS

; SASKT: SASK for the terminal's routines, in their reach
SASKT    JMP SASK

; entry 15
SGOTOXY  PSHX
         TSX
         LDAA #HCURSOR
         BSR SASKT
         LDAA 5,X                ; row: y
         BSR SASKT
         LDAA 7,X                ; column: x
         BSR SASKT
         LDD 2,X
         STD 6,X
         PULX
         INS
         INS
         INS
         INS
         RTS

; entry 16
SUPCASE  PSHX
         TSX
         LDAA 4,X
         CMPA #'a'
         BLO SUPC9
         CMPA #'z'
         BHI SUPC2
         SUBA #32
         BRA SUPC8
SUPC2    CMPA #$84               ; the umlauts of code page 437
         BNE SUPC3
         LDAA #$8E
SUPC3    CMPA #$94
         BNE SUPC4
         LDAA #$99
SUPC4    CMPA #$81
         BNE SUPC8
         LDAA #$9A
SUPC8    STAA 4,X
SUPC9    PULX
         RTS

; entries 17 and 19: a byte result under the return address
SRDCH    LDAA #HKEYRD
         BRA SKEY1
SKEYP    LDAA #HKEYQ
SKEY1    DES
         PSHX
         TSX
         PSHA
         LDD 3,X
         STD 2,X
         PULA
         BSR SASKT
         STAA 4,X
         PULX
         RTS

; SOUTCH: writes the character in A. Keeps all registers.
SOUTCH   CMPA #HCURSOR
         BEQ SOUTCH9
         CMPA #7
         BLO SOUTCH9
         PSHA
         BSR SASKT
         PULA
SOUTCH9  RTS

; entry 18
SRDSTR   STX SRDX
         STY SRDY
         PULX
         STX SRDRET
         CLRB
SRDS1    LDAA #HKEYRD
         BSR SASKT
         CMPA #13
         BEQ SRDS5
         CMPA #8
         BEQ SRDS3
         CMPA #127
         BEQ SRDS3
         CMPA #32
         BLO SRDS1
         CMPB #80
         BHS SRDS1
         PSHA                    ; the line grows downwards, reversed
         INCB
SRDS2    BSR SOUTCH
         BRA SRDS1
SRDS3    TSTB
         BEQ SRDS1
         INS
         DECB
         LDAA #8
         BRA SRDS2
SRDS5    STAB SRDLEN
         TSX                     ; X: the last character, Y: the first
         TSY
         ABY
         DEY
         LSRB
         BEQ SRDS8
SRDS7    LDAA 0,X
         PSHA
         LDAA 0,Y
         STAA 0,X
         PULA
         STAA 0,Y
         INX
         DEY
         DECB
         BNE SRDS7
SRDS8    LDAB SRDLEN
         PSHB
         LDX SRDRET
         PSHX
         JSR SWRLN
         LDX SRDX
         LDY SRDY
         RTS

; SOUTS: writes the text at X (length byte first). Keeps X and Y.
SOUTS    PSHX
         LDAB 0,X
         BEQ SOUTS9
SOUTS1   INX
         LDAA 0,X
         BSR SOUTCH
         DECB
         BNE SOUTS1
SOUTS9   PULX
         RTS

; SNOTIMP: every entry that is not implemented. Names the entry (from
; the JSR that called it) and ends the program.
SNOTIMP  TSX
         LDX 0,X
         DEX
         DEX
         LDD 0,X
         SUBD #$8000
         LDX #3
         IDIV
         PSHX
         LDX #SNOTT1
         BSR SOUTS
         PULA
         PULB
         CPD #92
         BHI SNOTI2
         LDX #10
         IDIV
         PSHB
         XGDX
         TBA
         BEQ SNOTI1
         BSR SNOTD
SNOTI1   PULA
         BSR SNOTD
SNOTI2   LDX #SNOTT2
         BSR SOUTS
         JSR SWRLN
         JMP SEOP

; SNOTD: the digit in A written
SNOTD    ADDA #'0'
         JMP SOUTCH
SNOTT1   STR 'Laufzeitroutine '
SNOTT2   STR ' nicht implementiert'
