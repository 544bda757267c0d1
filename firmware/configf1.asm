; CONFIGF1 - writes the CONFIG register
;
; The host sends this loader through the bootstrap loader with the new
; value in its second byte (the operand of the first LDAA). It erases
; CONFIG and programs it with the value, with the EEPROM's own timing
; (10 ms each), sends the value back (at the loader's 1200 baud) and then
; waits. The value counts from the next reset.
;
REGS     EQU $1000
PPROG    EQU $3B
BPROT    EQU $35
CONFIG   EQU $3F

         ORG $0000
CSTART   LDAA #$0D               ; the value (replaced by the host)
         LDS #$03FF
         LDX #REGS
         CLR BPROT,X             ; CONFIG writable on MCUs with BPROT
         PSHA
         LDAB #$16               ; erase one byte: BYTE, ERASE, EELAT
         STAB PPROG,X
         STAA CONFIG,X
         LDAB #$17               ; and EEPGM: the high voltage on
         STAB PPROG,X
         BSR CWAIT
         CLR PPROG,X
         PULA
         LDAB #$02               ; program: EELAT
         STAB PPROG,X
         STAA CONFIG,X
         LDAB #$03               ; and EEPGM
         STAB PPROG,X
         BSR CWAIT
         CLR PPROG,X
CDONE    BRCLR $2E,X $80 CDONE   ; done: the value goes back to the host
         STAA $2F,X
CSTAY    LDAA #$55               ; serve the COP until the reset
         STAA $3A,X
         COMA
         STAA $3A,X
         BRA CSTAY

; CWAIT: about 12 ms at an E clock of 2 MHz (at least 10 ms are needed).
CWAIT    LDY #3400
CWAIT1   DEY
         BNE CWAIT1
         RTS
