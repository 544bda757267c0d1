; BOOT6811 - boot block of the DRAL-light board
;
; The bootstrap loader of the 68HC11 receives these 256 bytes at 1200 baud
; into RAM from $0000 and jumps here. The block
;  - switches to normal expanded mode (HPRIO), so that the external
;    memory at $8000-$FFFF is on the bus,
;  - sets the SCI to 9600 baud (BAUD $30 at an 8 MHz crystal),
;  - waits until the host has switched its line to 9600 too and answers $00,
;  - serves the load protocol:
;      $00 hi lo      set address (for data and start)
;      $01 n  n bytes store bytes from the current address on
;      $06            start at the address last set
;    Nothing is answered; other bytes are ignored.
; The COP watchdog is served in every wait, in case CONFIG switched it on.
;
REGS     EQU $1000
BAUD     EQU $2B
SCCR1    EQU $2C
SCCR2    EQU $2D
SCSR     EQU $2E
SCDR     EQU $2F
COPRST   EQU $3A
HPRIO    EQU $3C
; cells just above the block
BSTARTA  EQU $0100                 ; address last set: where start goes
BPTR     EQU $0102                 ; where the next data byte goes

         ORG $0000
BSTART   LDS #$03FF
         LDX #REGS
BTXWAIT  BSR BCOP
         BRCLR SCSR,X $40 BTXWAIT  ; let the loader's last echo go out
         LDAA #$25                 ; normal expanded, boot ROM off, IRQ first
         STAA HPRIO,X
         CLR SCCR1,X
         LDAA #$30                 ; 9600 baud at 8 MHz
         STAA BAUD,X
         LDAA #$0C                 ; transmitter and receiver on
         STAA SCCR2,X
; the host switches to 9600 after a pause; answer well after it
         LDAB #15
BWAIT    BSR BDELAY
         DECB
         BNE BWAIT
         LDAA SCSR,X               ; drop what came at the wrong speed
         LDAA SCDR,X
         CLRA
         BSR BPUTC
; the load protocol
BLOOP    BSR BGETC
         TSTA
         BEQ BSETADR
         CMPA #$01
         BEQ BDATA
         CMPA #$06
         BNE BLOOP
         LDX BSTARTA
         JMP 0,X
BSETADR  BSR BGETC
         STAA BSTARTA
         BSR BGETC
         STAA BSTARTA+1
         LDY BSTARTA
         STY BPTR
         BRA BLOOP
BDATA    BSR BGETC
         TAB
         LDY BPTR
         TSTB
         BEQ BLOOP
BDATA1   BSR BGETC
         STAA 0,Y
         INY
         DECB
         BNE BDATA1
         STY BPTR
         BRA BLOOP

; BGETC: waits for a byte from the line; A = the byte. X = REGS.
BGETC    BSR BCOP
         BRCLR SCSR,X $20 BGETC
         LDAA SCDR,X
         RTS

; BPUTC: sends A. X = REGS.
BPUTC    BSR BCOP
         BRCLR SCSR,X $80 BPUTC
         STAA SCDR,X
         RTS

; BCOP: serves the COP watchdog. Keeps A and B.
BCOP     PSHA
         LDAA #$55
         STAA COPRST,X
         COMA
         STAA COPRST,X
         PULA
         RTS

; BDELAY: about 10 ms at an E clock of 2 MHz. Keeps A, B and X.
BDELAY   PSHX
         LDX #2500
BDELAY1  DEX
         BNE BDELAY1
         PULX
         BSR BCOP
         RTS

; the bootstrap loader takes exactly 256 bytes
BEND     EQU *
         DS 256-BEND
