; Runtime library: the board's hardware.
;
; Times assume the E clock of the board's 8 MHz crystal (2 MHz).

; RMSWAIT: waits Y milliseconds (Y taken unsigned), serving the COP
; watchdog every millisecond (by COPRESET). Keeps A, B.
RMSWAIT  PSHA
RMSW1    CPY #0
         BEQ RMSW3
         LDX #326                ; 2000 E cycles a millisecond
RMSW2    DEX
         BNE RMSW2
         BRN RMSW2               ; 3 cycles
         BSR R76
         DEY
         BRA RMSW1
RMSW3    PULA
         RTS

; entry 71: DELAY(ms): waits ms milliseconds (0 to 65535)
R71      TSY
         PSHY
         LDY 2,Y
         BSR RMSWAIT
         PULY
         JMP REXIT2

; entry 3: STOP: the MCU's STOP mode (clock off) until a reset, an XIRQ or
; an unmasked IRQ; then the program goes on
R03      TPA
         PSHA
         ANDA #$7F
         TAP
         STOP
         PULA
         TAP
         RTS

; entry 4: RESTART: the cold start of the runtime system (entry 0)
R04      JMP RTBASE

; entry 76: COPRESET: serves the COP watchdog; leaves the stack as it is
R76      LDAA #$55
         STAA RCOPRST
         COMA
         STAA RCOPRST
         RTS

; entry 87: ENDTASK: there are no tasks; nothing happens
R87      RTS

; entry 70: READTIMER: the free-running timer counter TCNT
R70      PULX
         LDD RTCNT
         PSHB
         PSHA
         JMP 0,X

; The ports by number: 1 A, 2 B, 3 C, 4 D, 5 E; each with its data
; register and its data direction register (0: fixed by the hardware,
; then the directions read as the second word).
RPORTT   DW RPORTA,RPACTL,$0078
         DW RPORTB,0,$00FF
         DW RPORTC,RDDRC,0
         DW RPORTD,RDDRD,0
         DW RPORTE,0,0
; RPORTN: X = the table line of port D (1 to 5); C set for another
; number.
RPORTN   SUBD #1
         CPD #4
         BHI RPORTN9
         LDAA #6
         MUL
         ADDD #RPORTT            ; no carry: C is clear
         XGDX
         RTS
RPORTN9  SEC
         RTS
; RPORTX: X = the data register of the port numbered D; for another
; number D itself is the address
RPORTX   PSHB
         PSHA
         BSR RPORTN
         PULA
         PULB
         BCS RPORTX1
         LDX 0,X
         RTS
RPORTX1  XGDX
         RTS

; entry 68: GETPORT(n): the port's pins; another n is a memory address
; whose byte is read
R68      TSY
         LDD 2,Y
         BSR RPORTX
R68B     LDAB 0,X
RRESB    CLRA                    ; the byte B as the result
         STD 2,Y
         CLRB
         JMP REXIT

; entry 69: SETPORT(n, v): the port's outputs := v; another n is a
; memory address that gets the byte v
R69      TSY                     ; 2 v, 4 n
         LDD 4,Y
         BSR RPORTX
         LDAA 3,Y
         BRA R82A

; entry 82: SETDPORT(n, v): the data directions of port n (a 1 bit: an
; output); of port A only bit 7 (PA7) can be set, B and E are fixed
R82      TSY
         LDD 4,Y
         BSR RPORTN
         BCS R82X
         LDX 2,X
         BEQ R82X
         LDAA 3,Y
         CPX #RPACTL
         BNE R82A
         ANDA #$80
         LDAB 0,X
         ANDB #$7F
         ABA
R82A     STAA 0,X
R82X     JMP REXIT4

; entry 83: GETDPORT(n): the data directions of port n (0 for another n)
R83      TSY
         LDD 2,Y
         BSR RPORTN
         BCS R83N
         LDD 4,X
         LDX 2,X
         BEQ RRESB
         LDAB 0,X
         CPX #RPACTL
         BNE RRESB
         ANDB #$80
         ORAB #$78
         BRA RRESB
R83N     CLRB
         BRA RRESB

; The clock of SETCLOCK and READCLOCK: hours, minutes, seconds and
; hundredths in RCLOCK, counted by the interrupt of output compare 4
; (vector $FFE2) every 10 ms.
RCLKMAX  DB 24,60,60,100
RCLKINT  LDD RTOC4
         BSR RCLKNX
         LDX #RCLKMAX+3
         LDY #RCLOCK+3
RCLKI1   INC 0,Y
         LDAA 0,Y
         CMPA 0,X
         BLO RCLKI9
         CLR 0,Y
         DEX
         DEY
         CPY #RCLOCK
         BHS RCLKI1
