; Running programs: start by JSR, continue, the end, the traps of the
; illegal-opcode vector (TRON $87, TROFF $C7, BKPT $4B n, EOP $4E), the
; trace and the reports of interrupts without a handler.
;
; Requests to the host while a program runs (besides its characters):
;   $00      the command interpreter is ready (the program ended or stopped)
;   $03      trace step: the host reads the registers and answers
;            $FF, $FE or $FD (see SCMD)
;   $04      illegal opcode: the host reads the registers, then $00 follows
;   $05 n    interrupt n without a handler, then $00
;   $06 n    breakpoint n (BKPT #n), the program stands at the BKPT
;
; SRUN: starts the program at UPC with the user registers, by JSR: its
; RTS returns to SEND. Every new start finds an empty heap.
SRUN     JSR RINIT
         LDS US
         STS SSTART
         LDX #SEND
         PSHX
         STS US
         CLR STRACE
         LDAA #1
         STAA SSTATE
; SRESUME: continues the stopped program at UPC (with the trace if on)
SRESUME  TST STRACE
         BNE SSTEP
SRESUM1  LDAA #$FF
         BRA SFRAME
; SSTEP: runs one instruction of the program: TOC5 is set so that its
; interrupt comes during the first instruction after the RTI. The
; instruction runs with interrupts enabled.
SSTEP    LDX UPC                 ; where the step starts (see SOC5)
         STX STPC
         LDAA #$EF
; SFRAME: the user registers as an interrupt frame on the user stack,
; CCR masked with A; then RTI, for a step with TOC5 set first.
SFRAME   STAA SCNT
         LDS US
         LDX UPC
         PSHX
         LDX UY
         PSHX
         LDX UX
         PSHX
         LDD UD
         PSHA
         PSHB
         LDAA UCCR
         ANDA SCNT
         PSHA
         LDAA SCNT
         CMPA #$FF
         BEQ SFRAME9
         LDX #REGS
         LDAA #$08
         STAA $23,X              ; TFLG1: OC5F off
         BSET $22,X $08          ; TMSK1: OC5I on
         LDD $0E,X               ; TCNT
         ADDD STDELTA
         STD $1E,X               ; TOC5
SFRAME9  RTI

; SEND: a program has returned (or ended otherwise: SEOP)
SEOP     LDS SSTART
SEND     SEI
         BSR STOFF
         LDS SSTART
         STS US
         CLR STRACE
         CLR SSTATE
         JMP SREADY

; STOFF: the trace interrupt off. Keeps all registers.
STOFF    PSHA
         LDAA TMSK1
         ANDA #$F7
         STAA TMSK1
         LDAA #$08
         STAA TFLG1
         PULA
         RTS

; STSAVE: called first by every handler: the stacked registers go to the
; user register cells, the program counts as stopped.
STSAVE   BSR STOFF
         TSX
         LDAA 2,X
         STAA UCCR
         LDAB 3,X
         LDAA 4,X
         STD UD
         LDD 5,X
         STD UX
         LDD 7,X
         STD UY
         LDD 9,X
         STD UPC
         XGDX
         ADDD #10
         STD US
         LDAA #1
         STAA SSTATE
         RTS

; STRAP: illegal opcode; the stacked PC points at it.
STRAP    BSR STSAVE
         LDX UPC
         LDAA 0,X
         CMPA #$87
         BEQ STRON
         CMPA #$C7
         BEQ STROFF
         CMPA #$4B
         BEQ SBKPT
         CMPA #$4E
         BEQ SEOP
         LDAA #HILLOP
         JSR SASK
         CMPA #MGETREG
         BNE STRAP1
         JSR SREGS
         JMP SREADY
STRAP1   JMP SCMDA
STRON    LDAB #1                 ; TRON: a trace step at the next
         BRA STRONF              ; instruction
STROFF   CLRB                    ; TROFF: the program runs on
STRONF   INX
         STX UPC
         STAB STRACE
         BNE STREP
         JMP SRESUM1
SBKPT    LDAA #HBKPT
         JSR SPUTC
         LDAA 1,X
         JMP SPUTCMD

; SOC5: TOC5, the trace step (or the calibration's). An interrupt of the
; program that is pending at the step's RTI is taken before the step's
; instruction; the compare then comes during its handler, and its
; interrupt right after the handler's RTI, before the instruction. Such a
; step has not moved the PC on and comes later than any instruction that
; jumps to itself could make it (STLATE): it is run again, unreported.
SOC5     LDD TCNT
         SUBD TOC5
         STD STELAP
         TST SCALF
         BNE SOC5C
         BRCLR STRACE $FF SI15
         BSR STSAVE
         LDD UPC
         CPD STPC
         BNE SOC5R
         LDD STELAP
         CPD STLATE
         BHI SOC5S
SOC5R    LDD UPC                 ; inside the runtime system: step on
         TSTA
         BPL STREP               ; below $8000
         CPD #SYSEND
         BLO SOC5S
         CMPA #$FE               ; or inside its top page, $FE00 on
         BLO STREP
         CPD #SAUTO
         BHS STREP
SOC5S    JMP SSTEP
STREP    LDAA #HTRACE
         JMP SPUTCMD
SOC5C    JSR STSAVE
         JMP SCALR

; Interrupts without a handler: $05, the number, $00. Each vector
; points at a BSR of its own; the return address it stacks tells the
; number.
SI00     BSR SIRQ
SI01     BSR SIRQ
SI02     BSR SIRQ
SI03     BSR SIRQ
SI04     BSR SIRQ
SI05     BSR SIRQ
SI06     BSR SIRQ
SI07     BSR SIRQ
SI08     BSR SIRQ
SI09     BSR SIRQ
SI10     BSR SIRQ
SI11     BSR SIRQ
SI12     BSR SIRQ
SI13     BSR SIRQ
SI14     BSR SIRQ
SI15     BSR SIRQ
SI16     BSR SIRQ
SI17     BSR SIRQ
SIRQ     PULX
         XGDX
         SUBD #SI01              ; twice the number
         LSRB
         STAB SIRQN
         JSR STSAVE
         LDAA #HIRQ
         JSR SPUTC
         LDAA SIRQN
         JSR SPUTC
         JMP SREADY

; The vectors, $FFC0 to $FFFF, each as its distance from SVBASE (the
; cold start writes SVBASE + the byte): the traps, the trace, the stubs
; above and the resets' JMP all lie within 256 bytes of it.
SVBASE   EQU STRAP
; the resets reach the cold start through this JMP
SRESETJ  JMP SRESET
SVECTAB  DB SI17-SVBASE,SI17-SVBASE,SI17-SVBASE,SI17-SVBASE ; $FFC0-$FFD4:
         DB SI17-SVBASE,SI17-SVBASE,SI17-SVBASE,SI17-SVBASE ; reserved
         DB SI17-SVBASE,SI17-SVBASE,SI17-SVBASE
         DB SI00-SVBASE          ; $FFD6 SCI
         DB SI01-SVBASE          ; $FFD8 SPI
         DB SI02-SVBASE          ; $FFDA pulse accumulator input edge
         DB SI03-SVBASE          ; $FFDC pulse accumulator overflow
         DB SI04-SVBASE          ; $FFDE timer overflow
         DB SOC5-SVBASE          ; $FFE0 TOC5: the trace
         DB SI14-SVBASE          ; $FFE2 TOC4
         DB SI05-SVBASE          ; $FFE4 TOC3
         DB SI06-SVBASE          ; $FFE6 TOC2
         DB SI07-SVBASE          ; $FFE8 TOC1
         DB SI08-SVBASE          ; $FFEA TIC3
         DB SI09-SVBASE          ; $FFEC TIC2
         DB SI10-SVBASE          ; $FFEE TIC1
         DB SI11-SVBASE          ; $FFF0 real-time interrupt
         DB SI12-SVBASE          ; $FFF2 IRQ
         DB SI16-SVBASE          ; $FFF4 XIRQ
         DB SI13-SVBASE          ; $FFF6 SWI
         DB STRAP-SVBASE         ; $FFF8 illegal opcode: the traps
         DB SRESETJ-SVBASE       ; $FFFA COP failure
         DB SRESETJ-SVBASE       ; $FFFC clock monitor
         DB SRESETJ-SVBASE       ; $FFFE reset
