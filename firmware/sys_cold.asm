; Cold start. Entry 0 (the boot block's start) ends in the monitor with
; its ready byte; entry 1 starts the program at X by JSR instead (the
; EEPROM programming block's start choices); the reset (and the COP and
; clock monitor resets) starts the program burnt last (SAUTO), or the
; monitor if there is none.
SCOLD    CLRA
         LDX #0
         BRA SINIT
SRESET   LDX SAUTO
         CPX #$FFFF
         BEQ SCOLD
         CPX #$8000
         BLO SLAUNCH
         CPX #SYSEND
         BLO SCOLD
SLAUNCH  LDAA #1
SINIT    SEI
         LDS #RAMTOP
         PSHX                    ; the program's address
         LDX #REGS
         LDAB #$25               ; normal expanded mode (no effect if in it)
         STAB $3C,X
SCOLD1   JSR SCOP
         BRCLR $2E,X $40 SCOLD1  ; let a byte on its way go out
         CLR $2C,X
         LDAB #$30               ; 9600 baud at 8 MHz
         STAB $2B,X
         LDAB #$0C               ; transmitter and receiver on
         STAB $2D,X
         LDX #SLAST
         JSR SCLR
         STAA SLMODE
         PULX
         STX SLADDR
         JSR STOFF
; The vectors at $FFC0-$FFFF: on RAM boards the system comes fresh with
; every start-up and writes them all. On EEPROM boards it writes them at
; its first start after it was burnt; afterwards they stay as they are,
; with the handlers that programs have installed.
         LDAA SFRESH
         BEQ SCALIB
         LDY #SVECTAB
         LDX #$FFC0
SCOLD3   LDAB 0,Y                ; the vector: SVBASE + its byte
         CLRA
         ADDD #SVBASE
         JSR SWRBYTE
         INX
         TBA
         JSR SWRBYTE
         INY
         INX
         BNE SCOLD3
; started by the boot block (SLMODE 0 or 1): no program to start at a
; reset yet
         BRSET SLMODE $01 SCOLD4A
         LDAA #$FF
         LDX #SAUTO
         JSR SWRBYTE
         INX
         JSR SWRBYTE
SCOLD4A  EQU *
         CLRA
         LDX #SFRESH
         JSR SWRBYTE
; Trace calibration: finds the timer offset at which the output compare
; interrupt comes after exactly one instruction of the program (the
; first of a row of NOPs), so that the trace steps one instruction on a
; real MCU as on the simulated one.
SCALIB   EQU *                   ; STDELTA is 0 from the start-up
SCAL1    LDAA #1
         STAA SCALF
         LDX #RAMTOP
         STX US
         LDX #SCALT
         STX UPC
         LDAA #USERCCR
         STAA UCCR
         JMP SSTEP
SCALT    NOP
         NOP
         NOP
         NOP
         NOP
         NOP
         SEI                     ; the compare did not come in time
         JSR STOFF
         BRA SCALNX
; the step interrupt came (from SOC5)
SCALR    LDD UPC
         CPD #SCALT+1
         BEQ SCALOK
SCALNX   LDX STDELTA
         INX
         STX STDELTA
         CPX #80
         BLO SCAL1
         LDX #26                 ; none found: the value of the plain count
         STX STDELTA
         LDX #$FFFF              ; and every step counts as on time
         STX STLATE
         BRA SCALEND
; A step of one NOP (2 cycles) took STELAP counts; one of an instruction
; that jumps to itself (8 cycles at most) takes up to 6 more, one held up
; by a handler (its RTI and the stacking alone take 26) at least 22 more.
SCALOK   LDD STELAP
         ADDD #14
         STD STLATE
SCALEND  CLR SCALF
; after the trace calibration
SCOLD5   LDS #RAMTOP
         LDX #STRACE             ; the pointer, the user registers, no
         BSR SCLR                ; program stopped, no trace
         LDX #RAMTOP
         STX US
         LDAA #USERCCR
         STAA UCCR
         BRSET SLMODE $01 SCOLD6
         JMP SREADY              ; the command interpreter is ready
SCOLD6   LDD SLADDR
         STD UPC
         JMP SRUN

; SCLR: the system's cells from 0 to X cleared
SCLR     CLR 0,X
         DEX
         BNE SCLR
         CLR 0,X
         RTS

; Set while the vectors are still to be written (see above).
SFRESH   DB 1
