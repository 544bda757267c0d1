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
         BRA SPUTC

; SASK: sends A and waits for the host's answer; A = the answer. Keeps B,
; X, Y.
SASK     BSR SPUTC
         BRA SGETC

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
; so that it serves RAM and the 28C256 alike (data polling). While the
; 28C256 writes, none of its bytes can be read, not even the code of this
; system: the write and the polling run from a copy of SWRT on the stack.
; External memory that ignores the write is a 28C256 with its write
; protection on (external RAM always takes a byte): the byte goes again
; with the unlock sequence, and so do all later ones into the 28C256.
; Anywhere else (registers, internal EEPROM, unused addresses) the byte
; is written once, and one that does not read back is only reported:
; Z set if the byte took.
; Keeps all registers.
SWRT     LDY #1800               ; with the unlock sequence
         LDAB #$AA
         STAB $D555
         LDAB #$55
         STAB $AAAA
         LDAB #$A0
         STAB $D555
         BRA SWRT2
SWRT1    LDY #1800               ; plain
SWRT2    STAA 0,X
SWRT3    CMPA 0,X                ; at most about 13 ms
         BEQ SWRT4
         DEY
         BNE SWRT3
         CMPA 0,X
SWRT4    RTS
SWRTEND  EQU *
SWRLEN   EQU SWRTEND-SWRT
SWROFF   EQU SWRT1-SWRT
SWRBYTE  PSHA
         PSHB
         PSHY
         PSHX
         LDY #SWRTEND
SWRB1    DEY
         LDAB 0,Y
         PSHB
         CPY #SWRT
         BNE SWRB1
         TSY                     ; Y: the copy (A is still the byte)
         CPX #$8000              ; only the 28C256 can be protected:
         BLO SWRB2               ; never outside $8000-$FFFF, never in
         CPX #$B600              ; the internal EEPROM
         BLO SWRB4
         CPX #$B800
         BLO SWRB2
SWRB4    TST SSDP
         BNE SWRB3
         JSR SWROFF,Y
         BEQ SWRB9
         LDAB #1
         STAB SSDP
         TSY
SWRB3    JSR 0,Y
         BRA SWRB9
SWRB2    STAA 0,X                ; nothing there to wait for
         CMPA 0,X
SWRB9    TPA
         TSX
         LDAB #SWRLEN
         ABX
         TXS
         TAP
         PULX
         PULY
         PULB
         PULA
         RTS
