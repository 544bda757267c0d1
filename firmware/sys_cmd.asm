; The monitor's command interpreter. The host sends a command byte and
; its operands (16-bit values high byte first):
;   $00 addr         set the memory pointer
;   $01 n bytes      write n bytes at the pointer, advancing it
;   $02 n            read n bytes at the pointer, advancing it
;   $03 D X Y S CCR  set the user registers
;   $04              send PC, D, X, Y, S and CCR; the pointer becomes PC
;   $05              the host leaves; nothing to do
;   $06              run from the pointer (by JSR; $00 when it returns);
;                    at a stopped program's PC: continue it
;   $07 end dest     copy pointer..end to dest; $00 when finished
;   $08 end dest     compare pointer..end with dest (status bytes)
;   $09              continue the stopped program at the pointer
;   $0A              check: send the sum (16 bits) of the bytes from the
;                    address last set (or the last check) up to the
;                    pointer, then start the next sum at the pointer
; At a trace step also $FF (next step), $FE (trace off, run on) and
; $FD (stop: $00, the command interpreter stays). A $80 is the host's
; $FF at 1200 baud: its board start-up asks whether we run (SHELLO).
; The bytes of this protocol by name (the host names them the same way):
; the commands,
MSETPTR  EQU $00
MWRITE   EQU $01
MREAD    EQU $02
MSETREG  EQU $03
MGETREG  EQU $04
MLEAVE   EQU $05
MRUN     EQU $06
MMOVE    EQU $07
MCOMP    EQU $08
MCONT    EQU $09
MCHECK   EQU $0A
; the host's answers to a difference of the compare and to a trace step,
CSTOP    EQU $00
CSHOW    EQU $01
TSTOP    EQU $FD
TOFF     EQU $FE
TNEXT    EQU $FF
; and the requests a running program makes of the host (sys_run.asm,
; sys_term.asm); any other byte is a character of the program.
HREADY   EQU $00
HKEYQ    EQU $01
HKEYRD   EQU $02
HTRACE   EQU $03
HILLOP   EQU $04
HIRQ     EQU $05
HBKPT    EQU $06
HCURSOR  EQU $1E
;
SCMDTAB  DW SC00,SC01,SC02,SC03,SC04,SCMD,SC06,SC07,SC08,SC09,SC0A

SC00     JSR SGETW
         STD SPTR
         STD SMARK
         BRA SCMD

SC01     BSR SCGETC
         TAB
         BEQ SC019
SC011    BSR SCGETC
         LDX SPTR
         JSR SWRBYTE
         INX
         STX SPTR
         DECB
         BNE SC011
SC019    BRA SCMD

SC02     BSR SCGETC
         TAB
         BEQ SC019
SC021    LDX SPTR
         LDAA 0,X
         BSR SCPUTC
         INX
         STX SPTR
         DECB
         BNE SC021
         BRA SCMD

; the user registers lie in the order they come: D, X, Y, S, CCR
SC03     LDX #UD
SC031    JSR SGETW
         STD 0,X
         INX
         INX
         CPX #UCCR
         BNE SC031
         BSR SCGETC
         STAA 0,X
         BRA SCMD

SC04     BSR SREGS
         BRA SCMD

; SCGETC, SCPUTC: SGETC and SPUTC for the commands, in their reach
SCGETC   JMP SGETC
SCPUTC   JMP SPUTC
; SREGS: sends the user registers (PC, D, X, Y, S, CCR: the order of
; their cells); the pointer becomes the PC.
SREGS    LDD UPC
         STD SPTR
         LDX #UPC
SREGS1   LDD 0,X
         JSR SPUTW
         INX
         INX
         CPX #UCCR
         BNE SREGS1
         LDAA 0,X
         BRA SCPUTC

; SREADY: $00 to the host (the command interpreter is ready); SPUTCMD:
; A to the host; both go on with the next command.
SREADY   CLRA
SPUTCMD  BSR SCPUTC
SCMD     BSR SCGETC
SCMDA    CMPA #MCHECK
         BHI SCMDB
         LDX #SCMDTAB
         TAB
         ABX
         ABX
         LDX 0,X
         JMP 0,X
SCMDB    CMPA #$80
         BEQ SHELLO
         CMPA #TSTOP
         BLO SCMD
         BRCLR STRACE $FF SCMD
         BRCLR SSTATE $FF SCMD
         CMPA #TOFF
         BLO SREADY              ; $FD: stay stopped in the interpreter
         BEQ STESC
         JMP SSTEP
STESC    CLR STRACE
         JMP SRESUME

; The host, at 1200 baud, sent $FF to see whether we run; we saw $80.
; $00 at 9600 baud reaches it as $FF. After its pause it listens at
; 9600 and wants one byte more: $00, the interpreter is ready.
SHELLO   CLRA
         BSR SCPUTC
         LDAB #25
SHELLO1  JSR SDELAY
         DECB
         BNE SHELLO1
         LDAA SCSR               ; drop what came at the wrong speed
         LDAA SCDR
         BRA SREADY

; check: the host compares the sum with what it sent or wrote, so that a
; download or a written byte that did not arrive or does not read back
; is seen before anything runs. One byte, so that it can wait in the SCI
; while a write to the 28C256 is still going on.
SC0A     LDX SMARK
         CLRA
         CLRB
SC0A1    CPX SPTR
         BEQ SC0A2
         JSR SCOP
         ADDB 0,X
         ADCA #0
         INX
         BRA SC0A1
SC0A2    STX SMARK
         JSR SPUTW
         BRA SCMD

; compare: for each difference status 1; the host answers $01 (send
; address 1, byte 1, address 2, byte 2) or $00 (stop); status 0 ends.
SC08     BSR SGETED
         LDX SPTR
         LDY SDST
SC081    LDAA 0,X
         CMPA 0,Y
         BEQ SC083
         LDAA #1
         JSR SASK
         TSTA
         BEQ SC089
         BSR SPADR
         PSHX
         PSHY
         PULX
         BSR SPADR
         PULX
SC083    CPX SEND2
         BEQ SC089
         INX
         INY
         BRA SC081
SC089    JMP SREADY

; SPADR: the address X and the byte there sent
SPADR    PSHX
         PULA
         PULB
         JSR SPUTW
         LDAA 0,X
         JMP SPUTC

; SGETED: the end address and the destination of a move or compare
SGETED   JSR SGETW
         STD SEND2
         JSR SGETW
         STD SDST
         RTS

; move: upwards, or downwards when the destination lies above the source
SC07     BSR SGETED
         LDY SPTR                ; upwards: from the pointer to the end
         LDX SDST                ; X: destination, Y: source
         LDD #1
         STD SMVSTEP
         CPX SPTR
         BLS SC071
         LDD SEND2               ; downwards: from the end to the pointer
         SUBD SPTR
         ADDD SDST
         XGDX
         LDY SEND2
         LDD SPTR
         STD SEND2
         LDD #$FFFF
         STD SMVSTEP
SC071    LDAA 0,Y
         JSR SWRBYTE
         CPY SEND2
         BEQ SC089
         XGDX
         ADDD SMVSTEP
         XGDX
         XGDY
         ADDD SMVSTEP
         XGDY
         BRA SC071

; run: G at the address where a program stands stopped continues it;
; any other start is a new one by JSR, on the stack the stopped program
; started with.
SC06     LDD SPTR
         BRCLR SSTATE $FF SC061
         CPD UPC
         BEQ SRESUME
         LDX SSTART
         STX US
SC061    STD UPC
         BRA SRUN

SC09     LDD SPTR
         STD UPC
         TST SSTATE
         BNE SRESUME
         BRA SRUN
