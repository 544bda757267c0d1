; The EEPROM programming block (EEPR256 and EEPR256S): loaded by the
; bootstrap loader into RAM from $0000, it writes a program into the
; 28C256 at $8000-$FFFF.
;   board to host  $99             ready (at 9600 baud)
;   host to board  address         where the first byte goes
;   host to board  $40, 64 bytes   one packet; answered with the low byte
;                                  of the sum of the 64 bytes as they read
;                                  back from the EEPROM
;   host to board  $0A             check: answered with the address where
;                                  the next packet would go (16 bits)
;   host to board  $0B, address    the next packets go there; a start
;                                  starts the program at the address set
;                                  last (so a program of two parts, the
;                                  runtime system and its top page, is
;                                  burnt in one go)
;   host to board  $FF / $F0       start the program (standing alone / with
;                                  the PC as host): through the runtime
;                                  system's entry 1 if it is in the EEPROM
;   host to board  $00             do not start
; A start command is sent back as it arrived before it is carried out.
; Each packet is written in page writes (a page is 64 bytes, aligned), each
; page finished by data polling. SDP = 1 sends the unlock sequence of the
; software data protection before every page. The start address of every
; program but the runtime system goes to $FFBE, where the runtime system
; finds the program to start after a reset.
;
REGS     EQU $1000
; The bytes of the exchange with the host.
EREADY   EQU $99                 ; board to host: ready for the address
EPACKET  EQU $40                 ; a packet of EPKTLEN bytes follows
EPKTLEN  EQU 64
ECHECK   EQU $0A                 ; where would the next packet go?
ENEWADR  EQU $0B                 ; a new address follows
EALONE   EQU $FF                 ; start the program standing alone
EHOSTED  EQU $F0                 ; start it with the PC as host
ENORUN   EQU $00                 ; do not start it
EADR     EQU $0100               ; where the next packet goes
ECNT     EQU $0104               ; bytes still to write
EBUF     EQU $0140               ; the packet, 64 bytes
EFIRST   EQU $0180               ; the program's first address
SAUTO    EQU $FFBE

         ORG $0000
ESTART   BRA EMAIN

; EGET: waits for a byte; A = the byte. X = REGS.
EGET     BSR ECOP
         BRCLR $2E,X $20 EGET
         LDAA $2F,X
         RTS

; EPUT: sends A. X = REGS.
EPUT     BSR ECOP
         BRCLR $2E,X $80 EPUT
         STAA $2F,X
         RTS

; ECOP: serves the COP watchdog. X = REGS. Keeps all registers.
ECOP     PSHA
         LDAA #$55
         STAA $3A,X
         COMA
         STAA $3A,X
         PULA
         RTS

EMAIN    LDS #$03FF
         LDX #REGS
EW1      BSR ECOP
         BRCLR $2E,X $40 EW1     ; let the loader's last echo go out
         LDAA #$25               ; normal expanded mode: the 28C256 on the bus
         STAA $3C,X
         CLR $2C,X
         LDAA #$30               ; 9600 baud at 8 MHz
         STAA $2B,X
         LDAA #$0C
         STAA $2D,X
         LDY #20000              ; about 100 ms: the host switches to 9600
EW2      BSR ECOP
         DEY
         BNE EW2
         LDAA $2E,X
         LDAA $2F,X
         LDAA #EREADY
         BSR EPUT
ESETA    BSR EGET                ; an address: where the next packet goes
         PSHA                    ; and the program to start
         BSR EGET
         TAB
         PULA
         STD EADR
         STD EFIRST
ELOOP    BSR EGET
         CMPA #EPACKET
         BEQ EPACK
         CMPA #ENEWADR
         BEQ ESETA
         CMPA #ECHECK
         BNE EEND
         LDD EADR                ; check: where the next packet would go
         BSR EPUT
         TBA
         BSR EPUT
         BRA ELOOP
EPACK    LDY #EBUF
         LDAB #EPKTLEN
EL1      BSR EGET
         STAA 0,Y
         INY
         DECB
         BNE EL1
         LDX EADR
         LDY #EBUF
         LDAA #EPKTLEN
         BSR EWRITE
         STX EADR                ; X is behind the packet: the sum of
         LDAB #EPKTLEN           ; its bytes as they read back
         CLRA
EL2      DEX
         ADDA 0,X
         DECB
         BNE EL2
         LDX #REGS
         JSR EPUT
         BRA ELOOP
EEND     JSR EPUT                ; the command as it arrived
         TSTA                    ; ENORUN; any other command starts
         BEQ ESTAY
         LDX #SAUTO              ; for the runtime system's reset (which
         LDY #EFIRST             ; does not start itself from there)
         LDAA #2
         BSR EWRITE
         LDX EFIRST
         LDAA $8003
         CMPA #$7E               ; a JMP: entry 1 of the runtime system
         BNE EEND3
         JMP $8003
EEND3    JSR 0,X
ESTAY    LDX #REGS
         JSR ECOP
         BRA ESTAY

; EWRITE: writes A bytes from Y on to X on in page writes.
EWRITE   STAA ECNT
EWPAGE   IF SDP
         LDAA #$AA
         STAA $D555
         LDAA #$55
         STAA $AAAA
         LDAA #$A0
         STAA $D555
         ENDIF
EWBYTE   LDAA 0,Y
         STAA 0,X
         INX
         INY
         DEC ECNT
         BEQ EWPOLL
         XGDX
         BITB #$3F
         XGDX
         BNE EWBYTE
EWPOLL   DEX                     ; the last byte reads right when the
         PSHY                    ; page is written (at most about 13 ms)
         LDY #1800
EWP1     CMPA 0,X
         BEQ EWP2
         DEY
         BNE EWP1
EWP2     PULY
         INX
         TST ECNT
         BNE EWPAGE
         RTS
EBEND    EQU *
         DS 256-EBEND
