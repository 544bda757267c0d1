; The serial line, polled, and the COP watchdog, served in every wait.
;
; SGETC: waits for a byte from the host; A = the byte. Keeps B, X, Y.
SGETC    BSR SCOP
         LDAA SCSR
         BITA #$20
         BEQ SGETC
         LDAA SCDR
         RTS

; SPUTC: sends A to the host. Keeps all registers.
SPUTC    BSR SCOP
         TST SCSR
         BPL SPUTC
         STAA SCDR
         RTS

; SGETW: D = two bytes from the host, high byte first. Keeps X, Y.
SGETW    BSR SGETC
         PSHA
         BSR SGETC
         TAB
         PULA
         RTS

; SPUTW: sends D, high byte first. Keeps X, Y.
SPUTW    BSR SPUTC
         TBA
         BSR SPUTC
         RTS

; SCOP: serves the COP watchdog. Keeps all registers.
SCOP     PSHA
         LDAA #$55
         STAA COPRST
         COMA
         STAA COPRST
         PULA
         RTS

; SDELAY: about 10 ms at an E clock of 2 MHz. Keeps all registers.
SDELAY   PSHX
         LDX #2500
SDELAY1  DEX
         BNE SDELAY1
         PULX
         BRA SCOP

; SWRBYTE: writes A to the address in X and waits until it reads back,
; so that it serves RAM and the 28C256 alike (data polling). A 28C256
; that ignores the write is protected: the byte goes again with the
; unlock sequence, and so do all later ones. Z set if the byte took.
; Keeps all registers.
SWRBYTE  PSHB
         PSHY
         TST SSDP
         BNE SWRB3
         STAA 0,X
         BSR SWPOLL
         BEQ SWRB9
         LDAB #1
         STAB SSDP
SWRB3    LDAB #$AA
         STAB $D555
         LDAB #$55
         STAB $AAAA
         LDAB #$A0
         STAB $D555
         STAA 0,X
         BSR SWPOLL
SWRB9    PULY
         PULB
         RTS
; SWPOLL: waits at most about 25 ms until the byte at X reads as A.
SWPOLL   LDY #1100
SWPOLL1  CMPA 0,X
         BEQ SWPOLL9
         BSR SCOP
         DEY
         BNE SWPOLL1
         CMPA 0,X
SWPOLL9  RTS
