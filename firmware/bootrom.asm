* Boot ROM of the DRAL-light board, $BF00-$BFFF.
*
* Runs after a reset in special bootstrap mode: the serial bootstrap
* loader. It sets the SCI to 1200 baud (8 MHz crystal) and sends a break
* until the first byte comes (with TxD wired to RxD the break itself is
* that byte). $FF (the sync byte, which is not echoed) starts a load of
* up to 1 KB into internal RAM from $0000 on, every byte echoed; the load
* ends after 1024 bytes or when the line has been idle for four character
* times (counted from the sync byte on, so $FF alone starts what RAM
* holds), and the loaded program is started at $0000. A first byte of $00
* (or a break) starts the program in the internal EEPROM at $B600
* instead. Other bytes are ignored. The loader uses no stack and no RAM,
* so a program may fill all of RAM.
*
* The vectors at $BFD6-$BFFF point to jumps in RAM ($00C4-$00FF, three
* bytes each), which a loaded program fills in before it enables the
* interrupt.

REGS     EQU  $1000
BAUD     EQU  $2B
SCCR1    EQU  $2C
SCCR2    EQU  $2D
SCSR     EQU  $2E
SCDR     EQU  $2F
RDRF     EQU  $20
TDRE     EQU  $80
SBK      EQU  $01
EESTART  EQU  $B600
RAMEND   EQU  $0400
* Idle gap: four characters of 10 bits at 1664 E cycles per bit, in
* passes of the gap loop of 14 E cycles (BRSET 7, SUBD 4, BNE 3).
GAPCOUNT EQU  4754

         ORG  $BF00
BOOT     LDS  #$03FF        stack at the top of RAM for the loaded code
         LDX  #REGS
         LDAA #$33          1200 baud at an E clock of 2 MHz
         STAA BAUD,X
         CLR  SCCR1,X       8 data bits
         LDAA #$0D          transmitter and receiver on, send a break
         STAA SCCR2,X
SYNC     BRCLR SCSR,X RDRF SYNC
         BCLR SCCR2,X SBK   end the break
         LDAA SCDR,X
         BEQ  TOEEPROM      $00 or a break
         CMPA #$FF
         BNE  SYNC          not the sync byte: wait for it
         LDY  #$0000
         BRA  WAITNEXT
NEXT     LDAA SCDR,X
         STAA 0,Y
ECHO     BRCLR SCSR,X TDRE ECHO
         STAA SCDR,X
         INY
         CPY  #RAMEND
         BEQ  START         RAM full
WAITNEXT LDD  #GAPCOUNT
GAP      BRSET SCSR,X RDRF NEXT
         SUBD #1
         BNE  GAP
START    JMP  $0000
TOEEPROM JMP  EESTART

CODEEND
         DS   $BFD6-CODEEND  filler up to the vectors
* Vectors: SCI, SPI, PAI, PAOV, TOF, OC5, OC4, OC3, OC2, OC1, IC3, IC2,
* IC1, RTI, IRQ, XIRQ, SWI, illegal opcode, COP, clock monitor, reset.
         DW   $00C4,$00C7,$00CA,$00CD,$00D0,$00D3,$00D6,$00D9
         DW   $00DC,$00DF,$00E2,$00E5,$00E8,$00EB,$00EE,$00F1
         DW   $00F4,$00F7,$00FA,$00FD,BOOT
         END