RCLKI9   RTI
; RCLKNX: the next compare of the clock 10 ms after D; its flag cleared
RCLKNX   ADDD #20000
         STD RTOC4
         LDAA #$10
         STAA RTFLG1
         RTS

; entry 72: SETCLOCK(VAR t), t four integers (hours, minutes, seconds,
; hundredths): sets the clock, installs its interrupt and starts it
R72      TSY
         LDX 2,Y
         SEI
         LDAA 1,X
         STAA RCLOCK
         LDAA 3,X
         STAA RCLOCK+1
         LDAA 5,X
         STAA RCLOCK+2
         LDAA 7,X
         STAA RCLOCK+3
         LDX #$FFE2
         LDD #RCLKINT
         JSR SWRBYTE
         INX
         TBA
         JSR SWRBYTE
         LDD RTCNT
         BSR RCLKNX
         LDAA RTMSK1
         ORAA #$10
         STAA RTMSK1
         CLI
         JMP REXIT2

; entry 73: READCLOCK(VAR t): t := the clock (four integers)
R73      TSY
         LDX 2,Y
         TPA
         PSHA
         SEI
         CLRA
         LDAB RCLOCK
         STD 0,X
         LDAB RCLOCK+1
         STD 2,X
         LDAB RCLOCK+2
         STD 4,X
         LDAB RCLOCK+3
         STD 6,X
         PULA
         TAP
         JMP REXIT2

; entry 74: LCDINIT: an HD44780 display on the bus (instruction register
; RLCDI, data register RLCDD) in 8-bit mode with two lines: on, cleared,
; the cursor moving right; 5 ms after each command
RLCDTAB  DB $38,$38,$38,$0C,$01,$06,0
R74      LDX #RLCDTAB
R74A     LDAA 0,X
         BEQ R74B
         STAA RLCDI
         PSHX
         LDY #5
         JSR RMSWAIT
         PULX
         INX
         BRA R74A
R74B     RTS

; REEADR: X = the internal EEPROM's address for D: 0 to 511 count from
; $B600, $B600 to $B7FF stand for themselves; C set for all others.
REEADR   CPD #512
         BHS REEADR1
         ADDD #$B600
REEADR1  CPD #$B800
         BHS REEADR9
         CPD #$B600
         BLO REEADR8             ; C set
         XGDX                    ; C clear
REEADR8  RTS
REEADR9  SEC
         RTS

; REEPROG: programs the byte A into the internal EEPROM at X through
; PPROG, erasing the byte first unless bits are only cleared; 10 ms for
; each step (11 ms to be sure). Keeps X and Y.
REEPROG  CMPA 0,X
         BEQ REEPRG9
         TAB
         ANDB 0,X
         CBA
         BEQ REEPRG1
         LDAB #$16               ; byte erase
         BSR REESTEP
REEPRG1  LDAB #$02               ; program
; REESTEP: PPROG = B, the byte A to X, PPROG = B + 1 (the programming
; voltage on) for 10 ms, then PPROG = 0. Keeps A, X and Y.
REESTEP  STAB RPPROG
         STAA 0,X
         INCB
         STAB RPPROG
         BSR REE10MS
         CLR RPPROG
REEPRG9  RTS
REE10MS  PSHX
         PSHY
         LDY #11
         JSR RMSWAIT
         PULY
         PULX
         RTS

; entry 75: EEPROMPROG(address, byte): the byte into the internal EEPROM;
; other addresses are left alone
R75      TSY
         LDD 4,Y
         BSR REEADR
         BCS R75X
         LDAA 3,Y
         BSR REEPROG
R75X     JMP REXIT4

; entry 77: EEPROMREAD(address): the byte of the internal EEPROM (0 for
; other addresses)
R77      TSY
         LDD 2,Y
         BSR REEADR
         BCS R77N
         JMP R68B
R77N     CLRB
         JMP RRESB

; entry 92: writes the word on top (high byte first) to the address below
; it: RAM, the 28C256 (with its write cycle) or the internal EEPROM; so
; interrupt handlers are installed into the vectors and EEPROMWPROG
; writes words
R92      TSY
         TPA
         PSHA
         SEI
         LDX 4,Y
         LDAA 2,Y
         BSR RWRBYTE
         INX
         LDAA 3,Y
         BSR RWRBYTE
         PULA
         TAP
         JMP REXIT4
RWRBYTE  CPX #$B600
         BLO RWRBYT1
         CPX #$B7FF
         BLS REEPROG
RWRBYT1  JMP SWRBYTE
